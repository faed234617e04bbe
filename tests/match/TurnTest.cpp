// The turn of a shot from Run to Play, its counters and the level result, on a real board
// with real landings (see MatchTestKit.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/SceneRoots.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Node.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::MakeLevel;

// An item that counts the turn hooks it hears.
class TurnProbe : public boardtest::Probe, public ITurnStepItem, public ITurnEndItem, public IShooterBubbleItem {
public:
    explicit TurnProbe(int layer = 0) : Probe("turn", nullptr, layer) {}
    int steps = 0, ends = 0, bubbleChanges = 0;
    MatchState stateAtStep = MatchState::Start;
    Item* heard = nullptr;
    void OnTurnStep() override {
        ++steps;
        stateAtStep = MatchLogic::Instance().State();
    }
    std::function<void()> onEnd;
    void OnTurnEnd() override {
        ++ends;
        if (onEnd) onEnd();
    }
    void OnShooterBubbleChanged(Item* current) override {
        ++bubbleChanges;
        heard = current;
    }
};

// A piece of gold: what a gold level looks for on the board after each turn.
class GoldProbe : public TurnProbe {
public:
    CollectType GetCollectType() const override { return CollectType::Gold; }
};

class TurnTest : public matchtest::TurnTest {
protected:
    static int Count(const std::vector<MatchState>& states, MatchState s) {
        return static_cast<int>(std::count(states.begin(), states.end(), s));
    }
    int Warnings() const { return static_cast<int>(std::count(events.begin(), events.end(), EventType::ShowMoveLeft)); }
};

TEST_F(TurnTest, ThePhasesOfAnEmptyTurnAPopAndADrop) {
    // Row 1 is short: (c, 1) hangs from (c, 0) and (c + 1, 0).
    LevelData level = MakeLevel(5, true, {"BRRBB", ".Y.."});
    BubbleGrid* grid = Start(level);
    MatchLogic& match = Match();
    const int moves = match.Moves();

    // An empty turn: the flight holds the lock (Run), the turn-step hooks run in the first idle
    // frame (Addition), the turn end runs in the next (AdditionOver), and play resumes.
    Fire(ItemType::BubbleYellow, 3, 1, 4);
    EXPECT_EQ(match.State(), MatchState::Run);
    FinishTurn();
    EXPECT_EQ(match.State(), MatchState::Play);
    EXPECT_GE(Count(states, MatchState::Run), 4);
    EXPECT_EQ(Count(states, MatchState::Addition), 1);
    EXPECT_GE(Count(states, MatchState::AdditionOver), 1);
    EXPECT_EQ(match.Moves(), moves - 1);
    EXPECT_EQ(match.Combo(), 1);
    EXPECT_EQ(match.DryTurns(), 1);
    EXPECT_EQ(propPro, std::vector<int>{0});
    EXPECT_EQ(grid->GetLockCount(), 0);
    EXPECT_NE(grid->GetCell(3, 1)->GetItem(), nullptr);

    // A pop that leaves the yellow below hanging on nothing: both go, the yellow falls.
    states.clear();
    const int score = match.Score();
    Fire(ItemType::BubbleRed, 0, 1);
    FinishTurn();
    EXPECT_EQ(match.State(), MatchState::Play);
    EXPECT_EQ(grid->GetCell(1, 0)->GetItem(), nullptr);
    EXPECT_EQ(grid->GetCell(2, 0)->GetItem(), nullptr);
    EXPECT_EQ(grid->GetCell(1, 1)->GetItem(), nullptr);  // falling
    EXPECT_GT(match.Score(), score);
    EXPECT_EQ(match.Combo(), 2);
    EXPECT_EQ(match.DryTurns(), 0);
    EXPECT_EQ(match.TurnEliminations(), 0);  // counted, then started over
    EXPECT_EQ(propPro, (std::vector<int>{0, 1}));
    EXPECT_EQ(grid->GetLockCount(), 0);
    // Falls hold no lock: play resumes while the yellow is still on its way down.
    testenv::Step(180);
    EXPECT_EQ(grid->GetFallCount(), 0);
}

