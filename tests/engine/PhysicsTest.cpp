#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {

constexpr double kTol = 1e-5;
const double kSqrt2 = std::sqrt(2.0);

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }

    static CircleCollider* Circle(Vec2 at, float radius, int layer = 0) {
        Node* n = Node::Create("circle");
        n->setLocalPosition({at.x, at.y, 0});
        n->setLayer(layer);
        auto* c = n->AddComponent<CircleCollider>();
        c->setRadius(radius);
        return c;
    }
    // A rebound-wall hexagon (corners at the top and bottom) around `at`.
    static PolygonCollider* Hexagon(Vec2 at) {
        Node* n = Node::Create("hexagon");
        n->setLocalPosition({at.x, at.y, 0});
        auto* p = n->AddComponent<PolygonCollider>();
        const float r = 0.4532f, w = 0.39248273f, h = 0.2266f;
        p->SetPoints({{0, r}, {-w, h}, {-w, -h}, {0, -r}, {w, -h}, {w, h}});
        return p;
    }
};

void ExpectHit(const RaycastHit& hit, const Collider* c, double dist, Vec2 point, Vec2 normal, Vec2 centroid) {
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, c);
    EXPECT_NEAR(hit.distance, dist, kTol);
    EXPECT_NEAR(hit.point.x, point.x, kTol);
    EXPECT_NEAR(hit.point.y, point.y, kTol);
    EXPECT_NEAR(hit.normal.x, normal.x, kTol);
    EXPECT_NEAR(hit.normal.y, normal.y, kTol);
    EXPECT_NEAR(hit.centroid.x, centroid.x, kTol);
    EXPECT_NEAR(hit.centroid.y, centroid.y, kTol);
}

}  // namespace

TEST_F(PhysicsTest, CastsMatchTheAnalyticContactAndNormal) {
    // A circle of local radius 0.5 on a node scaled by 2: world radius 1.
    CircleCollider* circle = Circle({3, 0.5f}, 0.5f);
    circle->node()->setLocalScale(2);
    {
        const double r = 0.25, t = 3 - std::sqrt(1.25 * 1.25 - 0.25);
        Vec2 z{static_cast<float>(t), 0};
        Vec2 n{static_cast<float>((t - 3) / 1.25), static_cast<float>(-0.5 / 1.25)};
        ExpectHit(Physics::CircleCast({0, 0}, r, {1, 0}, 20, Physics::kAllLayers), circle, t, {3 + n.x, 0.5f + n.y}, n, z);
        EXPECT_NEAR(Physics::CircleCast({0, 0}, r, {1, 0}, 20).fraction, t / 20, kTol);
    }
    Node::DestroyImmediate(circle->node());

    // A 2x2 box on a child of a parent turned by 45 degrees: a diamond around (5, 0). The
    // circle meets its upper-left edge, whose outward normal is (-1, 1)/sqrt2.
    Node* parent = Node::Create("parent");
    parent->setLocalPosition({5, 0, 0});
    parent->setLocalRotationZ(45);
    Node* boxNode = Node::Create("box", parent);
    auto* box = boxNode->AddComponent<BoxCollider>();
    box->setSize({2, 2});
    {
        const double r = 0.2, y = 0.3;
        const double t = 5 - kSqrt2 + y - r * kSqrt2;
        Vec2 n{static_cast<float>(-1 / kSqrt2), static_cast<float>(1 / kSqrt2)};
        Vec2 z{static_cast<float>(t), static_cast<float>(y)};
        Vec2 p{static_cast<float>(t + r / kSqrt2), static_cast<float>(y - r / kSqrt2)};
        ExpectHit(Physics::CircleCast({0, 0.3f}, r, {1, 0}, 20), box, t, p, n, z);
    }
    Node::DestroyImmediate(parent);

    // The hexagon outline: its left edge, its bottom corner and (by a ray) a slanted edge.
    PolygonCollider* hex = Hexagon({2, 3});
    const double w = 0.39248273, r = 0.4532;
    ExpectHit(Physics::CircleCast({0, 3}, 0.12f, {1, 0}, 20), hex, 2 - w - 0.12, {static_cast<float>(2 - w), 3},
              {-1, 0}, {static_cast<float>(2 - w - 0.12), 3});
    ExpectHit(Physics::CircleCast({2, 0}, 0.12f, {0, 1}, 20), hex, 3 - r - 0.12, {2, static_cast<float>(3 - r)},
              {0, -1}, {2, static_cast<float>(3 - r - 0.12)});
    // Rays onto the slanted edges from below and from above.
    const double rise = (0.2266 / w) * 0.2, len = std::hypot(0.2266, w);
    for (float side : {-1.0f, 1.0f}) {
        const double edgeY = 3 + side * (r - rise);
        Vec2 n{static_cast<float>(0.2266 / len), static_cast<float>(side * w / len)};
        Vec2 at{2.2f, static_cast<float>(edgeY)};
        float from = side < 0 ? 0.0f : 6.0f;
        ExpectHit(Physics::Raycast({2.2f, from}, {0, -side}, 20), hex, std::fabs(edgeY - from), at, n, at);
    }
    EXPECT_FALSE(Physics::Raycast({2.2f, 0}, {0, 1}, 2.0f));  // too short to reach it
}

