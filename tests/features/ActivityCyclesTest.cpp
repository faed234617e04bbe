// The collect activity's and the season tracks' cycle machines on a faked device clock, with the
// fixture tables (the shipped ones are empty): both state tables row by row, the analytics, the
// remaining-time texts, refused tables and the one-credit step completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/DateTime.h"
#include "features/ActivityMgr.h"
#include "tests/platform/PlatformRig.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/TestEnv.h"

namespace {

using eng::DateTime;
namespace fx = activityfixture;

// Each test sets the stored player data and the fake clock, runs a login or a state check, and
// reads the result back from PlayerDataMgr. Nothing moves with real time: a cycle changes only
// when a test moves the clock with At and then calls the manager again. Both cycle machines store
// their state as 0 for closed, 1 for running and 2 for waiting for the next start.
class ActivityCyclesTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    void SetUp() override {
        Boot();
        testenv::BootProcessCtrl();
        eng::DeviceClock::SetFake(kNow);
    }
    PlayerDataMgr& pd() { return PlayerDataMgr::Instance(); }
    ActivityMgr& activity() { return ActivityMgr::Instance(); }
    // Gives three stars to the levels from the current highest up to max - 1, so `max` becomes the
    // highest level reached. It can only raise the level; going back down takes a new Boot.
    void ReachLevel(int max) {
        for (int level = pd().GetMaxLevel(); level < max; ++level) pd().SetLevelStars(level, 3);
    }
    static void At(const DateTime& t) { eng::DeviceClock::SetFake(t); }

    // The ten hours between kNow and kToday matter to the fractions of days used below: 10:00 is
    // about 0.417 of a day, so kToday plus 0.5 is still ahead and kToday plus 0.3 has passed.
    static inline const DateTime kNow = DateTime::Make(2026, 5, 6, 10, 0, 0);
    static inline const DateTime kToday = DateTime::Make(2026, 5, 6);
    testenv::AnalyticsFile analytics;
};

// Level 30 is enough to start a collect cycle once a table is installed, as the next test shows,
// so here it is the tables and not the level that keep everything closed.
TEST_F(ActivityCyclesTest, WithTheShippedTablesNothingStartsAtLevel30) {
    ReachLevel(30);
    activity().OnLogin();
    EXPECT_EQ(pd().GetActivityCollectState(), 0);
    EXPECT_FALSE(activity().IsNewCollectCycle);
    EXPECT_EQ(pd().GetSeasonState(SeasonType::Normal), 0);
    EXPECT_TRUE(analytics.Events("short_collection_start").empty());
}

