#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Art.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SoftGeometry.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {
constexpr uint32_t kRed = 0xff0000ff, kGreen = 0x00ff00ff, kBlue = 0x0000ffff, kWhite = 0xffffffff;
constexpr uint32_t kBackground = 0x141a2eff;  // Camera::kDefaultBackground

// A 360x640 window: half the design size, so one world unit is 50 screen pixels and the world
// origin is at (180, 320).
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        testenv::UseTestSquares();
        ASSERT_TRUE(testenv::OpenOffscreen(360, 640));
    }
    SpriteRenderer* Square(const char* colour, Vec2 pos, const char* layer = "Default", int order = 0,
                           Node* parent = nullptr) {
        Node* n = Node::Create(colour, parent);
        n->setLocalPosition({pos.x, pos.y, 0});
        auto* r = n->AddComponent<SpriteRenderer>();
        r->sprite = Art::GetSprite(std::string("t_") + colour);
        r->SetSortingLayer(layer);
        r->sortingOrder = order;
        return r;
    }
};
}  // namespace

TEST_F(RenderTest, SpritesShowTheirColourAtTheirCentres) {
    Square("red", {-2, 0});
    Square("green", {0, 1});
    Square("white", {2, -1})->color = Color{0, 0, 1, 1};  // tint
    testenv::Frame f = testenv::CaptureFrame();
    EXPECT_TRUE(testenv::Near(f.At(80, 320), kRed)) << std::hex << f.At(80, 320);
    EXPECT_TRUE(testenv::Near(f.At(180, 270), kGreen)) << std::hex << f.At(180, 270);
    EXPECT_TRUE(testenv::Near(f.At(280, 370), kBlue)) << std::hex << f.At(280, 370);
    // A sprite is one unit (100 px at 100 px per unit) wide: just outside its edge is background.
    EXPECT_TRUE(testenv::Near(f.At(80 + 27, 320), kBackground)) << std::hex << f.At(107, 320);
}

TEST_F(RenderTest, SortKeyDecidesWhichSpriteCoversRegardlessOfCreationOrder) {
    struct Case {
        const char* firstLayer;
        int firstOrder;
        const char* secondLayer;
        int secondOrder;
        uint32_t expected;  // first is red, second green
    } cases[] = {
        {"Overlay", 0, "Default", 0, kRed},   // higher layer, created first
        {"UI1", -5, "Drop", 100, kRed},       // layer beats order
        {"BaseItem", 0, "Item1", 0, kGreen},
        {"Item3", 7, "Item3", 2, kRed},       // same layer: order
        {"Item3", 2, "Item3", 2, kGreen},     // same key: later in the hierarchy on top
    };
    for (const Case& c : cases) {
        SceneManager::ResetAll("Start");
        Square("red", {0, 0}, c.firstLayer, c.firstOrder);
        Square("green", {0.3f, 0}, c.secondLayer, c.secondOrder);
        testenv::Frame f = testenv::CaptureFrame();
        EXPECT_TRUE(testenv::Near(f.At(190, 320), c.expected))
            << c.firstLayer << "/" << c.firstOrder << " vs " << c.secondLayer << "/" << c.secondOrder << ": " << std::hex
            << f.At(190, 320);
    }
}

TEST_F(RenderTest, HierarchyOrderFollowsTheTreeNotCreation) {
    Node* a = Node::Create("A");
    Node* b = Node::Create("B");
    Square("green", {0, 0}, "Default", 0, a);  // created last but under the earlier root
    Square("red", {0, 0}, "Default", 0, b);
    EXPECT_TRUE(testenv::Near(testenv::CaptureFrame().At(180, 320), kRed));
    b->SetAsFirstSibling();
    EXPECT_TRUE(testenv::Near(testenv::CaptureFrame().At(180, 320), kGreen));
}

