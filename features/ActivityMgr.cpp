/*
 * Drives the clock-based player state: daily counters, minutes of play, login days, free video
 * slots and the gift offer. Ticks run on game time and decide when to look, while the device clock
 * decides which day it is and whether a cool-down has run. The results are kept in PlayerDataMgr,
 * so the state queries work out their answer from stored times and counts at each call. The gift
 * methods form a loop: ShouldPopGift allows a pop, OnGiftPopped records it, and both read the same
 * hide and show times.
 */
#include "features/ActivityMgr.h"

#include "core/ConfigMgr.h"
#include "core/EventType.h"
#include "core/ExtensionUtil.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/DateTime.h"
#include "engine/core/Time.h"
#include "platform/AdjustMgr.h"
#include "platform/SDKInterface.h"

namespace {

// Minutes of play today that send a daily event (75 sends the "70" event).
struct DailyPlayEvent {
    int minutes;
    const char* name;
};
constexpr DailyPlayEvent kDailyPlayEvents[] = {
    {30, "1_playing30min_act"}, {40, "1_playing40min_act"}, {60, "1_playing60min_act"},
    {75, "1_playing70min_act"}, {90, "1_playing90min_act"},
};

// Minutes of play in all that send an event once ever, when the first open was between
// fromHours and toHours ago; in table order, so the 24 h event of a pair goes out first.
struct EarlyPlayEvent {
    int minutes;
    double fromHours, toHours;
    const char* name;
};
constexpr EarlyPlayEvent kEarlyPlayEvents[] = {
    {30, 0, 24, "1_24h_playing30min_act"},   {30, 24, 48, "1_48h_playing30min_act"},
    {45, 0, 24, "1_24h_playing45min_act"},   {60, 0, 24, "1_24h_playing60min_act"},
    {60, 0, 48, "1_48h_playing60min_act"},   {75, 0, 24, "1_24h_playing75min_act"},
    {90, 0, 24, "1_24h_playing90min_act"},   {90, 0, 48, "1_48h_playing90min_act"},
    {120, 0, 48, "1_48h_playing120min_act"}, {150, 0, 48, "1_48h_playing150min_act"},
};

eng::DateTime Now() { return eng::DeviceClock::Now(); }

// Minutes from then to now, with their fraction; negative when then lies ahead (a clock set
// back), which keeps a cool-down running.
double MinutesSince(const eng::DateTime& then) { return Now().SecondsSince(then) / 60.0; }

// A slot is Normal once its cool-down since the claim has run, else Wait.
VideoAwardState AfterCoolDown(const eng::DateTime& claimed, double minutes) {
    // The fraction counts: with a wait of 10 minutes, 9.9 is still Wait and exactly 10 is Normal.
    return MinutesSince(claimed) >= minutes ? VideoAwardState::Normal : VideoAwardState::Wait;
}

// The constant exists for its initializer, which registers the callback at program start.
// HasInstance keeps an erase of the player data from creating the scheduler just to reset it.
[[maybe_unused]] const bool kSchedulerReset = PlayerDataMgr::RegisterReset([] {
    if (ActivityMgr::HasInstance()) ActivityMgr::Instance().OnPlayerDataDeleted();
});

}  // namespace

void ActivityMgr::OnPlayerDataDeleted() {
    PendingRewards.clear();
    IsNewCollectCycle = false;
    // The daily check runs at the next tick, as at a first start; the new player's first
    // minute of play starts now.
    _lastDailyCheckTime = 0;
    _lastMinuteTime = eng::Time::time();
}

void ActivityMgr::OnTick() {
    double t = eng::Time::time();
    // Comes before the minute count, so when both fall due in one tick after midnight, today's
    // minutes are set back to 0 before the new minute is added.
    if (t - _lastDailyCheckTime >= kDailyCheckInterval) {
        _lastDailyCheckTime = t;
        _checkDailyReset();
    }
    if (t - _lastMinuteTime < kMinuteSeconds) return;
    // Set to now rather than moved on by 60, so the overrun is dropped: from 60, a tick at 185
    // adds one minute, and the next is due at 245.
    _lastMinuteTime = t;
    _addPlayMinute();
}

