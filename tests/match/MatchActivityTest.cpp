// The season tracks and the collect activity settle their pending counts when a match starts.
// The shipped tables hold no cycles, so the tests give the configuration one of each.
#include <gtest/gtest.h>

#include "core/ConfigMgr.h"
#include "core/ConfigTables.h"
#include "core/PlayerDataMgr.h"
#include "features/ActivityMgr.h"
#include "match/MatchLogic.h"
#include "tests/board/BoardTestKit.h"

namespace {

class MatchActivityTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        ConfigMgr& config = ConfigMgr::Instance();
        auto& seasons = const_cast<SeasonTable&>(config.GetSeasonTable()).Tracks;
        SeasonConfig season;
        season.Type = SeasonType::Normal;
        SeasonCycleConfig cycle;
        cycle.CollectItem = CollectType::SeasonMedal;
        for (int target : {5, 10}) {
            SeasonTaskConfig task;
            task.Target = target;
            cycle.Tasks.push_back(task);
        }
        season.Cycles.push_back(cycle);
        seasons = {season};
        auto& collect = const_cast<CollectActivityTable&>(config.GetCollectActivityTable()).Cycles;
        CollectCycleConfig steps;
        steps.GoalKind = CollectType::Bubble;
        steps.Tasks = {{10, {PropType::Coin, 50}}, {20, {PropType::LevelBox, 1}}};
        collect = {steps};

        PlayerDataMgr& player = PlayerDataMgr::Instance();
        player.SetSeasonState(SeasonType::Normal, 1);
        player.SetSeasonCycleIndex(SeasonType::Normal, 1);
        player.SetActivityCollectState(1);
        player.SetActivityCollectCycle(1);
    }
};

TEST_F(MatchActivityTest, AWonLevelsCountsArePendingUntilTheNextMatchSettlesThem) {
    MatchLogic& match = MatchLogic::Instance();
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    LevelData level = boardtest::MakeLevel(5, true, {"RYBGR"});
    level.Difficulty = LevelDifficulty::Hard;
    match.CreateMatch(level, {});

    // The victory leaves the level's medals (3 on a first entry, doubled when hard) and the
    // bubbles collected pending.
    for (int i = 0; i < 25; ++i) match.OnCollect(nullptr, CollectType::Bubble, 1, 0);
    match._addSeasonMedals();
    match._addCollectActivityProgress();
    EXPECT_EQ(player.GetSeasonCollectItemTmp(SeasonType::Normal), static_cast<int>(CollectType::SeasonMedal));
    EXPECT_EQ(player.GetSeasonCollectCountTmp(SeasonType::Normal), 6);
    EXPECT_EQ(player.GetActivityCollectCountTmp(), 25);
    EXPECT_TRUE(player.ShouldCheckDoubleCollect());
    match._addSeasonMedals();  // more of the same item add up
    EXPECT_EQ(player.GetSeasonCollectCountTmp(SeasonType::Normal), 12);

    // The next match settles them: 12 medals pass the step of 5, leaving 7 towards 10; 25
    // bubbles pass the coin step of 10, leaving 15 towards the level box's 20.
    const int coins = player.GetPropCount(PropType::Coin);
    match.ClearMatch(false);
    match.CreateMatch(level, {});
    EXPECT_EQ(player.GetSeasonTaskIndex(SeasonType::Normal), 1);
    EXPECT_EQ(player.GetSeasonCollectCount(SeasonType::Normal), 7);
    EXPECT_EQ(player.GetSeasonCollectCountTmp(SeasonType::Normal), 0);
    EXPECT_EQ(player.GetActivityCollectTask(), 1);
    EXPECT_EQ(player.GetActivityCollectCount(), 15);
    EXPECT_EQ(player.GetActivityCollectCountTmp(), 0);
    EXPECT_EQ(player.GetPropCount(PropType::Coin), coins + 50);
    EXPECT_EQ(player.ShownLevel, player.GetMaxLevel());
}

// Each way from a won level to the next match credits a step once and doubles the pending items
// at most once, whoever (the home's claim or the next match) gets there first. The home's writes
// are made here as its arrival and claim make them.
TEST_F(MatchActivityTest, AStepIsCreditedOnceAndPendingItemsDoubledAtMostOnce) {
    struct Row {
        const char* name;
        bool doubleRunning;   // LimitDoubleBubble is on
        bool homeDoubled;     // the arrival doubled the pending items (and cleared the flag)
        bool homeClaimed;     // the arrival counted them and the claim tap credited the step
        int wantCount;        // towards the level box's 20
    };
    const Row rows[] = {
        {"Next, then the next match", false, false, false, 2},
        {"home, then the next match", false, false, true, 2},
        {"quit after the claim tap", true, true, true, 14},
        {"quit after the arrival's doubling", true, true, false, 14},
        {"doubled by the next match only", true, false, false, 14},
    };
    MatchLogic& match = MatchLogic::Instance();
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    LevelData level = boardtest::MakeLevel(5, true, {"RYBGR"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        player.SetActivityCollectTask(0);
        player.SetActivityCollectCount(0);
        player.ClearLimit(PropType::LimitDoubleBubble);
        if (row.doubleRunning) player.AddProp(PropType::LimitDoubleBubble, 30, ResourceChangeReason::None);
        const int c = 12;  // 12 bubbles, 24 when doubled
        player.SetActivityCollectTypeTmp(static_cast<int>(CollectType::Bubble));
        player.SetActivityCollectCountTmp(c);
        player.SetShouldCheckDoubleCollect(true);
        const int coins = player.GetPropCount(PropType::Coin);
        if (row.homeDoubled) {
            PlayerDataMgr::Batch batch;
            player.SetShouldCheckDoubleCollect(false);
            player.SetActivityCollectCountTmp(2 * c);
        }
        if (row.homeClaimed) {
            const int pending = player.GetActivityCollectCountTmp();
            player.SetActivityCollectCount(10);
            player.SetActivityCollectCountTmp(pending - 10);
            EXPECT_TRUE(ActivityMgr::Instance().CompleteCollectStep(0));
        }
        match.ClearMatch(false);
        match.CreateMatch(level, {});
        EXPECT_EQ(player.GetPropCount(PropType::Coin), coins + 50);
        EXPECT_EQ(player.GetActivityCollectTask(), 1);
        EXPECT_EQ(player.GetActivityCollectCount(), row.wantCount);
        EXPECT_EQ(player.GetActivityCollectCountTmp(), 0);
        EXPECT_FALSE(player.ShouldCheckDoubleCollect());
    }
}

}  // namespace
