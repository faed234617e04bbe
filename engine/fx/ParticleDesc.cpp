/*
 * Loads particle effect and trail descriptions from JSON and evaluates their curves over time. A
 * load fills a fresh description through a Reader, whose Field looks up a key and passes its value
 * to the Read overload for the target's type; lists and nested objects come back through the same
 * pair. The path grows on the way down, so an error can name a spot such as
 * "effect.emitters[2].bursts[0].count". The first error turns the remaining fields into no-ops,
 * and the caller's object is then left as it was.
 */
#include "engine/fx/ParticleDesc.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"

namespace eng {

namespace {
// The upper bound an emitter may ask for in maxParticles; the error text quotes it too.
constexpr int kMaxParticlesLimit = 10000;

// Shared by curves and gradients. The keys must be in ascending time, which ReadKeys enforces.
// Before the first key and after the last the value is held; with no keys at all the result is
// none.
template <class V, class L>
V EvaluateKeys(const std::vector<std::pair<float, V>>& keys, float t, V none, L lerp) {
    if (keys.empty()) return none;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            // Here a.first < t <= b.first, so the share passed to lerp is above 0 and at most 1.
            // With keys (0, 1) and (0.5, 3), t = 0.25 gives a share of 0.5 and the value 2.
            const auto &a = keys[i - 1], &b = keys[i];
            float span = b.first - a.first;
            return lerp(a.second, b.second, span > 0 ? (t - a.first) / span : 1.0f);
        }
    return keys.back().second;
}

// Reads fields with a path for error messages; the first error stops the reading.
class Reader {
public:
    // Empty means no error so far; ok() rests on this, so a failure needs a non-empty message.
    std::string error;

    bool ok() const { return error.empty(); }
    // Keeps only the first message. Code may therefore go on checking after a failure without
    // hiding the cause.
    void Fail(const std::string& where, const std::string& why) {
        if (ok()) error = where + ": " + why;
    }

