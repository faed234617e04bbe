/*
 * Drives a RoutineTask through its whole life: taken from the pool with Get, given a coroutine by
 * Run, advanced by testenv::Step, and back in the pool once the coroutine ends, throws or is
 * stopped. The small routines below write their progress into g_trace, so a test reads from the
 * trace how far a routine got, and from IsRunning and IsInPool what became of the task. SetUp
 * boots the process controller first, because without it Run starts nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/ProcessCtrl.h"
#include "core/RoutineTask.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/TestEnv.h"

namespace {

// The routines are free functions and can't see the fixture, so SetUp points this at the current
// test's vector before any of them runs.
std::vector<std::string>* g_trace;

// The tag is taken by value so that the coroutine frame owns a copy; a reference would dangle
// after the call that made the routine. Steps("r", 2) writes r0 on its first step, r1 one frame
// later and r-end the frame after.
eng::Routine Steps(std::string tag, int n) {
    for (int i = 0; i < n; ++i) {
        g_trace->push_back(tag + std::to_string(i));
        co_await eng::NextFrame();
    }
    g_trace->push_back(tag + "-end");
}

eng::Routine Finishes() {
    g_trace->push_back("done");
    // With no await in the body, this co_return is what makes the function a coroutine.
    co_return;
}

eng::Routine Throws() {
    // Waiting a frame first makes the throw happen in a later frame step and not inside Run.
    co_await eng::NextFrame();
    throw std::runtime_error("routine failed");
}

// Every kind of wait the game's routines use, nested in one routine.
eng::Routine Waits(bool* flag) {
    g_trace->push_back("start");
    co_await Steps("child", 1);
    g_trace->push_back("after-child");
    co_await eng::WaitSeconds(0.5f);
    g_trace->push_back("after-seconds");
    // The flag is read through the pointer when the condition is checked, so the caller's bool has
    // to outlive the wait.
    co_await eng::WaitUntil([flag] { return *flag; });
    g_trace->push_back("after-until");
}

class RoutineTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        testenv::BootProcessCtrl();
        g_trace = &trace;
    }
    std::vector<std::string> trace;
};

TEST_F(RoutineTaskTest, RunsFirstStepAtOnceAndReturnsToThePoolWhenDone) {
    RoutineTask* task = RoutineTask::Get();
    task->Run(Steps("r", 2));
    EXPECT_EQ(trace, std::vector<std::string>{"r0"});
    EXPECT_TRUE(task->IsRunning());
    testenv::Step(1);
    EXPECT_EQ(trace.back(), "r1");
    testenv::Step(1);
    EXPECT_EQ(trace.back(), "r-end");
    EXPECT_FALSE(task->IsRunning());
    EXPECT_TRUE(task->IsInPool);
    EXPECT_EQ(RoutineTask::Get(), task);  // reused
}

TEST_F(RoutineTaskTest, EngineWaitsWorkThroughTheTask) {
    bool flag = false;
    RoutineTask* task = RoutineTask::Get();
    task->Run(Waits(&flag));
    testenv::Step(1);
    EXPECT_EQ(trace.back(), "after-child");
    testenv::Step(20);  // 1/3 s
    EXPECT_EQ(trace.back(), "after-child");
    testenv::Step(20);
    EXPECT_EQ(trace.back(), "after-seconds");
    testenv::Step(3);
    EXPECT_TRUE(task->IsRunning());
    flag = true;
    testenv::Step(1);
    EXPECT_EQ(trace.back(), "after-until");
    EXPECT_FALSE(task->IsRunning());
}

TEST_F(RoutineTaskTest, ARoutineDoneInItsFirstStepReleasesTheTaskAtOnce) {
    RoutineTask* task = RoutineTask::Get();
    task->Run(Finishes());
    EXPECT_EQ(trace, std::vector<std::string>{"done"});
    EXPECT_FALSE(task->IsRunning());
    EXPECT_TRUE(task->IsInPool);
    EXPECT_FALSE(task->Handle());
}

TEST_F(RoutineTaskTest, NullRoutineOrRunningTaskOnlyReleases) {
    RoutineTask* idle = RoutineTask::Get();
    idle->Run(eng::Routine{});
    EXPECT_TRUE(idle->IsInPool);
    EXPECT_FALSE(idle->IsRunning());

    RoutineTask* busy = RoutineTask::Get();
    busy->Run(Steps("first", 5));
    // The argument is built before Run can turn it down, so the missing second0 also shows that
    // creating a routine runs none of its body.
    busy->Run(Steps("second", 5));
    EXPECT_TRUE(busy->IsInPool);
    EXPECT_EQ(trace, std::vector<std::string>{"first0"});
}

TEST_F(RoutineTaskTest, StopEndsTheRoutineAndReleasesTheTask) {
    RoutineTask* task = RoutineTask::Get();
    task->Run(Steps("r", 5));
    task->Stop();
    EXPECT_FALSE(task->IsRunning());
    EXPECT_TRUE(task->IsInPool);
    testenv::Step(3);
    EXPECT_EQ(trace, std::vector<std::string>{"r0"});

    RoutineTask* idle = RoutineTask::Get();
    idle->Stop();  // not running: only released
    EXPECT_TRUE(idle->IsInPool);
}

TEST_F(RoutineTaskTest, StopAllRoutinesLeavesHandlesReportingRunning) {
    RoutineTask* task = RoutineTask::Get();
    task->Run(Steps("r", 5));
    ProcessCtrl::Instance->StopAllRoutines();
    testenv::Step(3);
    EXPECT_EQ(trace, std::vector<std::string>{"r0"});
    EXPECT_TRUE(task->IsRunning());
    EXPECT_FALSE(task->IsInPool);
    task->Stop();  // the holder's later Stop only releases it
    EXPECT_TRUE(task->IsInPool);
    EXPECT_FALSE(task->IsRunning());
}

TEST_F(RoutineTaskTest, ARoutineThatThrowsFreesItsTask) {
    testenv::LogCapture log;
    RoutineTask* task = RoutineTask::Get();
    task->Run(Throws());
    testenv::Step(1);
    EXPECT_FALSE(task->IsRunning());
    EXPECT_TRUE(task->IsInPool);
    EXPECT_TRUE(log.Contains("routine failed"));
}

TEST_F(RoutineTaskTest, WithoutABootObjectNothingStarts) {
    // Takes away the controller that SetUp booted.
    testenv::ResetEngine();
    RoutineTask* task = RoutineTask::Get();
    task->Run(Steps("r", 2));
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(task->IsInPool);
}

}  // namespace
