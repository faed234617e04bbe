/*
 * Drives the MatchLogic singleton through creating, clearing, restarting and recreating matches
 * and checks what each step leaves behind. Levels come from boardtest::MakeLevel or are loaded by
 * id, go into CreateMatch, and are read back through the match's getters, the shooter's nodes and
 * the MatchWalls singleton. The recurring distinction is ClearMatch(false), after which a retry
 * still finds the level record, fixed seed, shooter and walls, against ClearMatch(true), which
 * lets go of them. Effects tied to the frame loop, such as leaving the tick list or carrying out a
 * waiting restart, are checked after testenv::Step.
 */
#include <gtest/gtest.h>

#include "board/BubbleGrid.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/fx/Skeleton.h"
#include "engine/physics/Collider.h"
#include "engine/render/Text.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "match/MatchWalls.h"
#include "tests/board/BoardTestKit.h"

namespace {

class MatchLifecycleTest : public boardtest::BoardTest {
protected:

    // Looks the text up through the current shooter on each call, so no pointer outlives a full
    // clear. A missing shooter or node gives null.
    static eng::TextRenderer* MovesText() {
        eng::Node* shooter = MatchLogic::Instance().Shooter();
        eng::Node* moves = shooter ? shooter->Find("moves_txt") : nullptr;
        return moves ? moves->GetComponent<eng::TextRenderer>() : nullptr;
    }
};

TEST_F(MatchLifecycleTest, GradeFollowsPlayerRateAndFailures) {
    MatchLogic& match = MatchLogic::Instance();
    struct Case {
        int player, rate, failures, realLevel, grade;
    };
    // Failures are divided as whole numbers, then taken off the base: 7 - 9 / 4 = 5 in the first
    // row. The three rows with rate 6 and grade 3 share a base of 5, since 13 / 6, 16 / 8 and 25 /
    // 10 each give 2. In the last row 40 / 2 = 20 would go far below zero, so it exercises the
    // lower clamp.
    const Case cases[] = {
        {5, 8, 9, 60, 5},    // base 7, 9 failures / 4 on levels 51..100
        {12, 0, 0, 3, 10},   // no rate keeps the player's grade, clamped to 10
        {5, 0, 3, 50, 4},    // levels 1..50 ease by one per two failures
        {5, 6, 13, 150, 3},  // 101..200: per six
        {5, 6, 16, 300, 3},  // 201..500: per eight
        {5, 6, 25, 501, 3},  // above 500 (and 0 or less): per ten
        {5, 6, 25, 0, 3},
        {1, 2, 40, 20, 0},   // never below 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchLogic::CalcDifficultyGrade(c.player, c.rate, c.failures, c.realLevel), c.grade)
            << c.player << " " << c.rate << " " << c.failures << " " << c.realLevel;

    // The match takes the stored grade (5 when unset) and the level's failures.
    PlayerDataMgr::Instance().AddLevelFailed(1);
    // The second failure matters: on level 1 one failure gives 1 / 2 = 0 steps and two give 1, so
    // a single one could not show whether the count reaches the grade.
    PlayerDataMgr::Instance().AddLevelFailed(1);
    ASSERT_TRUE(match.CreateMatchOfLevel(1, 1, {}));
    EXPECT_EQ(match.Grade(), MatchLogic::CalcDifficultyGrade(5, match.GetLevelData()->DifficultyRate, 2, 1));
    match.ClearMatch(false);
    // -1 stands for no match, which keeps it apart from 0, a real grade.
    EXPECT_EQ(match.Grade(), -1);
}

TEST_F(MatchLifecycleTest, ModesMovesAndDecorationsComeFromTheRecord) {
    MatchLogic& match = MatchLogic::Instance();
    struct Case {
        int move;
        CollectType goal;
        bool hub;
        LevelMode mode;
        bool topLine, ghostEnd;
    };
    // Each row changes one thing that selects a mode: a negative move count gives Drill, an Alien
    // goal Ghost, an antenna on the board Rotate, and none of these Scroll. Rotate is the row
    // without a top line, and Ghost the one with a ghost end.
    const Case cases[] = {
        {-90, CollectType::Bubble, false, LevelMode::Drill, true, false},
        {20, CollectType::Alien, false, LevelMode::Ghost, true, true},
        {20, CollectType::Bubble, true, LevelMode::Rotate, false, false},
        {20, CollectType::Bubble, false, LevelMode::Scroll, true, false},
    };
    for (const Case& c : cases) {
        // The level is built anew for each row, so the antenna put into one board does not carry
        // over to the next.
        LevelData level = boardtest::MakeLevel(5, true, {"RYBGR", "YBGR"});
        level.Move = c.move;
        level.CollectType = c.goal;
        if (c.hub) level.Grid->Cells[2].I = {ItemType::Antenna};
        match.CreateMatch(level, {});
        EXPECT_EQ(match.Mode(), c.mode);
        EXPECT_EQ(match.TopLine() != nullptr, c.topLine) << ToString(c.mode);
        EXPECT_EQ(match.GhostEnd() != nullptr, c.ghostEnd) << ToString(c.mode);
        eng::Node* shooter = match.Shooter();
        ASSERT_NE(shooter, nullptr);
        if (c.mode == LevelMode::Drill) {
            // A drill's budget is seconds: the moves read infinite.
            EXPECT_EQ(match.Moves(), 9999);
            // The record's -90 comes back as a positive limit of 90.
            EXPECT_EQ(match.DrillTimeLimit(), 90);
            EXPECT_TRUE(shooter->Find("moves_infinite")->activeSelf());
            EXPECT_FALSE(shooter->Find("moves_txt")->activeSelf());
        } else {
            EXPECT_EQ(match.Moves(), 20);
            EXPECT_EQ(MovesText()->text, "20");
            // The Drill row runs first and ClearMatch(false) keeps the shooter, so the same node
            // has to be switched back from the infinite sign to the number.
            EXPECT_FALSE(shooter->Find("moves_infinite")->activeSelf());
        }
        match.ClearMatch(false);
        EXPECT_EQ(match.TopLine(), nullptr);
        EXPECT_EQ(match.Mode(), LevelMode::None);
    }

    // A replay gets one move per recorded shot.
    match.Recorder.Records = {"1_3_7", "2_4_8", "3_1_1"};
    // The records and the flag are set before CreateMatch because the move count is settled there:
    // three records give 3 moves, whatever the level's own count is.
    match.IsReplaying = true;
    match.CreateMatch(boardtest::MakeLevel(5, true, {"RYBGR"}), {});
    EXPECT_EQ(match.Moves(), 3);
}

TEST_F(MatchLifecycleTest, PartialClearKeepsTheSceneObjectsAndFullClearForgetsThem) {
    MatchLogic& match = MatchLogic::Instance();
    // Timed grants of Bomb and Rocket make both free, in booster order.
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // Rocket is granted before Bomb on purpose: the free list is expected as Bomb, Rocket, so it
    // cannot simply follow the order of the grants.
    player.AddProp(PropType::LimitMatchPropRocket, 30, ResourceChangeReason::InitGet);
    player.AddProp(PropType::LimitMatchPropBomb, 30, ResourceChangeReason::InitGet);
    std::vector<EventType> events;
    for (EventType e : {EventType::OnGameReset, EventType::OnCreateMatch})
        ZEventSystem::Regist(e, this, ZeventHandler(this, [&events, e](const EventArgs&) { events.push_back(e); }));

    match.UseFixedSeed = true;
    match.FixedSeed = 321;
    match.CreateMatch(boardtest::MakeLevel(5, true, {"RYBGR", "YBGR"}), {PreGameProp::Rocket, PreGameProp::Move3});
    EXPECT_EQ(match.FreeProps(), (std::vector<MatchPropKind>{MatchPropKind::Bomb, MatchPropKind::Rocket}));
    EXPECT_TRUE(match.HasFreeProp(MatchPropKind::Rocket));
    EXPECT_TRUE(match.Recorder.HasPreRocket);
    EXPECT_EQ(match.Recorder.Seed, 321);
    ASSERT_NE(match.PreProps(), nullptr);
    EXPECT_EQ(match.PreProps()->size(), 2u);
    eng::Node* shooter = match.Shooter();
    eng::Node* wall = MatchWalls::Instance().Get(WallSide::Left);
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(wall, nullptr);
    // Goal count, score and state are moved away from their starting values, so that the checks
    // after the clear see a real reset. A negative amount adds to what is left to collect.
    match.OnCollect(nullptr, CollectType::Bubble, -4, 0);
    match.AddScore(70);
    match.SetState(MatchState::Play);
    // The match shows up in the tick list after a frame, hence the step before the check. The same
    // holds for its removal further down.
    testenv::Step(1);
    ASSERT_TRUE(ProcessCtrl::Instance->IsInTickList(&match, 2));

    // The partial clear resets what belongs to one attempt. Moves and score go to -1 rather than
    // 0, and the booster list to null rather than empty, so "no match" differs from a match that
    // has none.
    match.ClearMatch(false);
    EXPECT_EQ(events.back(), EventType::OnGameReset);
    EXPECT_EQ(match.State(), MatchState::Start);
    EXPECT_EQ(match.Grid(), nullptr);
    EXPECT_EQ(match.Moves(), -1);
    EXPECT_EQ(match.Score(), -1);
    EXPECT_EQ(match.PreProps(), nullptr);
    EXPECT_TRUE(match.FreeProps().empty());
    EXPECT_EQ(match.Recorder.Seed, 0);
    EXPECT_FALSE(match.Recorder.HasPreRocket);
    // Kept for the retry: the record, the fixed seed, the shooter and the walls.
    EXPECT_NE(match.GetLevelData(), nullptr);
    EXPECT_TRUE(match.UseFixedSeed);
    EXPECT_EQ(match.Shooter(), shooter);
    EXPECT_EQ(MatchWalls::Instance().Get(WallSide::Left), wall);
    testenv::Step(1);
    EXPECT_FALSE(ProcessCtrl::Instance->IsInTickList(&match, 2));

    // The next match reuses both; the seed is still the fixed one.
    match.CreateMatch(*match.GetLevelData(), {});
    EXPECT_EQ(match.Shooter(), shooter);
    EXPECT_EQ(MatchWalls::Instance().Get(WallSide::Left), wall);
    EXPECT_EQ(match.Recorder.Seed, 321);
    EXPECT_EQ(match.Score(), 0);

    // The full clear also drops what the partial one kept. The old shooter and wall pointers are
    // not used after this point.
    match.ClearMatch(true);
    EXPECT_EQ(match.GetLevelData(), nullptr);
    EXPECT_FALSE(match.UseFixedSeed);
    EXPECT_EQ(match.FixedSeed, 0);
    EXPECT_EQ(match.Shooter(), nullptr);
    EXPECT_FALSE(MatchWalls::Instance().Exist());

    // A new scene builds them again.
    SceneRoots::CreateOrigin();
    match.CreateMatch(boardtest::MakeLevel(5, true, {"RYBGR"}), {});
    EXPECT_NE(match.Shooter(), nullptr);
    EXPECT_TRUE(MatchWalls::Instance().Exist());
}

TEST_F(MatchLifecycleTest, WallsFollowTheBoardWidthAcrossMatches) {
    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(boardtest::MakeLevel(9, true, {"RYBGRYBGR"}), {});
    eng::Node* right = MatchWalls::Instance().Get(WallSide::Right);
    ASSERT_NE(right, nullptr);
    // Half of nine columns at 0.785 is 3.5325; less 0.19625, a quarter of 0.785, the wall stands
    // at x = 3.33625.
    EXPECT_FLOAT_EQ(right->localPosition().x, 9 * 0.785f / 2 - 0.19625f);
    match.ClearMatch(false);

    // The next level is narrower: the same walls move to its edges.
    match.CreateMatch(boardtest::MakeLevel(7, true, {"RYBGRYB"}), {});
    // Comparing with the pointer from the first match proves the wall was moved, not rebuilt.
    // Seven columns put it at 2.7475 - 0.19625 = 2.55125.
    EXPECT_EQ(MatchWalls::Instance().Get(WallSide::Right), right);
    EXPECT_FLOAT_EQ(right->localPosition().x, 7 * 0.785f / 2 - 0.19625f);
    auto* top = MatchWalls::Instance().Get(WallSide::Top)->GetComponent<eng::BoxCollider>();
    // The top wall's length is in the collider's y: seven columns less one, 6 * 0.785 = 4.71.
    EXPECT_FLOAT_EQ(top->size().y, 7 * 0.785f - 0.785f);
}

TEST_F(MatchLifecycleTest, RestartOnABusyBoardWaitsUntilItSettles) {
    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(boardtest::MakeLevel(5, true, {"RYBGR", "YBGR"}), {});
    BubbleGrid* grid = match.Grid();
    // The generation number tells one board from the next. A pointer would not do, because a new
    // board may be given the old one's address.
    const uint64_t busy = grid->Generation();
    match.AddScore(120);

    // A shot in flight, then items falling: the retry waits, the latest boosters win.
    grid->Lock();
    match.RestartMatch({PreGameProp::Ball3});
    EXPECT_TRUE(match.IsRestartPending());
    testenv::Step(3);
    EXPECT_EQ(match.Grid()->Generation(), busy);
    EXPECT_EQ(match.Score(), 120);
    // The fall begins before the lock is released, so the lock and fall counts are not both zero
    // at any moment in between, and the waiting restart gets no opening.
    grid->BeginFall();
    grid->Unlock();
    // A second request while one is waiting replaces its boosters instead of adding to them: the
    // new match has Rocket and no Ball3.
    match.RestartMatch({PreGameProp::Rocket});
    testenv::Step(3);
    EXPECT_EQ(match.Grid()->Generation(), busy);
    grid->EndFall();
    testenv::Step(2);
    EXPECT_FALSE(match.IsRestartPending());
    // From here the board is reached through match.Grid() again, because the local pointer belongs
    // to the board that was replaced.
    ASSERT_NE(match.Grid(), nullptr);
    EXPECT_NE(match.Grid()->Generation(), busy);
    EXPECT_EQ(match.Score(), 0);
    ASSERT_NE(match.PreProps(), nullptr);
    EXPECT_EQ(*match.PreProps(), (std::vector<PreGameProp>{PreGameProp::Rocket}));
    EXPECT_EQ(match.Grid()->W, 5);

    // Only once: the settled new board is not restarted again.
    const uint64_t fresh = match.Grid()->Generation();
    testenv::Step(3);
    EXPECT_EQ(match.Grid()->Generation(), fresh);

    // A waiting retry is dropped when its match is cleared meanwhile.
    match.Grid()->BeginFall();
    match.RestartMatch({});
    match.ClearMatch(false);
    match.CreateMatch(boardtest::MakeLevel(5, true, {"RYBGR"}), {});
    const uint64_t next = match.Grid()->Generation();
    testenv::Step(3);
    EXPECT_EQ(match.Grid()->Generation(), next);
    EXPECT_FALSE(match.IsRestartPending());

    // Without a board there is nothing to restart, and a missing record builds nothing.
    match.ClearMatch(false);
    match.RestartMatch({});
    EXPECT_EQ(match.Grid(), nullptr);
    // The capture has to exist before the call whose message it checks.
    testenv::LogCapture log;
    match.CreateMatch(nullptr, {});
    EXPECT_TRUE(log.Contains("MatchLogic.CreateMatch failed, levelData is null"));
    EXPECT_EQ(match.Grid(), nullptr);
    EXPECT_EQ(match.Moves(), -1);
}

TEST_F(MatchLifecycleTest, MovesTextWarnsAndTheCheerEndsByTheMovesLeft) {
    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(boardtest::MakeLevel(5, true, {"RYBGR"}), {});
    PlayWithoutStartSequence();  // the start routine greets no more
    testenv::Step(3);
    eng::TextRenderer* moves = MovesText();
    ASSERT_NE(moves, nullptr);
    EXPECT_EQ(moves->style->color, eng::Color::White());
    // 5 is inside the warning range and 8 is outside. CostMoves(-3) gives three moves back, 5 + 3
    // = 8, and the colour must return to white with it.
    match.SetMoves(5);
    EXPECT_EQ(moves->text, "5");
    EXPECT_NE(moves->style->color, eng::Color::White());
    match.CostMoves(-3, false);
    EXPECT_EQ(moves->text, "8");
    EXPECT_EQ(moves->style->color, eng::Color::White());

    // A new layout (after a purchase took the banner away) puts the stand of the map section
    // back: the first section's until the home screen tells another.
    eng::Node* stand = match.Shooter()->Find("bird/support1");
    ASSERT_NE(stand, nullptr);
    // Hides the stand by hand, so that finding it active afterwards can be put down to
    // RelayoutBoard.
    stand->SetActive(false);
    match.SetState(MatchState::Play);
    BoardCamera::Instance().RelayoutBoard();
    EXPECT_TRUE(stand->activeSelf());
    EXPECT_FALSE(match.Shooter()->Find("bird/support2")->activeSelf());

    auto* bird = match.Shooter()->Find("bird")->GetComponent<eng::SkeletonAnimation>();
    ASSERT_NE(bird, nullptr);
    // 5 and 6 sit on either side of the limit: with 5 moves left the bird falls back to "nervous",
    // with 6 to "idle". The 120 frames give the cheer time to end.
    for (int movesLeft : {5, 6}) {
        match.SetMoves(movesLeft);
        match._playBirdAnim(4);
        EXPECT_TRUE(match.IsBirdCheering());
        EXPECT_EQ(bird->currentAnimation(), "cheer");
        testenv::Step(120);
        EXPECT_FALSE(match.IsBirdCheering());
        EXPECT_EQ(bird->currentAnimation(), movesLeft == 5 ? "nervous" : "idle");
    }
}

TEST_F(MatchLifecycleTest, BoosterQueriesFollowTheTutorialAndGrants) {
    MatchLogic& match = MatchLogic::Instance();
    EXPECT_TRUE(MatchLogic::IsGuidePreProp(9, PreGameProp::Ball3));
    EXPECT_FALSE(MatchLogic::IsGuidePreProp(9, PreGameProp::Rocket));
    EXPECT_TRUE(MatchLogic::IsGuidePreProp(43, PreGameProp::Move5));
    LevelData level = boardtest::MakeLevel(5, true, {"RYBGR"});
    level.Guide = 7;
    match.CreateMatch(level, {});
    EXPECT_EQ(match.GuideId(), 7);
    EXPECT_TRUE(match.IsGuideProp(MatchPropKind::Horizon));
    EXPECT_FALSE(match.IsGuideProp(MatchPropKind::Bomb));
    match.ClearMatch(false);
    // Completion is kept in the player data, not in the match, so the same record with Guide 7 now
    // yields guide 0.
    PlayerDataMgr::Instance().CompleteGuide(7);
    match.CreateMatch(level, {});
    EXPECT_EQ(match.GuideId(), 0);  // already learnt

    match.AddPreProp(PreGameProp::Move3);
    EXPECT_EQ(match.PreProps()->size(), 1u);
    match.ClearMatch(false);
    // After the clear PreProps() is null, so this call has to create the list, where the one above
    // appended to an existing one.
    match.AddPreProp(PreGameProp::Rocket);  // the goal banner's video: a list is made
    ASSERT_NE(match.PreProps(), nullptr);
    EXPECT_EQ(*match.PreProps(), (std::vector<PreGameProp>{PreGameProp::Rocket}));
}

}  // namespace
