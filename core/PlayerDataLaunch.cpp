// The launch section of PlayerDataMgr: first run, old-version import, start count, login check
// and comeback days.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <tuple>

#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/Settings.h"
#include "platform/AdjustMgr.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"

namespace {
constexpr int64_t kMsPerDay = 86400000;

// The coins-at-login event: one bracket per thousand, but nothing between 100 and 999.
const char* LoginCoinEvent(int coins) {
    struct Bracket {
        int below;
        const char* name;
    };
    static const Bracket kBrackets[] = {
        {100, "1_stargame_less100_act"},
        {2000, "1_stargame_coins_1000to1999_act"},
        {3000, "1_stargame_coins_2000to2999_act"},
        {4000, "1_stargame_coins_3000to3999_act"},
        {5000, "1_stargame_coins_4000to4999_act"},
        {6000, "1_stargame_coins_5000to5999_act"},
        {7000, "1_stargame_coins_6000to6999_act"},
        {8000, "1_stargame_coins_7000to7999_act"},
        {9000, "1_stargame_coins_8000to8999_act"},
        {10000, "1_stargame_coins_9000to10000_act"},
    };
    for (const auto& b : kBrackets)
        if (coins < b.below) return b.name;
    return "1_stargame_coins_more10000_act";
}

// Whole days from a to b, truncated toward zero.
int WholeDays(const eng::DateTime& from, const eng::DateTime& to) {
    return static_cast<int>((to.Ticks() - from.Ticks()) / kMsPerDay);
}

// Days between two starts that had no start: consecutive calendar days give 0.
int DaysAway(const eng::DateTime& prev, const eng::DateTime& now) {
    if (prev == eng::DateTime::MinValue()) return 0;
    int days = WholeDays(prev, now);
    if (std::tie(now.hour, now.minute, now.second) > std::tie(prev.hour, prev.minute, prev.second)) --days;
    return std::min(days, PlayerDataMgr::kMaxComebackDays);
}

int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }
}  // namespace

void PlayerDataMgr::Init() {
    if (!HasKey(PlayerDataKey::HasInit)) {
        // HasInit and what it stands for (starting grants, dates, old progress) commit together:
        // a kill in between would leave a player marked as set up without the starter kit.
        Batch batch;
        _firstInit();
        _importOldData();
        _startAtFreshPlayerLevel();
    }
    SetAppOpenTimes(GetAppOpenTimes() + 1);
    ShownStarCollect = GetStarCollect();
    ShownLevel = GetMaxLevel();
    AndroidBridge::SetLevel(ShownLevel);
    SDKInterface::SetTa(TAProperties{{"last_login_time", eng::DeviceClock::Now().ToText()}});
    _checkLogin();
    AbTestType = AndroidBridge::GetAbTestConfigType();
    SDKInterface::SetTAOnce(TAProperties{{"ab_test", AbTestType}});
    SDKInterface::SetTa(TAProperties{{"current_start_times", GetAppOpenTimes()}});
}

void PlayerDataMgr::_firstInit() {
    SetCurrentLanguage(0);
    SDKInterface::SetTa(TAProperties{{"language", "English"}});  // the name of language 0
    SetInt(PlayerDataKey::HasInit, 1);
    SetPiggyBankMax(8000);
    AddProp(PropType::Coin, 1000, ResourceChangeReason::InitGet);
    for (PropType booster : {PropType::MatchPropBomb, PropType::MatchPropSame, PropType::MatchPropHorizon,
                             PropType::MatchPropRocket})
        AddProp(booster, 3, ResourceChangeReason::InitGet);
    eng::DateTime now = eng::DeviceClock::Now();
    SetFirstOpenAppTime(now.Date());
    SetFirstOpenAppRealTime(now);
    AdjustMgr::Instance().LogEventOnce("1_star_game_act");
    SDKInterface::SetTAOnce(TAProperties{{"first_login_time", now.ToText()}});
    SDKInterface::SetTAOnce(TAProperties{{"memory", AndroidBridge::GetMemorySize()}});
    SDKInterface::SetTAOnce(TAProperties{{"available_memory", AndroidBridge::GetAvaliableMemorySize()}});
}

