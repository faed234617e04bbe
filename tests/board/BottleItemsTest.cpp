// The three bottles on a real board: what colour each takes, which cells it reaches, when it
// goes, and that the board is given back (lock and fall counts 0) once it is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "core/RandomUtil.h"
#include "items/BombItems.h"
#include "items/BottleItems.h"
#include "items/DirectionBubbleItems.h"
#include "items/PocketItems.h"
#include "items/PureBubbleItem.h"
#include "match/BoardCamera.h"
#include "match/ShootManager.h"
#include "tests/board/LightningKit.h"

namespace {

using boardtest::KindLevel;
using lightningtest::T;
using Cells = std::vector<std::pair<int, int>>;

constexpr float kDt = 1.0f / 60.0f;

class BottleItemsTest : public lightningtest::LightsTest {
protected:
    void TearDown() override {
        BoardCamera::Instance().FirstVisibleRow = 0;
        ShootManager::Instance().SetColorOverride(BubbleColor::None);
        ShootManager::Instance().GetQueue().clear();
        LightsTest::TearDown();
    }
    // A bubble of the kind in no cell, as a shot that touched the bottle.
    Item* Shot(T kind) {
        Item* shot = ItemMgr::CreateItemInCell(kind, nullptr);
        shots.push_back(shot);
        return shot;
    }
    void RecycleShots() {
        for (Item* s : shots) ItemPool::Recycle(s);
        shots.clear();
    }
    std::vector<Item*> shots;
};

// Row 0 holds the board up; its green at (1,0) lies above the first visible row. The bottle
// stands at (4,1); the green half at (1,2) is no target.
LevelData GreenBoard() {
    return KindLevel(7, {{T::BubbleYellow, T::BubbleGreen, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow,
                          T::BubbleYellow, T::BubbleYellow},
                         {T::BubbleGreen, T::BubbleYellow, T::BubbleGreen, T::BubbleYellow, T::MagicBottle,
                          T::BubbleYellow},
                         {T::BubbleYellow, T::BubbleHalfGreenRed, T::BubbleGreen, T::BubbleYellow, T::BubbleGreen,
                          T::BubbleYellow, T::BubbleYellow}});
}

// The magic bottle throws one projectile per target of its colour, in board order from the first
// visible row down, projectile k leaving k x 0.05 s after the first; it is off its cell from the
// trigger on and unlocks once the last has landed.
TEST_F(BottleItemsTest, AMagicBottleThrowsAtEveryPlainBubbleOfItsColourInBoardOrder) {
    enum class How { GreenShot, Override, Blasted };
    struct Case {
        const char* what;
        How how;
        Cells targets;  // in the order their projectiles leave
    } cases[] = {
        {"touched by green", How::GreenShot, {{0, 1}, {2, 1}, {2, 2}, {4, 2}}},
        {"blasted with a green override", How::Override, {{0, 1}, {2, 1}, {2, 2}, {4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchLogic::Instance().ClearMatch(false);
        Build(GreenBoard());
        MatchLogic::Instance().SkipStartSequence();
        BoardCamera::Instance().FirstVisibleRow = 1;
        auto* bottle = dynamic_cast<MagicBottleItem*>(Cell(4, 1)->GetItem());
        ASSERT_NE(bottle, nullptr);
        const ItemToken use(bottle);
        if (c.how == How::GreenShot) {
            EXPECT_TRUE(bottle->OnNeighbourAttached(Shot(T::BubbleGreen)));
        } else {
            ShootManager::Instance().SetColorOverride(BubbleColor::Green);
            EXPECT_FALSE(bottle->OnBlast());
        }
        ShootManager::Instance().SetColorOverride(BubbleColor::None);
        EXPECT_EQ(Cell(4, 1)->GetItem(), nullptr);  // off its cell at once
        EXPECT_TRUE(use);                            // and still about while it throws
        EXPECT_GT(Grid()->GetLockCount(), 0);
        // A second trigger of the same bottle finds it off the board.
        bottle->OnBlast();

        std::vector<float> busyAt(c.targets.size(), -1.0f);
        for (int frame = 0; frame <= 90; ++frame) {
            for (size_t k = 0; k < c.targets.size(); ++k)
                if (busyAt[k] < 0 && Cell(c.targets[k].first, c.targets[k].second)->IsBusy)
                    busyAt[k] = static_cast<float>(frame) * kDt;
            testenv::Step(1, kDt);
        }
        for (size_t k = 0; k < c.targets.size(); ++k) {
            EXPECT_NEAR(busyAt[k], static_cast<float>(k) * MagicBottleItem::kProjectileInterval, kDt * 1.01f)
                << "projectile " << k;
        }
        EXPECT_TRUE(Settle());
        for (auto [col, row] : c.targets) EXPECT_EQ(KindAt(col, row), T::None) << col << "," << row;
        EXPECT_EQ(KindAt(1, 0), T::BubbleGreen);
        EXPECT_EQ(KindAt(1, 2), T::BubbleHalfGreenRed);
        EXPECT_FALSE(use);  // removed after its last projectile
        EXPECT_EQ(Grid()->GetLockCount(), 0);
        EXPECT_EQ(Grid()->GetFallCount(), 0);
        RecycleShots();
    }
}

// Without a shot or an override the colour is drawn among the coloured items on view (seeded);
// with no coloured item at all the bottle is removed and the board unlocked at once.
TEST_F(BottleItemsTest, AMagicBottleWithoutAShotTakesABoardColourOrLeavesAtOnce) {
    Build(GreenBoard());
    MatchLogic::Instance().SkipStartSequence();
    BoardCamera::Instance().FirstVisibleRow = 1;
    std::set<BubbleColor> drawn;
    for (int seed = 1; seed <= 40; ++seed) {
        RandomUtil::SetSeed(seed);
        drawn.insert(MagicBottleItem::PickColor(nullptr));
    }
    // The half bubble has no colour of its own; the row-0 green is not on view.
    EXPECT_EQ(drawn, (std::set<BubbleColor>{BubbleColor::Yellow, BubbleColor::Green}));
    EXPECT_EQ(MagicBottleItem::PickColor(Shot(T::BubbleBlue)), BubbleColor::Blue);
    EXPECT_EQ(MagicBottleItem::GetProjectileEffect(BubbleColor::Orange), PrefabName::KTV_EFFECT_SAME_FLY_ORANGE);
    EXPECT_EQ(MagicBottleItem::GetProjectileEffect(BubbleColor::None), PrefabName::None);
    RecycleShots();

    // Only colourless items on view.
    MatchLogic::Instance().ClearMatch(false);
    Build(KindLevel(7, {{T::PureBubble, T::PureBubble, T::MagicBottle, T::PureBubble}}));
    Item* bottle = Cell(2, 0)->GetItem();
    const ItemToken use(bottle);
    EXPECT_FALSE(bottle->OnBlast());
    EXPECT_FALSE(use);
    EXPECT_EQ(Grid()->GetLockCount(), 0);
    EXPECT_EQ(CountKind(T::PureBubble), 3);
}

// The paint bottle's colour: the shot's, else the shooter's override, else its current bubble's,
// else a weighted draw of the level's first table.
TEST_F(BottleItemsTest, APaintBottleTakesTheShotOverrideCurrentBubbleOrTableColour) {
    struct Case {
        const char* what;
        T shot, current;
        BubbleColor override;
        BubbleColor want;
    } cases[] = {
        {"the shot", T::BubbleRed, T::BubbleBlue, BubbleColor::Yellow, BubbleColor::Red},
        {"a colourless shot: the override", T::PureBubble, T::BubbleBlue, BubbleColor::Yellow, BubbleColor::Yellow},
        {"the current bubble", T::None, T::BubbleBlue, BubbleColor::None, BubbleColor::Blue},
        {"the level's table", T::None, T::None, BubbleColor::None, BubbleColor::Purple},
    };
    Build(KindLevel(7, {{T::PaintBottle}}, {{T::BubblePurple, 1}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShootManager::Instance().SetColorOverride(c.override);
        ShootManager::Instance().GetQueue().clear();
        if (c.current != T::None) ShootManager::Instance().GetQueue().push_back(Shot(c.current));
        EXPECT_EQ(PaintBottleItem::PickColor(c.shot == T::None ? nullptr : Shot(c.shot)), c.want);
    }
    ShootManager::Instance().GetQueue().clear();
    RecycleShots();
}

// A paint bottle touched by a red bubble repaints, one frame later, the coloured bubbles of its
// two rings (18 cells): plain, random-colour and half bubbles; a gem, a stone and a busy cell stay.
TEST_F(BottleItemsTest, APaintBottleRepaintsItsTwoRingsOneFrameLater) {
    std::vector<std::vector<T>> rows(7);
    for (int r = 0; r < 7; ++r) rows[static_cast<size_t>(r)].assign(r % 2 ? 10 : 11, T::BubbleBlue);
    rows[3][5] = T::PaintBottle;
    rows[2][5] = T::GemYellow;
    rows[3][3] = T::BubbleRandomGreen;
    rows[4][6] = T::BubbleHalfGreenYellow;
    Build(KindLevel(11, rows));
    // A stand-in stone: a main item outside the colour-bubble set.
    Cell(5, 4)->GetItem()->Eliminate(false, true);
    boardtest::Probe* stone = MakeProbe("stone");
    stone->kind = T::StoneItem;
    stone->SetCell(Cell(5, 4));
    Cell(6, 3)->IsBusy = true;
    Item* bottle = Cell(5, 3)->GetItem();
    const ItemToken use(bottle);

    EXPECT_TRUE(bottle->OnNeighbourAttached(Shot(T::BubbleRed)));
    // A blast in the same frame: the later firing finds the bottle gone and ends.
    EXPECT_FALSE(bottle->OnBlast());
    EXPECT_TRUE(use);
    EXPECT_EQ(CountKind(T::BubbleRed), 0);
    testenv::Step(1);
    EXPECT_FALSE(use);
    EXPECT_EQ(KindAt(5, 3), T::None);
    EXPECT_EQ(CountKind(T::BubbleRed), 15);  // 18 less the gem, the stone and the busy cell
    EXPECT_EQ(KindAt(5, 2), T::GemYellow);
    EXPECT_EQ(KindAt(3, 3), T::BubbleRed);
    EXPECT_EQ(KindAt(6, 4), T::BubbleRed);
    EXPECT_EQ(KindAt(6, 3), T::BubbleBlue);
    EXPECT_EQ(Cell(5, 4)->GetItem(), stone);
    EXPECT_EQ(KindAt(5, 0), T::BubbleBlue);  // three rings away
    testenv::Step(2);
    EXPECT_EQ(CountKind(T::BubbleRed), 15);  // painted once
    Cell(6, 3)->IsBusy = false;
    EXPECT_EQ(Grid()->GetLockCount(), 0);
    RecycleShots();
}

// Two bombs going off in one frame beside a paint bottle blast it twice: it paints once and goes
// back to its pool once.
TEST_F(BottleItemsTest, APaintBottleBlastedTwiceInAFrameActsOnce) {
    std::vector<std::vector<T>> rows(5);
    for (int r = 0; r < 5; ++r) rows[static_cast<size_t>(r)].assign(r % 2 ? 10 : 11, T::BubbleBlue);
    rows[2][5] = T::PaintBottle;
    rows[2][4] = T::BubbleBomb;
    rows[2][6] = T::BubbleBomb;
    Build(KindLevel(11, rows));
    MatchLogic::Instance().SkipStartSequence();
    const int freeBefore = ItemPool::FreeCount(T::PaintBottle);
    ShootManager::Instance().SetColorOverride(BubbleColor::Red);
    static_cast<BubbleBombItem*>(Cell(4, 2)->GetItem())->Explode(0);
    static_cast<BubbleBombItem*>(Cell(6, 2)->GetItem())->Explode(0);
    EXPECT_TRUE(Settle());
    // The bottle takes no lock: it goes the frame after the blasts.
    EXPECT_EQ(KindAt(5, 2), T::PaintBottle);
    testenv::Step(1);
    EXPECT_EQ(KindAt(5, 2), T::None);
    EXPECT_EQ(ItemPool::FreeCount(T::PaintBottle), freeBefore + 1);
    // Painted once: the bombs' own blasts took its first ring; the top of its second is red.
    EXPECT_EQ(KindAt(4, 0), T::BubbleRed);
    EXPECT_EQ(KindAt(6, 0), T::BubbleRed);
    EXPECT_EQ(KindAt(3, 0), T::BubbleBlue);
    Item* a = ItemMgr::CreateItemInCell(T::PaintBottle, nullptr);
    Item* b = ItemMgr::CreateItemInCell(T::PaintBottle, nullptr);
    EXPECT_NE(a, b);
    ItemPool::Recycle(a);
    ItemPool::Recycle(b);
    EXPECT_EQ(Grid()->GetLockCount(), 0);
    EXPECT_EQ(Grid()->GetFallCount(), 0);
}

// A match cleared while a magic bottle's projectiles, a direction line and a touched pocket are
// under way ends them: nothing touches the next board, whose lock stays 0.
TEST_F(BottleItemsTest, AClearedMatchEndsTheEffectsUnderWayAndLocksNothingNew) {
    Build(KindLevel(9, {{T::BubbleGreen, T::MagicBottle, T::BubbleGreen, T::BubbleDirRight, T::Pocket, T::BubbleGreen,
                         T::BubbleGreen, T::BubbleGreen, T::BubbleGreen},
                        {T::BubbleGreen, T::BubbleGreen, T::BubbleGreen, T::BubbleGreen, T::None,
                         T::BubbleGreen, T::BubbleGreen, T::BubbleGreen}}));
    MatchLogic::Instance().SkipStartSequence();
    const int freeBottles = ItemPool::FreeCount(T::MagicBottle);
    Cell(1, 0)->Blast();
    Cell(3, 0)->Blast();
    Item* shot = ItemMgr::PutItem(ItemMgr::CreateItemInCell(T::BubbleRed, nullptr), Cell(4, 1));
    ASSERT_NE(shot, nullptr);
    Cell(4, 0)->GetItem()->OnNeighbourAttached(shot);
    EXPECT_GE(Grid()->GetLockCount(), 3);
    testenv::LogCapture log;
    MatchLogic::Instance().ClearMatch(false);
    Build(boardtest::EmptyLevel(9, 4, true));
    MatchLogic::Instance().SkipStartSequence();
    for (int i = 0; i < 120; ++i) {
        testenv::Step(1);
        ASSERT_EQ(Grid()->GetLockCount(), 0) << "frame " << i;
    }
    EXPECT_EQ(CountItems(), 0);
    EXPECT_EQ(ItemPool::FreeCount(T::MagicBottle), freeBottles + 1);  // back in its pool
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// The bubble bottle turns the coloured bubbles of its two rings into pure bubbles at once; a
// shot then passes through them, popping them on its way.
TEST_F(BottleItemsTest, ABubbleBottleTurnsItsRingsIntoPureBubblesThatLetAShotThrough) {
    std::vector<std::vector<T>> rows(5);
    for (int r = 0; r < 5; ++r) rows[static_cast<size_t>(r)].assign(r % 2 ? 8 : 9, T::BubbleYellow);
    rows[2][4] = T::BubbleBottle;
    rows[1][3] = T::GemRed;
    Build(KindLevel(9, rows));
    Item* bottle = Cell(4, 2)->GetItem();
    EXPECT_FALSE(bottle->OnBlast());
    EXPECT_EQ(KindAt(4, 2), T::None);
    EXPECT_EQ(CountKind(T::PureBubble), 17);
    EXPECT_EQ(KindAt(3, 1), T::GemRed);
    EXPECT_EQ(KindAt(4, 0), T::PureBubble);
    EXPECT_EQ(KindAt(0, 2), T::BubbleYellow);

    testenv::Step(1);
    const Item* pure = Cell(4, 0)->GetItem();
    EXPECT_FALSE(pure->BlocksShot());
    std::vector<BubbleCell*> passed;
    EXPECT_TRUE(PureBubbleItem::CollectOnPath(&passed, {Cell(4, 4)->GetPosition(), Cell(4, 0)->GetPosition()}));
    EXPECT_NE(std::find(passed.begin(), passed.end(), Cell(4, 0)), passed.end());
    EXPECT_EQ(Grid()->GetLockCount(), 0);
}

// Touched by a landing bubble, the bottle turns its rings but the bubble itself, whose landing
// is still going on around it.
TEST_F(BottleItemsTest, ABubbleBottleLeavesTheBubbleThatTouchedIt) {
    Build(KindLevel(9, {{T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleBottle, T::BubbleYellow,
                         T::BubbleYellow, T::BubbleYellow},
                        {}}));
    Item* shot = ItemMgr::PutItem(ItemMgr::CreateItemInCell(T::BubbleRed, nullptr), Cell(3, 1));
    ASSERT_NE(shot, nullptr);
    const ItemToken use(shot);
    shot->OnAttached({0, 1});
    EXPECT_TRUE(use);
    EXPECT_EQ(KindAt(3, 1), T::BubbleRed);
    EXPECT_EQ(KindAt(3, 0), T::None);
    EXPECT_EQ(CountKind(T::PureBubble), 4);  // (1,0), (2,0), (4,0), (5,0)
    EXPECT_TRUE(Settle());
}

}  // namespace
