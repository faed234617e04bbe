#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {
void ExpectNear(Vec2 a, Vec2 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
}
}  // namespace

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
};

TEST_F(CameraTest, ConversionsRoundTripAtTheCornersOfALetterboxedWindow) {
    struct Win { int w, h; } windows[] = {{720, 1280}, {1000, 600}, {500, 1200}, {721, 1279}, {1920, 1080}};
    Projection proj{{1.5f, -2.0f}, 5.0f};
    for (Win win : windows) {
        Screen::SetOutputSize(win.w, win.h);
        const Letterbox& lb = Screen::letterbox();
        std::string what = std::to_string(win.w) + "x" + std::to_string(win.h);
        // The design area fills the window one way and is centred the other way.
        Rect vp = lb.viewport();
        EXPECT_TRUE(std::fabs(vp.w - win.w) < 0.01f || std::fabs(vp.h - win.h) < 0.01f) << what;
        EXPECT_NEAR(vp.x * 2 + vp.w, float(win.w), 0.01f) << what;
        EXPECT_NEAR(vp.y * 2 + vp.h, float(win.h), 0.01f) << what;
        // Design corners land on the viewport's corners (top-left origin on screen, y up in design).
        ExpectNear(Screen::DesignToScreen({0, kDesignHeight}), {vp.x, vp.y}, 0.01f, what + " top-left");
        ExpectNear(Screen::DesignToScreen({kDesignWidth, 0}), {vp.xMax(), vp.yMax()}, 0.01f, what + " bottom-right");
        for (Vec2 d : {Vec2{0, 0}, Vec2{kDesignWidth, 0}, Vec2{0, kDesignHeight}, Vec2{kDesignWidth, kDesignHeight}}) {
            Vec2 world = proj.DesignToWorld(d);
            Vec2 screen = Screen::DesignToScreen(proj.WorldToDesign(world));
            ExpectNear(proj.DesignToWorld(Screen::ScreenToDesign(screen)), world, 1e-4f, what);
        }
        // Window corners (inside the bars) convert back to the same pixels.
        for (Vec2 s : {Vec2{0, 0}, Vec2{float(win.w), 0}, Vec2{0, float(win.h)}, Vec2{float(win.w), float(win.h)}})
            ExpectNear(Screen::DesignToScreen(Screen::ScreenToDesign(s)), s, 1e-3f, what + " window corner");
    }
}

TEST_F(CameraTest, ProjectionShowsHalfHeightUnitsAboveTheCentre) {
    Projection proj{{2, 3}, 4};
    ExpectNear(proj.WorldToDesign({2, 3}), {360, 640}, 1e-4f, "centre");
    ExpectNear(proj.WorldToDesign({2, 7}), {360, 1280}, 1e-4f, "top");
    ExpectNear(Projection::Design().WorldToDesign({10, 20}), {10, 20}, 1e-4f, "design space");
    // The default view shows sprites at their pixel size: 100 design points per unit.
    EXPECT_FLOAT_EQ(Projection{}.pointsPerUnit(), 100.0f);
}

// A camera turned about z (a rotation shake) shows the world turned the other way about the
// view's centre; its matrix and the point conversions agree.
TEST_F(CameraTest, ATurnedCameraTurnsTheViewAboutItsCentre) {
    Projection proj{{2, 3}, 4, 90};
    ExpectNear(proj.WorldToDesign({2, 3}), {360, 640}, 1e-3f, "centre");
    // One unit right of the centre appears one unit below it: 160 points per unit.
    ExpectNear(proj.WorldToDesign({3, 3}), {360, 480}, 1e-3f, "turned");
    for (Vec2 w : {Vec2{3, 3}, Vec2{-1.5f, 7.25f}}) {
        ExpectNear(proj.WorldToDesignMatrix().Apply(w), proj.WorldToDesign(w), 1e-3f, "matrix");
        ExpectNear(proj.DesignToWorld(proj.WorldToDesign(w)), w, 1e-4f, "round trip");
    }
}
