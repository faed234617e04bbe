#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Redraw.h"
#include "engine/core/Routine.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleDesc.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Art.h"
#include "engine/render/FrameCache.h"
#include "engine/render/Graphics.h"
#include "engine/render/RendererChoice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/tween/TweenBuilders.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {

// A still scene on the offscreen software renderer: squares, a text, a timer routine.
class RedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        testenv::UseTestSquares();
        ASSERT_TRUE(testenv::OpenOffscreen(360, 640));
        Settings::Set("RedrawCheck", "1");  // every partial frame is checked against a whole one
        Settings::Set("CollectCheck", "1");  // and every list against a walk of every node
        for (int i = 0; i < 6; ++i) {
            Node* n = Node::Create("square");
            n->setLocalPosition({-2.5f + i, float(i % 3) - 1, 0});
            auto* r = n->AddComponent<SpriteRenderer>();
            r->sprite = Art::GetSprite(i % 2 ? "t_red" : "t_green");
            r->sortingOrder = i;
            squares.push_back(n);
        }
        Node* t = Node::Create("label");
        t->setLocalPosition({0, 3, 0});
        text = t->AddComponent<TextRenderer>();
        text->text = "Level 1";
        text->size = Vec2{4, 1};
        errors = std::make_unique<testenv::LogCapture>();
        Step(2);  // the first frame draws, the second has nothing new
    }
    void TearDown() override {
        Settings::Set("RedrawCheck", "0");
        Settings::Set("CollectCheck", "0");
    }
    // Frames drawn over n steps.
    int64_t Step(int n) {
        const int64_t before = Graphics::drawnFrames();
        testenv::Step(n);
        return Graphics::drawnFrames() - before;
    }
    std::vector<Node*> squares;
    TextRenderer* text = nullptr;
    std::unique_ptr<testenv::LogCapture> errors;
};

}  // namespace

TEST_F(RedrawTest, StillSceneDrawsNothingWhileTimersAndGameTimeGoOn) {
    int ticks = 0;
    const int id = App::Get().AddSystem(Phase::Tick, [&] { ++ticks; }, 0, "counter");
    const double t0 = Time::time();
    EXPECT_EQ(Step(60), 0);
    EXPECT_EQ(ticks, 60);
    EXPECT_NEAR(Time::time() - t0, 1.0, 1e-3);
    App::Get().RemoveSystem(id);
    // Setting a value a field already holds changes nothing either.
    squares[0]->setLocalPosition(squares[0]->localPosition());
    text->text = std::string("Level 1");
    EXPECT_EQ(Step(1), 0);
}

TEST_F(RedrawTest, EachKindOfChangeDrawsTheNextFrameOnly) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"move", [&] { squares[2]->setLocalPosition({0.3f, 0.2f, 0}); }},
        {"text", [&] { text->text = "Level 2"; }},
        {"colour", [&] { squares[3]->GetComponent<SpriteRenderer>()->color = Color{1, 1, 1, 0.5f}; }},
        {"activity", [&] { squares[4]->SetActive(false); }},
        {"order", [&] { squares[1]->GetComponent<SpriteRenderer>()->sortingOrder = 10; }},
        {"new sprite", [&] { Node::Create("more")->AddComponent<SpriteRenderer>()->sprite = Art::GetSprite("t_white"); }},
        {"destroy", [&] { Node::Destroy(squares[5]); }},
        {"resize", [&] { Graphics::SetWindowSize(300, 600); }},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(Step(1), 1) << c.name;
        EXPECT_EQ(Step(3), 0) << c.name;
    }
    EXPECT_EQ(errors->Count(LogLevel::Error), 0) << (errors->lines().empty() ? "" : errors->lines().front().text);
}

