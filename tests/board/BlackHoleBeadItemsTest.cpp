// The black hole and the bead on a real board: the swallow of a coloured shot on both of its
// paths (the shot's cell free or busy at the first look) with its goal count and no score, what
// the hole lets stay, the bead's burst into projectiles (distinct, occupied, unchained targets;
// fewer with fewer; none with none), its blast, and a bead without its effect; lock and fall
// counts back to 0 after each.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "core/RandomUtil.h"
#include "engine/core/Node.h"
#include "engine/ui/Template.h"
#include "items/BlackHoleBeadItems.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;

// Frames are counted at this fixed step, so a wait reads directly as time: 30 steps are half a
// second.
constexpr float kDt = 1.0f / 60.0f;

class HoleBeadTest : public matchtest::TurnTest {
protected:
    // Puts the item on its cell without the landing call that Land adds, so a test can call the
    // hole's OnNeighbourAttached itself.
    Item* Place(T kind, int c, int r) { return ItemMgr::PutItem(ItemMgr::CreateItemInCell(kind, nullptr), Cell(c, r)); }
    // A bubble that completes a group or touches a bead can pop inside OnAttached, so callers wrap
    // the returned pointer in an ItemToken before they rely on it. Null comes back when nothing
    // could be placed.
    Item* Land(T kind, int c, int r) {
        Item* shot = Place(kind, c, r);
        if (shot) shot->OnAttached({0, 1});
        return shot;
    }
    // Steps until both counts reach 0, for at most 300 frames (5 s). With both already 0 it steps
    // no frame at all, so a test that needs time to pass must step for itself.
    void ExpectBoardFree() {
        BubbleGrid* grid = Match().Grid();
        for (int i = 0; i < 300 && (grid->GetLockCount() > 0 || grid->GetFallCount() > 0); ++i) testenv::Step(1, kDt);
        EXPECT_EQ(grid->GetLockCount(), 0);
        EXPECT_EQ(grid->GetFallCount(), 0);
    }
    // The cells of row 0 that hold an item.
    std::set<int> TopRow() const {
        std::set<int> held;
        for (int c = 0; c < Match().Grid()->RowLength(0); ++c)
            if (At(c, 0)) held.insert(c);
        return held;
    }
};

// ---- Black hole ----

struct SwallowCase {
    // Doubles as the suffix of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* what;
    // Picks the path: true keeps the landing cell busy through the first frame, so the hole has to
    // look again.
    bool cellBusyAtFirstLook;
};

class SwallowTest : public HoleBeadTest, public ::testing::WithParamInterface<SwallowCase> {};

// The red at (2, 1) touches the hole at (2, 0) and the blue at (3, 0). It matches neither, so no
// group pops and only the hole can remove it.
TEST_P(SwallowTest, ARedShotBesideTheHoleIsGoneAQuarterSecondLaterCountedOnceWithoutScore) {
    const SwallowCase& c = GetParam();
    Start(KindLevel(11, {{T::BubbleBlue, T::BubbleBlue, T::BlackHole, T::BubbleBlue, T::BubbleBlue}, {}, {}}));
    // Taken before the landing, which itself raises the goal: four blues give 4, the landed red
    // makes 5, and the swallow must bring it back to 4.
    const int goalBefore = Match().TargetLeft();
    const int scoreBefore = Match().Score();
    Item* shot = Land(T::BubbleRed, 2, 1);
    ASSERT_NE(shot, nullptr);
    ItemToken use(shot);
    BubbleCell* landing = Cell(2, 1);
    // Set after the landing but before the first step, so that the hole's first look already meets
    // a busy cell.
    if (c.cellBusyAtFirstLook) landing->IsBusy = true;
    testenv::Step(1, kDt);
    ASSERT_TRUE(use);
    if (c.cellBusyAtFirstLook) {
        EXPECT_EQ(shot->GetCell(), landing) << "a busy cell keeps its shot for another frame";
        landing->IsBusy = false;
        testenv::Step(1, kDt);
        EXPECT_EQ(shot->GetCell(), landing) << "the shot keeps its cell while it shrinks";
    } else {
        EXPECT_EQ(shot->GetCell(), nullptr) << "the shot leaves its cell at once";
        EXPECT_EQ(landing->GetItem(), nullptr);
    }
    // Eight frames are 0.13 s into the shrink, so the scale must lie strictly between 1 and 0.
    testenv::Step(8, kDt);
    ASSERT_TRUE(use) << "still shrinking";
    EXPECT_LT(shot->GetView()->localScale().x, 1.0f);
    EXPECT_GT(shot->GetView()->localScale().x, 0.0f);
    // Seventeen frames after the shrink began, 0.28 s, which is past the 0.23 s it takes.
    testenv::Step(9, kDt);
    EXPECT_FALSE(use) << "gone 0.23 s after its first frame";
    EXPECT_EQ(landing->GetItem(), nullptr);
    EXPECT_EQ(Match().TargetLeft(), goalBefore) << "the landing added one, the hole took it off again";
    EXPECT_EQ(Match().Score(), scoreBefore);
    ASSERT_NE(At(2, 0), nullptr);
    EXPECT_EQ(At(2, 0)->GetItemType(), T::BlackHole);
    ExpectBoardFree();
}

