/*
 * Takes the ad SDK from its account file to loaded and shown ads. Attaching the scene component
 * reads the account and starts the SDK; the SDK's start-up notice opens the gate that shows and
 * readiness checks test, and LoadAll subscribes to the three units. From then on notices drive the
 * work: a failed interstitial or rewarded load schedules a later one, a closed ad loads the next,
 * and rewarded results are passed on to SDKInterface. Requests reach the SDK through _activeSdk,
 * so a wrapper that never started ignores them.
 */
#include "platform/SelfAdSDK.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "platform/AdMediation.h"
#include "platform/AndroidBridge.h"
#include "platform/NameValueText.h"
#include "platform/SDKInterface.h"
#include "platform/TAInterface.h"

namespace {
// Not an owner: it points either at the component of a scene object or at the wrapper held by
// Bare().
SelfAdSDK* g_instance = nullptr;
// The bare wrapper, when no scene object carries one.
std::shared_ptr<SelfAdSDK>& Bare() {
    static std::shared_ptr<SelfAdSDK> bare;
    return bare;
}

bool IsBare(const SelfAdSDK* sdk) { return sdk && sdk == Bare().get(); }

// Initialising this constant registers the hook before any wrapper is needed. The hook clears both
// pointers together, so g_instance cannot outlive the bare wrapper it may point to.
const bool kResetRegistered = [] {
    eng::RegisterResetHook([] {
        g_instance = nullptr;
        Bare().reset();
    });
    return true;
}();

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
}  // namespace

// ---- the account

bool AdAccount::IsValidSdkKey(std::string_view key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), IsKeyChar);
}

bool AdAccount::IsValidAdUnitId(std::string_view id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), IsLowerHex);
}

bool AdAccount::IsComplete() const {
    return !SdkKey.empty() && !InterstitialAdUnitId.empty() && !RewardedAdUnitId.empty() && !BannerAdUnitId.empty();
}

AdAccount AdAccount::Load(std::string* problems) {
    AdAccount account;
    std::string found;
    auto problem = [&found](std::string text) {
        if (!found.empty()) found += "; ";
        found += text;
    };
    auto text = eng::Resources::LoadText(kResourceName);
    if (!text) {
        if (problems) *problems = "it cannot be read";
        return account;
    }
    struct Field {
        const char* name;
        std::string* slot;
        bool (*valid)(std::string_view);
    };
    // Each row ties a name in the file to its slot in account and the check for its form. A new
    // setting needs a row here and a term in IsComplete.
    const Field fields[] = {
        {"SdkKey", &account.SdkKey, &IsValidSdkKey},
        {"InterstitialAdUnitId", &account.InterstitialAdUnitId, &IsValidAdUnitId},
        {"RewardedAdUnitId", &account.RewardedAdUnitId, &IsValidAdUnitId},
        {"BannerAdUnitId", &account.BannerAdUnitId, &IsValidAdUnitId},
    };
    ForEachNameValueLine(*text, [&](int lineNo, std::string_view name, std::string_view value, std::string_view) {
        for (const Field& f : fields) {
            if (name != f.name) continue;
            // A malformed value leaves the slot as it was, and a later valid line for the same
            // name overwrites an earlier one.
            if (f.valid(value)) *f.slot = std::string(value);
            else problem(Fmt("line {0} has no valid {1}", lineNo, name));
            return;
        }
        ZLog::WarnFormat("AdAccount.Load, line {0} names nothing known: {1}", lineNo, name);
    });
    // A name already mentioned in found is skipped, so a malformed BannerAdUnitId is reported once
    // with its line and not a second time as absent.
    for (const Field& f : fields)
        if (f.slot->empty() && found.find(f.name) == std::string::npos) problem(Fmt("no {0}", f.name));
    if (problems) *problems = found;
    return account;
}

// ---- registration and start-up

SelfAdSDK& SelfAdSDK::Instance() {
    if (!g_instance) {
        Bare() = std::make_shared<SelfAdSDK>();
        g_instance = Bare().get();
    }
    return *g_instance;
}

