// The goal objects on a real board: parrots collected where their group comes loose, roles and
// caged roles, diamonds and collectable lightning, gold coins and dragons, each with its goal
// report, sound and effect; the landed shot taken a frame later unless its cell turned busy.
// Lock and fall counts back to 0 after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ItemTraits.h"
#include "board/ParticleMgr.h"
#include "core/ResRef.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/fx/Skeleton.h"
#include "items/BubbleItem.h"
#include "items/GoalObjectItems.h"
#include "items/ParrotItems.h"
#include "items/WheelItem.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;
using CT = CollectType;

constexpr float kDt = 1.0f / 60.0f;

bool Playing(AudioName id) {
    const auto clip = ResRef::GetAudio(id);
    for (const auto& obj : SoundMgr::Instance().Objects())
        if (obj->IsPlaying && obj->Clip() == clip) return true;
    return false;
}

struct Collected {
    CollectType kind;
    int n, extra;
};

class GoalObjectTest : public matchtest::TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        ZEventSystem::Regist(EventType::OnChangeCollectCount, this, ZeventHandler(this, [this](const EventArgs& args) {
                                 collected.push_back({EventArg<CollectType>(args, 1), EventArg<int>(args, 2),
                                                      EventArg<int>(args, 3)});
                             }));
    }
    BubbleGrid* BuildGoal(CollectType goal, const std::vector<std::vector<ItemType>>& rows, int w = 7) {
        LevelData level = KindLevel(w, rows);
        level.CollectType = goal;
        collected.clear();
        return Build(level);
    }
    void ExpectBoardFree() {
        EXPECT_TRUE(Settle());
        EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
        EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
    }
    std::vector<Collected> collected;
};

// ---- Parrots ----

// A parrot of each footprint anchored at (3,2), hanging from the yellow pair of row 0 through its
// top cells (the circle, which reaches row 1) or through a yellow stem (the others), with two reds
// hanging below it. A yellow shot at (4,0) pops the yellows and the rest comes loose.
struct ParrotCase {
    ItemType kind;
    int variant;
    std::vector<std::vector<ItemType>> rows;
    std::vector<std::pair<int, int>> footprint;  // every cell the parrot covers
    std::pair<int, int> hanging;                 // a red below it
};

std::vector<ParrotCase> ParrotCases() {
    const T Y = T::BubbleYellow, R = T::BubbleRed, N = T::None;
    return {
        {T::ParrotCircle, 0,
         {{N, N, Y, Y}, {}, {N, N, N, T::ParrotCircle}, {}, {N, N, R, R}},
         {{3, 2}, {2, 2}, {4, 2}, {2, 1}, {3, 1}, {2, 3}, {3, 3}},
         {2, 4}},
        {T::ParrotDiamond, 1,
         {{N, N, Y, Y}, {N, N, Y}, {N, N, N, T::ParrotDiamond}, {}, {}, {N, N, N, R}},
         {{3, 2}, {2, 3}, {3, 3}, {3, 4}},
         {3, 5}},
        {T::ParrotTriangle, 2,
         {{N, N, Y, Y}, {N, N, Y}, {N, N, N, T::ParrotTriangle}, {}, {N, N, R}},
         {{3, 2}, {2, 3}, {3, 3}},
         {2, 4}},
        {T::ParrotCell, 3,
         {{N, N, Y, Y}, {N, N, Y}, {N, N, N, T::ParrotCell}, {N, N, N, R}},
         {{3, 2}},
         {3, 3}},
    };
}

TEST_F(GoalObjectTest, AParrotWhoseGroupComesLooseIsCountedOnceWithItsVariantAndTheRestFalls) {
    for (const ParrotCase& c : ParrotCases()) {
        SCOPED_TRACE(ToString(c.kind));
        BubbleGrid* grid = BuildGoal(CT::Bird, c.rows);
        Item* parrot = At(3, 2);
        ASSERT_NE(parrot, nullptr);
        ASSERT_EQ(parrot->GetItemType(), c.kind);
        for (auto [col, row] : c.footprint) EXPECT_EQ(At(col, row), parrot) << col << "," << row;
        EXPECT_EQ(Match().TargetLeft(), 1);
        EXPECT_EQ(ParrotCircleItem::VariantOf(parrot->GetShape()), c.variant);

        Land(T::BubbleYellow, 4, 0);
        for (int i = 0; i < 30 && At(3, 2); ++i) testenv::Step(1, kDt);
        // Counted once, not once per covered cell; gone from every cell without falling.
        ASSERT_EQ(collected.size(), 1u);
        EXPECT_EQ(collected[0].kind, CT::Bird);
        EXPECT_EQ(collected[0].n, 1);
        EXPECT_EQ(collected[0].extra, c.variant);
        EXPECT_EQ(Match().TargetLeft(), 0);
        for (auto [col, row] : c.footprint) EXPECT_EQ(At(col, row), nullptr) << col << "," << row;
        EXPECT_TRUE(parrot->IsInPool);
        EXPECT_EQ(At(c.hanging.first, c.hanging.second), nullptr);  // the red falls
        EXPECT_GT(grid->GetFallCount(), 0);
        ExpectBoardFree();
        Match().ClearMatch(false);
    }
}