    void Read(const Json& j, const std::string& where, float& v) {
        if (!j.is_number()) return Fail(where, "expected a number");
        v = j.get<float>();
    }
    void Read(const Json& j, const std::string& where, int& v) {
        // Stricter than the float overload: 3 is accepted, while 3.0 is held as a floating-point
        // number and refused.
        if (!j.is_number_integer()) return Fail(where, "expected a whole number");
        v = j.get<int>();
    }
    void Read(const Json& j, const std::string& where, bool& v) {
        if (!j.is_boolean()) return Fail(where, "expected true or false");
        v = j.get<bool>();
    }
    void Read(const Json& j, const std::string& where, std::string& v) {
        if (!j.is_string()) return Fail(where, "expected a text");
        v = j.get<std::string>();
    }
    void Read(const Json& j, const std::string& where, Vec2& v) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return Fail(where, "expected [x, y]");
        v = {j[0].get<float>(), j[1].get<float>()};
    }
    void Read(const Json& j, const std::string& where, FloatRange& v) {
        if (j.is_number()) { v = FloatRange(j.get<float>()); return; }
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return Fail(where, "expected a number or [min, max]");
        v = FloatRange(j[0].get<float>(), j[1].get<float>());
    }
    void Read(const Json& j, const std::string& where, Color& v) {
        // Text must be '#' and six or eight hex digits. The digits are checked before strtoul,
        // which would otherwise stop quietly at the first bad character.
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                       s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!hex) return Fail(where, "expected a colour #RRGGBB or #RRGGBBAA");
            auto rgba = static_cast<uint32_t>(std::strtoul(s.c_str() + 1, nullptr, 16));
            // Six digits carry no alpha, so they are shifted up and an opaque one is added:
            // "#FF8000" becomes 0xFF8000FF.
            v = Color::FromRgba8(s.size() == 7 ? (rgba << 8) | 0xFF : rgba);
            return;
        }
        if (!j.is_array() || j.size() < 3 || j.size() > 4) return Fail(where, "expected a colour");
        // A list of three numbers leaves the fourth component at 1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return Fail(where, "expected a colour");
            c[i] = j[i].get<float>();
        }
        v = {c[0], c[1], c[2], c[3]};
    }
    template <class V>
    void ReadKeys(const Json& j, const std::string& where, std::vector<std::pair<float, V>>& keys) {
        if (!j.is_array()) return Fail(where, "expected a list of [time, value]");
        // Keys from the file replace the ones the field held by default; they are not added to
        // them.
        keys.clear();
        for (size_t i = 0; i < j.size() && ok(); ++i) {
            const Json& k = j[i];
            std::string at = where + "[" + std::to_string(i) + "]";
            if (!k.is_array() || k.size() != 2) return Fail(at, "expected [time, value]");
            std::pair<float, V> key;
            Read(k[0], at, key.first);
            Read(k[1], at, key.second);
            // Equal times pass and make a step: with (0, 1), (0.5, 2), (0.5, 5), t = 0.5 gives 2
            // and anything later gives 5. If the time itself could not be read, this check may
            // fail as well, but the earlier message stands.
            if (!keys.empty() && key.first < keys.back().first) return Fail(at, "times must not go back");
            keys.push_back(key);
        }
    }
    void Read(const Json& j, const std::string& where, FloatCurve& v) { ReadKeys(j, where, v.keys); }
    void Read(const Json& j, const std::string& where, ColorGradient& v) { ReadKeys(j, where, v.keys); }
    void Read(const Json& j, const std::string& where, ParticleBurst& b) {
        if (!j.is_object()) return Fail(where, "expected a burst object");
        Field(j, where, "time", b.time);
        Field(j, where, "count", b.count);
        Field(j, where, "cycles", b.cycles);
        Field(j, where, "interval", b.interval);
        // Runs on the defaults too, for fields the JSON leaves out. After a type error above, a
        // failure here changes nothing.
        if (b.count < 0 || b.cycles < 1 || b.interval < 0 || b.time < 0)
            Fail(where, "needs count >= 0, cycles >= 1 and no negative times");
    }
    // Handles lists of any type that has a Read overload, here bursts and emitters. Each item
    // starts from its own defaults, and the loop ends at the first item that fails.
    template <class T>
    void Read(const Json& j, const std::string& where, std::vector<T>& v) {
        if (!j.is_array()) return Fail(where, "expected a list");
        v.clear();
        for (size_t i = 0; i < j.size() && ok(); ++i) {
            T item;
            Read(j[i], where + "[" + std::to_string(i) + "]", item);
            v.push_back(std::move(item));
        }
    }
    // A new emitter field needs a line here to be loaded. Keys without such a line are ignored, so
    // a misspelt name leaves the default in place without an error.
    void Read(const Json& j, const std::string& where, EmitterDesc& e) {
        if (!j.is_object()) return Fail(where, "expected an emitter object");
        Field(j, where, "name", e.name);
        Field(j, where, "sprite", e.sprite);
        Field(j, where, "additive", e.additive);
        Field(j, where, "offset", e.offset);
        Field(j, where, "duration", e.duration);
        Field(j, where, "looping", e.looping);
        Field(j, where, "startDelay", e.startDelay);
        Field(j, where, "prewarm", e.prewarm);
        Field(j, where, "rate", e.rate);
        Field(j, where, "bursts", e.bursts);
        Field(j, where, "lifetime", e.lifetime);
        Field(j, where, "speed", e.speed);
        Field(j, where, "startSize", e.startSize);
        Field(j, where, "startRotation", e.startRotation);
        Field(j, where, "angularVelocity", e.angularVelocity);
        Field(j, where, "startColor", e.startColor);
        Field(j, where, "direction", e.direction);
        Field(j, where, "spread", e.spread);
        Field(j, where, "shapeRadius", e.shapeRadius);
        Field(j, where, "gravity", e.gravity);
        Field(j, where, "drag", e.drag);
        Field(j, where, "sizeOverLife", e.sizeOverLife);
        Field(j, where, "colorOverLife", e.colorOverLife);
        Field(j, where, "maxParticles", e.maxParticles);
        Field(j, where, "worldSpace", e.worldSpace);
        // The range checks are meant for a fully read emitter, so they are skipped after a type
        // error.
        if (!ok()) return;
        // Checked as a chain, so one emitter reports one problem. A duration of 0 is refused, as
        // is a lifetime whose min is 0, while rate, startDelay and drag may be 0.
        if (e.duration <= 0) Fail(where + ".duration", "must be positive");
        else if (e.lifetime.min <= 0 || e.lifetime.max < e.lifetime.min) Fail(where + ".lifetime", "must be positive, min <= max");
        else if (e.rate < 0 || e.startDelay < 0 || e.drag < 0) Fail(where, "rate, startDelay and drag must not be negative");
        else if (e.maxParticles < 1 || e.maxParticles > kMaxParticlesLimit)
            Fail(where + ".maxParticles", "must be 1.." + std::to_string(kMaxParticlesLimit));
    }

    // A missing key keeps the value v already has, which is how defaults work. A key that is
    // present with null is not missing: it goes to Read and fails the type check.
    template <class T>
    void Field(const Json& j, const std::string& where, const char* key, T& v) {
        if (!ok()) return;
        auto it = j.find(key);
        if (it != j.end()) Read(*it, where + "." + key, v);
    }
};
}  // namespace

