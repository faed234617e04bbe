#pragma once
// The tween engine's internals, shared by the builders. Game code uses Tween.h and
// TweenBuilders.h.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng::detail {

// Times closer than this count as equal: float durations and float frame deltas never add up
// exactly (3 x 0.1f falls short of 0.3f).
inline constexpr double kTimeEps = 1e-5;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    // A playhead position: the loop and the time within it.
    struct Pos {
        int64_t loop;
        double pos;
    };

    virtual ~TweenCore() = default;

    // --- settings
    Ease ease = kDefaultEase;
    float easeParam = -1.0f, easePeriod = 0.0f;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    double delay = 0;
    double duration = 0;  // one loop (a speed while speedBased is unresolved)
    float timeScale = 1;
    bool ignoreTimeScale = false, relative = false, speedBased = false, autoKill = true;
    TweenTarget target;
    Tween::Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // --- state
    double elapsed = 0;  // delay included, all loops
    bool started = false, complete = false, killed = false;
    bool nested = false;  // owned by a sequence
    bool fresh = true;    // the next render starts the timeline (callbacks at time 0 fire)
    int64_t createdFrame = 0;

    bool infinite() const { return loops < 0; }
    double Full() const;
    bool TargetOk() const { return target.empty() || target.alive(); }

    // Moves the playhead to `to` (delay and loops included), rendering and firing callbacks.
    void Goto(double to, bool callbacks);
    // Top-level update by a delta of tween time.
    void Advance(double dt);
    void DoComplete(bool callbacks);
    void DoKill(bool fireOnKill);
    void DoRestart(bool includeDelay);
    // The target is gone: stop silently.
    void Lose();

    // Eased progress of a sequence time s within one loop.
    float Progress(double s) const {
        return duration > 0 ? EaseValue(ease, static_cast<float>(s / duration), easeParam, easePeriod) : 1.0f;
    }

    // --- what kinds of tween provide
    // Captures start values; called once, when the tween first starts.
    virtual void Startup() {}
    // Shows the state at sequence time `to` within one loop (0..duration), coming from `from`
    // (below 0 or above the duration: from outside the timeline).
    virtual void Render(double from, double to, bool callbacks) = 0;
    // Distance for speed-based tweens, from the current value.
    virtual double SpeedDistance() { return 0; }
    virtual void OnKilled() {}
    virtual bool IsSequence() const { return false; }
    // Drops getters and setters once the tween is dead.
    virtual void Release() {}

    void ResolveSpeed();
    int CompletedLoops() const;
    double LoopElapsed() const;

private:
    Pos cur_{0, 0};  // what was rendered last
    Pos Split(double x, bool preferEnd) const;
    double S(int64_t loop, double pos) const;
    void StepDone(bool callbacks);
    void Transit(Pos from, Pos to, bool first, bool callbacks);
};

class SequenceCore : public TweenCore {
public:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        Tween::Callback callback;
    };
    std::vector<Item> items;  // by start time, then by insertion
    double lastStart = 0;

    bool CanAdd(const char* op) const;
    bool Adopt(const std::shared_ptr<TweenCore>& t, const char* op);
    void Place(Item item);
    void Render(double from, double to, bool callbacks) override;
    void OnKilled() override;
    bool IsSequence() const override { return true; }
};

// Linear blend and distance for the value types a tween can animate.
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); }
inline Color TweenLerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
inline float TweenAdd(float a, float b) { return a + b; }
inline Vec2 TweenAdd(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 TweenAdd(Vec3 a, Vec3 b) { return a + b; }
inline Color TweenAdd(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline double TweenDistance(float a, float b) { return std::fabs(b - a); }
inline double TweenDistance(Vec2 a, Vec2 b) { return (b - a).Length(); }
inline double TweenDistance(Vec3 a, Vec3 b) { return (b - a).Length(); }
inline double TweenDistance(Color a, Color b) {
    return std::max({std::fabs(b.r - a.r), std::fabs(b.g - a.g), std::fabs(b.b - a.b), std::fabs(b.a - a.a)});
}

// A value between a start (read when the tween starts) and an end, through a getter/setter.
template <class T>
class ValueCore : public TweenCore {
public:
    std::function<T()> get;
    std::function<void(T)> set;
    T from{}, to{};
    bool hasFrom = false;  // the start is given, not read
    // Adjusts the end after the start is known (shortest-way rotation).
    std::function<T(T start, T end)> adjustEnd;

    void Startup() override {
        if (!hasFrom && get) from = get();
        if (relative) to = TweenAdd(from, to);
        else if (adjustEnd) to = adjustEnd(from, to);
    }
    void Render(double, double s, bool) override {
        if (set) set(TweenLerp(from, to, Progress(s)));
    }
    void Release() override {
        get = nullptr;
        set = nullptr;
        adjustEnd = nullptr;
    }
    double SpeedDistance() override {
        T start = hasFrom || !get ? from : get();
        T end = relative ? TweenAdd(start, to) : (adjustEnd ? adjustEnd(start, to) : to);
        return TweenDistance(start, end);
    }
};

// Drops the callbacks and setters of a dead tween (they may hold handles to it).
void ReleaseCore(TweenCore& t);

// Registers a new tween with the engine and returns its handle.
Tween Register(std::shared_ptr<TweenCore> core);

}  // namespace eng::detail