TEST_F(TurnTest, TurnHooksRunOnceEachAtTheirPhase) {
    BubbleGrid* grid = Start(MakeLevel(5, true, {"B.RBB", ".Y.."}));
    TurnProbe probe;
    probe.SetCell(grid->GetCell(1, 0));
    ASSERT_EQ(grid->GetCell(1, 0)->GetItem(), &probe);
    // Sub items hear the hooks too.
    TurnProbe cover(2);
    Item* red = grid->GetCell(2, 0)->GetItem();
    ASSERT_TRUE(red->AddSubItem(&cover));

    // The shooter's new bubble reaches every item that cares, and only those.
    Match()._notifyShooterBubble(red);
    EXPECT_EQ(probe.bubbleChanges, 1);
    EXPECT_EQ(cover.bubbleChanges, 1);
    EXPECT_EQ(cover.heard, red);

    // A long landing effect keeps the turn in Run; the hooks wait for the idle board.
    Fire(ItemType::BubbleYellow, 3, 1, 30);
    testenv::Step(20);
    EXPECT_EQ(Match().State(), MatchState::Run);
    EXPECT_EQ(probe.steps, 0);
    FinishTurn();
    EXPECT_EQ(probe.steps, 1);
    EXPECT_EQ(probe.stateAtStep, MatchState::Run);
    EXPECT_EQ(probe.ends, 1);
    EXPECT_EQ(cover.steps, 1);
    EXPECT_EQ(cover.ends, 1);
    red->RemoveSubItem(&cover);
    probe.SetCell(nullptr);
}

TEST_F(TurnTest, TheTurnEndHooksReachTheItemsThatStoodWhenTheTurnEnded) {
    BubbleGrid* grid = Start(MakeLevel(5, true, {"R...B", "...."}));
    TurnProbe spreader, spawned, taken;
    spreader.SetCell(grid->GetCell(1, 0));
    taken.SetCell(grid->GetCell(2, 0));
    // The first one's hook spreads into a later cell and takes the next item away.
    spreader.onEnd = [&] {
        spawned.SetCell(grid->GetCell(3, 0));
        taken.SetCell(nullptr);
    };
    Turn(ItemType::BubbleYellow, 0, 1);
    EXPECT_EQ(spreader.ends, 1);
    EXPECT_EQ(spawned.ends, 0);  // placed in this pass: it reacts from the next turn on
    EXPECT_EQ(taken.ends, 0);
    EXPECT_EQ(grid->GetCell(3, 0)->GetItem(), &spawned);
    spreader.onEnd = nullptr;
    Turn(ItemType::BubbleYellow, 4, 1);
    EXPECT_EQ(spreader.ends, 2);
    EXPECT_EQ(spawned.ends, 1);
    spreader.SetCell(nullptr);
    spawned.SetCell(nullptr);
}

TEST_F(TurnTest, AFullBoosterBarPointsAtItsButtonAndStartsItsTutorialOnce) {
    LevelData level = MakeLevel(5, true, {"RRBBY", "...."});
    level.Guide = 12;  // the full bomb's tutorial
    Start(level);
    MatchLogic& match = Match();
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    std::vector<MatchPropKind> arrows;
    ZEventSystem::Regist(EventType::ShowMatchPropArrow, this, ZeventHandler(this, [&arrows](const EventArgs& a) {
                             EXPECT_TRUE(EventArg<bool>(a, 1));
                             arrows.push_back(EventArg<MatchPropKind>(a, 0));
                         }));
    ASSERT_EQ(match.GuideId(), 12);

    // The level's tutorial is the bomb's: a full rocket does not complete it, a full bomb does.
    match.OnMatchPropFull(MatchPropKind::Rocket);
    EXPECT_FALSE(player.HasGuide(12));
    match.OnMatchPropFull(MatchPropKind::Bomb);
    EXPECT_TRUE(player.HasGuide(12));
    EXPECT_TRUE(arrows.empty());  // its step was not done yet when the bar filled
    // After the tutorial a full bar points at its button until the booster was used once.
    match.OnMatchPropFull(MatchPropKind::Bomb);
    match.OnMatchPropFull(MatchPropKind::Rocket);  // the rocket's step 13 is not done
    EXPECT_EQ(arrows, std::vector<MatchPropKind>{MatchPropKind::Bomb});
    player.SetHasLearnedBomb(true);
    player.CompleteGuide(13);
    match.OnMatchPropFull(MatchPropKind::Bomb);
    match.OnMatchPropFull(MatchPropKind::Rocket);
    EXPECT_EQ(arrows, (std::vector<MatchPropKind>{MatchPropKind::Bomb, MatchPropKind::Rocket}));
    // Nothing once the moves are gone.
    match.SetMoves(0);
    match.OnMatchPropFull(MatchPropKind::Rocket);
    EXPECT_EQ(arrows.size(), 2u);
}