TEST_F(RenderTest, MaskedSpriteIsClippedToTheMask) {
    SpriteRenderer* r = Square("red", {0, 0}, "Item1");
    r->maskInteraction = MaskInteraction::VisibleInsideMask;
    auto* mask = Node::Create("mask", r->node())->AddComponent<SpriteMask>();
    mask->sprite = Art::GetSprite("t_small");  // 0.4 units: 20 screen pixels
    testenv::Frame f = testenv::CaptureFrame();
    EXPECT_TRUE(testenv::Near(f.At(180, 320), kRed));
    EXPECT_TRUE(testenv::Near(f.At(180 + 16, 320), kBackground)) << std::hex << f.At(196, 320);
    // Outside its range the mask does nothing.
    mask->isCustomRangeActive = true;
    mask->backSortingLayerID = mask->frontSortingLayerID = SortingLayer::NameToID("UI1");
    EXPECT_TRUE(testenv::Near(testenv::CaptureFrame().At(180 + 16, 320), kRed));
}

TEST_F(RenderTest, LineRendererDrawsItsWidthAlongThePoints) {
    auto* line = Node::Create("line")->AddComponent<LineRenderer>();
    line->positions = {{-2, 1, 0}, {2, 1, 0}};
    line->SetWidth(0.2f);  // 10 screen pixels
    testenv::Frame f = testenv::CaptureFrame();
    EXPECT_TRUE(testenv::Near(f.At(180, 270), kWhite));
    EXPECT_TRUE(testenv::Near(f.At(180, 270 - 8), kBackground));
    EXPECT_TRUE(testenv::Near(f.At(180 + 110, 270), kBackground));  // past its end
}

TEST_F(RenderTest, MainCameraAndLetterboxPlaceTheWorld) {
    Graphics::Close();
    ASSERT_TRUE(testenv::OpenOffscreen(640, 640));  // wider than 9:16: bars left and right
    Graphics::SetBarColor(Color::Black());
    Node* cam = Node::Create("cam");
    cam->setTag("MainCamera");
    cam->setLocalPosition({1, 0, 0});
    cam->AddComponent<Camera>()->orthographicSize = 3.2f;  // 200 design points per unit
    Square("red", {1, 0});
    testenv::Frame f = testenv::CaptureFrame();
    // Design area: 360 px wide from x = 140; the sprite is 100 px wide on screen.
    EXPECT_TRUE(testenv::Near(f.At(320, 320), kRed));
    EXPECT_TRUE(testenv::Near(f.At(320 + 45, 320), kRed));
    EXPECT_TRUE(testenv::Near(f.At(320 + 55, 320), kBackground));
    EXPECT_TRUE(testenv::Near(f.At(20, 320), 0x000000ff));
}

TEST_F(RenderTest, ScreenshotIsWrittenAsPng) {
    Square("white", {0, 0});
    auto path = testenv::TempDir("shot") / "frame.png";
    ASSERT_TRUE(Graphics::SaveScreenshot(path.string()));
    auto tex = Image::Load(path);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 360);
    EXPECT_TRUE(testenv::Near(tex->PixelAt(180, 320), kWhite));
}

TEST_F(RenderTest, TheVideoStartLeavesTheSessionBusAddressAsItFoundIt) {
    // With no session bus D-Bus is kept from launching one while the video starts; an address
    // the player's session gives is used as it is. Either way the environment is the same after.
    const char* kAddress = "DBUS_SESSION_BUS_ADDRESS";
    const char* before = std::getenv(kAddress);
    const std::string saved = before ? before : "";
    for (const char* given : {static_cast<const char*>(nullptr), "unix:path=/run/user/1000/bus"}) {
        SCOPED_TRACE(given ? given : "none");
        Graphics::Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (given) setenv(kAddress, given, 1);
        else unsetenv(kAddress);
        ASSERT_TRUE(testenv::OpenOffscreen(360, 640));
        const char* after = std::getenv(kAddress);
        EXPECT_EQ(after ? std::string(after) : std::string("unset"), given ? std::string(given) : std::string("unset"));
    }
    if (before) setenv(kAddress, saved.c_str(), 1);
    else unsetenv(kAddress);
}

