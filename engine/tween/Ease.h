#pragma once

namespace eng {

// Easing curves of the tween engine. Every curve maps 0 to 0 and 1 to 1 (Back and Elastic
// overshoot in between).
enum class Ease : int {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
};

const char* ToString(Ease e);
// Parses a member name ("OutQuad"); false when the name is unknown.
bool EaseFromString(const char* name, Ease& out);

// The ease a tween gets when none is set: a gentle deceleration that suits UI and board moves.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the Back curves (10% beyond the end value at its peak).
inline constexpr float kDefaultBackOvershoot = 1.70158f;
// Amplitude and period of the Elastic curves; a period of 0 means 0.3 (0.45 for InOut).
inline constexpr float kDefaultElasticAmplitude = 1.0f;
inline constexpr float kDefaultElasticPeriod = 0.0f;

// The eased value at t in 0..1 (clamped). `param` is the Back overshoot or the Elastic
// amplitude, a negative value meaning the curve's default; `period` is the Elastic period.
float EaseValue(Ease e, float t, float param = -1.0f, float period = kDefaultElasticPeriod);

}  // namespace eng
