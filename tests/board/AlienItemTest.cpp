// The alien of a Ghost level on a real board: it walks to the highest empty cell it can reach
// at the start and after every turn (the turn waiting for it), counting the rows it climbs,
// leaning as it goes, dragging the bottom line down first where its path dips; it flies to the
// exit at the win. Lock and fall counts back to 0 after every walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/SceneRoots.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "items/AlienItem.h"
#include "items/MonkeyItem.h"
#include "match/BoardCamera.h"
#include "tests/match/MatchTestKit.h"

namespace {

using T = ItemType;
constexpr float kDt = 1.0f / 60.0f;

// Rows of letters as in MakeLevel, as a Ghost level (goal Alien).
LevelData GhostLevel(const std::vector<std::string>& rows) {
    LevelData level = boardtest::MakeLevel(11, true, rows);
    level.CollectType = CollectType::Alien;
    return level;
}

// Five full rows over nine empty ones.
LevelData TopFive() {
    std::vector<std::string> rows(14);
    for (int r = 0; r < 5; ++r) rows[r] = std::string(11, r % 2 ? 'Y' : 'R');
    return GhostLevel(rows);
}

class AlienItemTest : public matchtest::TurnTest {
protected:
    AlienItem* Alien() const { return static_cast<AlienItem*>(Match().Alien()); }
    bool Settle(int frames = 600) {
        BubbleGrid* grid = Match().Grid();
        for (int i = 0; i < frames; ++i) {
            if (grid->GetLockCount() == 0 && grid->GetFallCount() == 0 && !Alien()->IsWalking()) return true;
            testenv::Step(1, kDt);
        }
        return false;
    }
    // Starts the board and lets the first walk end.
    void StartGhost(const LevelData& level) {
        Start(level);
        ASSERT_NE(Alien(), nullptr);
        ASSERT_TRUE(Settle());
    }
    // Every value the goal count takes while the alien walks from `from`.
    std::vector<int> WalkFrom(BubbleCell* from) {
        std::vector<int> counts;
        Alien()->SetPathCell(from);
        Alien()->StartWalk();
        int last = Match().TargetLeft();
        for (int i = 0; i < 600 && (Alien()->IsWalking() || Match().Grid()->GetLockCount() > 0); ++i) {
            testenv::Step(1, kDt);
            if (Match().TargetLeft() != last) counts.push_back(last = Match().TargetLeft());
        }
        return counts;
    }
};

TEST_F(AlienItemTest, TheFirstWalkClimbsToTheHighestEmptyCellAndCountsTheRows) {
    StartGhost(TopFive());
    // 14 rows: the alien starts in the row added below them and climbs to row 5.
    ASSERT_NE(Alien()->PathCell, nullptr);
    EXPECT_EQ(Alien()->PathCell->Row, 5);
    EXPECT_EQ(Match().AlienCell(), Alien()->PathCell);
    EXPECT_EQ(Match().TargetLeft(), 5);
    const eng::Vec2 at = Alien()->PathCell->GetPosition();
    EXPECT_NEAR(Alien()->GetView()->localPosition().x, at.x, 1e-4f);
    EXPECT_NEAR(Alien()->GetView()->localPosition().y, at.y, 1e-4f);
    EXPECT_FLOAT_EQ(Alien()->GetShowPart()->localRotationZ(), 0);
    // Never registered in a cell.
    EXPECT_EQ(Alien()->GetCell(), nullptr);
    EXPECT_EQ(Alien()->PathCell->GetItem(), nullptr);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
}

TEST_F(AlienItemTest, TheStartSequencePutsTheAlienBelowTheBoardAndWalksItBeforePlay) {
    // The HUD answers the start's hand-over of the pre-level boosters.
    ASSERT_TRUE(UIMgr::Instance().OpenImmediately(UIId::Match));
    Build(TopFive());
    ASSERT_NE(Alien(), nullptr);
    // Below the level's 14 rows, in the row the match added for it.
    ASSERT_NE(Alien()->PathCell, nullptr);
    EXPECT_EQ(Alien()->PathCell->Row, 14);
    EXPECT_EQ(Match().TargetLeft(), 14);
    ASSERT_TRUE(matchtest::WaitPlay(600));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Alien()->PathCell->Row, 5);
    EXPECT_EQ(Match().TargetLeft(), 5);
}