INSTANTIATE_TEST_SUITE_P(Hole, SwallowTest,
                         ::testing::Values(SwallowCase{"free", false}, SwallowCase{"busy", true}),
                         [](const auto& info) { return std::string(info.param.what); });

// The single green makes the goal 1, and the red raises it to 2 on landing. If the busy path
// failed to take the red off again, blasting the green would leave 1 on a board without bubbles.
TEST_F(HoleBeadTest, ABoardClearedThroughTheBusyPathMeetsItsBubbleGoal) {
    Start(KindLevel(11, {{T::BlackHole, T::None, T::None, T::BubbleGreen}, {}, {}}));
    ASSERT_EQ(Match().TargetLeft(), 1);
    Land(T::BubbleRed, 0, 1);
    Cell(0, 1)->IsBusy = true;
    testenv::Step(1, kDt);
    Cell(0, 1)->IsBusy = false;
    ExpectBoardFree();
    EXPECT_EQ(Cell(0, 1)->GetItem(), nullptr);
    EXPECT_EQ(Match().TargetLeft(), 1);
    Cell(3, 0)->Blast();
    ExpectBoardFree();
    EXPECT_EQ(Match().TargetLeft(), 0);
}

TEST_F(HoleBeadTest, AShotThatPopsBeforeTheHoleLooksIsNeitherRecycledAgainNorCountedTwice) {
    Start(KindLevel(11, {{T::BubbleBlue, T::BubbleBlue, T::BlackHole, T::BubbleRed, T::BubbleRed, T::BubbleBlue}, {}, {}}));
    const int goalBefore = Match().TargetLeft();
    // The red shot makes three with the two reds beside it and pops with them.
    ItemToken shot(Land(T::BubbleRed, 2, 1));
    ExpectBoardFree();
    EXPECT_FALSE(shot);
    EXPECT_EQ(At(3, 0), nullptr);
    EXPECT_EQ(At(4, 0), nullptr);
    // The landing adds one and the group of three takes off three: 5 becomes 6, then 3. A hole
    // that also counted the popped shot would give 2.
    EXPECT_EQ(Match().TargetLeft(), goalBefore - 2);
    ASSERT_NE(At(2, 0), nullptr);
}

