// The season tracks and the collect activity settle their pending counts when a match starts.
// The shipped tables hold no cycles, so the tests give the configuration one of each.
#include <gtest/gtest.h>

#include "core/ConfigMgr.h"
#include "core/ConfigTables.h"
#include "core/PlayerDataMgr.h"
#include "match/MatchLogic.h"
#include "tests/board/BoardTestKit.h"

namespace {

class MatchActivityTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        ConfigMgr& config = ConfigMgr::Instance();
        auto& seasons = const_cast<SeasonTable&>(config.GetSeasonTable()).Seasons;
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
        steps.CollectItem = CollectType::Bubble;
        steps.Steps = {{10, {PropType::Coin, 50}}, {20, {PropType::LevelBox, 1}}};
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

}  // namespace
