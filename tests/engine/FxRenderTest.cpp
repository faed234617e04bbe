/*
 * Draws particles, a posed skeleton and a trail into an offscreen window and checks single pixels
 * of the captured frame. The fixture resets the engine, loads the test squares and opens the
 * window before each test, so world positions turn into fixed pixel positions. A test builds nodes
 * and components, steps time where the effect needs it, then captures; a change to sorting, pose
 * or fade shows only in a capture taken after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Skeleton.h"
#include "engine/render/Art.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/DrawableTweens.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {
constexpr uint32_t kRed = 0xff0000ff, kGreen = 0x00ff00ff, kWhite = 0xffffffff;
constexpr uint32_t kBackground = 0x141a2eff;

// A 360x640 window: one world unit is 50 screen pixels, the world origin at (180, 320).
class FxRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        testenv::UseTestSquares();
        ASSERT_TRUE(testenv::OpenOffscreen(360, 640));
    }
    // Steps are 0.1 s long, so the frame counts in the tests read as tenths of a second.
    static void Frames(int n) { testenv::Step(n, 0.1f); }
};
}  // namespace

TEST_F(FxRenderTest, ParticlesDrawAsTheirSpriteOnTheirSortingLayer) {
    Node* item = Node::Create("item");
    auto* sprite = item->AddComponent<SpriteRenderer>();
    sprite->sprite = Art::GetSprite("t_red");
    sprite->SetSortingLayer("BaseItem");
    auto d = std::make_shared<ParticleEffectDesc>();
    ASSERT_TRUE(LoadParticleEffectDesc(Json::parse(R"({"emitters": [{"sprite": "t_white", "rate": 0,
        "bursts": [{"count": 1}], "speed": 0, "startSize": 0.5, "lifetime": 5}]})"), *d));
    auto* ps = Node::Create("fx")->AddComponent<ParticleSystem>();
    ps->SetDesc(d);
    Frames(1);
    testenv::Frame f = testenv::CaptureFrame();
    EXPECT_TRUE(testenv::Near(f.At(180, 320), kWhite)) << std::hex << f.At(180, 320);  // over the item
    // Half of 25 px is 12.5, so 18 px from the centre is past the particle but still on the red
    // square.
    EXPECT_TRUE(testenv::Near(f.At(180 + 18, 320), kRed));  // a 0.5-unit particle: 25 px wide
    ps->SetSortingLayer("Default");  // now below the item
    EXPECT_TRUE(testenv::Near(testenv::CaptureFrame().At(180, 320), kRed));
}

TEST_F(FxRenderTest, ASkeletonDrawsItsSpriteMovedByItsPose) {
    auto d = std::make_shared<SkeletonDesc>();
    ASSERT_TRUE(LoadSkeletonDesc(Json::parse(R"({"sprite": "t_green",
        "animations": [{"name": "hop", "duration": 1, "motion": "Bob", "amount": 2}]})"), *d));
    auto* skel = Node::Create("bird")->AddComponent<SkeletonAnimation>();
    skel->SetDesc(d);
    EXPECT_TRUE(testenv::Near(testenv::CaptureFrame().At(180, 320), kGreen));  // set-up pose
    skel->SetAnimation(0, "hop", true);
    // Two units are 100 px and screen y grows downwards, so the square is looked for at 320 - 100
    // = 220.
    Frames(6);  // half a hop: 2 units up
    testenv::Frame f = testenv::CaptureFrame();
    EXPECT_TRUE(testenv::Near(f.At(180, 320 - 100), kGreen)) << std::hex << f.At(180, 220);
    EXPECT_TRUE(testenv::Near(f.At(180, 320), kBackground)) << std::hex << f.At(180, 320);

    tw::FadeTo(skel, 0.0f, 0.1f);  // the drawable wrappers: gone once faded out
    // Two steps make 0.2 s, enough to outlast the 0.1 s fade.
    Frames(2);
    EXPECT_TRUE(testenv::Near(testenv::CaptureFrame().At(180, 220), kBackground));
}

TEST_F(FxRenderTest, ATrailDrawsABandAlongItsPath) {
    Node* shot = Node::Create("shot");
    auto* trail = shot->AddComponent<TrailRenderer>();
    trail->desc.time = 5;
    trail->desc.startWidth = trail->desc.endWidth = 0.4f;  // 20 px
    // The points run from x = -2 to 2 at y = 1, which is screen row 320 - 50 = 270. Column 155 is
    // x = -0.5, between two points, so the band must be filled there and not just at its points.
    for (int i = 0; i <= 4; ++i) {
        shot->setLocalPosition({-2.0f + i, 1, 0});
        Frames(1);
    }
    testenv::Frame f = testenv::CaptureFrame();
    EXPECT_TRUE(testenv::Near(f.At(180 - 25, 270), kWhite)) << std::hex << f.At(155, 270);
    // The band reaches 10 px to either side of its path, so 15 px above it is background.
    EXPECT_TRUE(testenv::Near(f.At(180 - 25, 270 - 15), kBackground));
    trail->Clear();
    EXPECT_TRUE(testenv::Near(testenv::CaptureFrame().At(180 - 25, 270), kBackground));
}
