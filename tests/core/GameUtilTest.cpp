/*
 * Tests GameUtil's helpers in two ways. Plain calculations, such as star ratings, weighted picks,
 * shuffles, sorting, geometry, conversions and store lookups, are called directly, with the random
 * streams seeded where a result has to repeat. Tweens, sequences and routines run on a node and
 * are advanced by stepping frames, after which the node's position, rotation or scale is read.
 * Time is therefore counted in frames: ten of 0.1 s put a check 1 s into a move.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/TestEnv.h"
#include "ui/UIMgr.h"

using eng::Vec2;

namespace {

class GameUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        // Made after the reset, so each test has a node of its own for its tweens and routines to
        // run on.
        host = eng::Node::Create("host");
    }
    // Steps frames of 0.1 s: a tween made between frames has run n tenths of a second after n.
    static void Frames(int n) { testenv::Step(n, 0.1f); }
    eng::Node* host = nullptr;
};

// Compares each axis within a tolerance, as curve and rotation results carry float rounding.
void ExpectNear(Vec2 got, Vec2 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// Draws n kinds from the same weights. A null allowed list means no restriction, and second makes
// the draws come from the second random stream.
std::vector<ItemType> Picks(const std::vector<ShootWeight>& weights, const std::vector<ItemType>* allowed, int n,
                            bool second = false) {
    std::vector<ItemType> out;
    for (int i = 0; i < n; ++i) out.push_back(GameUtil::PickShootType(weights, allowed, second));
    return out;
}

// A kind that was not drawn has no entry, so the size is the number of distinct kinds. Read the
// size before using h[kind], which inserts a missing kind with 0.
std::map<ItemType, int> Histogram(const std::vector<ItemType>& picks) {
    std::map<ItemType, int> h;
    for (ItemType t : picks) ++h[t];
    return h;
}

}  // namespace

TEST_F(GameUtilTest, StarsOfRatioAtTheirBoundaries) {
    // The limits 0.32, 0.71 and 0.99 belong to the higher rating: 0.7099 gives one star, 0.71 two.
    // Ratios below 0 or above 1 give 0 and 3 stars.
    const std::pair<float, int> cases[] = {{-1.0f, 0}, {0.0f, 0},  {0.3199f, 0}, {0.32f, 1}, {0.7099f, 1},
                                           {0.71f, 2}, {0.989f, 2}, {0.99f, 3},   {1.0f, 3},  {2.5f, 3}};
    for (auto [ratio, stars] : cases) EXPECT_EQ(GameUtil::GetStarsOfRatio(ratio), stars) << ratio;
}

TEST_F(GameUtilTest, PickShootTypeIsDeterministicUnderASeedAndFollowsTheWeights) {
    const std::vector<ShootWeight> weights = {{ItemType::BubbleRed, 3}, {ItemType::BubbleBlue, 1}};
    RandomUtil::SetSeed(77);
    auto first = Picks(weights, nullptr, 4000);
    RandomUtil::SetSeed(77);
    EXPECT_EQ(Picks(weights, nullptr, 4000), first);
    auto h = Histogram(first);
    EXPECT_EQ(h.size(), 2u);
    // Weights 3 and 1 give red 3 / 4 of the draws. Over 4000 draws the standard deviation is about
    // 0.007, so a tolerance of 0.03 leaves room for chance while still telling the weights from an
    // even split.
    EXPECT_NEAR(h[ItemType::BubbleRed] / 4000.0, 0.75, 0.03);

    // Only allowed kinds count; when no weighted kind is allowed, the allowed ones share evenly.
    const std::vector<ItemType> onlyBlue = {ItemType::BubbleBlue, ItemType::BubbleGreen};
    // Blue is the one kind both weighted and allowed, so it takes all 200 draws; green is allowed
    // but has no weight.
    EXPECT_EQ(Histogram(Picks(weights, &onlyBlue, 200)), (std::map<ItemType, int>{{ItemType::BubbleBlue, 200}}));
    const std::vector<ItemType> neither = {ItemType::BubbleGreen, ItemType::BubbleYellow};
    h = Histogram(Picks(weights, &neither, 4000));
    EXPECT_EQ(h.size(), 2u);
    EXPECT_NEAR(h[ItemType::BubbleGreen] / 4000.0, 0.5, 0.03);
    // An empty allowed list counts as none.
    const std::vector<ItemType> empty;
    h = Histogram(Picks(weights, &empty, 4000));
    EXPECT_NEAR(h[ItemType::BubbleRed] / 4000.0, 0.75, 0.03);

    // Nothing to pick: all weights 0, or no weights at all; a negative kind is None.
    EXPECT_EQ(GameUtil::PickShootType(std::vector<ShootWeight>{{ItemType::BubbleRed, 0}}, nullptr, false), ItemType::None);
    EXPECT_EQ(GameUtil::PickShootType({}, nullptr, false), ItemType::None);
    EXPECT_EQ(GameUtil::PickShootType(std::vector<ShootWeight>{{static_cast<ItemType>(-3), 5}}, nullptr, false),
              ItemType::None);
}

TEST_F(GameUtilTest, PickShootTypeOnTheSecondStreamLeavesTheFirstAlone) {
    const std::vector<ShootWeight> weights = {{ItemType::BubbleRed, 1}, {ItemType::BubbleCyan, 1}};
    RandomUtil::SetSeed(9);
    // The reference is ten numbers from the first stream alone. After the same seed, 25 picks on
    // the second stream come in between; had one of them drawn from the first, the ten numbers
    // would have shifted.
    std::vector<int> alone;
    for (int i = 0; i < 10; ++i) alone.push_back(RandomUtil::Range(0, 1000));
    RandomUtil::SetSeed(9);
    Picks(weights, nullptr, 25, true);
    std::vector<int> after;
    for (int i = 0; i < 10; ++i) after.push_back(RandomUtil::Range(0, 1000));
    EXPECT_EQ(after, alone);
}

TEST_F(GameUtilTest, ShufflesArePermutationsRepeatableUnderTheirSeed) {
    std::vector<int> base(20);
    std::iota(base.begin(), base.end(), 0);
    // Shuffles a copy, so base keeps its order for the comparisons below.
    auto shuffled = [&](bool seeded) {
        std::vector<int> v = base;
        GameUtil::Shuffle(v, seeded);
        return v;
    };
    RandomUtil::SetSeed(1234);
    auto a = shuffled(true);
    RandomUtil::SetSeed(1234);
    EXPECT_EQ(shuffled(true), a);
    EXPECT_NE(a, base);
    // The same elements in another order: nothing lost, nothing doubled.
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), base.begin()));

    // Unseeded shuffles draw from the engine's random, not from the game's streams.
    RandomUtil::SetSeed(1234);
    eng::Random::Seed(5);
    auto b = shuffled(false);
    eng::Random::Seed(5);
    EXPECT_EQ(shuffled(false), b);
    EXPECT_EQ(shuffled(true), a);  // stream 1 was not touched by the unseeded ones

    std::vector<ItemType> kinds = {ItemType::BubbleRed, ItemType::BubbleBlue, ItemType::BubbleGreen};
    GameUtil::ShuffleEnum(kinds, true);
    EXPECT_EQ(kinds.size(), 3u);
    std::vector<float> none;
    // An empty list has nothing to swap and must come back empty.
    GameUtil::ShuffleFloat(none, true);
    EXPECT_TRUE(none.empty());
}

TEST_F(GameUtilTest, InsertionSortIsStableAndRefusesMissingArguments) {
    // The letters record the original order of equal keys: b must stay ahead of e, and a ahead of
    // c.
    std::vector<std::pair<int, char>> v = {{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}};
    // A negative result puts x first; 0 means equal keys, which a stable sort leaves in their
    // order.
    std::function<int(const std::pair<int, char>&, const std::pair<int, char>&)> byKey = [](auto& x, auto& y) {
        return x.first - y.first;
    };
    GameUtil::InsertionSort(&v, byKey);
    EXPECT_EQ(v, (std::vector<std::pair<int, char>>{{1, 'b'}, {1, 'e'}, {2, 'd'}, {3, 'a'}, {3, 'c'}}));

    // Errors are enabled before the capture starts, as the refusals below are checked by their log
    // text.
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    testenv::LogCapture log;
    GameUtil::InsertionSort<std::pair<int, char>>(nullptr, byKey);
    // The list is real but the comparison is missing: it is refused with its own message, and the
    // list keeps its sorted order.
    GameUtil::InsertionSort(&v, {});
    EXPECT_TRUE(log.Contains("GameUtil.InsertionSort failed, list is null"));
    EXPECT_TRUE(log.Contains("GameUtil.InsertionSort failed, comparison is null"));
    EXPECT_EQ(v.front().second, 'b');
}

TEST_F(GameUtilTest, GeometryOfLinesCurvesAndTurns) {
    EXPECT_FLOAT_EQ(GameUtil::PointLineDistance({1, 0}, {1, 5}, {4, 9}), 3);  // vertical line
    // The third argument is the point. (0, 2) lies |0 - 2| / sqrt(2) = sqrt(2) from the line y =
    // x.
    EXPECT_NEAR(GameUtil::PointLineDistance({0, 0}, {2, 2}, {0, 2}), std::sqrt(2.0f), 1e-5f);
    // The point is past both given points, yet the distance is the 3 from y = 1 down to -2: the
    // line has no ends here, unlike the segment below.
    EXPECT_NEAR(GameUtil::PointLineDistance({0, 1}, {4, 1}, {9, -2}), 3, 1e-5f);
    // Before a, beyond b and beside the segment.
    EXPECT_NEAR(GameUtil::PointSegmentDistance({0, 0}, {4, 0}, {-3, 4}), 5, 1e-5f);
    EXPECT_NEAR(GameUtil::PointSegmentDistance({0, 0}, {4, 0}, {7, 4}), 5, 1e-5f);
    EXPECT_NEAR(GameUtil::PointSegmentDistance({0, 0}, {4, 0}, {2, -1.5f}), 1.5f, 1e-5f);

    // At t = 0.5 the weights are 1/4, 1/2 and 1/4, so y is half of the control point's -1.
    ExpectNear(GameUtil::BezierPoint(0.5f, {0, 0}, {2, -1}, {4, 0}), {2, -0.5f});
    ExpectNear(GameUtil::CubicBezierPoint(0, {1, 1}, {2, 5}, {3, 5}, {4, 1}), {1, 1});
    ExpectNear(GameUtil::CubicBezierPoint(1, {1, 1}, {2, 5}, {3, 5}, {4, 1}), {4, 1});
    // The weights are 1/8, 3/8, 3/8 and 1/8: x = (1 + 6 + 9 + 4) / 8 = 2.5 and y = (1 + 15 + 15 +
    // 1) / 8 = 4.
    ExpectNear(GameUtil::CubicBezierPoint(0.5f, {1, 1}, {2, 5}, {3, 5}, {4, 1}), {2.5f, 4});
    ExpectNear(GameUtil::RotatePoint({2, 1}, {1, 1}, 90), {1, 2});  // counter-clockwise
    ExpectNear(GameUtil::RotatePoint({2, 1}, {1, 1}, -90), {1, 0});
    ExpectNear(GameUtil::GetOffset(7), {0, 0});
}

TEST_F(GameUtilTest, ConversionsAndRules) {
    // Red is the high byte and blue the low one: 0x2E = 46, 0x67 = 103, 0x09 = 9. The number
    // carries no alpha, which becomes 1.
    eng::Color c = GameUtil::ColorFromRGB(3041033);  // 0x2E6709
    EXPECT_FLOAT_EQ(c.r, 46 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 103 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 9 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1);

    // 7 is the highest value that keeps its index; 8 and -1 fall back to 0.
    const std::pair<int, int> colours[] = {{0, 0}, {1, 1}, {7, 7}, {8, 0}, {-1, 0}};
    for (auto [value, index] : colours) {
        EXPECT_EQ(GameUtil::ToColorIndex(value), index) << value;
        EXPECT_EQ(GameUtil::ToBubbleType(value), static_cast<ItemType>(index)) << value;
    }
    EXPECT_EQ(GameUtil::ToBubbleType(7), ItemType::BubbleCyan);

    // The levels that count leave a remainder of 4 when divided by 8: 4, 12 and 28 do, 8 does not.
    // Zero and negative levels are not box levels.
    const std::pair<int, bool> boxes[] = {{-4, false}, {0, false}, {4, true}, {8, false}, {12, true}, {28, true}};
    for (auto [level, box] : boxes) EXPECT_EQ(GameUtil::IsBoxLevel(level), box) << level;

    EXPECT_EQ(GameUtil::OppositeDir(HexDir::Left), HexDir::Right);
    EXPECT_EQ(GameUtil::OppositeDir(HexDir::None), HexDir::None);
    // The differences are about 5e-7 and 1e-5, so the tolerance lies between the two.
    EXPECT_TRUE(GameUtil::ApproxEqual(1.0f, 1.0000005f));
    EXPECT_FALSE(GameUtil::ApproxEqual(1.0f, 1.00001f));

    EXPECT_FLOAT_EQ(GameUtil::ElasticEaseOut(0, 2), 0);
    EXPECT_FLOAT_EQ(GameUtil::ElasticEaseOut(2, 2), 1);
    // The arguments are elapsed time and duration. Half way, the decay is 2^(-10 * 0.5) = 2^-5,
    // and the sine's factor is 10 * 0.5 - 0.75 = 4.25, times 2 pi / 3.
    EXPECT_NEAR(GameUtil::ElasticEaseOut(1, 2), std::pow(2.0f, -5.0f) * std::sin(4.25f * 2.0943952f) + 1, 1e-6f);
    EXPECT_EQ(GameUtil::GetZeroInt(), 0);
}

TEST_F(GameUtilTest, StoreProductsAndVideoReasonNames) {
    EXPECT_EQ(GameUtil::GetPackageOfProductId("tk_vmlq012012021.coins1500.199"), StorePackage::BuyCoin1);
    // Ids are matched by case: the same id in capitals finds no package.
    EXPECT_EQ(GameUtil::GetPackageOfProductId("TK_VMLQ012012021.COINS1500.199"), StorePackage::None);
    EXPECT_EQ(GameUtil::GetPackageOfProductId(""), StorePackage::None);
    for (const StoreProduct& p : StoreProducts()) {
        // Going from package to id and back gives the same package only while no two products
        // share an id, so a duplicate in the table fails here.
        EXPECT_EQ(GameUtil::GetPackageOfProductId(GameUtil::GetProductId(p.package)), p.package);
        EXPECT_FLOAT_EQ(GameUtil::GetPackagePrice(p.package), p.listPrice);
    }
    EXPECT_EQ(GameUtil::GetProductId(StorePackage::None), "");
    EXPECT_EQ(GameUtil::GetPackagePrice(StorePackage::None), 0.0f);
    // A number outside the product table costs 0, like None.
    EXPECT_EQ(GameUtil::GetPackagePrice(static_cast<StorePackage>(26)), 0.0f);
    EXPECT_FLOAT_EQ(GameUtil::GetPackagePrice(StorePackage::Revive), 0.99f);
    for (const auto& row : VideoAdReasonNames())
        EXPECT_EQ(GameUtil::GetVideoReasonName(row.value), VideoAdPlacementName(row.value));
    EXPECT_EQ(GameUtil::GetVideoReasonName(VideoAdReason::None), "");
}

TEST_F(GameUtilTest, BezierMoveBendsTowardsItsControlPointAndTakesChordOverSpeed) {
    BezierMoveData data(host);
    data.startPos = {0, 0};
    data.endPos = {4, 0};
    data.speed = 2;
    // The control point is the chord's midpoint (2, 0) moved sideways by curveOffset. The default
    // moves it to the right of the direction of travel, which is down for a move along x.
    ExpectNear(GameUtil::BezierControlPoint(data), {2, -1});
    eng::Tween t = GameUtil::BezierMoveTween(data);
    ASSERT_TRUE(t.valid());
    // The straight distance of 4 over a speed of 2 gives 2 s; the longer arc is not measured.
    EXPECT_FLOAT_EQ(t.Duration(), 2);
    Frames(10);  // 1 s: half time, linear ease
    ExpectNear(host->position().xy(), {2, -0.5f});
    Frames(10);
    ExpectNear(host->position().xy(), {4, 0});
    EXPECT_TRUE(t.IsComplete());

    // Without a speed the duration holds; a negative offset bends to the left.
    data.speed = 0;
    data.duration = 0.5f;
    data.curveOffset = -2;
    EXPECT_FLOAT_EQ(GameUtil::BezierMoveTween(data).Duration(), 0.5f);
    ExpectNear(GameUtil::BezierControlPoint(data), {2, 2});
    EXPECT_FALSE(GameUtil::BezierMoveTween(BezierMoveData(nullptr)).valid());
}

TEST_F(GameUtilTest, BezierMoveTurnsAlongTheCurveAndCanMoveTheAnchoredPosition) {
    eng::Node* parent = eng::Node::Create("parent");
    // With the parent away from the origin, local and world positions differ, so the end check can
    // tell which of them was moved.
    parent->setLocalPosition({10, 10, 0});
    eng::Node* rect = eng::Node::Create("rect", parent);
    BezierMoveData data(rect);
    data.startPos = {0, 0};
    data.endPos = {0, 4};  // straight up, bending to the right
    data.duration = 1;
    data.rotateAlong = true;
    data.useAnchoredPos = true;
    GameUtil::BezierMoveTween(data);
    Frames(2);
    // Early on the curve heads right of up: facing it is a clockwise (negative) turn.
    EXPECT_LT(rect->localRotationZ(), -1);
    // 1.2 s in all, past the 1 s duration: the node rests at the end point and keeps its last
    // rotation.
    Frames(10);
    ExpectNear(rect->localPosition().xy(), {0, 4});  // anchored: local to the parent
    EXPECT_GT(rect->localRotationZ(), 1);            // the last stretch heads up and to the left
}

TEST_F(GameUtilTest, BezierRoutinesEndWithTheirMoves) {
    BezierMoveData data(host);
    data.endPos = {1, 0};
    data.duration = 0.5f;
    auto moving = eng::Routines::Start(host, GameUtil::BezierMoveRoutine(data));
    auto none = eng::Routines::Start(host, GameUtil::BezierMoveRoutine(BezierMoveData(nullptr)));
    // With no node to move, the routine has already ended when Start returns; no frame is needed.
    EXPECT_FALSE(eng::Routines::IsRunning(none));
    // 0.3 s of a 0.5 s move is still running; five more frames make 0.8 s, which is past its end.
    Frames(3);
    EXPECT_TRUE(eng::Routines::IsRunning(moving));
    Frames(5);
    EXPECT_FALSE(eng::Routines::IsRunning(moving));
    ExpectNear(host->position().xy(), {1, 0});

    float total = 0;
    // The time comes back through the last argument: the curve's length over the speed, about 4.59
    // / 4 = 1.15 s.
    eng::Sequence path = GameUtil::BezierPathSequence(host, {0, 0}, {2, 2}, {4, 0}, 4, false, total);
    // 50 chords of the curve: a little shorter than its arc (about 4.59 units).
    EXPECT_NEAR(total, 4.5911f / 4, 0.01f);
    EXPECT_NEAR(path.Duration(), total, 1e-4f);
    Frames(6);  // 0.6 s: past the apex, on the curve
    Vec2 p = host->localPosition().xy();
    // The control point's x is midway between the ends, so x = 4t on this curve. Dividing by 4
    // gives back t, and y can be compared with the curve at that t.
    float t = p.x / 4;
    EXPECT_NEAR(p.y, GameUtil::BezierPoint(t, {0, 0}, {2, 2}, {4, 0}).y, 0.01f);
    auto walk = eng::Routines::Start(host, GameUtil::BezierPathRoutine(host, {4, 0}, {2, 2}, {0, 0}, 4, false));
    // The walk back also takes about 1.15 s, so 2 s of frames are enough for it to end.
    Frames(20);
    EXPECT_FALSE(eng::Routines::IsRunning(walk));
    ExpectNear(host->localPosition().xy(), {0, 0});

    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    testenv::LogCapture log;
    // A speed of 0 gives no usable duration, so an error is logged and the sequence has no length.
    // total still held the earlier time, so the 0 shows that it is written in this case too.
    eng::Sequence stuck = GameUtil::BezierPathSequence(host, {0, 0}, {1, 1}, {2, 0}, 0, false, total);
    EXPECT_EQ(total, 0);
    EXPECT_FLOAT_EQ(stuck.Duration(), 0);
    EXPECT_TRUE(log.Contains("GameUtil.BezierPathSequence failed, speed 0 is not above 0"));
}

TEST_F(GameUtilTest, PopScaleOvershootsAndSettlesAtOne) {
    // Starts away from 1, so the check before any frame is stepped shows that building the
    // sequence sets the scale to 1 at once.
    host->setLocalScale(0.3f);
    eng::Sequence pop = GameUtil::PopScaleSequence(host);
    EXPECT_FLOAT_EQ(host->localScale().x, 1);
    EXPECT_NEAR(pop.Duration(), 0.27f, 1e-5f);
    float peak = 1, low = 1;
    // 30 steps of 0.01 s cover the 0.27 s. Frames of 0.1 s would step over the short peak at 1.02
    // and the dip to 0.99.
    for (int i = 0; i < 30; ++i) {
        testenv::Step(1, 0.01f);
        peak = std::max(peak, host->localScale().x);
        low = std::min(low, host->localScale().x);
    }
    EXPECT_NEAR(peak, 1.02f, 1e-3f);
    EXPECT_NEAR(low, 0.99f, 1e-3f);
    EXPECT_FLOAT_EQ(host->localScale().x, 1);
    EXPECT_TRUE(pop.IsComplete());

    eng::Sequence close = GameUtil::EmptySequence(host);
    testenv::Step(1);
    EXPECT_TRUE(close.IsComplete());
}

TEST_F(GameUtilTest, WaitUIClosedWaitsWhileTheControllerIsOpen) {
    auto none = eng::Routines::Start(host, GameUtil::WaitUIClosed(UIId::None));
    EXPECT_FALSE(eng::Routines::IsRunning(none));  // no controller: ends at once

    UICtrlBase* shop = UIMgr::Instance().GetCtrl(UIId::Shop);
    ASSERT_NE(shop, nullptr);
    // The flag is set directly, without opening anything, since it is what the waiting routine
    // depends on. Five frames pass without ending the wait, and one frame after the flag drops is
    // enough to end it.
    shop->IsOpen = true;
    auto wait = eng::Routines::Start(host, GameUtil::WaitUIClosed(UIId::Shop));
    Frames(5);
    EXPECT_TRUE(eng::Routines::IsRunning(wait));
    shop->IsOpen = false;
    Frames(1);
    EXPECT_FALSE(eng::Routines::IsRunning(wait));
}
