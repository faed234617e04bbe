#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Settings.h"
#include "platform/AdjustTable.h"
#include "platform/DeviceStandIn.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/LevelIndexFile.h"
#include "tests/support/TestEnv.h"

namespace {

using eng::DateTime;

class PlayerDataLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        NoOldData();
        eng::DeviceClock::SetFake(kNow);
        device = &DeviceStandIn::Install();
    }
    void TearDown() override { NoOldData(); }
    // Runs before and after each test, so that old-version values set by one test are not imported
    // by the next.
    static void NoOldData() {
        eng::Settings::Set("DeviceOldUnlockLevel", "");
        eng::Settings::Set("DeviceOldGoldCount", "");
    }
    PlayerDataMgr& pd() { return PlayerDataMgr::Instance(); }
    // The attribution tokens sent so far, as event names.
    std::vector<std::string> SentEvents() {
        std::vector<std::string> names;
        for (const auto& c : device->CallsOf("SetAdjustEvent")) {
            const std::string& token = std::get<std::string>(c.Args[0]);
            for (const auto& row : AdjustTable::Rows())
                if (row.Token == token) names.push_back(row.Name);
        }
        return names;
    }
    // The next run of the game over the same store: fresh caches and in-memory values.
    void NextRun(const DateTime& now) {
        // The path has to be taken before the reset, which replaces the store it is read from.
        // Opening the same file afterwards keeps the saved data while the values in memory start
        // afresh.
        auto file = eng::PrefStore::Get().path();
        testenv::ResetEngine();
        eng::PrefStore::OpenAt(file);
        eng::DeviceClock::SetFake(now);
        device = &DeviceStandIn::Install();
    }
    // An installed game whose last start was at prev, with comeback bubbles not yet spent.
    void Installed(const DateTime& prev, int bubbles = 0) {
        pd().SetInt(PlayerDataKey::HasInit, 1);
        pd().SetLastLoginTime(prev);
        pd().SetComebackBubble(bubbles);
    }

    static inline const DateTime kNow = DateTime::Make(2026, 5, 7, 11, 30, 0);  // a Thursday
    testenv::AnalyticsFile analytics;
    DeviceStandIn* device = nullptr;
};

