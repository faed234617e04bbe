// The wheel on a real board: each turn end carries its neighbours one step clockwise under its
// turning fan, upright and sorted again; a missing cell is skipped (the item is drawn at its new
// cell), a wheel in the last row gets its lower row first, the fan's angle adds up, a turn with
// no items still turns and locks, and a restart mid-turn leaves no carried item out of the pools.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "items/WheelItem.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;

constexpr float kDt = 1.0f / 60.0f;
// One turn of 0.5 s and the frames around it.
constexpr int kTurnFrames = 36;

class WheelTest : public matchtest::TurnTest {
protected:
    Item* At(int c, int r) const { return Cell(c, r) ? Cell(c, r)->GetItem() : nullptr; }
    WheelItem* Wheel(int c, int r) const { return dynamic_cast<WheelItem*>(At(c, r)); }
    void ExpectBoardFree() {
        BubbleGrid* grid = Match().Grid();
        for (int i = 0; i < 240 && (grid->GetLockCount() > 0 || grid->GetFallCount() > 0); ++i) testenv::Step(1, kDt);
        EXPECT_EQ(grid->GetLockCount(), 0);
        EXPECT_EQ(grid->GetFallCount(), 0);
    }
    // The item stands in its cell: drawn there, upright, sorted by that cell.
    void ExpectSettledIn(Item* item, BubbleCell* cell) {
        ASSERT_NE(item, nullptr);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(item->GetCell(), cell);
        EXPECT_EQ(cell->GetItem(), item);
        eng::Node* view = item->GetView();
        ASSERT_NE(view, nullptr);
        const eng::Vec3 at = view->position();
        EXPECT_NEAR(at.x, cell->GetPosition().x, 1e-3f);
        EXPECT_NEAR(at.y, cell->GetPosition().y, 1e-3f);
        EXPECT_NEAR(view->rotationZ(), 0.0f, 1e-3f);
        EXPECT_NEAR(view->localEuler().z, 0.0f, 1e-3f);
        ASSERT_FALSE(item->GetSpriteRenderers().empty());
        const int order = item->GetSpriteRenderers().front()->sortingOrder;
        EXPECT_EQ(order, Match().Grid()->GetCellIndex(cell->Column, cell->Row) + Item::kSortingOrderBase);
    }
    static float FanAngle(WheelItem* wheel) { return wheel && wheel->Fans() ? wheel->Fans()->localEuler().z : NAN; }
};

// Row 0 of blues holds the board; the wheel stands at (5,2) with its six neighbours
// LeftUp (4,1), RightUp (5,1), Right (6,2), RightDown (5,3), LeftDown (4,3), Left (4,2).
constexpr std::array<std::array<int, 2>, 6> kAround{{{4, 1}, {5, 1}, {6, 2}, {5, 3}, {4, 3}, {4, 2}}};

LevelData WheelLevel(const std::array<T, 6>& around) {
    std::vector<std::vector<T>> rows(5);
    rows[0] = std::vector<T>(11, T::BubbleBlue);
    rows[1] = std::vector<T>(10, T::None);
    rows[2] = std::vector<T>(11, T::None);
    rows[3] = std::vector<T>(10, T::None);
    rows[2][5] = T::Wheel;
    for (size_t k = 0; k < 6; ++k) rows[static_cast<size_t>(kAround[k][1])][static_cast<size_t>(kAround[k][0])] = around[k];
    // Without a LeftUp or RightUp item the wheel hangs from a blue above it.
    if (around[0] == T::None && around[1] == T::None) rows[1][5] = T::BubbleBlue;
    return KindLevel(11, rows);
}

TEST_F(WheelTest, SixNeighboursEachGoToTheNextCellClockwiseUprightAndSortedAgain) {
    Start(WheelLevel({T::BubbleRed, T::BubbleYellow, T::BubbleGreen, T::BubblePurple, T::BubblePink, T::BubbleCyan}));
    WheelItem* wheel = Wheel(5, 2);
    ASSERT_NE(wheel, nullptr);
    std::array<Item*, 6> items{};
    for (size_t k = 0; k < 6; ++k) items[k] = At(kAround[k][0], kAround[k][1]);
    const float start = FanAngle(wheel);
    wheel->OnTurnEnd();
    EXPECT_GT(Match().Grid()->GetLockCount(), 0);
    testenv::Step(15, kDt);
    // Half way: off their cells, under the fan, still upright.
    for (Item* item : items) {
        EXPECT_EQ(item->GetCell(), nullptr);
        EXPECT_NEAR(item->GetView()->rotationZ(), 0.0f, 0.01f);
    }
    EXPECT_LT(FanAngle(wheel), start - 10);
    EXPECT_GT(FanAngle(wheel), start - 50);
    testenv::Step(kTurnFrames - 15, kDt);
    ExpectBoardFree();
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const auto& to = kAround[(k + 1) % 6];
        ExpectSettledIn(items[k], Cell(to[0], to[1]));
    }
    EXPECT_NEAR(FanAngle(wheel), start - 60, 1e-3f);
    EXPECT_EQ(At(5, 2), wheel);
}

TEST_F(WheelTest, LeftUpAndRightGoToRightUpAndRightDown) {
    Start(WheelLevel({T::BubbleRed, T::None, T::BubbleYellow, T::None, T::None, T::None}));
    WheelItem* wheel = Wheel(5, 2);
    Item* red = At(4, 1);
    Item* yellow = At(6, 2);
    wheel->OnTurnEnd();
    testenv::Step(kTurnFrames, kDt);
    ExpectBoardFree();
    ExpectSettledIn(red, Cell(5, 1));
    ExpectSettledIn(yellow, Cell(5, 3));
    EXPECT_EQ(At(4, 1), nullptr);
    EXPECT_EQ(At(6, 2), nullptr);
}

