#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

class Node;
struct RoutineRecord;

// What a suspended routine waits for. Every wait lasts at least until the next frame.
struct WaitCond {
    enum class Kind { NextFrame, Seconds, RealSeconds, Predicate } kind = Kind::NextFrame;
    int64_t frame = 0;   // frame count when the wait began
    double until = 0;    // scaled or unscaled time to reach
    std::function<bool()> pred;
};

// A routine over several frames, written as a C++20 coroutine:
//   Routine Fade(Node* n) { for (...) { ...; co_await NextFrame(); } co_await WaitSeconds(0.5f); }
// Started on a host node with Routines::Start; its first step runs inside that call.
// Coroutine parameters are copied into the frame; lambdas with captures must not be coroutines.
class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Destroy(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    ~Routine() { Destroy(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as a nested step: it starts at once, and the awaiting routine
    // goes on when it ends. Its exception, if any, is rethrown in the awaiting routine.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
        void await_resume() {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    Awaiter operator co_await() & { return Awaiter{h_}; }
    Awaiter operator co_await() && { return Awaiter{h_}; }

private:
    void Destroy() {
        if (h_) { h_.destroy(); h_ = {}; }
    }
    Handle h_;
};

// Awaitable that parks the routine on a WaitCond.
struct WaitAwaiter {
    WaitCond cond;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter WaitSeconds(float seconds);           // scaled game time
WaitAwaiter WaitSecondsRealtime(float seconds);   // unscaled time
WaitAwaiter WaitUntil(std::function<bool()> pred);
WaitAwaiter WaitWhile(std::function<bool()> pred);

// Identifies a started routine; stays valid (and answers not running) after it ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// The routine scheduler. Routines live on a host node: they stop when it is destroyed or
// becomes inactive. Stopping is safe from inside a running routine: it ends at its next
// suspension and never resumes.
class Routines {
public:
    static RoutineHandle Start(Node* host, Routine routine);
    static void Stop(RoutineHandle h);
    static void StopAll(Node* host);
    static void StopEverything();
    static bool IsRunning(RoutineHandle h);
    static size_t Count();
    // The frame loop's routine phase: resume every routine whose wait is over.
    static void Update();
    // At the end of the run, while the nodes and singletons routines hold still exist: every
    // routine's frame is destroyed now (its locals' destructors run), also those started from
    // such a destructor, instead of among the statics at exit.
    static void Shutdown();
};

}  // namespace eng
