#include <gtest/gtest.h>

#include <cmath>

#include "core/ZLog.h"
#include "engine/physics/Collider.h"
#include "tests/match/ShooterTestKit.h"

using namespace shootertest;

namespace {

class TraceTest : public ShooterTest {
protected:
    static eng::Vec2 Dir(eng::Vec2 a, eng::Vec2 b) { return (b - a).Normalized(); }
    // Where the cast circle's centre, moving from `from` along `dir`, reaches x = faceX + 0.12 *
    // side (a side wall); the contact is on the face itself.
    static eng::Vec2 SideContact(eng::Vec2 from, eng::Vec2 dir, float faceX, float side) {
        const float cx = faceX + ShootManager::kCastRadius * side;
        return {faceX, from.y + (cx - from.x) / dir.x * dir.y};
    }
};

constexpr float kEps = 1e-3f;

TEST_F(TraceTest, StraightUpLandsInTheCeilingCellAndTheGuideEndsOnItsFarSide) {
    Play(boardtest::EmptyLevel(11, 14, true));
    ASSERT_TRUE(AimAlong(0));
    const ShotTarget& t = Target();
    ASSERT_EQ(t.DisplayPath.size(), 2u);
    // The launch point, then the top of the ceiling cell's circle (the board's top edge).
    EXPECT_NEAR(t.DisplayPath[0].y, Launch().y, kEps);
    EXPECT_NEAR(t.DisplayPath[1].x, 0, kEps);
    EXPECT_NEAR(t.DisplayPath[1].y, 0, kEps);
    EXPECT_EQ(t.TargetCell, Cell(5, 0));
    EXPECT_EQ(t.HitCell, Cell(5, 0));
    ASSERT_EQ(t.FlightPath.size(), 2u);
    EXPECT_NEAR(t.FlightPath[1].y, -kRadius, kEps);
}

// Bounces off the side walls: every contact lies on a wall's inner face where the cast circle
// first touches it, and the path goes on mirrored until it reaches the ceiling.
TEST_F(TraceTest, ShotsReflectOffTheSideWallsOnceOrTwice) {
    Play(boardtest::EmptyLevel(11, 14, true));
    struct Case {
        float degrees;
        int bounces;
    };
    for (Case c : {Case{40, 1}, Case{60, 2}}) {
        SCOPED_TRACE(c.degrees);
        ASSERT_TRUE(AimAlong(c.degrees));
        const ShotTarget& t = Target();
        ASSERT_EQ(t.DisplayPath.size(), static_cast<size_t>(c.bounces + 2));
        eng::Vec2 from = Launch(), dir = Dir(Launch(), t.AimPoint);
        for (int b = 0; b < c.bounces; ++b) {
            const bool left = dir.x < 0;
            eng::Vec2 expect = SideContact(from, dir, left ? LeftFace() : RightFace(), left ? 1.0f : -1.0f);
            EXPECT_NEAR(t.DisplayPath[b + 1].x, expect.x, kEps);
            EXPECT_NEAR(t.DisplayPath[b + 1].y, expect.y, kEps);
            EXPECT_EQ(t.FlightPath[b + 1], t.DisplayPath[b + 1]);
            from = {expect.x + (left ? 0.12f : -0.12f), expect.y};
            dir.x = -dir.x;
        }
        // After the last bounce the path heads on mirrored, into a ceiling cell.
        EXPECT_NEAR(Dir(t.DisplayPath[c.bounces], t.DisplayPath[c.bounces + 1]).x, dir.x, 0.05f);
        ASSERT_NE(t.TargetCell, nullptr);
        EXPECT_EQ(t.TargetCell->Row, 0);
    }
}

// A shot that grazes a bubble lands in the first neighbour (in direction order) that the path
// passes within a cell's radius without going beyond the contact.
TEST_F(TraceTest, AGrazingShotLandsBesideTheHitCell) {
    Play(boardtest::MakeLevel(11, true, {"", "", "     R", "", "", "", "", "", "", "", "", "", "", ""}));
    const float shooterY = shooter->localPosition().y;
    struct Case {
        float x;
        int column, row;
    };
    for (Case c : {Case{-0.45f, 4, 3}, Case{0.45f, 5, 3}, Case{-0.2f, 4, 3}}) {
        SCOPED_TRACE(c.x);
        PlaceShooter(c.x, shooterY);
        ASSERT_TRUE(AimAlong(0));
        EXPECT_EQ(Target().HitCell, Cell(5, 2));
        EXPECT_EQ(Target().TargetCell, Cell(c.column, c.row));
        EXPECT_EQ(Target().FlightPath.back(), Cell(c.column, c.row)->GetPosition());
    }
}

// The neighbour the segment picks is taken (its blocker is slim enough for the shot to pass by):
// the shot lands in that cell's empty neighbour nearest the hit cell, the first of equals in
// direction order, and flies only to the picked cell.
TEST_F(TraceTest, ATakenNeighbourPassesTheLandingToItsNearestEmptyNeighbour) {
    Play(boardtest::MakeLevel(11, true, {"", "", "     R", "", "", "", "", "", "", "", "", "", "", ""}));
    PlaceShooter(-0.45f, shooter->localPosition().y);
    SlimBlocker(4, 3);
    ASSERT_TRUE(AimAlong(0));
    // (4,2) and (5,3) are equally near the hit cell; LeftUp comes before Right.
    EXPECT_EQ(Target().TargetCell, Cell(4, 2));
    EXPECT_EQ(Target().FlightPath.back(), Cell(4, 3)->GetPosition());

    SlimBlocker(4, 2);
    ASSERT_TRUE(AimAlong(0));
    EXPECT_EQ(Target().TargetCell, Cell(5, 3));

    for (auto [c, r] : std::initializer_list<std::pair<int, int>>{{5, 3}, {5, 4}, {4, 4}, {3, 3}}) SlimBlocker(c, r);
    ASSERT_TRUE(AimAlong(0));
    EXPECT_EQ(Target().HitCell, Cell(5, 2));
    EXPECT_EQ(Target().TargetCell, nullptr);
}

TEST_F(TraceTest, AHitInTheLastRowGrowsTheBoardFirst) {
    BubbleGrid* grid = Play(boardtest::MakeLevel(11, true, {"", "", "     R"}));
    ASSERT_EQ(grid->RowCount(), 3);
    PlaceShooter(-0.45f, shooter->localPosition().y);
    ASSERT_TRUE(AimAlong(0));
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(Target().TargetCell, Cell(4, 3));
}

// A cell switched to its polygon collider (as rebound walls do) reflects like a wall: here a
// pointy-top hexagon turns a straight shot along its lower right face, and the zigzag between
// the side walls ends at the contact below the shooter, with no landing cell.
TEST_F(TraceTest, APolygonCellReflectsLikeAWall) {
    Play(boardtest::EmptyLevel(11, 14, true));
    BubbleCellView* view = Cell(5, 4)->GetView();
    view->SetPolygonCollider(true);
    std::vector<eng::Vec2> hexagon;
    for (int i = 0; i < 6; ++i) {
        const float a = (90 + 60 * i) * eng::kDeg2Rad;
        hexagon.push_back({kRadius * std::cos(a), kRadius * std::sin(a)});
    }
    view->GetPolygonCollider()->SetPoints(hexagon);
    PlaceShooter(0.2f, shooter->localPosition().y);

    ASSERT_TRUE(AimAlong(0));
    const ShotTarget& t = Target();
    ASSERT_GE(t.DisplayPath.size(), 4u);
    // The first contact lies on the face between the bottom and the lower right corner.
    const eng::Vec2 centre = Cell(5, 4)->GetPosition();
    const eng::Vec2 q = t.DisplayPath[1] - centre;
    EXPECT_NEAR(q.x * 0.5f - q.y * 0.8660254f, kRadius * 0.8660254f, kEps);  // the face's line
    const eng::Vec2 out = Dir(t.DisplayPath[1], t.DisplayPath[2]);
    EXPECT_NEAR(out.x, 0.8660254f, 0.01f);
    EXPECT_NEAR(out.y, -0.5f, 0.01f);
    EXPECT_NEAR(t.DisplayPath[2].x, RightFace(), kEps);
    EXPECT_EQ(t.TargetCell, nullptr);
    EXPECT_LT(t.DisplayPath.back().y, shooter->position().y);
    EXPECT_GT(t.DisplayPath[t.DisplayPath.size() - 2].y, shooter->position().y);
}

// With the ceiling open (as on a rotating board) a shot into the corner of the left and the top
// wall touches one wall and, from there, starts on the other: the engine reports that contact at
// the start with the wall's normal, so the corner reflects the shot back down, out of the board.
TEST_F(TraceTest, TheCornerOfTheSideAndTopWallsSendsTheShotBack) {
    Play(boardtest::EmptyLevel(11, 14, true));
    for (int c = 0; c < Cell(0, 0)->Grid->RowLength(0); ++c) Cell(c, 0)->GetView()->SetColliderEnabled(false);
    const eng::Vec2 corner{LeftFace() + 0.12f, -kRadius - 0.12f};
    for (eng::Vec2 nudge : {eng::Vec2{0, 0}, eng::Vec2{0.001f, 0}, eng::Vec2{0, -0.001f}}) {
        SCOPED_TRACE(nudge.x + nudge.y);
        ASSERT_TRUE(ShootManager::Instance()._checkAnimTarget(corner + nudge));
        const ShotTarget& t = Target();
        ASSERT_EQ(t.DisplayPath.size(), 4u);
        const eng::Vec2 a = t.DisplayPath[1], b = t.DisplayPath[2];
        // One contact on each wall, right at the corner.
        const bool leftFirst = std::fabs(a.x - LeftFace()) < kEps;
        EXPECT_NEAR(leftFirst ? a.x : b.x, LeftFace(), kEps);
        EXPECT_NEAR(leftFirst ? b.y : a.y, -kRadius, kEps);
        const eng::Vec2 back = Dir(b, t.DisplayPath[3]);
        const eng::Vec2 in = Dir(Launch(), t.AimPoint);
        // Contact to contact, so only about the way back.
        EXPECT_NEAR(back.x, -in.x, 0.02f);
        EXPECT_NEAR(back.y, -in.y, 0.02f);
        EXPECT_EQ(t.TargetCell, nullptr);
    }
}

// A bounce off the side wall right under a bubble of the outer column starts the next cast on
// that bubble: the trace stops there and lands below it against the wall.
TEST_F(TraceTest, TheCornerOfASideWallAndABubble) {
    Play(boardtest::MakeLevel(11, true, {"", "", "", "", "R", "", "", "", "", "", "", "", "", ""}));
    const float y4 = Cell(0, 4)->GetPosition().y;
    for (float below : {0.5f, 0.52f, 0.6f}) {
        SCOPED_TRACE(below);
        const eng::Vec2 bounce{LeftFace() + 0.12f, y4 - below};
        ASSERT_TRUE(ShootManager::Instance()._checkAnimTarget(Launch() + (bounce - Launch()) * 2));
        const ShotTarget& t = Target();
        ASSERT_EQ(t.DisplayPath.size(), 3u);
        EXPECT_NEAR(t.DisplayPath[1].x, LeftFace(), kEps);
        EXPECT_EQ(t.HitCell, Cell(0, 4));
        EXPECT_EQ(t.TargetCell, Cell(0, 5));
        EXPECT_EQ(t.FlightPath.size(), 3u);
    }
}

// Nearly flat, the shot zigzags between the side walls: the tenth contact ends the trace.
TEST_F(TraceTest, TheTenthWallContactEndsTheTrace) {
    Play(boardtest::EmptyLevel(11, 14, true));
    ASSERT_TRUE(ShootManager::Instance()._checkAnimTarget(Launch() + eng::Vec2{-100, 0.73f}));
    const ShotTarget& t = Target();
    EXPECT_EQ(t.DisplayPath.size(), 11u);
    EXPECT_EQ(t.FlightPath.size(), 11u);
    EXPECT_EQ(t.TargetCell, nullptr);
    for (size_t i = 1; i < t.DisplayPath.size(); ++i)
        EXPECT_NEAR(std::fabs(t.DisplayPath[i].x), RightFace(), kEps) << i;
}

TEST_F(TraceTest, NothingWithinReachEndsTwentyUnitsOut) {
    Play(boardtest::EmptyLevel(11, 14, true));
    // Without walls and ceiling there is nothing to meet.
    for (WallSide side : {WallSide::Left, WallSide::Right, WallSide::Top})
        MatchWalls::Instance().Get(side)->SetActive(false);
    for (int c = 0; c < 11; ++c) Cell(c, 0)->GetView()->SetColliderEnabled(false);
    ASSERT_TRUE(AimAlong(30));
    const ShotTarget& t = Target();
    ASSERT_EQ(t.DisplayPath.size(), 2u);
    EXPECT_NEAR(eng::Vec2::Distance(t.DisplayPath[0], t.DisplayPath[1]), ShootManager::kCastLength, kEps);
    EXPECT_EQ(t.TargetCell, nullptr);
}

// Below the minimum aim height (a share of half the board's width above the launch point) there
// is no aim; an empty queue has none either.
TEST_F(TraceTest, NoAimTooLowOrWithNothingLoaded) {
    Play(boardtest::EmptyLevel(11, 14, true));
    ShootManager& shooterMgr = ShootManager::Instance();
    EXPECT_NEAR(shooterMgr.GetMinAimHeight(), 11 * kCell * 0.5f * 0.1673426f, 1e-5f);
    EXPECT_FALSE(shooterMgr._checkAnimTarget(Launch() + eng::Vec2{-3, shooterMgr.GetMinAimHeight() - 0.01f}));
    EXPECT_TRUE(Target().DisplayPath.empty());
    EXPECT_TRUE(shooterMgr._checkAnimTarget(Launch() + eng::Vec2{-3, shooterMgr.GetMinAimHeight() + 0.01f}));
    LoadColor(BubbleColor::None);
    EXPECT_FALSE(AimAlong(0));
    EXPECT_TRUE(Target().FlightPath.empty());
}

}  // namespace