TEST_F(HoleBeadTest, WhatIsNoColouredBubbleStaysAndBlastsLeaveTheHole) {
    Start(KindLevel(11, {{T::BubbleBlue, T::BubbleBlue, T::BlackHole, T::BubbleBlue, T::BubbleBlue}, {}, {}}));
    Item* hole = At(2, 0);
    for (T kind : {T::PropBomb, T::StoneItem, T::BubbleBomb}) {
        SCOPED_TRACE(ToString(kind));
        Item* item = Place(kind, 2, 1);
        ASSERT_NE(item, nullptr);
        ItemToken use(item);
        EXPECT_TRUE(hole->OnNeighbourAttached(item));
        // Half a second, about twice the length of a swallow, so even a late start would show.
        testenv::Step(30, kDt);
        EXPECT_TRUE(use);
        EXPECT_EQ(Cell(2, 1)->GetItem(), item);
        EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
        // Frees the cell, since the next kind is placed on the same one.
        item->Eliminate(false, true);
    }
    ItemToken holeUse(hole);
    Cell(2, 0)->Blast();
    testenv::Step(2, kDt);
    EXPECT_TRUE(holeUse);
    EXPECT_EQ(At(2, 0), hole);
    ExpectBoardFree();
}

TEST_F(HoleBeadTest, ASpiderLeavingABlackHoleLeavesNoRope) {
    Start(KindLevel(11, {{T::None, T::None, T::BlackHole, T::BubbleBlue}, {}, {}}));
    Item* spider = ItemMgr::CreateItemInCell(T::Spider, Cell(2, 0));
    ASSERT_NE(spider, nullptr);
    // Created in an occupied cell, the spider hangs on the hole as its sub-item, which is why
    // HasSubItems can tell at the end whether anything stayed behind.
    ASSERT_EQ(spider->GetParent(), At(2, 0));
    dynamic_cast<ITurnStepItem*>(spider)->OnTurnStep();
    ExpectBoardFree();
    EXPECT_EQ(spider->GetParent(), At(3, 0)) << "it hopped onto the blue";
    EXPECT_FALSE(At(2, 0)->HasSubItems()) << "no rope on the hole";
}

TEST_F(HoleBeadTest, ARestartMidSwallowLeavesNoShotOutOfItsPool) {
    Start(KindLevel(11, {{T::BubbleBlue, T::BubbleBlue, T::BlackHole, T::BubbleBlue}, {}, {}}));
    ItemToken shot(Land(T::BubbleRed, 2, 1));
    // Four frames are 0.07 s, well inside the shrink. The shot has already left its cell, so a
    // restart that emptied only the cells would miss it.
    testenv::Step(4, kDt);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot.Get()->GetCell(), nullptr);
    Start(KindLevel(11, {{T::BubbleBlue}, {}, {}}));
    // Long enough for a leftover shrink to run out on the new board, where it must not disturb the
    // lock count.
    testenv::Step(30, kDt);
    EXPECT_FALSE(shot) << "the loose shot went back to its pool";
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
}

// ---- Bead ----

// Row 0: the bead at 0, an empty cell at 1, then bubbles; the ones at `chained` carry a lock.
LevelData BeadLevel(int bubbles, std::vector<int> chained) {
    std::vector<T> row{T::Bead, T::None};
    for (int k = 0; k < bubbles; ++k) row.push_back(T::BubbleBlue);
    LevelData level = KindLevel(11, {row, {}, {}});
    // The column indexes the level's cell list directly, which works because row 0 comes first in
    // it. The lock is added to the bubble already there and does not replace it.
    for (int c : chained) level.Grid->Cells[static_cast<size_t>(c)].I.push_back(T::ChainLock);
    return level;
}

struct BurstCase {
    const char* what;
    int bubbles;
    std::vector<int> chained;
    bool byBlast;
    // The smaller of 3 and the unchained bubbles: 8 with 3 chained leave 5, so 3 hits; 4 with 2
    // chained leave 2.
    size_t hits;
};

