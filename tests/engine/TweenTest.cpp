/*
 * Runs tweens, sequences and routines on a manual clock and compares them with values worked out
 * by hand. The fixture resets the engine, which starts the frame count again, and Frames then
 * steps it by a fixed delta, 0.1 s by default; hence expectations such as "late@10". Values and
 * callback counts go into locals that the lambdas capture by reference, so those locals have to
 * outlive any frame that can still run the tween. The easing curves are checked on their own,
 * without a clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenBuilders.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
    // Frames of a fixed delta: the manual clock of these tests.
    static void Frames(int n, float dt = 0.1f) { testenv::Step(n, dt); }
};

// The tolerance absorbs the rounding of summed frame deltas. A failure is reported at these lines,
// not at the caller's.
void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(EaseTest, CurvesAtZeroHalfAndOne) {
    struct Case {
        Ease ease;
        float half;
    };
    // An Out curve is its In curve turned round, so their halves add up to 1: InCubic 0.125 and
    // OutCubic 0.875. InBack with the usual overshoot of 1.70158 gives 0.25 * (2.70158 * 0.5 -
    // 1.70158) = -0.0877, below the start value.
    const Case cases[] = {
        {Ease::Linear, 0.5f},           {Ease::InSine, 0.29289322f},  {Ease::OutSine, 0.70710678f},
        {Ease::InOutSine, 0.5f},        {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},        {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},       {Ease::InBack, -0.0876975f},  {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},        {Ease::InBounce, 0.234375f},  {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},      {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.ease));
        // The ends are compared exactly, unlike the middle: a tween has to start and finish on its
        // given values without a rounding residue.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
    }
    // A larger overshoot swings further; the default ease is OutQuad.
    EXPECT_LT(EaseValue(Ease::InBack, 0.5f, 3.0f), EaseValue(Ease::InBack, 0.5f));
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    // Starts as a different ease, so a parse that reports success without writing the result is
    // caught.
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(EaseFromString("InOutElastic", parsed));
    EXPECT_EQ(parsed, Ease::InOutElastic);
    EXPECT_FALSE(EaseFromString("Wobble", parsed));
}

// --- sequences

TEST_F(TweenTest, SequenceAppendJoinInsertAndALateCallbackExtendTheTimeline) {
    // -1 lies outside the 0 to 1 range of the tweens, so it marks a setter that has not been
    // called.
    float a = -1, b = -1, c = -1, d = -1;
    std::vector<std::string> events;
    auto lin = [](Tween t) { return t.SetEase(Ease::Linear); };
    Sequence seq = tw::NewSequence();
    // Join starts with the tween appended before it, and Append goes to the end of the timeline.
    // The third tween therefore starts at 0.5, not at 0.3 where the joined one ends.
    seq.Append(lin(tw::Float(0, 1, 0.5f, [&](float v) { a = v; })))   // 0.0 .. 0.5
        .Join(lin(tw::Float(0, 1, 0.3f, [&](float v) { b = v; })))    // 0.0 .. 0.3
        .Append(lin(tw::Float(0, 1, 0.2f, [&](float v) { c = v; })))  // 0.5 .. 0.7
        .Insert(0.2f, lin(tw::Float(0, 1, 0.1f, [&](float v) { d = v; })))  // 0.2 .. 0.3
        .InsertCallback(1.0f, [&] { events.push_back("late@" + std::to_string(Time::frameCount())); });
    seq.OnComplete([&] { events.push_back("done@" + std::to_string(Time::frameCount())); });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);  // the callback past the end extended it

    Frames(3);  // t = 0.3
    // 0.3 s into a tween of 0.5 s is 0.6. The joined and the inserted tween both end at 0.3 and
    // already show their final value.
    EXPECT_NEAR(a, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(d, 1.0f);
    EXPECT_EQ(c, -1.0f);  // not reached yet: never touched
    Frames(3);  // t = 0.6
    EXPECT_FLOAT_EQ(a, 1.0f);
    // The third tween began at 0.5, so at 0.6 it is 0.1 s into its 0.2 s.
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    Frames(3);  // t = 0.9: everything has ended but the callback
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(seq.IsActive());
    Frames(1);
    // The callback at 1.0 and the completion fall in the same frame, and the timeline's own
    // callback has to come first.
    EXPECT_EQ(events, (std::vector<std::string>{"late@10", "done@10"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceIntervalsCallbacksAndCompleteRunInTimelineOrder) {
    Node* n = Node::Create("n");
    std::vector<std::string> events;
    Sequence seq = tw::NewSequence();
    seq.AppendCallback([&] { events.push_back("start"); })
        .Append(tw::LocalMove(n, {1, 0, 0}, 0.2f))
        .AppendInterval(0.3f)
        .AppendCallback([&] { events.push_back("after-interval@" + std::to_string(Time::frameCount())); })
        .Append(tw::LocalMove(n, {1, 2, 0}, 0.2f));  // starts where the first move ended
    // 0.2 + 0.3 + 0.2; the callbacks take no time.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.7f);
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    // Five frames reach 0.5, the end of the interval, so the second callback runs in frame 5.
    Frames(4);
    EXPECT_EQ(events.back(), "after-interval@5");
    // Jumps from 0.5 to the end. The second move lands on its target, and the two callbacks
    // already passed are not run again, so the event count stays at 2.
    seq.Complete();
    ExpectVec(n->localPosition(), {1, 2, 0});
    EXPECT_EQ(events.size(), 2u);
    EXPECT_FALSE(seq.IsActive());

    // An empty sequence completes in the frame it was made in.
    bool emptyDone = false;
    tw::NewSequence().OnComplete([&] { emptyDone = true; });
    App::Get().AddSystem(Phase::Tick, [] {});
    Frames(1);
    EXPECT_TRUE(emptyDone);
}

TEST_F(TweenTest, RestartingSequenceLoopsReplayFromTheOriginalStart) {
    Node* n = Node::Create("n");
    n->setLocalPosition({0, 0, 0});
    int starts = 0;
    Sequence seq = tw::NewSequence();
    seq.AppendCallback([&] { ++starts; })
        .Append(tw::LocalMoveX(n, 1, 0.5f).SetEase(Ease::Linear))
        .Append(tw::LocalMoveY(n, 1, 0.5f).SetEase(Ease::Linear));
    seq.SetLoops(2, LoopType::Restart);
    // Exactly at the loop boundary the end of the finished loop is shown, not the start of the
    // next.
    Frames(10);  // first loop done
    ExpectVec(n->localPosition(), {1, 1, 0});
    Frames(2);  // second loop, 0.2 s in: back at the start, moving along x again
    // 0.2 s into the x move of 0.5 s is 0.4. Y is back at 0 although its tween has not begun again
    // in this loop: a restart has to rewind the later tweens too.
    ExpectVec(n->localPosition(), {0.4f, 0, 0});
    EXPECT_EQ(starts, 2);
    Frames(8);
    ExpectVec(n->localPosition(), {1, 1, 0});
    EXPECT_FALSE(seq.IsActive());

    // Tweens inside a sequence are not controlled on their own.
    testenv::LogCapture log;
    Tween inner = tw::Float(0, 1, 1, [](float) {});
    tw::NewSequence().Append(inner);
    // The sequence owns the timing of its tweens, so a direct Kill is refused with a logged error
    // and the tween stays active.
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());
    EXPECT_TRUE(log.Contains("Tween.Kill failed, the tween belongs to a sequence"));
}

// --- loops, completion, kill

TEST_F(TweenTest, YoyoAndRestartLoopsAgainstAManualClock) {
    struct Case {
        LoopType type;
        std::vector<float> values;  // after each frame of 0.25 s
    };
    // Frames of 0.25 s move the value by 2.5, and twelve of them make three loops. Frames 4, 8 and
    // 12 show the end of a loop; with Yoyo the second runs backwards to 0 and the third forwards
    // again to 10.
    const Case cases[] = {
        {LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10}},
        {LoopType::Restart, {2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        // SetUp ran once for the whole test, so the second case needs a reset of its own.
        testenv::ResetEngine();
        float v = -1;
        int steps = 0, completes = 0;
        Tween t = tw::Float(0, 10, 1.0f, [&](float x) { v = x; })
                      .SetEase(Ease::Linear)
                      .SetLoops(3, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        for (size_t i = 0; i < c.values.size(); ++i) {
            Frames(1, 0.25f);
            EXPECT_NEAR(v, c.values[i], 1e-4f) << "frame " << i + 1;
        }
        // The last loop counts as a step as well as completing the tween.
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
        Frames(3, 0.25f);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, KillWithCompleteSetsTheFinalValueAndCompletesOnce) {
    struct Case {
        int loops;
        LoopType type;
        float final;
    };
    // An endless loop completes at the end of the loop it is in.
    const Case cases[] = {{1, LoopType::Restart, 5}, {2, LoopType::Yoyo, 0}, {3, LoopType::Yoyo, 5},
                          {-1, LoopType::Restart, 5}, {-1, LoopType::Yoyo, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + " " + ToString(c.type));
        testenv::ResetEngine();
        float v = -1;
        int completes = 0, kills = 0, updates = 0;
        Tween t = tw::Float(0, 5, 1.0f, [&](float x) { v = x; ++updates; })
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
        // 13 frames are 1.3 s, inside the second loop, which runs back towards 0. The other cases
        // are stopped at 0.3 s, in their first loop.
        Frames(c.type == LoopType::Yoyo && c.loops < 0 ? 13 : 3);  // endless yoyo: in its backward loop
        t.Kill(true);
        EXPECT_FLOAT_EQ(v, c.final);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
        int before = updates;
        // An ended tween ignores further calls: the setter and both callbacks must not run a
        // second time.
        t.Kill(true);
        t.Complete();
        Frames(5);
        EXPECT_EQ(updates, before);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(kills, 1);
    }

    // Without completing: the value stays where it was, OnComplete never runs.
    float v = -1;
    bool completed = false;
    Tween t = tw::Float(0, 5, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Frames(2);
    t.Kill();
    Frames(10);
    // 0.2 s of a linear second from 0 to 5 is 1.0.
    EXPECT_NEAR(v, 1.0f, 1e-4f);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, RestartDelayAndTimeScales) {
    float v = -1;
    int starts = 0;
    Tween t = tw::Float(0, 1, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear).OnStart([&] { ++starts; });
    Frames(5);
    // Called at 0.5, between frames: the setter has to run inside Restart itself, as the next line
    // reads the value without stepping. OnStart is not repeated, so starts stays at 1.
    t.Restart();
    EXPECT_FLOAT_EQ(v, 0.0f);  // the start value is shown at once
    Frames(2);
    EXPECT_NEAR(v, 0.2f, 1e-4f);
    EXPECT_EQ(starts, 1);

    // A delay holds the start; a tween time scale of 2 doubles the pace; ignoring the game's
    // time scale keeps a tween moving while the game is paused.
    float delayed = -1, fast = -1, ui = -1, game = -1;
    tw::Float(0, 1, 1.0f, [&](float x) { delayed = x; }).SetEase(Ease::Linear).SetDelay(0.3f);
    tw::Float(0, 1, 1.0f, [&](float x) { fast = x; }).SetEase(Ease::Linear).SetTimeScale(2);
    tw::Float(0, 1, 1.0f, [&](float x) { ui = x; }).SetEase(Ease::Linear).SetIgnoreTimeScale();
    tw::Float(0, 1, 1.0f, [&](float x) { game = x; }).SetEase(Ease::Linear);
    Frames(2);
    // 0.2 s is still within the delay of 0.3 s, so the setter has not been called even with the
    // start value.
    EXPECT_EQ(delayed, -1.0f);
    EXPECT_NEAR(fast, 0.4f, 1e-4f);
    Frames(2);
    // 0.4 s less the delay of 0.3 s leaves 0.1 s of progress.
    EXPECT_NEAR(delayed, 0.1f, 1e-4f);
    // Pauses the game at 0.4 s. In the next two frames the tween that ignores the time scale goes
    // on to 0.6, and the plain one stays at 0.4.
    Time::setTimeScale(0);
    Frames(2);
    EXPECT_NEAR(ui, 0.6f, 1e-4f);
    EXPECT_NEAR(game, 0.4f, 1e-4f);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsThereWithoutAdvancing) {
    float v = -1;
    // The tween is made inside frame 1 from the Tick phase. That frame applies the start value but
    // none of its delta, otherwise v would already be a third.
    App::Get().AddSystem(Phase::Tick, [&] {
        if (Time::frameCount() == 1) tw::Float(0, 1, 0.3f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    });
    Frames(1);
    EXPECT_FLOAT_EQ(v, 0.0f);
    Frames(1);
    EXPECT_NEAR(v, 1.0f / 3.0f, 1e-4f);
    Frames(2);
    EXPECT_FLOAT_EQ(v, 1.0f);  // 3 x 0.1f reaches 0.3f
}

// --- targets

TEST_F(TweenTest, NodeMovesScalesAndRotations) {
    Node* parent = Node::Create("parent");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalRotationZ(90);
    parent->setLocalScale(2);
    Node* n = Node::Create("child", parent);
    // The child sits at the parent's origin, so its world path runs from (10, 0) to (5, 5) and is
    // at (7.5, 2.5) half way. The target has to be converted through the parent's turn and scale
    // to give that.
    tw::Move(n, {5, 5, 0}, 1.0f).SetEase(Ease::Linear);  // world space under a turned, scaled parent
    Frames(5);
    ExpectVec(n->position(), {7.5f, 2.5f, 0});
    Frames(5);
    ExpectVec(n->position(), {5, 5, 0});

    Node* m = Node::Create("m");
    // With SetSpeedBased the 5.0 is a speed, not a duration. The distance is known once the tween
    // starts, so a frame is run before Duration is read: the length of (3, 4) is 5, at 5 a second
    // 1 s.
    Tween bySpeed = tw::LocalMove(m, {3, 4, 0}, 5.0f).SetSpeedBased().SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(bySpeed.Duration(), 1.0f);  // 5 units at 5 units a second
    tw::ScaleY(m, 3, 0.2f);
    Frames(9);
    ExpectVec(m->localPosition(), {3, 4, 0});
    ExpectVec(m->localScale(), {1, 3, 1});

    struct Rot {
        float start, angle;
        RotateMode mode;
        bool relative;
        float mid, end;
    };
    // Angles are kept unwrapped: Fast from 350 to 10 goes forward by 20 and ends at 370, not 10.
    // FastBeyond360 keeps the full 720, and a relative -60 from 30 ends at -30.
    const Rot rots[] = {
        {350, 10, RotateMode::Fast, false, 360, 370},          // the short way over 360
        {0, 720, RotateMode::FastBeyond360, false, 360, 720},  // two turns
        {30, -60, RotateMode::Fast, true, 0, -30},             // by an angle
    };
    for (const Rot& r : rots) {
        Node* k = Node::Create("k");
        k->setLocalRotationZ(r.start);
        Tween t = tw::LocalRotateZ(k, r.angle, 1.0f, r.mode).SetEase(Ease::Linear).SetRelative(r.relative);
        Frames(5);
        EXPECT_NEAR(k->localRotationZ(), r.mid, 1e-3f);
        Frames(5);
        EXPECT_NEAR(k->localRotationZ(), r.end, 1e-3f);
    }
}

TEST_F(TweenTest, ShakeAndPunchReturnToTheirStartValue) {
    struct Case {
        const char* name;
        std::function<Tween(Node*)> make;
        std::function<float(Node*)> read;
    };
    // The readers return the distance from the pose that the loop below gives the node: position
    // (1, 2, 0), rotation 30, scale (2, 2, 1). Change one and the other has to follow.
    const Case cases[] = {
        {"shake position", [](Node* n) { return tw::ShakePosition(n, 0.5f, 1.0f); },
         [](Node* n) { return Vec3::Distance(n->localPosition(), {1, 2, 0}); }},
        {"shake rotation", [](Node* n) { return tw::ShakeRotation(n, 0.5f, 20.0f); },
         [](Node* n) { return std::fabs(n->localRotationZ() - 30); }},
        {"shake scale", [](Node* n) { return tw::ShakeScale(n, 0.5f, 0.5f, 10, 90, false); },
         [](Node* n) { return Vec3::Distance(n->localScale(), {2, 2, 1}); }},
        {"punch scale", [](Node* n) { return tw::PunchScale(n, {0.5f, 0.5f, 0}, 0.5f, 6, 0.5f); },
         [](Node* n) { return Vec3::Distance(n->localScale(), {2, 2, 1}); }},
        {"punch rotation", [](Node* n) { return tw::PunchRotation(n, 15, 0.5f); },
         [](Node* n) { return std::fabs(n->localRotationZ() - 30); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::Create(c.name);
        n->setLocalPosition({1, 2, 0});
        n->setLocalRotationZ(30);
        n->setLocalScale(Vec3{2, 2, 1});
        Tween t = c.make(n);
        float maxOff = 0;
        // 30 frames of 1/60 s are the 0.5 s each effect lasts, so the last one ends the tween. The
        // largest offset on the way proves that something moved.
        for (int i = 0; i < 30; ++i) {
            testenv::Step(1, 1.0f / 60.0f);
            maxOff = std::max(maxOff, c.read(n));
        }
        EXPECT_GT(maxOff, 0.05f);
        EXPECT_FALSE(t.IsActive());
        // Compared exactly: the effect has to put the start value back, since adding offsets up
        // and taking them off again could leave a rounding error.
        EXPECT_EQ(c.read(n), 0.0f);
    }

    // Killed half way with completing, a shake is back at the start at once (the camera shake).
    Node* cam = Node::Create("cam");
    Tween shake = tw::ShakeRotation(cam, 0.1f, 0.5f).SetLoops(-1);
    Frames(3, 1.0f / 60.0f);
    shake.Kill(true);
    EXPECT_EQ(cam->localRotationZ(), 0.0f);
}

namespace {
// A drawable-like component: what the sprite, image and text wrappers bind to.
class Tinted : public Component {
public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; ++sets; }
    float fillAmount() const { return fill_; }
    void setFillAmount(float f) { fill_ = f; }
    int sets = 0;
    Color glow{1, 1, 1, 1};  // a public field, as some drawables keep their colour

private:
    Color color_{1, 0, 0, 1};
    float fill_ = 0;
};
}  // namespace

TEST_F(TweenTest, ColourAlphaAndFillThroughAGetterSetterPair) {
    Node* n = Node::Create("n");
    auto* tint = n->AddComponent<Tinted>();
    tw::FadeTo(tint, &Tinted::color, &Tinted::setColor, 0.0f, 0.2f).SetEase(Ease::Linear);
    tw::FloatTo(tint, &Tinted::fillAmount, &Tinted::setFillAmount, 1.0f, 0.2f).SetEase(Ease::Linear);
    // This form takes a pointer to a public field in place of the getter and setter pair.
    tw::FadeTo(tint, &Tinted::glow, 0.0f, 0.2f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_EQ(tint->color(), (Color{1, 0, 0, 0.5f}));  // only alpha moves
    EXPECT_EQ(tint->glow, (Color{1, 1, 1, 0.5f}));
    EXPECT_NEAR(tint->fillAmount(), 0.5f, 1e-5f);
    Frames(1);
    // The fades have ended, so the colour starts from (1, 0, 0, 0). Half way to (0, 0, 1, 1) is
    // (0.5, 0, 0.5, 0.5).
    tw::ColorTo(tint, &Tinted::color, &Tinted::setColor, Color{0, 0, 1, 1}, 0.2f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_EQ(tint->color(), (Color{0.5f, 0, 0.5f, 0.5f}));
    EXPECT_TRUE(Tweens::IsTweening(tint));
}

TEST_F(TweenTest, ATweenOfADestroyedTargetStopsWithoutTouchingIt) {
    Node* n = Node::Create("n");
    auto* tint = n->AddComponent<Tinted>();
    bool called = false;
    Tween onNode = tw::LocalMove(n, {5, 0, 0}, 1.0f).OnComplete([&] { called = true; }).OnKill([&] { called = true; });
    Tween onComp = tw::FadeTo(tint, &Tinted::color, &Tinted::setColor, 0.0f, 1.0f);
    int sets = 0;
    // The lambdas do not use the node; it is given as the target alone. The counter can therefore
    // show whether the tween was still updated after the node was destroyed.
    tw::To<float>(TweenTarget(n), [] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 1.0f);
    Frames(2);
    int setsBefore = sets;
    Node::Destroy(n);  // deferred: the node still exists in this frame's Animate phase
    Frames(1);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_FALSE(onNode.IsActive());
    EXPECT_FALSE(onComp.IsActive());
    // Losing the target is a silent end: neither OnComplete nor OnKill runs.
    EXPECT_FALSE(called);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);

    // Killing by target takes only that target's tweens.
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    tw::LocalMove(a, {1, 0, 0}, 1.0f);
    tw::Scale(a, 2.0f, 1.0f);
    tw::Scale(b, 2.0f, 1.0f);
    // Returns the number of tweens ended, here the move and the scale of a. With true they are
    // completed first, so the scale jumps to 2 on all three axes.
    EXPECT_EQ(Tweens::Kill(a, true), 2);
    ExpectVec(a->localScale(), {2, 2, 2});
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
}

// --- routines

namespace {
// Points at a vector local to the running test. It has to be set before a routine starts, because
// a routine whose tween has ended writes to it at once.
std::vector<std::string>* g_log;

// Both parameters are taken by value: they are kept in the coroutine's frame and outlive the
// caller's temporaries while the routine is suspended. References could dangle by the time the tag
// is written.
Routine AwaitTween(Tween t, std::string tag) {
    co_await t;
    g_log->push_back(tag + "@" + std::to_string(Time::frameCount()));
}

Routine AwaitHelper(Tween t) {
    co_await WaitForCompletion(t);
    g_log->push_back("helper@" + std::to_string(Time::frameCount()));
}
}  // namespace

TEST_F(TweenTest, RoutinesAwaitATweenUntilItCompletesOrIsKilled) {
    std::vector<std::string> log;
    g_log = &log;
    Node* host = Node::Create("host");
    Tween t = tw::Float(0, 1, 0.3f, [](float) {});
    Routines::Start(host, AwaitTween(t, "await"));
    Routines::Start(host, AwaitHelper(t));
    Frames(3);  // completes in frame 3's Animate phase
    EXPECT_TRUE(log.empty());
    Frames(1);  // the routines resume in the next frame's routine phase
    // Awaiting the tween directly and through the helper resumes in the same frame, in the order
    // the routines were started.
    EXPECT_EQ(log, (std::vector<std::string>{"await@4", "helper@4"}));

    log.clear();
    Tween killed = tw::Float(0, 1, 5.0f, [](float) {});
    Routines::Start(host, AwaitTween(killed, "killed"));
    // Killed without completing, the tween still has to release its waiter, or the routine would
    // hang for good.
    killed.Kill();
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"killed@5"});
    Routines::Start(host, AwaitTween(killed, "already"));  // an ended tween does not suspend
    // Read without stepping a frame: Start runs the routine up to its first suspension, and here
    // there is none, so the frame count is still 5.
    EXPECT_EQ(log.back(), "already@5");
}
