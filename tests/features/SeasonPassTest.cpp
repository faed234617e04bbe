// The season pass over the real home screen with the fixture track and a fixed clock: counting
// the shown medals into the track, the rows and their growth, each claim path credited once,
// the detail bubble, the premium pass bought while open and after the pass closed, the check on
// hide, and damaged taken marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/ConfigMgr.h"
#include "core/Fmt.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/ActivityMgr.h"
#include "features/SeasonPass.h"
#include "features/UIGetAwardsView.h"
#include "features/UIGetExtendBoxView.h"
#include "features/UISeasonNodeInfo.h"
#include "features/UISeasonView.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/DeviceStandIn.h"
#include "platform/SDKInterface.h"
#include "tests/home/HomeTestKit.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/AnalyticsFile.h"
#include "ui/UIArgs.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"

namespace {

namespace ui = eng::ui;
namespace fx = activityfixture;
using hometest::HomeTest;
using V = UISeasonView;
// The clock starts here and then runs on with the frames, so a moment before kNow, such as the end
// time set in the hiding test, is already past in every test.
const eng::DateTime kNow = eng::DateTime::Make(2026, 5, 14, 18, 30, 0);
constexpr SeasonType kNormal = SeasonType::Normal;

// Each test writes the saved state first, then opens the real view through UIMgr and compares
// three things: what the player data holds, what the rows show and which analytics events were
// written.
class SeasonPassTest : public HomeTest {
protected:
    void BeforeBoot() override {
        analytics.emplace();
        device = &DeviceStandIn::Install();
        eng::DeviceClock::SetFake(kNow);
        // The damaged marks test counts an error line in the log, so this level has to be on.
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    }
    // The analytics capture ends before the base class takes the game down, so events sent during
    // the shutdown are not its concern.
    void TearDown() override {
        analytics.reset();
        HomeTest::TearDown();
    }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    // The double-medal grant of a pass bought now (the fixed clock runs on with the game).
    static bool GrantedForTwoDays() {
        // 2880 minutes are two days. The end time was set some frames ago while Now has moved on,
        // so off is slightly negative: 30 frames at 60 a second give about -0.5. Two more days
        // added by a second grant would give about 172800 and fail.
        const double off = Data().GetLimitEndTime(PropType::LimitDoubleMedal).SecondsSince(eng::DeviceClock::Now().AddMinutes(2880));
        return off > -1.5 && off < 1.5;
    }
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    // The view exists only after an opening, so call this after Open. The cast gives null if the
    // controller holds another kind of view.
    V* Season() { return dynamic_cast<V*>(Mgr().GetCtrl(UIId::Season)->GetView()); }
    // The index is zero-based and unchecked. Hidden rows are in Nodes too, so a valid index does
    // not mean a visible row.
    UISeasonNodeInfo* Row(int k) { return Season()->Nodes()[static_cast<size_t>(k)].get(); }
    std::string Text(const char* path) { return Season()->node()->Find(path)->GetComponent<ui::Text>()->text(); }
    // A null node counts as inactive, and only the node's own flag is read: a node under a hidden
    // parent can still be active here.
    bool Active(eng::Node* n) { return n && n->activeSelf(); }
    // The default of 900 frames is 15 seconds, enough for several task completions to play. A
    // failed ASSERT leaves only this helper, not the calling test.
    void OpenSeason(int frames = 900) {
        ASSERT_TRUE(Mgr().Open(UIId::Season, MakeUIArgs(kNormal)));
        ASSERT_TRUE(WaitOpen(UIId::Season, frames));
        testenv::Step(1);
    }
    // Fails the test when the node cannot be tapped, so a hidden or covered button is noticed
    // here. The extra frame lets the click's effects show before the caller looks.
    void Tap(eng::Node* n) {
        ASSERT_TRUE(ui::TapNode(n));
        testenv::Step(1);
    }
    // The list at its top, so the first rows take taps.
    void ScrollTop() {
        // Opening scrolls towards the current task, which can push the first rows out of the
        // viewport. An anchored y of 0 is the top edge.
        Season()->node()->Find(V::kTasksRect)->GetComponent<ui::RectTransform>()->setAnchoredPosition({0, 0});
        testenv::Step(1);
    }
    void CloseSeason() {
        Mgr().CloseImmediately(UIId::Season);
        testenv::Step(1);
    }
    int Count(PropType kind) { return Data().GetPropCount(kind); }
    DeviceStandIn* device = nullptr;
    // Optional so that its lifetime can start in BeforeBoot and end in TearDown, not with the
    // fixture object.
    std::optional<testenv::AnalyticsFile> analytics;
};

TEST_F(SeasonPassTest, OpeningCountsTheShownMedalsCompletingTasksOneAfterAnother) {
    struct Case {
        // Replaces the targets of the first tasks only; later tasks of the fixture track keep
        // theirs.
        std::vector<int> targets;
        // shown includes what is already counted: the count climbs towards it, and each completed
        // task takes its target off. With 13 shown and targets 5, 5, 8 that leaves 8, then 3, so
        // the third task ends at 3 of 8.
        int counted, shown;
        int task, count, show;  // after the count
    };
    const Case cases[] = {
        {{5, 8, 10}, 3, 10, 1, 5, 5},      // 3 -> 5 completes task 1, then 0 -> 5 of 8
        {{5, 5, 8, 10}, 3, 13, 2, 3, 3},   // the second task completes as well
        {{5, 8}, 2, 2, 0, 2, 2},           // nothing to count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        SeasonConfig track = fx::SeasonPassTrack();
        for (size_t i = 0; i < c.targets.size(); ++i) track.Cycles[0].Tasks[i].Target = c.targets[i];
        // Fixture state first, edited track second: the table set last is the one the view opens
        // with.
        fx::RunSeasonPass(0, c.counted, c.shown);
        ConfigMgr::Instance().SetSeasonTableForTest({track});
        // OpenSeason is not used here because it waits for the whole count, and the state right
        // after the first completion would be missed.
        ASSERT_TRUE(Mgr().Open(UIId::Season, MakeUIArgs(kNormal)));
        if (c.task > 0) {
            // The first task completes: the header moves on at once, the count of it is gone.
            for (int i = 0; i < 300 && Data().GetSeasonTaskIndex(kNormal) == 0; ++i) testenv::Step(1);
            // The loop above stops on the first frame with a new index, so these checks see the
            // moment between two tasks. In the second case 13 - 5 = 8 medals are still to be
            // placed.
            EXPECT_EQ(Data().GetSeasonTaskIndex(kNormal), 1);
            EXPECT_EQ(Data().GetSeasonCollectCount(kNormal), 0);
            EXPECT_EQ(Data().GetSeasonCollectShowCount(kNormal), c.shown - c.targets[0]);
            // The header shows the index plus one.
            EXPECT_EQ(Text(V::kTaskTxt), "2");
            EXPECT_TRUE(Mgr().GetCtrl(UIId::Season)->IsBusy);  // the completion still plays
        }
        // The opening is over only when every completion has played, hence the long limit.
        ASSERT_TRUE(WaitOpen(UIId::Season, 900));
        EXPECT_EQ(Data().GetSeasonTaskIndex(kNormal), c.task);
        EXPECT_EQ(Data().GetSeasonCollectCount(kNormal), c.count);
        EXPECT_EQ(Data().GetSeasonCollectShowCount(kNormal), c.show);
        EXPECT_EQ(Text(V::kCollectProTxt), std::to_string(c.count) + "/" + std::to_string(c.targets[static_cast<size_t>(c.task)]));
        // The bar's image runs from 0.04 when empty to 0.945 when full. For 5 of 8 that is 0.625 x
        // 0.905 + 0.04 = 0.6056.
        const float fill = static_cast<float>(c.count) / static_cast<float>(c.targets[static_cast<size_t>(c.task)]) * 0.905f + 0.04f;
        EXPECT_NEAR(Season()->node()->Find(V::kCollectPro)->GetComponent<ui::Image>()->fillAmount(), fill, 1e-3);
        // Rows up to and including the current task are checked, so in the third case only row 0,
        // which must look current and offer nothing.
        for (int k = 0; k <= c.task; ++k) {
            UISeasonNodeInfo* row = Row(k);
            EXPECT_EQ(row->TaskImg->sprite(), k < c.task ? row->PreTaskSp : row->CurTaskSp) << k;
            // The current row's line stays at 0 even with medals counted; partial progress shows
            // only in the header bar.
            EXPECT_FLOAT_EQ(row->Pro->fillAmount(), k < c.task ? 1.0f : 0.0f) << k;
            // Done tasks' free rewards are claimable; the premium ones wait for the pass.
            EXPECT_FLOAT_EQ(row->FreeClaimBtn->localScale().x, k < c.task ? 1.0f : 0.0f) << k;
            EXPECT_FLOAT_EQ(row->PremiumClaimBtn->localScale().x, 0.0f) << k;
        }
        // Counting blocks input while it plays. A block left over here would freeze the whole
        // interface after the pass closes.
        EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
        CloseSeason();
    }
}

TEST_F(SeasonPassTest, WithoutACycleThePassShowsNoRowsClaimsNothingAndSaysAllIsDone) {
    // The shipped table has no track.
    Data().SetSeasonState(kNormal, 1);
    // Medals wait to be counted, but there is no task to count them into. The checks below expect
    // all 30 to stay waiting and none to be lost.
    Data().SetSeasonCollectShowCount(kNormal, 30);
    const int coins = Count(PropType::Coin);
    OpenSeason();
    EXPECT_FALSE(Active(Season()->node()->Find(V::kCollectProBtn)));
    EXPECT_TRUE(Active(Season()->node()->Find(V::kCollectProDescTxt)));
    // The rows exist without a track, so they have to be hidden one by one.
    for (const auto& row : Season()->Nodes()) EXPECT_FALSE(Active(row->node()));
    // No visible row can be tapped, so both entry points are called directly. They must cope with
    // an index that has no task behind it.
    Season()->ClaimNodeReward(0, true);
    Season()->OnNodeRewardClick(0, true);
    EXPECT_EQ(Count(PropType::Coin), coins);
    EXPECT_EQ(Data().GetSeasonCollectShowCount(kNormal), 30);
    EXPECT_EQ(Data().GetSeasonCollectCount(kNormal), 0);
    CloseSeason();
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
}

TEST_F(SeasonPassTest, TheListMakesTwentyFiveRowsAndGrowsWithOneSeparatorFewerThanRows) {
    // Task index 2 is current and the fixture track has 8 tasks, which is why the limit 8 appears
    // in the checks below.
    fx::RunSeasonPass(2, 0, 0);
    OpenSeason();
    // The rows are made ahead of need: 25 exist for 8 tasks, and the spare ones are inactive.
    ASSERT_EQ(Season()->Nodes().size(), 25u);
    EXPECT_EQ(Season()->Seperators().size(), 24u);
    for (int k = 0; k < 25; ++k) EXPECT_EQ(Active(Row(k)->node()), k < 8) << k;
    for (size_t k = 0; k < 24; ++k) EXPECT_EQ(Active(Season()->Seperators()[k]->node()), k < 8) << k;
    // The lines join neighbouring rows, so the first row has none above and the last shown row,
    // index 7, has none below.
    EXPECT_FALSE(Active(Row(0)->TopLine->node()));
    EXPECT_TRUE(Active(Row(0)->BottomLine->node()));
    EXPECT_FALSE(Active(Row(7)->BottomLine->node()));
    EXPECT_FLOAT_EQ(Row(2)->TopLine->fillAmount(), 1.0f);  // the current task's lines
    EXPECT_FLOAT_EQ(Row(1)->TopLine->fillAmount(), 0.0f);
    EXPECT_EQ(Row(3)->TaskTxt->text(), "4");
    // Rows hang from the top of the list, 20 below its edge; the current one is centred.
    const float h = Season()->NodeHeight();
    EXPECT_FLOAT_EQ(ui::RectTransform::Of(Row(3)->node())->anchoredPosition().y, -20 - 3 * h);
    // Separator k sits at the lower edge of row k, so the first one is a full row height below the
    // 20 margin.
    EXPECT_FLOAT_EQ(Season()->Seperators()[0]->anchoredPosition().y, -20 - h);
    auto* content = Season()->node()->Find(V::kTasksRect)->GetComponent<ui::RectTransform>();
    // Eight rows plus a margin of 20 at the top and 20 at the bottom.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 8 * h + 40);
    const float V_ = Season()->ViewportHeight();
    // Row 2 spans 2h to 3h below the margin, so its middle is 20 + 2.5h; taking off half the
    // viewport centres it. The clamp keeps the list from scrolling past either end.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, std::clamp(20 + h * 2.5f - V_ / 2, 0.0f, 8 * h + 40 - V_));
    CloseSeason();

    // 30 tasks exceed the 25 rows already made, so this opening has to grow the list. The content
    // pointer from the first opening is used again below, which relies on the closed view keeping
    // its nodes.
    fx::RunSeasonPass(29, 0, 0, 30);
    OpenSeason();
    ASSERT_EQ(Season()->Nodes().size(), 30u);
    // The five added rows bring four separators: 24 + 4 = 28.
    ASSERT_EQ(Season()->Seperators().size(), 28u);
    for (size_t k = 0; k < 28; ++k) EXPECT_TRUE(Active(Season()->Seperators()[k]->node())) << k;
    EXPECT_FALSE(Active(Row(0)->TopLine->node()));
    EXPECT_TRUE(Active(Row(29)->TopLine->node()));
    // Index 29 is now the last row. Index 28 has a neighbour below and keeps its line.
    EXPECT_FALSE(Active(Row(29)->BottomLine->node()));
    EXPECT_TRUE(Active(Row(28)->BottomLine->node()));
    // The last task at the bottom of the list: the scroll stops at the end.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 30 * Season()->NodeHeight() + 40 - Season()->ViewportHeight());
    CloseSeason();
}

TEST_F(SeasonPassTest, ADragThatStartsOnARewardScrollsTheListAndClaimsNothing) {
    // Task 0 is done, so its free claim button is showing and a plain tap on it would credit the
    // reward.
    fx::RunSeasonPass(1, 0, 0);
    OpenSeason();
    ScrollTop();
    EXPECT_GT(Season()->ViewportHeight(), 400.0f);
    auto* content = Season()->node()->Find(V::kTasksRect)->GetComponent<ui::RectTransform>();
    const float y = content->anchoredPosition().y;
    const int coins = Count(PropType::Coin);
    eng::Node* claim = Row(0)->FreeClaimBtn.get();
    // Press and release both belong to one gesture that begins on the button, 200 units long in 8
    // moves. The list must take it over, or the release would count as a click.
    ui::DragPoints(ui::NodeCenter(claim), ui::NodeCenter(claim) + eng::Vec2{0, 200}, 8);
    testenv::Step(1);
    // Half of the 200 units is enough to prove scrolling; the exact travel is not pinned.
    EXPECT_GT(content->anchoredPosition().y, y + 100);
    EXPECT_EQ(Count(PropType::Coin), coins);
    EXPECT_FALSE(Data().IsSeasonAwardTaken(kNormal, 0, true));
    CloseSeason();
}

TEST_F(SeasonPassTest, EachRewardKindIsCreditedOnceAndShownTheWayItFlies) {
    // Tasks 0 to 5 are done and task 6 is current. The premium pass is granted before opening, so
    // both sides of the done rows can be claimed from the start.
    fx::RunSeasonPass(6, 0, 0);
    SeasonPass::GrantPremium(kNormal);
    OpenSeason();
    ScrollTop();
    // Baselines for the whole test. The later sums add up from here: 100 coins from the first
    // claim, then 150 from the box.
    const int coins = Count(PropType::Coin), bombs = Count(PropType::MatchPropBomb), same = Count(PropType::MatchPropSame);

    // Coins: credited, then flown from the icon's screen point.
    Tap(Row(0)->FreeClaimBtn.get());
    // The credit is there one frame after the tap, while the coins still fly. Closing the flight
    // early therefore cannot lose the reward.
    EXPECT_EQ(Count(PropType::Coin), coins + 100);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::CoinAdd));
    const eng::Vec3 icon = Row(0)->FreeProp()->PropIconImg->node()->position();
    // The flight starts from a screen point with z 0, not from the icon's world position, so the
    // test makes the same conversion.
    const eng::Vec2 screen = ui::WorldToScreenPoint(nullptr, {icon.x, icon.y});
    const UIArgs& coinArgs = Mgr().GetCtrl(UIId::CoinAdd)->LastOpenArgs();
    EXPECT_EQ(UIArg<eng::Vec3>(coinArgs, 0), (eng::Vec3{screen.x, screen.y, 0}));
    EXPECT_EQ(UIArg<int>(coinArgs, 1), 100);
    EXPECT_TRUE(Data().IsSeasonAwardTaken(kNormal, 0, true));
    EXPECT_TRUE(Active(Row(0)->FreeAwardMark.get()));
    EXPECT_FLOAT_EQ(Row(0)->FreeClaimBtn->localScale().x, 0.0f);
    // Waits until the flight has closed, so it is not in the way of the next taps and the later
    // check that no flight opened means something.
    for (int i = 0; i < 300 && Mgr().IsUIOpen(UIId::CoinAdd); ++i) testenv::Step(1);
    // A second tap on a taken reward only explains it.
    Season()->OnNodeRewardClick(0, true);
    EXPECT_EQ(Count(PropType::Coin), coins + 100);
    EXPECT_EQ(Text(V::kUiAwrdDetailDescTxt), LanguageMgr::Instance().GetText("SeasonCollectedDesc"));

    // A booster floats up 50 units from 50 above its icon and fades out.
    Tap(Row(1)->FreeClaimBtn.get());
    // Already credited while the floater is still at its start; the animation is display only.
    EXPECT_EQ(Count(PropType::MatchPropBomb), bombs + 1);
    UIItemPropInfo* floater = Season()->ShowAwardPropObj.get();
    EXPECT_EQ(floater->Kind, PropType::MatchPropBomb);
    EXPECT_EQ(floater->Count, 1);
    auto* rt = ui::RectTransform::Of(floater->node());
    // Read one frame after the tap, when the floater has not yet moved. The later check allows
    // only 0.01 around start + 50.
    const float start = rt->anchoredPosition().y;
    auto* group = floater->node()->GetComponent<ui::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // 70 frames are about 1.2 seconds, longer than both the rise and the fade.
    testenv::Step(70);
    EXPECT_NEAR(rt->anchoredPosition().y, start + 50, 0.01);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

    // A box: its contents credited once, then shown by the box opening.
    Tap(Row(1)->PremiumClaimBtn.get());
    // The box holds 150 coins and one bomb. With the booster claimed before it, that makes two
    // bombs.
    EXPECT_EQ(Count(PropType::Coin), coins + 100 + 150);
    EXPECT_EQ(Count(PropType::MatchPropBomb), bombs + 2);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::GetExtendBox));
    const UIArgs& boxArgs = Mgr().GetCtrl(UIId::GetExtendBox)->LastOpenArgs();
    EXPECT_EQ(UIArg<PropType>(boxArgs, 0), PropType::ExtendBox);
    // The box screen gets the same list that was credited. It must only show it, or the contents
    // would count twice.
    EXPECT_EQ(UIArg<std::vector<RewardItem>>(boxArgs, 1), fx::SeasonPassTasks()[1].PremiumBoxAwards);
    Season()->ClaimNodeReward(1, false);  // a taken reward is not credited again
    EXPECT_EQ(Count(PropType::Coin), coins + 100 + 150);
    Mgr().CloseImmediately(UIId::GetExtendBox);
    testenv::Step(1);

    // No free reward (a count of 0): nothing credited, the reward is marked taken.
    const int before = Count(PropType::Coin);
    // The claim button shows for a zero reward as well, and the tap has to settle it, or the row
    // would keep offering a claim.
    Tap(Row(2)->FreeClaimBtn.get());
    EXPECT_TRUE(Data().IsSeasonAwardTaken(kNormal, 2, true));
    EXPECT_EQ(Count(PropType::Coin), before);
    EXPECT_EQ(Count(PropType::MatchPropSame), same);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::CoinAdd));

    // A later task is never claimed, with or without the pass.
    Season()->ClaimNodeReward(6, true);
    // Index 6 is the current, unfinished task. Claims are open only for indexes below the current
    // one.
    EXPECT_FALSE(Data().IsSeasonAwardTaken(kNormal, 6, true));

    const auto sent = analytics->Events("gold_ticket_reward");
    // Four claims went through: row 0 free, row 1 free, row 1 premium and row 2 free. The zero
    // reward sends an event too, while the repeated and refused claims send none.
    ASSERT_EQ(sent.size(), 4u);
    // Comparing the dumped text pins the key names and whether values are numbers or strings. The
    // doubled braces are escapes for literal ones in the format.
    EXPECT_EQ(sent[0]["properties"].dump(),
              Fmt(R"({{"collection_type":"SeasonMedal","activity_name":1,"dungeon_id":{0},"collection_index":1,"play_day_count":{1}}})",
                  Data().GetMaxLevel(), ActivityMgr::Instance().GetSeasonDay(kNormal)));
    // The event counts tasks from 1, so row index 2 is sent as 3.
    EXPECT_EQ(sent[3]["properties"]["collection_index"], 3);
    CloseSeason();
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
}