TEST_F(ActivityCyclesTest, TheCollectStateTableRowByRow) {
    struct Row {
        const char* name;
        int level, state;
        double endDays;    // stored end, days from today's midnight
        double startDays;  // stored start (the waiting state's), days from today's midnight
        bool autoStart;
        int wantState;
        double wantEndDays;  // -99: the end is not checked
        bool wantNew;
    };
    // With the clock at 10:00, an end at 0.5 is noon and still ahead, while 0.3 is 07:12 and past.
    // The fixture's gap is one day: after an end at 0.3 the next start is at 1.3, so the activity
    // waits; after an end at -2 the gap was over at -1, so it starts again or, without autoStart,
    // closes. A waiting start at 0.2 is 04:48, already reached.
    const Row rows[] = {
        {"below level 30", 29, 0, 0, 0, true, 0, -99, false},
        {"closed starts today", 30, 0, 0, 0, true, 1, 3, true},
        {"running, not past the end", 30, 1, 0.5, -3, true, 1, 0.5, false},
        {"running, gap ahead: waits", 30, 1, 0.3, -3, true, 2, 0.3, false},
        {"running, gap passed, autoStart", 30, 1, -2, -5, true, 1, 3, true},
        {"running, gap passed, no autoStart", 30, 1, -2, -5, false, 0, -2, false},
        {"waiting, start ahead", 30, 2, -0.5, 0.5, true, 2, -0.5, false},
        {"waiting, start reached", 30, 2, -1, 0.2, true, 1, 3, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from a fresh boot, because ReachLevel cannot lower the level and the
        // rows differ in it.
        Boot();
        At(kNow);
        fx::InstallCollectCycle();
        ReachLevel(row.level);
        // Cleared by hand so that a true seen after the check was set by that check and not by an
        // earlier row.
        activity().IsNewCollectCycle = false;
        pd().SetActivityCollectState(row.state);
        pd().SetActivityCollectCycle(row.state == 0 ? 0 : 1);
        pd().SetActivityCollectEndTime(kToday.AddDays(row.endDays));
        pd().SetActivityCollectStartTime(kToday.AddDays(row.startDays));
        // Progress that is not zero, so that the checks below can tell whether the end of a cycle
        // cleared it.
        pd().SetActivityCollectTask(2);
        pd().SetActivityCollectCount(7);
        activity().CheckCollectActivityState(row.autoStart);
        EXPECT_EQ(pd().GetActivityCollectState(), row.wantState);
        if (row.wantEndDays > -99) {
            EXPECT_EQ(pd().GetActivityCollectEndTime(), kToday.AddDays(row.wantEndDays));
        }
        EXPECT_EQ(activity().IsNewCollectCycle, row.wantNew);
        if (row.wantNew) {
            // A new cycle counts from midnight and not from the moment of the check: started at
            // 10:00, it still ends 3 days after kToday.
            EXPECT_EQ(pd().GetActivityCollectStartTime(), kToday);
            EXPECT_EQ(pd().GetActivityCollectCycle(), 1);  // one cycle: the next one is the first again
        }
        // True for the running rows ending at 0.3 and -2, false for the one ending at 0.5. Ending
        // clears the task and the count whether the activity then waits, restarts or closes.
        const bool ended = row.state == 1 && row.endDays < 0.5;
        if (ended) {
            EXPECT_EQ(pd().GetActivityCollectTask(), 0);
            EXPECT_EQ(pd().GetActivityCollectCount(), 0);
        }
        if (ended && row.wantState == 2) {
            // The gap is measured from the stored end and not from the time of the check: an end
            // at 0.3 gives a start at 1.3, which is 07:12 tomorrow.
            EXPECT_EQ(pd().GetActivityCollectStartTime(), kToday.AddDays(row.endDays + 1));
        }
    }
}

TEST_F(ActivityCyclesTest, CollectCyclesSendTheirStartAndEndEvents) {
    fx::InstallCollectCycle();
    ReachLevel(31);
    activity().CheckCollectActivityState(true);
    auto start = analytics.Events("short_collection_start");
    ASSERT_EQ(start.size(), 1u);
    // Compares the whole JSON text, so an added key, a missing one or another key order fails too.
    EXPECT_EQ(start[0]["properties"].dump(), R"({"collection_type":"Bubble","activity_name":1,"dungeon_id":31})");

    // The task index counts from 0 and the end event's collection_state from 1, so index 3 is
    // reported as 4.
    pd().SetActivityCollectTask(3);
    // The cycle started on 6 May ends at midnight on 9 May; one minute later it is over but still
    // inside the one-day gap, hence state 2 at the end.
    At(kToday.AddDays(3).AddMinutes(1));
    activity().CheckCollectActivityState(true);
    auto end = analytics.Events("short_collection_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]["properties"].dump(),
              R"({"collection_type":"Bubble","activity_name":1,"dungeon_id":31,"collection_state":4})");
    EXPECT_EQ(pd().GetActivityCollectState(), 2);
}

TEST_F(ActivityCyclesTest, RemainingTimeTexts) {
    struct Row {
        double seconds;
        const char* text;
    };
    // The unit depends on the size: days and hours from a day up, hours and minutes from an hour
    // up, minutes and seconds below that. So "02:30" is two and a half hours, with the 9 seconds
    // dropped, while "59:05" is under one hour. Negative time shows as zero.
    const Row rows[] = {{27 * 3600 + 59, "1d 3h"}, {59 * 60 + 5, "59:05"}, {2 * 3600 + 30 * 60 + 9, "02:30"},
                        {0, "00:00"},              {-30, "00:00"}};
    for (const Row& row : rows) EXPECT_EQ(ActivityMgr::RemainText(row.seconds), row.text) << row.seconds;
    pd().SetActivityCollectEndTime(kNow.AddSeconds(59 * 60 + 5));
    EXPECT_EQ(activity().GetCollectRemainText(), "59:05");
    EXPECT_EQ(activity().GetSeasonRemainText(SeasonType::Normal), "00:00");  // no end time ahead
}

TEST_F(ActivityCyclesTest, MonthCyclesRunAcrossDecemberIntoJanuary) {
    ConfigMgr::Instance().SetSeasonTableForTest({fx::MonthTrack()});
    // The login is on the last evening of the month, yet the cycle covers the whole calendar
    // month: it starts on 1 December, today is its day 31, and two hours remain.
    At(DateTime::Make(2026, 12, 31, 22, 0, 0));
    activity().OnLogin();
    const SeasonType n = SeasonType::Normal;
    EXPECT_EQ(pd().GetSeasonState(n), 1);
    EXPECT_EQ(pd().GetSeasonStartTime(n), DateTime::Make(2026, 12, 1));
    EXPECT_EQ(pd().GetSeasonEndTime(n), DateTime::Make(2027, 1, 1));
    EXPECT_EQ(pd().GetSeasonCollectItem(n), static_cast<int>(CollectType::SeasonMedal));
    EXPECT_EQ(activity().GetSeasonDay(n), 31);
    EXPECT_EQ(activity().GetSeasonRemainText(n), "02:00");

    // Gives the old cycle a task index and a taken award, so that the index of 0 and the untaken
    // award after the new year show a reset.
    pd().SetSeasonTaskIndex(n, 1);
    pd().SetSeasonAwardTaken(n, 0, true);
    pd().AddProp(PropType::LimitDoubleMedal, 60, ResourceChangeReason::None);
    ASSERT_FALSE(pd().IsLimitOver(PropType::LimitDoubleMedal));
    // Month cycles have no gap, so this one login both ends December and starts January. The state
    // reads 1 before and after; the cycle index, the dates and the events show the change.
    At(DateTime::Make(2027, 1, 1, 0, 0, 1));
    activity().OnLogin();
    EXPECT_EQ(pd().GetSeasonState(n), 1);
    EXPECT_EQ(pd().GetSeasonCycleIndex(n), 2);
    EXPECT_EQ(pd().GetSeasonStartTime(n), DateTime::Make(2027, 1, 1));
    EXPECT_EQ(pd().GetSeasonEndTime(n), DateTime::Make(2027, 2, 1));
    EXPECT_EQ(pd().GetSeasonTaskIndex(n), 0);
    EXPECT_FALSE(pd().IsSeasonAwardTaken(n, 0, true));
    EXPECT_TRUE(pd().IsLimitOver(PropType::LimitDoubleMedal));  // the cycle's double grant ended with it
    auto end = analytics.Events("gold_ticket_end");
    ASSERT_EQ(end.size(), 1u);
    // The days are counted from the old cycle's start before it is replaced: from 1 December, 1
    // January is day 32.
    EXPECT_EQ(end[0]["properties"].dump(),
              R"({"collection_type":"SeasonMedal","activity_name":1,"dungeon_id":1,"collection_state":1,"play_day_count":32})");
    EXPECT_EQ(analytics.Events("gold_ticket_start").size(), 2u);

    // Not looping: after the second month the track closes.
    At(DateTime::Make(2027, 2, 1, 0, 0, 1));
    activity().OnLogin();
    EXPECT_EQ(pd().GetSeasonState(n), 0);
}

TEST_F(ActivityCyclesTest, FixedLengthCyclesEndEarlyOnceEveryRewardIsTakenUnlessKeptToTheEnd) {
    const SeasonType n = SeasonType::Normal;
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "KeepToEnd" : "early end");
        Boot();
        At(kNow);
        ReachLevel(10);
        ConfigMgr::Instance().SetSeasonTableForTest({fx::StaticDaysTrack(keep)});
        activity().OnLogin();
        ASSERT_EQ(pd().GetSeasonState(n), 1);
        EXPECT_EQ(pd().GetSeasonEndTime(n), kToday.AddDays(30));
        pd().SetSeasonTaskIndex(n, 2);
        // Takes both awards of the first task but only one of the second. The last argument picks
        // the award row: false is the free one.
        for (int i = 0; i < 2; ++i) {
            pd().SetSeasonAwardTaken(n, i, true);
            if (i == 1) continue;  // one free reward still to take
            pd().SetSeasonAwardTaken(n, i, false);
        }
        At(kNow.AddDays(5));
        activity().OnLogin();
        EXPECT_EQ(pd().GetSeasonState(n), 1);  // a reward is left
        // Takes the last reward. Without KeepToEnd the next login ends the cycle, 25 days before
        // its stored end; with it, the cycle goes on running.
        pd().SetSeasonAwardTaken(n, 1, false);
        activity().OnLogin();
        // Ended early: the next start is today's midnight + the 2-day gap.
        EXPECT_EQ(pd().GetSeasonState(n), keep ? 1 : 2);
        EXPECT_EQ(pd().GetSeasonCycleIndex(n), 1);
        if (!keep) {
            // Day 5 plus the 2-day gap is day 7, where a cycle run to its full length would have
            // had its next start on day 32.
            EXPECT_EQ(pd().GetSeasonStartTime(n), kToday.AddDays(7));
        }
    }
}

