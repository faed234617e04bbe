/*
 * Feeds injected pointer input to a ZEventListener on one UI item and counts the callbacks that
 * come back. Input is taken up frame by frame, so each injected press, move or release is followed
 * by a step. The tests cover how clicks, drags and long presses share one pointer: which callbacks
 * are set decides whether a moved press still counts as a click.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ZEventListener.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/SampleScreen.h"
#include "engine/ui/UiInput.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {

class ZEventListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        Node* canvas = ui::CreateRootCanvas();
        item = Node::Create("item", canvas);
        item->AddComponent<ui::RectTransform>()->setSizeDelta({400, 400});
        item->AddComponent<ui::Image>();
        listener = ZEventListener::Get(item);
        listener->OnClick = [this] { ++clicks; };
        centre = ui::NodeCenter(item);
    }
    // Moves in four equal parts, one per frame: a drag of {0, 120} passes 30, 60, 90 and 120
    // before the release.
    void Drag(Vec2 by) {
        Input::InjectPress(centre);
        testenv::Step();
        for (int i = 1; i <= 4; ++i) {
            Input::InjectMove(centre + by * (i / 4.0f));
            testenv::Step();
        }
        Input::InjectRelease(centre + by);
        testenv::Step();
    }
    Node* item = nullptr;
    ZEventListener* listener = nullptr;
    Vec2 centre;
    int clicks = 0;
};

TEST_F(ZEventListenerTest, GetAddsOnceAndIgnoresNull) {
    // A second Get must hand back the component made in SetUp, or the OnClick set there would be
    // lost.
    EXPECT_EQ(ZEventListener::Get(item), listener);
    EXPECT_EQ(ZEventListener::Get(nullptr), nullptr);
}

TEST_F(ZEventListenerTest, AClickOnlyListenerClicksHoweverFarThePointerMoved) {
    int downs = 0;
    listener->OnMouseDown = [&] { ++downs; };
    Drag({150, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
}

TEST_F(ZEventListenerTest, WithDragCallbacksADragSwallowsTheClickAndATapClicks) {
    std::vector<char> seen;
    listener->OnStartDrag = [&](ui::PointerEventData&) { seen.push_back('s'); };
    listener->OnDraging = [&](ui::PointerEventData&) { seen.push_back('d'); };
    listener->OnStopDrag = [&](ui::PointerEventData&) { seen.push_back('e'); };
    Drag({0, 120});
    EXPECT_EQ(clicks, 0);
    // At least one start, one move and one end; how many moves are reported is left open.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 's');
    EXPECT_EQ(seen.back(), 'e');
    seen.clear();
    ui::TapPoint(centre);
    testenv::Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(seen.empty());
    // A wobble inside the slop is still a tap.
    Drag({6, 0});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ZEventListenerTest, LongPressStartsAfterASecondAndRepeatsTenTimesASecondWhileHeld) {
    std::vector<double> fired;
    listener->OnLongPress = [&] { fired.push_back(Time::time()); };
    // Takes the press time after the step that handles the press, and returns it so that delays
    // can be measured from there.
    auto holdFor = [&](float seconds) {
        Input::InjectPress(centre);
        testenv::Step();
        double pressed = Time::time();
        while (Time::time() - pressed < seconds) testenv::Step();
        Input::InjectRelease(centre);
        testenv::Step();
        return pressed;
    };
    holdFor(0.95f);
    EXPECT_TRUE(fired.empty());
    double pressed = holdFor(2.0f);
    // Firing at 1.0, 1.1 and so on up to 2.0 gives 11 calls at most. If frame rounding stretches
    // each gap from 6 to 7 frames (0.117 s), 9 still fit.
    ASSERT_GE(fired.size(), 9u);
    EXPECT_LE(fired.size(), 11u);
    EXPECT_GE(fired.front() - pressed, 1.0 - 1e-4);
    // The first call may come up to two frames late, but not early beyond rounding error.
    EXPECT_LT(fired.front() - pressed, 1.0 + 2.0 / 60);
    for (size_t i = 1; i < fired.size(); ++i) EXPECT_GT(fired[i] - fired[i - 1], 0.1 - 1e-4);
    // Released: nothing more, and the next press waits its full second again.
    size_t count = fired.size();
    testenv::Step(90);
    EXPECT_EQ(fired.size(), count);
    // Had the earlier hold time carried over, this 0.9 s press would reach the full second and
    // fire.
    holdFor(0.9f);
    EXPECT_EQ(fired.size(), count);
}

}  // namespace
