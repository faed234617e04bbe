// Gems are collected where their group falls; eggs break a frame after a shot of their colour
// lands beside them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ParticleMgr.h"
#include "core/ZEventSystem.h"
#include "items/GemEggItems.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;
using C = BubbleColor;

// One OnChangeCollectCount event as the listener in SetUp stores it, so a test can check how often
// a collection was reported as well as what it said.
struct Collected {
    CollectType kind;
    int n, extra;
};

class GemEggTest : public matchtest::TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        // Registered after the base SetUp, with the fixture as owner. The three fields come from
        // event arguments 1 to 3; argument 0 is not kept. The list grows over the whole test,
        // since nothing here empties it between two boards.
        ZEventSystem::Regist(EventType::OnChangeCollectCount, this, ZeventHandler(this, [this](const EventArgs& args) {
                                 collected.push_back({EventArg<CollectType>(args, 1), EventArg<int>(args, 2),
                                                      EventArg<int>(args, 3)});
                             }));
    }
    // Null means an empty cell. The cell itself must exist on the board, because it is
    // dereferenced unchecked.
    Item* At(int c, int r) { return Match().Grid()->GetCell(c, r)->GetItem(); }
    // Stands in for a fired shot: the item is made without a cell, put into its target, and then
    // told it has attached, which is what starts matches and egg reactions. If PutItem yields
    // null, OnAttached is skipped and null is returned.
    Item* Land(ItemType type, int c, int r) {
        Item* shot = ItemMgr::PutItem(ItemMgr::CreateItemInCell(type, nullptr), Match().Grid()->GetCell(c, r));
        if (shot) shot->OnAttached({0, 1});
        return shot;
    }
    // Takes the level by value, so the goal is set on a copy and the caller's level keeps its own.
    static LevelData GemGoal(LevelData level) {
        level.CollectType = CollectType::Gem;
        return level;
    }
    std::vector<Collected> collected;
};

TEST_F(GemEggTest, AGemInAFallingGroupPopsInPlaceWithItsColourIndex) {
    // Two reds and a blue gem hang from the yellow pair only.
    Build(GemGoal(KindLevel(5, {{T::BubbleYellow, T::BubbleYellow},
                                {T::BubbleRed, T::GemBlue},
                                {T::None, T::BubbleRed}})));
    ASSERT_EQ(Match().TargetLeft(), 1);
    // The shot makes three yellows in a row, (0,0) to (2,0). Popping them leaves the second and
    // third rows with nothing to hang from.
    Land(T::BubbleYellow, 2, 0);
    // Stops on the first frame without the gem, so the score below is read before the reds have
    // landed; 30 frames is the limit if the gem stays.
    for (int i = 0; i < 30 && At(1, 1); ++i) testenv::Step(1);
    EXPECT_EQ(At(1, 1), nullptr);
    EXPECT_EQ(At(0, 1), nullptr);  // falling
    // The gem counted where it was: Gem goal, its colour index, the elimination score.
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].kind, CollectType::Gem);
    EXPECT_EQ(collected[0].n, 1);
    EXPECT_EQ(collected[0].extra, 2);
    EXPECT_EQ(Match().TargetLeft(), 0);
    // Three yellows at 10 each plus 10 for the gem make 40. The same four items make up the turn's
    // eliminations; the falling reds are not among them.
    EXPECT_EQ(Match().Score(), 3 * 10 + 10);
    EXPECT_EQ(Match().TurnEliminations(), 4);
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_PURE_BUBBLE));
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_ITEM_BUBBLE_BLUE));
    // The two reds land with their drop score.
    testenv::Step(120);
    EXPECT_EQ(Match().Score(), 40 + 2 * 20);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
    EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
}

TEST_F(GemEggTest, GemsReportTheirColourIndexAndRefuseAReplacementWithoutForce) {
    const ItemType gems[] = {T::GemRed, T::GemYellow, T::GemBlue, T::GemGreen, T::GemPurple, T::GemPink, T::GemCyan};
    // The array order is the expected index, so GemRed is 0 and GemBlue is 2, the value seen in
    // the falling test. These gems have no cell, so each is recycled by hand.
    for (int i = 0; i < 7; ++i) {
        auto* gem = dynamic_cast<GemRandomItem*>(ItemMgr::CreateItemInCell(gems[i], nullptr));
        ASSERT_NE(gem, nullptr);
        EXPECT_EQ(gem->GetCollectExtra(), i) << ToString(gems[i]);
        ItemPool::Recycle(gem);
    }
    // The two GemRed rows differ in force alone: without it Replace gives null and the gem stays
    // in its cell. The other kinds give way unforced.
    struct Case {
        ItemType kind;
        bool force, replaced;
    } cases[] = {
        {T::GemRed, false, false}, {T::GemRed, true, true},      {T::EasterEggRed, false, true},
        {T::BubbleRed, false, true}, {T::BubbleHalfRedBlue, false, true}, {T::BubbleClone, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.kind));
        Build(KindLevel(3, {{c.kind}}));
        Item* before = At(0, 0);
        Item* after = before->Replace(T::BubbleYellow, c.force);
        EXPECT_EQ(after != nullptr, c.replaced);
        EXPECT_EQ(At(0, 0)->GetItemType(), c.replaced ? T::BubbleYellow : c.kind);
        Match().ClearMatch(false);
    }
}

