#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "tests/support/TestEnv.h"

using namespace eng;

// The systems of a step in phase and order; one added during a frame joins from the next frame,
// one that removes itself or another during it runs no more, one that throws is reported by its
// name and the others go on, and a system may step the app within a step.
TEST(AppTest, AStepRunsItsSystemsThroughAddsRemovesThrowsAndNestedSteps) {
    testenv::ResetEngine();
    App& app = App::Get();
    std::string ran;
    int late = 0, nestedOnce = 1;
    const int last = app.AddSystem(Phase::Render, [&] { ran += 'z'; }, 0, "last");
    app.AddSystem(Phase::Tick, [&] { ran += 'b'; }, 5, "second");
    app.AddSystem(Phase::Tick, [&] {
        ran += 'a';
        if (late == 0) late = app.AddSystem(Phase::Tick, [&] { ran += 'n'; }, 1, "late");
    }, 0, "first");
    int self = 0;
    self = app.AddSystem(Phase::Animate, [&] {
        ran += 's';
        app.RemoveSystem(self);
    }, 0, "removes-itself");
    app.AddSystem(Phase::Late, [] { throw std::runtime_error("bad frame"); }, 0, "throws-a-long-name");
    std::string reported;
    const int listener = Log::AddListener([&](LogLevel level, std::string_view msg, std::string_view) {
        if (level == LogLevel::Exception) reported = std::string(msg);
    });
    app.Step(1.0f / 60);
    EXPECT_EQ(ran, "absz");
    EXPECT_EQ(reported, "App.Step throws-a-long-name: bad frame");
    ran.clear();
    app.Step(1.0f / 60);
    EXPECT_EQ(ran, "anbz");

    // A step within a step runs every system once more, and the outer one goes on.
    app.AddSystem(Phase::Late, [&] {
        if (nestedOnce-- > 0) app.Step(1.0f / 60);
    }, 10, "steps-again");
    app.RemoveSystem(last);
    ran.clear();
    app.Step(1.0f / 60);
    EXPECT_EQ(ran, "anb" "anb");
    Log::RemoveListener(listener);
    testenv::ResetEngine();
}
