// The template decorations that move a renderer's texture (UVMove, MoveLine, TextureScroller),
// open a band (BandAnim) and fix a drawing order (SortingOrderSetter).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Redraw.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "match/BandAnim.h"
#include "match/MoveLine.h"
#include "match/SortingOrderSetter.h"
#include "match/TextureScroller.h"
#include "match/UVMove.h"
#include "tests/support/TestEnv.h"

using eng::Vec2;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class DecorationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    }
    // An inactive object with a sprite renderer (or a line renderer) and the component T, set
    // up by `set` and then switched on, as a template does.
    template <class T>
    T* Make(const std::function<void(T*)>& set = {}, bool line = false) {
        node = eng::Node::Create("deco");
        node->SetActive(false);
        if (line)
            wrap = node->AddComponent<eng::LineRenderer>();
        else
            wrap = node->AddComponent<eng::SpriteRenderer>();
        T* c = node->AddComponent<T>();
        if (set) set(c);
        node->SetActive(true);
        return c;
    }
    Vec2 Offset() const { return wrap->textureOffset; }

    eng::Node* node = nullptr;
    eng::TextureWrap* wrap = nullptr;
};

TEST_F(DecorationsTest, UVMoveStepsEachFrameAndStartsAgainFromOneOutsideZeroToTwo) {
    struct Case {
        float offset, speed, next;
    };
    const Case steps[] = {
        {0, 0.01f, 0.01f}, {1.5f, 0.01f, 1.51f}, {2.0f, 0.01f, 2.01f},  // 2 itself is not past it
        {2.001f, 0.01f, 1}, {-0.001f, 0.01f, 1}, {-3, -0.5f, 1},
    };
    for (const Case& c : steps) EXPECT_FLOAT_EQ(UVMove::Step(c.offset, c.speed), c.next) << c.offset;

    // Live, from 0 by 0.01 a frame, per frame and not per second (the frame time does not matter).
    UVMove* uv = Make<UVMove>([](UVMove* u) { u->vertical = false; });
    float expect = 0;
    bool wrapped = false;
    for (int f = 0; f < 260; ++f) {
        testenv::Step(1, f % 2 ? kDt : 3 * kDt);
        expect = UVMove::Step(expect, 0.01f);
        wrapped = wrapped || expect == 1.0f;
        ASSERT_FLOAT_EQ(Offset().x, expect) << f;
        ASSERT_EQ(Offset().y, 0) << f;
    }
    EXPECT_TRUE(wrapped);  // from 1 again after passing 2, near frame 200
    EXPECT_GT(Offset().x, 1.5f);
    uv->Run = false;
    testenv::Step(3);
    EXPECT_FLOAT_EQ(Offset().x, expect);
}

TEST_F(DecorationsTest, MoveLineSetsTheOffsetToGameTimeTimesSpeed) {
    for (float speed : {0.1f, 0.6f, -0.6f}) {
        SCOPED_TRACE(speed);
        testenv::ResetEngine();
        Make<MoveLine>([speed](MoveLine* m) { m->Speed = speed; }, true);
        wrap->textureOffset = Vec2{0, 0.3f};
        for (int f = 0; f < 150; ++f) testenv::Step(1);
        const double t = eng::Time::time();
        EXPECT_NEAR(Offset().x, std::fmod(t * speed, 1.0), 1e-5);
        EXPECT_FLOAT_EQ(Offset().y, 0.3f);  // y as it was
    }
}

