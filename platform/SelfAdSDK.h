#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"

class AdMediationSdk;
struct AdNotice;
enum class AdUnitKind : int;

// The account settings of the ad-mediation SDK: the resource "AdMediation" (name, tab, value
// lines: SdkKey, InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId).
struct AdAccount {
    static constexpr const char* kResourceName = "AdMediation";
    std::string SdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;

    // Reads the resource; a missing value or one of the wrong form is left empty and named in
    // problems (joined by "; "), which is empty for a sound file.
    static AdAccount Load(std::string* problems = nullptr);
    // Every value is there.
    bool IsComplete() const;
    // 86 letters, digits, "-" and "_".
    static bool IsValidSdkKey(std::string_view key);
    // 16 lower-case hexadecimal digits.
    static bool IsValidAdUnitId(std::string_view id);
};

// The wrapper of the ad-mediation SDK (AdMediation.h): it starts the SDK, keeps one
// interstitial, one rewarded and one banner unit loaded with a retry back-off, and applies the
// game's rules on when an interstitial may appear and when the banner may be shown. The native
// bridge adds the ad-free gate in front of the interstitial and banner requests.
//
// It is a component of a scene object that survives scene changes (CreateSceneObject); the
// first one made registers itself and starts the installed SDK. Until the SDK reports its
// start-up the wrapper is not initialised, and every show, readiness and banner request does
// nothing or answers false.
class SelfAdSDK : public eng::Component {
public:
    static constexpr const char* kObjectName = "SelfAdSDK";
    // An interstitial shows at the first request after this many seconds since the last one,
    // otherwise at every second request.
    static constexpr double kInterstitialGapSeconds = 120.0;
    // Interstitials start at this highest unlocked level, the banner above kBannerMinLevel.
    static constexpr int kInterstitialMinLevel = 10;
    static constexpr int kBannerMinLevel = 5;
    static constexpr int kMaxRetryExponent = 6;

    // The registered wrapper; when none is registered, a bare one is made and registered (it is
    // never started, so every request on it does nothing).
    static SelfAdSDK& Instance();
    // The surviving scene object that carries the wrapper; the existing one when there is one.
    static SelfAdSDK* CreateSceneObject();
    // Seconds before the next load after `retry` consecutive failures: 2^min(6, retry).
    static double RetryDelay(int retry);

    // Sets up and loads the three units (the native bridge calls it when the SDK has started).
    void LoadAll();
    // The interstitial rule; the placement ("pause", "win", "fail") is not used by it.
    void ShowInterstitial(std::string_view placement);
    void LoadInterstitial();
    bool IsInterstitialReady() const;
    bool IsRewardedReady(std::string_view placement) const;
    // Shows a ready rewarded ad; does nothing otherwise. The placement is not used.
    void ShowRewarded(std::string_view placement);
    void LoadRewardedAd();
    // Initialised, a banner loaded and the highest unlocked level above 5.
    bool CanShowBanner() const;
    void ShowBanner();
    void HideBanner();
    // Pixels, with the 0.5 for rounding already added; 0 without an SDK.
    float GetBannerHeight() const;
    // The SDK's start-up notice.
    void OnSdkInitialized(const AdNotice& notice);

    bool IsInitialized() const { return _initialized; }
    int InterstitialRequests() const { return _interstitialRequests; }
    int InterstitialRetry() const { return _interstitialRetry; }
    int RewardedRetry() const { return _rewardedRetry; }
    bool IsBannerLoaded() const { return _bannerLoaded; }
    const eng::DateTime& LastInterstitialTime() const { return _lastInterstitialTime; }
    const AdAccount& Account() const { return _account; }

protected:
    void OnAttach() override;
    void OnDestroy() override;

private:
    enum class Unit { Interstitial, Rewarded };

    void _start();
    void _listen(AdUnitKind unit, void (SelfAdSDK::*handler)(const AdNotice&));
    void _onInterstitialNotice(const AdNotice& notice);
    void _onRewardedNotice(const AdNotice& notice);
    void _onBannerNotice(const AdNotice& notice);
    // A load of the unit after delay seconds, replacing one already scheduled.
    void _scheduleLoad(Unit unit, double delay);
    void _cancelScheduledLoad(Unit unit);
    static eng::Routine _delayedLoad(SelfAdSDK* self, Unit unit, float seconds);
    AdMediationSdk* _activeSdk() const;

    AdAccount _account;
    AdMediationSdk* _sdk = nullptr;  // the SDK this wrapper started; null when never started
    std::vector<int> _listeners;
    bool _unitsSetUp = false;
    int _interstitialRetry = 0;
    int _rewardedRetry = 0;
    bool _initialized = false;
    int _interstitialRequests = 0;
    eng::DateTime _lastInterstitialTime;
    bool _bannerLoaded = false;
    eng::RoutineHandle _interstitialLoad, _rewardedLoad;
};
