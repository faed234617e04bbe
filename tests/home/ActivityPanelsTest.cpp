// The home's activity panels with the fixture tables: the collect panel's visibility, columns and
// progress, the season button's fill and dot, and the remaining times.
#include <gtest/gtest.h>

#include <string>

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/home/HomeTestKit.h"
#include "tests/support/ActivityFixture.h"
#include "engine/input/Input.h"
#include "features/UICollectActivityAwardInfo.h"
#include "features/UICollectActivityView.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"

namespace {

using hometest::HomeTest;
using B = UIMainViewBinding;
namespace fx = activityfixture;

// Drives the home view's activity panels through stored player data: each test writes progress,
// state, step, count or end time into PlayerDataMgr, calls the view's refresh methods and reads
// the result back from the nodes. Stored values do not count as shown until a refresh has run, so
// every change is followed by one. The base fixture boots the game again for each test and
// supplies the view. The last two tests look past the home panels, at the detail popup and at a
// reward cell filled directly.
class ActivityPanelsTest : public HomeTest {
protected:
    // A node without a Text reads as an empty string, but the path itself has to exist because the
    // node is used unchecked.
    std::string TextAt(const char* path) {
        auto* t = Node(path)->GetComponent<eng::ui::Text>();
        return t ? t->text() : "";
    }
    // Needs both the node and an Image on it; there is no fallback value here as there is in
    // TextAt.
    float FillAt(const char* path) { return Node(path)->GetComponent<eng::ui::Image>()->fillAmount(); }
    float ColumnY(const char* path) { return eng::ui::RectTransform::Of(Node(path))->anchoredPosition().y; }
    PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
};

TEST_F(ActivityPanelsTest, WithTheShippedTablesBothPanelsStayHidden) {
    Progress(30, 30);
    view->RefreshCollectActivity();
    view->RefreshAll();
    EXPECT_FALSE(Shown(B::kCollectActivityRect));
    EXPECT_FALSE(Shown(B::kSeasonBtn));
    // -306 is the column's resting height; the visible collect panel pushes it 100 lower, to -406.
    EXPECT_EQ(ColumnY(B::kLeftRect), -306.0f);
}

TEST_F(ActivityPanelsTest, TheCollectPanelShowsTheCurrentStepAndMovesTheColumns) {
    fx::InstallCollectCycle();
    Progress(30, 30);
    Data().SetActivityCollectState(1);
    Data().SetActivityCollectCycle(1);
    // Steps count from 0. Index 4 is the last one in the fixture cycle and asks for 90, hence
    // 60/90 below.
    Data().SetActivityCollectTask(4);
    Data().SetActivityCollectCount(60);
    // 27 hours make 1d 3h. The extra ten seconds absorb the time that passes before the text is
    // read, since this test runs on an unfaked clock and could otherwise fall to 1d 2h.
    Data().SetActivityCollectEndTime(eng::DeviceClock::Now().AddSeconds(27 * 3600 + 10));
    view->RefreshActivityTimers();
    view->RefreshCollectActivity();
    EXPECT_TRUE(Shown(B::kCollectActivityRect));
    EXPECT_EQ(ColumnY(B::kLeftRect), -406.0f);
    EXPECT_EQ(ColumnY(B::kRightRect), -406.0f);
    EXPECT_NEAR(FillAt(B::kCollectActivityPro), 60.0f / 90.0f, 1e-4);
    EXPECT_EQ(TextAt(B::kCollecrtActivityProTxt), "60/90");
    EXPECT_EQ(TextAt(B::kCollectActivityTimeLeftTxt), "1d 3h");
    EXPECT_NE(Node(B::kCollectActivityItemImg)->GetComponent<eng::ui::Image>()->sprite(), nullptr);

    // Past the last step (or any state but running) the panel goes and the columns come back.
    Data().SetActivityCollectTask(5);
    view->RefreshCollectActivity();
    EXPECT_FALSE(Shown(B::kCollectActivityRect));
    EXPECT_EQ(ColumnY(B::kLeftRect), -306.0f);
}

TEST_F(ActivityPanelsTest, TheSeasonButtonFillsAndDotsItsUntakenRewards) {
    ConfigMgr::Instance().SetSeasonTableForTest({fx::StaticDaysTrack()});
    Progress(30, 30);
    const SeasonType n = SeasonType::Normal;
    Data().SetSeasonState(n, 1);
    Data().SetSeasonCycleIndex(n, 1);
    // Index 1 is the current task, so step 0 is already complete and its reward can be claimed,
    // which is what lights the dot.
    Data().SetSeasonTaskIndex(n, 1);
    Data().SetSeasonCollectShowCount(n, 25);
    // Stored times keep whole seconds: a clock on a whole second.
    eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 7, 1, 10, 0, 0));
    // 3545 seconds left, under an hour, so the text is minutes and seconds: 59:05.
    Data().SetSeasonEndTime(n, eng::DeviceClock::Now().AddSeconds(59 * 60 + 5));
    view->RefreshActivityTimers();
    view->RefreshAll();
    EXPECT_TRUE(Shown(B::kSeasonBtn));
    EXPECT_NEAR(FillAt(B::kSeasonPro), 0.5f, 1e-5);  // 25 of 50
    EXPECT_TRUE(Shown(B::kSeasonDotGo));              // step 0's free reward is not taken
    EXPECT_EQ(TextAt(B::kSeasonTxt), "59:05");

    // Without the pass, the free reward is all that step 0 offers, so taking it clears the dot.
    Data().SetSeasonAwardTaken(n, 0, true);
    view->RefreshAll();
    EXPECT_FALSE(Shown(B::kSeasonDotGo));
    Data().SetSeasonPremium(n, true);  // with the pass the premium reward counts too
    view->RefreshAll();
    EXPECT_TRUE(Shown(B::kSeasonDotGo));

    Data().SetSeasonTaskIndex(n, 2);  // past the last task: no current task
    view->RefreshAll();
    // With no current task there is no target to divide by, and the bar is expected to be full.
    EXPECT_EQ(FillAt(B::kSeasonPro), 1.0f);
    // The button goes with the state, even though the premium reward of step 0 is still untaken.
    Data().SetSeasonState(n, 2);
    view->RefreshAll();
    EXPECT_FALSE(Shown(B::kSeasonBtn));
}