TEST_F(GemEggTest, AnEggBreaksAFrameAfterAShotOfItsColourLandsTakingTheShot) {
    // In the first case egg and shot make two blues, too few to pop, so the shot is still there
    // until the egg takes it. In the second the two further blues complete the group and the shot
    // goes at once. The third has no match and must change nothing.
    struct Case {
        const char* what;
        std::vector<ItemType> row;
        ItemType shot;
        bool breaks;
        bool shotPopsAtOnce;
    } cases[] = {
        {"a blue shot alone beside a blue egg", {T::EasterEggBlue}, T::BubbleBlue, true, false},
        {"a blue shot popping its group", {T::EasterEggBlue, T::None, T::BubbleBlue, T::BubbleBlue}, T::BubbleBlue,
         true, true},
        {"a blue shot beside a red egg", {T::EasterEggRed}, T::BubbleBlue, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BubbleGrid* grid = Build(KindLevel(5, {c.row, {}}));
        const int left = Match().TargetLeft();
        Item* egg = At(0, 0);
        Item* shot = Land(c.shot, 1, 0);
        // The egg waits a frame: the shot's own match runs first, and the egg, which joins a
        // group of its colour, stays through the group's hit.
        EXPECT_EQ(At(0, 0), egg);
        EXPECT_EQ(At(1, 0) == nullptr, c.shotPopsAtOnce);
        // The lock must already be held during the egg's waiting frame, and a shot that sets
        // nothing off must not take one.
        EXPECT_EQ(grid->GetLockCount() > 0, c.breaks || c.shotPopsAtOnce);
        testenv::Step(1);
        EXPECT_EQ(At(0, 0) == nullptr, c.breaks);
        EXPECT_EQ(At(1, 0) == nullptr, c.breaks);
        if (!c.breaks) {
            EXPECT_EQ(At(1, 0), shot);
        }
        testenv::Step(30);
        EXPECT_EQ(grid->GetLockCount(), 0);
        // Eggs count for no goal: the goal moved by the bubbles alone.
        if (c.breaks && !c.shotPopsAtOnce) {
            EXPECT_EQ(Match().TargetLeft(), left);
            EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_EASTER_EGG_BLUE));
        }
        Match().ClearMatch(false);
    }
}

TEST_F(GemEggTest, AnEggLeavesAShotAloneThatCameBackFromItsPoolAsAnotherBubble) {
    BubbleGrid* grid = Build(KindLevel(5, {{T::EasterEggGreen}, {}}));
    Item* shot = Land(T::BubbleGreen, 1, 0);
    // Recycled while the egg is still waiting, so the object the egg reacted to is handed out
    // again at (3,0).
    ItemPool::Recycle(shot);
    Item* again = ItemMgr::CreateItemInCell(T::BubbleGreen, grid->GetCell(3, 0));
    // The test depends on getting the same object back: a pointer comparison alone could then not
    // tell the new bubble from the old shot.
    ASSERT_EQ(again, shot);
    testenv::Step(1);
    // The egg still breaks although its shot is gone, and the lock it held is given back below.
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(3, 0), again);
    testenv::Step(5);
    EXPECT_EQ(grid->GetLockCount(), 0);
}

TEST_F(GemEggTest, TurnsOverEveryFamilyEndWithAFreeBoard) {
    Start(GemGoal(KindLevel(7, {{T::GemRed, T::BubbleRandomRed, T::ChameleonBlue, T::BubbleHalfRedBlue, T::EasterEggRed,
                                 T::BubbleClone, T::GemBlue},
                                {T::BubbleRed, T::BubbleRed, T::BubbleBlue, T::BubbleBlue, T::BubbleRed, T::BubbleRed},
                                {}},
                      {{T::BubbleRed, 1}, {T::BubbleBlue, 1}})));
    const int goal = Match().TargetLeft();
    // One for each gem, at (0,0) and (6,0).
    ASSERT_EQ(goal, 2);
    // Turn() checks the lock count after each turn.
    Turn(T::BubbleRed, 0, 2);
    Turn(T::BubbleBlue, 3, 2);
    Turn(T::BubbleRed, 5, 2);
    Turn(T::BubbleBlue, 6, 2);
    EXPECT_GT(Match().Score(), 0);
    // A loose bound: the turns need not bring down either gem, but the count may not rise.
    EXPECT_LE(Match().TargetLeft(), goal);
    // Falls hold no lock: the last ones may still be on their way.
    testenv::Step(120);
    EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
}

}  // namespace
