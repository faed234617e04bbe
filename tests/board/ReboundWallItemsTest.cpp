// Rebound walls on a real board: each kind's outline, the polygon collider it gives its cell
// (and not in the editor), the stretch of the quads towards their rebound neighbours, a shot
// bouncing off a wall, and the board's effects leaving walls where they stand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleCellView.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "items/BoosterItems.h"
#include "items/InsectItems.h"
#include "items/ReboundWallItems.h"
#include "tests/match/MatchTestKit.h"
#include "tests/match/ShooterTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;
using W = ReboundHexagonItem;
using Points = std::vector<eng::Vec2>;

constexpr float kEps = 1e-4f;

Points TurnedBy(Points points, float degrees) { return ReboundHexagonItem::Turned(std::move(points), degrees); }

void ExpectPoints(const Points& got, const Points& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, kEps) << what << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, kEps) << what << " point " << i;
    }
}

class ReboundWallItemsTest : public matchtest::TurnTest {
protected:
    static Points Polygon(BubbleCell* cell) {
        eng::PolygonCollider* p = cell->GetView()->GetPolygonCollider();
        return p ? p->points() : Points{};
    }
};

// Every kind's outline, as the table of walls draws it from the hexagon's corners: a base shape
// and the angle it is turned by. The kite of ReboundDiamond90 is checked by its numbers too.
TEST_F(ReboundWallItemsTest, EveryKindHasItsOutline) {
    Start(KindLevel(11, {{}, {}, {}}));
    const Points hexagon{W::T, W::UL, W::LL, W::B, W::LR, W::UR}, band{W::UR, W::UL, W::LL, W::LR},
        kite{W::T, W::LL, W::B, W::LR}, half{W::T, W::UL, W::LL, W::B};
    struct Case {
        T kind;
        Points base;
        float degrees;
    };
    const std::vector<Case> cases{
        {T::ReboundHexagon, hexagon, 0},
        {T::ReboundPentagonLT, {W::T, W::LL, W::B, W::LR, W::UR}, 0},
        {T::ReboundPentagonRT, {W::T, W::UL, W::LL, W::B, W::LR}, 0},
        {T::ReboundPentagonLD, {W::T, W::UL, W::B, W::LR, W::UR}, 0},
        {T::ReboundPentagonRD, {W::T, W::UL, W::LL, W::B, W::UR}, 0},
        {T::ReboundRectangleLTRD, band, -60},
        {T::ReboundRectangleLDRT, band, 60},
        {T::ReboundRectangleLR, band, 0},
        {T::ReboundDiamond0, kite, 0},
        {T::ReboundDiamond30, kite, 30},
        {T::ReboundDiamond60, kite, 60},
        {T::ReboundDiamond90, kite, 90},
        {T::ReboundDiamond120, kite, 120},
        {T::ReboundDiamond150, kite, 150},
        {T::ReboundDiamond180, kite, 180},
        {T::ReboundDiamond210, kite, 210},
        {T::ReboundDiamond240, kite, 240},
        {T::ReboundDiamond270, kite, 270},
        {T::ReboundDiamond300, kite, 300},
        {T::ReboundDiamond330, kite, 330},
        {T::ReboundHexagonLT, half, -30},
        {T::ReboundHexagonRT, half, -150},
        {T::ReboundHexagonR, half, 180},
        {T::ReboundHexagonRD, half, 150},
        {T::ReboundHexagonLD, half, 30},
        {T::ReboundHexagonL, half, 0},
        // A lone quad: its own hexagon with corners at the sides, turned along its axis.
        {T::ReboundQuadLR, ReboundQuadLRItem::Stretched(false, false), 0},
        {T::ReboundQuadLDRT, ReboundQuadLRItem::Stretched(false, false), 60},
        {T::ReboundQuadLTRD, ReboundQuadLRItem::Stretched(false, false), -60},
    };
    ASSERT_EQ(cases.size(), 29u);
    for (const Case& c : cases) {
        auto* wall = static_cast<ReboundHexagonItem*>(Put(c.kind, 5, 2));
        ASSERT_NE(wall, nullptr) << ToString(c.kind);
        EXPECT_TRUE(Item::IsRebound(wall));
        ExpectPoints(wall->GetOutline(), TurnedBy(c.base, c.degrees), ToString(c.kind));
        // The cell's polygon is the outline (the view stands unturned).
        EXPECT_TRUE(Cell(5, 2)->GetView()->IsPolygon()) << ToString(c.kind);
        ExpectPoints(Polygon(Cell(5, 2)), wall->GetOutline(), ToString(c.kind));
        wall->Eliminate(true, true);
    }
    // A quarter turn counter-clockwise: T to the left, B to the right.
    auto* kite90 = static_cast<ReboundHexagonItem*>(Put(T::ReboundDiamond90, 5, 2));
    ExpectPoints(kite90->GetOutline(), {{-0.4532f, 0}, {0.2266f, -0.39248273f}, {0.4532f, 0}, {0.2266f, 0.39248273f}},
                 "ReboundDiamond90");
}

