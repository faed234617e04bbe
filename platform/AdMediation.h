#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/EnumNames.h"
#include "engine/core/Math.h"

// The ad-mediation SDK as the game reaches it: one port that the phone build fills with the
// real SDK and the desktop game with AdStandIn. SelfAdSDK is its only user.
//
// The SDK answers only through notices, delivered to the listeners of a unit kind in a later
// frame (the Messages phase), never inside the call that caused them.

// The notice groups a listener subscribes to.
enum class AdUnitKind : int {
    Sdk = 0,  // the start-up notice
    Interstitial = 1,
    Rewarded = 2,
    Banner = 3,
};

enum class AdNoticeKind : int {
    Initialized = 0,
    Loaded = 1,
    LoadFailed = 2,
    Displayed = 3,
    DisplayFailed = 4,
    Hidden = 5,
    Clicked = 6,
    RevenuePaid = 7,
    ReceivedReward = 8,
    Expanded = 9,
    Collapsed = 10,
};

const char* ToString(AdUnitKind value);
bool TryParse(std::string_view name, AdUnitKind& out);
std::span<const EnumName<AdUnitKind>> AdUnitKindNames();
const char* ToString(AdNoticeKind value);
bool TryParse(std::string_view name, AdNoticeKind& out);
std::span<const EnumName<AdNoticeKind>> AdNoticeKindNames();

// One notice of the SDK.
struct AdNotice {
    AdUnitKind unit = AdUnitKind::Sdk;
    AdNoticeKind kind = AdNoticeKind::Initialized;
    std::string adUnitId;
    std::string networkName;  // the ad network that served the ad, when one did
    std::string placement;
    int errorCode = 0;        // load and display failures
    std::string errorMessage;
    double revenue = 0;       // revenue notices
};

enum class BannerPosition : int { TopCenter = 0, BottomCenter = 1 };

class AdMediationSdk {
public:
    using Listener = std::function<void(const AdNotice&)>;

    virtual ~AdMediationSdk() = default;

    // Subscribes to the notices of one kind of unit; the id removes the subscription.
    virtual int AddListener(AdUnitKind unit, Listener listener) = 0;
    virtual void RemoveListener(int id) = 0;

    virtual void SetSdkKey(std::string_view key) = 0;
    // Starts the SDK; the Initialized notice follows.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
    virtual void ShowInterstitial(std::string_view adUnitId, std::string_view placement) = 0;

    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId, std::string_view placement) = 0;

    // A banner is created hidden, loads by itself and shows when asked.
    virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnitId, eng::Color color) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;
    // The adaptive banner height for the full screen width, in density-independent units.
    virtual float GetAdaptiveBannerHeight() const = 0;
    // Pixels per density-independent unit.
    virtual float GetScreenDensity() const = 0;
    // The SDK's own developer screen of its networks and ad units (the debug panel opens it).
    virtual void ShowMediationDebugger() {}
};

// The installed SDK, if any. Reset between tests.
class AdMediation {
public:
    static void Install(std::unique_ptr<AdMediationSdk> sdk);
    static void Uninstall();
    static AdMediationSdk* Sdk();
};
