// The lightning family on a real board: where the fireflies wait and which bubbles they may
// pick, what their groups and the coloured light's repaint reach, the Ghost line's wait, and
// that every firing gives the board and its fireflies back, also when one booster object is
// fired twice in overlapping lives.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ParticleMgr.h"
#include "core/RandomUtil.h"
#include "engine/core/Node.h"
#include "board/SceneRoots.h"
#include "items/LightningItems.h"
#include "match/CellGroup.h"
#include "tests/board/LightningKit.h"

namespace {

using lightningtest::AddSub;
using boardtest::KindLevel;
using lightningtest::T;

constexpr PrefabName kFirefly = PrefabName::KTV_EFFECT_FIREFLY_WITH_WORM;

class LightningTest : public lightningtest::LightsTest {
protected:
    int FreeFireflies() const { return ParticleMgr::Instance().FreeCount(kFirefly); }
    // The places of the fireflies out of their pool.
    std::vector<eng::Vec3> FlyingFireflies() const {
        std::vector<eng::Vec3> out;
        for (const auto& child : SceneRoots::Instance().GetParticleRoot()->children())
            if (child->activeSelf() && child->name() == "KTV_EFFECT_FIREFLY_WITH_WORM") out.push_back(child->localPosition());
        return out;
    }
};

TEST_F(LightningTest, FireflyOffsetsFormATriangleOnlyForThree) {
    struct Case {
        int k, n;
        float x, y;
    } cases[] = {{0, 3, 0, 0.25f},   {1, 3, -0.2165f, -0.2165f}, {2, 3, 0.2165f, -0.2165f},
                 {0, 1, 0, 0},       {1, 2, 0, 0},               {3, 4, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.k << " of " << c.n);
        const eng::Vec2 o = LightingItem::GetFireflyOffset(c.k, c.n);
        EXPECT_NEAR(o.x, c.x, 1e-4f);
        EXPECT_NEAR(o.y, c.y, 1e-4f);
    }
}

TEST_F(LightningTest, FireflyAndColouredLightTargets) {
    LevelData level = KindLevel(9, {{T::BubbleRed, T::BubbleBlue, T::BubbleYellow, T::BubbleGreen, T::BubbleRed,
                                     T::LightingPlus, T::BubbleHalfRedYellow, T::BubbleBlue, T::BubbleRed},
                                    {},
                                    {T::BubbleRed}});
    AddSub(level, 1, 0, T::Lighting);
    AddSub(level, 2, 0, T::LightingColor);
    Build(level);
    Cell(3, 0)->IsBusy = true;
    PutSub(4, 0, T::Rope);
    PutSub(7, 0, T::Chain);
    MatchLogic::Instance().DropFloatingGroups(false);
    struct Case {
        int c, r;
        bool firefly, colouredLight;
        const char* why;
    } cases[] = {
        {0, 0, true, true, "a plain bubble"},
        {1, 0, true, false, "a bubble carrying another firefly"},
        {2, 0, false, false, "a bubble carrying a coloured lightning"},
        {3, 0, false, false, "busy"},
        {4, 0, false, false, "a rope on it"},
        {5, 0, false, false, "no bubble"},
        {6, 0, true, true, "a half bubble"},
        {7, 0, false, false, "chained"},
        {0, 2, false, false, "floating"},
        {0, 1, false, false, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(LightingItem::IsFireflyTarget(Cell(c.c, c.r)), c.firefly);
        EXPECT_EQ(LightingColorItem::IsTarget(Cell(c.c, c.r)), c.colouredLight);
    }
}

TEST_F(LightningTest, AFireflyOnAPoppedBubblePopsTheWholeColourGroupOfItsTarget) {
    // The firefly's host (0,0) is blasted; the only bubbles it may pick are the blue group.
    LevelData level = KindLevel(7, {{T::BubbleRed, T::BubbleYellow, T::BubbleYellow, T::BubbleBlue, T::BubbleBlue,
                                     T::BubbleBlue}});
    AddSub(level, 0, 0, T::Lighting);
    Build(level);
    PutSub(1, 0, T::LadyBug);
    PutSub(2, 0, T::LadyBug);
    const int free = FreeFireflies();
    Cell(0, 0)->Blast();
    EXPECT_EQ(KindAt(0, 0), T::None);
    EXPECT_GT(Grid()->GetLockCount(), 0);
    ASSERT_TRUE(Settle());
    for (int c = 3; c <= 5; ++c) EXPECT_EQ(KindAt(c, 0), T::None) << c;
    EXPECT_EQ(KindAt(1, 0), T::BubbleYellow);
    EXPECT_EQ(KindAt(2, 0), T::BubbleYellow);
    EXPECT_EQ(FreeFireflies(), std::max(free, 1));
    EXPECT_EQ(Grid()->GetFallCount(), 0);
}

TEST_F(LightningTest, AHalfBubbleTargetPopsTheGroupOfOneOfItsColoursByTheSeededDraw) {
    std::set<BubbleColor> seen;
    for (int seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // Beside the half bubble a red and a yellow bubble that carry a coloured lightning: in
        // its groups, but no firefly picks them (the light of the popped one repaints nothing
        // this test looks at: its only target is the half's remains, whose rings hold the other
        // bubble in its own colour).
        LevelData level = KindLevel(7, {{T::BubbleBlue, T::BubbleRed, T::BubbleHalfRedYellow, T::BubbleYellow}});
        AddSub(level, 0, 0, T::Lighting);
        AddSub(level, 1, 0, T::LightingColor);
        AddSub(level, 3, 0, T::LightingColor);
        Build(level);
        RandomUtil::SetSeed(seed);
        Cell(0, 0)->Blast();
        ASSERT_TRUE(Settle());
        // The draws of the firing: the target among one cell, then the half.
        RandomUtil::SetSeed(seed);
        RandomUtil::Range(0, 1);
        const BubbleColor colour = RandomUtil::Range(0, 2) == 1 ? BubbleColor::Yellow : BubbleColor::Red;
        seen.insert(colour);
        // The half, hit with one of its colours, keeps the other.
        EXPECT_EQ(KindAt(2, 0), colour == BubbleColor::Red ? T::BubbleYellow : T::BubbleRed);
        EXPECT_EQ(KindAt(1, 0), colour == BubbleColor::Red ? T::None : T::BubbleRed);
        EXPECT_EQ(KindAt(3, 0), colour == BubbleColor::Yellow ? T::None : T::BubbleYellow);
        MatchLogic::Instance().ClearMatch(false);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(LightningTest, WithNoEligibleCellTheFirefliesVanishAndTheBoardUnlocksAfterHalfASecond) {
    Build(KindLevel(7, {{T::LightingPlus, T::BubbleRed}}));
    PutSub(1, 0, T::LadyBug);
    const int free = FreeFireflies();
    Cell(0, 0)->Blast();
    EXPECT_EQ(KindAt(0, 0), T::None);
    EXPECT_EQ(Grid()->GetLockCount(), 1);
    int frames = 0;
    while (Grid()->GetLockCount() > 0 && frames < 120) {
        testenv::Step(1);
        ++frames;
    }
    // A frame before the fireflies appear, then 0.5 s of spreading and hovering.
    EXPECT_GE(frames, 31);
    EXPECT_LE(frames, 33);
    EXPECT_EQ(FreeFireflies(), std::max(free, 3));
    EXPECT_EQ(KindAt(1, 0), T::BubbleRed);
}

TEST_F(LightningTest, WhileTheGhostLineMovesAFireflyBelowItsTargetRowFollowsTheShooter) {
    // A column of bubbles no firefly picks holds the host (0,6) far below the one target (6,0).
    std::vector<std::vector<T>> rows(7);
    for (auto& row : rows) row.push_back(T::BubbleBlue);
    rows[0] = {T::BubbleBlue, T::None, T::None, T::None, T::None, T::None, T::BubbleRed};
    rows[6] = {T::BubbleGreen};
    LevelData level = KindLevel(7, rows);
    AddSub(level, 0, 6, T::Lighting);
    Build(level);
    for (int r = 0; r < 6; ++r) PutSub(0, r, T::LadyBug);
    eng::Node* shooter = eng::Node::Create("shooter");
    shooter->setLocalPosition({0, -8, 0});
    MatchLogic::Instance().SetShooter(shooter);
    MatchLogic::Instance().SetMovingGhostLine(true);

    const int free = FreeFireflies();
    Cell(0, 6)->Blast();
    testenv::Step(32);
    ASSERT_EQ(FreeFireflies(), std::max(free - 1, 0));
    testenv::Step(10);
    EXPECT_EQ(KindAt(6, 0), T::BubbleRed);
    EXPECT_GT(Grid()->GetLockCount(), 0);

    // The shooter climbs: the waiting firefly climbs with it, keeping its distance.
    std::vector<eng::Vec3> before = FlyingFireflies();
    ASSERT_EQ(before.size(), 1u);
    const float gap = before[0].y - shooter->localPosition().y;
    shooter->setLocalPosition({0, shooter->localPosition().y + 1, 0});
    testenv::Step(1);
    std::vector<eng::Vec3> after = FlyingFireflies();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_GT(after[0].y, before[0].y + 0.5f);
    EXPECT_NEAR(after[0].y - shooter->localPosition().y, gap, 1e-4f);
    EXPECT_NEAR(after[0].x, before[0].x, 1e-4f);
    EXPECT_EQ(KindAt(6, 0), T::BubbleRed);

    // The line stops: the firefly flies and pops its target.
    MatchLogic::Instance().SetMovingGhostLine(false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(KindAt(6, 0), T::None);
    MatchLogic::Instance().SetShooter(nullptr);
    eng::Node::Destroy(shooter);
}

TEST_F(LightningTest, TheColouredLightRepaintsTwoRingsButNotItsTargetBusyCellsOrNonBubbles) {
    struct Case {
        T target;
        int repainted;
    } cases[] = {{T::BubbleRed, 16}, {T::BubbleHalfRedYellow, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.target));
        // A 7 x 5 board of blue bubbles that carry a ladybug (no target for the light); the
        // target in the middle; in its rings one busy cell and one rocket plus.
        std::vector<std::vector<T>> rows;
        for (int r = 0; r < 5; ++r) rows.emplace_back(static_cast<size_t>(r % 2 ? 6 : 7), T::BubbleBlue);
        rows[2][3] = c.target;
        rows[0][3] = T::RocketPlus;
        rows[4][6] = T::BubbleYellow;  // the host, outside the rings
        LevelData level = KindLevel(7, rows);
        AddSub(level, 6, 4, T::LightingColor);
        Build(level);
        Grid()->ForEachCell([&](BubbleCell* cell) {
            if (KindAt(cell->Column, cell->Row) == T::BubbleBlue) PutSub(cell->Column, cell->Row, T::LadyBug);
        });
        Cell(2, 1)->IsBusy = true;
        const int redBefore = CountKind(T::BubbleRed);
        Cell(6, 4)->Blast();
        EXPECT_EQ(KindAt(6, 4), T::None);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(CountKind(T::BubbleRed) - redBefore, c.repainted);
        EXPECT_EQ(KindAt(3, 2), c.target);
        EXPECT_EQ(KindAt(2, 1), T::BubbleBlue);
        EXPECT_EQ(KindAt(3, 0), T::RocketPlus);
        EXPECT_EQ(Grid()->GetFallCount(), 0);
        Cell(2, 1)->IsBusy = false;
        for (auto& p : probes)
            if (Item* parent = p->GetParent()) parent->RemoveSubItem(p.get());
        MatchLogic::Instance().ClearMatch(false);
    }
}

TEST_F(LightningTest, OneBoosterObjectFiredTwiceInOverlappingLivesFinishesBothFirings) {
    // Plenty of targets in the lower rows, the booster at (3,0).
    std::vector<std::vector<T>> rows;
    for (int r = 0; r < 6; ++r) rows.emplace_back(static_cast<size_t>(r % 2 ? 6 : 7), r % 3 == 0 ? T::BubbleRed : T::BubbleBlue);
    rows[0][3] = T::LightingPlus;
    Build(KindLevel(7, rows));
    const int free = FreeFireflies();
    Item* booster = Cell(3, 0)->GetItem();
    Cell(3, 0)->Blast();
    EXPECT_EQ(KindAt(3, 0), T::None);
    testenv::Step(10);
    // The pool hands the same object out again while the first firing still spreads.
    Item* again = ItemMgr::CreateItemInCell(T::LightingPlus, Cell(3, 0));
    ASSERT_EQ(again, booster);
    Cell(3, 0)->Blast();
    EXPECT_EQ(KindAt(3, 0), T::None);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Grid()->GetLockCount(), 0);
    EXPECT_EQ(Grid()->GetFallCount(), 0);
    EXPECT_EQ(FreeFireflies(), std::max(free, 6));
}

TEST_F(LightningTest, ALightOnAnEmptyCellIsLeftOutAtLoadAndTheLevelPlays) {
    LevelData level = KindLevel(7, {{T::BubbleRed, T::BubbleRed, T::None, T::BubbleBlue}});
    AddSub(level, 2, 0, T::Lighting);
    AddSub(level, 4, 0, T::LightingColor);
    testenv::LogCapture log;
    ASSERT_NE(Build(level), nullptr);
    EXPECT_EQ(log.Count("BubbleCell.LoadCellData failed"), 2);
    EXPECT_EQ(CountItems(), 3);
    EXPECT_EQ(KindAt(2, 0), T::None);
}

}  // namespace