TEST_F(TurnTest, ComboGrowsWithEveryPoppingTurnAndStartsOverAfterADryOne) {
    Start(MakeLevel(5, true, {"RRBBY", "...."}));
    MatchLogic& match = Match();
    std::vector<int> combos;
    Turn(ItemType::BubbleRed, 0, 1);
    combos.push_back(match.Combo());
    Turn(ItemType::BubbleBlue, 2, 1);
    combos.push_back(match.Combo());
    Turn(ItemType::BubbleYellow, 3, 1);
    combos.push_back(match.Combo());
    EXPECT_EQ(combos, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(propPro, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(match.DryTurns(), 1);
    EXPECT_EQ(match.State(), MatchState::Play);
}

TEST_F(TurnTest, TheFiveMovesWarningComesOnceAcrossARevive) {
    LevelData level = MakeLevel(5, true, {"RRBBY", "....", ".....", "....", ".....", "....", ".....", "...."});
    level.Move = 7;
    Start(level);
    MatchLogic& match = Match();
    Turn(ItemType::BubbleYellow, 3, 1);  // 6 left
    EXPECT_EQ(Warnings(), 0);
    Turn(ItemType::BubbleGreen, 1, 1);  // 5 left
    EXPECT_EQ(Warnings(), 1);
    // A column hanging from the first green, purple and green in turn so that nothing pops.
    for (int row = 2; row <= 6; ++row) Turn(row % 2 ? ItemType::BubbleGreen : ItemType::BubblePurple, 0, row);
    EXPECT_EQ(match.Moves(), 0);
    EXPECT_EQ(match.ReviveCount(), 1);
    // The revive gives moves back above five; coming down to five again warns no more.
    CloseScreen(UIId::AddMoves);
    match.CostMoves(-6, true);
    Turn(ItemType::BubbleGreen, 0, 8);
    EXPECT_EQ(match.Moves(), 5);
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(TurnTest, OutOfMovesOffersTwoRevivesThenTheLevelIsLost) {
    LevelData level = MakeLevel(5, true, {"RRBBY", "....", ".....", "...."});
    level.Move = 1;
    level.Difficulty = LevelDifficulty::Hard;
    MatchLogic& match = Match();
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // The player's first level, the highest unlocked one.
    ASSERT_EQ(player.GetMaxLevel(), 1);
    match.SetLevelNumbers(1, 1);
    Start(level);
    ASSERT_EQ(player.GetPlayerGrade(), 5);

    for (int revive = 1; revive <= 2; ++revive) {
        Turn(revive == 1 ? ItemType::BubbleGreen : ItemType::BubblePurple, 0, revive);
        EXPECT_EQ(match.State(), MatchState::Play);
        // The first time out of moves on an early frontier level eases the player's grade by
        // two, once for good.
        EXPECT_EQ(player.GetPlayerGrade(), 3) << revive;
        EXPECT_TRUE(player.GetChangePlayerGradeFromLevel());
        const UIArgs* args = OpenArgs(UIId::AddMoves);
        ASSERT_NE(args, nullptr) << revive;
        EXPECT_EQ(EventArg<LevelDifficulty>(*args, 0), LevelDifficulty::Hard);
        EXPECT_EQ(EventArg<int>(*args, 1), revive);
        EXPECT_EQ(match.ReviveCount(), revive);
        // The offer is taken: one more move.
        CloseScreen(UIId::AddMoves);
        match.CostMoves(-1, true);
    }
    const int failedBefore = player.GetLevelFailedTimes(1);
    Turn(ItemType::BubbleGreen, 0, 3);
    EXPECT_EQ(match.State(), MatchState::End);
    EXPECT_FALSE(match.IsWon());
    EXPECT_EQ(OpenArgs(UIId::AddMoves), nullptr);
    const UIArgs* fail = OpenArgs(UIId::Fail);
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(EventArg<LevelDifficulty>(*fail, 0), LevelDifficulty::Hard);
    EXPECT_EQ(player.GetLevelFailedTimes(1), failedBefore + 1);
    EXPECT_EQ(player.GetPlayerGrade(), 3);
    EXPECT_EQ(match.Grid()->GetLockCount(), 0);
}

TEST_F(TurnTest, ClearingTheGoalWinsAndTheVictoryScreenOpensOnASettledBoard) {
    LevelData level = MakeLevel(5, true, {"RR...", "...."});
    level.MaxScore = 20;
    Start(level);
    MatchLogic& match = Match();
    ASSERT_GT(match.TargetLeft(), 0);
    Turn(ItemType::BubbleRed, 0, 1);
    EXPECT_EQ(match.State(), MatchState::End);
    EXPECT_TRUE(match.IsWon());
    EXPECT_EQ(match.TargetLeft(), 0);
    EXPECT_EQ(match.Counters.MovesLeftAtWin, match.Moves());
    UIVictoryView* victory = WaitVictory();
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(victory->Level(), match.Level());
    EXPECT_EQ(victory->StarsEarned(), 3);  // the score beat MaxScore
    EXPECT_EQ(victory->ShownScore(), match.Score());
    EXPECT_FALSE(victory->IsGoldLevel());
}

TEST_F(TurnTest, AGoldLevelIsWonWhenTheGoldIsGoneOrTheMovesAre) {
    LevelData level = MakeLevel(5, true, {"RRB.Y", "...."});
    level.CollectType = CollectType::Gold;
    level.Move = 3;
    // The HUD counts the moves left as gold when the level is won.
    ASSERT_TRUE(UIMgr::Instance().OpenImmediately(UIId::Match));
    BubbleGrid* grid = Start(level);
    MatchLogic& match = Match();
    EXPECT_EQ(match.TargetLeft(), 0);
    GoldProbe gold;
    gold.SetCell(grid->GetCell(3, 0));
    // Gold on the board and moves left: play goes on.
    Turn(ItemType::BubbleGreen, 0, 1);
    EXPECT_EQ(match.State(), MatchState::Play);
    EXPECT_EQ(match.GetResult(), 0);
    // The gold is gone: that turn's end wins it.
    gold.SetCell(nullptr);
    Turn(ItemType::BubblePurple, 1, 1);
    EXPECT_EQ(match.State(), MatchState::End);
    EXPECT_TRUE(match.IsWon());
    UIVictoryView* victory = WaitVictory();
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(victory->ShownScore(), match.TargetLeft());  // the gold collected
    EXPECT_TRUE(victory->IsGoldLevel());
    EXPECT_EQ(match.GetResult(), 1);
    CloseScreen(UIId::Victory);

    // Out of moves it is won whatever gold is left: a gold level is never lost.
    match.ClearMatch(false);
    level.Move = 1;
    grid = Start(level);
    gold.SetCell(grid->GetCell(3, 0));
    Turn(ItemType::BubbleGreen, 0, 1);
    EXPECT_EQ(match.Moves(), 0);
    EXPECT_EQ(match.State(), MatchState::End);
    EXPECT_TRUE(match.IsWon());
    EXPECT_EQ(OpenArgs(UIId::AddMoves), nullptr);
    gold.SetCell(nullptr);
}

TEST_F(TurnTest, ADrillIsLostWhenItsClockRunsOutEvenBetweenShots) {
    LevelData level = MakeLevel(5, true, {"RRBBY", "...."});
    level.Move = -2;
    Start(level);
    MatchLogic& match = Match();
    EXPECT_EQ(match.Moves(), 9999);
    std::vector<bool> drillOver;
    ZEventSystem::Regist(EventType::OnDrillGameOver, this,
                         ZeventHandler(this, [&drillOver](const EventArgs& a) { drillOver.push_back(EventArg<bool>(a, 0)); }));
    testenv::Step(60);
    EXPECT_EQ(match.State(), MatchState::Play);
    testenv::Step(70);
    EXPECT_EQ(match.State(), MatchState::End);
    EXPECT_FALSE(match.IsWon());
    EXPECT_EQ(drillOver, std::vector<bool>{false});
    EXPECT_TRUE(UIMgr::Instance().IsUIOpen(UIId::GameFailed));
    EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::Fail));
}

TEST_F(TurnTest, OnlyABigDropOfAnUndecidedLevelMakesTheBirdCheer) {
    Start(MakeLevel(5, true, {"RRBBY", "...."}));
    MatchLogic& match = Match();
    match.OnBubblesDropped(24);
    EXPECT_FALSE(match.IsBirdCheering());
    match.OnBubblesDropped(25);
    EXPECT_TRUE(match.IsBirdCheering());
    testenv::Step(120);
    EXPECT_FALSE(match.IsBirdCheering());
    match.OnCollect(nullptr, CollectType::Bubble, match.TargetLeft(), 0);  // decided
    match.OnBubblesDropped(40);
    EXPECT_FALSE(match.IsBirdCheering());
}

TEST_F(TurnTest, AScrollPastManyRowsMakesTheBirdCheerToo) {
    std::vector<std::string> rows(12);
    for (int r = 0; r <= 5; ++r) rows[r] = std::string(11, 'R');
    Start(MakeLevel(11, true, rows));
    MatchLogic& match = Match();
    eng::Node* camera = SceneRoots::Instance().GetCameraTransform();
    eng::Node* shooter = match.Shooter();
    ASSERT_TRUE(camera && shooter);
    // Three rows of eleven and ten pass the camera.
    RoutineTask::Get()->Run(BoardCamera::Instance()._scrollRoutine(eng::Ref<eng::Node>(camera), camera->localPosition().y - 2,
                                                                  eng::Ref<eng::Node>(shooter), shooter->localPosition().y - 2,
                                                                  false, 5, 3));
    testenv::Step(40);
    EXPECT_FALSE(BoardCamera::Instance().IsScrolling);
    EXPECT_EQ(match.Grid()->GetCell(0, 3)->GetItem(), nullptr);
    EXPECT_TRUE(match.IsBirdCheering());
}

}  // namespace
