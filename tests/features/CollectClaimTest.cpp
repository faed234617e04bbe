// The collect activity's claim popup and the home's collect fly-in over the real home screen with
// the fixture cycle: each kind of step claimed by tap, the box's fan of contents, the preview of
// the next step, and the one-credit rule when the player leaves the home at any point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SceneMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/UICollectActivityAwardInfo.h"
#include "features/UICollectActivityClaimView.h"
#include "features/UICollectActivityItemInfo.h"
#include "match/MatchLogic.h"
#include "tests/home/HomeTestKit.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/AnalyticsFile.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

using V = UICollectActivityClaimViewBinding;
namespace fx = activityfixture;

// Opens the claim popup over a booted home and checks what the player's data, the input blocks and
// the popup itself look like before and after each tap. A test either sets a step as reached and
// opens the popup directly through OpenReached, or lets PlayCollectActivityGain fill the step from
// the pending count and open the popup by itself. Time moves only through testenv::Step, so the
// wait helpers count frames and return quietly at their limit; the expectations after them have to
// catch a popup that got stuck. Shakes of the level button and the show-award events are collected
// by handlers that live from SetUp to TearDown.
class CollectClaimTest : public hometest::HomeTest {
protected:
    // The cycle and the progress are in place before the activity is switched on, and the home is
    // refreshed last so that its panel is built from this state. The end time lies two days ahead
    // so the activity cannot run out during a test.
    void SetUp() override {
        HomeTest::SetUp();
        fx::InstallCollectCycle();
        Progress(30, 30);
        Data().SetActivityCollectState(1);
        Data().SetActivityCollectCycle(1);
        Data().SetActivityCollectEndTime(eng::DeviceClock::Now().AddDays(2));
        view->RefreshCollectActivity();
        ZEventSystem::Regist(EventType::OnLevelBtnShake, this, ZeventHandler(this, [this](const EventArgs&) { ++shakes; }));
        ZEventSystem::Regist(EventType::OnCollectActivityShowAward, this,
                             ZeventHandler(this, [this](const EventArgs& a) { showAward.push_back(EventArg<bool>(a, 0)); }));
    }
    // The handlers capture this, so they are unregistered before the base class tears the home
    // down; an event dispatched later would otherwise reach a dead fixture.
    void TearDown() override {
        ZEventSystem::Unregist(EventType::OnLevelBtnShake, this);
        ZEventSystem::Unregist(EventType::OnCollectActivityShowAward, this);
        HomeTest::TearDown();
    }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    // Gives null when the popup has no controller yet or its view is of another type, so callers
    // assert on the result before using it.
    static UICollectActivityClaimView* Claim() {
        UICtrlBase* c = Mgr().GetCtrl(UIId::CollectActivityClaim);
        return c ? dynamic_cast<UICollectActivityClaimView*>(c->GetView()) : nullptr;
    }
    // Counts the blocks held across the whole view root, unlike a view's InputHolds, which covers
    // that view's own. The tests expect 0 at rest, as a block left behind would keep the player
    // locked out.
    static int Blocks() { return UIViewRoot::Instance->BlockCount(); }
    // Looks at the node's own switch and not at its parents'. A path that is not found also gives
    // false, so an expected false does not prove that the node exists.
    static bool ShownIn(UICollectActivityClaimView* v, const char* path) {
        eng::Node* n = v->node()->Find(path);
        return n && n->activeSelf();
    }
    // Steps until the claim popup waits for a tap (or has closed).
    void WaitIdle(int frames = 240) {
        WaitOpen(UIId::CollectActivityClaim);
        for (int i = 0; i < frames; ++i) {
            UICollectActivityClaimView* v = Claim();
            if (!Mgr().IsUIOpen(UIId::CollectActivityClaim) || (v && !v->Busy())) return;
            testenv::Step(1);
        }
    }
    // A step of the fixture cycle reached and its claim popup waiting for the tap.
    UICollectActivityClaimView* OpenReached(int task) {
        const CollectTaskConfig step = fx::BubbleCycle().Tasks[static_cast<size_t>(task)];
        Data().SetActivityCollectTask(task);
        Data().SetActivityCollectCount(step.Target);
        Mgr().Open(UIId::CollectActivityClaim, MakeUIArgs(true, step.Reward));
        testenv::Step(1);
        WaitIdle();
        return Claim();
    }
    // A failed assertion here ends the helper and not the test, so the expectations after a missed
    // tap still run and fail too. The single frame afterwards lets the tap take effect.
    static void Tap(UICollectActivityClaimView* v, const char* path) {
        ASSERT_TRUE(eng::ui::TapNode(v->node()->Find(path)));
        testenv::Step(1);
    }
    static void StepWhileOpen(UIId id, int frames = 600) {
        for (int i = 0; i < frames && Mgr().IsUIOpen(id); ++i) testenv::Step(1);
    }
    // Counted over the whole test; a test that checks two flights sets it back to zero between
    // them.
    int shakes = 0;
    // The first argument of each show-award event, in order of arrival: false is seen when a
    // reached step's popup takes the cell, true after the preview has flown into the panel.
    std::vector<bool> showAward;
};

