/*
 * Turns a clip name into sound. Choose maps name and kind to a recipe of type, duration, pitch and
 * seed; LengthOf returns just its duration, while Render fills a mono buffer from it and scales
 * the peak. All randomness comes from the name's hash, so rendering a name again gives the same
 * samples, which clips rely on after letting theirs go.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace eng::synth {

namespace {
constexpr float kTau = 6.28318530718f;
constexpr float kSr = float(AudioClip::kSampleRate);

enum class Type { Click, Pop, Chime, Rise, Fall, Coin, Boom, Whoosh, Blip, Pluck, Sparkle, Tune };

struct Recipe {
    Type type = Type::Chime;
    float duration = 0.5f;
    float pitch = 1;    // multiplies the family's base frequency
    uint32_t seed = 1;
};

// FNV-1a over the bytes; the multiplication is meant to wrap at 32 bits. Another hash would change
// the pitch, the tune and the fallback type of names.
uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// Frequency ratio of n semitones: 12 gives 2, an octave up, and -12 gives 0.5.
float Semi(float n) { return std::pow(2.0f, n / 12.0f); }

Recipe Choose(std::string_view rawName, AudioKind kind) {
    std::string name(rawName);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Matches anywhere in the lowercased name, so "outline" counts as "line".
    auto has = [&](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (name.find(w) != std::string::npos) return true;
        return false;
    };
    Recipe r;
    r.seed = Hash(name) | 1u;
    // A pentatonic step from the hash keeps unrelated names apart, a trailing number climbs
    // (star_1, star_2, star_3).
    static const int penta[] = {0, 2, 4, 7, 9};
    r.pitch = Semi(float(penta[r.seed % 5]));
    // Only the last digit counts: star_1 is 2 semitones up and star_3 is 6, while a name ending in
    // 10 gets 0. This replaces the step taken from the hash.
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) r.pitch = Semi(float((name.back() - '0') * 2));
    // Tested before the families, so a music clip becomes a tune whatever its name, and so does a
    // sound with "music" or "bgm" in its name.
    if (kind == AudioKind::Music || has({"music", "bgm"})) {
        r.type = Type::Tune;
        // Gives 84 to 100 beats a minute in steps of 4, so a tune lasts from about 22.9 s down to
        // 19.2 s.
        float bpm = 84.0f + float(r.seed % 5) * 4.0f;
        r.duration = 32 * 60.0f / bpm;  // eight bars of four beats
        return r;
    }
    struct Family { std::initializer_list<const char*> words; Type type; float duration; };
    static const Family families[] = {
        {{"btn", "button", "click", "tap"}, Type::Click, 0.08f},
        {{"win", "victory", "congrat", "complete", "cheer", "next_level", "unlock", "greet", "prop_full"}, Type::Rise, 0.95f},
        {{"lose", "fail", "no_move", "nervous"}, Type::Fall, 0.9f},
        {{"coin", "buy", "gem", "diamond", "gold"}, Type::Coin, 0.35f},
        {{"star", "same"}, Type::Chime, 0.6f},
        {{"change", "color", "colour", "sparkle", "twinkle"}, Type::Sparkle, 0.32f},
        {{"bomb", "boom", "rocket", "firework", "lighting", "explo", "magic"}, Type::Boom, 0.6f},
        {{"dialog", "switch", "whoosh", "fog", "move", "spin", "line"}, Type::Whoosh, 0.3f},
        {{"pop", "eliminate", "shoot", "ball", "bubble", "break"}, Type::Pop, 0.15f},
    };
    // The first matching row wins, so the order of the table matters: "coin_pop" is a Coin, not a
    // Pop.
    for (const Family& f : families)
        if (has(f.words)) {
            r.type = f.type;
            r.duration = f.duration;
            return r;
        }
    static const Type others[] = {Type::Chime, Type::Blip, Type::Pluck};
    r.type = others[(r.seed >> 8) % 3];
    r.duration = r.type == Type::Blip ? 0.14f : r.type == Type::Pluck ? 0.45f : 0.5f;
    return r;
}

struct Rng {
    uint32_t s;
    float Next() {  // -1..1
        s = s * 1664525u + 1013904223u;
        // The shift keeps the upper 24 bits, 0 to 2^24 - 1; dividing by 2^23 and taking off 1
        // gives -1 up to just below 1.
        return (s >> 8) / float(1 << 23) - 1.0f;
    }
};

// A soft note: sine plus a little octave, quick attack, exponential decay.
void Note(std::vector<float>& out, float start, float freq, float len, float amp, float decay, float harm = 0.25f) {
    int a = int(start * kSr), n = int(len * kSr);
    for (int i = 0; i < n && a + i < int(out.size()); ++i) {
        if (a + i < 0) continue;
        float t = i / kSr;
        // Three factors: a 5 ms attack, the decay, and a linear fade over the last 10 ms that
        // avoids a click at the note's end. A note that runs past the buffer is cut before that
        // fade.
        float env = std::min(1.0f, t * 200.0f) * std::exp(-t * decay) * std::min(1.0f, (n - i) / (0.01f * kSr));
        // Adds to what is there, so notes may overlap; Render scales the sum afterwards.
        out[a + i] += amp * env * (std::sin(kTau * freq * t) + harm * std::sin(kTau * 2 * freq * t));
    }
}

void RenderTune(std::vector<float>& out, const Recipe& r) {
    float beat = r.duration / 32.0f;
    float root = 220.0f * Semi(float(r.seed % 7));  // A3 .. E4
    // Chord roots in semitones above the key. The one at 9 is the minor chord, which is why its
    // third below is 3 semitones instead of 4.
    static const int progA[4] = {0, 7, 9, 5}, progB[4] = {0, 9, 5, 7};
    const int* prog = (r.seed >> 3) % 2 ? progA : progB;
    Rng rng{r.seed};
    size_t n = out.size();
    for (int bar = 0; bar < 8; ++bar) {
        int deg = prog[bar % 4];
        bool minor = deg == 9;
        float chordRoot = root * Semi(float(deg));
        float third = minor ? 3.0f : 4.0f;
        float bs = bar * 4 * beat, bl = 4 * beat;
        // Pad: three voices swelling in and out over the bar, so the loop joins silently.
        for (float iv : {0.0f, third, 7.0f}) {
            float f = chordRoot * Semi(iv);
            int a = int(bs * kSr), len = int(bl * kSr);
            for (int i = 0; i < len && a + i < int(n); ++i) {
                float t = i / kSr, ph = float(i) / len;
                float env = std::sin(3.14159f * ph);
                out[a + i] += 0.07f * env * env * (std::sin(kTau * f * t) + 0.3f * std::sin(kTau * f * 0.5f * t));
            }
        }
        // Bass on beats one and three.
        Note(out, bs, chordRoot * 0.5f, beat * 1.8f, 0.16f, 3.0f, 0.1f);
        Note(out, bs + 2 * beat, chordRoot * 0.5f, beat * 1.8f, 0.12f, 3.0f, 0.1f);
        // Melody on a pentatonic of the key, eighth notes with rests.
        static const int scale[] = {0, 2, 4, 7, 9, 12, 14};
        for (int e = 0; e < 8; ++e) {
            // Skips about 45% of the eighths, as the value is uniform in -1..1. A rest draws one
            // number and a note two, so adding a draw anywhere changes the rest of every tune.
            if (rng.Next() < -0.1f) continue;
            // Maps -1..1 to 0..6; the factor 6.99 keeps the index inside the seven-note scale.
            int idx = int((rng.Next() * 0.5f + 0.5f) * 6.99f);
            float f = root * 2 * Semi(float(scale[idx]));
            Note(out, bs + e * beat * 0.5f, f, beat * 0.9f, 0.09f, 5.0f, 0.15f);
        }
    }
}

float Peak(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
}
}  // namespace

// Uses the same Choose as Render, so the length known beforehand agrees with the samples made
// later.
float LengthOf(std::string_view name, AudioKind kind) { return Choose(name, kind).duration; }

std::vector<float> Render(std::string_view name, AudioKind kind) {
    Recipe r = Choose(name, kind);
    std::vector<float> out(size_t(r.duration * kSr), 0.0f);
    Rng rng{r.seed};
    size_t n = out.size();
    auto T = [](size_t i) { return i / kSr; };
    switch (r.type) {
        case Type::Click:
            Note(out, 0, 1100 * r.pitch, r.duration, 0.6f, 55, 0.4f);
            break;
        case Type::Pop: {
            float f0 = 650 * r.pitch, phase = 0;
            for (size_t i = 0; i < n; ++i) {
                float t = T(i);
                float f = f0 * (0.45f + 0.9f * std::exp(-t * 28));
                // The frequency slides from 1.35 towards 0.45 of f0, about 878 to 293 Hz at pitch
                // 1. Phase is summed step by step because sin(kTau * f * t) would be off while f
                // changes.
                phase += kTau * f / kSr;
                float env = std::min(1.0f, t * 400) * std::exp(-t * 32);
                out[i] = env * (0.8f * std::sin(phase) + (t < 0.012f ? 0.35f * rng.Next() : 0.0f));
            }
            break;
        }
        case Type::Chime:
            // The upper partials are not whole multiples of the base and die away faster, which
            // gives a bell-like ring.
            for (auto [mul, amp, dec] : {std::tuple{1.0f, 0.5f, 6.0f}, {2.76f, 0.25f, 9.0f}, {5.4f, 0.12f, 14.0f}})
                Note(out, 0, 880 * r.pitch * mul, r.duration, amp, dec, 0);
            break;
        case Type::Rise: {
            // A major chord going up to the octave. r.pitch is not used, so all Rise names sound
            // the same; Fall works likewise.
            const float steps[] = {0, 4, 7, 12};
            for (int k = 0; k < 4; ++k)
                Note(out, k * 0.11f, 523.25f * Semi(steps[k]), r.duration - k * 0.11f, 0.32f, k == 3 ? 3.5f : 7.0f);
            break;
        }
        case Type::Fall: {
            const float steps[] = {7, 3, 0, -5};
            for (int k = 0; k < 4; ++k)
                Note(out, k * 0.17f, 392.0f * Semi(steps[k]), r.duration - k * 0.17f, 0.3f, k == 3 ? 3.0f : 6.0f, 0.1f);
            break;
        }
        case Type::Coin:
            Note(out, 0, 987.77f * r.pitch, 0.09f, 0.35f, 10, 0.5f);
            Note(out, 0.07f, 1318.5f * r.pitch, r.duration - 0.07f, 0.35f, 9, 0.5f);
            break;
        case Type::Boom: {
            float lp = 0, phase = 0;
            for (size_t i = 0; i < n; ++i) {
                float t = T(i);
                // A one-pole low-pass: lp moves 18% of the way to each new noise value, leaving a
                // dull rumble.
                lp += (rng.Next() - lp) * 0.18f;
                phase += kTau * (90 * std::exp(-t * 4) + 35) / kSr;
                float env = std::min(1.0f, t * 300) * std::exp(-t * 7);
                out[i] = env * (0.9f * lp + 0.7f * std::sin(phase));
            }
            break;
        }
        case Type::Whoosh: {
            float lp = 0;
            for (size_t i = 0; i < n; ++i) {
                float ph = float(i) / n;
                // The filter opens from 0.02 to 0.27 mid-way and closes again, so the noise
                // brightens and dulls as it swells and fades.
                float k = 0.02f + 0.25f * std::sin(3.14159f * ph);
                lp += (rng.Next() - lp) * k;
                out[i] = std::sin(3.14159f * ph) * lp;
            }
            break;
        }
        case Type::Blip: {
            float phase = 0;
            for (size_t i = 0; i < n; ++i) {
                float t = T(i);
                // The pitch climbs with time: at 0.14 s the factor is 1.84, so 600 Hz has become
                // about 1104.
                phase += kTau * 600 * r.pitch * (1 + t * 6) / kSr;
                float s = std::sin(phase) + 0.3f * std::sin(3 * phase);
                out[i] = 0.5f * s * std::min(1.0f, t * 300) * std::exp(-t * 18);
            }
            break;
        }
        case Type::Pluck: {
            // Karplus-Strong: a noise burst in a delay line that softens every round.
            size_t period = std::max<size_t>(2, size_t(kSr / (330 * r.pitch)));
            std::vector<float> line(period);
            for (float& v : line) v = rng.Next();
            for (size_t i = 0; i < n; ++i) {
                size_t j = i % period;
                float v = line[j];
                // Averaging with the next value wears off the high frequencies first, and 0.996
                // makes the whole tone die away.
                line[j] = 0.996f * 0.5f * (v + line[(j + 1) % period]);
                out[i] = v * 0.6f;
            }
            break;
        }
        case Type::Sparkle: {
            // A quick rising arpeggio of bright bell notes, a little shimmer on the last.
            const float steps[] = {0, 4, 7, 12};
            for (int k = 0; k < 4; ++k)
                Note(out, k * 0.045f, 1046.5f * r.pitch * Semi(steps[k]), r.duration - k * 0.045f, k == 3 ? 0.3f : 0.22f,
                     k == 3 ? 9.0f : 16.0f, 0.35f);
            // Applies to the whole buffer: a 22 Hz swing of the level between 0.85 and 1.15.
            for (size_t i = 0; i < n; ++i) out[i] *= 1.0f + 0.15f * std::sin(kTau * 22 * T(i));
            break;
        }
        case Type::Tune: RenderTune(out, r); break;
    }
    float p = Peak(out);
    float target = r.type == Type::Tune ? 0.5f : 0.8f;
    // Scales the loudest sample to the target, so the amplitudes above matter only relative to
    // each other: a peak of 1.6 is halved to 0.8. The check avoids dividing by zero on a silent
    // buffer.
    if (p > 1e-6f)
        for (float& v : out) v *= target / p;
    return out;
}

}  // namespace eng::synth
