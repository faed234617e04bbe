#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "engine/core/PrefStore.h"
#include "features/ActivityMgr.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/TestEnv.h"

namespace {

using eng::DateTime;
using K = PlayerDataKey;

// Every value the daily reset sets back to 0.
const K kDailyCounters[] = {K::SpinAdTimes,       K::VideoAward2Times,   K::VideoAward3Times,  K::VideoAward4Times,
                            K::PopDontGiveUpTimes, K::RefuseAddMoveTimes, K::CloseAddMoveTimes, K::CloseShopTimes,
                            K::GiftPopTimes,      K::ShowInsertAdTimes,  K::ShowRemoveAdTimes, K::TodayGameTime,
                            K::TodayLevelPass,    K::HasLoggedLoadingTime, K::SpinOpenTimes};

class ActivityMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        testenv::BootProcessCtrl();
        eng::DeviceClock::SetFake(kNow);
    }
    PlayerDataMgr& pd() { return PlayerDataMgr::Instance(); }
    ActivityMgr& activity() { return ActivityMgr::Instance(); }
    // A day of play: every daily value in use, and values the reset must not touch.
    void PlayedADay() {
        for (K key : kDailyCounters) pd().SetInt(key, 4);
        pd().SetTime(K::VideoAward1Time, kYesterday);
        pd().AddAdjustEvent("1_playing30min_act");
        pd().AddAdjustEventSingle("1_star_lv1_act");
        pd().SetTime(K::VideoAward2Time, kYesterday);
        pd().SetTime(K::VideoAward3Time, kYesterday);
        pd().SetGiftHideTime(kYesterday);
        pd().SetTotalGameTime(300);
        pd().SetStarCollect(12);
    }
    void ExpectReset(bool reset) {
        for (K key : kDailyCounters) EXPECT_EQ(pd().GetInt(key), reset ? 0 : 4) << ToString(key);
        EXPECT_EQ(pd().GetVideoAward1Time(), reset ? DateTime::MinValue() : kYesterday);
        EXPECT_EQ(pd().HasAdjustEventDaily("1_playing30min_act"), !reset);
        // Never touched by the reset.
        EXPECT_TRUE(pd().HasAdjustEventSingle("1_star_lv1_act"));
        EXPECT_EQ(pd().GetVideoAward2Time(), kYesterday);
        EXPECT_EQ(pd().GetVideoAward3Time(), kYesterday);
        EXPECT_EQ(pd().GetGiftHideTime(), kYesterday);
        EXPECT_EQ(pd().GetTotalGameTime(), 300);
        EXPECT_EQ(pd().GetStarCollect(), 12);
    }

    static inline const DateTime kNow = DateTime::Make(2026, 5, 6, 10, 0, 0);
    static inline const DateTime kYesterday = DateTime::Make(2026, 5, 5, 18, 0, 0);
    testenv::AnalyticsFile analytics;
};

TEST_F(ActivityMgrTest, TheFirstCheckAfterAFreshInstallSetsTheDailyValuesBack) {
    PlayedADay();  // no reset stored yet
    testenv::Step(10);
    EXPECT_EQ(pd().GetInt(K::SpinAdTimes), 4) << "not ticked before StartUpdate";
    activity().StartUpdate();
    activity().StartUpdate();
    testenv::Step(2);  // ticked from the next frame on
    ExpectReset(true);
    EXPECT_EQ(pd().GetLastActivityResetTime().Date(), kNow.Date());
}

TEST_F(ActivityMgrTest, CrossingMidnightResetsWithinATenthOfASecond) {
    pd().SetTime(K::LastActivityResetTime, DateTime::Make(2026, 5, 5, 8, 0, 0));
    PlayedADay();
    testenv::Step(12);
    activity().StartUpdate();
    eng::DeviceClock::SetFake(DateTime::Make(2026, 5, 5, 23, 59, 59, 950));
    testenv::Step(1);  // a check just before midnight
    ExpectReset(false);
    testenv::Step(3);  // past midnight, but 0.05 s since that check
    EXPECT_EQ(pd().GetInt(K::SpinAdTimes), 4);
    testenv::Step(5);
    ExpectReset(true);
    EXPECT_EQ(pd().GetLastActivityResetTime().Date(), DateTime::Make(2026, 5, 6));

    // The same day again: nothing more.
    PlayedADay();
    testenv::Step(60);
    ExpectReset(false);
}

TEST_F(ActivityMgrTest, LoginsCountCalendarDays) {
    pd().Init();  // a first start
    activity().OnLogin();
    activity().OnLogin();  // the home view shown again the same day
    EXPECT_EQ(pd().GetActiveDays(), 1);
    EXPECT_EQ(pd().PrevLoginTime, kNow);

    // Next day's start.
    auto file = eng::PrefStore::Get().path();
    testenv::ResetEngine();
    eng::PrefStore::OpenAt(file);
    eng::DeviceClock::SetFake(DateTime::Make(2026, 5, 7, 8, 0, 0));
    pd().Init();
    activity().OnLogin();
    activity().OnLogin();
    EXPECT_EQ(pd().GetActiveDays(), 2);

    std::vector<std::string> props;
    for (auto& l : analytics.Lines()) {
        auto& p = l["properties"];
        if (p.contains("active_days")) props.push_back("days " + std::to_string(p["active_days"].get<int>()));
        if (p.contains("active_natual_days"))
            props.push_back("natural " + std::to_string(p["active_natual_days"].get<int>()));
    }
    EXPECT_EQ(props, (std::vector<std::string>{"days 1", "natural 0", "days 2", "natural 1"}));
}

}  // namespace