TEST_F(PlayerDataLaunchTest, AFreshInstallWithoutOldDataStartsWithBoostersAndNoCoins) {
    pd().Init();
    EXPECT_TRUE(pd().HasKey(PlayerDataKey::HasInit));
    EXPECT_EQ(pd().GetPropCount(PropType::Coin), 0) << "1000 granted, 1000 taken back: no old gold";
    for (PropType b : {PropType::MatchPropBomb, PropType::MatchPropSame, PropType::MatchPropHorizon,
                       PropType::MatchPropRocket})
        EXPECT_EQ(pd().GetPropCount(b), 3) << ToString(b);
    EXPECT_EQ(pd().GetPropCount(PropType::PropPreBall3), 0);
    EXPECT_EQ(pd().GetPiggyBankMax(), 8000);
    EXPECT_EQ(pd().GetAppOpenTimes(), 1);
    EXPECT_FALSE(pd().HasKey(PlayerDataKey::NotFirstApp));
    EXPECT_EQ(pd().PendingComebackDays, 0);
    EXPECT_EQ(pd().ShownLevel, 1);
    // The first open is kept twice: as the midnight of that day, from which days are counted, and
    // as the exact time.
    EXPECT_EQ(pd().GetFirstOpenAppTime(), DateTime::Make(2026, 5, 7));
    EXPECT_EQ(pd().GetFirstOpenAppRealTime(), kNow);
    EXPECT_EQ(pd().GetLastLoginTime(), kNow);
    EXPECT_EQ(pd().PrevLoginTime, DateTime::MinValue());

    auto changes = analytics.Events("resource_change");
    // Six changes: one for the 1000 coins, four for the boosters, and one for the coins taken
    // back.
    ASSERT_EQ(changes.size(), 6u);
    EXPECT_EQ(changes[0]["properties"]["change_num"], 1000);
    EXPECT_EQ(changes[5]["properties"]["change_type"], "Cost");
    EXPECT_EQ(changes[5]["properties"]["change_num"], 1000);
    EXPECT_EQ(changes[5]["properties"]["change_reason"], "InitGet");

    // The user properties of a first start, in order.
    std::vector<std::string> set;
    // Lines of type track are events; the others set user properties. Only the first key of a line
    // is taken, which is enough while each line sets a single property.
    for (auto& l : analytics.Lines())
        if (l["type"] != "track") set.push_back(l["type"].get<std::string>() + ":" + l["properties"].begin().key());
    const std::vector<std::string> expected = {
        "user_set:language",          "user_set:current_gold",     "user_set:item_in_1",
        "user_set:item_in_2",         "user_set:item_in_3",        "user_set:item_in_4",
        "user_set_once:first_login_time", "user_set_once:memory",  "user_set_once:available_memory",
        "user_set:current_gold",      "user_set:last_login_time",  "user_set_once:ab_test",
        "user_set:current_start_times"};
    EXPECT_EQ(set, expected);
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"1_star_game_act", "1_stargame_less100_act"}));

    // The next start is no first run.
    NextRun(kNow.AddHours(2));
    pd().Init();
    EXPECT_EQ(pd().GetAppOpenTimes(), 2);
    EXPECT_EQ(pd().GetPropCount(PropType::MatchPropBomb), 3);
    EXPECT_EQ(pd().PrevLoginTime, kNow);
    EXPECT_TRUE(SentEvents().empty()) << "first start once ever, login coins once a day";
}

TEST_F(PlayerDataLaunchTest, OldVersionProgressAndGoldAreImported) {
    eng::Settings::Set("DeviceOldUnlockLevel", "12");
    eng::Settings::Set("DeviceOldGoldCount", "150");
    pd().Init();
    // An old unlock level of 12 means that levels 1 to 11 were won; each is recorded with 3 stars.
    for (int level = 1; level <= 11; ++level) EXPECT_EQ(pd().GetLevelStars(level), 3) << level;
    EXPECT_EQ(pd().GetMaxLevel(), 12);
    EXPECT_EQ(pd().ShownLevel, 12);
    EXPECT_EQ(pd().GetInt(PlayerDataKey::NotFirstApp), 1);
    // Old gold converts at ten coins each: 150 becomes 1500, and the 1000 first-run coins do not
    // come on top.
    EXPECT_EQ(pd().GetPropCount(PropType::Coin), 1500);
    EXPECT_EQ(pd().GetTodayLevelPass(), 11);
    EXPECT_EQ(pd().GetStarCollect(), 21) << "3 for each of levels 5 to 11";
    EXPECT_EQ(pd().ShownStarCollect, 21);
    // The import records each level as an ordinary pass, so there is one native report for each of
    // the 11 levels.
    EXPECT_EQ(device->CallsOf("SetUmengWin").size(), 11u);
    auto setLevel = device->CallsOf("SetLevel");
    ASSERT_FALSE(setLevel.empty());
    EXPECT_EQ(std::get<int>(setLevel.back().Args[0]), 12);
    // 1500 coins fall in the 1000 to 1999 bracket.
    EXPECT_EQ(SentEvents().back(), "1_stargame_coins_1000to1999_act");
}