TEST_F(SeasonPassTest, ThePassBoughtWhileOpenShowsTheClaimButtonsAndAfterClosingIsGrantedCentrallyOnce) {
    // Tasks 0 and 1 are done, so their premium rewards lack nothing but the pass.
    fx::RunSeasonPass(2, 0, 0);
    OpenSeason();
    ScrollTop();
    // Without the pass a done premium reward asks for it, and the claim stays hidden.
    Tap(Row(0)->PremiumAwardBtn.get());
    EXPECT_TRUE(Active(Season()->node()->Find(V::kUiAwrdDetailDescTxt)));
    EXPECT_EQ(Text(V::kUiAwrdDetailDescTxt), LanguageMgr::Instance().GetText("SeasonBuyDesc"));
    EXPECT_FALSE(Data().IsSeasonAwardTaken(kNormal, 0, false));
    EXPECT_TRUE(Active(Row(0)->Lock.get()));
    EXPECT_EQ(Text(V::kGetPremiumTxt), Fmt("{0} {1}", CommodityInfoMgr::Instance().GetCurrencyCode(StorePackage::PremiusPass),
                                          CommodityInfoMgr::Instance().GetPriceStr(StorePackage::PremiusPass)));

    // The tap only opens the store's sheet. Nothing is granted until Buy completes the purchase.
    Tap(Season()->node()->Find(V::kGetPremiumBtn));
    ASSERT_TRUE(device->Store().IsSheetOpen());
    device->Store().Buy();
    // The purchase result may take some frames to arrive, so the loop gives it up to half a
    // second.
    for (int i = 0; i < 30 && !Data().IsSeasonPremium(kNormal); ++i) testenv::Step(1);
    EXPECT_TRUE(Data().IsSeasonPremium(kNormal));
    EXPECT_EQ(Data().GetSeasonPremiumBuyCount(kNormal), 1);
    EXPECT_TRUE(GrantedForTwoDays());
    EXPECT_TRUE(SDKInterface::GetPendingPurchaseRewards().empty());  // the pass claimed it
    EXPECT_FALSE(Active(Season()->node()->Find(V::kGetPremiumBtn)));
    // With the buy button gone, the time left moves to the place for pass owners.
    EXPECT_FLOAT_EQ(Season()->node()->Find(V::kTimeLeftRect)->GetComponent<ui::RectTransform>()->anchoredPosition().y, 93.0f);
    // The locks go from unfinished rows as well, but claim buttons appear only on the two done
    // ones.
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(Row(k)->PremiumClaimBtn->localScale().x, k < 2 ? 1.0f : 0.0f) << k;
        EXPECT_FALSE(Active(Row(k)->Lock.get()));
    }
    const auto pay = analytics->Events("gold_ticket_pay");
    ASSERT_EQ(pay.size(), 1u);
    // The current task, index 2, counted from 1.
    EXPECT_EQ(pay[0]["properties"]["collection_index"], 3);
    EXPECT_EQ(pay[0]["properties"]["pay_gold_ticket_count"], true);
    // Now a tap claims at once.
    const int coins = Count(PropType::Coin);
    // The same button that explained the missing pass above now credits the 300 coins.
    Tap(Row(0)->PremiumAwardBtn.get());
    EXPECT_EQ(Count(PropType::Coin), coins + 300);
    CloseSeason();
    for (int i = 0; i < 300 && Mgr().IsUIOpen(UIId::CoinAdd); ++i) testenv::Step(1);

    // Paid after the pass closed: the store grants it, once, and the home shows it as credited.
    fx::RunSeasonPass(2, 0, 0);
    // Both traces of the first purchase are cleared, so the second grant is measured alone. The
    // buy count is not reset, which is why it reads 2 further down.
    Data().SetSeasonPremium(kNormal, false);
    Data().ClearLimit(PropType::LimitDoubleMedal);
    OpenSeason();
    ScrollTop();
    Tap(Season()->node()->Find(V::kGetPremiumBtn));
    ASSERT_TRUE(device->Store().IsSheetOpen());
    // Closed with the sheet still up, so no open pass is there to take the result when it arrives.
    CloseSeason();
    device->Store().Buy();
    testenv::Step(30);
    EXPECT_TRUE(Data().IsSeasonPremium(kNormal));
    EXPECT_EQ(Data().GetSeasonPremiumBuyCount(kNormal), 2);
    EXPECT_TRUE(GrantedForTwoDays());
    const std::vector<RewardItem> granted{{PropType::LimitDoubleMedal, 2880}};
    // Unlike the purchase made while open, this reward stays pending: already credited, but not
    // yet shown to the player.
    EXPECT_EQ(SDKInterface::GetPendingPurchaseRewards(), granted);
    EXPECT_EQ(analytics->Events("gold_ticket_pay").size(), 1u);  // the pass's own event only
    // Opening the home again makes it look for pending rewards and show them in the award popup.
    Mgr().CloseImmediately(UIId::Main);
    Mgr().OpenImmediately(UIId::Main, MakeUIArgs(false, false));
    for (int i = 0; i < 60 && !Mgr().IsUIOpen(UIId::GetAward); ++i) testenv::Step(1);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::GetAward));
    auto* popup = dynamic_cast<UIGetAwardsView*>(Mgr().GetCtrl(UIId::GetAward)->GetView());
    // A credited popup only displays its rewards. The last check proves it: the end time is still
    // two days off, not four.
    EXPECT_TRUE(popup->Credited());
    EXPECT_EQ(popup->Rewards(), granted);
    EXPECT_TRUE(GrantedForTwoDays());
}