TEST_F(ActivityCyclesTest, FixedLengthCyclesWaitTheirGapAndLoop) {
    const SeasonType n = SeasonType::Normal;
    ReachLevel(10);
    ConfigMgr::Instance().SetSeasonTableForTest({fx::StaticDaysTrack()});
    activity().OnLogin();
    // The days used here follow from 30-day cycles with 2-day gaps: the first ends on day 30, the
    // second runs from day 32 to day 62, and the third starts on day 64. Each login falls one
    // minute past such a point.
    At(kToday.AddDays(30).AddMinutes(1));  // past the end, within the gap
    activity().OnLogin();
    EXPECT_EQ(pd().GetSeasonState(n), 2);
    EXPECT_EQ(pd().GetSeasonStartTime(n), kToday.AddDays(32));
    At(kToday.AddDays(32).AddMinutes(1));
    activity().OnLogin();
    EXPECT_EQ(pd().GetSeasonState(n), 1);
    EXPECT_EQ(pd().GetSeasonCycleIndex(n), 2);
    At(kToday.AddDays(62).AddMinutes(1));  // second cycle over: the gap, then the first again
    activity().OnLogin();
    At(kToday.AddDays(64).AddMinutes(1));
    activity().OnLogin();
    EXPECT_EQ(pd().GetSeasonState(n), 1);
    // The table has two cycles, so the third run uses the first again and the index returns to 1,
    // while the total keeps counting and reads 3.
    EXPECT_EQ(pd().GetSeasonCycleIndex(n), 1);
    EXPECT_EQ(pd().GetSeasonTotalCycle(n), 3);
    // Below its level a track does not start.
    Boot();
    // No ReachLevel follows this Boot, so the same table that started a cycle at level 10 now
    // leaves the track closed.
    At(kNow);
    ConfigMgr::Instance().SetSeasonTableForTest({fx::StaticDaysTrack()});
    activity().OnLogin();
    EXPECT_EQ(pd().GetSeasonState(n), 0);
}