TEST_F(PhysicsTest, AGrazingCastHitsTheNearerCircle) {
    CircleCollider* far = Circle({5, -1}, 0.5f);  // created first, so order cannot decide
    CircleCollider* near = Circle({3, 1}, 0.5f);
    RaycastHit hit = Physics::CircleCast({0, 0}, 0.6f, {1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 3 - std::sqrt(1.1 * 1.1 - 1), kTol);
    EXPECT_EQ(Physics::CircleCast({8, 0}, 0.6f, {-1, 0}, 20).collider, far);
    EXPECT_FALSE(Physics::CircleCast({0, 0}, 0.4f, {1, 0}, 20));  // passes between them
}

TEST_F(PhysicsTest, AStartInsideHitsAtZeroAndDisabledCollidersAreNeverHit) {
    CircleCollider* circle = Circle({0, 0}, 1);
    PolygonCollider* hex = Hexagon({10, 0});
    Node* boxNode = Node::Create("box");
    boxNode->setLocalPosition({20, 0, 0});
    auto* box = boxNode->AddComponent<BoxCollider>();
    struct Case {
        Collider* c;
        Vec2 origin;
        float radius;
    };
    const Case cases[] = {{circle, {0.5f, 0}, 0.1f}, {hex, {10.3f, 0}, 0.12f}, {box, {20.4f, 0.4f}, 0},
                          {hex, {10, 0.5f}, 0.12f} /* outside, but the circle overlaps the corner */};
    const Vec2 dir{0.6f, 0.8f};
    for (const Case& c : cases) {
        RaycastHit hit = Physics::CircleCast(c.origin, c.radius, dir, 5);
        ExpectHit(hit, c.c, 0, c.origin, -dir, c.origin);
    }

    // Touching at the start: a hit at 0 only when moving closer, with the true normal.
    Node* far = Node::Create("far");
    far->setLocalPosition({0, 40, 0});
    auto* touched = far->AddComponent<CircleCollider>();
    touched->setRadius(1);
    EXPECT_FALSE(Physics::CircleCast({1.5f, 40}, 0.5f, {1, 0}, 5));
    ExpectHit(Physics::CircleCast({1.5f, 40}, 0.5f, {-1, 0}, 5), touched, 0, {1, 40}, {1, 0}, {1.5f, 40});
    Node::DestroyImmediate(far);

    // Disabled, on an inactive node, or on a layer outside the mask: the cast passes through.
    CircleCollider* blocker = Circle({0, 5}, 1, 3);
    auto up = [] { return Physics::CircleCast({0, 2}, 0.1f, {0, 1}, 10).collider; };
    EXPECT_EQ(up(), blocker);
    blocker->setEnabled(false);
    EXPECT_EQ(up(), nullptr);
    blocker->setEnabled(true);
    blocker->node()->SetActive(false);
    EXPECT_EQ(up(), nullptr);
    blocker->node()->SetActive(true);
    EXPECT_EQ(Physics::CircleCast({0, 2}, 0.1f, {0, 1}, 10, ~Physics::LayerBit(3)).collider, nullptr);
    EXPECT_EQ(Physics::CircleCast({0, 2}, 0.1f, {0, 1}, 10, Physics::LayerBit(3)).collider, blocker);
    // Inside a disabled collider nothing is hit either.
    circle->setEnabled(false);
    EXPECT_FALSE(Physics::CircleCast({0.5f, 0}, 0.1f, {-1, 0}, 0.2f));
}

TEST_F(PhysicsTest, TheBroadPhaseFollowsMovesAndTestsOnlyWhatTheCastPasses) {
    // A board of 1000 cells under one root, as the game lays it out.
    Node* board = Node::Create("board");
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 25; ++col) {
            Node* n = Node::Create("cell", board);
            n->setLocalPosition({col * 0.785f + (row % 2) * 0.3925f, -row * 0.68f, 0});
            n->AddComponent<CircleCollider>()->setRadius(0.3925f);
        }
    ASSERT_EQ(Physics::ColliderCount(), 1000u);
    RaycastHit hit = Physics::CircleCast({5, -40}, 0.12f, {0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_LT(Physics::LastQueryTests(), 40);  // a few cells near the bottom row, not the board

    // The board scrolls, then turns: casts see where the colliders are now.
    board->setLocalPosition({0, -10, 0});
    RaycastHit moved = Physics::CircleCast({5, -60}, 0.12f, {0, 1}, 30);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved.centroid.y, hit.centroid.y - 10, 1e-4);
    Node* cell = board->child(0);
    board->setLocalPosition({0, 0, 0});
    board->setLocalRotationZ(90);  // cell 0 stays at the origin, cell 1 moves to (0, 0.785)
    RaycastHit turned = Physics::Raycast({-3, 0.785f}, {1, 0}, 10);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned.collider, board->child(1)->GetComponent<CircleCollider>());
    EXPECT_NEAR(turned.point.x, -0.3925f, kTol);
    EXPECT_EQ(Physics::OverlapPoint({0.1f, 0}), cell->GetComponent<CircleCollider>());

    // A grown radius re-bins at once.
    CircleCollider* lone = Circle({100, 100}, 0.1f);
    lone->setRadius(3);
    EXPECT_EQ(Physics::OverlapPoint({102.5f, 100}), lone);
}

