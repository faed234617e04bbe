/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. Pointer
 * presses and drags become a 0..1 share of the track in UpdateDrag, then a value in Set, which
 * stores it, moves the visuals and raises the event, in that order.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

void Slider::setValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // An empty range reads as 0, which avoids a division by zero.
    return maxValue == minValue ? 0.0f : Clamp01(InverseLerp(minValue, maxValue, value_));
}

void Slider::setNormalizedValue(float t) { setValue(Lerp(minValue, maxValue, Clamp01(t))); }

void Slider::Set(float v, bool notify) {
    // The limits are sorted first, so a range given backwards (10..0) still clamps.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        // The value may be unchanged while the range or the rects are not, so the visuals are
        // placed again, without an event.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Pulls a value outside the range back in without telling listeners.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int a = vertical ? 1 : 0;
    auto setAxis = [a](Vec2 v, float f) {
        (a == 0 ? v.x : v.y) = f;
        return v;
    };
    if (RectTransform* f = fillRect.get()) {
        Vec2 mn = f->anchorMin(), mx = f->anchorMax();
        if (reverse) {
            // RightToLeft at t = 0.3 fills 0.7..1 and puts the handle at 0.7. The other axis keeps
            // its anchors.
            mn = setAxis(mn, 1 - t);
            mx = setAxis(mx, 1);
        } else {
            mn = setAxis(mn, 0);
            mx = setAxis(mx, t);
        }
        f->setAnchors(mn, mx);
    }
    if (RectTransform* h = handleRect.get()) {
        float p = reverse ? 1 - t : t;
        h->setAnchors(setAxis(h->anchorMin(), p), setAxis(h->anchorMax(), p));
    }
}

RectTransform* Slider::Track() const {
    // The handle's parent comes first because the handle's anchors are shares of that rect, so it
    // lands under the pointer.
    if (RectTransform* h = handleRect.get(); h && h->node()->parent()) return RectTransform::Of(h->node()->parent());
    if (RectTransform* f = fillRect.get(); f && f->node()->parent()) return RectTransform::Of(f->node()->parent());
    return node() ? RectTransform::Of(node()) : nullptr;
}

void Slider::UpdateDrag(const PointerEventData& d) {
    RectTransform* track = Track();
    if (!track) return;
    Rect r = track->rect();
    Vec2 local = track->node()->InverseTransformPoint(d.position);
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float t = vertical ? InverseLerp(r.y, r.yMax(), local.y) : InverseLerp(r.x, r.xMax(), local.x);
    t = Clamp01(t);
    setNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& d) {
    Selectable::OnPointerDown(d);
    if (!IsInteractable()) return;
    UpdateDrag(d);
}

// Without the threshold the value follows the pointer from the first small move.
void Slider::OnInitializePotentialDrag(PointerEventData& d) { d.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& d) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(d);
}

}  // namespace eng::ui