// In play the wall's cell switches to the polygon (the circle off); in the editor it keeps its
// circle; a falling wall gives the cell its circle back.
TEST_F(ReboundWallItemsTest, APlayedWallSwitchesItsCellToThePolygonTheEditorKeepsTheCircle) {
    Start(KindLevel(11, {{T::ReboundHexagon, T::ReboundPentagonLT}, {}, {}}));
    BubbleCellView* view = Cell(0, 0)->GetView();
    EXPECT_TRUE(view->IsPolygon());
    EXPECT_TRUE(view->GetPolygonCollider()->enabled());
    EXPECT_FALSE(view->GetCollider()->enabled());
    // A later refresh of the cell's collider leaves the circle off.
    Cell(0, 0)->UpdateCollider();
    EXPECT_FALSE(view->GetCollider()->enabled());

    int16_t counter = 0;
    At(1, 0)->Drop(counter, 0, 1);
    BubbleCellView* fallen = Cell(1, 0)->GetView();
    EXPECT_FALSE(fallen->IsPolygon());
    EXPECT_FALSE(fallen->GetPolygonCollider()->enabled());

    // The editor paints a wall through the factory on its board.
    Match().ClearMatch(false);
    Build(KindLevel(11, {{}, {}, {}}));
    Match().EnterEditor();
    ASSERT_NE(Put(T::ReboundHexagon, 0, 0), nullptr);
    testenv::Step(2);
    BubbleCellView* edited = Cell(0, 0)->GetView();
    EXPECT_FALSE(edited->IsPolygon());
    EXPECT_TRUE(edited->GetCollider()->enabled());
    EXPECT_TRUE(edited->GetPolygonCollider() == nullptr || !edited->GetPolygonCollider()->enabled());
}

