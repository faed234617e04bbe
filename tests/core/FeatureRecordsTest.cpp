/*
 * Drives PlayerDataMgr's records of sign-ins, videos, piggy bank, season awards, tutorial steps,
 * attribution events and purchases. Results are checked in up to three places: its getters, the
 * raw strings in PrefStore and the analytics events it reports. Time comes from a fake device
 * clock that starts at kNow, so a test crosses midnight or a week by setting it. NextRun resets
 * the engine and reopens the same store, which tells values that were really saved from those only
 * held in memory.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PlayerDataMgr.h"
#include "engine/core/PrefStore.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/TestEnv.h"

namespace {

using eng::DateTime;

class FeatureRecordsTest : public ::testing::Test {
protected:
    // The clock is set after the reset, in the same order as in NextRun, so the dates a test
    // records follow from kNow.
    void SetUp() override {
        testenv::ResetEngine();
        eng::DeviceClock::SetFake(kNow);
    }
    PlayerDataMgr& pd() { return PlayerDataMgr::Instance(); }
    // Reads the stored text itself, past PlayerDataMgr's getters, so a test can pin the saved
    // format.
    std::string Stored(const std::string& key) { return eng::PrefStore::Get().GetString(key); }
    // A later run over the same store, at another time.
    void NextRun(const DateTime& now) {
        // The path is taken before the reset, because the store has to be opened at that file
        // again afterwards for the earlier run's data to be found.
        auto file = eng::PrefStore::Get().path();
        testenv::ResetEngine();
        eng::PrefStore::OpenAt(file);
        eng::DeviceClock::SetFake(now);
    }

    static inline const DateTime kNow = DateTime::Make(2026, 5, 6, 10, 0, 0);
    testenv::AnalyticsFile analytics;
};

TEST_F(FeatureRecordsTest, SignInIsOncePerCalendarDayAndTheIndexWrapsAfterSeven) {
    EXPECT_FALSE(pd().HasSignedToday());
    pd().MarkSigned();
    EXPECT_TRUE(pd().HasSignedToday());
    // Almost 14 hours later the date is still the same, so the sign-in holds; two seconds after
    // that, past midnight, it no longer does.
    eng::DeviceClock::SetFake(DateTime::Make(2026, 5, 6, 23, 59, 59));
    EXPECT_TRUE(pd().HasSignedToday());
    eng::DeviceClock::SetFake(DateTime::Make(2026, 5, 7, 0, 0, 1));
    EXPECT_FALSE(pd().HasSignedToday());

    // The index starts at 0 and MarkSigned did not move it. Six steps reach 6, the last value, and
    // the seventh returns to 0.
    for (int i = 0; i < 6; ++i) pd().NextSignIndex();
    EXPECT_EQ(pd().GetSignIndex(), 6);
    pd().NextSignIndex();
    EXPECT_EQ(pd().GetSignIndex(), 0);
}

TEST_F(FeatureRecordsTest, VideosCountPerSlot) {
    pd().OnVideoWatched(VideoAdReason::VideoAward2);
    eng::DeviceClock::SetFake(kNow.AddHours(3));
    pd().OnVideoWatched(VideoAdReason::VideoAward2);
    EXPECT_EQ(pd().GetVideoAward2Time(), kNow) << "the day's first slot-2 video keeps its time";
    EXPECT_EQ(pd().GetVideoAward2Times(), 2);
    // Only 22 hours after the first video, but on a new date: the stored time is replaced, so the
    // rule is the calendar day and not 24 hours.
    const DateTime tomorrow = DateTime::Make(2026, 5, 7, 8, 0, 0);
    eng::DeviceClock::SetFake(tomorrow);
    pd().OnVideoWatched(VideoAdReason::VideoAward2);
    EXPECT_EQ(pd().GetVideoAward2Time(), tomorrow);
    EXPECT_EQ(pd().GetVideoAward2Times(), 3) << "only the daily reset sets the count back";

    // One video for each of the other slots, then two reasons that must not raise the counts read
    // below, which stay at 1.
    pd().OnVideoWatched(VideoAdReason::Spin);
    pd().OnVideoWatched(VideoAdReason::VideoAward1);
    pd().OnVideoWatched(VideoAdReason::VideoAward3);
    pd().OnVideoWatched(VideoAdReason::VideoAward4);
    pd().OnVideoWatched(VideoAdReason::Sign);  // not a slot
    pd().OnVideoWatched(VideoAdReason::AddMoves);
    EXPECT_EQ(pd().GetSpinAdTimes(), 1);
    EXPECT_EQ(pd().GetSpinAdTime(), tomorrow);
    EXPECT_EQ(pd().GetVideoAward1Time(), tomorrow);
    EXPECT_EQ(pd().GetVideoAward3Time(), tomorrow);
    EXPECT_EQ(pd().GetVideoAward3Times(), 1);
    EXPECT_EQ(pd().GetVideoAward4Times(), 1);
}

TEST_F(FeatureRecordsTest, ThePiggyBankIsCappedAndPaysOutFromFiveThousand) {
    // The cap comes first, since both ways of writing the balance are cut to it: 7900 + 150 = 8050
    // becomes 8000, and so does a direct 9000.
    pd().SetPiggyBankMax(8000);
    pd().SetBankCoin(7900);
    pd().AddBankCoin(150);
    EXPECT_EQ(pd().GetBankCoin(), 8000);
    pd().SetBankCoin(9000);
    EXPECT_EQ(pd().GetBankCoin(), 8000);

    // The first amount is below the minimum of 5000 and the second above the balance of 8000. A
    // refused payout leaves the balance alone and reports no event.
    EXPECT_FALSE(pd().TakeBankCoin(4999));
    EXPECT_FALSE(pd().TakeBankCoin(8001));
    EXPECT_EQ(pd().GetBankCoin(), 8000);
    EXPECT_TRUE(analytics.Events("resource_change").empty());

    // A payout moves the amount: the bank goes from 8000 to 3000, the player's coins from 0 to
    // 5000, and one event reports the change.
    ASSERT_TRUE(pd().TakeBankCoin(5000));
    EXPECT_EQ(pd().GetBankCoin(), 3000);
    EXPECT_EQ(pd().GetPropCount(PropType::Coin), 5000);
    auto changes = analytics.Events("resource_change");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]["properties"]["change_reason"], "PiggyBankGet");
    EXPECT_EQ(changes[0]["properties"]["change_num"], 5000);

    // Coins that cannot be credited stay in the bank.
    pd().SetBankCoin(6000);
    // This is 3647 below the largest 32-bit int, so crediting 5000 would overflow. The payout is
    // refused before the bank is touched.
    pd().SetInt(PlayerDataKey::PropCoin, 2147480000);
    EXPECT_FALSE(pd().TakeBankCoin(5000));
    EXPECT_EQ(pd().GetBankCoin(), 6000);
}

TEST_F(FeatureRecordsTest, SeasonAwardPairsGrowToTheIndexAsked) {
    // Pairs are joined by underscores. Index 3 needs four of them, so 0 to 2 are filled in as
    // "0,0". The last argument chooses the half of the pair: true the first number, false the
    // second.
    pd().SetSeasonAwardTaken(SeasonType::Normal, 3, true);
    EXPECT_EQ(Stored("SeasonAwardState_Normal"), "0,0_0,0_0,0_1,0");
    pd().SetSeasonAwardTaken(SeasonType::Normal, 3, false);
    EXPECT_EQ(Stored("SeasonAwardState_Normal"), "0,0_0,0_0,0_1,1");
    EXPECT_TRUE(pd().IsSeasonAwardTaken(SeasonType::Normal, 3, true));
    EXPECT_FALSE(pd().IsSeasonAwardTaken(SeasonType::Christmas, 3, true)) << "each season has its own pairs";

    // A read past the end extends and stores the list, in the next run too.
    pd().ClearSeasonAward(SeasonType::Normal);
    EXPECT_EQ(Stored("SeasonAwardState_Normal"), "");
    // Stores two pairs, "0,0_1,0". Asking for index 5 in the next run extends them to six and must
    // keep the one already taken.
    pd().SetSeasonAwardTaken(SeasonType::Normal, 1, true);
    NextRun(kNow);
    EXPECT_FALSE(pd().IsSeasonAwardTaken(SeasonType::Normal, 5, false));
    EXPECT_EQ(Stored("SeasonAwardState_Normal"), "0,0_1,0_0,0_0,0_0,0_0,0");
    EXPECT_TRUE(pd().IsSeasonAwardTaken(SeasonType::Normal, 1, true));

    // A negative index reads as not taken, and writing to it changes nothing in the stored list.
    EXPECT_FALSE(pd().IsSeasonAwardTaken(SeasonType::Normal, -1, true));
    pd().SetSeasonAwardTaken(SeasonType::Normal, -1, true);
    EXPECT_EQ(Stored("SeasonAwardState_Normal"), "0,0_1,0_0,0_0,0_0,0_0,0");
}

TEST_F(FeatureRecordsTest, SeasonIdsAndTutorialStepsAreKeptOnce) {
    EXPECT_FALSE(pd().HasSeasonId(""));
    // An empty id is dropped, so the stored list does not begin with a comma.
    pd().AddSeasonId("");
    pd().AddSeasonId("s2026a");
    pd().AddSeasonId("s2026a");
    pd().AddSeasonId("s2026b");
    EXPECT_TRUE(pd().HasSeasonId("s2026b"));
    EXPECT_EQ(Stored("SeasonIDRecord"), "s2026a,s2026b");

    pd().CompleteGuide(12);
    pd().CompleteGuide(12);
    // Steps are stored in the order they were completed, not sorted: 12 stays ahead of 3.
    pd().CompleteGuide(3);
    EXPECT_TRUE(pd().HasGuide(12));
    EXPECT_FALSE(pd().HasGuide(4));
    EXPECT_EQ(Stored("GuideData"), "12_3");
    auto events = analytics.Events("guide_complete");
    ASSERT_EQ(events.size(), 2u) << "a step already done reports nothing";
    // Comparing the whole dump shows that guide_step is the event's only property.
    EXPECT_EQ(events[0]["properties"].dump(), R"({"guide_step":12})");
    EXPECT_EQ(events[1]["properties"]["guide_step"], 3);
}

TEST_F(FeatureRecordsTest, AttributionListsKeepOneEntryPerName) {
    // The single and the daily list have separate keys. A repeated name is stored once, and names
    // keep the order in which they were added.
    pd().AddAdjustEventSingle("1_star_lv3_act");
    pd().AddAdjustEventSingle("1_star_lv3_act");
    pd().AddAdjustEvent("2_spin_page_imp");
    pd().AddAdjustEvent("1_playing30min_act");
    EXPECT_EQ(Stored("AdjustEventSingle"), "1_star_lv3_act");
    EXPECT_EQ(Stored("AdjustEventDaily"), "2_spin_page_imp,1_playing30min_act");

    // The reset empties the stored daily list even when this run never read it.
    NextRun(kNow.AddDays(1));
    pd().ClearAdjustEventDaily();
    EXPECT_EQ(Stored("AdjustEventDaily"), "");
    EXPECT_FALSE(pd().HasAdjustEventDaily("2_spin_page_imp"));
    // Clearing the daily list leaves the single one alone, and it outlives the run.
    EXPECT_TRUE(pd().HasAdjustEventSingle("1_star_lv3_act"));
}

TEST_F(FeatureRecordsTest, PurchasesAreTotalledAndTheLastSevenDaysIncludeTheSeventhToTheSecond) {
    const DateTime first = DateTime::Make(2026, 4, 29, 10, 0, 0);  // exactly 7 days before kNow
    // One second outside the window as seen from kNow: this 4.99 counts in the totals but not in
    // the sum of the last seven days.
    eng::DeviceClock::SetFake(first.AddSeconds(-1));
    pd().AddPay(4.99f);
    eng::DeviceClock::SetFake(first);
    pd().AddPay(1.99f);
    eng::DeviceClock::SetFake(kNow.AddHours(-1));
    pd().AddPay(9.99f);
    EXPECT_EQ(pd().GetPayCount(), 3);
    EXPECT_FLOAT_EQ(pd().GetTotalPay(), 4.99f + 1.99f + 9.99f);
    EXPECT_FLOAT_EQ(pd().GetMaxPay(), 9.99f);

    // Read back from the store in a later run.
    NextRun(kNow);
    // The order older than seven days is still stored; the window is applied when the sum is read.
    ASSERT_EQ(pd().GetPayOrders().size(), 3u);
    EXPECT_FLOAT_EQ(pd().GetPayInLast7Days(), 1.99f + 9.99f);
    // One second on, the 1.99 order is seven days and a second old and drops out, which leaves
    // 9.99.
    eng::DeviceClock::SetFake(kNow.AddSeconds(1));
    EXPECT_FLOAT_EQ(pd().GetPayInLast7Days(), 9.99f);
}

}  // namespace