TEST_F(ActivityPanelsTest, TheRewardCellAndTheBoxDetail) {
    fx::InstallCollectCycle();
    Progress(30, 30);
    Data().SetActivityCollectState(1);
    Data().SetActivityCollectCycle(1);
    UICollectActivityAwardInfo* cell = view->CollectAward();
    ASSERT_NE(cell, nullptr);
    eng::Node* detail = Node(B::kUiCoolectActivityAwardDetailRect);
    struct Row {
        int task;
        PropType kind;
        float width;  // of the box detail, 0: none laid out
        int items, pluses;
    };
    // The level box comes back after the wider star box to prove that the detail shrinks again:
    // 190 to 280 and back to 190, with no third item or second plus left showing.
    const Row rows[] = {{4, PropType::LevelBox, 190, 2, 1}, {2, PropType::StarBox, 280, 3, 2}, {4, PropType::LevelBox, 190, 2, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.task);
        Data().SetActivityCollectTask(row.task);
        view->RefreshCollectActivity();
        EXPECT_EQ(cell->Type, static_cast<int>(row.kind));
        EXPECT_EQ(eng::ui::RectTransform::Of(detail)->rect().w, row.width);
        int items = 0, pluses = 0;
        for (const auto& child : detail->children()) {
            // Inactive children are not part of the current layout, so leftovers from a wider box
            // must not be counted.
            if (!child->activeSelf()) continue;
            // Items are recognised by their component; whatever else is active counts as a plus,
            // one fewer than the items.
            if (child->GetComponent<UIItemPropInfo>()) ++items;
            else ++pluses;
        }
        EXPECT_EQ(items, row.items);
        EXPECT_EQ(pluses, row.pluses);
    }
    // A box's cell pops the detail in; a press anywhere pops it out again.
    EXPECT_FALSE(detail->activeSelf());
    view->OnCollectAwardClick();
    for (int i = 0; i < 20; ++i) testenv::Step(1);
    EXPECT_TRUE(detail->activeSelf());
    EXPECT_NEAR(detail->localScale().x, 1.0f, 1e-4);
    eng::Input::InjectPress({360, 700});
    // The press gets a frame of its own before the release is injected, so the pointer is seen
    // going down.
    testenv::Step(1);
    eng::Input::InjectRelease({360, 700});
    for (int i = 0; i < 20; ++i) testenv::Step(1);
    EXPECT_FALSE(detail->activeSelf());

    // Any other reward opens the detail popup.
    Data().SetActivityCollectTask(0);
    // The cell has to take on step 0's coin reward before the click, because the click acts
    // differently for a box.
    view->RefreshCollectActivity();
    view->OnCollectAwardClick();
    testenv::Step(2);
    EXPECT_TRUE(UIMgr::Instance().IsUIOpen(UIId::CollectActivityDetail));
}