TEST_F(CollectClaimTest, ACoinStepIsCreditedOnceAndClosesAfterTheCoinFlight) {
    // Step 0 of the fixture cycle pays 300 coins.
    UICollectActivityClaimView* claim = OpenReached(0);
    ASSERT_NE(claim, nullptr);
    // The cell flew out of the home's panel; "TapToClaim" waits, input is free again.
    EXPECT_EQ(showAward, std::vector<bool>{false});
    EXPECT_NE(claim->PanelPos().y, 0.0f);
    EXPECT_TRUE(ShownIn(claim, V::kClaimTxt));
    EXPECT_FALSE(ShownIn(claim, V::kOpenTxt));
    EXPECT_NEAR(claim->node()->Find(V::kDescTxt)->localScale().x, 1.44f, 1e-3);
    EXPECT_EQ(Blocks(), 0);

    // Read after the popup has opened, so the 300 below is the effect of the tap alone.
    const int coins = Data().GetPropCount(PropType::Coin);
    Tap(claim, V::kClaimTxt);
    // The credit is complete one frame after the tap, while the coins are still flying; the flight
    // is only a picture of it. The step moves from 0 to 1 and its count starts again at 0.
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 300);
    EXPECT_EQ(Data().GetActivityCollectTask(), 1);
    EXPECT_EQ(Data().GetActivityCollectCount(), 0);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::CoinAdd));
    // A second tap during the flight claims nothing more.
    claim->OnClaimClick();
    // The claim popup must outlive the coin flight, so it is checked on every frame in which the
    // flight is still open.
    for (int i = 0; i < 600 && Mgr().IsUIOpen(UIId::CoinAdd); ++i) {
        EXPECT_TRUE(Mgr().IsUIOpen(UIId::CollectActivityClaim));
        testenv::Step(1);
    }
    testenv::Step(3);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::CollectActivityClaim));
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 300);
    EXPECT_EQ(Blocks(), 0);
    // The closed view is kept, so it can still be asked whether it gave back its own holds.
    EXPECT_EQ(claim->InputHolds(), 0);
}