// Only the colliders whose node (or an ancestor) moved are re-binned: a few moving among many,
// each found where it is now, also after moving while disabled or twice before a query.
TEST_F(PhysicsTest, FewMovingCollidersAmongManyAreFoundWhereTheyAreNow) {
    Node* board = Node::Create("board");
    for (int i = 0; i < 400; ++i) {
        Node* n = Node::Create("cell", board);
        n->setLocalPosition({(i % 20) * 1.0f, -(i / 20) * 1.0f, 0});
        n->AddComponent<CircleCollider>()->setRadius(0.4f);
    }
    Node* holder = Node::Create("holder");
    Node* carried = Node::Create("carried", holder);
    auto* ball = carried->AddComponent<CircleCollider>();
    ball->setRadius(0.4f);
    EXPECT_EQ(Physics::OverlapPoint({0, 0.0f}), board->child(0)->GetComponent<CircleCollider>());

    Node* cell = board->child(0);
    cell->setLocalPosition({50, 50, 0});
    cell->setLocalPosition({60, 60, 0});
    EXPECT_EQ(Physics::OverlapPoint({0, 0}), ball);  // the carried ball sits at the origin too
    EXPECT_EQ(Physics::OverlapPoint({60, 60}), cell->GetComponent<CircleCollider>());
    holder->setLocalPosition({-30, 0, 0});
    EXPECT_EQ(Physics::OverlapPoint({-30, 0}), ball);
    EXPECT_EQ(Physics::OverlapPoint({0, 0}), nullptr);
    ball->setEnabled(false);
    holder->setLocalPosition({-40, 0, 0});
    ball->setEnabled(true);
    EXPECT_EQ(Physics::OverlapPoint({-40, 0}), ball);
    EXPECT_EQ(Physics::OverlapPoint({-30, 0}), nullptr);

    // A cast can leave one collider out, as if it were disabled for that cast.
    auto* second = board->child(1)->GetComponent<CircleCollider>();
    EXPECT_EQ(Physics::CircleCast({1, 0.7f}, 0.1f, {0, -1}, 10).collider, second);
    EXPECT_EQ(Physics::CircleCast({1, 0.7f}, 0.1f, {0, -1}, 10, Physics::kAllLayers, second).collider,
              board->child(21)->GetComponent<CircleCollider>());
}