TEST_F(RedrawTest, TweensAndParticlesDrawWhileTheyRun) {
    // Steady, so that the square lands on new pixels in each of the tween's frames (a frame that
    // moved it less than half a pixel would put down the same pixels and draw nothing).
    Tween t = tw::LocalMove(squares[0], {1, 1, 0}, 0.5f);
    t.SetEase(Ease::Linear);
    EXPECT_EQ(Step(30), 30);  // the tween's frames (it starts in the frame it was made)
    EXPECT_LE(Step(5), 1);
    EXPECT_EQ(Step(5), 0);

    auto sys = Node::Create("fx")->AddComponent<ParticleSystem>();
    auto desc = std::make_shared<ParticleEffectDesc>();
    EmitterDesc e;
    e.sprite = "t_small";
    e.duration = 0.2f;
    e.rate = 50;
    e.lifetime = FloatRange{0.3f};
    desc->emitters.push_back(e);
    sys->SetDesc(desc);
    sys->Play();
    const int64_t drawn = Step(40);
    EXPECT_GE(drawn, 15);
    EXPECT_EQ(Step(5), 0);  // all gone
    EXPECT_EQ(errors->Count(LogLevel::Error), 0) << (errors->lines().empty() ? "" : errors->lines().front().text);
}

TEST_F(RedrawTest, OneMovingSpriteRedrawsItsOwnArea) {
    Node* ball = Node::Create("ball");
    ball->AddComponent<SpriteRenderer>()->sprite = Art::GetSprite("t_white");
    for (int i = 0; i < 30; ++i) {
        ball->setLocalPosition({-1 + i * 0.05f, -4, 0});
        Step(1);
    }
    const FrameCacheStats& s = Graphics::lastDraw();
    EXPECT_TRUE(s.drawn);
    EXPECT_FALSE(s.whole);
    // Its square then and now: about 50x50 pixels each, overlapping.
    EXPECT_LT(s.pixels, 60L * 60);
    EXPECT_EQ(errors->Count(LogLevel::Error), 0) << (errors->lines().empty() ? "" : errors->lines().front().text);
    // What is on screen is what a whole redraw gives.
    testenv::Frame f = testenv::CaptureFrame();
    EXPECT_GT(f.width, 0);
}

TEST_F(RedrawTest, ASpriteBobbingByFractionsOfAPixelDrawsOnlyWhenItsPixelsMove) {
    // A fortieth of a pixel a frame: its copy lands on the same whole pixels, the frame would put
    // down what the last one did, and nothing is drawn until an edge crosses half a pixel.
    Node* bird = Node::Create("bird");
    auto* sprite = bird->AddComponent<SpriteRenderer>();
    sprite->sprite = Art::GetSprite("t_white");
    sprite->sortingOrder = 50;
    auto bob = [&](int k) { bird->setLocalPosition({1.5f, 4.0f + 0.0005f * k, 0}); };
    bob(0);
    Step(2);
    int64_t drawn = 0;
    for (int k = 1; k <= 40; ++k) {  // one pixel in all
        bob(k);
        drawn += Step(1);
    }
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 2);  // its lower and upper edge may cross apart
    // A turned one of the same picture joins its batch, which is then drawn as triangles, where
    // every fraction counts: each frame is drawn.
    Node* turned = Node::Create("turned");
    turned->setLocalPosition({-1.5f, 4.0f, 0});
    turned->setLocalRotationZ(30);
    auto* other = turned->AddComponent<SpriteRenderer>();
    other->sprite = Art::GetSprite("t_white");
    other->sortingOrder = 51;
    Step(2);
    drawn = 0;
    for (int k = 41; k <= 60; ++k) {
        bob(k);
        drawn += Step(1);
    }
    EXPECT_EQ(drawn, 20);
    EXPECT_EQ(errors->Count(LogLevel::Error), 0) << (errors->lines().empty() ? "" : errors->lines().front().text);
}