SelfAdSDK* SelfAdSDK::CreateSceneObject() {
    if (g_instance && !IsBare(g_instance)) return g_instance;
    return eng::Node::Create(kObjectName)->AddComponent<SelfAdSDK>();
}

// Negative counts are treated as 0. The delay is 1 second for 0, 2 for 1, 8 for 3, and stays at 64
// from 6 on.
double SelfAdSDK::RetryDelay(int retry) { return std::pow(2.0, std::min(kMaxRetryExponent, std::max(0, retry))); }

void SelfAdSDK::OnAttach() {
    // A bare wrapper handed out before the scene object existed never starts: this one takes
    // its place.
    if (g_instance && !IsBare(g_instance)) return;
    g_instance = this;
    node()->SetSurviveScene(true);
    _start();
}

// Both early returns leave _sdk null and _initialized false, which is what makes later requests do
// nothing and readiness checks answer false.
void SelfAdSDK::_start() {
    AdMediationSdk* sdk = AdMediation::Sdk();
    if (!sdk) {
        ZLog::Warn("SelfAdSDK._start failed, no ad-mediation SDK");
        return;
    }
    std::string problems;
    _account = AdAccount::Load(&problems);
    if (!_account.IsComplete()) {
        // Without its account the SDK never starts, and the loading view would wait for it for
        // good: the game starts without ads instead, every ad and video answering not ready.
        ZLog::ErrorFormat("SelfAdSDK._start failed, {0}.txt is damaged ({1}), the game runs without ads",
                          AdAccount::kResourceName, problems);
        TAInterface::Init();
        AndroidBridge::SdkStatus = 1;
        return;
    }
    _sdk = sdk;
    // The listener goes in before InitializeSdk, so the start-up notice is caught even if it is
    // sent during that call.
    _listeners.push_back(sdk->AddListener(AdUnitKind::Sdk, [this](const AdNotice& n) {
        if (n.kind == AdNoticeKind::Initialized) OnSdkInitialized(n);
    }));
    sdk->SetSdkKey(_account.SdkKey);
    sdk->InitializeSdk();
}

void SelfAdSDK::OnDestroy() {
    // The wrapper lives for the whole run; only a test teardown gets here.
    if (AdMediationSdk* sdk = _activeSdk())
        for (int id : _listeners) sdk->RemoveListener(id);
    _listeners.clear();
    // A second component that found another one registered never took over g_instance, so its end
    // must not unregister the first.
    if (g_instance == this) g_instance = nullptr;
}

// Listener ids and loaded units belong to the SDK that was started, so a different installed SDK
// counts as none.
AdMediationSdk* SelfAdSDK::_activeSdk() const {
    // The SDK may have been replaced since (tests install a fresh one).
    return _sdk && _sdk == AdMediation::Sdk() ? _sdk : nullptr;
}

// Repeated notices are ignored. _initialized turns true last, so shows and readiness checks made
// from inside these calls are still refused; LoadAll does not test it and can already run from
// there.
void SelfAdSDK::OnSdkInitialized(const AdNotice&) {
    if (_initialized) return;
    AndroidBridge::LoadAds();
    AndroidBridge::ShowFullScreen();
    TAInterface::Init();
    AndroidBridge::SdkStatus = 1;
    _initialized = true;
}

// Uses _sdk without a check, so callers must first have got a non-null _activeSdk. The id is kept
// for OnDestroy to remove.
void SelfAdSDK::_listen(AdUnitKind unit, void (SelfAdSDK::*handler)(const AdNotice&)) {
    _listeners.push_back(_sdk->AddListener(unit, [this, handler](const AdNotice& n) { (this->*handler)(n); }));
}