// The grid walk finds the nearest hit that a test of every collider finds, whatever the cast's
// radius against the cells (none to several cells of reach) and its direction, across the field
// and out of it; an endless cast that passes everything hits nothing.
TEST_F(PhysicsTest, CastsFindTheNearestHitAnyTestOfEveryColliderFinds) {
    std::vector<CircleCollider*> circles;
    uint32_t seed = 12345;
    auto next = [&seed] {  // 0..1
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 300; ++i) circles.push_back(Circle({next() * 30 - 15, next() * 30 - 15}, 0.05f + next() * 0.6f));
    for (const float cellSize : {0.5f, 1.0f, 3.0f}) {
        Physics::SetCellSize(cellSize);
        for (int k = 0; k < 400; ++k) {
            const Vec2 from{next() * 40 - 20, next() * 40 - 20};
            const float angle = next() * 6.2831853f, radius = k % 4 == 0 ? 0.0f : next() * 2.5f;
            const Vec2 dir{std::cos(angle), std::sin(angle)};
            const float distance = k % 5 == 0 ? -1.0f : next() * 30;  // some endless
            double bestT = 1e30;
            const CircleCollider* best = nullptr;
            for (const CircleCollider* c : circles) {
                // The sweep's entry into the circle grown by the cast's radius, or 0 inside it.
                const double px = from.x - c->node()->position().x, py = from.y - c->node()->position().y;
                const double reach = double(c->radius()) + radius;
                const double b = px * dir.x + py * dir.y, cc = px * px + py * py - reach * reach;
                double t = 0;
                if (cc > 0) {
                    const double disc = b * b - cc;
                    if (disc < 0 || b > 0) continue;
                    t = -b - std::sqrt(disc);
                }
                if (distance >= 0 && t > distance) continue;
                if (t < bestT - 1e-6) bestT = t, best = c;
            }
            const RaycastHit hit = Physics::CircleCast(from, radius, dir, distance < 0 ? INFINITY : distance);
            SCOPED_TRACE(testing::Message() << "cell " << cellSize << ", cast " << k);
            ASSERT_EQ(hit.collider, best);
            if (best) EXPECT_NEAR(hit.distance, bestT, 1e-4);
        }
    }
}

TEST_F(PhysicsTest, OverlapQueriesCountTheBoundaryAndKeepCreationOrder) {
    CircleCollider* a = Circle({0, 0}, 1);
    CircleCollider* b = Circle({1.5f, 0}, 1);
    PolygonCollider* hex = Hexagon({10, 0});
    EXPECT_EQ(Physics::OverlapPoint({1, 0}), a);  // on a's edge, inside b: the first made
    EXPECT_EQ(Physics::OverlapPoint({2.4f, 0}), b);
    EXPECT_EQ(Physics::OverlapPoint({10, 0.44f}), hex);
    EXPECT_EQ(Physics::OverlapPoint({10.39f, 0.44f}), nullptr);  // outside the hexagon's corner
    std::vector<Collider*> all;
    EXPECT_EQ(Physics::OverlapCircleAll({0.75f, 0}, 0.1f, all), 2);
    EXPECT_EQ(all, (std::vector<Collider*>{a, b}));
    EXPECT_EQ(Physics::OverlapCircle({9, 0}, 0.62f), hex);  // touches the left edge from outside
    EXPECT_EQ(Physics::OverlapCircle({9, 0}, 0.6f), nullptr);
}