TEST_F(CollectClaimTest, AStarBoxFansItsContentsOutAndALevelBoxAfterItShowsTwo) {
    // Step 2 is a box: its popup first asks to be opened, and the claim text appears after the
    // contents have fanned out.
    UICollectActivityClaimView* claim = OpenReached(2);
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(ShownIn(claim, V::kOpenTxt));
    EXPECT_FALSE(ShownIn(claim, V::kClaimTxt));
    const int task = Data().GetActivityCollectTask();
    claim->OnClaimClick();  // nothing to claim before the box is open
    EXPECT_FALSE(claim->Busy());
    EXPECT_EQ(Data().GetActivityCollectTask(), task);
    Tap(claim, V::kOpenTxt);
    WaitIdle();
    EXPECT_EQ(Blocks(), 0);
    // The fan below indexes three cells, so a wrong size has to stop the test here.
    ASSERT_EQ(claim->PropCells().size(), 3u);
    struct Cell {
        PropType kind;
        eng::Vec2 at;
    };
    // The cells stand on a circle of radius 200 at -60, 0 and 60 degrees from straight up: x is
    // 200 * sin and y is 200 * cos. For 60 degrees that gives 173.205 and 100, for 0 degrees 0 and
    // 200.
    const Cell star[] = {{PropType::MatchPropSame, {-173.205f, 100}}, {PropType::MatchPropBomb, {0, 200}},
                         {PropType::MatchPropRocket, {173.205f, 100}}};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        UIItemPropInfo* cell = claim->PropCells()[k].get();
        EXPECT_TRUE(cell->node()->activeSelf());
        EXPECT_EQ(cell->Kind, star[k].kind);
        const eng::Vec2 at = eng::ui::RectTransform::Of(cell->node())->anchoredPosition();
        EXPECT_NEAR(at.x, star[k].at.x, 0.01f);
        EXPECT_NEAR(at.y, star[k].at.y, 0.01f);
        EXPECT_NEAR(cell->node()->localScale().x, 1.5f, 1e-3);
    }
    EXPECT_TRUE(ShownIn(claim, V::kClaimTxt));

    // Taken after the box was opened: opening shows the contents, and the claim tap is what
    // credits them.
    const int same = Data().GetPropCount(PropType::MatchPropSame), bomb = Data().GetPropCount(PropType::MatchPropBomb),
              rocket = Data().GetPropCount(PropType::MatchPropRocket);
    Tap(claim, V::kClaimTxt);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropSame), same + 1);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bomb + 1);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropRocket), rocket + 1);
    EXPECT_EQ(Data().GetActivityCollectTask(), 3);
    // The three boosters land on the level button; the popup closes 0.8 s after the last.
    int frame = 0, lastShake = -1;
    // lastShake holds the index of the frame with the latest shake, and frame ends as the number
    // of frames stepped. At 60 frames a second 0.8 s is 48 frames, and the tolerance of 0.06 s
    // lets 45 to 51 pass.
    for (; frame < 600 && Mgr().IsUIOpen(UIId::CollectActivityClaim); ++frame) {
        const int before = shakes;
        testenv::Step(1);
        if (shakes != before) lastShake = frame;
    }
    EXPECT_EQ(shakes, 3);
    EXPECT_NEAR((frame - lastShake) / 60.0f, 0.8f, 0.06f);
    // Checked again after the flight: a booster landing on the button must not credit a second
    // time.
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropSame), same + 1);
    EXPECT_EQ(Blocks(), 0);

    // The level box in the same run: two cells at -30 and 30 degrees, the third stays hidden.
    shakes = 0;
    // The view and its three cells from the star box are used again, which is why the size is
    // still 3 below and why the spare cell has to be switched off.
    claim = OpenReached(4);
    Tap(claim, V::kOpenTxt);
    WaitIdle();
    ASSERT_EQ(claim->PropCells().size(), 3u);
    // The same circle with two cells: 200 * sin 30 is 100 and 200 * cos 30 is 173.205.
    const Cell level[] = {{PropType::PropPreBall3, {-100, 173.205f}}, {PropType::PropPreRocket, {100, 173.205f}}};
    for (size_t k = 0; k < 2; ++k) {
        UIItemPropInfo* cell = claim->PropCells()[k].get();
        EXPECT_EQ(cell->Kind, level[k].kind);
        EXPECT_NEAR(eng::ui::RectTransform::Of(cell->node())->anchoredPosition().x, level[k].at.x, 0.01f);
        EXPECT_NEAR(eng::ui::RectTransform::Of(cell->node())->anchoredPosition().y, level[k].at.y, 0.01f);
    }
    EXPECT_FALSE(claim->PropCells()[2]->node()->activeSelf());
    const int ball3 = Data().GetPropCount(PropType::PropPreBall3), pre = Data().GetPropCount(PropType::PropPreRocket);
    Tap(claim, V::kClaimTxt);
    StepWhileOpen(UIId::CollectActivityClaim);
    // Two of each kind this time. The star box's rocket is compared with its old baseline as well,
    // so contents left over from the first box would show up as an extra credit.
    EXPECT_EQ(Data().GetPropCount(PropType::PropPreBall3), ball3 + 2);
    EXPECT_EQ(Data().GetPropCount(PropType::PropPreRocket), pre + 2);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropRocket), rocket + 1);
    EXPECT_EQ(shakes, 2);
    EXPECT_EQ(Blocks(), 0);
}

