#pragma once
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdMediation.h"

class AdOverlayView;
class AdBannerView;
class AdDebuggerView;

// The desktop stand-in of the ad-mediation SDK. It starts a frame after InitializeSdk, loads an
// ad a short while after each load request, shows an interstitial or a rewarded video as a
// modal overlay (a full-screen card with a countdown and a close button; the game clock is
// paused and taps reach nothing below it) and the banner as a bar at the bottom of the screen.
// Every notice arrives in a later frame, in the Messages phase. Like the phone's native layer
// it also sends the native messages "OnPlayVideo" (with its network name), "OnVideoAdCancel"
// and "OnPlayInsertAd".
//
// A rewarded video earns its reward once its countdown has run out; closing it earlier cancels
// it. Loads and countdowns run on unscaled time.
//
// Settings: "AdStandIn" (on in the desktop game, off in unit tests), "AdStandInLoadSeconds"
// (0.5), "AdStandInVideoSeconds" (5), "AdStandInInterstitialSeconds" (3), "AdStandInNetwork"
// ("standin").
//
// Tests script it:
//   auto& ads = AdStandIn::Install();
//   ads.SetReady(AdUnitKind::Rewarded, true);                         // ready now, no notice
//   ads.ScriptLoads(AdUnitKind::Interstitial, {AdStandIn::Load::Fail, AdStandIn::Load::Fail});
//   ads.ScriptNextShow(AdStandIn::Show::Complete, 3);                  // watched, closed 3 frames on
//   ads.SetNoticeDelay(5);                                             // notices 5 frames late
//   ads.Close();                                                       // the close button
class AdStandIn final : public AdMediationSdk {
public:
    static constexpr const char* kEnableSetting = "AdStandIn";
    // The banner's adaptive height in density-independent units; the design area's width is
    // 360 of them.
    static constexpr float kBannerHeightDp = 50.0f;

    enum class Load { Succeed, Fail };
    // How the next show ends: on the overlay's close button (default), watched to the end and
    // closed, closed early, or not shown at all.
    enum class Show { Overlay, Complete, Cancel, Fail };

    // What the overlay shows.
    struct Showing {
        AdUnitKind unit = AdUnitKind::Interstitial;
        std::string adUnitId, placement;
        double shownAt = 0;   // unscaled time
        double seconds = 0;   // countdown length
    };

    // Installs a fresh stand-in as the ad SDK.
    static AdStandIn& Install();
    // Installs one when the setting is on; true when one is installed.
    static bool InstallIfEnabled();
    // The installed stand-in, or null.
    static AdStandIn* Instance();

    AdStandIn();
    ~AdStandIn() override;