void PlayerDataMgr::_importOldData() {
    int unlock = AndroidBridge::GetOldDataUnlockLevel();
    int bound = MaxRecordableLevel();
    if (unlock > bound) {
        ZLog::ErrorFormat("PlayerDataMgr._importOldData failed, old unlock level {0} is above {1}", unlock, bound);
        unlock = bound;
    }
    // Levels 1 .. unlock - 1 count as passed with 3 stars, stored once at the end: a write per
    // level would make the import quadratic in the level count.
    PassTally tally;
    bool any = false;
    for (int level = 1; level < unlock; ++level) any = _recordPass(level, 3, tally) || any;
    if (any) _finishPasses(tally);
    // A returning player skips the first-launch tutorial level.
    if (unlock >= 2) SetInt(PlayerDataKey::NotFirstApp, 1);

    // With the 1000 coins of the first run this leaves 10 coins per old gold: none without it.
    int gold = AndroidBridge::GetOldDataGoldCount();
    AddProp(PropType::Coin, ClampToInt(10LL * gold - 1000), ResourceChangeReason::InitGet);
}

void PlayerDataMgr::_startAtFreshPlayerLevel() {
    // Absent or empty: a fresh player starts at level 1.
    if (eng::Settings::GetString(kFreshPlayerLevelSetting).empty()) return;
    int level = eng::Settings::GetInt(kFreshPlayerLevelSetting, 0);
    const int bound = MaxRecordableLevel();
    if (level > bound) {
        ZLog::ErrorFormat("PlayerDataMgr._startAtFreshPlayerLevel failed, level {0} is above {1}", level, bound);
        level = bound;
    }
    if (level < 2) return;
    PassTally tally;
    bool any = false;
    for (int l = 1; l < level; ++l) any = _recordPass(l, 3, tally) || any;
    if (any) _finishPasses(tally);
    SetInt(PlayerDataKey::NotFirstApp, 1);
    if (eng::Settings::GetString(kFreshPlayerFailsSetting).empty()) return;
    const int fails = eng::Settings::GetInt(kFreshPlayerFailsSetting, 0);
    if (fails < 0) {
        ZLog::ErrorFormat("PlayerDataMgr._startAtFreshPlayerLevel failed, {0} failures of level {1}", fails, level);
        return;
    }
    _setLevelFailedTimes(level, fails);
}

void PlayerDataMgr::_checkLogin() {
    eng::DateTime now = eng::DeviceClock::Now();
    PrevLoginTime = GetLastLoginTime();
    AdjustMgr::Instance().LogEventDaily(LoginCoinEvent(GetPropCount(PropType::Coin)));
    int days = DaysAway(PrevLoginTime, now);
    // The login time, the zeroed bubbles and the days that replace them commit together: a
    // kill in between would lose the days.
    Batch batch;
    SetLastLoginTime(now);
    // Days found by an earlier start and never claimed (killed before the welcome-back's claim)
    // are offered again; the longer absence wins.
    int pending = GetPendingComebackDays();
    if (days > GetComebackBubble()) {
        SetComebackBubble(0);
        pending = std::max(pending, days);
        SetInt(PlayerDataKey::PendingComebackDays, pending);
    }
    PendingComebackDays = pending;
}

int PlayerDataMgr::GetPendingComebackDays() const {
    const int days = GetInt(PlayerDataKey::PendingComebackDays);
    const int held = std::clamp(days, 0, kMaxComebackDays);
    if (held != days)
        ZLog::ErrorFormat("PlayerDataMgr.GetPendingComebackDays failed, stored {0} is outside 0..{1}", days,
                          kMaxComebackDays);
    return held;
}

void PlayerDataMgr::ClaimComebackBubble(int count) {
    Batch batch;
    SetComebackBubble(count);
    SetInt(PlayerDataKey::PendingComebackDays, 0);
}

int PlayerDataMgr::GetDaysSinceFirstOpen() const { return WholeDays(GetFirstOpenAppTime(), eng::DeviceClock::Now()); }
