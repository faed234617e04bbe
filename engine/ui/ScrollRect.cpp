/*
 * Scrolls a content rect inside a viewport by drag, wheel, inertia and an elastic pull at the
 * edges. UpdateBounds measures both rects in the viewport's space, and CalculateOffset uses those
 * bounds to say how far a move must be corrected to leave no gap. Pointer handlers place the
 * content or set a wheel target; LateTick then advances a glide, spring or fling, derives the drag
 * velocity and reports changes. Bounds must be fresh before CalculateOffset is called, which is
 * why UpdateBounds runs so often.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace {
// How far content goes when pulled `over` past an edge of a view of `viewSize`.
float RubberDelta(float over, float viewSize) {
    // The result grows ever more slowly and stays below viewSize: in a view of 400, a pull of 100
    // gives about 48. A view without size would divide by zero.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target (the classic game-maths smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step would pass the target; the value then lands on it and the velocity
    // becomes zero.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float f) { (axis == 0 ? v.x : v.y) = f; }
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return node() ? RectTransform::Of(node()) : nullptr;
}

void ScrollRect::OnAttach() { node()->GetOrAddComponent<RectTransform>(); }

void ScrollRect::OnEnable() {
    UIBehaviour::OnEnable();
    SetTicking(true);
    // The first LateTick after enabling has nothing to compare with, so it records the state
    // without raising onValueChanged.
    havePrev_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    UIBehaviour::OnDisable();
}

void ScrollRect::StopMovement() {
    velocity_ = {};
    wheelActive_ = false;
}

void ScrollRect::UpdateBounds() {
    RectTransform* vr = viewRect();
    RectTransform* c = content.get();
    // Cleared first, so a missing viewport or content leaves empty bounds rather than old ones.
    view_ = {};
    content_ = {};
    if (!vr) return;
    Rect r = vr->rect();
    view_ = {{r.x, r.y}, {r.xMax(), r.yMax()}};
    if (!c) return;
    // The content's corners in the viewport's space.
    Vec2 w[4];
    c->GetWorldCorners(w);
    Affine toView = vr->node()->worldMatrix().Inverse();
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (Vec2 p : w) {
        Vec2 l = toView.Apply(p);
        mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
        mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
    }
    // A content smaller than the view counts as the view's size, placed by its pivot.
    Vec2 size = mx - mn, pos = (mn + mx) * 0.5f;
    Vec2 excess = view_.size() - size;
    Vec2 pivot = c->pivot();
    if (excess.x > 0) {
        pos.x -= excess.x * (pivot.x - 0.5f);
        size.x = view_.size().x;
    }
    // Example: a view from -300 to 300 and a content 400 tall with pivot 1, lying from -100 to
    // 300. The excess of 200 moves the centre from 100 to 0 and the size becomes 600, so the
    // bounds equal the view and no correction is asked for.
    if (excess.y > 0) {
        pos.y -= excess.y * (pivot.y - 0.5f);
        size.y = view_.size().y;
    }
    content_ = {pos - size * 0.5f, pos + size * 0.5f};
}

// Returns the correction needed if the content moved by `delta`, which it does not apply. With the
// view from -300 to 300 and the content from -500 to 300, a delta of -50 puts the upper edge at
// 250 and the result is 50. UpdateBounds makes the content at least as large as the view, so a gap
// can open at one end at a time.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    bool axisOn[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axisOn[a]) continue;
        float mn = Get(content_.min, a) + Get(delta, a), mx = Get(content_.max, a) + Get(delta, a);
        float maxOffset = Get(view_.max, a) - mx, minOffset = Get(view_.min, a) - mn;
        if (minOffset < -0.001f) Set(offset, a, minOffset);
        else if (maxOffset > 0.001f) Set(offset, a, maxOffset);
    }
    return offset;
}

bool ScrollRect::LocalCursor(const PointerEventData& d, Vec2& out) {
    RectTransform* vr = viewRect();
    if (!vr) return false;
    // Measured in the viewport's space, which stays put while the content moves, so the drag does
    // not feed back into itself.
    out = vr->node()->InverseTransformPoint(d.position);
    return true;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p == cur) return;
    c->setAnchoredPosition(p);
    // Keeps the stored bounds in step with the move for code that runs later in the same frame.
    UpdateBounds();
}

// A press stops a running fling or glide before it is known whether a drag will follow.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& d) {
    velocity_ = {};
    wheelActive_ = false;
}

void ScrollRect::OnBeginDrag(PointerEventData& d) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    if (!LocalCursor(d, pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
    wheelActive_ = false;
}

void ScrollRect::OnDrag(PointerEventData& d) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vec2 local;
    if (!LocalCursor(d, local)) return;
    UpdateBounds();
    // Worked out from the start of the drag instead of step by step, so holding the content at an
    // edge adds up no error and the cursor finds its grip again on the way back.
    Vec2 position = contentStart_ + (local - pointerStart_);
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    // Adding the offset puts the content exactly on the edge, where Clamped leaves it. Elastic
    // then takes back part of it: pulled 100 past the edge of a 400 view, the content sticks out
    // by about 48.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& d) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& d) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vec2 delta = d.scrollDelta;
    // One wheel scrolls whichever axis the list has.
    if (!vertical && horizontal) delta = {-delta.y, 0};
    if (wheelStep > 0) {
        // Glide: each notch moves the glide's target on, so quick notches add up.
        Vec2 from = content->anchoredPosition();
        Vec2 step = view_.size() * wheelStep;
        // wheelStep is a share of the view: with 0.25 and a view 600 tall, one notch moves 150
        // units. A second notch during the glide starts from wheelTo_ and makes it 300.
        Vec2 target = (wheelActive_ ? wheelTo_ : from) + Vec2{delta.x * step.x, -delta.y * step.y};
        // The target is held within the edges for Elastic too, so a glide ends at the edge instead
        // of beyond it.
        if (movementType != MovementType::Unrestricted) target += CalculateOffset(target - from);
        wheelFrom_ = from;
        wheelTo_ = target;
        wheelElapsed_ = 0;
        wheelActive_ = true;
        velocity_ = {};
        return;
    }
    Vec2 position = content->anchoredPosition() + Vec2{delta.x, -delta.y} * scrollSensitivity;
    if (movementType == MovementType::Clamped || movementType == MovementType::Elastic)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    velocity_ = {};
}

void ScrollRect::LateTick(float dt) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    // Kept in a constant because the last glide step clears wheelActive_, and the spring and
    // inertia below must still sit out that frame.
    const bool gliding = wheelActive_ && !dragging_;
    if (gliding) {
        wheelElapsed_ += dt;
        // An ease time of zero or less finishes at once. Halfway through the time, t is 0.5 and e
        // is 0.75, so three quarters of the way is done.
        float t = wheelEaseTime > 0 ? std::min(1.0f, wheelElapsed_ / wheelEaseTime) : 1.0f;
        float e = 1 - (1 - t) * (1 - t);  // out-quad
        SetContentAnchoredPosition(wheelFrom_ + (wheelTo_ - wheelFrom_) * e);
        if (t >= 1) wheelActive_ = false;
        velocity_ = {};
    }
    Vec2 offset = CalculateOffset({});
    if (!gliding && !dragging_ && (offset != Vec2{} || velocity_ != Vec2{}) && dt > 0) {
        Vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // Each axis picks its own case: spring back when past an edge, coast with inertia, or
            // stop. The spring starts from the current velocity, so a fling can run over the edge
            // before it returns.
            if (movementType == MovementType::Elastic && Get(offset, a) != 0) {
                float speed = Get(velocity_, a);
                float smooth = inertia ? elasticity * 3 : elasticity;
                float p = SmoothDamp(Get(position, a), Get(position, a) + Get(offset, a), speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                Set(position, a, p);
                Set(velocity_, a, speed);
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at a
                // rate of 0.1, a speed of 1000 is 100 after one second. Speeds below 1 become zero
                // so that coasting ends.
                float v = Get(velocity_, a) * std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Set(velocity_, a, v);
                Set(position, a, Get(position, a) + v * dt);
            } else {
                Set(velocity_, a, 0);
            }
        }
        if (movementType == MovementType::Clamped) {
            UpdateBounds();
            position += CalculateOffset(position - c->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    // Tracks the drag speed so that a release carries on as a fling. Moving 10 units in 0.02 s
    // gives 500, and a fifth of the difference is blended in, so one jerky frame does not decide
    // the throw.
    if (dragging_ && inertia && dt > 0) {
        Vec2 now = c->anchoredPosition();
        Vec2 v = (now - prevPosition_) / dt;
        velocity_ = Vec2::Lerp(velocity_, v, std::min(1.0f, dt * 10));
    }
    Vec2 pos = c->anchoredPosition();
    if (havePrev_ && (pos != prevPosition_ || !(view_.min == prevView_.min && view_.max == prevView_.max) ||
                      !(content_.min == prevContent_.min && content_.max == prevContent_.max)))
        onValueChanged.Invoke(normalizedPosition());
    // Has to stay last: the drag speed and the change test above compare against the previous
    // frame's values.
    UpdatePrevData();
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = content.get()) prevPosition_ = c->anchoredPosition();
    prevView_ = view_;
    prevContent_ = content_;
    havePrev_ = true;
}

// Gives 0 with the lower or left edges aligned and 1 with the upper or right ones. A view from
// -300 to 300 over a content from -500 to 500 has a range of 400 and gives 0.5. Content pulled
// past an edge gives values outside 0..1.
Vec2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vec2 out{};
    for (int a = 0; a < 2; ++a) {
        float range = Get(content_.size(), a) - Get(view_.size(), a);
        if (range <= 0) {
            Set(out, a, Get(view_.min, a) > Get(content_.min, a) ? 1.0f : 0.0f);
            continue;
        }
        Set(out, a, (Get(view_.min, a) - Get(content_.min, a)) / range);
    }
    return out;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    setHorizontalNormalizedPosition(p.x);
    setVerticalNormalizedPosition(p.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
void ScrollRect::setVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }

// The inverse of normalizedPosition: finds where the content's lower edge should be and shifts by
// the difference. With the same numbers, v = 1 wants -700, so the content moves by -200 and its
// top meets the view's. v is not clamped, and the horizontal and vertical switches are not
// consulted.
void ScrollRect::SetNormalizedAxis(int a, float v) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float range = Get(content_.size(), a) - Get(view_.size(), a);
    float want = Get(view_.min, a) - v * range;
    Vec2 pos = c->anchoredPosition();
    Set(pos, a, Get(pos, a) + want - Get(content_.min, a));
    if (pos != c->anchoredPosition()) c->setAnchoredPosition(pos);
    Set(velocity_, a, 0);
}

}  // namespace eng::ui
