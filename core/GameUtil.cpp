/*
 * Stateless helpers for geometry, curve moves, weighted draws, conversions and popup animation.
 * Curves are played in two ways: BezierMoveTween evaluates the curve at every tween update, so the
 * ease shapes the curve parameter, while BezierPathSequence cuts it into straight pieces
 * beforehand to hold an even speed. Each has a routine that starts it and waits for its end.
 * Product lookups all read the store's product table.
 */
#include "core/GameUtil.h"

#include <algorithm>
#include <cmath>

#include "core/ExtensionUtil.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "ui/UIMgr.h"

// ---- Geometry ----

float GameUtil::PointLineDistance(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) {
    // A vertical line has no slope; the division below would be by zero.
    if (a.x == b.x) return std::fabs(c.x - a.x);
    float k = (b.y - a.y) / (b.x - a.x);
    // The vertical gap between c and the line, divided by sqrt(k^2 + 1) to make it perpendicular.
    // For the line through (0,0) and (1,1) and c = (1,0) the gap is 1 and the distance about
    // 0.707.
    return std::fabs((a.y * b.x - a.x * b.y) / (b.x - a.x) + k * c.x - c.y) / std::sqrt(k * k + 1);
}

float GameUtil::PointSegmentDistance(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) {
    eng::Vec2 ab = b - a;
    // Not above 0 means that c projects at or before a, so a is the nearest point. This also
    // catches a == b, which leaves no line to measure from.
    if (eng::Vec2::Dot(ab, c - a) <= 0) return eng::Vec2::Distance(c, a);
    if (eng::Vec2::Dot(ab, c - b) >= 0) return eng::Vec2::Distance(c, b);
    return PointLineDistance(a, b, c);
}

eng::Vec2 GameUtil::BezierPoint(float t, eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2) {
    float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
}

