// The rocket plus on a real board: which cells its rockets may pick, how many fly, how they
// steer, and that every flight gives the board back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ParticleMgr.h"
#include "items/RocketPlusItem.h"
#include "tests/board/LightningKit.h"

namespace {

using boardtest::KindLevel;
using lightningtest::T;

// Fixture for the rocket plus tests. The board helpers they use, such as Build, Cell, PutSub and
// Settle, are inherited, and only the typed lookup is added here.
class RocketPlusTest : public lightningtest::LightsTest {
protected:
    // Gives null when the cell is empty or holds another kind of item. The cell itself must exist,
    // because it is dereferenced before the cast.
    RocketPlusItem* Rocket(int c, int r) const { return dynamic_cast<RocketPlusItem*>(Cell(c, r)->GetItem()); }
};

TEST_F(RocketPlusTest, TargetsAreOccupiedCellsThatAreNotBusyChainedFloatingOrItsOwn) {
    // Row 0: the rocket plus and four bubbles; (2,2) hangs from nothing.
    Build(KindLevel(7, {{T::RocketPlus, T::BubbleRed, T::BubbleBlue, T::BubbleYellow, T::BubbleRed},
                        {},
                        {T::None, T::None, T::BubbleBlue}}));
    RocketPlusItem* rocket = Rocket(0, 0);
    ASSERT_NE(rocket, nullptr);
    Cell(2, 0)->IsBusy = true;
    PutSub(3, 0, T::Chain);
    // Run before the checks, so that the loose bubble at (2,2) has been through the floating pass
    // by the time it is asked about.
    MatchLogic::Instance().DropFloatingGroups(false);
    struct Case {
        int c, r;
        bool target;
        const char* why;
    } cases[] = {
        {1, 0, true, "a plain bubble"},   {4, 0, true, "another"},      {0, 0, false, "its own cell"},
        {2, 0, false, "busy"},            {3, 0, false, "chained"},     {2, 2, false, "floating"},
        {5, 0, false, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(rocket->IsRocketTarget(Cell(c.c, c.r)), c.target);
    }
    // A null cell must be answered with false and not dereferenced.
    EXPECT_FALSE(rocket->IsRocketTarget(nullptr));
}

TEST_F(RocketPlusTest, OnlyAsManyRocketsFlyAsThereAreTargetsEachMissingOneAWarning) {
    // At most three rockets fly, one per bubble, and each of the three that finds no target logs
    // one warning. So rockets is min(bubbles, 3) and warnings is 3 - rockets: 5 bubbles give 3
    // rockets, no warning and 2 bubbles left over.
    struct Case {
        int bubbles, rockets, warnings;
    } cases[] = {{0, 0, 3}, {1, 1, 2}, {2, 2, 1}, {3, 3, 0}, {5, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bubbles);
        std::vector<T> row{T::RocketPlus};
        // Colours alternate, so no two neighbours in the row match: 5 bubbles are red, blue, red,
        // blue, red.
        for (int i = 0; i < c.bubbles; ++i) row.push_back(i % 2 ? T::BubbleBlue : T::BubbleRed);
        Build(KindLevel(7, {row}));
        // Read again for each case, since rockets returned by an earlier case are still in the
        // pool.
        const int freeBefore = ParticleMgr::Instance().FreeCount(PrefabName::KTV_EFFECT_ROCKET_PLUS);
        // Opened after the build, so the counts below cover the blast and not the setting up of
        // the board.
        testenv::LogCapture log;
        Cell(0, 0)->Blast();
        // Each rocket holds one count of the lock; the rocket plus has left.
        EXPECT_EQ(Grid()->GetLockCount(), c.rockets);
        EXPECT_EQ(KindAt(0, 0), T::None);
        EXPECT_EQ(log.Count("rocket null"), c.warnings);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(CountItems(), c.bubbles - c.rockets);
        // The pool grows only when it runs short. With 2 free and 3 flown it ends at 3; with 3
        // free and 3 flown it stays at 3. A lower count would mean that a rocket was not handed
        // back.
        EXPECT_EQ(ParticleMgr::Instance().FreeCount(PrefabName::KTV_EFFECT_ROCKET_PLUS),
                  std::max(freeBefore, c.rockets));
        // All cases share one fixture, so the match has to be cleared before the next Build.
        MatchLogic::Instance().ClearMatch(false);
    }
}

TEST_F(RocketPlusTest, AShotLandingBesideItLaunchesToo) {
    Build(KindLevel(7, {{T::RocketPlus, T::BubbleBlue, T::BubbleYellow, T::BubbleGreen}}));
    // The hook is called directly with no neighbour, so the launch must not depend on which bubble
    // landed. It takes effect within the call: the cell is empty and the locks are held before a
    // frame has passed.
    EXPECT_TRUE(Rocket(0, 0)->OnNeighbourAttached(nullptr));
    EXPECT_EQ(KindAt(0, 0), T::None);
    EXPECT_EQ(Grid()->GetLockCount(), 3);
    ASSERT_TRUE(Settle());
    // Three rockets clear three bubbles only if each picks a different one.
    EXPECT_EQ(CountItems(), 0);
    EXPECT_EQ(Grid()->GetFallCount(), 0);
}

TEST_F(RocketPlusTest, HeadingToAngleTurnsTheUpAxisOntoTheHeading) {
    // Angles are in degrees, counter-clockwise from up, and the length of the heading does not
    // matter. The expected values equal atan2(y, x) less 90: (-1, 1) gives 135 - 90 = 45. Straight
    // down is -180, not 180.
    struct Case {
        eng::Vec3 v;
        float degrees;
    } cases[] = {{{0, 1, 0}, 0},      {{-1, 0, 0}, 90},  {{1, 0, 0}, -90},
                 {{-1, 1, 0}, 45},    {{2, -2, 0}, -135}, {{0, -3, 0}, -180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(RocketPlusItem::HeadingToAngle(c.v), c.degrees, 1e-3f);
    }
}

TEST_F(RocketPlusTest, TheSpeedNeverPassesTwentyWhateverTheDistanceOrFrame) {
    // The longest frame is the hard one: at speed 20, 0.25 s allows a step of 5 units, more than
    // the whole distance of 3, so the rocket could overshoot.
    for (float dt : {1 / 120.0f, 1 / 60.0f, 1 / 20.0f, 0.25f}) {
        for (float distance : {3.0f, 40.0f}) {
            SCOPED_TRACE(testing::Message() << "dt " << dt << " distance " << distance);
            RocketPlusItem::Flight flight;
            // The factors 0.6 and 0.8 make the length equal to distance: 3 gives (1.8, -2.4). The
            // target lies below while the flight starts pointing up, so the rocket has to turn
            // round.
            const eng::Vec2 target{distance * 0.6f, -distance * 0.8f};
            bool arrived = false;
            // The frame limit ends the loop for a rocket that circles without arriving; the check
            // on arrived then reports it.
            for (int frame = 0; frame < 2000 && !arrived; ++frame) {
                const eng::Vec2 before = flight.position;
                arrived = RocketPlusItem::SteerRocket(flight, target, dt);
                EXPECT_LE(flight.speed, RocketPlusItem::kMaxSpeed);
                const float moved = std::hypot(flight.position.x - before.x, flight.position.y - before.y);
                EXPECT_LE(moved, RocketPlusItem::kMaxSpeed * dt + 1e-4f);
            }
            EXPECT_TRUE(arrived);
            // Compared exactly, because arriving must put the rocket on the target and not merely
            // near it.
            EXPECT_EQ(flight.position.x, target.x);
            EXPECT_EQ(flight.position.y, target.y);
        }
    }
}

TEST_F(RocketPlusTest, ATargetWithinHalfAUnitIsReachedByTurningStraightAtIt) {
    // The first three targets are 0.3, about 0.45 and 0.49 away; the third is directly behind the
    // rocket, so it needs a half turn in one step. The last is 2 away and square to the heading,
    // and one frame must not finish that turn.
    struct Case {
        eng::Vec2 target;
        bool straight;
    } cases[] = {{{0.3f, 0.0f}, true}, {{-0.2f, -0.4f}, true}, {{0.0f, -0.49f}, true}, {{2.0f, 0.0f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
        RocketPlusItem::Flight flight;  // at the origin, pointing up, at rest
        flight.speed = 1;
        RocketPlusItem::SteerRocket(flight, c.target, 1 / 60.0f);
        const float d = std::hypot(c.target.x, c.target.y);
        const eng::Vec2 dir{c.target.x / d, c.target.y / d};
        // Both components are compared, so a heading exactly opposite to the target does not count
        // as along it.
        const bool along = std::fabs(flight.heading.x - dir.x) < 1e-5f && std::fabs(flight.heading.y - dir.y) < 1e-5f;
        EXPECT_EQ(along, c.straight);
    }
}

TEST_F(RocketPlusTest, AFlightOfAClearedMatchEndsAndItsRocketGoesBack) {
    Build(KindLevel(7, {{T::RocketPlus, T::BubbleBlue}, {}, {}, {}, {}, {}, {}, {}}));
    Cell(0, 0)->Blast();
    EXPECT_EQ(Grid()->GetLockCount(), 1);
    testenv::Step(1);
    // Read while the rocket is still out, which is why exactly one more is expected once the
    // flight has ended.
    const int free = ParticleMgr::Instance().FreeCount(PrefabName::KTV_EFFECT_ROCKET_PLUS);
    MatchLogic::Instance().ClearMatch(false);
    testenv::Step(3);
    EXPECT_EQ(ParticleMgr::Instance().FreeCount(PrefabName::KTV_EFFECT_ROCKET_PLUS), free + 1);
}

}  // namespace