void SelfAdSDK::LoadAll() {
    AdMediationSdk* sdk = _activeSdk();
    // Set up once: a second call would double every notice.
    if (!sdk || _unitsSetUp) return;
    _unitsSetUp = true;
    // The interstitial gap is counted from this moment, so an ad does not appear on elapsed time
    // alone during the first 120 seconds.
    _lastInterstitialTime = eng::DeviceClock::Now();
    // Subscribing before the load means that its result cannot arrive unheard.
    _listen(AdUnitKind::Interstitial, &SelfAdSDK::_onInterstitialNotice);
    LoadInterstitial();
    _listen(AdUnitKind::Rewarded, &SelfAdSDK::_onRewardedNotice);
    LoadRewardedAd();
    sdk->CreateBanner(_account.BannerAdUnitId, BannerPosition::BottomCenter);
    sdk->SetBannerBackgroundColor(_account.BannerAdUnitId, eng::Color(0, 0, 0, 1));
    _listen(AdUnitKind::Banner, &SelfAdSDK::_onBannerNotice);
}

// ---- notices

void SelfAdSDK::_onInterstitialNotice(const AdNotice& n) {
    switch (n.kind) {
        case AdNoticeKind::Loaded: _interstitialRetry = 0; break;
        case AdNoticeKind::LoadFailed:
            // The count goes up before the delay is taken, so the first failure waits 2 seconds,
            // the next 4, then 8, up to 64. A successful load sets it back to 0.
            ++_interstitialRetry;
            _scheduleLoad(Unit::Interstitial, RetryDelay(_interstitialRetry));
            break;
        case AdNoticeKind::Displayed: _lastInterstitialTime = eng::DeviceClock::Now(); break;
        // A shown or failed ad is used up, so the next one is requested at once.
        case AdNoticeKind::Hidden:
        case AdNoticeKind::DisplayFailed: LoadInterstitial(); break;
        default: break;
    }
}

void SelfAdSDK::_onRewardedNotice(const AdNotice& n) {
    switch (n.kind) {
        case AdNoticeKind::Loaded: _rewardedRetry = 0; break;
        case AdNoticeKind::LoadFailed:
            ++_rewardedRetry;
            _scheduleLoad(Unit::Rewarded, RetryDelay(_rewardedRetry));
            break;
        case AdNoticeKind::Hidden:
            // Marks the pending video as closed before the next load, which lets PlayVideo start a
            // new one. A reward notice that arrives after this still counts.
            SDKInterface::_onRewardedClosed();
            LoadRewardedAd();
            break;
        case AdNoticeKind::DisplayFailed:
            SDKInterface::_onRewardedDisplayFailed();
            LoadRewardedAd();
            break;
        // OnPlayVideoOver consumes the pending video, so a repeated reward notice for the same
        // video is logged and grants nothing.
        case AdNoticeKind::ReceivedReward: SDKInterface::OnPlayVideoOver(); break;
        default: break;
    }
}

void SelfAdSDK::_onBannerNotice(const AdNotice& n) {
    // A failed load makes CanShowBanner false until a later Loaded notice; no retry is scheduled
    // here for the banner.
    if (n.kind == AdNoticeKind::Loaded) _bannerLoaded = true;
    else if (n.kind == AdNoticeKind::LoadFailed) _bannerLoaded = false;
}

// ---- scheduled loads

eng::Routine SelfAdSDK::_delayedLoad(SelfAdSDK* self, Unit unit, float seconds) {
    // The SDK's world runs on real time, also while an ad pauses the game clock.
    co_await eng::WaitSecondsRealtime(seconds);
    if (unit == Unit::Interstitial) {
        // The handle is cleared before the load because a failure reported during that call
        // schedules again, and cancelling the old handle would then stop this very routine.
        self->_interstitialLoad = {};
        self->LoadInterstitial();
    } else {
        self->_rewardedLoad = {};
        self->LoadRewardedAd();
    }
}

// Cancelling first keeps at most one timer per unit. A wrapper without a node has nothing to run
// the routine on, so nothing is scheduled.
void SelfAdSDK::_scheduleLoad(Unit unit, double delay) {
    _cancelScheduledLoad(unit);
    if (!node()) return;
    eng::RoutineHandle h = eng::Routines::Start(node(), _delayedLoad(this, unit, static_cast<float>(delay)));
    (unit == Unit::Interstitial ? _interstitialLoad : _rewardedLoad) = h;
}