TEST_F(GoalObjectTest, ABombOrALineOverAParrotLeavesIt) {
    const T R = T::BubbleRed, N = T::None;
    struct Case {
        const char* what;
        std::vector<std::vector<ItemType>> rows;
        std::pair<int, int> shot;
    } cases[] = {
        // The circle at (3,1) reaches into row 0, so it never comes loose. The bomb at (5,1) sits
        // beside its right cell; the horizon bubble there clears the parrot's row.
        {"a bubble bomb", {{R, R, R, N, N, R, R}, {N, N, N, T::ParrotCircle, N, T::BubbleBomb}, {}}, {5, 2}},
        {"a horizon bubble", {{R, R, R, N, N, R, R}, {N, N, N, T::ParrotCircle, N, T::BubbbleHorizon}, {}}, {5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildGoal(CT::Bird, c.rows);
        Item* parrot = At(3, 1);
        ASSERT_NE(parrot, nullptr);
        Land(T::BubbleBlue, c.shot.first, c.shot.second);
        EXPECT_TRUE(Settle());
        EXPECT_EQ(At(5, 1), nullptr) << "the effect went off";
        EXPECT_EQ(At(3, 1), parrot);
        EXPECT_EQ(At(2, 1), parrot);
        EXPECT_EQ(At(4, 1), parrot);
        EXPECT_TRUE(collected.empty());
        // Every footprint cell blasted again: still nothing.
        std::array<BubbleCell*, 7> cells{};
        const int n = Item::Footprint(parrot->GetShape(), Cell(3, 1), cells);
        for (int i = 0; i < n; ++i) cells[static_cast<size_t>(i)]->Blast();
        EXPECT_EQ(At(3, 1), parrot);
        EXPECT_TRUE(collected.empty());
        ExpectBoardFree();
        Match().ClearMatch(false);
    }
}

TEST_F(GoalObjectTest, AParrotOfSeveralCellsBesideAWheelKeepsItStillWithoutALock) {
    // The wheel at (5,2) hangs from the blues of row 0 through (5,1); the red at (4,2) is its left
    // neighbour, the parrot's footprint takes its right neighbour (6,2).
    struct Case {
        ItemType kind;
        std::pair<int, int> anchor;
    } cases[] = {{T::ParrotTriangle, {6, 2}}, {T::ParrotDiamond, {6, 2}}, {T::ParrotCircle, {7, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.kind));
        std::vector<std::vector<ItemType>> rows(6);
        rows[0] = std::vector<ItemType>(11, T::BubbleBlue);
        rows[1] = std::vector<ItemType>(10, T::None);
        rows[2] = std::vector<ItemType>(11, T::None);
        rows[1][5] = T::BubbleBlue;
        rows[2][4] = T::BubbleRed;
        rows[2][5] = T::Wheel;
        rows[static_cast<size_t>(c.anchor.second)][static_cast<size_t>(c.anchor.first)] = c.kind;
        BubbleGrid* grid = BuildGoal(CT::Bird, rows, 11);
        auto* wheel = dynamic_cast<WheelItem*>(At(5, 2));
        ASSERT_NE(wheel, nullptr);
        Item* red = At(4, 2);
        Item* parrot = At(c.anchor.first, c.anchor.second);
        ASSERT_EQ(At(6, 2), parrot);
        wheel->OnTurnEnd();
        EXPECT_EQ(grid->GetLockCount(), 0);
        testenv::Step(40, kDt);
        EXPECT_EQ(At(4, 2), red);
        EXPECT_EQ(At(c.anchor.first, c.anchor.second), parrot);
        EXPECT_EQ(At(6, 2), parrot);
        EXPECT_NEAR(wheel->Fans()->localEuler().z, 0.0f, 1e-3f);
        EXPECT_TRUE(collected.empty());
        ExpectBoardFree();
        Match().ClearMatch(false);
    }
}

// ---- The touch collectors ----

// A shot of any colour lands beside the item at (3,0): on that frame both stand and the board is
// locked; a frame later the shot leaves, then the item with its effect and sound.
struct TouchCase {
    ItemType kind;
    CollectType goal;
    int report;                 // the goal event's count
    PrefabName effect;          // the item's own clear effect (None: none)
    AudioName sound;
};

TEST_F(GoalObjectTest, AShotBesideATouchCollectorLeavesAFrameLaterThenTheItemIsCollected) {
    const TouchCase cases[] = {
        {T::Role, CT::Role, 1, PrefabName::KTV_EFFECT_PURE_BUBBLE, AudioName::None},
        {T::Diamond, CT::Diamond, 1, PrefabName::KTV_EFFECT_DIAMOND_HIT, AudioName::KTV_SOUND_ITEM_DIAMOND},
        {T::CollectLighting, CT::CollectLighting, 1, PrefabName::KTV_EFFECT_PURE_BUBBLE, AudioName::KTV_SOUND_GEM},
        {T::Gold, CT::Gold, -1, PrefabName::None, AudioName::KTV_SOUND_COIN_START},
    };
    for (T shotKind : {T::BubbleRed, T::BubbleBlue}) {
        for (const TouchCase& c : cases) {
            SCOPED_TRACE(std::string(ToString(c.kind)) + " touched by " + ToString(shotKind));
            BubbleGrid* grid = BuildGoal(c.goal, {{T::BubbleYellow, T::BubbleYellow, T::None, c.kind}, {}});
            ParticleMgr::Instance().ClearAll();
            const int left = Match().TargetLeft();
            EXPECT_EQ(left, c.goal == CT::Gold ? 0 : 1);
            Item* item = At(3, 0);
            Item* shot = Land(shotKind, 3, 1);
            ASSERT_NE(shot, nullptr);
            const PrefabName shotEffect = BubbleItem::ColorEffect(shot->GetColor());
            EXPECT_EQ(At(3, 0), item);
            EXPECT_EQ(At(3, 1), shot);
            EXPECT_GT(grid->GetLockCount(), 0);
            EXPECT_TRUE(collected.empty());
            testenv::Step(1, kDt);
            EXPECT_EQ(At(3, 1), nullptr);
            EXPECT_EQ(At(3, 0), nullptr);
            ASSERT_EQ(collected.size(), 1u);
            EXPECT_EQ(collected[0].kind, c.goal);
            EXPECT_EQ(collected[0].n, c.report);
            // The goal count goes down by one; the gold count up.
            EXPECT_EQ(Match().TargetLeft(), left - c.report);
            if (c.effect != PrefabName::None) {
                EXPECT_TRUE(ParticleMgr::Instance().HasPool(c.effect));
            }
            if (c.sound != AudioName::None) {
                EXPECT_TRUE(Playing(c.sound));
            }
            // The shot left with its own clear effect.
            EXPECT_NE(shotEffect, PrefabName::None);
            EXPECT_TRUE(ParticleMgr::Instance().HasPool(shotEffect));
            EXPECT_EQ(At(0, 0)->GetItemType(), T::BubbleYellow);  // the rest stays
            ExpectBoardFree();
            Match().ClearMatch(false);
        }
    }
}

TEST_F(GoalObjectTest, AShotWhoseCellTurnedBusyWithinTheFrameStaysForEveryTouchRoutine) {
    for (T kind : {T::Role, T::Diamond, T::CollectLighting, T::Gold, T::Dragon}) {
        SCOPED_TRACE(ToString(kind));
        BuildGoal(CollectTypeOf(kind), {{T::BubbleYellow, T::None, T::None, kind}, {}});
        Item* item = At(3, 0);
        Item* shot = Land(T::BubbleRed, 3, 1);
        Cell(3, 1)->IsBusy = true;  // an effect is on its way to the shot
        testenv::Step(1, kDt);
        EXPECT_EQ(At(3, 1), shot);
        EXPECT_FALSE(shot->IsInPool);
        // The item itself still takes the touch: the role, diamond, lightning and gold leave,
        // the dragon takes its first hit.
        if (kind == T::Dragon) {
            EXPECT_EQ(At(3, 0), item);
            EXPECT_EQ(static_cast<DragonItem*>(item)->HitsLeft(), 1);
        } else {
            EXPECT_EQ(At(3, 0), nullptr);
        }
        Cell(3, 1)->IsBusy = false;
        ExpectBoardFree();
        Match().ClearMatch(false);
    }
}

TEST_F(GoalObjectTest, ATouchRoutineLeavesAShotThatCameBackFromItsPoolAsAnotherBubble) {
    for (T kind : {T::Role, T::Diamond, T::Gold, T::Dragon}) {
        SCOPED_TRACE(ToString(kind));
        BubbleGrid* grid = BuildGoal(CollectTypeOf(kind), {{T::BubbleYellow, T::None, T::None, kind}, {}});
        Item* shot = Land(T::BubbleGreen, 3, 1);
        ItemPool::Recycle(shot);
        Item* again = ItemMgr::CreateItemInCell(T::BubbleGreen, Cell(0, 1));
        ASSERT_EQ(again, shot);
        testenv::Step(1, kDt);
        EXPECT_EQ(At(0, 1), again);
        EXPECT_FALSE(again->IsInPool);
        ExpectBoardFree();
        EXPECT_EQ(grid->GetLockCount(), 0);
        EXPECT_TRUE(collected.size() == 1u || kind == T::Dragon);
        Match().ClearMatch(false);
    }
}

TEST_F(GoalObjectTest, AMatchRestartedDuringTheWaitEndsEveryTouchRoutineAndLeavesTheNewBoardAlone) {
    for (T kind : {T::Role, T::Diamond, T::Gold, T::Dragon}) {
        SCOPED_TRACE(ToString(kind));
        BuildGoal(CollectTypeOf(kind), {{T::BubbleYellow, T::None, T::None, kind}, {}});
        Land(T::BubbleRed, 3, 1);
        // The level again, in the routine's frame: its items, from the same pools, stand where
        // the old ones did.
        Match().ClearMatch(false);
        BubbleGrid* fresh =
            BuildGoal(CollectTypeOf(kind), {{T::BubbleYellow, T::None, T::None, kind}, {T::None, T::None, T::None, T::BubbleRed}});
        const int left = Match().TargetLeft();
        EXPECT_EQ(fresh->GetLockCount(), 0);
        testenv::Step(2, kDt);
        EXPECT_NE(At(3, 0), nullptr);
        EXPECT_NE(At(3, 1), nullptr);
        EXPECT_EQ(Match().TargetLeft(), left);
        EXPECT_TRUE(collected.empty());
        EXPECT_EQ(fresh->GetLockCount(), 0);
        Match().ClearMatch(false);
    }
}

// ---- Roles ----

TEST_F(GoalObjectTest, ACagedRoleIgnoresAShotAndABlastFreesItWithTheBirdUnderAntenna) {
    BubbleGrid* grid = BuildGoal(CT::Antenna, {{T::BubbleYellow, T::None, T::None, T::RoleCaged}, {}});
    EXPECT_EQ(Match().TargetLeft(), 1);
    Item* caged = At(3, 0);
    Item* shot = Land(T::BubbleRed, 3, 1);
    testenv::Step(5, kDt);
    EXPECT_EQ(At(3, 0), caged);
    EXPECT_EQ(At(3, 1), shot);
    EXPECT_TRUE(collected.empty());
    EXPECT_EQ(grid->GetLockCount(), 0);

    ParticleMgr::Instance().ClearAll();
    Cell(3, 0)->Blast();
    EXPECT_EQ(At(3, 0), nullptr);
    EXPECT_TRUE(Playing(AudioName::KTV_SOUND_BIRD));
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_ROLE_CAGED));
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].kind, CT::Antenna);
    EXPECT_EQ(Match().TargetLeft(), 0);
    ExpectBoardFree();
}