TEST_F(CollectClaimTest, ALimitedStepAddsItsMinutesAndFliesToTheLevelButton) {
    Data().ClearLimit(PropType::LimitDoubleBubble);
    // A grant of ten minutes is already running, so the test can tell an extension from a fresh
    // start. Clearing first keeps an older grant from moving the end time.
    Data().AddProp(PropType::LimitDoubleBubble, 10, ResourceChangeReason::None);
    const eng::DateTime end = Data().GetLimitEndTime(PropType::LimitDoubleBubble);
    UICollectActivityClaimView* claim = OpenReached(1);
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->AwardCell()->AwardCountTxt->text(), "x15min");
    Tap(claim, V::kClaimTxt);
    // The 15 minutes are added to the running end, a difference of 900 s. Counted from now they
    // would move the end by about 300 s only, since ten minutes were still left.
    EXPECT_NEAR(Data().GetLimitEndTime(PropType::LimitDoubleBubble).SecondsSince(end), 15 * 60, 1.0);
    StepWhileOpen(UIId::CollectActivityClaim);
    EXPECT_GT(Blocks(), 0);  // a moment longer, while the level button shakes
    // The popup has closed but a block outlasts it; these frames let the shake finish and release
    // it.
    testenv::Step(20);
    EXPECT_EQ(shakes, 1);
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(claim->InputHolds(), 0);

    // Opened again with one argument: the last reward and flag stay (the step is passed, so
    // a claim now credits nothing).
    Mgr().Open(UIId::CollectActivityClaim, MakeUIArgs(true));
    testenv::Step(1);
    WaitIdle();
    EXPECT_TRUE(claim->IsStageDone());
    EXPECT_EQ(claim->Award().Kind, PropType::LimitDoubleBubble);
    // The popup still takes the tap and closes as usual. The end time and the step, already 2,
    // must stay as the first claim left them.
    Tap(claim, V::kClaimTxt);
    StepWhileOpen(UIId::CollectActivityClaim);
    EXPECT_NEAR(Data().GetLimitEndTime(PropType::LimitDoubleBubble).SecondsSince(end), 15 * 60, 1.0);
    EXPECT_EQ(Data().GetActivityCollectTask(), 2);
}

