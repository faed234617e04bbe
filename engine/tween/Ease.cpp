/*
 * Evaluates the easing curves and converts between a curve's value and its name. EaseValue settles
 * the ends first, then applies one formula per curve in double precision. The In and InOut bounces
 * are built from OutBounce by mirroring, and the Elastic curves share ElasticShift.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <cstring>

namespace eng {

namespace {
constexpr double kPiD = 3.14159265358979323846;

// In the order of the enum: ToString indexes it by the enum's value and EaseFromString casts the
// index back.
const char* const kNames[] = {
    "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",     "InOutQuad",
    "InCubic",   "OutCubic",  "InOutCubic", "InBack",       "OutBack",   "InOutBack",   "InBounce",
    "OutBounce", "InOutBounce", "InElastic", "OutElastic",  "InOutElastic",
};
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));

// Four parabolic arcs that meet at 1. At t = 2/d the second gives 7.5625 * (0.5/2.75)^2 + 0.75 =
// 0.25 + 0.75 = 1.
double OutBounce(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
    if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Phase shift of the Elastic curves for amplitude a and period p (a is raised to 1 at least).
double ElasticShift(double& a, double p) {
    // asin(1/a) has no value for a below 1. The caller's amplitude is raised too, and p/4 is what
    // the formula below gives for a = 1.
    if (a < 1) { a = 1; return p / 4; }
    return p / (2 * kPiD) * std::asin(1 / a);
}
}  // namespace

const char* ToString(Ease e) {
    int i = static_cast<int>(e);
    return i >= 0 && i < kCount ? kNames[i] : "Linear";
}

bool EaseFromString(const char* name, Ease& out) {
    if (!name) return false;
    for (int i = 0; i < kCount; ++i)
        if (std::strcmp(kNames[i], name) == 0) { out = static_cast<Ease>(i); return true; }
    // `out` keeps its old value here.
    return false;
}

float EaseValue(Ease e, float tf, float param, float period) {
    // The ends are exact for every curve, whatever rounding the formulas have.
    if (!(tf > 0)) return 0;
    // A NaN has already returned 0, as the test above is negated.
    if (tf >= 1) return 1;
    double t = tf;
    // A param of 0 is kept and means no overshoot: InBack is then t * t * t.
    const double s = param >= 0 ? param : kDefaultBackOvershoot;
    switch (e) {
        case Ease::Linear: return static_cast<float>(t);
        case Ease::InSine: return static_cast<float>(1 - std::cos(t * kPiD / 2));
        case Ease::OutSine: return static_cast<float>(std::sin(t * kPiD / 2));
        case Ease::InOutSine: return static_cast<float>(-(std::cos(kPiD * t) - 1) / 2);
        case Ease::InQuad: return static_cast<float>(t * t);
        case Ease::OutQuad: return static_cast<float>(1 - (1 - t) * (1 - t));
        case Ease::InOutQuad:
            return static_cast<float>(t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2);
        case Ease::InCubic: return static_cast<float>(t * t * t);
        case Ease::OutCubic: return static_cast<float>(1 - std::pow(1 - t, 3));
        case Ease::InOutCubic:
            return static_cast<float>(t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2);
        case Ease::InBack: return static_cast<float>((s + 1) * t * t * t - s * t * t);
        case Ease::OutBack: {
            double u = t - 1;
            return static_cast<float>(1 + (s + 1) * u * u * u + s * u * u);
        }
        case Ease::InOutBack: {
            // The halves meet at 0.5 whatever c is: at t = 0.5 the second gives (-(c + 1) + c + 2)
            // / 2 = 0.5.
            double c = s * 1.525;
            if (t < 0.5) return static_cast<float>(std::pow(2 * t, 2) * ((c + 1) * 2 * t - c) / 2);
            return static_cast<float>((std::pow(2 * t - 2, 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2);
        }
        case Ease::InBounce: return static_cast<float>(1 - OutBounce(1 - t));
        case Ease::OutBounce: return static_cast<float>(OutBounce(t));
        case Ease::InOutBounce:
            // Two half-size bounces: t = 0.25 gives (1 - OutBounce(0.5)) / 2 = (1 - 0.765625) / 2,
            // about 0.117.
            return static_cast<float>(t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2);
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic: {
            double a = param >= 0 ? param : kDefaultElasticAmplitude;
            double p = period > 0 ? period : (e == Ease::InOutElastic ? 0.45 : 0.3);
            // May raise `a`, so it runs before the formulas use it. The shift makes a * sin(-sh *
            // w) equal -1, which puts OutElastic at 0 for t = 0.
            double sh = ElasticShift(a, p);
            double w = 2 * kPiD / p;
            if (e == Ease::InElastic) {
                double u = t - 1;
                return static_cast<float>(-(a * std::pow(2, 10 * u) * std::sin((u - sh) * w)));
            }
            if (e == Ease::OutElastic)
                return static_cast<float>(a * std::pow(2, -10 * t) * std::sin((t - sh) * w) + 1);
            double u = t * 2 - 1;
            if (u < 0) return static_cast<float>(-0.5 * a * std::pow(2, 10 * u) * std::sin((u - sh) * w));
            return static_cast<float>(a * std::pow(2, -10 * u) * std::sin((u - sh) * w) * 0.5 + 1);
        }
    }
    // A value outside the enum eases linearly, as ToString names it.
    return static_cast<float>(t);
}

}  // namespace eng