void SelfAdSDK::_cancelScheduledLoad(Unit unit) {
    eng::RoutineHandle& h = unit == Unit::Interstitial ? _interstitialLoad : _rewardedLoad;
    if (h) eng::Routines::Stop(h);
    h = {};
}

// ---- requests

void SelfAdSDK::LoadInterstitial() {
    if (AdMediationSdk* sdk = _activeSdk()) sdk->LoadInterstitial(_account.InterstitialAdUnitId);
}

void SelfAdSDK::LoadRewardedAd() {
    if (AdMediationSdk* sdk = _activeSdk()) sdk->LoadRewardedAd(_account.RewardedAdUnitId);
}

void SelfAdSDK::ShowInterstitial(std::string_view placement) {
    AdMediationSdk* sdk = _activeSdk();
    if (!_initialized || !sdk || PlayerDataMgr::Instance().GetMaxLevel() < kInterstitialMinLevel) return;
    // Only requests that pass the start-up and level checks are counted.
    ++_interstitialRequests;
    // The absolute value keeps the gap working when the device clock is set back: ten minutes back
    // reads as 600 seconds, not as a negative gap that would hold ads off.
    double elapsed = std::abs(eng::DeviceClock::Now().SecondsSince(_lastInterstitialTime));
    // At 50 seconds the first request stops here with a count of 1 and the second goes on with 2.
    // At 121 seconds the first goes on; exactly 120 still counts as inside the gap.
    if (elapsed <= kInterstitialGapSeconds && _interstitialRequests < 2) return;
    if (sdk->IsInterstitialReady(_account.InterstitialAdUnitId)) {
        _interstitialRequests = 0;
        sdk->ShowInterstitial(_account.InterstitialAdUnitId, placement);
        return;
    }
    // Not ready: load now; the count stays, so the next request tries to show again.
    _cancelScheduledLoad(Unit::Interstitial);
    LoadInterstitial();
}

bool SelfAdSDK::IsInterstitialReady() const {
    AdMediationSdk* sdk = _activeSdk();
    return _initialized && sdk && sdk->IsInterstitialReady(_account.InterstitialAdUnitId);
}

bool SelfAdSDK::IsRewardedReady(std::string_view) const {
    AdMediationSdk* sdk = _activeSdk();
    return _initialized && sdk && sdk->IsRewardedAdReady(_account.RewardedAdUnitId);
}

void SelfAdSDK::ShowRewarded(std::string_view placement) {
    if (!IsRewardedReady(placement)) return;
    // IsRewardedReady has just found an active SDK, so the pointer is not null here.
    _activeSdk()->ShowRewardedAd(_account.RewardedAdUnitId, placement);
}

bool SelfAdSDK::CanShowBanner() const {
    // The comparison is strict, so level 6 is the first with a banner, whereas ShowInterstitial
    // already accepts its minimum level of 10.
    return _initialized && _bannerLoaded && PlayerDataMgr::Instance().GetMaxLevel() > kBannerMinLevel;
}

// Does not ask CanShowBanner, so the level and load conditions are up to the caller.
void SelfAdSDK::ShowBanner() {
    AdMediationSdk* sdk = _activeSdk();
    if (_initialized && sdk) sdk->ShowBanner(_account.BannerAdUnitId);
}

void SelfAdSDK::HideBanner() {
    AdMediationSdk* sdk = _activeSdk();
    if (_initialized && sdk) sdk->HideBanner(_account.BannerAdUnitId);
}

float SelfAdSDK::GetBannerHeight() const {
    AdMediationSdk* sdk = _activeSdk();
    if (!sdk) return 0.0f;
    // A height of 50 at density 2.625 gives 131.25, returned as 131.75; cutting off the fraction
    // then yields the nearest whole pixel, 131.
    return sdk->GetAdaptiveBannerHeight() * sdk->GetScreenDensity() + 0.5f;
}
