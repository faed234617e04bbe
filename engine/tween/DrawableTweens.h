#pragma once
// Colour and alpha tweens of the engine's drawables. A new drawable type gets its own the same
// way: one line over its colour field (tw::ColorTo(obj, &Type::color, ...)) or its getter/setter
// pair (tw::ColorTo(obj, &Type::color, &Type::setColor, ...)), see TweenBuilders.h.
#include "engine/fx/Skeleton.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenBuilders.h"

namespace eng::tw {

inline Tween ColorTo(SpriteRenderer* s, Color end, float duration) {
    return ColorTo(s, &SpriteRenderer::color, end, duration);
}
inline Tween FadeTo(SpriteRenderer* s, float alpha, float duration) {
    return FadeTo(s, &SpriteRenderer::color, alpha, duration);
}
inline Tween ColorTo(SkeletonAnimation* s, Color end, float duration) {
    return ColorTo(s, &SkeletonAnimation::color, end, duration);
}
inline Tween FadeTo(SkeletonAnimation* s, float alpha, float duration) {
    return FadeTo(s, &SkeletonAnimation::color, alpha, duration);
}

}  // namespace eng::tw
