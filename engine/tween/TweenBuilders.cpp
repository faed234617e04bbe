/*
 * Builds the concrete tweens: each builder fills in a core object and passes it to
 * detail::Register, which returns the handle. Simple values go through a getter and setter pair in
 * a ValueCore, while punches and shakes use VibrateCore, which computes an offset from a captured
 * start. Start values are read when the tween starts, not when it is built, so chained setters
 * still take effect. The node lambdas hold a raw pointer and rely on the weakly held target being
 * checked before they run. A null node yields an empty handle.
 */
#include "engine/tween/TweenBuilders.h"

#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Random.h"

namespace eng {

const char* ToString(RotateMode m) { return m == RotateMode::FastBeyond360 ? "FastBeyond360" : "Fast"; }

namespace tw {

namespace {
// The callers' lambdas capture n unchecked, which is harmless for null because they are only
// stored, and the early return drops them. Binding the target to the same node is what keeps the
// raw pointer from being used after the node is destroyed.
template <class T>
Tween NodeValue(Node* n, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    if (!n) return Tween();
    return To<T>(TweenTarget(n), std::move(get), std::move(set), end, duration);
}
}  // namespace

// An empty target counts as alive, so no object's destruction stops this tween. Whatever onValue
// captures must outlive it, or the tween must be killed first.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return Float(TweenTarget(), from, to, duration, std::move(onValue));
}

Tween Float(TweenTarget target, float from, float to, float duration, std::function<void(float)> onValue) {
    auto c = std::make_shared<detail::ValueCore<float>>();
    c->target = target;
    c->from = from;
    // Startup then keeps `from` instead of calling the getter, which is left empty here. With
    // SetRelative the end is added to it: from 2 with to 3 ends at 5.
    c->hasFrom = true;
    c->to = to;
    c->set = std::move(onValue);
    // A zero duration makes Progress return 1, so the first render shows the end value.
    c->duration = duration < 0 ? 0 : duration;
    return detail::Register(std::move(c));
}

Tween Move(Node* n, Vec3 world, float d) {
    return NodeValue<Vec3>(n, [n] { return n->position(); }, [n](Vec3 p) { n->setPosition(p); }, world, d);
}
// The setter re-reads the whole position on every update and replaces one component, so a MoveX
// and a MoveY can run on the same node together. The other single-axis builders work the same way.
Tween MoveX(Node* n, float x, float d) {
    return NodeValue<float>(
        n, [n] { return n->position().x; }, [n](float v) { Vec3 p = n->position(); p.x = v; n->setPosition(p); }, x, d);
}
Tween MoveY(Node* n, float y, float d) {
    return NodeValue<float>(
        n, [n] { return n->position().y; }, [n](float v) { Vec3 p = n->position(); p.y = v; n->setPosition(p); }, y, d);
}
Tween LocalMove(Node* n, Vec3 local, float d) {
    return NodeValue<Vec3>(n, [n] { return n->localPosition(); }, [n](Vec3 p) { n->setLocalPosition(p); }, local, d);
}
Tween LocalMoveX(Node* n, float x, float d) {
    return NodeValue<float>(
        n, [n] { return n->localPosition().x; },
        [n](float v) { Vec3 p = n->localPosition(); p.x = v; n->setLocalPosition(p); }, x, d);
}
Tween LocalMoveY(Node* n, float y, float d) {
    return NodeValue<float>(
        n, [n] { return n->localPosition().y; },
        [n](float v) { Vec3 p = n->localPosition(); p.y = v; n->setLocalPosition(p); }, y, d);
}
Tween Scale(Node* n, float uniform, float d) { return Scale(n, Vec3{uniform, uniform, uniform}, d); }
Tween Scale(Node* n, Vec3 scale, float d) {
    return NodeValue<Vec3>(n, [n] { return n->localScale(); }, [n](Vec3 s) { n->setLocalScale(s); }, scale, d);
}
Tween ScaleX(Node* n, float x, float d) {
    return NodeValue<float>(
        n, [n] { return n->localScale().x; }, [n](float v) { Vec3 s = n->localScale(); s.x = v; n->setLocalScale(s); },
        x, d);
}
Tween ScaleY(Node* n, float y, float d) {
    return NodeValue<float>(
        n, [n] { return n->localScale().y; }, [n](float v) { Vec3 s = n->localScale(); s.y = v; n->setLocalScale(s); },
        y, d);
}

namespace {
// The cast holds only because both callers pass a tween made by NodeValue<float>. The hook runs in
// Startup, once the start angle is known: from 350 to 10 the delta is 20, so the tween runs to 370
// rather than back through 180. A relative tween skips the hook, so its angle is used as given.
Tween Rotation(Tween t, RotateMode mode) {
    if (mode == RotateMode::Fast && t.core())
        static_cast<detail::ValueCore<float>*>(t.core())->adjustEnd = [](float start, float end) {
            return start + DeltaAngle(start, end);
        };
    return t;
}
}  // namespace

Tween RotateZ(Node* n, float degrees, float d, RotateMode mode) {
    return Rotation(NodeValue<float>(n, [n] { return n->rotationZ(); }, [n](float v) { n->setRotationZ(v); }, degrees, d),
                    mode);
}
Tween LocalRotateZ(Node* n, float degrees, float d, RotateMode mode) {
    return Rotation(
        NodeValue<float>(n, [n] { return n->localRotationZ(); }, [n](float v) { n->setLocalRotationZ(v); }, degrees, d),
        mode);
}

// --- punch and shake

namespace {
enum class Channel { Position, Scale, Rotation };

// Offsets from the start value over the tween's progress; both ends are exactly zero.
class VibrateCore : public detail::TweenCore {
public:
    Node* node = nullptr;  // valid while the target is alive (checked before every render)
    Channel channel = Channel::Position;
    bool shake = false;
    Vec3 strength{};
    int vibrato = 10;
    float elasticity = 1, randomness = 90;
    bool fadeOut = true;
    Vec3 start{};
    std::vector<Vec3> points;  // shake waypoints