TEST_F(AlienItemTest, WalksCountOneReportPerRowBelowTheCount) {
    StartGhost(TopFive());
    struct Case {
        const char* name;
        int fromColumn, fromRow, count;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"its own cell only: no step", 0, 5, 5, {}},
        {"row 12 to row 5 with the count at 9", 4, 12, 9, {8, 7, 6, 5}},
        {"row 12 to row 5 with the count at 5", 6, 12, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match().AddTargetLeft(c.count - Match().TargetLeft());
        EXPECT_EQ(WalkFrom(Cell(c.fromColumn, c.fromRow)), c.counts);
        EXPECT_EQ(Alien()->PathCell->Row, 5);
        EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
        EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
    }
}

TEST_F(AlienItemTest, AWalkWithoutAReachableTopCellLogsAndUnlocks) {
    // Every cell of the board full.
    std::vector<std::string> rows(6, std::string(11, 'R'));
    for (int r = 1; r < 6; r += 2) rows[r] = std::string(10, 'Y');
    Start(GhostLevel(rows));
    ASSERT_NE(Alien(), nullptr);
    ASSERT_TRUE(Settle());
    // A bubble landed on the alien's own cell, and its neighbours are full: no empty cell to go.
    BubbleCell* own = Alien()->PathCell;
    ASSERT_NE(own, nullptr);
    ItemMgr::CreateItemInCell(T::BubbleBlue, own);
    own->ForEachNeighbour([](BubbleCell* n) {
        if (n && !n->GetItem()) ItemMgr::CreateItemInCell(T::BubbleBlue, n);
    });
    testenv::LogCapture log;
    const std::vector<int> counts = WalkFrom(own);
    EXPECT_EQ(log.Count("GetAlienPath, can't find top pos"), 1);
    EXPECT_TRUE(counts.empty());
    EXPECT_EQ(Alien()->PathCell, own);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
}

TEST_F(AlienItemTest, FiveLeftUpStepsLeanToTwentyDegreesAfterAFiftiethOfASecondAndStay) {
    // A channel climbing left-up: each step is LeftUp of the one before.
    std::vector<std::string> rows(12, std::string(11, 'R'));
    for (int r = 1; r < 12; r += 2) rows[r] = std::string(10, 'Y');
    LevelData level = GhostLevel(rows);
    Start(level);
    ASSERT_TRUE(Settle());
    // Open a left-up staircase from row 11 to row 6 and stand the alien at its foot.
    BubbleCell* foot = Cell(8, 11);
    std::vector<BubbleCell*> stairs{foot};
    for (int k = 0; k < 5; ++k) stairs.push_back(stairs.back()->GetNeighbour(HexDir::LeftUp));
    for (BubbleCell* c : stairs) {
        ASSERT_NE(c, nullptr);
        if (Item* item = c->GetItem()) item->Eliminate(false, true);
    }
    Alien()->SetPathCell(foot);
    Alien()->StartWalk();
    std::vector<float> tilts;
    for (int i = 0; i < 40 && Alien()->IsWalking(); ++i) {
        testenv::Step(1, kDt);
        if (Alien()->IsWalking()) tilts.push_back(Alien()->Tilt());
    }
    ASSERT_GE(tilts.size(), 20u);
    // Three frames of 1/60 s: 0.05 s at 400 degrees a second.
    EXPECT_NEAR(tilts[2], 20.0f, 0.01f);
    EXPECT_LT(tilts[1], 20.0f);
    for (size_t i = 3; i < tilts.size(); ++i) EXPECT_NEAR(tilts[i], 20.0f, 0.01f) << i;
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Alien()->PathCell, stairs.back());
    EXPECT_FLOAT_EQ(Alien()->GetShowPart()->localRotationZ(), 0);
}