TEST_F(WheelTest, TwoTurnsLeaveTheFanAtMinus120) {
    Start(WheelLevel({T::BubbleRed, T::None, T::None, T::None, T::None, T::None}));
    WheelItem* wheel = Wheel(5, 2);
    const float start = FanAngle(wheel);
    for (int turn = 0; turn < 2; ++turn) {
        wheel->OnTurnEnd();
        testenv::Step(kTurnFrames, kDt);
        ExpectBoardFree();
    }
    EXPECT_NEAR(FanAngle(wheel), start - 120, 1e-3f);
    ExpectSettledIn(At(6, 2), Cell(6, 2));
}

TEST_F(WheelTest, AWheelWithNoItemsAroundStillTurnsItsFanWithTheBoardLocked) {
    Start(KindLevel(11, {{T::None, T::None, T::None, T::None, T::None, T::Wheel}, {}, {}}));
    WheelItem* wheel = Wheel(5, 0);
    ASSERT_NE(wheel, nullptr);
    wheel->OnTurnEnd();
    testenv::Step(20, kDt);
    EXPECT_GT(Match().Grid()->GetLockCount(), 0);
    EXPECT_LT(FanAngle(wheel), -20);
    testenv::Step(kTurnFrames - 20, kDt);
    ExpectBoardFree();
    EXPECT_NEAR(FanAngle(wheel), -60, 1e-3f);
}

TEST_F(WheelTest, AWheelInTheLastRowGetsItsLowerRowBeforeTheTurn) {
    Start(KindLevel(11, {std::vector<T>(11, T::BubbleBlue), {T::None, T::None, T::None, T::None, T::None, T::BubbleBlue},
                         {T::None, T::None, T::None, T::None, T::BubbleRed, T::Wheel}}));
    const int rows = Match().Grid()->RowCount();
    ASSERT_EQ(rows, 3);
    Item* red = At(4, 2);
    Wheel(5, 2)->OnTurnEnd();
    EXPECT_EQ(Match().Grid()->RowCount(), rows + 1);
    EXPECT_NE(Cell(4, 3), nullptr);
    EXPECT_NE(Cell(5, 3), nullptr);
    testenv::Step(kTurnFrames, kDt);
    ExpectBoardFree();
    // Left goes on to LeftUp.
    ExpectSettledIn(red, Cell(4, 1));
}

TEST_F(WheelTest, AnItemCarriedPastMissingCellsIsDrawnAtItsNewCell) {
    // At the left edge (0,2) has only RightUp (0,1), Right (1,2) and RightDown (0,3).
    std::vector<std::vector<T>> rows(4);
    rows[0] = std::vector<T>(11, T::BubbleBlue);
    rows[1] = {T::BubbleYellow};
    rows[2] = {T::Wheel, T::BubbleGreen};
    rows[3] = {T::BubbleRed};
    Start(KindLevel(11, rows));
    Item* yellow = At(0, 1);
    Item* green = At(1, 2);
    Item* red = At(0, 3);
    Wheel(0, 2)->OnTurnEnd();
    testenv::Step(kTurnFrames, kDt);
    ExpectBoardFree();
    ExpectSettledIn(yellow, Cell(1, 2));
    ExpectSettledIn(green, Cell(0, 3));
    // Carried 240 degrees round, drawn where it landed.
    ExpectSettledIn(red, Cell(0, 1));
}

TEST(WheelSideTest, EachSideGoesToTheNextExistingOneOrStaysWhenNoOtherExists) {
    struct Case {
        std::array<bool, 6> exists;
        int from, to;
    };
    const Case cases[] = {
        {{true, true, true, true, true, true}, 0, 1},   {{true, true, true, true, true, true}, 5, 0},
        {{false, true, true, true, false, false}, 3, 1}, {{true, false, false, true, false, false}, 0, 3},
        {{false, false, true, false, false, false}, 2, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(WheelItem::NextSide(c.exists, c.from), c.to) << c.from;
}

TEST_F(WheelTest, ARestartMidTurnLeavesNoCarriedItemOutOfItsPool) {
    Start(WheelLevel({T::BubbleRed, T::BubbleYellow, T::BubbleGreen, T::None, T::None, T::None}));
    std::vector<ItemToken> carried{ItemToken(At(4, 1)), ItemToken(At(5, 1)), ItemToken(At(6, 2))};
    ItemToken wheel(Wheel(5, 2));
    Wheel(5, 2)->OnTurnEnd();
    testenv::Step(10, kDt);
    for (const ItemToken& t : carried) ASSERT_TRUE(t);
    Match().ClearMatch(false);
    Start(KindLevel(11, {{T::BubbleBlue}, {}, {}}));
    testenv::Step(kTurnFrames, kDt);
    for (const ItemToken& t : carried) EXPECT_FALSE(t) << "a carried item stayed out of its pool";
    EXPECT_FALSE(wheel);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
    // The wheel's object comes back with its fan upright.
    Start(KindLevel(11, {{T::Wheel}, {}, {}}));
    ASSERT_NE(Wheel(0, 0), nullptr);
    EXPECT_NEAR(FanAngle(Wheel(0, 0)), 0.0f, 1e-3f);
}

}  // namespace