// Without keys the curve is a constant 1.
float FloatCurve::Evaluate(float t) const {
    return EvaluateKeys(keys, t, 1.0f, [](float a, float b, float u) { return a + (b - a) * u; });
}

Color ColorGradient::Evaluate(float t) const {
    return EvaluateKeys(keys, t, Color::White(), [](Color a, Color b, float u) { return Color::Lerp(a, b, u); });
}

// The time until the last particle can be gone: one born at the very end of an emitter still lives
// up to lifetime.max. A startDelay of 0.5, duration 2 and lifetime.max 1.5 give 4. The longest
// emitter counts, one looping emitter makes the result infinite, and no emitters give 0.
float ParticleEffectDesc::Duration() const {
    float d = 0;
    for (const auto& e : emitters) {
        if (e.looping) return std::numeric_limits<float>::infinity();
        d = std::max(d, e.startDelay + e.duration + e.lifetime.max);
    }
    return d;
}

namespace {
// Reads a description with `fields`, replacing `out` only when all of it is valid.
template <class D, class F>
bool LoadWith(const Json& j, const char* what, const char* cls, D& out, F fields) {
    Reader r;
    // Filled in place of out, so a failed load cannot leave the caller with half a description.
    D d;
    if (!j.is_object()) r.Fail(what, "expected an object");
    // Also called when j is no object. The failure just recorded makes each Field return before it
    // touches j.
    fields(r, d);
    if (!r.ok()) {
        Log::Error(std::string(cls) + ".Load failed, " + r.error);
        return false;
    }
    out = std::move(d);
    return true;
}
}  // namespace

// Returns false after logging the error, with out unchanged. Each key is optional, so an empty
// object loads as the defaults.
bool LoadParticleEffectDesc(const Json& j, ParticleEffectDesc& out) {
    return LoadWith(j, "effect", "ParticleEffectDesc", out, [&](Reader& r, ParticleEffectDesc& d) {
        r.Field(j, "effect", "name", d.name);
        r.Field(j, "effect", "emitters", d.emitters);
        r.Field(j, "effect", "sortingLayer", d.sortingLayer);
        r.Field(j, "effect", "sortingOrder", d.sortingOrder);
    });
}

bool LoadTrailDesc(const Json& j, TrailDesc& out) {
    return LoadWith(j, "trail", "TrailDesc", out, [&](Reader& r, TrailDesc& d) {
        r.Field(j, "trail", "time", d.time);
        r.Field(j, "trail", "startWidth", d.startWidth);
        r.Field(j, "trail", "endWidth", d.endWidth);
        r.Field(j, "trail", "color", d.color);
        r.Field(j, "trail", "minVertexDistance", d.minVertexDistance);
        r.Field(j, "trail", "sprite", d.sprite);
        r.Field(j, "trail", "additive", d.additive);
        // The limits belong inside the callback, before LoadWith looks at the reader, so that a
        // bad value also keeps out from being replaced.
        if (r.ok() && (d.time <= 0 || d.minVertexDistance < 0)) r.Fail("trail", "time must be positive and minVertexDistance not negative");
    });
}

}  // namespace eng