TEST_F(RedrawTest, AScaledSpriteWithADiagonalTrailRedrawsTheirPiecesNotTheirBox) {
    // Scaled, the sprite is drawn from its stretched picture, clipped like any unscaled one; the
    // trail, fading along its length, changes whole every frame, a few segments a command.
    Node* ball = Node::Create("ball");
    ball->setLocalScale({1.3f, 1.3f, 1});
    auto* sprite = ball->AddComponent<SpriteRenderer>();
    sprite->sprite = Art::GetSprite("t_white");
    sprite->sortingOrder = 10;
    auto* trail = ball->AddComponent<TrailRenderer>();
    trail->desc.time = 5;
    trail->desc.startWidth = trail->desc.endWidth = 0.3f;
    trail->desc.color.keys = {{0, Color{1, 1, 1, 0.8f}}, {1, Color{1, 1, 1, 0.1f}}};
    for (int i = 0; i < 24; ++i) {
        ball->setLocalPosition({-3 + i * 0.25f, -5 + i * 0.4f, 0});
        Step(1);
    }
    const FrameCacheStats& s = Graphics::lastDraw();
    EXPECT_TRUE(s.drawn);
    EXPECT_FALSE(s.whole);
    // The band runs about 6 x 9.6 units (300 x 480 pixels) corner to corner: its box would be
    // 144k pixels, its pieces are a fraction.
    EXPECT_LT(s.pixels, 60000L);
    EXPECT_EQ(errors->Count(LogLevel::Error), 0) << (errors->lines().empty() ? "" : errors->lines().front().text);
}

TEST_F(RedrawTest, EveryPartialFrameOfMovingTurningFadingAndReorderedShapesIsTheWholeRedraw) {
    // Pictures with soft edges and gradients (a clipped or skipped pixel shows), shapes changed
    // every frame in the ways a level changes them; the check draws each partial frame whole as
    // well and logs where a pixel differs, so a changed area too small fails here.
    Art::AddRecipes(R"({
        "t_ball": {"size": 64, "layers": [{"shape": "circle", "r": 28, "gloss": true, "fill": "#3080ff", "highlight": 0.5, "alpha": 0.8}]},
        "t_gem": {"size": 64, "layers": [{"shape": "poly", "points": [[32, 2], [62, 32], [32, 62], [2, 32]], "gradient": ["#fff7b0", "#ff4020"], "stroke": "#802000", "line": 3}]}
    })", "test");
    auto sprite = [](const char* name, const char* art, Vec3 at, int order) {
        Node* n = Node::Create(name);
        n->setLocalPosition(at);
        auto* r = n->AddComponent<SpriteRenderer>();
        r->sprite = Art::GetSprite(art);
        r->sortingOrder = order;
        return n;
    };
    // A row of balls and gems overlapping the squares, each case changing some of them.
    std::vector<Node*> row;
    for (int i = 0; i < 6; ++i)
        row.push_back(sprite("row", i % 3 == 1 ? "t_gem" : "t_ball", {-2.2f + i * 0.8f, -0.5f + 0.3f * (i % 2), 0}, 20 + i));
    Node* flyer = sprite("flyer", "t_ball", {-3, -5, 0}, 40);
    auto* trail = flyer->AddComponent<TrailRenderer>();
    trail->desc.time = 0.5f;
    trail->desc.startWidth = 0.4f, trail->desc.endWidth = 0.1f;
    trail->desc.color.keys = {{0, Color{1, 0.8f, 0.2f, 0.9f}}, {1, Color{1, 1, 1, 0.05f}}};
    Node* extra = nullptr;
    Step(2);
    struct Case {
        const char* name;
        std::function<void(int)> change;  // frame k
    };
    const Case cases[] = {
        {"move", [&](int k) { row[0]->setLocalPosition({-2.2f + 0.07f * k, -0.5f + 0.05f * k, 0}); }},
        {"turn", [&](int k) { row[1]->setLocalRotationZ(13.0f * k); }},
        {"fade", [&](int k) { row[2]->GetComponent<SpriteRenderer>()->color = Color{1, 1, 1, 1.0f - 0.06f * k}; }},
        {"scale", [&](int k) { row[3]->setLocalScale(1.0f + 0.08f * k); }},
        // A middle one off and on: the commands after it shift, and its neighbours of one picture
        // join into one batch (one of them turned, so the joined batch is not blitted).
        {"shown and hidden", [&](int k) {
             row[5]->setLocalRotationZ(30);
             row[4]->SetActive(k % 2 == 0);
         }},
        {"reordered", [&](int k) { row[k % 6]->GetComponent<SpriteRenderer>()->sortingOrder = 30 + k; }},
        {"flight", [&](int k) { flyer->setLocalPosition({-3 + 0.3f * k, -5 + 0.5f * k, 0}); }},
        {"added and destroyed", [&](int k) {
             if (extra) {
                 Node::Destroy(extra);
                 extra = nullptr;
             } else {
                 extra = sprite("extra", k % 4 ? "t_gem" : "t_ball", {-1.0f + 0.2f * k, 0.2f, 0}, 23);
             }
         }},
    };
    for (const Case& c : cases) {
        int partial = 0;
        for (int k = 1; k <= 12; ++k) {
            c.change(k);
            EXPECT_EQ(Step(1), 1) << c.name << " frame " << k;
            partial += !Graphics::lastDraw().whole;
        }
        EXPECT_GT(partial, 6) << c.name;  // drawn in part, so the check ran
        EXPECT_EQ(errors->Count(LogLevel::Error), 0)
            << c.name << ": " << (errors->lines().empty() ? "" : errors->lines().front().text);
    }
}

