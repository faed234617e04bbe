// Ice and iron take a number of hits; tribuli swallow coloured bubbles that land beside them;
// stone gives way to blasts, rock only to a fall.
#include <gtest/gtest.h>

#include <vector>

#include "board/ItemPool.h"
#include "core/ResRef.h"
#include "engine/render/SpriteRenderer.h"
#include "items/HitCountItem.h"
#include "items/TribulusItem.h"
#include "tests/board/ObstacleTestKit.h"

namespace {

using T = ItemType;
using obstacletest::ObstacleTest;

// An item expected to go is held in an ItemToken, which turns false once that use ends. A raw
// pointer would still compare equal if the pool handed the same object out again.
class ObstacleItemsTest : public ObstacleTest {
protected:
    // Null when the cell holds no hit-count item, so a null result can mean it broke or that
    // another kind sits there.
    HitCountItem* Hits(int c, int r) const { return dynamic_cast<HitCountItem*>(At(c, r)); }
    // Looks at the first renderer only and yields the bare sprite pointer, so the checks compare
    // identity with the sprite ResRef hands out, not its looks.
    const eng::Sprite* SpriteOf(Item* item) const {
        return item->GetSpriteRenderers().empty() ? nullptr : item->GetSpriteRenderers()[0]->sprite.get();
    }
};

// ---- Hit counts ----

TEST_F(ObstacleItemsTest, IceCracksThenBreaksAndEachLandingTakesTheShot) {
    StartWith(7, 3, {{0, 0, {T::BubbleBlue}}, {1, 0, {T::IceBubble2}}});
    ASSERT_EQ(Hits(1, 0)->HitsLeft(), 2);
    EXPECT_EQ(SpriteOf(At(1, 0)), ResRef::GetSprite(SpriteName::KTV_ITEM_ICE_BUBBLE_02).get());
    // (2,0) touches the ice at (1,0), so this landing takes one hit, 2 to 1, and uses up the shot.
    ItemToken first(Land(T::BubbleRed, 2, 0));
    ASSERT_NE(Hits(1, 0), nullptr);
    EXPECT_EQ(Hits(1, 0)->HitsLeft(), 1);
    EXPECT_EQ(SpriteOf(At(1, 0)), ResRef::GetSprite(SpriteName::KTV_ITEM_ICE_BUBBLE_01).get());
    EXPECT_TRUE(first);
    testenv::Step(1);
    EXPECT_FALSE(first);  // the landed bubble goes a frame later
    EXPECT_TRUE(Settle());
    // The same cell can be used again only because the first shot has left it; this hit takes the
    // ice from 1 to 0.
    ItemToken second(Land(T::BubbleRed, 2, 0));
    EXPECT_EQ(At(1, 0), nullptr);
    testenv::Step(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(Settle());
}

TEST_F(ObstacleItemsTest, OneShotBesideTwoIceBubblesCracksBothAndGoesOnce) {
    // This empty board serves only to find which cell lies right of (2,0); its coordinates are
    // read before StartWith sets up the board under test.
    BubbleGrid* probe = Build(boardtest::EmptyLevel(7, 3, true));
    ASSERT_NE(probe, nullptr);
    BubbleCell* right = probe->GetCell(2, 0)->GetNeighbour(HexDir::Right);
    StartWith(7, 3, {{1, 0, {T::IceBubble2}}, {right->Column, right->Row, {T::IceBubble2}}});
    const int eliminations = Match().TurnEliminations();
    ItemToken shot(Land(T::BubbleRed, 2, 0));
    EXPECT_EQ(Hits(1, 0)->HitsLeft(), 1);
    EXPECT_EQ(Hits(3, 0)->HitsLeft(), 1);
    testenv::Step(2);
    EXPECT_FALSE(shot);
    // Both ice bubbles use up the same shot, yet its removal counts once: +1, not +2.
    EXPECT_EQ(Match().TurnEliminations(), eliminations + 1);
    EXPECT_TRUE(Settle());
}

TEST_F(ObstacleItemsTest, BlastsBreakIceWholeAndDentIronTwice) {
    StartWith(7, 3, {{0, 0, {T::IceBubble2}}, {2, 0, {T::IronBall}}, {4, 0, {T::BubbleBlue}}});
    // A landing takes one hit, but a blast removes the ice with both hits still left.
    Cell(0, 0)->Blast();
    EXPECT_EQ(At(0, 0), nullptr);
    // Shots, matches and neighbours' eliminations leave the iron ball alone.
    Land(T::BubbleRed, 3, 0);
    // The cell's hooks are called directly, so no real match or elimination has to be set up
    // around the ball.
    Cell(2, 0)->OnNearMatch(BubbleColor::Red);
    Cell(2, 0)->OnNeighbourEliminated();
    EXPECT_TRUE(Settle());
    ASSERT_NE(Hits(2, 0), nullptr);
    EXPECT_EQ(Hits(2, 0)->HitsLeft(), 2);
    EXPECT_EQ(SpriteOf(At(2, 0)), ResRef::GetSprite(SpriteName::KTV_ITEM_IRON_BALL_2).get());
    Cell(2, 0)->Blast();
    ASSERT_NE(Hits(2, 0), nullptr);
    EXPECT_EQ(SpriteOf(At(2, 0)), ResRef::GetSprite(SpriteName::KTV_ITEM_IRON_BALL_1).get());
    Cell(2, 0)->Blast();
    EXPECT_EQ(At(2, 0), nullptr);
    EXPECT_TRUE(Settle());
}

TEST_F(ObstacleItemsTest, DamageBeyondTheHitsLeftEndsAtZero) {
    StartWith(7, 3, {{0, 0, {T::IronBall}}, {2, 0, {T::IceBubble2}}});
    struct Hit {
        int c, n;
    };
    // Five damage on two hits, then three on two: plain subtraction would leave -3 and -1, while
    // the count must stop at 0.
    for (Hit h : {Hit{0, 5}, Hit{2, 3}}) {
        HitCountItem* item = Hits(h.c, 0);
        ASSERT_NE(item, nullptr);
        ItemToken use(item);
        item->Damage(h.n);
        EXPECT_FALSE(use);
        EXPECT_EQ(item->HitsLeft(), 0);
        EXPECT_EQ(At(h.c, 0), nullptr);
    }
    EXPECT_TRUE(Settle());
}

// ---- Tribuli, stone and rock ----

TEST_F(ObstacleItemsTest, AnArmedTribulusSwallowsAColourShotAFrameLater) {
    StartWith(7, 3, {{0, 0, {T::BubbleBlue}}, {1, 0, {T::IronTribulus}}});
    // Swallowing is not an elimination, so the score and the turn's count must both come out
    // unchanged.
    const int score = Match().Score(), eliminations = Match().TurnEliminations();
    Item* shot = Land(T::BubbleRed, 2, 0);
    ItemToken use(shot);
    // Read after the landing, which changes the count itself, so the +1 expected below belongs to
    // the swallowing alone.
    const int landed = Collects(CollectType::Bubble);  // a landing adds a bubble to the goal
    testenv::Step(1);
    // The shot has left its cell but is still in use until its shrinking ends, within the next 20
    // frames.
    ASSERT_TRUE(use);
    EXPECT_EQ(At(2, 0), nullptr);  // out of its cell, shrinking
    testenv::Step(20);
    EXPECT_FALSE(use);
    EXPECT_EQ(Collects(CollectType::Bubble), landed + 1);
    EXPECT_EQ(Match().Score(), score);
    EXPECT_EQ(Match().TurnEliminations(), eliminations);
    EXPECT_NE(At(1, 0), nullptr);
    EXPECT_TRUE(Settle());
}

TEST_F(ObstacleItemsTest, BoostersAndColourlessItemsStayBesideATribulus) {
    StartWith(7, 3, {{0, 0, {T::BubbleBlue}}, {1, 0, {T::IronTribulus}}, {4, 0, {T::BubbleBlue}}});
    Item* none = Land(T::BubbleNone, 2, 0);
    testenv::Step(20);
    EXPECT_EQ(At(2, 0), none);
    EXPECT_TRUE(Settle());
    // A key is no colour bubble either.
    StartWith(7, 3, {{0, 0, {T::BubbleBlue}}, {1, 0, {T::IronTribulus}}});
    Item* key = ItemMgr::CreateItemInCell(T::ChainKey, Cell(2, 0));
    // The key was put in its cell without a landing, so the tribulus has to be told of the touch
    // by hand.
    Cell(1, 0)->OnTouchedByShot(key);
    testenv::Step(20);
    EXPECT_EQ(At(2, 0), key);
    EXPECT_TRUE(Settle());
}

TEST_F(ObstacleItemsTest, AClosedWoodenTribulusOpensAfterTheFirstShot) {
    StartWith(7, 3, {{0, 0, {T::BubbleBlue}}, {1, 0, {T::WoodenTribulusClose}}, {5, 0, {T::BubbleBlue}}});
    auto* wood = dynamic_cast<WoodenTribulusItem*>(At(1, 0));
    ASSERT_NE(wood, nullptr);
    EXPECT_FALSE(wood->IsOpen());
    EXPECT_EQ(SpriteOf(wood), ResRef::GetSprite(SpriteName::KTV_ITEM_WOODEN_TRIBULUS_CLOSE).get());
    // Turn is used instead of Land because the tribulus flips with the turn: the shot meets it
    // closed and stays, and only then does it open.
    Turn(T::BubbleRed, 2, 0);
    EXPECT_NE(At(2, 0), nullptr);  // refused
    EXPECT_TRUE(wood->IsOpen());
    EXPECT_EQ(SpriteOf(wood), ResRef::GetSprite(SpriteName::KTV_ITEM_WOODEN_TRIBULUS_OPEN).get());
    // The refused red still fills (2,0), so the second shot needs another cell touching the
    // tribulus.
    BubbleCell* below = Cell(1, 0)->GetNeighbour(HexDir::RightDown);
    const int before = Collects(CollectType::Bubble);
    Turn(T::BubbleYellow, below->Column, below->Row);
    EXPECT_EQ(below->GetItem(), nullptr);  // taken
    EXPECT_FALSE(wood->IsOpen());
    // With a count of 5 before the shot, the landing makes it 4 and the swallowing 5 again.
    EXPECT_EQ(Collects(CollectType::Bubble), before - 1 + 1);  // landed, then taken
}

TEST_F(ObstacleItemsTest, ABlastRemovesAStoneButNotARockOrATribulus) {
    // All four sit in the top row, which holds on by itself, so losing the stone cannot bring the
    // others down.
    StartWith(7, 3, {{0, 0, {T::StoneItem}}, {1, 0, {T::Rock}}, {2, 0, {T::IronTribulus}}, {3, 0, {T::WoodenTribulusOpen}}});
    for (int c = 0; c < 4; ++c) Cell(c, 0)->Blast();
    EXPECT_EQ(At(0, 0), nullptr);
    for (int c = 1; c < 4; ++c) EXPECT_NE(At(c, 0), nullptr) << c;
    EXPECT_TRUE(Settle());
}

}  // namespace
