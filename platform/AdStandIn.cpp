/*
 * Plays the part of an ad SDK inside the game: loads finish after a set delay, shown ads run on a
 * timer, and answers leave through one queue of notices. _show and _end change the state at once
 * and queue notices; _tick finishes due loads, ends scripted shows, updates the views and then
 * delivers what is due. _showing holds the one ad on screen, and game time and input stay blocked
 * from _show until _end or the destructor. Loads are ignored until the Initialized notice has been
 * delivered, so SetSdkKey and InitializeSdk come first.
 */
#include "platform/AdStandIn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/NativeMessages.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "platform/AdStandInViews.h"
#include "platform/AndroidBridge.h"

namespace {
constexpr const char* kLoadSecondsSetting = "AdStandInLoadSeconds";
constexpr const char* kVideoSecondsSetting = "AdStandInVideoSeconds";
constexpr const char* kInterstitialSecondsSetting = "AdStandInInterstitialSeconds";
constexpr const char* kNetworkSetting = "AdStandInNetwork";

double Now() { return eng::Time::unscaledTime(); }
}  // namespace

AdStandIn& AdStandIn::Install() {
    auto sdk = std::make_unique<AdStandIn>();
    // The reference is taken before the pointer is moved away; it ends with the next Install or
    // Uninstall.
    AdStandIn& ref = *sdk;
    AdMediation::Install(std::move(sdk));
    return ref;
}

bool AdStandIn::InstallIfEnabled() {
    if (!eng::Settings::GetBool(kEnableSetting, false)) return false;
    Install();
    return true;
}

AdStandIn* AdStandIn::Instance() { return dynamic_cast<AdStandIn*>(AdMediation::Sdk()); }

AdStandIn::AdStandIn()
    : _loadSeconds(eng::Settings::GetFloat(kLoadSecondsSetting, 0.5f)),
      _videoSeconds(eng::Settings::GetFloat(kVideoSecondsSetting, 5.0f)),
      _interstitialSeconds(eng::Settings::GetFloat(kInterstitialSecondsSetting, 3.0f)),
      _network(eng::Settings::GetString(kNetworkSetting, "standin")) {
    // After the device stand-in's queue (-10), before the native messages are delivered (0), so
    // the messages that go with a notice arrive in its frame.
    _systemId = eng::App::Get().AddSystem(eng::Phase::Messages, [this] { _tick(); }, -5, "ad-stand-in");
}

AdStandIn::~AdStandIn() {
    // The system's callback captures this, so it must go before the object does.
    eng::App::Get().RemoveSystem(_systemId);
    // A stand-in dropped while an ad shows gives the game its clock and input back.
    if (_showing) {
        eng::Time::setTimeScale(_pausedTimeScale);
        eng::Input::PopBlock();
    }
}

// ---- listeners and notices

int AdStandIn::AddListener(AdUnitKind unit, Listener listener) {
    int id = _nextListener++;
    _listeners.emplace(id, std::make_pair(unit, std::move(listener)));
    return id;
}

void AdStandIn::RemoveListener(int id) { _listeners.erase(id); }

void AdStandIn::_notice(AdUnitKind unit, AdNoticeKind kind, std::string_view adUnitId, std::string nativeMethod,
                        std::string nativeText) {
    // The due frame is counted from now: with a delay of 1, a notice queued in frame 100 is
    // delivered in frame 101. A native message named here waits with the notice and is posted
    // after its listeners ran.
    Queued q{eng::Time::frameCount() + _noticeDelay, {}, std::move(nativeMethod), std::move(nativeText)};
    q.notice.unit = unit;
    q.notice.kind = kind;
    q.notice.adUnitId = std::string(adUnitId);
    if (_showing) q.notice.placement = _showing->placement;
    if (kind == AdNoticeKind::Loaded || kind == AdNoticeKind::Displayed || kind == AdNoticeKind::RevenuePaid)
        q.notice.networkName = _network;
    if (kind == AdNoticeKind::LoadFailed) {
        q.notice.errorCode = 204;
        q.notice.errorMessage = "No fill";
    } else if (kind == AdNoticeKind::DisplayFailed) {
        q.notice.errorCode = -23;
        q.notice.errorMessage = "The ad is not ready";
    } else if (kind == AdNoticeKind::RevenuePaid) {
        q.notice.revenue = 0.002;
    }
    _notices.push_back(std::move(q));
}