TEST_F(ActivityCyclesTest, AFixedDateTrackRunsOnlyInsideItsDatesAndOnceForItsId) {
    const SeasonType x = SeasonType::Christmas;
    ConfigMgr::Instance().SetSeasonTableForTest({fx::ChristmasTrack()});
    activity().OnLogin();  // May: outside its dates
    EXPECT_EQ(pd().GetSeasonState(x), 0);
    At(DateTime::Make(2026, 12, 24, 9, 0, 0));
    activity().OnLogin();
    EXPECT_EQ(pd().GetSeasonState(x), 1);
    EXPECT_EQ(pd().GetSeasonEndTime(x), DateTime::Make(2027, 1, 3));
    EXPECT_TRUE(pd().HasSeasonId("xmas2026"));
    EXPECT_TRUE(analytics.Events("gold_ticket_start").empty());  // only the Normal track reports
    At(DateTime::Make(2027, 1, 4));
    activity().OnLogin();
    EXPECT_EQ(pd().GetSeasonState(x), 0);
    // The id is recorded: even a looping copy of the track does not run again.
    SeasonConfig again = fx::ChristmasTrack();
    again.Loop = true;
    ConfigMgr::Instance().SetSeasonTableForTest({again});
    // The clock goes back inside the track's dates and Loop is on, so neither of these can be what
    // keeps the track closed; only the recorded id is left.
    At(DateTime::Make(2026, 12, 25));
    activity().OnLogin();
    EXPECT_EQ(pd().GetSeasonState(x), 0);
}

TEST_F(ActivityCyclesTest, EveryLoginEmptiesThePendingRewards) {
    // No cycle is running and no table is installed here: the list is emptied by the login itself,
    // whatever the activities do.
    activity().PendingRewards = {{PropType::Coin, 100}};
    activity().OnLogin();
    EXPECT_TRUE(activity().PendingRewards.empty());
}

