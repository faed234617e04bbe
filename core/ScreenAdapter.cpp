#include "core/ScreenAdapter.h"

#include <cmath>

#include "engine/core/NativeCalls.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "platform/AndroidBridge.h"
#include "ui/UIViewRoot.h"

namespace {
struct ScreenState {
    int width = 0, height = 0;
    eng::Rect screenRect;
    int bannerHeight = 0;
};
ScreenState& S() { return eng::ResettableState<ScreenState>(); }
}  // namespace

int ScreenAdapter::Width() { return S().width; }
int ScreenAdapter::Height() { return S().height; }

void ScreenAdapter::Init() {
    ScreenState& s = S();
    s.width = eng::Screen::width();
    s.height = eng::Screen::height();
    eng::Time::setTargetFrameRate(kTargetFrameRate);
    s.screenRect = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

float ScreenAdapter::Aspect() { return eng::kDesignHeight / eng::kDesignWidth; }

bool ScreenAdapter::IsMobile() { return eng::IsMobilePlatform(); }

void ScreenAdapter::UpdateBannerHeight() {
    if (S().bannerHeight < 1) S().bannerHeight = AndroidBridge::GetBannerHeight();
}

int ScreenAdapter::GetBannerHeight() {
    const ScreenState& s = S();
    if (s.bannerHeight > 0) return s.bannerHeight;
    // Without a UI root yet, its layer is the design area.
    float layerHeight = UIViewRoot::Instance ? UIViewRoot::Instance->GetLayerRectHeight() : eng::kDesignHeight;
    if (layerHeight <= 0) layerHeight = eng::kDesignHeight;
    return static_cast<int>(std::ceil(kDefaultBannerUnits / layerHeight * static_cast<float>(s.height)));
}

// The rectangle is in pixels with y up from the bottom, as the screen reports safe areas.
// Before Init there is no rectangle and no inset.
float ScreenAdapter::GetSafeBottomRatio() {
    int h = eng::Screen::height();
    const eng::Rect& r = S().screenRect;
    return h > 0 && r.h > 0 ? r.y / static_cast<float>(h) : 0.0f;
}

float ScreenAdapter::GetSafeTopRatio() {
    int h = eng::Screen::height();
    const eng::Rect& r = S().screenRect;
    return h > 0 && r.h > 0 ? 1.0f - r.yMax() / static_cast<float>(h) : 0.0f;
}
