/*
 * Tests the debug overlay: which parts show, how often it refreshes, its alpha, the time scale
 * toggle and the lines drawn on request. Switches are stored in PlayerDataMgr, copied into the
 * overlay's static values by OnDebugInfoRefreshState, and reach the nodes at a later refresh,
 * which is why the tests step several frames before looking. The static values and the time scale
 * outlive a single test, so the fixture sets alpha and time scale to known values first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "editor/UIDebugInfoView.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "tests/ui/UIFixture.h"

namespace {

using B = UIDebugInfoViewBinding;

class UIDebugInfoViewTest : public uifw::UIFrameworkTest {
protected:
    void SetUp() override {
        uifw::UIFrameworkTest::SetUp();
        UIDebugInfoView::Alpha = 1;
        eng::Time::setTimeScale(1);
    }
    void TearDown() override { eng::Time::setTimeScale(1); }
    // Steps one frame after opening. A view of another type comes back as null, which the callers
    // assert on.
    UIDebugInfoView* Open() {
        EXPECT_TRUE(mgr->OpenImmediately(UIId::DebugInfo));
        testenv::Step(1);
        return dynamic_cast<UIDebugInfoView*>(View(UIId::DebugInfo));
    }
    static eng::ui::Text* TextAt(UIDebugInfoView* v, const char* path) {
        eng::Node* n = v->node()->Find(path);
        return n ? n->GetComponent<eng::ui::Text>() : nullptr;
    }
    bool Shown(UIDebugInfoView* v, const char* path) { return v->node()->Find(path) && v->node()->Find(path)->activeSelf(); }
};

TEST_F(UIDebugInfoViewTest, EachPartFollowsItsSwitchWithinATenthOfASecond) {
    UIDebugInfoView* v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(Shown(v, B::kFps));
    EXPECT_FALSE(Shown(v, B::kInfoGroup));
    EXPECT_FALSE(Shown(v, B::kFold));
    EXPECT_FALSE(Shown(v, B::kFunc));  // as the template has it
    EXPECT_EQ(TextAt(v, B::kFpsDesc)->text(), "帧率");

    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.SetShowFPS(true);
    data.SetShowDebugInfo(true);
    data.SetDebugShowFunc(true);
    // The static values are expected to match the stored ones right after this dispatch, while the
    // nodes are looked at seven frames later.
    ZEventSystem::Dispatch(EventType::OnDebugInfoRefreshState);
    EXPECT_TRUE(UIDebugInfoView::ShowFPS && UIDebugInfoView::ShowDebugInfo && UIDebugInfoView::ShowFunc);
    testenv::Step(7);
    EXPECT_TRUE(Shown(v, B::kFps));
    EXPECT_TRUE(Shown(v, B::kInfoGroup));
    // The function switch brings up the fold button; the row itself waits for a tap on that
    // button.
    EXPECT_TRUE(Shown(v, B::kFold));
    EXPECT_EQ(TextAt(v, B::kUnstableCount)->text(), "0");  // no board on this screen
    EXPECT_EQ(TextAt(v, B::kFallCount)->text(), "0");

    // The rate is written at most ten times a second.
    TextAt(v, B::kFps)->setText("-");
    // The dash serves as a marker that no refresh would write. It must survive one frame, as the
    // last refresh has just happened, and be gone seven frames after it was set.
    testenv::Step(1);
    EXPECT_EQ(TextAt(v, B::kFps)->text(), "-");
    testenv::Step(6);
    EXPECT_NE(TextAt(v, B::kFps)->text(), "-");

    // The fold button flips the function row, twice back to hidden.
    ASSERT_TRUE(eng::ui::TapNode(v->node()->Find(B::kFold)));
    testenv::Step(1);
    EXPECT_TRUE(Shown(v, B::kFunc));
    ASSERT_TRUE(eng::ui::TapNode(v->node()->Find(B::kFold)));
    testenv::Step(1);
    EXPECT_FALSE(Shown(v, B::kFunc));

    data.SetShowFPS(false);
    ZEventSystem::Dispatch(EventType::OnDebugInfoRefreshState);
    testenv::Step(7);
    EXPECT_FALSE(Shown(v, B::kFps));
}

TEST_F(UIDebugInfoViewTest, AlphaIsClampedAndTheTimeScaleTogglesBetweenOneAndATenth) {
    UIDebugInfoView* v = Open();
    ASSERT_NE(v, nullptr);
    auto* group = v->node()->Find(B::kMain)->GetComponent<eng::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The static value may be set out of range; what counts is the canvas group's alpha, where 1.7
    // becomes 1, -0.2 becomes 0 and 0.5 passes unchanged.
    for (auto [set, applied] : {std::pair{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}}) {
        UIDebugInfoView::Alpha = set;
        testenv::Step(7);
        EXPECT_FLOAT_EQ(group->alpha(), applied) << set;
    }
    // Scale 1 goes to a tenth, and the other two values go back to 1, so 0.3 is not treated as a
    // state of its own.
    for (auto [from, to] : {std::pair{1.0f, 0.1f}, {0.1f, 1.0f}, {0.3f, 1.0f}}) {
        eng::Time::setTimeScale(from);
        UIDebugInfoView::ToggleTimeScale();
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), to) << from;
    }
}

TEST_F(UIDebugInfoViewTest, DrawnLinesFollowTheirPointsAndAreCleared) {
    UIDebugInfoView* v = Open();
    ASSERT_NE(v, nullptr);
    ZEventSystem::Dispatch(EventType::OnDebugDrawLine);  // no points: nothing
    EXPECT_EQ(v->LineCount(), 0u);
    // The third point has a depth of 5, which must be flattened to 0 so that the line stays in the
    // overlay's plane.
    ZEventSystem::Dispatch(EventType::OnDebugDrawLine,
                           std::vector<eng::Vec3>{{10, 10, 0}, {200, 300, 0}, {400, 100, 5}});
    ZEventSystem::Dispatch(EventType::OnDebugDrawLine, std::vector<eng::Vec3>{{0, 0, 0}, {50, 50, 0}});
    ASSERT_EQ(v->LineCount(), 2u);
    std::vector<eng::LineRenderer*> lines;
    v->node()->Find(B::kSegmentRect)->GetComponentsInChildren(lines, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->positionCount(), 3);
    EXPECT_EQ(lines[0]->positions[2].z, 0.0f);
    // Two points with different x must stay apart, which shows that the conversion does not
    // collapse them.
    EXPECT_NE(lines[0]->positions[0].x, lines[0]->positions[1].x);
    v->ClearLines();
    testenv::Step(1);
    EXPECT_EQ(v->LineCount(), 0u);
    // Emptied first, so the last check sees just what this search finds.
    lines.clear();
    v->node()->Find(B::kSegmentRect)->GetComponentsInChildren(lines, true);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
