#include "platform/SelfAdSDK.h"

#include <memory>

#include "engine/core/ResetHooks.h"

namespace {
SelfAdSDK* g_instance = nullptr;
// The bare wrapper, when no scene object carries one.
std::shared_ptr<SelfAdSDK>& Bare() {
    static std::shared_ptr<SelfAdSDK> bare;
    return bare;
}

const bool kResetRegistered = [] {
    eng::RegisterResetHook([] {
        g_instance = nullptr;
        Bare().reset();
    });
    return true;
}();
}  // namespace

SelfAdSDK& SelfAdSDK::Instance() {
    if (!g_instance) {
        Bare() = std::make_shared<SelfAdSDK>();
        g_instance = Bare().get();
    }
    return *g_instance;
}

void SelfAdSDK::OnDestroy() {
    // The wrapper lives for the whole run; only a test teardown gets here.
    if (g_instance == this) g_instance = nullptr;
}

// No SDK is attached, so the wrapper never starts: requests do nothing, queries answer false.
void SelfAdSDK::LoadAll() {}
void SelfAdSDK::ShowInterstitial(std::string_view) {}
void SelfAdSDK::LoadInterstitial() {}
bool SelfAdSDK::IsInterstitialReady() const { return false; }
bool SelfAdSDK::IsRewardedReady(std::string_view) const { return false; }
void SelfAdSDK::ShowRewarded(std::string_view) {}
void SelfAdSDK::LoadRewardedAd() {}
bool SelfAdSDK::CanShowBanner() const { return false; }
void SelfAdSDK::ShowBanner() {}
void SelfAdSDK::HideBanner() {}
float SelfAdSDK::GetBannerHeight() const { return 0.0f; }