class BeadBurstTest : public HoleBeadTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BeadBurstTest, ItThrowsOneProjectilePerFreeTargetUpToThreeNeverOntoAChainedCell) {
    const BurstCase& c = GetParam();
    Start(BeadLevel(c.bubbles, c.chained));
    ItemToken bead(At(0, 0));
    const std::set<int> before = TopRow();
    const int scoreBefore = Match().Score();
    ItemToken shot;
    if (c.byBlast) {
        Cell(0, 0)->Blast();
    } else {
        // The cell (0, 1) touches the bead and the empty column 1, so the red meets no bubble and
        // its pop comes from the bead alone.
        shot = ItemToken(Land(T::BubbleRed, 0, 1));
        EXPECT_FALSE(shot) << "the landed bubble pops at once";
        EXPECT_EQ(Cell(0, 1)->GetItem(), nullptr);
    }
    EXPECT_FALSE(bead) << "the bead pops at once";
    ExpectBoardFree();
    std::set<int> gone;
    // Column 0 is left out because the bead's own pop empties it and is no hit.
    for (int col : before)
        if (col != 0 && !At(col, 0)) gone.insert(col);
    EXPECT_EQ(gone.size(), c.hits) << c.what;
    for (int col : c.chained) EXPECT_TRUE(gone.count(col) == 0) << "chained cell " << col << " was hit";
    // Holds for the cases with no hits too, where only the bead and the shot pop.
    EXPECT_GT(Match().Score(), scoreBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Bead, BeadBurstTest,
    ::testing::Values(BurstCase{"shot_many", 8, {4, 5, 6}, false, 3}, BurstCase{"blast_many", 8, {}, true, 3},
                      BurstCase{"shot_two_free", 4, {2, 3}, false, 2}, BurstCase{"blast_one_free", 3, {2, 3}, true, 1},
                      BurstCase{"shot_none_free", 2, {2, 3}, false, 0}, BurstCase{"shot_empty_board", 0, {}, false, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// Walls are never a projectile's target: with two bubbles among five walls, both bubbles are
// hit and every wall stays, on any draw of the targets.
TEST_F(HoleBeadTest, ABeadNeverTargetsAWall) {
    const T W = T::ReboundHexagon, N = T::None;
    for (int32_t seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeded before each board is built, so a failing draw can be repeated from the seed in
        // the trace.
        RandomUtil::SetSeed(seed);
        // Two bubbles are fewer than the three projectiles a bead can throw, so both must go
        // whatever the draw, and a third throw could only land on a wall.
        Start(KindLevel(11, {{T::Bead, N, W, T::BubbleBlue, W, W, T::ReboundDiamond0, T::BubbleBlue, W}, {}, {}}));
        ItemToken bead(At(0, 0));
        Cell(0, 0)->Blast();
        EXPECT_FALSE(bead);
        ExpectBoardFree();
        EXPECT_EQ(At(3, 0), nullptr);
        EXPECT_EQ(At(7, 0), nullptr);
        for (int c : {2, 4, 5, 6, 8}) {
            ASSERT_NE(At(c, 0), nullptr) << "wall " << c << " was hit";
            EXPECT_TRUE(Item::IsRebound(At(c, 0)));
        }
        Match().ClearMatch(false);
    }
}

TEST_F(HoleBeadTest, ABeadWithoutItsEffectThrowsNothingAndStillUnlocks) {
    // The templates without the bead's projectile.
    const std::filesystem::path folder = testenv::TempDir("nobead");
    // Copies every template but the bead's projectile into a temporary folder, so that effect
    // alone cannot be created.
    for (const auto& entry : std::filesystem::directory_iterator(eng::ui::Templates::Folder()))
        if (entry.path().filename() != "KTV_EFFECT_BEAD.json")
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    // Switched before the board starts and the bead bursts, so the burst finds the folder without
    // its effect.
    eng::ui::Templates::SetFolder(folder);
    Start(BeadLevel(6, {}));
    const std::set<int> before = TopRow();
    Cell(0, 0)->Blast();
    ExpectBoardFree();
    std::set<int> after = TopRow();
    // The bead's column is put back by hand, so the sets are equal only if no other cell of row 0
    // was emptied.
    after.insert(0);
    EXPECT_EQ(after, before) << "no projectile flew";
    EXPECT_EQ(At(0, 0), nullptr) << "the bead itself went";
}

}  // namespace