TEST_F(CollectClaimTest, TheFlyInFillsTheStepThenTheClaimAndThePreviewOpen) {
    // 25 bubbles pending, doubled by the running grant: 50, one step of 45 and 5 towards the next.
    Data().AddProp(PropType::LimitDoubleBubble, 30, ResourceChangeReason::None);
    Data().SetActivityCollectTypeTmp(static_cast<int>(CollectType::Bubble));
    Data().SetActivityCollectCountTmp(25);
    Data().SetShouldCheckDoubleCollect(true);
    // Created before the gain so that the events of the whole run are captured.
    testenv::AnalyticsFile analytics;
    const int coins = Data().GetPropCount(PropType::Coin);
    eng::Node* panel = Node(UIMainView::kCollectActivityRect);
    // Kept because the panel is moved to another parent during the fly-in and must come back to
    // exactly this position.
    const eng::Vec2 panelAt = eng::ui::RectTransform::Of(panel)->anchoredPosition();
    view->PlayCollectActivityGain();
    testenv::Step(2);
    EXPECT_EQ(panel->parent(), Node(UIMainView::kCollectActivityRootRect));  // above the dim
    // The flag is cleared together with storing the doubled count, so leaving the home from here
    // on cannot double the items again.
    EXPECT_FALSE(Data().ShouldCheckDoubleCollect());
    EXPECT_EQ(Data().GetActivityCollectCountTmp(), 50);
    UICollectActivityItemInfo* item = view->CollectItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->node()->activeSelf());
    // The flying item shows the 25 collected with the double mark beside it, while the stored
    // pending count is already 50.
    EXPECT_EQ(item->Num, 25);
    EXPECT_TRUE(item->Double->node()->activeSelf());
    EXPECT_GT(Blocks(), 0);

    for (int i = 0; i < 900 && !Mgr().IsUIOpen(UIId::CollectActivityClaim); ++i) testenv::Step(1);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::CollectActivityClaim));
    EXPECT_FALSE(item->node()->activeSelf());
    EXPECT_EQ(panel->parent(), Node(UIMainView::kCollectActivityPosRect));
    EXPECT_EQ(eng::ui::RectTransform::Of(panel)->anchoredPosition().x, panelAt.x);
    EXPECT_EQ(eng::ui::RectTransform::Of(panel)->anchoredPosition().y, panelAt.y);
    EXPECT_EQ(view->InputHolds(), 0);  // the home opens the popup with input free
    // Of the 50, 45 fill the step and the other 5 stay pending. The step is full but unclaimed, so
    // its index and the coins have not moved yet.
    EXPECT_EQ(Data().GetActivityCollectCount(), 45);
    EXPECT_EQ(Data().GetActivityCollectCountTmp(), 5);
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins);  // nothing credited before the tap
    WaitIdle();
    UICollectActivityClaimView* claim = Claim();
    EXPECT_EQ(claim->Award().Kind, PropType::Coin);
    Tap(claim, V::kClaimTxt);
    // Waits for the claim to close first; the preview opens under the same id, and the next loop
    // would otherwise find the old popup.
    StepWhileOpen(UIId::CollectActivityClaim);

    // The preview of the next step flies into the panel by itself.
    for (int i = 0; i < 60 && !Mgr().IsUIOpen(UIId::CollectActivityClaim); ++i) testenv::Step(1);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::CollectActivityClaim));
    // Not a finished stage this time: the popup shows what step 1 will pay, needs no tap and
    // credits nothing.
    EXPECT_FALSE(claim->IsStageDone());
    EXPECT_EQ(claim->Award().Kind, PropType::LimitDoubleBubble);
    StepWhileOpen(UIId::CollectActivityClaim);
    EXPECT_EQ(showAward.back(), true);
    auto reward = analytics.Events("short_collection_reward");
    // One event for the one claim, although the popup opened twice. The properties are compared as
    // text, so a change in their order fails as well.
    ASSERT_EQ(reward.size(), 1u);
    EXPECT_EQ(reward[0]["properties"].dump(),
              R"({"collection_type":"Bubble","activity_name":0,"dungeon_id":30,"collection_index":1})");
    // The 5 left over are paid in after the preview, into step 1, which ends with a count of 5 and
    // nothing pending.
    for (int i = 0; i < 300 && Data().GetActivityCollectCountTmp() > 0; ++i) testenv::Step(1);
    testenv::Step(5);
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 300);
    EXPECT_EQ(Data().GetActivityCollectTask(), 1);
    EXPECT_EQ(Data().GetActivityCollectCount(), 5);
    EXPECT_EQ(Data().GetActivityCollectCountTmp(), 0);
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(view->InputHolds(), 0);
    EXPECT_TRUE(Shown(UIMainView::kCollectActivityRect));
}