    // The waypoints are built here rather than at creation because their number depends on the
    // duration, which setters may still affect until the start.
    void Startup() override {
        start = channel == Channel::Position ? node->localPosition()
                : channel == Channel::Scale  ? node->localScale()
                                             : node->localEuler();
        if (shake) BuildShake();
    }

    void BuildShake() {
        // For a shake, vibrato is multiplied by the duration: 10 over 0.5 seconds gives 5 segments
        // and 6 points. The minimum of 2 guarantees one waypoint between the two zero ends.
        int n = std::max(2, static_cast<int>(vibrato * duration));
        // Setting the low bit keeps the seed from being zero, a state xorshift can never leave.
        uint32_t seed = Random::NextU32() | 1u;
        auto next = [&seed] {  // xorshift32: the tween's own stream, drawn once from the engine
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            // The low 24 bits fit a float exactly, giving a value from 0 to 1 inclusive.
            return (seed & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
        };
        float wander = Clamp(randomness, 0, 180);
        float angle = next() * 360.0f;
        // All points start at zero and the loop fills only 1 to n - 1, so the shake begins and
        // ends with no offset.
        points.assign(static_cast<size_t>(n) + 1, Vec3{});
        for (int i = 1; i < n; ++i) {
            // With 5 segments the fading amplitudes are 0.8, 0.6, 0.4 and 0.2.
            float amp = fadeOut ? 1.0f - static_cast<float>(i) / n : 1.0f;
            float a = angle * kDeg2Rad;
            if (channel == Channel::Rotation)
                points[i] = {0, 0, strength.z * amp * std::cos(a)};
            else
                points[i] = {strength.x * amp * std::cos(a), strength.y * amp * std::sin(a), 0};
            // Turns to the opposite direction, then strays by up to `wander` degrees either way.
            // At 0 the shake goes back and forth along one line.
            angle = angle - 180.0f + (next() * 2 - 1) * wander;
        }
    }

    Vec3 Offset(float p) const {
        // Returning zero here makes the ends exact, since a float sine of a multiple of pi is not
        // quite zero, and keeps points[i + 1] in range. An ease that overshoots also shows the
        // plain start value while outside 0 to 1.
        if (p <= 0 || p >= 1) return {};
        if (shake) {
            // With 5 segments, p = 0.5 gives x = 2.5, halfway between points 2 and 3.
            float x = p * static_cast<float>(points.size() - 1);
            auto i = static_cast<size_t>(x);
            return Vec3::Lerp(points[i], points[i + 1], x - static_cast<float>(i));
        }
        // Vibrato counts half-waves, so 10 means five swings out and five back. At p = 0.05 the
        // sine is 1 and the offset is 0.95 of the strength; at p = 0.15 it is -1, which elasticity
        // 0.5 turns into -0.425.
        float w = std::sin(kPi * static_cast<float>(std::max(1, vibrato)) * p);
        if (w < 0) w *= Clamp01(elasticity);
        return strength * ((1 - p) * w);
    }

    // Writes the captured start plus the offset, not an addition to the current value, so errors
    // do not build up. Other changes to the same property are overwritten while this runs.
    void Render(double, double s, bool) override {
        Vec3 o = Offset(Progress(s));
        switch (channel) {
            case Channel::Position: node->setLocalPosition(start + o); break;
            case Channel::Scale: node->setLocalScale(start + o); break;
            case Channel::Rotation: node->setLocalEuler({start.x, start.y, start.z + o.z}); break;
        }
    }
};

Tween Vibrate(Node* n, Channel ch, bool shake, Vec3 strength, float duration, int vibrato, float elasticity,
              float randomness, bool fadeOut) {
    if (!n) return Tween();
    auto c = std::make_shared<VibrateCore>();
    c->target = TweenTarget(n);
    c->node = n;
    c->channel = ch;
    c->shake = shake;
    c->strength = strength;
    c->vibrato = vibrato;
    c->elasticity = elasticity;
    c->randomness = randomness;
    c->fadeOut = fadeOut;
    c->duration = duration < 0 ? 0 : duration;
    // Replaces the default ease so that the oscillations are evenly spaced in time.
    c->ease = Ease::Linear;
    return detail::Register(std::move(c));
}
}  // namespace

// Punches ignore the last two arguments, randomness and fadeOut; their decay is built into Offset.
Tween PunchPosition(Node* n, Vec3 punch, float d, int vibrato, float elasticity) {
    return Vibrate(n, Channel::Position, false, punch, d, vibrato, elasticity, 0, true);
}
Tween PunchScale(Node* n, Vec3 punch, float d, int vibrato, float elasticity) {
    return Vibrate(n, Channel::Scale, false, punch, d, vibrato, elasticity, 0, true);
}
Tween PunchRotation(Node* n, float degrees, float d, int vibrato, float elasticity) {
    return Vibrate(n, Channel::Rotation, false, {0, 0, degrees}, d, vibrato, elasticity, 0, true);
}
// Only x and y of the strength are used, so z stays at its start value.
Tween ShakePosition(Node* n, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Vibrate(n, Channel::Position, true, strength, d, vibrato, 1, randomness, fadeOut);
}
Tween ShakePosition(Node* n, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(n, d, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}
Tween ShakeScale(Node* n, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return Vibrate(n, Channel::Scale, true, {strength, strength, 0}, d, vibrato, 1, randomness, fadeOut);
}
Tween ShakeRotation(Node* n, float d, float degrees, int vibrato, float randomness, bool fadeOut) {
    return Vibrate(n, Channel::Rotation, true, {0, 0, degrees}, d, vibrato, 1, randomness, fadeOut);
}

// --- colour, alpha, fill

Tween ColorTo(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, Color end, float d) {
    return To<Color>(target, std::move(get), std::move(set), end, d);
}

Tween FadeTo(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, float alpha, float d) {
    auto g = [get] { return get ? get().a : 0.0f; };
    // Reads the current colour on each update, so red, green and blue changes made meanwhile are
    // kept.
    auto s = [get, set](float a) {
        if (!get || !set) return;
        Color c = get();
        c.a = a;
        set(c);
    };
    return To<float>(target, g, s, alpha, d);
}

Tween FloatTo(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float end, float d) {
    return To<float>(target, std::move(get), std::move(set), end, d);
}

Sequence NewSequence() {
    auto c = std::make_shared<detail::SequenceCore>();
    // Register returns a plain Tween, so the shared pointer is recovered from its core to build a
    // Sequence handle that shares ownership.
    return Sequence(detail::Register(std::move(c)).core()->shared_from_this());
}

}  // namespace tw
}  // namespace eng
