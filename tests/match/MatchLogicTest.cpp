/*
 * Checks how MatchLogic turns a level record into a board, and how score, goal count, moves, mode
 * and random seed follow from it. The fixture listens to the match's events and logs them in
 * order, so tests can compare whole sequences as well as the latest arguments. Some tests load
 * level 1 by id, others fill in a LevelData by hand to control a single value. Tests that set a
 * developer seed clear the settings again, since these are shared and would override the seeds of
 * later matches.
 */
#include <gtest/gtest.h>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemPool.h"
#include "board/SceneRoots.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/RandomUtil.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "items/BubbleItem.h"
#include "match/MatchLogic.h"
#include "platform/SDKInterface.h"
#include "tests/board/BoardTestKit.h"

namespace {

class MatchLogicTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Each handler captures its own event type, because the arguments alone do not say which
        // event they came with. An event missing from this list stays invisible to the tests.
        for (EventType e : {EventType::OnMatchCheckBanner, EventType::OnGameDifficultyChange, EventType::OnRefreshMatchProp,
                            EventType::OnInitCollect, EventType::OnCreateMatch, EventType::OnGameReset,
                            EventType::OnScoreChange, EventType::OnChangeCollectCount})
            ZEventSystem::Regist(e, this, ZeventHandler(this, [this, e](const EventArgs& args) {
                                     events.push_back(e);
                                     lastArgs = args;
                                 }));
    }
    std::vector<EventType> events;
    // Belongs to the latest entry of events and is overwritten by each new one. Clearing events
    // leaves it as it was.
    EventArgs lastArgs;
};

TEST_F(MatchLogicTest, LevelOneBecomesItsBoard) {
    MatchLogic& match = MatchLogic::Instance();
    ASSERT_TRUE(match.CreateMatchOfLevel(1, 1, {}));
    // The whole vector is compared, so a changed order, a repeat or an extra listened event fails.
    // OnGameReset is absent because there was no earlier match to clear.
    EXPECT_EQ(events, (std::vector<EventType>{EventType::OnMatchCheckBanner, EventType::OnScoreChange, EventType::OnGameDifficultyChange,
                                              EventType::OnRefreshMatchProp, EventType::OnInitCollect,
                                              EventType::OnCreateMatch}));
    BubbleGrid* grid = match.Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(match.Level(), 1);
    EXPECT_EQ(match.RealLevel(), 1);
    EXPECT_EQ(match.Mode(), LevelMode::Scroll);
    EXPECT_EQ(match.Moves(), match.GetLevelData()->Move);
    const GridData& data = *match.GetLevelData()->Grid;
    EXPECT_EQ(grid->W, data.W);
    EXPECT_EQ(grid->RowCount(), data.H);
    // Every listed item stands in its cell, in the file's cell order.
    size_t index = 0;
    int bubbles = 0;
    grid->ForEachCell([&](BubbleCell* cell) {
        // The index advances for empty cells too, as the record lists them with an empty item
        // list. Skipping them would shift the entries that follow.
        const CellData& entry = data.Cells[index++];
        Item* item = cell->GetItem();
        if (entry.I.empty()) {
            EXPECT_EQ(item, nullptr);
        } else {
            // Inside the lambda a failed ASSERT leaves just this call, and the walk goes on with
            // the next cell.
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetItemType(), entry.I[0]);
            ++bubbles;
        }
    });
    EXPECT_EQ(index, data.Cells.size());
    // Guards against a nearly empty record, with which the cell checks above would pass without
    // comparing much.
    EXPECT_GT(bubbles, 20);
    testenv::Step(1);
    EXPECT_TRUE(ProcessCtrl::Instance->IsInTickList(&match, 2));

    testenv::LogCapture log;
    EXPECT_FALSE(match.CreateMatchOfLevel(9999, 9999, {}));
    EXPECT_TRUE(log.Contains("MatchLogic.CreateMatch failed, levelData is null"));
}