void AdStandIn::_tick() {
    int64_t frame = eng::Time::frameCount();
    double now = Now();

    // Loads whose delay is over answer now (their notice in a later frame).
    if (now >= _nextLoadDue) {
        // The earliest due time is rebuilt from the loads still waiting: with loads due at 10.5
        // and 10.8, the pass at 10.5 answers the first and leaves 10.8. Infinity means none waits,
        // and the walk over the units is skipped.
        _nextLoadDue = std::numeric_limits<double>::infinity();
        for (auto& [id, unit] : _units) {
            if (!unit.loading) continue;
            if (now < unit.loadDue) {
                _nextLoadDue = std::min(_nextLoadDue, unit.loadDue);
                continue;
            }
            unit.loading = false;
            // ready changes here, but the notice comes later, so IsInterstitialReady can be true
            // before Loaded arrives.
            unit.ready = unit.result == Load::Succeed;
            _notice(unit.kind, unit.ready ? AdNoticeKind::Loaded : AdNoticeKind::LoadFailed, id);
        }
    }
    // An Overlay show has no scripted end and waits for Close; a scripted one ends by frame count,
    // not by the ad's seconds.
    if (_showing && _currentScript != Show::Overlay && frame >= _scriptedEndFrame)
        _end(_currentScript == Show::Complete);
    if (_overlay) _overlay->Refresh();
    _syncBanner();

    // Listeners may call back in: deliver from a copy of what is due.
    std::vector<Queued> due;
    // Due notices leave the queue before the first listener runs, so a notice queued by a listener
    // waits for a later frame.
    for (auto it = _notices.begin(); it != _notices.end();) {
        if (it->dueFrame <= frame) {
            due.push_back(std::move(*it));
            it = _notices.erase(it);
        } else {
            ++it;
        }
    }
    for (const Queued& q : due) {
        // The flag turns before the listeners run, so a listener of Initialized can start loads
        // right away.
        if (q.notice.kind == AdNoticeKind::Initialized) _initialized = true;
        // The listeners are copied for each notice, so one may add or remove subscriptions while
        // it runs; one removed during a notice can still receive that notice.
        std::vector<Listener> targets;
        for (const auto& [id, entry] : _listeners)
            if (entry.first == q.notice.unit) targets.push_back(entry.second);
        for (const Listener& l : targets) l(q.notice);
        if (!q.nativeMethod.empty())
            eng::NativeMessages::Post(AndroidBridge::ReceiverObjectName(), q.nativeMethod, q.nativeText);
    }
}

// ---- start-up

void AdStandIn::SetSdkKey(std::string_view key) { _sdkKey = std::string(key); }

void AdStandIn::InitializeSdk() {
    // A call after a start does nothing. A call without a key leaves both flags off and may be
    // repeated after SetSdkKey.
    if (_initialized || _initializing) return;
    if (_sdkKey.empty()) {
        eng::Log::Error("AdStandIn: InitializeSdk without an SDK key, the SDK does not start");
        return;
    }
    _initializing = true;
    _notice(AdUnitKind::Sdk, AdNoticeKind::Initialized, {});
}

// ---- units

AdStandIn::Unit* AdStandIn::_unit(std::string_view adUnitId) {
    auto it = _units.find(adUnitId);
    return it == _units.end() ? nullptr : &it->second;
}

const AdStandIn::Unit* AdStandIn::_unit(std::string_view adUnitId) const {
    auto it = _units.find(adUnitId);
    return it == _units.end() ? nullptr : &it->second;
}

AdStandIn::Unit* AdStandIn::_firstOfKind(AdUnitKind kind) {
    for (auto& [id, unit] : _units)
        if (unit.kind == kind) return &unit;
    return nullptr;
}

void AdStandIn::_load(AdUnitKind kind, std::string_view adUnitId) {
    // The time is noted before the checks, so LoadRequests also lists loads that are ignored or
    // already under way.
    _loadRequests[kind].push_back(Now());
    if (!_initialized) {
        eng::Log::Warn("AdStandIn: a load before the SDK started is ignored");
        return;
    }
    Unit* unit = _unit(adUnitId);
    if (!unit) {
        unit = &_units.emplace(std::string(adUnitId), Unit{kind}).first->second;
        // The banner's lookup may have cached null for this id, so a new unit makes
        // IsBannerVisible look again.
        _bannerUnitKnown = false;
    }
    if (unit->ready || unit->loading) return;
    unit->loading = true;
    unit->loadDue = Now() + _loadSeconds;
    _nextLoadDue = std::min(_nextLoadDue, unit->loadDue);
    // Scripted results go first, one per started load in order; _failLoads decides only when the
    // script is empty.
    auto& script = _scriptedLoads[kind];
    if (!script.empty()) {
        unit->result = script.front();
        script.pop_front();
    } else {
        unit->result = _failLoads[kind] ? Load::Fail : Load::Succeed;
    }
}

bool AdStandIn::_isReady(AdUnitKind kind, std::string_view adUnitId) const {
    const Unit* unit = _unit(adUnitId);
    return _initialized && unit && unit->kind == kind && unit->ready;
}

