#pragma once
#include <string_view>

#include "engine/core/Component.h"

// The wrapper of the ad-mediation SDK. Until the SDK reports its start-up the wrapper is not
// initialised, and every show, readiness and banner request does nothing or answers false.
// No SDK is attached yet, so this wrapper never starts.
class SelfAdSDK : public eng::Component {
public:
    // The registered wrapper; when none is registered, a bare one is made and registered (it is
    // never started).
    static SelfAdSDK& Instance();

    void LoadAll();
    // The interstitial rule; the placement ("pause", "win", "fail") is not used by it.
    void ShowInterstitial(std::string_view placement);
    void LoadInterstitial();
    bool IsInterstitialReady() const;
    bool IsRewardedReady(std::string_view placement) const;
    void ShowRewarded(std::string_view placement);
    void LoadRewardedAd();
    bool CanShowBanner() const;
    void ShowBanner();
    void HideBanner();
    // Pixels, with the 0.5 for rounding already added; 0 before the SDK has started.
    float GetBannerHeight() const;

    bool IsInitialized() const { return _initialized; }

protected:
    void OnDestroy() override;

private:
    bool _initialized = false;
};
