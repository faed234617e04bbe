/*
 * Checks when coroutines given to Routines run, resume and end, largely by having them write
 * labelled entries into a trace that the tests compare. Start runs a routine at once up to its
 * first wait, and testenv::Step then moves the frames on, so an entry such as "r1@2" ties a step
 * to a frame count. The fixture resets the engine before each test and points the coroutines'
 * shared trace at its own vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {
// The free coroutines have no fixture to write to, so SetUp must set this before one of them
// starts.
std::vector<std::string>* g_trace;

// The tag is taken by value so that the coroutine frame holds its own copy across the waits. n
// waits give n + 1 entries: Steps("r", 2) started in frame 1 writes r0@1, r1@2 and rend@3.
Routine Steps(std::string tag, int n) {
    for (int i = 0; i < n; ++i) {
        g_trace->push_back(tag + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
    }
    g_trace->push_back(tag + "end@" + std::to_string(Time::frameCount()));
}

Routine Child(std::string tag) {
    g_trace->push_back(tag + "-child-start");
    co_await NextFrame();
    g_trace->push_back(tag + "-child-end");
}

Routine Parent() {
    g_trace->push_back("parent-start");
    co_await Child("a");
    g_trace->push_back("parent-after-child");
}

Routine ImmediateChild() {
    g_trace->push_back("imm");
    // This keyword is what makes the function a coroutine, as it has no wait of its own.
    co_return;
}

Routine ParentOfImmediate() {
    co_await ImmediateChild();
    g_trace->push_back("after-imm");
}

Routine Thrower() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        g_trace = &trace;
        host = Node::Create("host");
    }
    std::vector<std::string> trace;
    Node* host = nullptr;
};
}  // namespace

TEST_F(RoutineTest, StartedInsideATickRunsFirstStepAtOnceAndNextStepNextFrame) {
    int tickFrame = -1;
    App::Get().AddSystem(Phase::Tick, [&] {
        if (Time::frameCount() == 1) {
            Routines::Start(host, Steps("r", 2));
            tickFrame = static_cast<int>(Time::frameCount());
            // The first step ran synchronously inside Start.
            EXPECT_EQ(trace, std::vector<std::string>{"r0@1"});
        }
    });
    testenv::Step(1);
    EXPECT_EQ(tickFrame, 1);
    EXPECT_EQ(trace.size(), 1u);  // the routine phase of frame 1 must not resume it again
    testenv::Step(1);
    EXPECT_EQ(trace.back(), "r1@2");
    testenv::Step(1);
    EXPECT_EQ(trace.back(), "rend@3");
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, NestedRoutineResumesParentWhenItEnds) {
    auto h = Routines::Start(host, Parent());
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-start", "a-child-start"}));
    EXPECT_TRUE(Routines::IsRunning(h));
    testenv::Step(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-start", "a-child-start", "a-child-end", "parent-after-child"}));
    EXPECT_FALSE(Routines::IsRunning(h));

    trace.clear();
    Routines::Start(host, ParentOfImmediate());
    EXPECT_EQ(trace, (std::vector<std::string>{"imm", "after-imm"}));
}

namespace {
Routine StopperStartsAnother(Node* host) {
    g_trace->push_back("old-step");
    // The caller is stopped here too, yet runs on to its next wait and is not resumed after it.
    // The new routine is started after the stop so that the stop does not take it as well.
    Routines::StopAll(host);
    Routines::Start(host, Steps("new", 1));
    co_await NextFrame();
    g_trace->push_back("old-resumed");  // must never happen
}
}  // namespace

TEST_F(RoutineTest, StopAllFromInsideARoutineThatStartsAnother) {
    Routines::Start(host, StopperStartsAnother(host));
    testenv::Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"old-step", "new0@0", "newend@1"}));
}

TEST_F(RoutineTest, SecondsWaitUsesScaledTimeAndExceptionsAreLogged) {
    struct Local {
        static Routine Wait(std::vector<std::string>* t) {
            co_await WaitSeconds(0.5f);
            t->push_back("waited@" + std::to_string(Time::frameCount()));
        }
    };
    Routines::Start(host, Local::Wait(&trace));
    // 29 steps of 1/60 s make about 0.483 s, short of the wait, and two more make about 0.517 s,
    // past it, so rounding at exactly 30 steps cannot decide the result.
    testenv::Step(29, 1.0f / 60.0f);
    EXPECT_TRUE(trace.empty());
    testenv::Step(2, 1.0f / 60.0f);
    ASSERT_EQ(trace.size(), 1u);

    testenv::LogCapture logs;
    Routines::Start(host, Thrower());
    testenv::Step(2);
    EXPECT_EQ(logs.Count(LogLevel::Exception), 1);
    EXPECT_TRUE(logs.Contains("boom"));
}

TEST_F(RoutineTest, RoutinesEndWithTheirHost) {
    auto h = Routines::Start(host, Steps("x", 10));
    Node::Destroy(host);
    testenv::Step(2);
    EXPECT_FALSE(Routines::IsRunning(h));
    EXPECT_EQ(trace.size(), 1u);
}

// A waiting routine's frame goes at Shutdown, while what its locals hold is still there.
TEST_F(RoutineTest, ShutdownEndsWaitingRoutinesWhileTheirHostsExist) {
    struct Guard {
        Node* node;
        bool* sawHost;
        ~Guard() { *sawHost = node->name() == "host"; }
    };
    bool sawHost = false;
    auto waits = [](Node* n, bool* saw) -> Routine {
        Guard g{n, saw};
        // Endless, so the guard's destructor runs only when the waiting frame is destroyed;
        // sawHost turns true only if the host still has its name then.
        for (;;) co_await NextFrame();
    };
    auto h = Routines::Start(host, waits(host, &sawHost));
    testenv::Step(2);
    ASSERT_TRUE(Routines::IsRunning(h));
    Routines::Shutdown();
    EXPECT_TRUE(sawHost);
    EXPECT_FALSE(Routines::IsRunning(h));
    EXPECT_EQ(Routines::Count(), 0u);
}
