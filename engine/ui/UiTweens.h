#pragma once
// Tweens of the toolkit's components (colour, alpha, fill, anchored position, size):
//   tw::FadeTo(groupOfPopup, 0.0f, 0.2f);
//   tw::AnchorMove(strip, {0, -1200}, 0.5f, /*snap*/ true);
#include "engine/tween/TweenBuilders.h"

namespace eng::ui {
class Graphic;
class Image;
class CanvasGroup;
class RectTransform;
}  // namespace eng::ui

namespace eng::tw {

Tween ColorTo(ui::Graphic* g, Color end, float duration);
Tween FadeTo(ui::Graphic* g, float alpha, float duration);
Tween FadeTo(ui::CanvasGroup* g, float alpha, float duration);
Tween FillTo(ui::Image* img, float amount, float duration);
// The anchored position; snap rounds to whole units on every update.
Tween AnchorMove(ui::RectTransform* rt, Vec2 end, float duration, bool snap = false);
Tween AnchorMoveX(ui::RectTransform* rt, float x, float duration, bool snap = false);
Tween AnchorMoveY(ui::RectTransform* rt, float y, float duration, bool snap = false);
Tween SizeTo(ui::RectTransform* rt, Vec2 end, float duration);

}  // namespace eng::tw