TEST_F(GoalObjectTest, GoalObjectsInAFallingGroupAreCollectedInPlace) {
    // Each hangs at (2,2) from the yellow stem (2,0)-(2,1) with a red below it; a yellow shot at
    // (3,0) pops the stem. Gold counts +1 with its sound but without effect, combo or score.
    struct Case {
        ItemType kind;
        CollectType goal;
        int report;
        int scored;  // the item's own elimination score
        bool combo;
    } cases[] = {
        {T::Role, CT::Role, 1, 10, true},           {T::RoleCaged, CT::Antenna, 1, 10, true},
        {T::Diamond, CT::Diamond, 1, 10, true},     {T::CollectLighting, CT::CollectLighting, 1, 10, true},
        {T::Dragon, CT::Antenna, 1, 10, true},      {T::Gold, CT::Gold, -1, 0, false},
    };
    const T Y = T::BubbleYellow, N = T::None;
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.kind));
        BuildGoal(c.goal, {{N, Y, Y}, {N, Y}, {N, N, c.kind}, {N, N, T::BubbleRed}});
        ParticleMgr::Instance().ClearAll();
        Item* item = At(2, 2);
        Land(T::BubbleYellow, 3, 0);
        for (int i = 0; i < 30 && At(2, 2); ++i) testenv::Step(1, kDt);
        EXPECT_EQ(At(2, 2), nullptr);
        EXPECT_TRUE(item->IsInPool) << "collected in place, not falling";
        ASSERT_EQ(collected.size(), 1u);
        EXPECT_EQ(collected[0].kind, c.goal);
        EXPECT_EQ(collected[0].n, c.report);
        // Four yellows popped at 10 each, then the item.
        EXPECT_EQ(Match().Score(), 4 * 10 + c.scored);
        EXPECT_EQ(Match().TurnEliminations(), 4 + (c.combo ? 1 : 0));
        if (c.kind == T::Gold) {
            EXPECT_TRUE(Playing(AudioName::KTV_SOUND_COIN_START));
        }
        if (c.kind == T::RoleCaged) {
            EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_ROLE_CAGED));
        }
        ExpectBoardFree();
        Match().ClearMatch(false);
    }
}