void ActivityMgr::_addPlayMinute() {
    auto& pd = PlayerDataMgr::Instance();
    const int today = pd.GetTodayGameTime() + 1;
    const int total = pd.GetTotalGameTime() + 1;
    pd.SetTodayGameTime(today);
    pd.SetTotalGameTime(total);

    auto& adjust = AdjustMgr::Instance();
    // Equality is enough to send an event once, because the count rises by one per call and no
    // threshold is skipped.
    for (const DailyPlayEvent& e : kDailyPlayEvents)
        if (e.minutes == today) adjust.LogEventDaily(e.name);
    const double hours = Now().SecondsSince(pd.GetFirstOpenAppRealTime()) / 3600.0;
    // The range includes fromHours and excludes toHours, so exactly 24 h falls in the 24 to 48
    // row. At 30 minutes in all, 10 hours after the first open, one event goes out; at 60 minutes,
    // also within 24 hours, both the 24 h and the 48 h event do.
    for (const EarlyPlayEvent& e : kEarlyPlayEvents)
        if (e.minutes == total && hours >= e.fromHours && hours < e.toHours) adjust.LogEventOnce(e.name);
}

void ActivityMgr::_checkDailyReset() {
    auto& pd = PlayerDataMgr::Instance();
    // Runs about ten times a second of game time; the mark set right below makes later checks
    // return here until the date changes.
    if (ExtensionUtil::IsSameDay(eng::DeviceClock::Now(), pd.GetLastActivityResetTime())) return;
    pd.MarkActivityReset();
    pd.ResetSpinAdTimes();
    pd.ResetVideoAward2Times();
    pd.ResetVideoAward3Times();
    pd.ResetVideoAward4Times();
    pd.ClearVideoAward1Time();
    pd.SetPopDontGiveUpTimes(0);
    pd.SetRefuseAddMoveTimes(0);
    pd.SetCloseAddMoveTimes(0);
    pd.SetCloseShopTimes(0);
    pd.SetGiftPopTimes(0);
    pd.SetShowInsertAdTimes(0);
    pd.SetShowRemoveAdTimes(0);
    pd.SetTodayGameTime(0);
    pd.SetTodayLevelPass(0);
    pd.ClearAdjustEventDaily();
    pd.SetHasLoggedLoadingTime(false);
    pd.SetSpinOpenTimes(0);
}

void ActivityMgr::OnLogin() {
    auto& pd = PlayerDataMgr::Instance();
    eng::DateTime now = eng::DeviceClock::Now();
    eng::DateTime prev = pd.PrevLoginTime;
    // Later shows compare with the latest one, so a run that goes past midnight counts the new
    // day once, not at every show after midnight.
    const eng::DateTime stored = pd.GetLastLoginTime();
    pd.PrevLoginTime = now > stored ? now : stored;
    // prev was copied before PrevLoginTime was overwritten. The first test keeps a clock set back
    // from counting a day. Shows at 23:50, 00:05 and 00:20 count one new day, at 00:05.
    if (now > prev && !ExtensionUtil::IsSameDay(now, prev)) {
        pd.SetActiveDays(pd.GetActiveDays() + 1);
        SDKInterface::SetTa(TAProperties{{"active_days", pd.GetActiveDays()}});
        SDKInterface::SetTa(TAProperties{{"active_natual_days", pd.GetDaysSinceFirstOpen()}});
    }
    CheckCollectActivityState(true);
    _checkSeasons();
}

void ActivityMgr::OnInsertAdShown() {
    auto& pd = PlayerDataMgr::Instance();
    pd.SetShowInsertAdTimes(pd.GetShowInsertAdTimes() + 1);
}

void ActivityMgr::OnPurchase(StorePackage package) {
    if (package == StorePackage::Package1) PlayerDataMgr::Instance().SetNotFirstGift(true);
}

// ---- videos

bool ActivityMgr::CanSpinVideo() {
    return SDKInterface::IsVideoReady(VideoAdReason::Spin) &&
           PlayerDataMgr::Instance().GetSpinAdTimes() < kMaxSpinVideos;
}

VideoAwardState ActivityMgr::GetVideoAward1State(bool) {
    return AfterCoolDown(PlayerDataMgr::Instance().GetVideoAward1Time(), kVideoAward1WaitMinutes);
}

VideoAwardState ActivityMgr::GetVideoAward2State(bool checkAd) {
    // The ad test comes first, so with checkAd a used-up slot reports NoAd, not Complete, while no
    // video is loaded.
    if (checkAd && !SDKInterface::IsVideoReady(VideoAdReason::VideoAward2)) return VideoAwardState::NoAd;
    if (PlayerDataMgr::Instance().GetVideoAward2Times() >= kVideoAward2MaxTimes) return VideoAwardState::Complete;
    return VideoAwardState::Normal;
}

