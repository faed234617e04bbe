// The monkey on a real board: it catches its bubble when the bubble's group comes loose and
// flies it to a free hang cell, or off the screen after the level's end or from a busy cell;
// with no cell free it waits in the air without holding the board, and a restart meanwhile
// leaves the new board alone. Lock and fall counts back to 0 after each.
#include <gtest/gtest.h>

#include <cmath>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "core/ScreenAdapter.h"
#include "items/MonkeyItem.h"
#include "match/BoardCamera.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;

constexpr float kDt = 1.0f / 60.0f;

class MonkeyItemTest : public matchtest::TurnTest {
protected:
    // Two bubbles hanging from the top at the left, a monkey's bubble alone in row 2 at the right.
    LevelData Board() const {
        return KindLevel(11, {{T::BubbleRed, T::BubbleYellow}, {}, {T::None, T::None, T::None, T::None, T::None,
                                                                      T::None, T::None, T::None, T::BubbleBlue}});
    }
    int ItemCount() const {
        int n = 0;
        Match().Grid()->ForEachCell([&n](BubbleCell* c) { n += c->GetItem() ? 1 : 0; });
        return n;
    }
    // Every empty cell busy: no hang cell anywhere.
    void BusyAllEmpty(bool busy) {
        Match().Grid()->ForEachCell([busy](BubbleCell* c) {
            if (!c->GetItem()) c->IsBusy = busy;
        });
    }
    MonkeyItem* monkey = nullptr;
    Item* bubble = nullptr;
    void StartBoard() {
        Start(Board());
        bubble = At(8, 2);
        monkey = static_cast<MonkeyItem*>(ItemMgr::CreateItemInCell(T::Monkey, Cell(8, 2)));
        ASSERT_NE(monkey, nullptr);
    }
};

TEST_F(MonkeyItemTest, ItsBubbleFliesToAHangCellAFrameAfterItsGroupComesLoose) {
    StartBoard();
    Match().DropFloatingGroups(true);
    EXPECT_EQ(Cell(8, 2)->GetItem(), nullptr);
    EXPECT_FALSE(bubble->IsDropping());
    EXPECT_FALSE(monkey->IsFlying());
    testenv::Step(1, kDt);
    EXPECT_TRUE(monkey->IsFlying());
    EXPECT_GT(Match().Grid()->GetLockCount(), 0);  // the move holds the board
    EXPECT_TRUE(Settle());
    BubbleCell* landed = bubble->GetCell();
    ASSERT_NE(landed, nullptr);
    EXPECT_FALSE(monkey->IsFlying());
    EXPECT_EQ(monkey->GetParent(), bubble);
    EXPECT_FALSE(landed->IsBusy);
    // Beside or below a hanging bubble, or in row 0: it holds on now.
    EXPECT_TRUE(landed->Row == 0 || landed->GetDirTo(Cell(0, 0)) != HexDir::None ||
                landed->GetDirTo(Cell(1, 0)) != HexDir::None);
    Match().DropFloatingGroups(true);
    EXPECT_EQ(bubble->GetCell(), landed);
    EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
}

TEST_F(MonkeyItemTest, AfterTheLevelsEndItFliesOffItsNearerSideAtTenUnitsASecond) {
    StartBoard();
    ItemToken use(bubble);
    Match().SetState(MatchState::End);
    Match().DropFloatingGroups(true);
    const float startX = bubble->GetView()->localPosition().x;
    ASSERT_GT(startX, 0);
    const float edge = BoardCamera::Instance().CameraSize / ScreenAdapter::Aspect() + MonkeyItem::kOffScreenMargin;
    float lastX = startX;
    int frames = 0;
    while (use && frames < 600) {
        lastX = bubble->GetView()->localPosition().x;
        testenv::Step(1, kDt);
        ++frames;
    }
    EXPECT_FALSE(use);
    EXPECT_NEAR(lastX, edge, 0.2f);
    EXPECT_NEAR(static_cast<float>(frames) * kDt, (edge - startX) / MonkeyItem::kFlyAwayUnitsPerSecond + kDt, 4 * kDt);
    EXPECT_TRUE(Settle());
}

TEST_F(MonkeyItemTest, WithNoFreeCellItWaitsInTheAirWithoutTheLockUntilOneFrees) {
    StartBoard();
    Match().DropFloatingGroups(true);
    BusyAllEmpty(true);
    testenv::Step(30, kDt);
    EXPECT_TRUE(monkey->IsFlying());
    EXPECT_EQ(bubble->GetCell(), nullptr);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
    // One cell below the red bubble frees up.
    BubbleCell* room = Cell(0, 1);
    ASSERT_NE(room->GetDirTo(Cell(0, 0)), HexDir::None);
    room->IsBusy = false;
    testenv::Step(2, kDt);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(bubble->GetCell(), room);
    BusyAllEmpty(false);
}

TEST_F(MonkeyItemTest, TheHangCellSearchSeesRowsAddedInPlayAndBubblesComingAndGoing) {
    StartBoard();
    BubbleGrid* grid = Match().Grid();
    ASSERT_NE(monkey->FindHangCell(), nullptr);
    grid->_addRow(false);
    grid->_addRow(false);
    // A bubble placed in the first new row, one free cell below it, every other empty cell busy.
    Item* host = ItemMgr::CreateItemInCell(T::BubbleRed, Cell(3, 3));
    ASSERT_NE(host, nullptr);
    BusyAllEmpty(true);
    BubbleCell* below = Cell(3, 3)->GetNeighbour(HexDir::RightDown);
    ASSERT_NE(below, nullptr);
    below->IsBusy = false;
    EXPECT_EQ(monkey->FindHangCell(), below);
    // A bubble in that cell leaves no room; gone again, the room is back; the host gone, none.
    Item* filler = ItemMgr::CreateItemInCell(T::BubbleBlue, below);
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(monkey->FindHangCell(), nullptr);
    filler->SetCell(nullptr);
    EXPECT_EQ(monkey->FindHangCell(), below);
    host->SetCell(nullptr);
    EXPECT_EQ(monkey->FindHangCell(), nullptr);
    ItemPool::Recycle(filler);
    ItemPool::Recycle(host);
    BusyAllEmpty(false);
}

TEST_F(MonkeyItemTest, ARestartDuringACarryLeavesTheNewBoardUntouched) {
    StartBoard();
    ItemToken use(bubble);
    Match().DropFloatingGroups(true);
    BusyAllEmpty(true);
    testenv::Step(5, kDt);
    Match().ClearMatch(false);
    Start(Board());
    const int fresh = ItemCount();
    testenv::Step(60, kDt);
    EXPECT_FALSE(use);
    EXPECT_EQ(ItemCount(), fresh);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
}

TEST_F(MonkeyItemTest, ABusyStartingCellSendsItsBubbleOffTheScreen) {
    StartBoard();
    ItemToken use(bubble);
    Cell(8, 2)->IsBusy = true;
    int16_t counter = 0;
    bubble->Drop(counter, 0, 1);
    EXPECT_FALSE(bubble->IsDropping());
    for (int i = 0; i < 600 && use; ++i) testenv::Step(1, kDt);
    EXPECT_FALSE(use);
    Cell(8, 2)->IsBusy = false;
    EXPECT_TRUE(Settle());
}

TEST_F(MonkeyItemTest, TheMonkeyGoesWithItsBubbleWhenTheBubbleIsBlasted) {
    StartBoard();
    ItemToken use(monkey);
    Cell(8, 2)->Blast();
    EXPECT_EQ(At(8, 2), nullptr);
    EXPECT_FALSE(use);
    EXPECT_TRUE(Settle());
}

}  // namespace