TEST_F(AlienItemTest, APathThatDipsMovesTheLineDownFirstAndTheViewFollowsOnlyPastItsLowestCell) {
    std::vector<std::string> rows(14);
    for (int r = 0; r < 4; ++r) rows[r] = std::string(11, r % 2 ? 'Y' : 'R');
    StartGhost(GhostLevel(rows));
    BoardCamera& camera = BoardCamera::Instance();
    // A pocket at the left of row 5 whose only way to the one free cell of row 4 (at its right
    // end) is down column 0 to row 12, across, and up the right edge. Short rows have ten cells.
    for (int c = 0; c < 10; ++c) ItemMgr::CreateItemInCell(T::BubbleBlue, Cell(c, 4));
    for (int r = 5; r <= 11; ++r)
        for (int c = 1; c < Match().Grid()->RowLength(r) - 1; ++c) ItemMgr::CreateItemInCell(T::BubbleBlue, Cell(c, r));
    camera.GhostRow = 5;
    EXPECT_FALSE(Match().IsMovingGhostLine());
    Alien()->SetPathCell(Cell(0, 5));
    Alien()->StartWalk();
    // The lowest cell of the path is in row 12: the line goes there at once, over the steps it
    // takes the alien to get there.
    EXPECT_EQ(camera.GhostRow, 12);
    eng::Node* view = SceneRoots::Instance().GetCameraTransform();
    ASSERT_NE(view, nullptr);
    const float lowY = Match().Grid()->GetRowY(12) + camera.GhostCameraOffset();
    testenv::Step(1, kDt);
    EXPECT_TRUE(Match().IsMovingGhostLine());
    // Until the alien is past row 12 the view only goes down; then it climbs behind it.
    float lowest = view->localPosition().y;
    bool climbedEarly = false, climbedAfter = false;
    for (int i = 0; i < 600 && Alien()->IsWalking(); ++i) {
        const float before = view->localPosition().y;
        testenv::Step(1, kDt);
        const float y = view->localPosition().y;
        const bool past = Alien()->GetView()->localPosition().y > Match().Grid()->GetRowY(12) + 0.01f &&
                          !Match().IsMovingGhostLine();
        if (y > before + 1e-4f) (past ? climbedAfter : climbedEarly) = true;
        lowest = std::min(lowest, y);
    }
    EXPECT_NEAR(lowest, lowY, 1e-3f);
    EXPECT_FALSE(climbedEarly);
    EXPECT_TRUE(climbedAfter);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Match().IsMovingGhostLine());
    EXPECT_EQ(Alien()->PathCell, Cell(10, 4));
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
}

TEST_F(AlienItemTest, TheTurnWaitsForTheWalkAndTheFollow) {
    StartGhost(TopFive());
    // Pop a hole into row 4 above the alien's column: after the turn it climbs into it.
    const int before = Match().TargetLeft();
    Item* red = Cell(0, 4)->GetItem();
    ASSERT_NE(red, nullptr);
    Fire(T::BubbleRed, 1, 4 + 1);
    int frames = 0;
    bool walkedInTurn = false;
    while (Match().State() != MatchState::Play && frames++ < 900) {
        testenv::Step(1, kDt);
        walkedInTurn = walkedInTurn || Alien()->IsWalking();
    }
    EXPECT_EQ(Match().State(), MatchState::Play);
    // Whatever popped, the walk ran within the turn and had ended before play went on.
    EXPECT_TRUE(walkedInTurn);
    EXPECT_FALSE(Alien()->IsWalking());
    EXPECT_LE(Match().TargetLeft(), before);
    EXPECT_EQ(Match().TargetLeft(), Alien()->PathCell->Row);
    EXPECT_TRUE(Settle());
}

TEST_F(AlienItemTest, ARestartMidWalkSparesTheNewBoard) {
    Start(TopFive());
    ItemToken first(Alien());
    testenv::Step(3, kDt);
    ASSERT_TRUE(Alien()->IsWalking());
    Match().ClearMatch(false);
    EXPECT_FALSE(first);
    Start(TopFive());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Alien()->PathCell->Row, 5);
    EXPECT_EQ(Match().TargetLeft(), 5);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
}

TEST_F(AlienItemTest, TheFlightToTheExitLastsItsStraightDistanceOverFive) {
    StartGhost(TopFive());
    eng::Node* exit = Match().GhostEnd();
    ASSERT_NE(exit, nullptr);
    eng::Node* flyPos = exit->Find("root/fly_pos");
    ASSERT_NE(flyPos, nullptr);
    // Ten units straight above the alien.
    const eng::Vec3 from = Alien()->GetView()->position();
    flyPos->setPosition({from.x, from.y + 10, 0});
    Alien()->FlyToGoal();
    int frames = 0;
    while (Match().Grid()->GetLockCount() > 0 && frames < 600) {
        testenv::Step(1, kDt);
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, 2.0f, 3 * kDt);
    const eng::Vec3 at = Alien()->GetView()->position();
    EXPECT_NEAR(at.x, from.x, 1e-3f);
    EXPECT_NEAR(at.y, from.y + 10, 1e-3f);
}

