#pragma once
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"

namespace eng {

class Node;
class Component;

enum class LoopType : int {
    Restart = 0,  // every loop plays from the start again
    Yoyo = 1,     // every other loop plays backwards
};
const char* ToString(LoopType t);

// What a tween animates, held weakly. A tween whose target has been destroyed (or queued for
// destruction) stops at its next update without touching it, and without callbacks.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(Node* node);
    TweenTarget(Component* component);
    bool empty() const { return id_ == nullptr; }
    bool alive() const;
    const void* id() const { return id_; }

private:
    Ref<Node> node_;
    Ref<Component> component_;
    const void* id_ = nullptr;
};

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

// A handle to a tween. Tweens are owned by the tween engine and advance in the Animate phase of
// every frame on the game clock; a handle stays safe to use after the tween has ended (every
// call then does nothing and IsActive answers false).
//
// Timing: a tween created during a frame (before or in the Animate phase) starts in that
// frame's Animate phase without advancing (it captures its start value then); from the next
// frame on it advances by each frame's delta. A tween created between frames advances by the
// next frame's delta at once.
class Tween {
public:
    using Callback = std::function<void()>;

    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // --- settings (chainable; take effect at once)
    // `param` is the Back overshoot or the Elastic amplitude (negative: the curve's default).
    Tween& SetEase(Ease ease, float param = -1.0f, float period = 0.0f);
    // loops: the number of plays, -1 for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // Speed of this tween on top of the game clock's time scale.
    Tween& SetTimeScale(float scale);
    // Advance on unscaled time (UI that must move while the game is paused).
    Tween& SetIgnoreTimeScale(bool on = true);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool on = true);
    // The duration given at creation is a speed in units per second: the duration becomes
    // distance / speed when the tween starts (or, inside a sequence, when it is added).
    Tween& SetSpeedBased(bool on = true);
    // Default true: the tween is killed when it completes. A tween kept alive can be restarted.
    Tween& SetAutoKill(bool on);
    // The object that Tweens::Kill(target) matches, and whose destruction stops the tween.
    Tween& SetTarget(TweenTarget target);

    Tween& OnStart(Callback cb);         // first start, after the delay
    Tween& OnUpdate(Callback cb);        // every update that changed the value
    Tween& OnStepComplete(Callback cb);  // every finished loop
    Tween& OnComplete(Callback cb);      // once, when the last loop has finished
    Tween& OnKill(Callback cb);          // when killed (also by auto-kill after completing)

    // --- control
    // Kill, optionally completing first (the final value is set and OnComplete runs).
    void Kill(bool complete = false);
    // Jumps to the end: the final value is set, callbacks on the way run, OnComplete runs once.
    // An endless loop completes at the end of its current loop.
    void Complete();
    // Back to the start (start values are set again) and plays again.
    void Restart(bool includeDelay = true);

    // --- state
    bool valid() const { return core_ != nullptr; }
    bool IsActive() const;  // not killed
    bool IsComplete() const;
    float timeScale() const;
    // One loop, or all loops with the delay (infinity for endless loops).
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    // co_await tween: resumes once the tween has completed or was killed (at once when it
    // already has).
    struct Awaiter {
        std::shared_ptr<detail::TweenCore> core;
        WaitAwaiter wait;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<Routine::promise_type> h);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const;

    detail::TweenCore* core() const { return core_.get(); }
    bool operator==(const Tween& o) const { return core_ == o.core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

// A timeline of tweens and callbacks. Tweens added to it belong to it: they play when the
// sequence's playhead reaches them and are no longer controlled on their own. A sequence is
// built before it starts (in the frame it was created in).
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    Sequence& Append(const Tween& t);               // at the current end
    Sequence& Join(const Tween& t);                 // together with the last one added
    Sequence& Insert(float atTime, const Tween& t); // at a time; past the end extends it
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback cb);
    Sequence& InsertCallback(float atTime, Callback cb);  // past the end extends it

private:
    detail::SequenceCore* seq() const;
};

// A routine wait for a tween: ends when the tween has completed or was killed.
WaitAwaiter WaitForCompletion(const Tween& t);

// The tween engine.
class Tweens {
public:
    // The Animate phase: advances every running tween.
    static void Update();
    // Kills every tween, optionally completing it first. Returns how many were killed.
    static int KillAll(bool complete = false);
    // Kills the tweens whose target is `target`. Returns how many.
    static int Kill(TweenTarget target, bool complete = false);
    static int Complete(TweenTarget target);
    static bool IsTweening(TweenTarget target);
    // Running top-level tweens (sequences count once).
    static size_t ActiveCount();
};

}  // namespace eng