// Three quads in a row: the outer ones reach over on their inner side, the middle one on both;
// when the middle one falls both outer ones shrink back on that side at once.
TEST_F(ReboundWallItemsTest, QuadsInARowStretchTowardsEachOtherAndShrinkBackWhenOneFalls) {
    Start(KindLevel(11, {{T::None, T::None, T::None, T::ReboundQuadLR, T::ReboundQuadLR, T::ReboundQuadLR}, {}, {}}));
    testenv::Step(2);  // the quads' second look, a frame after their show
    const Points lone = ReboundQuadLRItem::Stretched(false, false);
    ExpectPoints(Polygon(Cell(3, 0)), ReboundQuadLRItem::Stretched(true, false), "left quad");
    ExpectPoints(Polygon(Cell(4, 0)), ReboundQuadLRItem::Stretched(true, true), "middle quad");
    ExpectPoints(Polygon(Cell(5, 0)), ReboundQuadLRItem::Stretched(false, true), "right quad");
    // Stretched, a quad reaches beyond its neighbour's centre.
    EXPECT_NEAR(Polygon(Cell(3, 0))[0].x, 2.5f * 0.4532f, kEps);
    // The drawn reaches are the outlines' (side 0 right, side 1 left), below every body.
    auto reaches = [this](int c) {
        auto* quad = static_cast<ReboundQuadLRItem*>(At(c, 0));
        return std::pair{quad->IsReachShown(0), quad->IsReachShown(1)};
    };
    EXPECT_EQ(reaches(3), std::pair(true, false));
    EXPECT_EQ(reaches(4), std::pair(true, true));
    EXPECT_EQ(reaches(5), std::pair(false, true));
    auto* middle = static_cast<ReboundQuadLRItem*>(At(4, 0));
    for (const char* name : {"reach_right", "reach_left"}) {
        auto* reach = middle->GetView()->Find(name)->GetComponent<eng::SpriteRenderer>();
        ASSERT_NE(reach, nullptr);
        EXPECT_LT(reach->sortingOrder, Item::kSortingOrderBase) << name;
    }
    for (eng::Drawable* body : middle->GetRenderers()) EXPECT_GE(body->sortingOrder, Item::kSortingOrderBase);

    int16_t counter = 0;
    middle->Drop(counter, 0, 1);
    EXPECT_EQ(At(4, 0), nullptr);
    ExpectPoints(Polygon(Cell(3, 0)), lone, "left quad alone");
    ExpectPoints(Polygon(Cell(5, 0)), lone, "right quad alone");
    EXPECT_EQ(reaches(3), std::pair(false, false));
    EXPECT_EQ(reaches(5), std::pair(false, false));
    EXPECT_FALSE(middle->IsReachShown(0) || middle->IsReachShown(1)) << "it falls plain";
    EXPECT_TRUE(Settle());

    // The editor draws its quads plain, as their cells keep the circle.
    Match().ClearMatch(false);
    Build(KindLevel(11, {{}, {}, {}}));
    Match().EnterEditor();
    for (int c : {3, 4}) ASSERT_NE(Put(T::ReboundQuadLR, c, 0), nullptr);
    testenv::Step(2);
    EXPECT_EQ(reaches(3), std::pair(false, false));
    EXPECT_EQ(reaches(4), std::pair(false, false));
}

// A slanted quad reaches along its own axis.
TEST_F(ReboundWallItemsTest, ASlantedQuadStretchesAlongItsAxis) {
    // (5,1) sits half a cell to the right: its RightUp neighbour is (6,0), its LeftDown (5,2).
    Start(KindLevel(11, {{T::None, T::None, T::None, T::None, T::None, T::None, T::ReboundHexagon},
                         {T::None, T::None, T::None, T::None, T::None, T::ReboundQuadLDRT},
                         {}}));
    auto* quad = static_cast<ReboundQuadLRItem*>(At(5, 1));
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->GetSideCell(0), Cell(6, 0));
    EXPECT_TRUE(quad->HasReboundSide(0));
    EXPECT_FALSE(quad->HasReboundSide(1));
    ExpectPoints(quad->GetOutline(), TurnedBy(ReboundQuadLRItem::Stretched(true, false), 60), "slanted quad");
}

// A shot at a wall's upright face bounces off it like off a side wall and lands where the
// mirrored line meets the ceiling, not beside the wall.
class WallTraceTest : public shootertest::ShooterTest {};

TEST_F(WallTraceTest, AShotBouncesOffAHexagonWallAndLandsAlongTheMirroredLine) {
    std::vector<std::vector<T>> rows(14);
    rows[9] = {T::None, T::None, T::None, T::None, T::None, T::None, T::None, T::None, T::ReboundHexagon};
    Play(KindLevel(11, rows));
    const eng::Vec2 wall = Cell(8, 9)->GetPosition();
    const float faceX = wall.x - W::kSideX, reach = ShootManager::kCastRadius;
    // 30 degrees right of straight up, aimed so that the cast circle meets the left face at the
    // wall's centre height.
    const float tan30 = 0.57735f;
    const float launchY = shooter->localPosition().y + ShootManager::kLaunchOffset;
    const float shooterX = faceX - reach - (wall.y - launchY) * tan30;
    ASSERT_GT(shooterX, LeftFace() + 0.5f);
    PlaceShooter(shooterX, shooter->localPosition().y);
    ASSERT_TRUE(AimAlong(-30));
    const ShotTarget& t = Target();
    ASSERT_GE(t.DisplayPath.size(), 3u);
    EXPECT_NEAR(t.DisplayPath[1].x, faceX, 1e-3f);
    EXPECT_NEAR(t.DisplayPath[1].y, wall.y, 1e-3f);
    const eng::Vec2 out = (t.DisplayPath[2] - t.DisplayPath[1]).Normalized();
    EXPECT_NEAR(out.x, -0.5f, 1e-3f);
    EXPECT_NEAR(out.y, 0.8660254f, 1e-3f);
    ASSERT_NE(t.TargetCell, nullptr);
    EXPECT_EQ(t.TargetCell->Row, 0);
    // The mirrored line of the cast circle's centre, at the landing cell's height.
    const eng::Vec2 centre = t.TargetCell->GetPosition();
    const float lineX = faceX - reach + (centre.y - wall.y) * -tan30;
    EXPECT_LT(std::fabs(centre.x - lineX), BubbleGrid::kCellSize);
    EXPECT_EQ(Cell(8, 9)->GetItem()->GetItemType(), T::ReboundHexagon);
}