namespace {
// Quads of one colour each, in design points, redrawn every frame.
class Quads : public Drawable {
public:
    struct Quad {
        Rect rect;
        Color32 colour;
        BlendMode blend;
    };
    std::vector<Quad> quads;
    void Draw(DrawContext& ctx) override {
        for (const Quad& q : quads) {
            Mesh& m = ctx.scratch();
            m.AddRect(q.rect, q.colour);
            Submit(ctx, m, nullptr, q.blend);
        }
    }
};
}  // namespace

namespace {
// A band of triangles from one point to another, a few segments a command (as a trail draws),
// its colour fading along it; in design points.
class Band : public Drawable {
public:
    Vec2 from, to;
    float width = 10;
    int segments = 12;
    uint8_t alpha = 200;
    void Draw(DrawContext& ctx) override {
        const Vec2 d = to - from, side = Vec2{-d.y, d.x}.Normalized() * (width * 0.5f);
        for (int s = 0; s < segments; s += 3) {
            Mesh& m = ctx.scratch();
            for (int i = s; i <= std::min(segments, s + 3); ++i) {
                const Vec2 p = from + d * (float(i) / float(segments));
                const Color32 c{255, 200, 120, uint8_t(alpha * (segments - i) / segments + 20)};
                m.vertices.push_back({p + side, c, {}});
                m.vertices.push_back({p - side, c, {}});
                if (i > s) {
                    const int b = 2 * (i - s);
                    m.indices.insert(m.indices.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
                }
            }
            Submit(ctx, m, nullptr, BlendMode::Additive);
        }
    }
};
}  // namespace

TEST_F(RedrawTest, BandsOfTrianglesMovedByFractionsOverStillShapesAreTheWholeRedraw) {
    // Bands of triangles (steep, shallow, vertical, wide, running off the screen) moved by
    // fractions of a pixel and faded each frame over the squares: only what the last frame drew
    // is put back, the squares under a band's old and new places included. The check compares
    // each frame with a whole one, so a pixel put back too few (or drawn twice) fails here.
    struct Case {
        const char* name;
        Vec2 from, to;
        float width;
    };
    const Case cases[] = {
        {"steep diagonal", {100, 100}, {400, 1000}, 24},
        {"shallow diagonal", {40, 500}, {700, 800}, 30},
        {"vertical", {360.3f, 80}, {360.3f, 1100}, 40},
        {"off the top left", {-150, -300}, {300, 600}, 20},
        {"off the bottom right", {500, 700}, {900, 1500}, 16},
        {"wide and steep", {200, 200}, {420, 1200}, 140},
    };
    for (const Case& c : cases) {
        Node* n = Node::Create("band");
        auto* band = n->AddComponent<Band>();
        band->designSpace = true;
        band->sortingOrder = 3;  // among the squares
        band->from = c.from, band->to = c.to, band->width = c.width;
        Step(2);
        int partial = 0, spared = 0;
        for (int k = 1; k <= 12; ++k) {
            const Vec2 shift{0.37f * float(k) + (k % 3 ? 0.0f : 6.5f), 0.61f * float(k)};
            band->from = c.from + shift, band->to = c.to + shift;
            band->alpha = uint8_t(200 - 9 * k);
            band->MarkChanged();
            EXPECT_EQ(Step(1), 1) << c.name << " frame " << k;
            const FrameCacheStats& s = Graphics::lastDraw();
            if (s.whole) continue;
            ++partial;
            EXPECT_LE(s.putBackPixels, s.pixels) << c.name << " frame " << k;
            spared += s.putBackPixels < s.pixels;
        }
        EXPECT_GT(partial, 8) << c.name;
        EXPECT_GT(spared, 0) << c.name;  // the jumps' new places were not put back
        EXPECT_EQ(errors->Count(LogLevel::Error), 0)
            << c.name << ": " << (errors->lines().empty() ? "" : errors->lines().front().text);
        Node::Destroy(n);
        Step(2);
    }
}

TEST_F(RedrawTest, AQuadJumpingToAnEmptyPlacePutsBackOnlyWhereItWas) {
    // Where nothing of the last frame lay the target already holds the kept picture: of the
    // quad's old and new places only the old one is put back.
    Node* n = Node::Create("quads");
    auto* q = n->AddComponent<Quads>();
    q->designSpace = true;
    q->sortingOrder = 10;
    for (int k = 0; k < 8; ++k) {
        // Along the top, clear of the squares and the text.
        q->quads.assign(1, {{20.0f + 170.0f * float(k % 4), k % 2 ? 110.0f : 20.0f, 80, 60}, Color32{250, 120, 40, 150},
                            BlendMode::Alpha});
        q->MarkChanged();
        EXPECT_EQ(Step(1), 1);
        const FrameCacheStats& s = Graphics::lastDraw();
        if (k == 0 || s.whole) continue;
        EXPECT_GT(s.putBackPixels, 0) << "frame " << k;
        EXPECT_EQ(2 * s.putBackPixels, s.pixels) << "frame " << k;  // both places alike
    }
    EXPECT_EQ(errors->Count(LogLevel::Error), 0) << (errors->lines().empty() ? "" : errors->lines().front().text);
}

TEST_F(RedrawTest, AWholeRedrawPutsBackOnlyWhatNoOpaqueQuadCoversAndGivesTheSamePixels) {
    // Every frame moves all: drawn whole over the kept picture (the background), put back only
    // where no opaque quad lies; the check draws it plainly and compares. Random stacks of
    // opaque, clear, added and clipped quads, some off the screen, over and under the squares.
    std::mt19937 rng(29);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<Quads*> layers;
    for (int i = 0; i < 4; ++i) {
        Node* n = Node::Create("quads");
        auto* q = n->AddComponent<Quads>();
        q->designSpace = true;
        q->sortingOrder = i * 3 - 1;  // between the squares
        layers.push_back(q);
    }
    int putBack = 0, covered = 0;
    for (int frame = 0; frame < 60; ++frame) {
        for (size_t i = 0; i < layers.size(); ++i) {
            Quads* q = layers[i];
            q->quads.clear();
            const int count = 1 + int(rng() % 4);
            for (int k = 0; k < count; ++k) {
                // Wide bands now and then, so that the covers together often hold the screen.
                const bool band = rng() % 3 == 0;
                const float x = band ? uniform(-60, 10) : uniform(-100, 700), w = band ? uniform(700, 800) : uniform(1, 500);
                const float y = uniform(-200, 1300), h = band ? uniform(200, 900) : uniform(0.5f, 400);
                const uint8_t alpha = rng() % 3 ? 255 : uint8_t(rng() % 255);
                const BlendMode blend = rng() % 6 == 0 ? BlendMode::Additive : BlendMode::Alpha;
                q->quads.push_back({{x, y, w, h}, Color32{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), alpha}, blend});
            }
            if (rng() % 4 == 0)
                q->clipRect = Rect{uniform(0, 400), uniform(0, 800), uniform(0, 500), uniform(0, 600)};
            else
                q->clipRect = std::nullopt;
        }
        for (size_t i = 0; i < squares.size(); ++i) squares[i]->setLocalPosition({uniform(-3, 3), uniform(-5, 5), 0});
        EXPECT_EQ(Step(1), 1) << "frame " << frame;
        putBack += Graphics::lastDraw().putBack;
        covered += Graphics::lastDraw().putBack && Graphics::lastDraw().putBackPixels < 360L * 640;
    }
    EXPECT_GT(putBack, 40);  // the put-back ran, so the check did
    EXPECT_GT(covered, 20);  // and the covers spared some of it
    EXPECT_EQ(errors->Count(LogLevel::Error), 0) << (errors->lines().empty() ? "" : errors->lines().front().text);
}