    // ---- the SDK
    int AddListener(AdUnitKind unit, Listener listener) override;
    void RemoveListener(int id) override;
    void SetSdkKey(std::string_view key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
    void LoadInterstitial(std::string_view adUnitId) override;
    bool IsInterstitialReady(std::string_view adUnitId) const override;
    void ShowInterstitial(std::string_view adUnitId, std::string_view placement) override;
    void LoadRewardedAd(std::string_view adUnitId) override;
    bool IsRewardedAdReady(std::string_view adUnitId) const override;
    void ShowRewardedAd(std::string_view adUnitId, std::string_view placement) override;
    void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(std::string_view adUnitId, eng::Color color) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;
    float GetAdaptiveBannerHeight() const override { return kBannerHeightDp; }
    float GetScreenDensity() const override;
    // The debugger card over everything, listing each ad unit's state (also in the log).
    void ShowMediationDebugger() override;
    void CloseMediationDebugger();
    bool IsDebuggerShown() const { return _debugger != nullptr; }
    // "Rewarded <id>: ready", "... loading", "... not loaded", "... failed", "... showing", by
    // unit id; "no ad units" before the first load.
    std::vector<std::string> MediationDebuggerLines() const;

    // ---- what the player sees
    const Showing* Current() const { return _showing ? &*_showing : nullptr; }
    bool IsShowing() const { return _showing.has_value(); }
    // Whole seconds left on the countdown (rounded up); 0 when it is over or nothing shows.
    int SecondsLeft() const;
    // How much of the countdown has run, 0..1.
    float Progress() const;
    // The rewarded video's countdown is over: closing now earns the reward.
    bool RewardEarned() const;
    // The overlay's close button.
    void Close();
    // A tap on the ad itself, on the overlay or the banner: the unit's Clicked notice.
    void ClickAd();
    void ClickBanner();
    // The banner bar: created, shown and loaded.
    bool IsBannerVisible() const;
    eng::Color BannerColor() const { return _bannerColor; }

    // ---- scripting
    // The next loads of a unit kind answer these, in order; later ones succeed.
    void ScriptLoads(AdUnitKind unit, std::vector<Load> results);
    // Every later load of the unit kind fails (until switched off).
    void SetLoadsFail(AdUnitKind unit, bool fail);
    // A unit kind has an ad ready now, or none, without a notice.
    void SetReady(AdUnitKind unit, bool ready);
    // How the next interstitial or rewarded show ends, afterFrames frames after it showed.
    void ScriptNextShow(Show how, int afterFrames = 1);
    // Notices (and the native messages that go with them) arrive this many frames late (>= 1).
    void SetNoticeDelay(int frames);
    void SetLoadSeconds(double seconds) { _loadSeconds = seconds; }

    // ---- records
    // Unscaled times of the load requests of a unit kind.
    const std::vector<double>& LoadRequests(AdUnitKind unit) const;
    int ShowCount(AdUnitKind unit) const;
    const std::string& SdkKey() const { return _sdkKey; }
    size_t PendingNotices() const { return _notices.size(); }

private:
    struct Unit {
        AdUnitKind kind = AdUnitKind::Interstitial;
        bool ready = false;
        bool loading = false;
        double loadDue = 0;
        Load result = Load::Succeed;
    };
    struct Queued {
        int64_t dueFrame;
        AdNotice notice;
        std::string nativeMethod;  // sent to the game's receiver with the notice, when set
        std::string nativeText;
    };

    void _tick();
    void _notice(AdUnitKind unit, AdNoticeKind kind, std::string_view adUnitId, std::string nativeMethod = {},
                 std::string nativeText = {});
    void _load(AdUnitKind kind, std::string_view adUnitId);
    bool _isReady(AdUnitKind kind, std::string_view adUnitId) const;
    void _show(AdUnitKind kind, std::string_view adUnitId, std::string_view placement);
    void _end(bool earned);
    Unit* _unit(std::string_view adUnitId);
    const Unit* _unit(std::string_view adUnitId) const;
    Unit* _firstOfKind(AdUnitKind kind);
    void _syncBanner();

    std::map<int, std::pair<AdUnitKind, Listener>> _listeners;
    int _nextListener = 1;
    std::string _sdkKey;
    bool _initialized = false;
    bool _initializing = false;
    std::map<std::string, Unit, std::less<>> _units;
    // No load can answer before this (the earliest due of those loading; infinity: none).
    double _nextLoadDue = std::numeric_limits<double>::infinity();
    std::map<AdUnitKind, std::deque<Load>> _scriptedLoads;
    std::map<AdUnitKind, bool> _failLoads;
    std::map<AdUnitKind, std::vector<double>> _loadRequests;
    std::map<AdUnitKind, int> _shows;
    std::deque<Queued> _notices;
    int _noticeDelay = 1;
    double _loadSeconds = 0.5;
    double _videoSeconds = 5, _interstitialSeconds = 3;
    std::string _network;

    std::optional<Showing> _showing;
    Show _nextShow = Show::Overlay;
    int _nextShowFrames = 1;
    Show _currentScript = Show::Overlay;
    int64_t _scriptedEndFrame = 0;
    float _pausedTimeScale = 1;

    std::string _bannerId;
    bool _bannerVisible = false;
    // The unit of _bannerId, null while none (valid while _bannerUnitKnown).
    mutable const Unit* _bannerUnit = nullptr;
    mutable bool _bannerUnitKnown = false;
    eng::Color _bannerColor{0, 0, 0, 1};

    std::unique_ptr<AdOverlayView> _overlay;
    std::unique_ptr<AdBannerView> _banner;
    std::unique_ptr<AdDebuggerView> _debugger;
    int _systemId = 0;
};
