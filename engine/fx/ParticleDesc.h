#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace eng {

// A value picked uniformly between min and max for each particle. JSON: 0.5 or [0.3, 0.8].
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Lerp(float t) const { return min + (max - min) * t; }
};

// Piecewise linear over a particle's life (0..1); empty means 1 throughout.
// JSON: [[0, 1], [1, 0]] (time, value pairs).
struct FloatCurve {
    std::vector<std::pair<float, float>> keys;
    float Evaluate(float t) const;
};

// Colour over life (0..1), multiplied with the start colour; empty means white.
// JSON: [[0, "#FFFFFF"], [1, "#FFFFFF00"]].
struct ColorGradient {
    std::vector<std::pair<float, Color>> keys;
    Color Evaluate(float t) const;
};

// `count` particles at `time` (seconds into the emitter's play), repeated `cycles` times
// `interval` apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
};

// One emitter of an effect. Colours in JSON are "#RRGGBB[AA]" or [r, g, b(, a)] in 0..1;
// vectors are [x, y]; angles are degrees (direction 90 is up; spread is the full cone width).
struct EmitterDesc {
    std::string name;
    std::string sprite;  // the particle's picture (a SpriteName); empty: a soft round dot
    bool additive = false;  // glows: colours add up where particles overlap
    Vec2 offset;         // from the node, in its local space
    float duration = 1;  // one play of the emitter
    bool looping = false;
    float startDelay = 0;
    bool prewarm = false;  // a looping emitter starts as if it had played one duration
    float rate = 10;       // particles per second
    std::vector<ParticleBurst> bursts;
    FloatRange lifetime{1}, speed{1}, startSize{0.2f}, startRotation{0}, angularVelocity{0};
    Color startColor = Color::White();
    float direction = 90, spread = 360;
    float shapeRadius = 0;  // particles start anywhere within this circle
    Vec2 gravity;           // world units per second squared
    float drag = 0;         // velocity lost per second (fraction)
    FloatCurve sizeOverLife;
    ColorGradient colorOverLife;
    int maxParticles = 100;
    bool worldSpace = true;  // particles stay where they were emitted when the node moves
};

// A particle effect: its emitters and where it draws.
struct ParticleEffectDesc {
    std::string name;
    std::vector<EmitterDesc> emitters;
    std::string sortingLayer = "Particle";
    int sortingOrder = 0;
    // Seconds until the last particle of a non-looping effect has died (infinity when looping).
    float Duration() const;
};

// A trail left behind a moving node. JSON keys as the fields.
struct TrailDesc {
    float time = 0.3f;  // seconds a point lives
    float startWidth = 0.1f, endWidth = 0;
    ColorGradient color;  // from the head (0) to the tail (1)
    float minVertexDistance = 0.05f;
    std::string sprite;  // stretched along the trail; empty: a plain band
    bool additive = false;
};

// Reads descriptions from JSON (missing keys keep their defaults). False with a logged error
// ("ParticleEffectDesc.Load failed, <where>: <why>") when the JSON is not a valid description;
// `out` is then left untouched.
bool LoadParticleEffectDesc(const Json& j, ParticleEffectDesc& out);
bool LoadTrailDesc(const Json& j, TrailDesc& out);

}  // namespace eng
