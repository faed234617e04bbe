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

namespace {

using hometest::HomeTest;
using B = UIMainViewBinding;
namespace fx = activityfixture;

class ActivityPanelsTest : public HomeTest {
protected:
    std::string TextAt(const char* path) {
        auto* t = Node(path)->GetComponent<eng::ui::Text>();
        return t ? t->text() : "";
    }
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
    EXPECT_EQ(ColumnY(B::kLeftRect), -306.0f);
}

TEST_F(ActivityPanelsTest, TheCollectPanelShowsTheCurrentStepAndMovesTheColumns) {
    fx::InstallCollectCycle();
    Progress(30, 30);
    Data().SetActivityCollectState(1);
    Data().SetActivityCollectCycle(1);
    Data().SetActivityCollectTask(4);
    Data().SetActivityCollectCount(60);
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
    Data().SetSeasonTaskIndex(n, 1);
    Data().SetSeasonCollectShowCount(n, 25);
    // Stored times keep whole seconds: a clock on a whole second.
    eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 7, 1, 10, 0, 0));
    Data().SetSeasonEndTime(n, eng::DeviceClock::Now().AddSeconds(59 * 60 + 5));
    view->RefreshActivityTimers();
    view->RefreshAll();
    EXPECT_TRUE(Shown(B::kSeasonBtn));
    EXPECT_NEAR(FillAt(B::kSeasonPro), 0.5f, 1e-5);  // 25 of 50
    EXPECT_TRUE(Shown(B::kSeasonDotGo));              // step 0's free reward is not taken
    EXPECT_EQ(TextAt(B::kSeasonTxt), "59:05");

    Data().SetSeasonAwardTaken(n, 0, true);
    view->RefreshAll();
    EXPECT_FALSE(Shown(B::kSeasonDotGo));
    Data().SetSeasonPremium(n, true);  // with the pass the premium reward counts too
    view->RefreshAll();
    EXPECT_TRUE(Shown(B::kSeasonDotGo));

    Data().SetSeasonTaskIndex(n, 2);  // past the last task: no current task
    view->RefreshAll();
    EXPECT_EQ(FillAt(B::kSeasonPro), 1.0f);
    Data().SetSeasonState(n, 2);
    view->RefreshAll();
    EXPECT_FALSE(Shown(B::kSeasonBtn));
}

}  // namespace