TEST_F(PlayerDataLaunchTest, OldDataThatUnlocksNothingOrMakesNoSenseImportsNothing) {
    struct Case {
        const char* unlock;
        const char* gold;
        int maxLevel, coins;
        bool notFirstApp;
    };
    // Text that is not wholly a number counts for nothing: "12x" is not read as 12. Levels and
    // coins are judged apart: in the last row ten times the gold does not fit an int, yet levels 1
    // and 2 are still imported. NotFirstApp follows the levels and not the coins.
    const Case cases[] = {
        {"1", "0", 1, 0, false},
        {"abc", "12x", 1, 0, false},
        {"-5", "-3", 1, 1000, false},  // a spend below zero is refused: the first-run coins stay
        {"3", "2147483647", 3, 1000, true},  // coins past the int range are refused too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlock);
        testenv::ResetEngine();
        device = &DeviceStandIn::Install();
        eng::Settings::Set("DeviceOldUnlockLevel", c.unlock);
        eng::Settings::Set("DeviceOldGoldCount", c.gold);
        pd().Init();
        EXPECT_EQ(pd().GetMaxLevel(), c.maxLevel);
        EXPECT_EQ(pd().GetPropCount(PropType::Coin), c.coins);
        EXPECT_EQ(pd().HasKey(PlayerDataKey::NotFirstApp), c.notFirstApp);
    }
}

TEST_F(PlayerDataLaunchTest, AWildOldUnlockLevelIsCutToTheBound) {
    testenv::LogCapture logs;
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    // With 20 levels the bound is 21, so 20 passes are recorded however large the old number is.
    testenv::LevelIndexFile index(20);
    eng::Settings::Set("DeviceOldUnlockLevel", "2000000000");
    pd().Init();
    // Every level of the index passed, no more: the level after the last one is the highest.
    EXPECT_EQ(pd().GetMaxLevel(), 21);
    EXPECT_EQ(pd().GetTodayLevelPass(), 20);
    EXPECT_TRUE(logs.Contains("PlayerDataMgr._importOldData failed, old unlock level 2000000000 is above 21"));
}