eng::Vec2 GameUtil::CubicBezierPoint(float t, eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3) {
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

eng::Vec2 GameUtil::RotatePoint(eng::Vec2 p, eng::Vec2 m, float degrees) {
    float r = degrees * 0.017453292f;
    float cs = std::cos(r), sn = std::sin(r);
    return {m.x + (p.x - m.x) * cs - (p.y - m.y) * sn, m.y + (p.x - m.x) * sn + (p.y - m.y) * cs};
}

// ---- Bezier moves ----

eng::Vec2 GameUtil::BezierControlPoint(const BezierMoveData& data) {
    eng::Vec2 n = (data.endPos - data.startPos).Normalized();
    // {n.y, -n.x} is the direction of travel turned a quarter clockwise. From (0,0) to (4,0) with
    // offset 1 the control point is (2,-1).
    return (data.startPos + data.endPos) * 0.5f + eng::Vec2{n.y, -n.x} * data.curveOffset;
}

namespace {
// The angle in degrees between the up direction and v (0 for a zero vector).
float AngleFromUp(eng::Vec2 v) {
    float len = v.Length();
    if (len < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN; the clamp prevents that.
    return std::acos(std::clamp(v.y / len, -1.0f, 1.0f)) * eng::kRad2Deg;
}
}  // namespace

eng::Tween GameUtil::BezierMoveTween(const BezierMoveData& data) {
    eng::Node* node = data.moveTrans;
    if (!node) return {};
    eng::Vec2 start = data.startPos, end = data.endPos, control = BezierControlPoint(data);
    // Speed is applied to the chord, not the longer curve: a chord of 10 at speed 5 takes 2
    // seconds however far the curve bulges.
    float time = data.speed > 0 ? eng::Vec2::Distance(start, end) / data.speed : data.duration;
    bool rotateAlong = data.rotateAlong, anchored = data.useAnchoredPos;
    return eng::tw::Float(eng::TweenTarget(node), 0, 1, time,
                          [node, start, control, end, rotateAlong, anchored](float t) {
                              eng::Vec2 p = BezierPoint(t, start, control, end);
                              if (rotateAlong) {
                                  // Measured in the space the move writes, so an anchored move
                                  // turns along its own path.
                                  eng::Vec2 from = anchored ? ExtensionUtil::GetAnchoredPos(node) : node->position().xy();
                                  // The heading runs from where the node stands now to its next
                                  // point, so it must be worked out before the position is written
                                  // below.
                                  eng::Vec2 v = (p - from).Normalized();
                                  float angle = AngleFromUp(v);
                                  // The angle from up has no side, so the sign comes from v.x:
                                  // heading right gives -90 degrees, heading left +90.
                                  node->setLocalRotationZ(v.x < 0 ? angle : -angle);
                              }
                              if (anchored)
                                  ExtensionUtil::SetAnchoredPos(node, p);
                              else
                                  node->setPosition({p.x, p.y, 0});
                          })
        .SetEase(data.ease);
}

eng::Routine GameUtil::BezierMoveRoutine(BezierMoveData data) {
    eng::Tween tween = BezierMoveTween(data);
    if (tween.valid()) co_await tween;
}

eng::Sequence GameUtil::BezierPathSequence(eng::Node* target, eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, float speed,
                                           bool anchored, float& totalTime) {
    constexpr int kSteps = 50;
    totalTime = 0;
    eng::Sequence seq = eng::tw::NewSequence();
    if (!target) return seq;
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(speed > 0)) {
        ZLog::ErrorFormat("GameUtil.BezierPathSequence failed, speed {0} is not above 0", speed);
        return seq;
    }
    // Only measures the first piece. Nothing here places the target at p0.
    eng::Vec2 previous = p0;
    for (int k = 1; k <= kSteps; ++k) {
        eng::Vec2 q = BezierPoint(static_cast<float>(k) / kSteps, p0, p1, p2);
        // Equal steps of t cover unequal distances, so each piece gets its own time; that is what
        // keeps the speed even.
        float d = eng::Vec2::Distance(previous, q) / speed;
        eng::Tween move =
            anchored ? eng::tw::To<eng::Vec2>(
                           eng::TweenTarget(target), [target] { return ExtensionUtil::GetAnchoredPos(target); },
                           [target](eng::Vec2 v) { ExtensionUtil::SetAnchoredPos(target, v); }, q, d)
                     : eng::tw::LocalMove(target, {q.x, q.y, 0}, d);
        // Each piece starts where the previous one ends. Without the linear ease the motion could
        // speed up and slow down within every piece.
        seq.Insert(totalTime, move.SetEase(eng::Ease::Linear));
        totalTime += d;
        previous = q;
    }
    return seq;
}

eng::Routine GameUtil::BezierPathRoutine(eng::Node* target, eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, float speed,
                                         bool anchored) {
    float total = 0;
    eng::Sequence seq = BezierPathSequence(target, p0, p1, p2, speed, anchored, total);
    co_await seq;
}

// ---- Game rules and conversions ----

int GameUtil::GetStarsOfRatio(float ratio) {
    if (ratio < 0.32f) return 0;
    if (ratio < 0.71f) return 1;
    if (ratio < 0.99f) return 2;
    return 3;
}

ItemType GameUtil::PickShootType(std::span<const ShootWeight> weights, const std::vector<ItemType>* allowed,
                                 bool secondStream) {
    auto draw = [secondStream](int n) { return secondStream ? RandomUtil::Range2(0, n) : RandomUtil::Range(0, n); };
    std::vector<ShootWeight> pool(weights.begin(), weights.end());
    if (allowed) {
        // Filters the copy, leaving the caller's table as it was.
        std::erase_if(pool, [allowed](const ShootWeight& w) {
            return std::find(allowed->begin(), allowed->end(), w.T) == allowed->end();
        });
        if (pool.empty()) {
            if (!allowed->empty()) return (*allowed)[static_cast<size_t>(draw(static_cast<int>(allowed->size())))];
            // Reached only with an empty allowed list, which brings the whole table back.
            pool.assign(weights.begin(), weights.end());
        }
    }
    int sum = 0;
    for (const ShootWeight& w : pool) sum += w.W;
    int r = draw(sum);
    for (const ShootWeight& w : pool) {
        // Walks the weights, taking each off r until r falls inside one. With weights 3, 5, 2 and
        // r = 7, the first leaves 4, which is below 5, so the second kind is drawn. A negative
        // kind in the table is returned as None.
        if (r < w.W) return static_cast<int>(w.T) < 0 ? ItemType::None : w.T;
        r -= w.W;
    }
    return ItemType::None;
}

eng::Color GameUtil::ColorFromRGB(int rgb) {
    int r = rgb / 65536;
    // Takes the red part off again to leave green: for 0x12AB34, 4779 - 18 * 256 = 171, which is
    // 0xAB.
    int g = rgb / 256 - (rgb / 65536) * 256;
    int b = rgb % 256;
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// The tolerance is absolute and does not grow with the values.
bool GameUtil::ApproxEqual(float a, float b) { return std::fabs(a - b) <= 0.000001f; }

std::string GameUtil::GetProductId(StorePackage package) {
    const StoreProduct* product = FindStoreProduct(package);
    return product ? product->productId : "";
}

StorePackage GameUtil::GetPackageOfProductId(std::string_view productId) {
    for (const StoreProduct& product : StoreProducts())
        if (productId == product.productId) return product.package;
    return StorePackage::None;
}

float GameUtil::GetPackagePrice(StorePackage package) {
    const StoreProduct* product = FindStoreProduct(package);
    return product ? product->listPrice : 0.0f;
}

float GameUtil::ElasticEaseOut(float time, float duration, float, float) {
    float t = time / duration;
    if (std::fabs(t) < 0.000001f) return 0;
    // The formula itself ends at about 1.0005, so the end is returned exactly. Halfway through, at
    // t = 0.5, it gives about 1.016, already past the target.
    if (std::fabs(t - 1) < 0.000001f) return 1;
    return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * 2.0943952f) + 1;
}

// ---- Views ----

eng::Sequence GameUtil::PopScaleSequence(eng::Node* rect) {
    eng::Sequence seq = eng::tw::NewSequence();
    if (!rect) return seq;
    // An earlier pop stopped midway may have left another scale behind.
    rect->setLocalScale(1.0f);
    seq.Append(eng::tw::Scale(rect, 1.02f, 0.12f)).Append(eng::tw::Scale(rect, 0.99f, 0.09f)).Append(eng::tw::Scale(rect, 1.0f, 0.06f));
    return seq;
}

eng::Sequence GameUtil::EmptySequence(eng::Node*) { return eng::tw::NewSequence(); }

eng::Routine GameUtil::WaitUIClosed(UIId id) {
    for (;;) {
        // Looked up again every frame, so no controller pointer is held across the wait.
        UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(id);
        if (!ctrl || (!ctrl->IsOpen && !ctrl->HasQueuedRequests())) co_return;
        co_await eng::NextFrame();
    }
}