void AdStandIn::LoadInterstitial(std::string_view adUnitId) { _load(AdUnitKind::Interstitial, adUnitId); }
bool AdStandIn::IsInterstitialReady(std::string_view adUnitId) const {
    return _isReady(AdUnitKind::Interstitial, adUnitId);
}
void AdStandIn::ShowInterstitial(std::string_view adUnitId, std::string_view placement) {
    _show(AdUnitKind::Interstitial, adUnitId, placement);
}

void AdStandIn::LoadRewardedAd(std::string_view adUnitId) { _load(AdUnitKind::Rewarded, adUnitId); }
bool AdStandIn::IsRewardedAdReady(std::string_view adUnitId) const { return _isReady(AdUnitKind::Rewarded, adUnitId); }
void AdStandIn::ShowRewardedAd(std::string_view adUnitId, std::string_view placement) {
    _show(AdUnitKind::Rewarded, adUnitId, placement);
}

// ---- showing

void AdStandIn::_show(AdUnitKind kind, std::string_view adUnitId, std::string_view placement) {
    // Taken before the checks, so a script serves one call even when that call is refused, and the
    // next falls back to the overlay.
    Show how = std::exchange(_nextShow, Show::Overlay);
    int frames = std::exchange(_nextShowFrames, 1);
    Unit* unit = _unit(adUnitId);
    // One ad shows at a time. Past this check unit is not null, because _isReady needs a found
    // unit.
    if (!_isReady(kind, adUnitId) || _showing || how == Show::Fail) {
        if (unit && how == Show::Fail) unit->ready = false;
        _notice(kind, AdNoticeKind::DisplayFailed, adUnitId);
        return;
    }
    unit->ready = false;
    ++_shows[kind];
    _showing = Showing{kind, std::string(adUnitId), std::string(placement), Now(),
                       kind == AdUnitKind::Rewarded ? _videoSeconds : _interstitialSeconds};
    _currentScript = how;
    // Counted from the current frame and at least 1: with 3 frames, an ad shown in frame 100 ends
    // in the _tick of frame 103.
    _scriptedEndFrame = eng::Time::frameCount() + std::max(1, frames);
    // The game stands still behind the ad and hears no input, as behind a phone's ad activity.
    _pausedTimeScale = eng::Time::timeScale();
    // The old scale is kept before this write; _end or the destructor puts it back, with one
    // PopBlock for the PushBlock below.
    eng::Time::setTimeScale(0);
    eng::Input::PushBlock();
    if (kind == AdUnitKind::Rewarded) _notice(kind, AdNoticeKind::Displayed, adUnitId, "OnPlayVideo", _network);
    else _notice(kind, AdNoticeKind::Displayed, adUnitId, "OnPlayInsertAd", "");
    _notice(kind, AdNoticeKind::RevenuePaid, adUnitId);
    _overlay = std::make_unique<AdOverlayView>(*this);
}

int AdStandIn::SecondsLeft() const {
    if (!_showing) return 0;
    double left = _showing->seconds - (Now() - _showing->shownAt);
    // Rounds up, so a part of a second counts as one: 3.5 s left gives 4. The 1e-9 keeps a
    // rounding error just above a whole number from adding a second.
    return left > 0 ? static_cast<int>(std::ceil(left - 1e-9)) : 0;
}

float AdStandIn::Progress() const {
    // A length of 0 or less counts as finished at once and avoids the division. With 3 s, 1.5 s
    // after the start gives 0.5.
    if (!_showing || _showing->seconds <= 0) return _showing ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp((Now() - _showing->shownAt) / _showing->seconds, 0.0, 1.0));
}

bool AdStandIn::RewardEarned() const {
    return _showing && _showing->unit == AdUnitKind::Rewarded && SecondsLeft() == 0;
}

void AdStandIn::Close() {
    if (_showing) _end(RewardEarned());
}

void AdStandIn::ClickAd() {
    if (_showing) _notice(_showing->unit, AdNoticeKind::Clicked, _showing->adUnitId);
}

void AdStandIn::ClickBanner() {
    if (IsBannerVisible()) _notice(AdUnitKind::Banner, AdNoticeKind::Clicked, _bannerId);
}

void AdStandIn::_end(bool earned) {
    // Needs _showing to be set. The copy is taken because the notices below still need the unit
    // and its id after the reset.
    Showing shown = *_showing;
    _showing.reset();
    _overlay.reset();
    eng::Time::setTimeScale(_pausedTimeScale);
    eng::Input::PopBlock();
    if (shown.unit == AdUnitKind::Rewarded) {
        // An earned ad queues ReceivedReward before Hidden, so listeners get the reward first; a
        // cancelled one queues only Hidden, with OnVideoAdCancel for the native receiver.
        if (earned) _notice(shown.unit, AdNoticeKind::ReceivedReward, shown.adUnitId);
        else _notice(shown.unit, AdNoticeKind::Hidden, shown.adUnitId, "OnVideoAdCancel", "");
        if (earned) _notice(shown.unit, AdNoticeKind::Hidden, shown.adUnitId);
    } else {
        _notice(shown.unit, AdNoticeKind::Hidden, shown.adUnitId);
    }
}

