// Chameleons follow the shooter's bubble; clone bubbles copy the colour of a group popping
// beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ParticleMgr.h"
#include "core/ResRef.h"
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "items/ChameleonItems.h"
#include "match/ShootManager.h"
#include "tests/match/ShooterTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;
using C = BubbleColor;

int Heard(const std::string& clip) {
    eng::NullAudioBackend* audio = eng::Audio::nullBackend();
    if (!audio) return 0;
    auto heard = audio->Heard();
    return static_cast<int>(std::count(heard.begin(), heard.end(), clip));
}

eng::SpritePtr ShownSprite(Item* item) {
    eng::Node* sp = item && item->GetShowPart() ? item->GetShowPart()->Find("sp") : nullptr;
    auto* sr = sp ? sp->GetComponent<eng::SpriteRenderer>() : nullptr;
    return sr ? sr->sprite.value() : nullptr;
}

bool EffectShown(Item* item) {
    eng::Node* effect = item && item->GetShowPart() ? item->GetShowPart()->Find("effect") : nullptr;
    return effect && effect->activeSelf();
}

class ChameleonTest : public shootertest::ShooterTest {
protected:
    // The queue's second slot holds a bubble of the colour (the queue has at least two).
    static void LoadSecond(C colour) {
        std::vector<Item*>& queue = ShootManager::Instance().GetQueue();
        ASSERT_GE(queue.size(), 2u);
        Item* item = ItemMgr::CreateItemInCell(GameUtil::ToBubbleType(static_cast<int>(colour)), nullptr);
        if (eng::Node* view = item->GetView()) {
            view->SetParent(MatchLogic::Instance().Shooter(), false);
            ShootManager::Instance().PlaceInSlot(view, 1);
        }
        ItemPool::Recycle(queue[1]);
        queue[1] = item;
    }
    static void Swap() {
        ShootManager::Instance().Switch();
        WaitQueue();
    }
    // Lets every sound played so far end, so that the next one is heard again.
    static void Quiet() { testenv::Step(90); }
    Item* At(int c, int r) { return Cell(c, r)->GetItem(); }
};

TEST_F(ChameleonTest, ChameleonsTakeTheShootersColourWithASoundWhenTheyChange) {
    // A board whose shooter stays out of it: the notices come from the test alone.
    BubbleGrid* grid = Build(KindLevel(5, {{T::BubbleYellow}}));
    MatchLogic::Instance().SkipStartSequence();
    ShootManager::Instance().StopUpdate();
    testenv::Step(2);
    Item* red = ItemMgr::CreateItemInCell(T::ChameleonRed, grid->GetCell(1, 0));
    Item* blue = ItemMgr::CreateItemInCell(T::ChameleonBlue, grid->GetCell(2, 0));
    Item* plain = ItemMgr::CreateItemInCell(T::Chameleon, grid->GetCell(3, 0));
    ASSERT_TRUE(red && blue && plain);
    const int before = Heard("KTV_SOUND_CHANGE_COLOR");
    // They start in their kind's colour, the plain one colourless.
    EXPECT_EQ(red->GetColor(), C::Red);
    EXPECT_EQ(blue->GetColor(), C::Blue);
    EXPECT_EQ(plain->GetColor(), C::None);
    EXPECT_EQ(ShownSprite(plain), ResRef::GetSprite(SpriteName::KTV_ITEM_BUBBLE_RANDOM_CHAMELEON_NONE));
    EXPECT_FALSE(BubbleItem::MatchesColor(plain, C::Red));

    // The shooter's bubble is blue: the red and the plain one change, the blue one does not.
    Item* loaded = ItemMgr::CreateItemInCell(T::BubbleBlue, nullptr);
    MatchLogic::Instance()._notifyShooterBubble(loaded);
    EXPECT_EQ(red->GetColor(), C::Blue);
    EXPECT_EQ(plain->GetColor(), C::Blue);
    EXPECT_EQ(blue->GetColor(), C::Blue);
    EXPECT_EQ(ShownSprite(red), ResRef::GetSprite(SpriteName::KTV_ITEM_BUBBLE_RANDOM_CHAMELEON_BLUE));
    EXPECT_TRUE(BubbleItem::MatchesColor(red, C::Blue));
    EXPECT_TRUE(EffectShown(red));
    EXPECT_TRUE(EffectShown(plain));
    EXPECT_FALSE(EffectShown(blue));
    // Chameleons changing together are heard as one sound.
    EXPECT_EQ(Heard("KTV_SOUND_CHANGE_COLOR"), before + 1);
    // The sparkle shows for a second.
    testenv::Step(70);
    EXPECT_FALSE(EffectShown(red));
    // The same colour again: no change, no sound; no bubble given: nothing.
    MatchLogic::Instance()._notifyShooterBubble(loaded);
    MatchLogic::Instance()._notifyShooterBubble(nullptr);
    EXPECT_EQ(red->GetColor(), C::Blue);
    EXPECT_EQ(Heard("KTV_SOUND_CHANGE_COLOR"), before + 1);
    EXPECT_FALSE(EffectShown(red));
    ItemPool::Recycle(loaded);
}