// The developer's FreshPlayerLevel: a fresh player starts with the levels below it won; a
// player set up before keeps its progress; a level past the index is cut to the bound.
TEST_F(PlayerDataLaunchTest, AFreshPlayerCanStartAtAGivenLevel) {
    testenv::LevelIndexFile index(40);
    struct Case {
        const char* level;
        bool setUpBefore;
        int maxLevel;
        const char* error;
    } cases[] = {
        {"21", false, 21, nullptr},
        {"21", true, 1, nullptr},
        {"", false, 1, nullptr},
        {"1", false, 1, nullptr},
        {"x", false, 1, "FreshPlayerLevel=x is no whole number"},
        {"999", false, 41, "PlayerDataMgr._startAtFreshPlayerLevel failed, level 999 is above 41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Each case needs an empty store: once HasInit is saved, the start level is ignored, as
        // the second case shows.
        testenv::ResetEngine();
        testenv::LogCapture logs;
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
        device = &DeviceStandIn::Install();
        if (c.setUpBefore) pd().SetInt(PlayerDataKey::HasInit, 1);
        eng::Settings::Set(PlayerDataMgr::kFreshPlayerLevelSetting, c.level);
        pd().Init();
        EXPECT_EQ(pd().GetMaxLevel(), c.maxLevel);
        EXPECT_EQ(pd().ShownLevel, c.maxLevel);
        EXPECT_EQ(pd().HasKey(PlayerDataKey::NotFirstApp), c.maxLevel > 1);
        // At level 1 there is no won level below to look at.
        if (c.maxLevel > 1) {
            EXPECT_EQ(pd().GetLevelStars(c.maxLevel - 1), 3);
        }
        EXPECT_EQ(logs.Count(eng::LogLevel::Error), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(logs.Contains(c.error));
        }
    }
    // TearDown clears only the two old-version settings, so this one has to be emptied here or
    // later tests would start at the last level set.
    eng::Settings::Set(PlayerDataMgr::kFreshPlayerLevelSetting, "");  // empty: no setting
}

// With FreshPlayerLevelFails that highest level counts as failed so many times already.
TEST_F(PlayerDataLaunchTest, AFreshPlayerCanHaveFailedItsHighestLevel) {
    testenv::LevelIndexFile index(40);
    for (const char* fails : {"2", "-1"}) {
        SCOPED_TRACE(fails);
        testenv::ResetEngine();
        testenv::LogCapture logs;
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
        device = &DeviceStandIn::Install();
        eng::Settings::Set(PlayerDataMgr::kFreshPlayerLevelSetting, "21");
        eng::Settings::Set(PlayerDataMgr::kFreshPlayerFailsSetting, fails);
        pd().Init();
        // A negative count is refused with one logged error, but the start level itself still
        // applies.
        const bool bad = fails[0] == '-';
        EXPECT_EQ(pd().GetLevelFailedTimes(21), bad ? 0 : 2);
        // The failures belong to the highest level alone; the won level just below it has none.
        EXPECT_EQ(pd().GetLevelFailedTimes(20), 0);
        EXPECT_EQ(logs.Count(eng::LogLevel::Error), bad ? 1 : 0);
    }
    eng::Settings::Set(PlayerDataMgr::kFreshPlayerLevelSetting, "");
    eng::Settings::Set(PlayerDataMgr::kFreshPlayerFailsSetting, "");
}

TEST_F(PlayerDataLaunchTest, DaysAwayCountTheCalendarDaysWithoutAStart) {
    struct Case {
        DateTime prev, now;
        int bubbles, pending;
    };
    const DateTime monday10 = DateTime::Make(2026, 5, 4, 10, 0, 0);
    // The result is the difference in calendar dates less one, and not below 0. Monday to Thursday
    // is 3 dates apart, so 2, whether the start is at 9:00 or 11:30. Thirty days give 29, cut to
    // 9. Unspent bubbles matter only when there are already 9; with 8 the full 9 are still
    // offered.
    const Case cases[] = {
        {monday10, DateTime::Make(2026, 5, 7, 11, 30, 0), 0, 2},  // w 3, later in the day: 2
        {monday10, DateTime::Make(2026, 5, 7, 9, 0, 0), 0, 2},    // w 2, earlier: 2
        {monday10, DateTime::Make(2026, 5, 5, 23, 0, 0), 0, 0},   // the next calendar day
        {monday10, DateTime::Make(2026, 5, 6, 8, 0, 0), 0, 1},    // one day skipped
        {monday10, DateTime::Make(2026, 5, 4, 10, 0, 0), 0, 0},   // the same second
        {monday10, monday10.AddDays(30), 0, 9},                   // capped at 9
        {monday10, monday10.AddDays(30), 9, 0},                   // 9 bubbles unspent: nothing
        {monday10, monday10.AddDays(30), 8, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.ToText() + " bubbles " + std::to_string(c.bubbles));
        testenv::ResetEngine();
        eng::DeviceClock::SetFake(c.now);
        Installed(c.prev, c.bubbles);
        pd().Init();
        EXPECT_EQ(pd().PendingComebackDays, c.pending);
        // Finding days away empties the old bubbles, since the claim will bring new ones. When no
        // days are found the unspent bubbles stay.
        EXPECT_EQ(pd().GetComebackBubble(), c.pending ? 0 : c.bubbles);
        EXPECT_EQ(pd().GetLastLoginTime(), c.now);
        EXPECT_EQ(pd().PrevLoginTime, c.prev);
    }
}

// The days away stay in the store until the welcome-back's claim: a restart before it offers
// them again (a longer absence since wins), a claim made is never offered again.
TEST_F(PlayerDataLaunchTest, ComebackDaysWaitInTheStoreUntilTheirClaim) {
    const DateTime monday10 = DateTime::Make(2026, 5, 4, 10, 0, 0);
    Installed(monday10, 1);
    pd().Init();  // Thursday 11:30: two days away
    ASSERT_EQ(pd().PendingComebackDays, 2);
    EXPECT_EQ(pd().GetComebackBubble(), 0);

    // Killed before the claim; started again an hour later.
    NextRun(kNow.AddHours(1));
    pd().Init();
    EXPECT_EQ(pd().PendingComebackDays, 2);
    EXPECT_EQ(pd().GetComebackBubble(), 0);

    // Again, after a longer absence: the longer one counts, not both.
    NextRun(kNow.AddDays(6));
    pd().Init();
    EXPECT_EQ(pd().PendingComebackDays, 5);

    // The claim hands out the bubbles and clears the stored days together, so the start an hour
    // later has nothing left to offer.
    pd().ClaimComebackBubble(5);
    EXPECT_EQ(pd().GetComebackBubble(), 5);
    EXPECT_EQ(pd().GetPendingComebackDays(), 0);
    NextRun(kNow.AddDays(6).AddHours(1));
    pd().Init();
    EXPECT_EQ(pd().PendingComebackDays, 0);
    EXPECT_EQ(pd().GetComebackBubble(), 5);
}

TEST_F(PlayerDataLaunchTest, DamagedPendingComebackDaysAreLoggedAndHeldToTheirRange) {
    testenv::LogCapture log;
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    // The value is held to 0 to 9 when it is read. Only -4 and 40 are out of range, hence two log
    // entries; 3 passes unchanged.
    for (auto [stored, read] : {std::pair{-4, 0}, {40, 9}, {3, 3}}) {
        pd().SetInt(PlayerDataKey::PendingComebackDays, stored);
        EXPECT_EQ(pd().GetPendingComebackDays(), read) << stored;
    }
    EXPECT_EQ(log.Count("PlayerDataMgr.GetPendingComebackDays failed"), 2);
}

TEST_F(PlayerDataLaunchTest, TheCoinsAtLoginPickOneDailyEvent) {
    struct Case {
        int coins;
        const char* event;
    };
    // The brackets follow the code and not quite the event names: 100 coins already fall in the
    // 1000to1999 event, and exactly 10000 belongs to more10000.
    const Case cases[] = {
        {0, "1_stargame_less100_act"},           {99, "1_stargame_less100_act"},
        {100, "1_stargame_coins_1000to1999_act"}, {150, "1_stargame_coins_1000to1999_act"},
        {1999, "1_stargame_coins_1000to1999_act"}, {2000, "1_stargame_coins_2000to2999_act"},
        {8999, "1_stargame_coins_8000to8999_act"}, {9999, "1_stargame_coins_9000to10000_act"},
        {10000, "1_stargame_coins_more10000_act"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        // Needed because a daily event is remembered in the store; the mark of an earlier case
        // would keep the same event from being sent again.
        testenv::ResetEngine();
        eng::DeviceClock::SetFake(kNow);
        device = &DeviceStandIn::Install();
        // A start yesterday makes this an installed game with no days away, so the coin event is
        // the only one sent and the list can be compared whole.
        Installed(kNow.AddDays(-1));
        pd().SetInt(PlayerDataKey::PropCoin, c.coins);
        pd().Init();
        EXPECT_EQ(SentEvents(), std::vector<std::string>{c.event});
        EXPECT_TRUE(pd().HasAdjustEventDaily(c.event));
    }
}

TEST_F(PlayerDataLaunchTest, DaysSinceFirstOpenAreWholeDaysFromItsMidnight) {
    pd().Init();
    EXPECT_EQ(pd().GetDaysSinceFirstOpen(), 0);
    // Only twelve and a half hours after the first open, but the count runs from that day's
    // midnight, so this is already day 1.
    eng::DeviceClock::SetFake(DateTime::Make(2026, 5, 8, 0, 0, 0));
    EXPECT_EQ(pd().GetDaysSinceFirstOpen(), 1);
    eng::DeviceClock::SetFake(DateTime::Make(2026, 5, 13, 23, 59, 59));
    // One second before the seventh day is complete, so the count is still 6.
    EXPECT_EQ(pd().GetDaysSinceFirstOpen(), 6);
}

}  // namespace