// ---- Dragon ----

TEST_F(GoalObjectTest, ADragonTakesTwoLandingsAndABombFreesAnUntouchedOneAtOnce) {
    BuildGoal(CT::Antenna, {{T::BubbleYellow, T::None, T::None, T::Dragon}, {}});
    auto* dragon = static_cast<DragonItem*>(At(3, 0));
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->HitsLeft(), 2);
    EXPECT_EQ(Match().TargetLeft(), 1);
    auto* skeleton = dragon->GetShowPart()->Find("dragon")->GetComponent<eng::SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    testenv::Step(2, kDt);
    EXPECT_EQ(skeleton->currentAnimation(), "animation1_idle");

    // First landing: the cage effect at once, the shot a frame later, stage 2.
    ParticleMgr::Instance().ClearAll();
    Land(T::BubbleRed, 3, 1);
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_WOODEN_CAGE));
    testenv::Step(1, kDt);
    EXPECT_EQ(At(3, 1), nullptr);
    EXPECT_EQ(At(3, 0), dragon);
    EXPECT_EQ(dragon->HitsLeft(), 1);
    EXPECT_TRUE(collected.empty());
    testenv::Step(1, kDt);
    EXPECT_EQ(skeleton->currentAnimation(), "animation2");
    ExpectBoardFree();

    // Second landing: freed with the egg-break sound, counted under Antenna.
    ParticleMgr::Instance().ClearAll();
    Land(T::BubbleBlue, 2, 0);
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_WOODEN_CAGE));
    testenv::Step(1, kDt);
    EXPECT_EQ(At(2, 0), nullptr);
    EXPECT_EQ(At(3, 0), nullptr);
    EXPECT_TRUE(Playing(AudioName::KTV_SOUND_EGG_BREAK_AND_BIRD));
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].kind, CT::Antenna);
    EXPECT_EQ(Match().TargetLeft(), 0);
    ExpectBoardFree();
    Match().ClearMatch(false);

    // A blast on an untouched dragon frees it at once, and a dragon taken from the pool again
    // starts in its first stage.
    BuildGoal(CT::Antenna, {{T::BubbleYellow, T::None, T::None, T::Dragon}, {}});
    auto* again = static_cast<DragonItem*>(At(3, 0));
    EXPECT_EQ(again->HitsLeft(), 2);
    testenv::Step(2, kDt);
    EXPECT_EQ(again->GetShowPart()->Find("dragon")->GetComponent<eng::SkeletonAnimation>()->currentAnimation(),
              "animation1_idle");
    Cell(3, 0)->Blast();
    EXPECT_EQ(At(3, 0), nullptr);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].kind, CT::Antenna);
    ExpectBoardFree();
}

}  // namespace