VideoAwardState ActivityMgr::GetVideoAward3State(bool checkAd) {
    auto& pd = PlayerDataMgr::Instance();
    if (checkAd && !SDKInterface::IsVideoReady(VideoAdReason::VideoAward3)) return VideoAwardState::NoAd;
    if (pd.GetVideoAward3Times() > 0) return VideoAwardState::Complete;
    // Slot 2's count goes back to 0 with the daily reset, so this slot is closed each day until
    // slot 2 is claimed. With slot 2's stored time at 12:00, it waits until 12:10.
    if (pd.GetVideoAward2Times() <= 0) return VideoAwardState::Closed;
    return AfterCoolDown(pd.GetVideoAward2Time(), kVideoAward3WaitMinutes);
}

VideoAwardState ActivityMgr::GetVideoAward4State(bool checkAd) {
    auto& pd = PlayerDataMgr::Instance();
    if (checkAd && !SDKInterface::IsVideoReady(VideoAdReason::VideoAward4)) return VideoAwardState::NoAd;
    if (pd.GetVideoAward4Times() > 0) return VideoAwardState::Complete;
    // The same chain one slot on: it needs a claim of slot 3 today, then 30 minutes from slot 3's
    // stored time.
    if (pd.GetVideoAward3Times() <= 0) return VideoAwardState::Closed;
    return AfterCoolDown(pd.GetVideoAward3Time(), kVideoAward4WaitMinutes);
}

// ---- the gift offer

bool ActivityMgr::IsGiftVisible() {
    auto& pd = PlayerDataMgr::Instance();
    return pd.GetMaxLevel() >= kGiftMinLevel && Now() <= pd.GetGiftHideTime();
}

bool ActivityMgr::ShouldPopGift() {
    auto& pd = PlayerDataMgr::Instance();
    if (pd.GetMaxLevel() < kGiftMinLevel) return false;
    const eng::DateTime now = Now();
    // Refuses only between the two times. With a window opened at hour 0, hiding at 48 and showing
    // at 72, hour 10 may pop again, hour 50 may not, and hour 72 may.
    if (pd.GetGiftHideTime() < now && now < pd.GetGiftShowTime()) return false;
    if (pd.GetGiftPopTimes() >= kGiftMaxPopsPerDay) return false;
    return MinutesSince(pd.GetPopGiftTime()) >= kGiftPopGapMinutes;
}

void ActivityMgr::OnGiftPopped() {
    auto& pd = PlayerDataMgr::Instance();
    const eng::DateTime now = Now();
    pd.SetGiftPopTimes(pd.GetGiftPopTimes() + 1);
    // A pop inside a running window leaves its times alone, so repeated pops do not prolong the
    // offer. A pop at hour 72 sets hiding to 120 and showing to 144.
    if (now >= pd.GetGiftShowTime()) {
        pd.SetGiftHideTime(now.AddHours(kGiftShowHours));
        pd.SetGiftShowTime(now.AddHours(kGiftShowHours + kGiftHideHours));
    }
    pd.MarkPopGift();
    // Sent last, so listeners that query the offer see the new count and window.
    ZEventSystem::Dispatch(EventType::OnRefreshMain);
}

void ActivityMgr::OnGiftBought(StorePackage) {
    auto& pd = PlayerDataMgr::Instance();
    const eng::DateTime now = Now();
    // Ending the visible part now puts the offer in its hidden part at once; the first pop after
    // the show time then opens a full new window.
    pd.SetGiftHideTime(now);
    pd.SetGiftShowTime(now.AddHours(kGiftBoughtHideHours));
    ZEventSystem::Dispatch(EventType::OnRefreshMain);
}

// Relies on the packs being listed from cheap to dear. With prices 1, 5, 10, 20, 50 and a highest
// payment of 10, the search stops at index 3 (20). If the last week paid 20, the limit is 12, so
// 20 is too dear and index 2 (10) is returned; if it paid 10, the limit is 6 and the result is
// index 1.
int ActivityMgr::GetGiftTier() {
    const auto& gifts = ConfigMgr::Instance().GetGifts();
    // 0 is also the index of the first pack, so the result alone does not tell that a pack exists.
    if (gifts.empty()) return 0;
    auto price = [&](int k) { return GameUtil::GetPackagePrice(gifts[k].Package); };
    auto& pd = PlayerDataMgr::Instance();
    const float maxPay = pd.GetMaxPay();
    const int count = static_cast<int>(gifts.size());
    // Stays at the last pack when none is dearer than the highest payment.
    int k = count - 1;
    for (int i = 0; i < count; ++i)
        if (price(i) > maxPay) {
            k = i;
            break;
        }
    const float weekPay = pd.GetPayInLast7Days();
    while (k >= 2 && price(k) > kGiftTierPayShare * weekPay) --k;
    return k;
}