TEST_F(RedrawTest, PutBackRowsOfEveryWidthGiveTheSamePixels) {
    // Half-clear quads one pixel wider than the last, in bands and batches of their own (blended
    // and added by turns), a few moved by a pixel each frame and the last, wider than the screen,
    // tinted anew: the rectangles put back run from four pixels to whole rows (every way a row is
    // copied, its tail included); the check compares each frame with a whole one.
    Node* n = Node::Create("quads");
    auto* q = n->AddComponent<Quads>();
    q->designSpace = true;
    q->sortingOrder = 10;
    constexpr int kCount = 78;
    auto width = [](int i) { return i < 60 ? 1 + i : i < kCount - 1 ? 60 + 12 * (i - 59) : 380; };  // pixels
    auto place = [&](int frame) {
        q->quads.clear();
        for (int i = 0; i < kCount; ++i) {
            const bool moved = i % 8 == frame % 8;
            const float x = (i * 7 % 40) * 2.0f + (moved ? 2.0f * frame : 0.0f);
            q->quads.push_back({{i == kCount - 1 ? -4.0f : x, 16.0f * i, 2.0f * width(i), 6},
                                Color32{uint8_t(40 + i), uint8_t(200 - i), uint8_t(moved || i == kCount - 1 ? 90 + frame : 90), 128},
                                i % 2 ? BlendMode::Additive : BlendMode::Alpha});
        }
        q->MarkChanged();
    };
    place(0);
    Step(1);
    int partial = 0;
    for (int frame = 1; frame <= 16; ++frame) {
        place(frame);
        EXPECT_EQ(Step(1), 1) << "frame " << frame;
        partial += !Graphics::lastDraw().whole;
    }
    EXPECT_GT(partial, 12);
    EXPECT_EQ(errors->Count(LogLevel::Error), 0) << (errors->lines().empty() ? "" : errors->lines().front().text);
}

