/*
 * Builds tweens for UI components by handing a getter, a setter, an end value and a duration to
 * the generic tween builders. Colour, alpha and fill pass member functions, while position and
 * size pass lambdas that capture the rect's raw pointer and so do not own it.
 */
#include "engine/ui/UiTweens.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng::tw {

Tween ColorTo(ui::Graphic* g, Color end, float duration) {
    return ColorTo(g, &ui::Graphic::color, &ui::Graphic::setColor, end, duration);
}

Tween FadeTo(ui::Graphic* g, float alpha, float duration) {
    return FadeTo(g, &ui::Graphic::color, &ui::Graphic::setColor, alpha, duration);
}

Tween FadeTo(ui::CanvasGroup* g, float alpha, float duration) {
    return FloatTo(g, &ui::CanvasGroup::alpha, &ui::CanvasGroup::setAlpha, alpha, duration);
}

Tween FillTo(ui::Image* img, float amount, float duration) {
    return FloatTo(img, &ui::Image::fillAmount, &ui::Image::setFillAmount, amount, duration);
}

namespace {
// std::round takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Vec2 Snapped(Vec2 v, bool snap) { return snap ? Vec2{std::round(v.x), std::round(v.y)} : v; }
}  // namespace

Tween AnchorMove(ui::RectTransform* rt, Vec2 end, float duration, bool snap) {
    // Snapping is applied on the way to the rect, so the interpolated value itself keeps its
    // fraction.
    return To<Vec2>(TweenTarget(rt), [rt] { return rt->anchoredPosition(); },
                    [rt, snap](Vec2 v) { rt->setAnchoredPosition(Snapped(v, snap)); }, end, duration);
}

Tween AnchorMoveX(ui::RectTransform* rt, float x, float duration, bool snap) {
    return To<float>(TweenTarget(rt), [rt] { return rt->anchoredPosition().x; },
                     [rt, snap](float v) { rt->setAnchoredPosition({snap ? std::round(v) : v, rt->anchoredPosition().y}); },
                     x, duration);
}

Tween AnchorMoveY(ui::RectTransform* rt, float y, float duration, bool snap) {
    return To<float>(TweenTarget(rt), [rt] { return rt->anchoredPosition().y; },
                     [rt, snap](float v) { rt->setAnchoredPosition({rt->anchoredPosition().x, snap ? std::round(v) : v}); },
                     y, duration);
}

Tween SizeTo(ui::RectTransform* rt, Vec2 end, float duration) {
    return To<Vec2>(TweenTarget(rt), [rt] { return rt->sizeDelta(); }, [rt](Vec2 v) { rt->setSizeDelta(v); }, end,
                    duration);
}

}  // namespace eng::tw
