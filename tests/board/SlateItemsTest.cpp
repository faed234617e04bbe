// Slates on a real board: inert bars over three cells that effects leave alone and that fall as
// one item when their group comes loose.
#include <gtest/gtest.h>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "items/SlateItems.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;

class SlateItemsTest : public matchtest::TurnTest {
protected:
};

// Each slate is the main item of its three cells in its direction.
TEST_F(SlateItemsTest, EachSlateCoversItsThreeCells) {
    struct Case {
        T kind;
        std::pair<int, int> a, b;  // the cells beside the anchor (4,2)
    };
    for (const Case& c : {Case{T::Slate, {3, 2}, {5, 2}}, Case{T::Slate1, {3, 3}, {4, 1}}, Case{T::Slate2, {3, 1}, {4, 3}}}) {
        SCOPED_TRACE(ToString(c.kind));
        std::vector<std::vector<T>> rows(5);
        rows[2] = {T::None, T::None, T::None, T::None, c.kind};
        Start(KindLevel(11, rows));
        Item* slate = At(4, 2);
        ASSERT_NE(slate, nullptr);
        EXPECT_EQ(slate->GetItemType(), c.kind);
        EXPECT_EQ(At(c.a.first, c.a.second), slate);
        EXPECT_EQ(At(c.b.first, c.b.second), slate);
        EXPECT_TRUE(slate->BlocksShot());
        EXPECT_TRUE(slate->TurnsWithBoard());
        EXPECT_EQ(slate->GetCollectType(), CollectType::None);
        Match().ClearMatch(false);
    }
}

// A bubble bomb whose blast covers a slate leaves it in place.
TEST_F(SlateItemsTest, ABombLeavesASlate) {
    Start(KindLevel(11, {{T::BubbleRed, T::BubbleRed, T::BubbleRed, T::BubbleRed, T::BubbleRed, T::BubbleRed},
                         {T::None, T::None, T::BubbleBomb, T::None, T::BubbleRed},
                         {T::None, T::None, T::None, T::Slate}}));
    Item* slate = At(3, 2);
    ASSERT_NE(slate, nullptr);
    Cell(2, 1)->Blast();
    EXPECT_TRUE(Settle());
    EXPECT_EQ(At(2, 1), nullptr);
    EXPECT_EQ(At(2, 2), slate);
    EXPECT_EQ(At(3, 2), slate);
    EXPECT_EQ(At(4, 2), slate);
}

// Cut off from the top, a slate falls once, as one item, with its three cells emptied.
TEST_F(SlateItemsTest, ACutOffSlateFallsOnce) {
    Start(KindLevel(11, {{T::None, T::None, T::None, T::BubbleRed},
                         {T::None, T::None, T::None, T::BubbleBlue},
                         {T::None, T::None, T::None, T::Slate}}));
    Item* slate = At(3, 2);
    ASSERT_NE(slate, nullptr);
    const ItemToken token(slate);
    At(3, 1)->Eliminate(false, true);
    Match().DropFloatingGroups(true);
    BubbleGrid* grid = Match().Grid();
    EXPECT_EQ(grid->GetFallCount(), 1);
    EXPECT_TRUE(slate->IsDropping());
    for (int c : {2, 3, 4}) EXPECT_EQ(At(c, 2), nullptr) << c;
    EXPECT_TRUE(Settle());
    EXPECT_FALSE(token);
    EXPECT_EQ(grid->GetFallCount(), 0);
    EXPECT_EQ(grid->GetLockCount(), 0);
}

}  // namespace