TEST(RendererChoiceTest, SoftwareRasterisersAndMissingDriversGetTheSoftwareRenderer) {
    struct Case {
        const char* glRenderer;
        RendererSetting setting;
        RendererKind expected;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", RendererSetting::Auto, RendererKind::Software},
        {"softpipe", RendererSetting::Auto, RendererKind::Software},
        {"Mesa X11 swrast", RendererSetting::Auto, RendererKind::Software},
        {"Software Rasterizer", RendererSetting::Auto, RendererKind::Software},
        {"", RendererSetting::Auto, RendererKind::Software},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", RendererSetting::Auto, RendererKind::Gpu},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RendererSetting::Auto, RendererKind::Gpu},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", RendererSetting::Auto, RendererKind::Gpu},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", RendererSetting::Gpu, RendererKind::Gpu},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", RendererSetting::Software, RendererKind::Software},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseRenderer(c.setting, c.glRenderer), c.expected) << c.glRenderer;
    EXPECT_EQ(ParseRendererSetting("Software"), RendererSetting::Software);
    EXPECT_EQ(ParseRendererSetting("GPU"), RendererSetting::Gpu);
    EXPECT_EQ(ParseRendererSetting("auto"), RendererSetting::Auto);
    EXPECT_EQ(ParseRendererSetting("fast please"), RendererSetting::Auto);
}