// A picture whose renderer copy is let go takes its kept texels with it: the software renderer's
// are read in place, and a copy made again later may lie at the same address.
TEST_F(RenderTest, ACopyLetGoLeavesNoTexelsBehind) {
    SpriteRenderer* green = Square("green", {0, 1});
    testenv::CaptureFrame();
    TexturePtr picture = green->sprite.value()->texture();
    auto* r = static_cast<SDL_Renderer*>(Graphics::sdlRenderer());
    auto* tex = static_cast<SDL_Texture*>(picture->gpuHandle(r, Graphics::generation()));
    ASSERT_NE(tex, nullptr);
    int pitch = 0;
    ASSERT_NE(SoftGeometry::Texels(r, Graphics::generation(), tex, picture->version(), {0, 0, 1, 1}, pitch), nullptr);
    EXPECT_TRUE(SoftGeometry::Kept(r, Graphics::generation(), tex, picture->version()));
    green->node()->SetActive(false);
    testenv::Step(1);
    testenv::CaptureFrame();
    const int64_t since = Time::frameCount();
    testenv::Step(1);
    Texture::ReleaseGpuCopiesUnusedSince(since);
    ASSERT_FALSE(picture->hasGpuCopy());
    EXPECT_FALSE(SoftGeometry::Kept(r, Graphics::generation(), tex, picture->version()));
}

// The renderer lets go of its copies of the pictures no frame drew since a given frame (a closed
// screen's, the last scene's); drawn again they are uploaded again, their pixels made again
// first, and the picture is the one from before. Glyph pages grow and are remade the same way.
TEST_F(RenderTest, CopiesOfPicturesNotDrawnAreLetGoAndDrawnAgainTheSame) {
    SpriteRenderer* red = Square("red", {-2, 0});
    SpriteRenderer* green = Square("green", {0, 1});
    Node* label = Node::Create("label");
    label->setLocalPosition({0, -3, 0});
    auto* text = label->AddComponent<TextRenderer>();
    text->text = "Level 1";
    text->size = Vec2{4, 1};
    const testenv::Frame first = testenv::CaptureFrame();
    TexturePtr redPicture = red->sprite.value()->texture(), greenPicture = green->sprite.value()->texture();
    ASSERT_TRUE(redPicture->hasGpuCopy());
    ASSERT_TRUE(greenPicture->hasGpuCopy());

    green->node()->SetActive(false);
    testenv::Step(1);
    testenv::CaptureFrame();
    const int64_t since = Time::frameCount();
    testenv::Step(1);
    EXPECT_GT(Texture::ReleaseGpuCopiesUnusedSince(since), 0u);
    EXPECT_FALSE(greenPicture->hasGpuCopy());
    EXPECT_TRUE(redPicture->hasGpuCopy());
    green->node()->SetActive(true);
    const testenv::Frame again = testenv::CaptureFrame();
    EXPECT_TRUE(greenPicture->hasGpuCopy());
    EXPECT_EQ(again.rgba, first.rgba);

    // New glyphs on the same page; every copy let go, the whole frame comes back the same.
    Node* more = Node::Create("more");
    more->setLocalPosition({0, 3, 0});
    auto* second = more->AddComponent<TextRenderer>();
    second->text = "Quartz 42";
    second->size = Vec2{4, 1};
    const testenv::Frame grown = testenv::CaptureFrame();
    EXPECT_NE(grown.rgba, first.rgba);
    testenv::Step(1);
    Texture::ReleaseGpuCopiesUnusedSince(Time::frameCount() + 1);
    EXPECT_FALSE(redPicture->hasGpuCopy());
    Redraw::Mark();
    EXPECT_EQ(testenv::CaptureFrame().rgba, grown.rgba);
}
