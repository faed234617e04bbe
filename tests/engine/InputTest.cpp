#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/App.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/TestEnv.h"

using namespace eng;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
};

TEST_F(InputTest, InjectedTouchReachesTheDeviceInDesignPointsFrameByFrame) {
    Input::InjectPress({100, 200});
    EXPECT_FALSE(Input::touchDown());  // applied by the next Input phase
    testenv::Step();
    EXPECT_TRUE(Input::touchDown());
    EXPECT_TRUE(Input::touchHeld());
    EXPECT_EQ(Input::touchPosition(), (Vec2{100, 200}));
    Input::InjectMove({150, 260});
    testenv::Step();
    EXPECT_FALSE(Input::touchDown());
    EXPECT_TRUE(Input::touchHeld());
    EXPECT_EQ(Input::touchPosition(), (Vec2{150, 260}));
    Input::InjectRelease({150, 270});
    testenv::Step();
    EXPECT_TRUE(Input::touchUp());
    EXPECT_FALSE(Input::touchHeld());
    testenv::Step();
    EXPECT_FALSE(Input::touchUp());
}

TEST_F(InputTest, ButtonsAndKeysAreSeparate) {
    std::vector<InputEvent::Type> seen;
    Input::AddListener([&](const InputEvent& e) { seen.push_back(e.type); });
    Input::InjectPress({10, 10}, MouseButton::Middle);
    Input::InjectKey(Key::Escape);
    testenv::Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Middle));
    EXPECT_FALSE(Input::touchDown());
    EXPECT_TRUE(Input::backPressed());
    EXPECT_FALSE(Input::GetKey(Key::Escape));  // pressed and released within the frame
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_EQ(seen.size(), 3u);
    // A tap within one frame still reports down and up.
    Input::InjectPress({5, 5});
    Input::InjectRelease({5, 5});
    testenv::Step();
    EXPECT_TRUE(Input::touchDown());
    EXPECT_TRUE(Input::touchUp());
    EXPECT_FALSE(Input::touchHeld());
}

TEST_F(InputTest, AModalBlockHidesTheStateButListenersStillSeeEveryEvent) {
    int seen = 0;
    Input::AddListener([&](const InputEvent&) { ++seen; });
    Input::PushBlock();
    Input::PushBlock();
    Input::InjectPress({30, 40});
    Input::InjectKey(Key::Escape);
    Input::InjectText("a");
    testenv::Step();
    EXPECT_EQ(seen, 4);
    EXPECT_FALSE(Input::touchDown() || Input::touchHeld() || Input::backPressed() || Input::GetKeyUp(Key::Escape));
    EXPECT_EQ(Input::typedText(), "");
    EXPECT_EQ(Input::touchPosition(), (Vec2{30, 40}));
    Input::PopBlock();
    EXPECT_FALSE(Input::touchHeld());  // blocks nest
    Input::PopBlock();
    EXPECT_TRUE(Input::touchHeld());  // the finger is still down
    Input::PopBlock();                // one too many does nothing
    EXPECT_FALSE(Input::blocked());
}

TEST_F(InputTest, WindowMouseEventsArriveInDesignPointsThroughTheLetterbox) {
    ASSERT_TRUE(testenv::OpenOffscreen(640, 640));  // design area 360 px wide from x = 140
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 140 + 90;  // a quarter across
    e.button.y = 640;       // bottom edge
    SDL_PushEvent(&e);
    testenv::Step();
    ASSERT_TRUE(Input::touchDown());
    EXPECT_NEAR(Input::touchPosition().x, 180, 0.5f);
    EXPECT_NEAR(Input::touchPosition().y, 0, 0.5f);
}

// The window's pump is left out of quiet steps only where the X connection (offscreen: SDL's
// queue) says nothing came: after two quiet seconds an event SDL holds is still stepped at the
// next frame.
TEST_F(InputTest, AQuietWindowStillStepsAnEventAtTheNextFrame) {
    ASSERT_TRUE(testenv::OpenOffscreen(640, 640));
    App::Get().StepFrames(120);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 320;
    e.button.y = 320;
    SDL_PushEvent(&e);
    testenv::Step();
    EXPECT_TRUE(Input::touchDown());
}