// ---- banner

void AdStandIn::CreateBanner(std::string_view adUnitId, BannerPosition) {
    _bannerId = std::string(adUnitId);
    _bannerUnitKnown = false;
    // A banner loads by itself once created.
    _load(AdUnitKind::Banner, adUnitId);
}

void AdStandIn::SetBannerBackgroundColor(std::string_view adUnitId, eng::Color color) {
    // A call for an id other than the last created banner's does nothing.
    if (adUnitId == _bannerId) _bannerColor = color;
}

void AdStandIn::ShowBanner(std::string_view adUnitId) {
    if (adUnitId == _bannerId) _bannerVisible = true;
}

void AdStandIn::HideBanner(std::string_view adUnitId) {
    if (adUnitId == _bannerId) _bannerVisible = false;
}

bool AdStandIn::IsBannerVisible() const {
    if (!_bannerVisible) return false;
    // Units are never dropped: the banner's is looked up once per banner id or new unit.
    if (!_bannerUnitKnown) {
        _bannerUnit = _unit(_bannerId);
        _bannerUnitKnown = true;
    }
    return _bannerUnit && _bannerUnit->ready;
}

float AdStandIn::GetScreenDensity() const {
    // The design area's width is 360 density-independent units.
    return eng::Screen::letterbox().scale * 2.0f;
}

void AdStandIn::_syncBanner() {
    bool visible = IsBannerVisible();
    if (visible && !_banner) _banner = std::make_unique<AdBannerView>(*this);
    else if (!visible && _banner) _banner.reset();
}

// ---- scripting and records

void AdStandIn::ScriptLoads(AdUnitKind unit, std::vector<Load> results) {
    // New results go behind those not yet used.
    auto& script = _scriptedLoads[unit];
    script.insert(script.end(), results.begin(), results.end());
}

void AdStandIn::SetLoadsFail(AdUnitKind unit, bool fail) { _failLoads[unit] = fail; }

void AdStandIn::SetReady(AdUnitKind kind, bool ready) {
    // Acts on one unit of the kind and queues no notice. Clearing loading below makes _tick pass
    // over a load under way, so that load answers nothing.
    Unit* unit = _firstOfKind(kind);
    if (!unit) {
        eng::Log::Warn("AdStandIn.SetReady: no unit of that kind was loaded yet");
        return;
    }
    unit->ready = ready;
    unit->loading = false;
}

void AdStandIn::ScriptNextShow(Show how, int afterFrames) {
    _nextShow = how;
    _nextShowFrames = afterFrames;
}

// A delay of 0 could deliver in the same frame when the call comes before _tick, hence at least 1.
// Notices already queued keep their due frame.
void AdStandIn::SetNoticeDelay(int frames) { _noticeDelay = std::max(1, frames); }

const std::vector<double>& AdStandIn::LoadRequests(AdUnitKind unit) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<double> none;
    auto it = _loadRequests.find(unit);
    return it == _loadRequests.end() ? none : it->second;
}

int AdStandIn::ShowCount(AdUnitKind unit) const {
    auto it = _shows.find(unit);
    return it == _shows.end() ? 0 : it->second;
}

// ---- the mediation debugger

std::vector<std::string> AdStandIn::MediationDebuggerLines() const {
    std::vector<std::string> lines;
    for (const auto& [id, unit] : _units) {
        // The first match wins: a unit loading again while its ad shows reads as loading.
        const char* state = unit.loading                                  ? "loading"
                            : _showing && _showing->adUnitId == id         ? "showing"
                            : unit.ready                                   ? "ready"
                            : unit.result == Load::Fail && !unit.loading   ? "failed"
                                                                           : "not loaded";
        lines.push_back(std::string(ToString(unit.kind)) + " " + id + ": " + state);
    }
    if (lines.empty()) lines.emplace_back("no ad units");
    return lines;
}

void AdStandIn::ShowMediationDebugger() {
    eng::Log::Info("AdStandIn mediation debugger, sdk " + std::string(_initialized ? "initialized" : "not initialized"));
    for (const std::string& line : MediationDebuggerLines()) eng::Log::Info("AdStandIn unit " + line);
    if (_debugger) _debugger->Refresh();
    else _debugger = std::make_unique<AdDebuggerView>(*this);
}

void AdStandIn::CloseMediationDebugger() { _debugger.reset(); }