TEST_F(ActivityCyclesTest, SmallHelpers) {
    EXPECT_EQ(ActivityMgr::GetDoubleProp(CollectType::SeasonMedal), PropType::LimitDoubleMedal);
    EXPECT_EQ(ActivityMgr::GetDoubleProp(CollectType::Bubble), PropType::None);
    EXPECT_EQ(ActivityMgr::GetSeasonChangeReason(SeasonType::Normal), ResourceChangeReason::NormalSeason);
    EXPECT_EQ(ActivityMgr::GetSeasonChangeReason(SeasonType::Christmas), ResourceChangeReason::None);
    pd().SetSeasonStartTime(SeasonType::Normal, kNow);
    // A start equal to the current time gives -1, not day 1. At 25 hours after the start it is day
    // 2, so the first day counts as 1.
    EXPECT_EQ(activity().GetSeasonDay(SeasonType::Normal), -1);
    At(kNow.AddHours(25));
    EXPECT_EQ(activity().GetSeasonDay(SeasonType::Normal), 2);
}

TEST_F(ActivityCyclesTest, ABadTableIsRefusedAndNoCycleStarts) {
    // High enough for a collect cycle, so the closed state at the end comes from the refused table
    // and not from the level.
    ReachLevel(30);
    CollectCycleConfig zero = fx::BubbleCycle();
    zero.Tasks[1].Target = 0;
    CollectCycleConfig empty = fx::BubbleCycle();
    empty.Tasks.clear();
    CollectCycleConfig box = fx::BubbleCycle();
    box.Tasks[3].Reward = {PropType::ExtendBox, 1};
    for (const CollectCycleConfig& bad : {zero, empty, box}) {
        // A good cycle stands before the bad one, and still the table ends up empty: one bad entry
        // refuses the whole table, not just itself.
        ConfigMgr::Instance().SetCollectActivityTableForTest({fx::BubbleCycle(), bad});
        EXPECT_TRUE(ConfigMgr::Instance().GetCollectActivityTable().Cycles.empty());
    }
    SeasonConfig track = fx::StaticDaysTrack();
    // The fault is in the second cycle only, so a check that looked just at the cycle about to
    // start would miss it.
    track.Cycles[1].Tasks[0].Target = -5;
    ConfigMgr::Instance().SetSeasonTableForTest({track});
    EXPECT_TRUE(ConfigMgr::Instance().GetSeasonTable().Tracks.empty());
    activity().OnLogin();
    EXPECT_EQ(pd().GetActivityCollectState(), 0);
    EXPECT_EQ(pd().GetSeasonState(SeasonType::Normal), 0);
}

TEST_F(ActivityCyclesTest, AStepIsCompletedOnceAndABoxCreditsItsContents) {
    fx::InstallCollectCycle();
    ReachLevel(30);
    activity().CheckCollectActivityState(true);
    const int coins = pd().GetPropCount(PropType::Coin);
    pd().SetActivityCollectCount(44);
    EXPECT_FALSE(activity().CompleteCollectStep(0));  // not reached
    // The first step needs 45: 44 was refused, and 50 completes it with 5 left over. The surplus
    // is carried to the next step, which is why the count reads 5 below and not 0.
    pd().SetActivityCollectCount(50);
    EXPECT_FALSE(activity().CompleteCollectStep(1));  // not the current step
    EXPECT_TRUE(activity().CompleteCollectStep(0));
    // The first call moved the current task to 1, so a repeated request for step 0 no longer
    // matches and the 300 coins are credited once.
    EXPECT_FALSE(activity().CompleteCollectStep(0));  // asked again: nothing
    EXPECT_EQ(pd().GetPropCount(PropType::Coin), coins + 300);
    EXPECT_EQ(pd().GetActivityCollectTask(), 1);
    EXPECT_EQ(pd().GetActivityCollectCount(), 5);

    // Jumps straight to the step whose reward is a box. Completing it adds the box's contents, one
    // of each prop, directly to the player's counts.
    pd().SetActivityCollectTask(2);
    pd().SetActivityCollectCount(60);
    const int same = pd().GetPropCount(PropType::MatchPropSame);
    const int bomb = pd().GetPropCount(PropType::MatchPropBomb);
    EXPECT_TRUE(activity().CompleteCollectStep(2));
    EXPECT_EQ(pd().GetPropCount(PropType::MatchPropSame), same + 1);
    EXPECT_EQ(pd().GetPropCount(PropType::MatchPropBomb), bomb + 1);
}

}  // namespace
