// Half bubbles: the colour turn in a popping group, hits and blasts, and the random half.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ItemTraits.h"
#include "board/ParticleMgr.h"
#include "core/RandomUtil.h"
#include "core/ResRef.h"
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "items/HalfBubbleItems.h"
#include "tests/board/BoardTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;
using C = BubbleColor;

// A missing null backend reads as 0 plays, the same as silence.
int Heard(const std::string& clip) {
    eng::NullAudioBackend* audio = eng::Audio::nullBackend();
    if (!audio) return 0;
    auto heard = audio->Heard();
    return static_cast<int>(std::count(heard.begin(), heard.end(), clip));
}

// Goes from item to show part to the named child to its SpriteRenderer and gives null at the first
// link that is missing, so a half without its node is reported as a mismatch and nothing null is
// dereferenced.
eng::SpritePtr HalfSprite(Item* item, const char* side) {
    eng::Node* node = item && item->GetShowPart() ? item->GetShowPart()->Find(side) : nullptr;
    auto* sr = node ? node->GetComponent<eng::SpriteRenderer>() : nullptr;
    return sr ? sr->sprite.value() : nullptr;
}

class HalfBubbleTest : public boardtest::BoardTest {
protected:
    MatchLogic& M() { return MatchLogic::Instance(); }
    // Null means an empty cell. The cell itself must exist, since its pointer is used unchecked.
    Item* At(int c, int r) { return M().Grid()->GetCell(c, r)->GetItem(); }
    // Stands in for a flown shot: the item is created without a cell, put into the grid, and told
    // by hand that it has attached, which is what sets off the match. The pops are done when this
    // returns, so the returned pointer may be to an item already gone from the board, as with the
    // red shot at (3, 0) below.
    Item* Land(ItemType type, int c, int r) {
        Item* shot = ItemMgr::PutItem(ItemMgr::CreateItemInCell(type, nullptr), M().Grid()->GetCell(c, r));
        if (shot) shot->OnAttached({0, 1});
        return shot;
    }
};

TEST_F(HalfBubbleTest, InARedGroupARedYellowHalfTurnsYellowScoredButNoElimination) {
    Build(KindLevel(5, {{T::BubbleRed, T::BubbleHalfRedYellow, T::BubbleRed}, {}}));
    ASSERT_EQ(M().TargetLeft(), 3);
    // The red shot beside the right red: the group runs through the half to the left red.
    Land(T::BubbleRed, 3, 0);
    // Read from the grid again, because turning may put a different item into the cell.
    Item* turned = At(1, 0);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->GetItemType(), T::BubbleYellow);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(2, 0), nullptr);
    EXPECT_EQ(At(3, 0), nullptr);
    EXPECT_EQ(Heard("KTV_SOUND_CHANGE_COLOR"), 1);
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_BUBBLE_CLONE));
    // Three pops and the turn, each scored 10; only the pops count as eliminations.
    EXPECT_EQ(M().Score(), 40);
    EXPECT_EQ(M().TurnEliminations(), 3);
    // The shot added one, the three reds were collected: the yellow is left.
    EXPECT_EQ(M().TargetLeft(), 1);
    // Any lock the pops took on the grid has to be released within these 30 steps.
    testenv::Step(30);
    EXPECT_EQ(M().Grid()->GetLockCount(), 0);
}

TEST_F(HalfBubbleTest, AHitTurnsItOnlyByOneOfItsColours) {
    struct Case {
        C hit;
        ItemType after;  // None: unchanged
    } cases[] = {{C::Red, T::BubbleYellow}, {C::Yellow, T::BubbleRed}, {C::Blue, T::None}, {C::None, T::None}};
    // Each colour gets a fresh board, since a half that has turned is no longer a half and could
    // not take the next hit.
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.hit));
        Build(KindLevel(3, {{T::BubbleHalfRedYellow}}));
        Item* half = At(0, 0);
        EXPECT_TRUE(half->OnHit(c.hit));  // handled either way
        Item* now = At(0, 0);
        ASSERT_NE(now, nullptr);
        if (c.after == T::None) {
            // The same pointer and the same kind: the item was neither replaced nor changed in
            // place.
            EXPECT_EQ(now, half);
            EXPECT_EQ(now->GetItemType(), T::BubbleHalfRedYellow);
        } else {
            EXPECT_EQ(now->GetItemType(), c.after);
        }
        // Both kinds are colour bubbles: the goal count stays.
        EXPECT_EQ(M().TargetLeft(), 1);
        M().ClearMatch(false);
    }
}

TEST_F(HalfBubbleTest, ABlastedHalfPopsSilentlyAndCountsOneBubble) {
    Build(KindLevel(3, {{T::BubbleHalfBlueGreen, T::BubbleRed}}));
    ASSERT_EQ(M().TargetLeft(), 2);
    // A blast carries no colour, so there is no half to keep: the whole bubble goes, as one
    // elimination worth 10 points.
    M().Grid()->GetCell(0, 0)->Blast();
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(M().TargetLeft(), 1);
    EXPECT_EQ(M().TurnEliminations(), 1);
    EXPECT_EQ(M().Score(), 10);
    EXPECT_EQ(Heard("KTV_SOUND_CHANGE_COLOR"), 0);
    EXPECT_EQ(Heard("KTV_SOUND_BUBBLE_ELIMINATE"), 0);
    // Together with the two sound counts this makes up the silence: no effect pool was set up for
    // either of the half's colours.
    EXPECT_FALSE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_ITEM_BUBBLE_BLUE));
    EXPECT_FALSE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_ITEM_BUBBLE_GREEN));
}