TEST_F(MatchLogicTest, ScoreAndGoalCountsFollowTheReports) {
    MatchLogic& match = MatchLogic::Instance();
    LevelData level;
    level.CollectType = CollectType::Bubble;
    level.Move = 10;
    GridData g;
    g.W = 3;
    g.H = 1;
    g.Parity = false;
    // With Parity false a width of three is listed as two cells: a red bubble and an empty one.
    // That makes the starting goal count 1.
    g.Cells = {{{ItemType::BubbleRed}}, {}};
    level.Grid = g;
    match.CreateMatch(level, {});
    events.clear();

    match.AddScore(30);
    match.AddScore(20);
    EXPECT_EQ(match.Score(), 50);
    EXPECT_EQ(events.back(), EventType::OnScoreChange);
    // The event carries the new total, 30 + 20 = 50, not the amount just added.
    EXPECT_EQ(EventArg<int>(lastArgs, 0), 50);

    // Items report through their own kind; the goal count never goes below 0.
    Item* red = match.Grid()->GetCell(0, 0)->GetItem();
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(match.TargetLeft(), 1);  // the board's one bubble
    // The amount is subtracted from the goal count, so -3 gives 1 + 3 = 4. The event passes the
    // raw -3 on, not the resulting count. The later report of 5 would give -1 and is held at 0.
    red->ReportCollect(red->GetCell(), -3, 0);  // a landed shot adds to what is left
    EXPECT_EQ(match.TargetLeft(), 4);
    EXPECT_EQ(events.back(), EventType::OnChangeCollectCount);
    EXPECT_EQ(EventArg<BubbleCell*>(lastArgs, 0), red->GetCell());
    EXPECT_EQ(EventArg<CollectType>(lastArgs, 1), CollectType::Bubble);
    EXPECT_EQ(EventArg<int>(lastArgs, 2), -3);
    red->ReportCollect(red->GetCell(), 5, 0);
    EXPECT_EQ(match.TargetLeft(), 0);
    events.clear();
    match.OnCollect(nullptr, CollectType::Gem, 1, 0);  // not the level's goal
    match.OnCollect(nullptr, CollectType::None, 1, 0);
    EXPECT_TRUE(events.empty());

    // Eliminating a bubble counts it for the turn and scores combo x 10.
    red->Eliminate(false, true);
    EXPECT_EQ(match.TurnEliminations(), 1);
    // The 50 points from before plus combo 1 x 10.
    EXPECT_EQ(match.Score(), 60);
    // The item goes back to its pool rather than being destroyed, which is why it can still be
    // read here.
    EXPECT_TRUE(red->IsInPool);

    match.CostMoves(4, false);
    EXPECT_EQ(match.Moves(), 6);
    match.CostMoves(-2, false);
    EXPECT_EQ(match.Moves(), 8);
    // Moves run 10 - 4 = 6, then 6 + 2 = 8 by a negative cost. A cost of 20 exceeds that and stops
    // at 0.
    match.CostMoves(20, false);
    EXPECT_EQ(match.Moves(), 0);
}

TEST_F(MatchLogicTest, ClearingForGoodEmptiesTheRootsAndPools) {
    MatchLogic& match = MatchLogic::Instance();
    ASSERT_TRUE(match.CreateMatchOfLevel(1, 1, {}));
    // Both flags are raised so that the clear has something to reset.
    match.HideLoadingOnStart = true;
    match.IsSceneEntryMatch = true;
    eng::Node* gridRoot = SceneRoots::Instance().GetGridRoot();

    match.ClearMatch(false);  // a restart keeps the pools
    EXPECT_EQ(match.Grid(), nullptr);
    EXPECT_NE(match.GetLevelData(), nullptr);  // kept for a retry
    EXPECT_EQ(events.back(), EventType::OnGameReset);
    // The cleared board's red bubbles now wait in the pool for the next match.
    EXPECT_GT(ItemPool::FreeCount(ItemType::BubbleRed), 0);
    EXPECT_FALSE(match.HideLoadingOnStart);
    EXPECT_FALSE(match.IsSceneEntryMatch);
    testenv::Step(1);
    EXPECT_FALSE(ProcessCtrl::Instance->IsInTickList(&match, 2));

    ASSERT_TRUE(match.CreateMatchOfLevel(1, 1, {}));
    // The rename makes a fresh search by name fail. If the cached root had survived the full
    // clear, GetGridRoot would still return this node, so null plus the log line proves the cache
    // is gone.
    gridRoot->setName("Renamed");
    match.ClearMatch(true);
    EXPECT_EQ(ItemPool::FreeCount(ItemType::BubbleRed), 0);
    testenv::LogCapture log;
    EXPECT_EQ(SceneRoots::Instance().GetGridRoot(), nullptr);  // the cache was dropped
    EXPECT_TRUE(log.Contains("no GridRoot"));
}