TEST_F(SeasonPassTest, TheDetailBubbleLaysOutBoxesInOneOrTwoRowsAndMirrorsBySide) {
    fx::RunSeasonPass(0, 0, 0);
    OpenSeason();
    auto size = [this] { return Season()->node()->Find(V::kBubbleRect)->GetComponent<ui::RectTransform>()->sizeDelta(); };
    // The bubble keeps its item widgets and hides the spare ones, so the list's size says nothing;
    // entries can also be null.
    auto shown = [](const auto& list) {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& r) { return r && r->node()->activeSelf(); }));
    };
    eng::Node* root = Season()->node()->Find(V::kUiAwardDetailRootRect);
    eng::Node* detail = Season()->node()->Find(V::kUiAwardDetailRect);

    Season()->OnNodeRewardClick(3, true);  // five items: 3 + 2
    // Each column is 90 wide with 35 added: 3 x 90 + 35 = 305. One row is 125 high and a second
    // adds 70, giving 195.
    EXPECT_EQ(size(), (eng::Vec2{305, 195}));
    EXPECT_EQ(shown(Season()->DetailProps()), 5);
    EXPECT_EQ(shown(Season()->DetailPluses()), 4);
    EXPECT_FALSE(Active(Season()->node()->Find(V::kUiAwrdDetailDescTxt)));
    // The free side mirrors the bubble by a negative x scale; the premium side further down keeps
    // 1.
    EXPECT_FLOAT_EQ(detail->localScale().x, -1.0f);
    // The row's place in the viewport decides whether the bubble opens up or down, so the test
    // asks the view and expects the matching layout.
    const bool upward = Season()->_nodeViewportRatio(3) >= 0.5f;
    EXPECT_FLOAT_EQ(detail->localScale().y, upward ? -1.0f : 1.0f);
    // Item 3 is the second row's first: x = 0.5 x 90 - 50, one row of 70 below the first.
    auto* item3 = ui::RectTransform::Of(Season()->DetailProps()[3]->node());
    EXPECT_FLOAT_EQ(item3->anchoredPosition().x, -5.0f);
    // 105 is one and a half rows of 70, measured from a top edge that depends on the direction.
    EXPECT_FLOAT_EQ(item3->anchoredPosition().y, (upward ? 172.5f : -32.5f) - 105.0f);
    testenv::Step(20);
    EXPECT_NEAR(root->localScale().x, 0.7f, 1e-4);

    Season()->OnNodeRewardClick(4, false);  // four items: one row
    // 4 x 90 + 35 = 395 wide, in the height of one row.
    EXPECT_EQ(size(), (eng::Vec2{395, 125}));
    EXPECT_EQ(shown(Season()->DetailProps()), 4);
    EXPECT_EQ(shown(Season()->DetailPluses()), 3);
    EXPECT_FLOAT_EQ(detail->localScale().x, 1.0f);
    // Half an item, 45, plus the two offsets gives -262.5 for the first item.
    EXPECT_FLOAT_EQ(ui::RectTransform::Of(Season()->DetailProps()[0]->node())->anchoredPosition().x, 45 + 52.5f - 360);

    // A plain reward explains itself; the next press anywhere hides the bubble.
    Season()->OnNodeRewardClick(5, false);
    EXPECT_TRUE(Active(Season()->node()->Find(V::kUiAwrdDetailDescTxt)));
    // The widgets of the box shown before must be hidden again, or they would cover the text.
    EXPECT_EQ(shown(Season()->DetailProps()), 0);
    // This task is neither done nor is the pass owned, so the text names both. A done task without
    // the pass got SeasonBuyDesc, a taken reward SeasonCollectedDesc.
    EXPECT_EQ(Text(V::kUiAwrdDetailDescTxt), LanguageMgr::Instance().GetText("SeasonCollectAndBuyDesc"));
    // Press and release fall in separate frames so that each is seen as its own input.
    eng::Input::InjectPress({10, 10});
    testenv::Step(1);
    eng::Input::InjectRelease({10, 10});
    testenv::Step(1);
    EXPECT_FALSE(Active(root));
    CloseSeason();
}

