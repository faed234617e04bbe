#pragma once
// Tween builders: everything that starts a tween. Each returns a running tween (it starts in
// the current frame's Animate phase) that can be configured with the Tween setters.
//
//   tw::Move(node, {3, 1, 0}, 0.4f).SetEase(Ease::OutBack);
//   tw::Move(node, {3, 1, 0}, 6.0f).SetSpeedBased();   // 6 units per second
//   tw::LocalRotateZ(fan, -60, 0.5f).SetRelative();
//   tw::ColorTo(sprite, &SpriteRenderer::color, &SpriteRenderer::setColor, Color::Clear(), 0.3f);
//   auto seq = tw::NewSequence();
//   seq.Append(tw::Scale(n, 1.02f, 0.12f)).Append(tw::Scale(n, 0.99f, 0.09f)).AppendCallback(done);
//   co_await seq;  // inside a Routine
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Redraw.h"
#include "engine/tween/TweenCore.h"

namespace eng {

class Node;

enum class RotateMode : int {
    Fast = 0,           // the shortest way to the angle (ends on the equivalent angle nearest the start)
    FastBeyond360 = 1,  // the angle as given: 720 from 0 turns twice
};
const char* ToString(RotateMode m);

namespace tw {

// --- values through a getter/setter pair, bound to a target (held weakly; may be empty)
template <class T>
Tween To(TweenTarget target, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    auto c = std::make_shared<detail::ValueCore<T>>();
    c->target = target;
    c->get = std::move(get);
    c->set = std::move(set);
    c->to = end;
    c->duration = duration < 0 ? 0 : duration;
    return detail::Register(std::move(c));
}
// A float from a given start to an end, reported to onValue on every update.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
Tween Float(TweenTarget target, float from, float to, float duration, std::function<void(float)> onValue);

// --- node transforms
Tween Move(Node* n, Vec3 world, float duration);
Tween MoveX(Node* n, float x, float duration);
Tween MoveY(Node* n, float y, float duration);
Tween LocalMove(Node* n, Vec3 local, float duration);
Tween LocalMoveX(Node* n, float x, float duration);
Tween LocalMoveY(Node* n, float y, float duration);
Tween Scale(Node* n, float uniform, float duration);
Tween Scale(Node* n, Vec3 scale, float duration);
Tween ScaleX(Node* n, float x, float duration);
Tween ScaleY(Node* n, float y, float duration);
// Z rotation in degrees; SetRelative() turns by the angle instead.
Tween RotateZ(Node* n, float degrees, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotateZ(Node* n, float degrees, float duration, RotateMode mode = RotateMode::Fast);

// --- punch and shake of the local position, scale or Z rotation. Both end exactly on the
// value they started from. vibrato: oscillations over the duration; elasticity (0..1): how far
// a punch swings back past the start; randomness (0..180 degrees): how much a shake's direction
// wanders from a plain back-and-forth. Linear ease unless set otherwise.
Tween PunchPosition(Node* n, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Node* n, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Node* n, float degrees, float duration, int vibrato = 10, float elasticity = 1);
Tween ShakePosition(Node* n, float duration, Vec3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
Tween ShakePosition(Node* n, float duration, float strength = 1, int vibrato = 10, float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Node* n, float duration, float strength = 1, int vibrato = 10, float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(Node* n, float duration, float degrees = 90, int vibrato = 10, float randomness = 90, bool fadeOut = true);

// --- colour, alpha and fill of a drawable, through its getter/setter pair
Tween ColorTo(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
// Only the alpha channel moves.
Tween FadeTo(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration);
Tween FloatTo(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float end, float duration);

// Member-function forms: the one-line wrappers for a component type, e.g.
//   tw::FadeTo(img, &Image::color, &Image::setColor, 0.0f, 0.2f);
//   tw::FloatTo(img, &Image::fillAmount, &Image::setFillAmount, 1.0f, 0.5f);
template <class C, class G, class S>
Tween ColorTo(C* obj, G get, S set, Color end, float duration) {
    return ColorTo(TweenTarget(obj), [obj, get] { return Color((obj->*get)()); },
                   [obj, set](Color c) { (obj->*set)(c); }, end, duration);
}
template <class C, class G, class S>
Tween FadeTo(C* obj, G get, S set, float alpha, float duration) {
    return FadeTo(TweenTarget(obj), [obj, get] { return Color((obj->*get)()); },
                  [obj, set](Color c) { (obj->*set)(c); }, alpha, duration);
}
template <class C, class G, class S>
Tween FloatTo(C* obj, G get, S set, float end, float duration) {
    return FloatTo(TweenTarget(obj), [obj, get] { return static_cast<float>((obj->*get)()); },
                   [obj, set](float v) { (obj->*set)(v); }, end, duration);
}

// Field forms, for components that keep the value in a public field:
//   tw::ColorTo(sprite, &SpriteRenderer::color, Color::Clear(), 0.3f);
template <class C>
Tween ColorTo(C* obj, Color C::*field, Color end, float duration) {
    return ColorTo(TweenTarget(obj), [obj, field] { return obj->*field; }, [obj, field](Color c) { obj->*field = c; },
                   end, duration);
}
template <class C>
Tween FadeTo(C* obj, Color C::*field, float alpha, float duration) {
    return FadeTo(TweenTarget(obj), [obj, field] { return obj->*field; }, [obj, field](Color c) { obj->*field = c; },
                  alpha, duration);
}
template <class C>
Tween FloatTo(C* obj, float C::*field, float end, float duration) {
    return FloatTo(TweenTarget(obj), [obj, field] { return obj->*field; }, [obj, field](float v) { obj->*field = v; },
                   end, duration);
}
// The same over a drawable's watched field (it marks the redraw as it changes).
template <class C>
Tween ColorTo(C* obj, Watched<Color> C::*field, Color end, float duration) {
    return ColorTo(TweenTarget(obj), [obj, field] { return (obj->*field).value(); },
                   [obj, field](Color c) { obj->*field = c; }, end, duration);
}
template <class C>
Tween FadeTo(C* obj, Watched<Color> C::*field, float alpha, float duration) {
    return FadeTo(TweenTarget(obj), [obj, field] { return (obj->*field).value(); },
                  [obj, field](Color c) { obj->*field = c; }, alpha, duration);
}
template <class C>
Tween FloatTo(C* obj, Watched<float> C::*field, float end, float duration) {
    return FloatTo(TweenTarget(obj), [obj, field] { return (obj->*field).value(); },
                   [obj, field](float v) { obj->*field = v; }, end, duration);
}

Sequence NewSequence();

}  // namespace tw
}  // namespace eng