TEST_F(ChameleonTest, ASwapInTheShooterRecoloursThem) {
    Play(KindLevel(5, {{T::ChameleonRed, T::BubbleYellow, T::Chameleon}}));
    WaitQueue();
    // Red in the launch slot, blue behind it.
    LoadColor(C::Red);
    LoadSecond(C::Blue);
    ShootManager::Instance().NotifyCurrentBubble();
    Item* first = At(0, 0);
    Item* second = At(2, 0);
    EXPECT_EQ(first->GetColor(), C::Red);
    EXPECT_EQ(second->GetColor(), C::Red);
    Quiet();
    const int before = Heard("KTV_SOUND_CHANGE_COLOR");
    Swap();
    EXPECT_EQ(ShootManager::Instance().GetCurrentColor(), C::Blue);
    EXPECT_EQ(first->GetColor(), C::Blue);
    EXPECT_EQ(second->GetColor(), C::Blue);
    EXPECT_EQ(Heard("KTV_SOUND_CHANGE_COLOR"), before + 1);
    Quiet();
    Swap();
    EXPECT_EQ(first->GetColor(), C::Red);
    EXPECT_EQ(Heard("KTV_SOUND_CHANGE_COLOR"), before + 2);
}

TEST_F(ChameleonTest, WhileABoosterIsLoadedTheyAreColourless) {
    Play(KindLevel(5, {{T::ChameleonRed, T::BubbleRed, T::BubbleRed}}));
    WaitQueue();
    LoadColor(C::Red);
    ShootManager::Instance().NotifyCurrentBubble();
    Item* chameleon = At(0, 0);
    ASSERT_EQ(chameleon->GetColor(), C::Red);
    ShootManager::Instance().UseProp(MatchPropKind::Bomb, true, true);
    EXPECT_EQ(chameleon->GetColor(), C::None);
    EXPECT_EQ(ShownSprite(chameleon), ResRef::GetSprite(SpriteName::KTV_ITEM_BUBBLE_RANDOM_CHAMELEON_NONE));
    EXPECT_FALSE(BubbleItem::MatchesColor(chameleon, C::Red));
    // Put back: the bubble's colour again.
    ShootManager::Instance().UseProp(MatchPropKind::None, false, false);
    EXPECT_EQ(chameleon->GetColor(), C::Red);
}

class CloneTest : public boardtest::BoardTest {
protected:
    MatchLogic& M() { return MatchLogic::Instance(); }
    Item* At(int c, int r) { return M().Grid()->GetCell(c, r)->GetItem(); }
};

TEST_F(CloneTest, ACloneBesideARedPopBecomesARedBubbleToCollect) {
    BubbleGrid* grid =
        Build(KindLevel(5, {{T::BubbleRed, T::BubbleRed, T::BubbleClone, T::BubbleYellow, T::BubbleYellow}, {}}));
    // The clone counts for the Bubble goal but is not one of the board's goal items.
    EXPECT_EQ(M().TargetLeft(), 4);
    EXPECT_EQ(At(2, 0)->GetCollectType(), CollectType::Bubble);
    Item* shot = ItemMgr::PutItem(ItemMgr::CreateItemInCell(T::BubbleRed, nullptr), grid->GetCell(0, 1));
    shot->OnAttached({0, 1});
    Item* copied = At(2, 0);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetItemType(), T::BubbleRed);
    EXPECT_EQ(At(0, 0), nullptr);
    // 4, one more for the shot, three collected, and one more to collect for the copy.
    EXPECT_EQ(M().TargetLeft(), 3);
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_BUBBLE_CLONE));
    testenv::Step(30);
    EXPECT_EQ(grid->GetLockCount(), 0);
    // It is a red bubble now: a yellow pop beside it later copies nothing.
    EXPECT_FALSE(copied->OnNearMatch(C::Yellow));
    EXPECT_EQ(At(2, 0), copied);
    EXPECT_EQ(copied->GetItemType(), T::BubbleRed);
}

TEST_F(CloneTest, ACloneStaysForNoColourAndABlastedOneCountsNothing) {
    BubbleGrid* grid = Build(KindLevel(3, {{T::BubbleClone, T::BubbleRed}}));
    Item* clone = At(0, 0);
    EXPECT_FALSE(grid->GetCell(0, 0)->GetItem()->OnNearMatch(C::None));
    EXPECT_EQ(At(0, 0), clone);
    // Not part of a group and no reaction to hits.
    EXPECT_FALSE(BubbleItem::MatchesColor(clone, C::Red));
    EXPECT_FALSE(clone->OnHit(C::Red));
    EXPECT_EQ(At(0, 0), clone);

    const int left = M().TargetLeft();
    grid->GetCell(0, 0)->Blast();
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(M().TargetLeft(), left);
    EXPECT_EQ(M().TurnEliminations(), 1);
    EXPECT_EQ(M().Score(), 10);
}

}  // namespace
