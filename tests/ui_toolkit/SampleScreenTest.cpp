#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SampleScreen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "tests/support/TestEnv.h"

using namespace eng;
using namespace eng::ui;

namespace {

class SampleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        view = ShowSampleScreen();
        ASSERT_NE(view, nullptr);
        testenv::Step();
    }
    Node* view = nullptr;
};

// The sample dialog built from its templates works end to end through injected input.
TEST_F(SampleScreenTest, ListSliderInputAndButtonsWork) {
    Node* content = view->Find("main_rect/list_sr/viewport/content");
    ASSERT_EQ(content->childCount(), 50u);
    EXPECT_EQ(content->Find("row7/label_txt")->GetComponent<Text>()->text(), "Level 7");
    // The list fits its 50 rows and scrolls when dragged.
    EXPECT_GT(RectTransform::Of(content)->size().y, 50 * 84.0f);
    Vec2 row2 = NodeCenter(content->Find("row2"));
    DragPoints(row2, row2 + Vec2{0, 200}, 5);
    testenv::Step();
    EXPECT_GT(RectTransform::Of(content)->anchoredPosition().y, 100);
    // The slider shows its value.
    Node* slider = view->Find("main_rect/volume_rect/volume_sl");
    TapPoint(NodeCenter(slider) + Vec2{-150, 0});  // the very left of the track
    testenv::Step();
    EXPECT_EQ(view->Find("main_rect/volume_rect/volume_txt")->GetComponent<Text>()->text(), "0%");
    // Typed text lands in the field; OK logs, Cancel closes the panel.
    testenv::LogCapture log;
    TapNode(view->Find("main_rect/name_rect/name_input"));
    Input::InjectText("Ada");
    testenv::Step();
    TapNode(view->Find("main_rect/ok_btn"));
    testenv::Step();
    EXPECT_EQ(view->Find("main_rect/name_rect/name_input")->GetComponent<InputField>()->text(), "Ada");
    EXPECT_TRUE(log.Contains("sample screen: name \"Ada\""));
    EXPECT_TRUE(log.Contains("sample screen: OK"));
    TapNode(view->Find("main_rect/cancel_btn"));
    testenv::Step();
    EXPECT_FALSE(view->Find("main_rect")->activeSelf());
}

}  // namespace
