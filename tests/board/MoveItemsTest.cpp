// The move items on a real board: the value they show and give, its flip on every turn step,
// the floor at 0, the replay, and that a use acts once.
#include <gtest/gtest.h>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "core/ResRef.h"
#include "engine/render/SpriteRenderer.h"
#include "items/MoveItems.h"
#include "tests/board/LightningKit.h"

namespace {

using lightningtest::T;

class MoveItemsTest : public lightningtest::LightsTest {
protected:
    void TearDown() override {
        MatchLogic::Instance().IsReplaying = false;
        LightsTest::TearDown();
    }
    AddMoveItem* Put(T kind) { return dynamic_cast<AddMoveItem*>(ItemMgr::CreateItemInCell(kind, Cell(3, 0))); }
};

TEST_F(MoveItemsTest, AMoveItemGivesItsCurrentValueOnceAndLeaves) {
    struct Case {
        const char* what;
        T kind;
        int turnSteps, movesBefore;
        bool touched, replaying;
        int want;
    } cases[] = {
        {"a plus touched at once", T::AddMove, 0, 5, true, false, 6},
        {"a plus a step later", T::AddMove, 1, 5, true, false, 4},
        {"a plus two steps later", T::AddMove, 2, 5, false, false, 6},
        {"a minus blasted at once", T::SubMove, 0, 5, false, false, 4},
        {"a minus a step later", T::SubMove, 1, 5, true, false, 6},
        {"a minus at no moves", T::SubMove, 0, 0, true, false, 0},
        {"a plus in a replay", T::AddMove, 0, 5, true, true, 5},
        {"a minus in a replay", T::SubMove, 0, 5, false, true, 5},
    };
    Build(boardtest::EmptyLevel(7, 3, true));
    MatchLogic& match = MatchLogic::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddMoveItem* item = Put(c.kind);
        ASSERT_NE(item, nullptr);
        for (int i = 0; i < c.turnSteps; ++i) item->OnTurnStep();
        match.SetMoves(c.movesBefore);
        match.IsReplaying = c.replaying;
        const ItemToken use(item);
        EXPECT_EQ(c.touched ? item->OnNeighbourAttached(nullptr) : item->OnBlast(), c.touched);
        // A second trigger of the same use in the same frame does nothing more.
        item->OnBlast();
        EXPECT_EQ(match.Moves(), c.want);
        EXPECT_FALSE(use);
        EXPECT_EQ(Cell(3, 0)->GetItem(), nullptr);
        match.IsReplaying = false;
    }
    EXPECT_EQ(Grid()->GetLockCount(), 0);
    EXPECT_EQ(Grid()->GetFallCount(), 0);
}

// The badge shows the sign it gives; shown again from its pool an item starts from its kind's
// first value, not from the one it had when it left.
TEST_F(MoveItemsTest, TheBadgeFollowsTheValueAndAReusedItemStartsAfresh) {
    Build(boardtest::EmptyLevel(7, 3, true));
    AddMoveItem* item = Put(T::AddMove);
    const auto* sp = item->GetShowPart()->Find("sp")->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(item->Value(), 1);
    EXPECT_EQ(sp->sprite.get(), ResRef::GetSprite(SpriteName::KTV_ITEM_MOVE_ADD).get());
    item->OnTurnStep();
    EXPECT_EQ(item->Value(), -1);
    EXPECT_EQ(sp->sprite.get(), ResRef::GetSprite(SpriteName::KTV_ITEM_MOVE_SUB).get());
    item->Eliminate(false, true);
    AddMoveItem* again = Put(T::AddMove);
    ASSERT_EQ(again, item);
    EXPECT_EQ(again->Value(), 1);
    EXPECT_EQ(sp->sprite.get(), ResRef::GetSprite(SpriteName::KTV_ITEM_MOVE_ADD).get());
}

}  // namespace
