#include "ui/UIPlaceholders.h"

#include <cmath>

#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Time.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/ShootManager.h"
#include "ui/UIMgr.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(UIPlaceholderView, "UIPlaceholderView");
BG_UI_COMPONENT(UIPlaceholderSceneView, "UIPlaceholderSceneView");
BG_UI_COMPONENT(UIDebugInfoPlaceholderView, "UIDebugInfoPlaceholderView");

BG_UI_BINDING(UIPlaceholderViewBinding, "UI_PLACEHOLDER_POPUP",
              {{UIPlaceholderViewBinding::kBg, ui::Kind<ui::Image>()},
               {UIPlaceholderViewBinding::kPanel, ui::Kind<ui::RectTransform>()},
               {UIPlaceholderViewBinding::kTitle, ui::Kind<ui::Text>()},
               {UIPlaceholderViewBinding::kClose, ui::Kind<ui::Button>()},
               {UIPlaceholderViewBinding::kOk, ui::Kind<ui::Button>()}});
BG_UI_BINDING(UIPlaceholderSceneView, "UI_PLACEHOLDER_SCENE", {{UIPlaceholderSceneView::kBg, ui::Kind<ui::Graphic>()}});
BG_UI_BINDING(UIDebugInfoPlaceholderView, "KTV_UI_DEBUG_INFO",
              {{UIDebugInfoPlaceholderView::kFpsChip, ui::Kind<ui::Image>()},
               {UIDebugInfoPlaceholderView::kFps, ui::Kind<ui::Text>()}});

// ---- Views ----

void UIPlaceholderView::OnInit() {
    UIViewBase::OnInit();
    auto close = [this] {
        if (OnCloseClick) OnCloseClick();
    };
    BindClick(kClose, close);
    BindClick(kOk, close);
}

eng::Routine UIPlaceholderView::OpenAnim() { return PopScaleAnim(Find(kPanel)); }
eng::Routine UIPlaceholderView::CloseAnim() { return EmptyAnim(); }

void UIDebugInfoPlaceholderView::OnShow() {
    // The frame rate shows only while the debug switch ShowFPS is on (off for players).
    const bool show = PlayerDataMgr::Instance().ShowFPS();
    for (const char* path : {kFpsChip, kFps})
        if (eng::Node* n = Find(path)) n->SetActive(show);
    _frames = 0;
    _since = eng::Time::unscaledTime();
}

void UIDebugInfoPlaceholderView::OnUpdate() {
    ++_frames;
    double elapsed = eng::Time::unscaledTime() - _since;
    if (elapsed < 0.5) return;
    int fps = static_cast<int>(std::lround(_frames / elapsed));
    if (auto* t = Get<ui::Text>(kFps)) t->setText(Fmt("{0} FPS", fps));
    _frames = 0;
    _since = eng::Time::unscaledTime();
}

// ---- Controllers ----

void UIPlaceholderCtrl::OnOpen() {
    if (UIPlaceholderView* view = View()) view->OnCloseClick = [this] { _onCloseClick(); };
}

void UIPlaceholderCtrl::_onCloseClick() { UIMgr::Instance().Close(Id()); }

namespace {

class UIPlaceholderSceneCtrl : public UICtrl<UIPlaceholderSceneView> {};
class UIDebugInfoPlaceholderCtrl : public UICtrl<UIDebugInfoPlaceholderView> {};

}  // namespace

std::unique_ptr<UICtrlBase> UIPlaceholders::MakeCtrl(UIId id) {
    switch (id) {
        case UIId::Editor: return std::make_unique<UIPlaceholderSceneCtrl>();
        case UIId::DebugInfo: return std::make_unique<UIDebugInfoPlaceholderCtrl>();
        default: return std::make_unique<UIPlaceholderCtrl>();
    }
}