TEST_F(SeasonPassTest, HidingChecksTheTrackWithoutStartingTheNextAndRefreshesTheHome) {
    fx::RunSeasonPass(3, 0, 0);
    SeasonConfig track = fx::SeasonPassTrack();
    track.Loop = true;  // an automatic start would begin the next cycle
    // Replaces the fixture's table with the looping track before the view reads it.
    ConfigMgr::Instance().SetSeasonTableForTest({track});
    int refreshes = 0;
    // The handler captures a local by reference, so it must be unregistered before the test ends.
    ZEventSystem::Regist(EventType::RefreshSeasonEntryState, this, ZeventHandler(this, [&refreshes](const EventArgs&) { ++refreshes; }));
    OpenSeason();
    // The season runs out while the pass is open. Set before the opening, it could be noticed then
    // and not by the hide.
    Data().SetSeasonEndTime(kNormal, kNow.AddSeconds(-1));
    CloseSeason();
    ZEventSystem::Unregist(EventType::RefreshSeasonEntryState, this);
    EXPECT_EQ(refreshes, 1);
    // State and task index are both back at 0. A new cycle started by the check would have left
    // the state running.
    EXPECT_EQ(Data().GetSeasonState(kNormal), 0);
    EXPECT_EQ(Data().GetSeasonTaskIndex(kNormal), 0);
    EXPECT_FALSE(Open(UIId::Season));
}