// No effect of the board touches a wall: a bubble bomb's blast, the line booster's row and a
// colour match beside it all leave it standing, and the board is given back.
TEST_F(ReboundWallItemsTest, ABombALineAndAMatchBesideAWallLeaveIt) {
    Start(KindLevel(11, {{T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow,
                          T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow,
                          T::BubbleYellow},
                         {T::BubbleRed, T::BubbleRed, T::ReboundHexagon, T::BubbleBomb, T::ReboundDiamond0,
                          T::BubbleBlue, T::BubbleBlue, T::ReboundQuadLR, T::BubbleBlue},
                         {}}));
    // A colour match next to the wall at (2,1).
    Land(T::BubbleRed, 1, 2);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(At(0, 1), nullptr);
    ASSERT_NE(At(2, 1), nullptr);
    EXPECT_EQ(At(2, 1)->GetItemType(), T::ReboundHexagon);
    // The bubble bomb between two walls.
    Cell(3, 1)->Blast();
    EXPECT_TRUE(Settle());
    EXPECT_EQ(At(3, 1), nullptr);
    EXPECT_EQ(At(2, 1)->GetItemType(), T::ReboundHexagon);
    ASSERT_NE(At(4, 1), nullptr);
    EXPECT_EQ(At(4, 1)->GetItemType(), T::ReboundDiamond0);
    // The line booster along row 1.
    Item* line = ItemMgr::CreateItemInCell(T::PropHorizon, nullptr);
    ASSERT_NE(line, nullptr);
    static_cast<PropHorizonItem*>(line)->SetRowCell(Cell(5, 1));
    if ((line = ItemMgr::PutItem(line, Cell(5, 2)))) line->OnAttached({0, 1});
    EXPECT_TRUE(Settle());
    EXPECT_EQ(At(5, 1), nullptr);
    EXPECT_EQ(At(2, 1)->GetItemType(), T::ReboundHexagon);
    EXPECT_EQ(At(4, 1)->GetItemType(), T::ReboundDiamond0);
    ASSERT_NE(At(7, 1), nullptr);
    EXPECT_EQ(At(7, 1)->GetItemType(), T::ReboundQuadLR);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
    EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
}

// A ladybug whose only neighbours are walls stays on its bubble: it never hops onto a wall.
TEST_F(ReboundWallItemsTest, AnInsectNeverHopsOntoAWall) {
    // The bubble in row 0 has four neighbours, all walls.
    Start(KindLevel(11, {{T::ReboundHexagon, T::BubbleRed, T::ReboundHexagonL}, {T::ReboundQuadLR, T::ReboundPentagonLT}, {}}));
    auto* bug = static_cast<LadyBugItem*>(ItemMgr::CreateItemInCell(T::LadyBug, Cell(1, 0)));
    ASSERT_NE(bug, nullptr);
    for (int turn = 0; turn < 3; ++turn) {
        bug->OnTurnStep();
        EXPECT_TRUE(Settle());
    }
    EXPECT_EQ(bug->GetParent(), At(1, 0));
    for (auto [c, r] : {std::pair{0, 0}, {2, 0}, {0, 1}, {1, 1}}) {
        ASSERT_NE(At(c, r), nullptr);
        EXPECT_FALSE(At(c, r)->HasSubItems()) << c << "," << r;
    }
}

}  // namespace