TEST_F(AlienItemTest, AnExitWithoutItsFlyPointLogsOnceAndHoldsNothing) {
    StartGhost(TopFive());
    eng::Node* flyPos = Match().GhostEnd()->Find("root/fly_pos");
    ASSERT_NE(flyPos, nullptr);
    eng::Node::DestroyImmediate(flyPos);
    testenv::LogCapture log;
    Alien()->FlyToGoal();
    testenv::Step(2, kDt);
    EXPECT_EQ(log.Count("AlienItem.FlyToGoal failed"), 1);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
}

TEST_F(AlienItemTest, TheLineCountsAsMovingWhileEachOfItsMovesRunsAndAfterAStopNoMore) {
    StartGhost(TopFive());
    BoardCamera& camera = BoardCamera::Instance();
    struct Case {
        const char* name;
        bool clearMidway;
    };
    for (const Case& c : {Case{"to its end", false}, Case{"cleared midway", true}}) {
        SCOPED_TRACE(c.name);
        if (!Match().Grid()) StartGhost(TopFive());
        camera.MoveGhostLine(camera.GhostRow + 2, 0.5f);
        EXPECT_TRUE(Match().IsMovingGhostLine());
        testenv::Step(15, kDt);
        EXPECT_TRUE(Match().IsMovingGhostLine());
        if (c.clearMidway) {
            Match().ClearMatch(false);
            EXPECT_FALSE(Match().IsMovingGhostLine());
            testenv::Step(30, kDt);
        } else {
            testenv::Step(30, kDt);
        }
        EXPECT_FALSE(Match().IsMovingGhostLine());
    }
    // The climb after a turn: rows 8 and 9 left below the alien's row 5 are climbed back.
    StartGhost(TopFive());
    camera.GhostRow = 10;
    eng::Routine follow = camera._followRoutine(Alien()->PathCell->Row);
    RoutineTask::Get()->Run(std::move(follow));
    EXPECT_TRUE(Match().IsMovingGhostLine());
    for (int i = 0; i < 120 && Match().IsMovingGhostLine(); ++i) testenv::Step(1, kDt);
    EXPECT_FALSE(Match().IsMovingGhostLine());
    EXPECT_EQ(camera.GhostRow, 7);
}

TEST_F(AlienItemTest, TheMonkeyFindsNoRoomOnTheAliensCellOrBelowTheLineAndFliesOff) {
    // Rows 0 to 3 full, one monkey's bubble below them in row 4.
    std::vector<std::string> rows(5);
    for (int r = 0; r < 4; ++r) rows[r] = std::string(11, r % 2 ? 'Y' : 'R');
    rows[4] = ".....B";
    StartGhost(GhostLevel(rows));
    BoardCamera& camera = BoardCamera::Instance();
    EXPECT_EQ(Alien()->PathCell->Row, 4);
    EXPECT_TRUE(MonkeyItem::IsGhostExcluded(Alien()->PathCell));
    EXPECT_TRUE(MonkeyItem::IsGhostExcluded(Cell(0, camera.GhostRow + 1)));
    EXPECT_FALSE(MonkeyItem::IsGhostExcluded(Cell(5, 3)));
    // The line at row 3: nothing above it is free; the alien's own cell is no room either.
    camera.GhostRow = 3;
    EXPECT_FALSE(MonkeyItem::HasGhostRoom());
    Item* beside = Cell(6, 3)->GetItem();
    ASSERT_NE(beside, nullptr);
    beside->Eliminate(false, true);
    Alien()->SetPathCell(Cell(6, 3));
    EXPECT_FALSE(MonkeyItem::HasGhostRoom());
    Alien()->SetPathCell(Cell(0, 4));
    EXPECT_TRUE(MonkeyItem::HasGhostRoom());
    ItemMgr::CreateItemInCell(T::BubbleRed, Cell(6, 3));

    Item* bubble = Cell(5, 4)->GetItem();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(ItemMgr::CreateItemInCell(T::Monkey, Cell(5, 4)), nullptr);
    ItemToken use(bubble);
    int16_t counter = 0;
    bubble->Drop(counter, 0, 1);
    for (int i = 0; i < 600 && use; ++i) testenv::Step(1, kDt);
    EXPECT_FALSE(use);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
    EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
}

}  // namespace