TEST_F(SeasonPassTest, ADamagedTakenPairReadsAsNotTakenWithOneErrorAndTheOthersKept) {
    // Pairs are split by underscores, one per task, each free,premium. "2,1" is damaged because 2
    // is no valid mark, and "x" is no pair at all. The text is stored before the first read.
    eng::PrefStore::Get().SetString(PlayerDataMgr::SeasonKeyName(PlayerDataKey::SeasonAwardState, kNormal), "1,0_2,1_x_0,1");
    testenv::LogCapture log;
    EXPECT_TRUE(Data().IsSeasonAwardTaken(kNormal, 0, true));
    EXPECT_FALSE(Data().IsSeasonAwardTaken(kNormal, 0, false));
    // A damaged pair is dropped whole: the valid 1 in "2,1" does not survive either.
    EXPECT_FALSE(Data().IsSeasonAwardTaken(kNormal, 1, true));
    EXPECT_FALSE(Data().IsSeasonAwardTaken(kNormal, 1, false));
    EXPECT_FALSE(Data().IsSeasonAwardTaken(kNormal, 2, true));
    // Damaged pairs keep their place, so "0,1" still belongs to task 3.
    EXPECT_TRUE(Data().IsSeasonAwardTaken(kNormal, 3, false));
    // Six reads give a single line that covers both damaged pairs, so the log is not filled by
    // every query.
    EXPECT_EQ(log.Count("PlayerDataMgr._readSeasonAwardState failed, 2 damaged pairs"), 1);
    Data().SetSeasonAwardTaken(kNormal, 2, false);
    // The write stores the repaired list: task 1 becomes 0,0 and task 2 gets its new premium mark,
    // while tasks 0 and 3 are unchanged.
    EXPECT_EQ(Data().GetSeasonString(PlayerDataKey::SeasonAwardState, kNormal), "1,0_0,0_0,1_0,1");
}

}  // namespace