TEST_F(MatchLogicTest, ModeAndRandomGroupsComeFromTheLevel) {
    MatchLogic& match = MatchLogic::Instance();
    LevelData level;
    level.Move = -60;
    level.Config = {{0, {{ItemType::BubbleBlue, 2}, {ItemType::BubblePink, 1}}}};
    match.CreateMatch(level, {});
    EXPECT_EQ(match.Mode(), LevelMode::Drill);
    // Seven groups are filled from a table of two kinds, so kinds must repeat. The first two
    // entries still have to differ.
    ASSERT_EQ(match.RandomColorGroup().size(), 7u);
    for (ItemType t : match.RandomColorGroup()) EXPECT_TRUE(t == ItemType::BubbleBlue || t == ItemType::BubblePink);
    EXPECT_NE(match.RandomColorGroup()[0], match.RandomColorGroup()[1]);  // both kinds of the table come first

    // The same seed gives the same groups.
    eng::Settings::Set("seed", "77");
    match.CreateMatch(level, {});
    // Taken as a copy, because the next CreateMatch fills the match's groups again and a reference
    // would compare the list with itself.
    std::vector<ItemType> first = match.RandomColorGroup();
    match.CreateMatch(level, {});
    EXPECT_EQ(match.RandomColorGroup(), first);
    eng::Settings::Clear();

    // The move count is positive again, so the negative count no longer asks for Drill and the
    // Alien goal decides the mode.
    level.Move = 10;
    level.CollectType = CollectType::Alien;
    match.CreateMatch(level, {});
    EXPECT_EQ(match.Mode(), LevelMode::Ghost);
    // No board in the record: no cells, and no failure beyond the board's own line.
    EXPECT_EQ(match.Grid()->RowCount(), 0);
    events.clear();
    match.AddScore(5);
    EXPECT_EQ(events.back(), EventType::OnScoreChange);
}

TEST_F(MatchLogicTest, EachAttemptAtTheHighestLevelTakesTheNextPolicySeed) {
    eng::WorkFolder::SetRoot(testenv::TempDir("seed"));
    eng::WorkFolder::CreateFolder("Levels");
    ASSERT_TRUE(eng::WorkFolder::WriteTextAtomic(
        "Levels/ktv_seed.json", R"({"country":[{"country":"other","data":[{"level":1,"data":[{"times":0,"seeds":[5,6]}]}]}]})"));
    // Loads the seed table just written under the temporary work folder, so it has to come after
    // the write and before the first match.
    SDKInterface::GetLocalRandomSeedPolocyData();
    ASSERT_EQ(PlayerDataMgr::Instance().GetMaxLevel(), 1);

    MatchLogic& match = MatchLogic::Instance();
    ASSERT_TRUE(match.CreateMatchOfLevel(1, 1, {}));
    EXPECT_EQ(RandomUtil::GetSeed(), 5);
    // Taking a policy seed marks it as used in the player data. That mark is what moves the second
    // attempt on from 5 to 6.
    EXPECT_TRUE(PlayerDataMgr::Instance().IsSeedUsed(5));
    ASSERT_TRUE(match.CreateMatchOfLevel(1, 1, {}));
    EXPECT_EQ(RandomUtil::GetSeed(), 6);
    // With every seed used, a fresh one is drawn and nothing is recorded.
    ASSERT_TRUE(match.CreateMatchOfLevel(1, 1, {}));
    EXPECT_FALSE(PlayerDataMgr::Instance().IsSeedUsed(RandomUtil::GetSeed()));
    // A developer's --seed wins over the policy.
    eng::Settings::Set("seed", "42");
    ASSERT_TRUE(match.CreateMatchOfLevel(1, 1, {}));
    EXPECT_EQ(RandomUtil::GetSeed(), 42);
    // The settings outlive the test, so the 42 is removed here.
    eng::Settings::Clear();
}

}  // namespace