TEST_F(ActivityPanelsTest, TheDetailPopupShowsTheStepItsRewardAndTheTimeLeft) {
    fx::InstallCollectCycle();  // the first step: 45 towards 300 coins
    Progress(30, 30);
    Data().SetActivityCollectState(1);
    Data().SetActivityCollectCycle(1);
    Data().SetActivityCollectTask(0);
    // 30 of 45 fills two thirds of the bar and leaves 15 to collect, the number looked for in the
    // description.
    Data().SetActivityCollectCount(30);
    // 30.5 hours are 1d 6h and a half; the half hour is dropped from the text and also covers the
    // frames stepped before it is read.
    Data().SetActivityCollectEndTime(eng::DeviceClock::Now().AddHours(30.5));
    UIMgr::Instance().Open(UIId::CollectActivityDetail);
    for (int i = 0; i < 40; ++i) testenv::Step(1);
    // This local view hides the fixture's member of the same name. Node and TextAt still search
    // the home, so the popup's nodes are looked up from its own root.
    auto* view = dynamic_cast<UICollectActivityView*>(UIMgr::Instance().GetCtrl(UIId::CollectActivityDetail)->GetView());
    ASSERT_NE(view, nullptr);
    using V = UICollectActivityViewBinding;
    eng::Node* root = view->node();
    auto text = [&](const char* path) { return root->Find(path)->GetComponent<eng::ui::Text>()->text(); };
    EXPECT_NEAR(root->Find(V::kCollectActivityPro)->GetComponent<eng::ui::Image>()->fillAmount(), 0.6667f, 1e-4);
    EXPECT_EQ(text(V::kCollecrtActivityProTxt), "30/45");
    EXPECT_NE(text(V::kDescTxt).find("15"), std::string::npos);
    EXPECT_EQ(text(V::kCollectActivityTimeLeftTxt), "1d 6h");
    ASSERT_NE(view->AwardCell(), nullptr);
    EXPECT_EQ(view->AwardCell()->Type, static_cast<int>(PropType::Coin));
    view->OnCloseClick();
    for (int i = 0; i < 5; ++i) testenv::Step(1);
    EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::CollectActivityDetail));
}

TEST_F(ActivityPanelsTest, RewardCellsShowTheirIconsAndCounts) {
    UICollectActivityAwardInfo* cell = view->CollectAward();
    ASSERT_NE(cell, nullptr);
    struct Row {
        RewardItem reward;
        const char* count;
        bool icon, starBox, levelBox;
    };
    const Row rows[] = {
        {{PropType::LimitDoubleBubble, 15}, "x15min", true, false, false},
        {{PropType::Coin, 300}, "x300", true, false, false},
        {{PropType::StarBox, 1}, "", false, true, false},
        {{PropType::LevelBox, 1}, "", false, false, true},
        {{PropType::ExtendBox, 2}, "x2", true, false, false},  // no icon of its own
    };
    // One cell serves all rows, so each SetAward must also undo the row before: the star box after
    // the coins has to clear x300 and switch the icon off.
    for (const Row& row : rows) {
        SCOPED_TRACE(ToString(row.reward.Kind));
        cell->SetAward(row.reward);
        EXPECT_EQ(cell->AwardCountTxt->text(), row.count);
        EXPECT_EQ(cell->AwardIcon->node()->activeSelf(), row.icon);
        EXPECT_EQ(cell->StarBox->activeSelf(), row.starBox);
        EXPECT_EQ(cell->LevelBox->activeSelf(), row.levelBox);
    }
    EXPECT_EQ(UICollectActivityAwardInfo::IconOf(PropType::LimitDoubleBubble), SpriteName::KTV_UI_ACTIVITY_COLLECT_DOUBLE_BUBBLE);
    EXPECT_EQ(UICollectActivityAwardInfo::IconOf(PropType::LimitMatchPropBomb), SpriteName::KTV_UI_ACTIVITY_COLLECT_BOMB);
    EXPECT_EQ(UICollectActivityAwardInfo::IconOf(PropType::ExtendBox), SpriteName::None);
    // Relies on the extend box being the last row: its icon node is active, yet it carries no
    // sprite.
    EXPECT_EQ(cell->AwardIcon->sprite(), nullptr);
}

}  // namespace