// Each way out of the home credits the step once and doubles the pending items at most once:
// whatever the home did not claim, the next match's settlement does.
TEST_F(CollectClaimTest, OneCreditAndOneDoublingWhereverThePlayerLeavesTheHome) {
    // The points of leaving, from the full run to none of it: AfterArrival waits until nothing is
    // pending, WithoutHome does not start the gain, BeforeClaimTap and AfterClaimTap leave on
    // either side of the tap, and AfterDoubling leaves two frames in, before the popup.
    enum class Leave { AfterArrival, WithoutHome, BeforeClaimTap, AfterClaimTap, AfterDoubling };
    struct Row {
        const char* name;
        Leave leave;
        // The same in each row, as the way out must not change the result: 50 - 45 completes step
        // 0 and leaves 5 in step 1.
        int wantTask, wantCount;
    };
    // 25 pending, doubled to 50 by the running grant: the 45 of step 0 and 5 over.
    const Row rows[] = {
        {"home, then the next match", Leave::AfterArrival, 1, 5},
        {"Next, then the next match", Leave::WithoutHome, 1, 5},
        {"a quit with the claim open, before its tap", Leave::BeforeClaimTap, 1, 5},
        {"a quit after the claim tap", Leave::AfterClaimTap, 1, 5},
        {"a quit after the arrival's doubling", Leave::AfterDoubling, 1, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row ends in the match, so the rows after the first have to come back to the home
        // before they start.
        if (SceneMgr::CurScene != SceneType::Main) {
            SceneMgr::SwitchScene(SceneType::Main, MakeUIArgs(false));
            WaitHome();
            ASSERT_NE(view, nullptr);
        }
        // Undoes what the previous row left behind. The grant is cleared before it is added again,
        // so the rows do not pile up minutes.
        Data().SetActivityCollectState(1);
        Data().SetActivityCollectCycle(1);
        Data().SetActivityCollectTask(0);
        Data().SetActivityCollectCount(0);
        Data().ClearLimit(PropType::LimitDoubleBubble);
        Data().AddProp(PropType::LimitDoubleBubble, 30, ResourceChangeReason::None);
        Data().SetActivityCollectTypeTmp(static_cast<int>(CollectType::Bubble));
        Data().SetActivityCollectCountTmp(25);
        Data().SetShouldCheckDoubleCollect(true);
        const int coins = Data().GetPropCount(PropType::Coin);

        if (row.leave != Leave::WithoutHome) {
            view->PlayCollectActivityGain();
            // Two frames are enough for the doubling: the pending count is then 50 and the flag is
            // off.
            testenv::Step(2);
            if (row.leave != Leave::AfterDoubling) {
                for (int i = 0; i < 900 && !Mgr().IsUIOpen(UIId::CollectActivityClaim); ++i) testenv::Step(1);
                WaitIdle();
                if (row.leave == Leave::BeforeClaimTap) {
                    // The full step is saved but not paid, so the payment is left to the
                    // settlement.
                    EXPECT_EQ(Data().GetActivityCollectCount(), 45);
                    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins);
                } else {
                    Tap(Claim(), V::kClaimTxt);
                    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 300);
                }
            }
            // Both conditions are needed: the pending count can reach zero while the home still
            // holds input for the rest of its show.
            if (row.leave == Leave::AfterArrival)
                for (int i = 0; i < 900 && (Data().GetActivityCollectCountTmp() > 0 || view->InputHolds() > 0); ++i)
                    testenv::Step(1);
        }
        // Into the next match: its creation settles what is pending.
        SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 30));
        for (int i = 0; i < 900 && (SceneMgr::CurScene != SceneType::Game || SceneMgr::IsSwitching); ++i) testenv::Step(1);
        ASSERT_EQ(SceneMgr::CurScene, SceneType::Game);
        // A lost credit would leave the coins unchanged and a repeated one would add 600. A second
        // doubling would make 100 of the 50 pending, which leaves 55 after step 0 and not 5.
        EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 300);
        EXPECT_EQ(Data().GetActivityCollectTask(), row.wantTask);
        EXPECT_EQ(Data().GetActivityCollectCount(), row.wantCount);
        EXPECT_EQ(Data().GetActivityCollectCountTmp(), 0);
        EXPECT_FALSE(Data().ShouldCheckDoubleCollect());
        EXPECT_EQ(Blocks(), 0);
    }
}

}  // namespace