TEST_F(DecorationsTest, TextureScrollerScrollsPlainOrByItsCurveAndRefusesANegativeDuration) {
    struct Case {
        const char* what;
        float duration;
        int errors;
    };
    const Case cases[] = {{"plain", 0, 0}, {"curved", 2, 0}, {"negative duration", -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::ResetEngine();
        testenv::LogCapture log;
        TextureScroller* s = Make<TextureScroller>([&](TextureScroller* t) {
            t->fTilingX = 3;
            t->fTilingY = 2;
            t->fStartOffsetX = 0.25f;
            t->fScrollSpeedX = 0.3f;
            t->fScrollSpeedY = -0.1f;
            t->fDurationTime = c.duration;
        });
        EXPECT_EQ(wrap->textureTiling.value(), (Vec2{3, 2}));
        // What scrolls in each frame: speed x frame time, or speed x the curve at game time over
        // the duration (linear from 0 to 1 and held at 1 beyond).
        Vec2 scrolled{};
        for (int f = 0; f < 120; ++f) {
            testenv::Step(1);
            const float t = static_cast<float>(eng::Time::time());
            const float factor = c.duration > 0 ? std::min(1.0f, t / c.duration) : kDt;
            if (c.duration >= 0) scrolled += Vec2{0.3f, -0.1f} * factor;
        }
        auto frac = [](float v) { return v - std::floor(v); };
        if (c.duration < 0) {
            EXPECT_EQ(Offset(), (Vec2{0, 0}));  // nothing happens
        } else {
            EXPECT_NEAR(frac(Offset().x - 0.25f), frac(scrolled.x), 1e-3);
            EXPECT_NEAR(frac(Offset().y), frac(scrolled.y), 1e-3);
        }
        EXPECT_EQ(log.Count("'fDurationTime' is wrong!"), c.errors);  // once, not every frame
        // Switched off it stops and disables itself; switched on it goes on.
        s->SetScrolling(false);
        testenv::Step(1);
        const Vec2 stopped = Offset();
        EXPECT_FALSE(s->enabled());
        testenv::Step(10);
        EXPECT_EQ(Offset(), stopped);
        s->SetScrolling(true);
        EXPECT_TRUE(s->enabled());
        testenv::Step(2);
        if (c.duration >= 0) {
            EXPECT_NE(Offset(), stopped);
        }
    }
}

TEST_F(DecorationsTest, ARunningScrollerDrawsEveryFrameOfAnOtherwiseStillScreen) {
    struct Case {
        const char* what;
        std::function<void()> make;
        bool moves;
    };
    const Case cases[] = {
        {"scroller", [&] { Make<TextureScroller>([](TextureScroller* t) { t->fScrollSpeedX = 0.2f; }); }, true},
        {"uv move", [&] { Make<UVMove>(); }, true},
        {"uv move stopped", [&] { Make<UVMove>([](UVMove* u) { u->Run = false; }); }, false},
        {"scroller without speed", [&] { Make<TextureScroller>(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::ResetEngine();
        c.make();
        testenv::Step(3);
        int marked = 0;
        for (int f = 0; f < 10; ++f) {
            eng::Redraw::Clear();
            testenv::Step(1);
            marked += eng::Redraw::pending() ? 1 : 0;
        }
        EXPECT_EQ(marked, c.moves ? 10 : 0);
    }
}

TEST_F(DecorationsTest, BandAnimOpensAndClosesItsBandAtOnceOrOverAThirdOfASecond) {
    eng::Node* band = eng::Node::Create("band");
    eng::Node* sp = eng::Node::Create("sp", band);
    auto* sprite = sp->AddComponent<eng::SpriteRenderer>();
    sprite->drawMode = eng::SpriteDrawMode::Sliced;
    sprite->size = Vec2{BandAnim::kOpenWidth, BandAnim::kHeight};
    auto* anim = band->AddComponent<BandAnim>();
    EXPECT_TRUE(anim->IsOpen());  // it starts open

    struct Case {
        const char* what;
        bool open, immediate;
        float half, end;  // the width after 0.15 s and after 0.3 s
        bool runs;
    };
    const Case cases[] = {
        {"open an open band", true, false, 1.66f, 1.66f, false},
        {"close at once", false, true, 0, 0, false},
        {"close a closed band", false, false, 0, 0, false},
        {"open over 0.3 s", true, false, 0.83f, 1.66f, true},
        {"close over 0.3 s", false, false, 0.83f, 0, true},
        {"open at once", true, true, 1.66f, 1.66f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        anim->SetOpen(c.open, c.immediate);
        EXPECT_EQ(anim->IsOpen(), c.open);
        EXPECT_EQ(anim->Change().valid(), c.runs);
        testenv::Step(9);
        EXPECT_NEAR(sprite->size->x, c.half, 0.1f);  // within a frame of the middle
        testenv::Step(10);
        EXPECT_NEAR(sprite->size->x, c.end, 1e-4);
        EXPECT_FLOAT_EQ(sprite->size->y, BandAnim::kHeight);
    }

    // Without its band it says so once and stays still.
    eng::Node* bare = eng::Node::Create("bare");
    auto* lone = bare->AddComponent<BandAnim>();
    testenv::LogCapture log;
    lone->SetOpen(false, false);
    lone->SetOpen(true, true);
    EXPECT_EQ(log.Count("BandAnim.SetOpen failed"), 1);
    EXPECT_FALSE(lone->Change().valid());
}

TEST_F(DecorationsTest, SortingOrderSetterGivesItsDrawableTheOrderWhenItGoesLive) {
    SortingOrderSetter* s = Make<SortingOrderSetter>([](SortingOrderSetter* o) { o->sortingOrder = 7; });
    auto* sprite = node->GetComponent<eng::SpriteRenderer>();
    EXPECT_EQ(sprite->sortingOrder, 7);
    // Only at the start: a later change by code stays.
    sprite->sortingOrder = 2;
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ(sprite->sortingOrder, 2);
    EXPECT_EQ(s->sortingOrder, 7);
}

}  // namespace