TEST_F(HalfBubbleTest, TheRandomHalfDrawsTwoDifferentColoursByWeight) {
    struct Case {
        std::vector<ShootWeight> table;
        std::map<ItemType, double> share;  // the kinds made, and how often
    } cases[] = {
        {{{T::BubbleRed, 5}, {T::BubbleYellow, 5}}, {{T::BubbleHalfRedYellow, 0.5}, {T::BubbleHalfYellowRed, 0.5}}},
        // The first colour by weight from the whole table, the second from the rest.
        {{{T::BubbleRed, 8}, {T::BubbleBlue, 1}, {T::BubbleGreen, 1}},
         {{T::BubbleHalfRedBlue, 0.4}, {T::BubbleHalfRedGreen, 0.4}, {T::BubbleHalfBlueRed, 0.089},
          {T::BubbleHalfGreenRed, 0.089}, {T::BubbleHalfBlueGreen, 0.011}, {T::BubbleHalfGreenBlue, 0.011}}},
    };
    constexpr int kDraws = 1000;
    for (const Case& c : cases) {
        Build(KindLevel(3, {{T::BubbleRed}}, c.table));
        // Seeded after the build, so that random numbers used while building cannot shift the
        // draws.
        RandomUtil::SetSeed(11);
        std::map<ItemType, int> made;
        for (int i = 0; i < kDraws; ++i) {
            // With a null cell the half belongs to no board, so the loop has to hand it back to
            // the pool itself.
            Item* half = ItemMgr::CreateItemInCell(T::BubbleHalfRandom, nullptr);
            ASSERT_NE(half, nullptr);
            // The kind is already the drawn one here, not BubbleHalfRandom.
            ++made[half->GetItemType()];
            EXPECT_NE(half->GetHalfColor1(), half->GetHalfColor2());
            ItemPool::Recycle(half);
        }
        // The first loop catches kinds that should never be made, the second the listed kinds that
        // come too rarely or too often.
        for (const auto& [kind, n] : made) {
            EXPECT_TRUE(c.share.count(kind)) << ToString(kind) << " made " << n << " times";
        }
        for (const auto& [kind, share] : c.share) {
            // The margin is 50 draws: a share of 0.4 passes from 350 to 450. A listed kind that
            // was never drawn reads as 0, because the map's operator[] adds it.
            EXPECT_NEAR(made[kind], share * kDraws, 0.05 * kDraws) << ToString(kind);
        }
        M().ClearMatch(false);
    }
}

TEST_F(HalfBubbleTest, ARandomHalfOfAOneColourTableIsNotMade) {
    // Has to exist before the build, which already logs the first failure.
    testenv::LogCapture log;
    // Red takes the first draw and leaves nothing for the second colour, so the cell stays empty
    // while the rest of the row is still built.
    BubbleGrid* grid = Build(KindLevel(3, {{T::BubbleHalfRandom, T::BubbleRed}}, {{T::BubbleRed, 1}}));
    EXPECT_EQ(grid->GetCell(0, 0)->GetItem(), nullptr);
    EXPECT_NE(grid->GetCell(1, 0)->GetItem(), nullptr);
    EXPECT_EQ(log.Count("MachLogic.GetRandomHalfBubbleType failed, default shoot weight config not enough"), 1);
    EXPECT_EQ(ItemMgr::CreateItemInCell(T::BubbleHalfRandom, grid->GetCell(0, 0)), nullptr);
    EXPECT_EQ(grid->GetCell(0, 0)->GetItem(), nullptr);
    // The count runs on from the build: one line from there and one from the direct call above.
    EXPECT_EQ(log.Count("default shoot weight config not enough"), 2);
    // That line says it all: nothing more from the pools.
    EXPECT_EQ(log.Count("unsupport type"), 0);
}

TEST_F(HalfBubbleTest, EachHalfShowsItsColourAndTheEditorTheRandomHalves) {
    BubbleGrid* grid = Build(KindLevel(3, {{T::BubbleHalfCyanPink}}));
    Item* half = grid->GetCell(0, 0)->GetItem();
    // The first colour in the kind's name is the left half, the second the right.
    EXPECT_EQ(HalfSprite(half, "left"), ResRef::GetSprite(SpriteName::KTV_ITEM_HALF_CYAN_LEFT));
    EXPECT_EQ(HalfSprite(half, "right"), ResRef::GetSprite(SpriteName::KTV_ITEM_HALF_PINK_RIGHT));
    // In the editor the random kind is kept as it is instead of being drawn into two colours, so a
    // level can be edited with it in place.
    M().EnterEditor();
    Item* random = ItemMgr::CreateItemInCell(T::BubbleHalfRandom, grid->GetCell(1, 0));
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->GetItemType(), T::BubbleHalfRandom);
    EXPECT_EQ(HalfSprite(random, "left"), ResRef::GetSprite(SpriteName::KTV_ITEM_HALF_RANDOM_LEFT));
    EXPECT_EQ(HalfSprite(random, "right"), ResRef::GetSprite(SpriteName::KTV_ITEM_HALF_RANDOM_RIGHT));
    // A random half hit by any colour stays as it is.
    EXPECT_TRUE(random->OnHit(C::Red));
    EXPECT_EQ(grid->GetCell(1, 0)->GetItem(), random);
}

}  // namespace
