// The pre-level booster selector and timed-grant row, the booster purchase popup, the level
// start popup (its retry form inside a level), the booster descriptions and the fail screens,
// over a level in play with its HUD.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/ConfigMgr.h"
#include "core/ExtensionUtil.h"
#include "core/LanguageMgr.h"
#include "engine/core/DateTime.h"
#include "engine/core/Files.h"
#include "engine/ui/Image.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/ui/PopupFixture.h"
#include "ui/CombackBubbleInfo.h"
#include "ui/GuideHole.h"
#include "ui/UIBuyPropView.h"
#include "ui/UIFailView.h"
#include "ui/UIGameSettingView.h"
#include "ui/UILevelView.h"
#include "ui/UIMatchView.h"
#include "ui/UIPlaceholders.h"
#include "ui/UIPrePropSelector.h"
#include "ui/UIPropDescriptionView.h"

namespace {

using popuptest::PopupTest;
using LV = UILevelViewBinding;
using FV = UIFailViewBinding;
using BP = UIBuyPropViewBinding;

// Opens the level popup and the fail screen over a level in play and reaches into their booster
// selectors directly. Helpers set exact stocks, and one swaps in a work folder with a gold level,
// which TearDown undoes.
class PreLevelTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        Play();
        // Above the lock that ends after shown level 4, so the selectors respond to taps unless a
        // test lowers the number.
        Data().ShownLevel = 30;
    }
    UILevelView* Level() { return ViewOf<UILevelView>(UIId::Level); }
    // Both screens own a panel with selectors of their own. Any id other than Level is taken as
    // the fail screen, so the matching screen has to be open before the call.
    UIPrePropSelector* Sel(UIId id, PreGameProp kind) {
        if (id == UIId::Level) return Level()->Panel().Selector(kind);
        return ViewOf<UIFailView>(UIId::Fail)->Panel().Selector(kind);
    }
    // A missing node counts as not shown, so these checks can be made without a null test first.
    static bool On(const eng::Ref<eng::Node>& n) { return n && n->activeSelf(); }
    static bool On(eng::Node* n) { return n && n->activeSelf(); }
    void TapSel(UIPrePropSelector* s) {
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(eng::ui::TapNode(s->node()));
        testenv::Step(1);
    }
    // AddProp works with differences, so the wanted count is turned into one: from 3 to 1 it adds
    // -2, and setting the current count again adds 0.
    void SetStock(PropType kind, int n) { Data().AddProp(kind, n - Data().GetPropCount(kind), ResourceChangeReason::InitGet); }
    void SetCoins(int n) { SetStock(PropType::Coin, n); }
    void TearDown() override {
        // _oldWork is filled only by UseGoldLevelTwo, so for the other tests the work folder is
        // left alone.
        if (!_oldWork.empty()) eng::WorkFolder::SetRoot(_oldWork);
    }
    // Level 2's gold level is the fixture's file 20001 until it was played once.
    int UseGoldLevelTwo() {
        const char* fixtures = std::getenv("BG_TEST_FIXTURES");
        // Without the fixture folder the result is 0, which no gold level has here; the callers
        // assert a positive id and stop at that point.
        if (!fixtures) return 0;
        // The old root must be saved before it is replaced, as TearDown has no other way back. The
        // files are copied to a temporary folder, so the fixtures themselves are not used as the
        // work folder.
        _oldWork = eng::WorkFolder::Root();
        const auto work = testenv::TempDir("work");
        eng::WorkFolder::SetRoot(work);
        std::filesystem::copy(std::filesystem::path(fixtures) / "goldlevels", work,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // Level 2 is put on the list and the reference cleared before the lookup, so the id
        // returned belongs to this set-up.
        ConfigMgr::Instance().SetRefLevelListForTest(0, {2});
        ConfigMgr::Instance().ClearLevelReference();
        return ConfigMgr::Instance().GetRefLevelId(2);
    }
    // The work folder root to go back to; empty means that it was never changed.
    std::filesystem::path _oldWork;
};

// ---- The selector ----

TEST_F(PreLevelTest, SelectorsAreLockedUpToShownLevelFour) {
    // With stock in hand, a tap on an unlocked selector selects it. At zero it would open the
    // purchase popup, and the check of IsSelected could not tell locked from unlocked.
    SetStock(PropType::PropPreBall3, 3);
    // The two sides of the limit: at 4 the back icon shows and the tap does nothing, at 5 the
    // booster's icon shows and the tap selects. The number is set before the popup opens.
    for (int shown : {4, 5}) {
        SCOPED_TRACE(shown);
        Data().ShownLevel = shown;
        ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(12, false)));
        UIPrePropSelector* s = Sel(UIId::Level, PreGameProp::Ball3);
        EXPECT_EQ(On(s->icon_back->node()), shown == 4);
        EXPECT_EQ(On(s->icon->node()), shown == 5);
        TapSel(s);
        EXPECT_EQ(s->IsSelected(), shown == 5);
        CloseSettled(UIId::Level);
    }
}

TEST_F(PreLevelTest, SelectorsShowTheStockAndToggleOrOfferAPurchase) {
    // The stock decides what a tap does: with 3 it switches the selection on and off, with 0 it
    // opens the purchase popup for that booster.
    SetStock(PropType::PropPreBall3, 3);
    SetStock(PropType::PropPreRocket, 0);
    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(12, false)));
    UIPrePropSelector* ball = Sel(UIId::Level, PreGameProp::Ball3);
    EXPECT_EQ(ball->num_txt->text(), "3");
    EXPECT_TRUE(On(ball->num_txt->node()));
    EXPECT_FALSE(On(ball->add_go));
    TapSel(ball);
    EXPECT_TRUE(ball->IsSelected());
    EXPECT_TRUE(On(ball->select_go));
    // The selection mark takes the place of the number, so the two are not shown together.
    EXPECT_FALSE(On(ball->num_txt->node()));
    TapSel(ball);
    EXPECT_FALSE(ball->IsSelected());

    UIPrePropSelector* rocket = Sel(UIId::Level, PreGameProp::Rocket);
    EXPECT_TRUE(On(rocket->add_go));
    TapSel(rocket);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::BuyProp));
    const UIArgs& args = Mgr().GetCtrl(UIId::BuyProp)->LastOpenArgs();
    // Only the booster is passed, without a difficulty. The purchase popup therefore has no look
    // to go by on this route and keeps the one it last had.
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(UIArg<PropType>(UIId::BuyProp, args, 0), PropType::PropPreRocket);
}

TEST_F(PreLevelTest, ATimedGrantSelectsTheBoosterAndCountsDownUntilItEnds) {
    // The stock of 2 lies beneath the timed grant and must come out untouched when the grant has
    // ended.
    SetStock(PropType::PropPreRocket, 2);
    Data().AddProp(PropType::LimitPropPreRocket, 2, ResourceChangeReason::InitGet);  // minutes
    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(12, false)));
    UIPrePropSelector* s = Sel(UIId::Level, PreGameProp::Rocket);
    EXPECT_TRUE(s->IsLimited());
    EXPECT_TRUE(s->IsSelected());
    EXPECT_TRUE(On(s->limit_time_go));
    const std::string t = s->limit_time_txt->text();
    // Both texts are right, since a second of the two minutes may already have gone while the
    // popup opened.
    EXPECT_TRUE(t == "02:00" || t == "01:59") << t;
    TapSel(s);
    EXPECT_TRUE(s->IsSelected());  // taps change nothing while the grant runs

    // The jump leaves 120 - 60 = 60 s. The text is read 70 frames later, more than a second at 60
    // frames a second, and must by then be under a minute.
    eng::DeviceClock::SetFake(platformtest::kStart.AddSeconds(60));
    testenv::Step(70);
    EXPECT_EQ(s->limit_time_txt->text().substr(0, 3), "00:");
    // 125 s is 5 s past the end of the grant. The selection it had made goes with it, and the
    // plain stock number returns.
    eng::DeviceClock::SetFake(platformtest::kStart.AddSeconds(125));
    testenv::Step(70);
    EXPECT_FALSE(s->IsLimited());
    EXPECT_FALSE(s->IsSelected());
    EXPECT_EQ(s->num_txt->text(), "2");
}

TEST(PreLevelTimeTest, CountdownsOfSelectorsAndTimedEntries) {
    // One duration with its text on a selector and in the row of timed entries. The two agree
    // below an hour and part above it.
    struct Case {
        double seconds;
        const char* selector;
        const char* entry;
    };
    // 59:59 is the last value without hours. 3909 s then reads 01:05:09 on a selector but 1h5,
    // unpadded and without seconds, in the row. 25 hours show as 01 on the selector, 25 - 24,
    // while the row counts on to 25h0. A negative rest reads as zero in both.
    const Case cases[] = {{59 * 60 + 59, "59:59", "59:59"},
                          {3600 + 5 * 60 + 9, "01:05:09", "1h5"},
                          {25 * 3600, "01:00:00", "25h0"},
                          {-30, "00:00", "00:00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(UIPrePropSelector::FormatLimitTime(c.seconds), c.selector) << c.seconds;
        EXPECT_EQ(UILimitPropInfo::FormatRemainTime(c.seconds), c.entry) << c.seconds;
    }
}

TEST_F(PreLevelTest, RunningTimedBoostersSlideInAndOutOfTheRow) {
    Data().AddProp(PropType::LimitMatchPropBomb, 10, ResourceChangeReason::InitGet);
    Data().AddProp(PropType::LimitDoubleStar, 60, ResourceChangeReason::InitGet);
    Data().AddProp(PropType::LimitPropPreBall3, 60, ResourceChangeReason::InitGet);  // its selector shows it
    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(12, false)));
    testenv::Step(60);
    // Two entries for three grants, because the pre-level one is left to its selector. The list is
    // kept so that the same two entries can be looked at after the first has run out.
    auto shown = Level()->Panel().ShownLimits();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->Kind(), PropType::LimitMatchPropBomb);
    // After 60 frames the entries have slid in: height 0, the first at 30 and the second 130
    // further on, at 160.
    EXPECT_EQ(ExtensionUtil::GetAnchoredPos(shown[0]->node()), (eng::Vec2{30, 0}));
    EXPECT_EQ(ExtensionUtil::GetAnchoredPos(shown[1]->node()), (eng::Vec2{160, 0}));
    const std::string t = shown[0]->TimeTxt->text();
    EXPECT_TRUE(t == "10:00" || t == "09:59") << t;
    // 11 minutes end the bomb's 10-minute grant but not the 60-minute one. The ended entry slides
    // up to 200 while the other stays at height 0.
    eng::DeviceClock::SetFake(platformtest::kStart.AddSeconds(11 * 60));
    testenv::Step(120);
    EXPECT_EQ(ExtensionUtil::GetAnchoredPos(shown[0]->node()).y, 200);
    EXPECT_EQ(ExtensionUtil::GetAnchoredPos(shown[1]->node()).y, 0);
}

// ---- The purchase popup ----

TEST_F(PreLevelTest, APackCostsItsPriceInCoinsOrOpensTheShop) {
    const int price = ConfigMgr::Instance().GetPropPrice(PropType::MatchPropBomb);
    // Pins the configured price, on which the 2999 and 3000 coins below depend: one coin short and
    // exactly enough.
    ASSERT_EQ(price, 3000);
    SetStock(PropType::MatchPropBomb, 1);
    platformtest::EventRecorder bought(EventType::OnRefreshMatchProp);
    SetCoins(2999);
    ASSERT_TRUE(OpenSettled(UIId::BuyProp, MakeUIArgs(PropType::MatchPropBomb, LevelDifficulty::Normal)));
    Tap(UIId::BuyProp, BP::kBuy);
    // A refused purchase changes neither coins nor stock and sends no refresh. The shop opens on
    // top, and the popup stays, so the player can buy after closing the shop.
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), 2999);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), 1);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::BuyProp));
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::Shop));
    const UIArgs& shop = Mgr().GetCtrl(UIId::Shop)->LastOpenArgs();
    EXPECT_EQ(UIArg<std::string>(UIId::Shop, shop, 0), "G1");
    EXPECT_EQ(UIArg<std::string>(UIId::Shop, shop, 1), "MatchProp");
    CloseSettled(UIId::Shop);
    EXPECT_TRUE(bought.got.empty());

    SetCoins(3000);
    Tap(UIId::BuyProp, BP::kBuy);
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), 0);
    // A pack holds three: 1 + 3 = 4. The whole purse of 3000 is spent, so having exactly the price
    // is enough.
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), 4);
    ASSERT_EQ(bought.got.size(), 1u);
    EXPECT_EQ(EventArg<PropType>(bought.got[0], 0), PropType::MatchPropBomb);
    EXPECT_TRUE(Closed(UIId::BuyProp));
}

TEST_F(PreLevelTest, ShopEntriesOfPreLevelBoostersFollowTheScene) {
    // An empty purse makes the buy button lead to the shop, whose open arguments are what this
    // test is after.
    SetCoins(0);
    ASSERT_TRUE(OpenSettled(UIId::BuyProp, MakeUIArgs(PropType::PropPreRocket)));
    Tap(UIId::BuyProp, BP::kBuy);
    const UIArgs& shop = Mgr().GetCtrl(UIId::Shop)->LastOpenArgs();
    EXPECT_EQ(UIArg<std::string>(UIId::Shop, shop, 0), "L2");  // tests run outside the game scene
    EXPECT_EQ(UIArg<std::string>(UIId::Shop, shop, 1), "PreProp");
    // The same booster with the flag set gives G6, where the popup opened outside the game scene
    // gave L2, so the entry depends on the scene as well as on the kind.
    EXPECT_EQ(std::string(UIBuyPropView::ShopArgs(PropType::PropPreRocket, true).first), "G6");
    EXPECT_EQ(std::string(UIBuyPropView::ShopArgs(PropType::ReviveTicket, true).first), "L");
}

TEST_F(PreLevelTest, ASelectorsPurchaseKeepsTheHardSkinOfTheLastOpen) {
    ASSERT_TRUE(OpenSettled(UIId::BuyProp, MakeUIArgs(PropType::MatchPropBomb, LevelDifficulty::Hard)));
    CloseSettled(UIId::BuyProp);
    // Opened as a selector does it, with the kind alone. The kind must follow the new arguments
    // while the hard skin stays from the opening before.
    ASSERT_TRUE(OpenSettled(UIId::BuyProp, MakeUIArgs(PropType::PropPreBall3)));
    auto* view = ViewOf<UIBuyPropView>(UIId::BuyProp);
    EXPECT_EQ(NodeOf(UIId::BuyProp, BP::kMain)->GetComponent<eng::ui::Image>()->sprite(), view->Skin.HardBg);
    EXPECT_EQ(view->Kind(), PropType::PropPreBall3);
}

// Guards the pause reasons against each other: closing the purchase popup may release only its own
// reason, or the board would take shots beneath the retry popup.
TEST_F(PreLevelTest, APurchaseOverTheRetryPopupKeepsTheShooterPaused) {
    // Pause, Replay: the level start popup stands over the board as the retry.
    Tap(UIId::Match, UIMatchViewBinding::kPauseBtn);
    ASSERT_TRUE(StepUntil([&] { return Mgr().IsUIOpen(UIId::GameSetting) && !Mgr().GetCtrl(UIId::GameSetting)->IsBusy; }));
    Tap(UIId::GameSetting, UIGameSettingViewBinding::kRetry);
    ASSERT_TRUE(StepUntil([&] { return Mgr().IsUIOpen(UIId::Level) && !Mgr().GetCtrl(UIId::Level)->IsBusy; }));
    // A booster with no stock: its purchase popup opens and is closed again.
    SetStock(PropType::PropPreMove3, 0);
    TapSel(Sel(UIId::Level, PreGameProp::Move3));
    ASSERT_TRUE(StepUntil([&] { return Mgr().IsUIOpen(UIId::BuyProp) && !Mgr().GetCtrl(UIId::BuyProp)->IsBusy; }));
    Tap(UIId::BuyProp, BP::kClose);
    ASSERT_TRUE(Closed(UIId::BuyProp));
    EXPECT_TRUE(Shooter().IsPaused);
    EXPECT_TRUE(Shooter().IsPaused.Has(PauseReason::PausePopup));
}

// ---- The level start popup ----

TEST_F(PreLevelTest, AGoldLevelNotYetPlayedTakesItsTitleGoalAndFile) {
    const int gold = UseGoldLevelTwo();
    ASSERT_GT(gold, 0);
    // Two stars on the ordinary level make the checks tell: the gold form must hide them, and the
    // ordinary form must show the second star but not the third.
    Data().SetLevelStars(2, 2);
    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(2, false)));
    auto& lang = LanguageMgr::Instance();
    EXPECT_EQ(Level()->GoldLevelId(), gold);
    EXPECT_EQ(TextOf(UIId::Level, LV::kTitle), lang.GetText("GoldLevel"));
    EXPECT_TRUE(Shown(UIId::Level, LV::kGoldBg));
    EXPECT_FALSE(Shown(UIId::Level, LV::kNormal));
    EXPECT_FALSE(On(NodeOf(UIId::Level, LV::kStar1)));
    const std::string goldGoal = TextOf(UIId::Level, LV::kGoal);
    EXPECT_FALSE(goldGoal.empty());
    EXPECT_EQ(TextOf(UIId::Level, LV::kGoldGoal), goldGoal);
    // Play switches to the game scene with the gold level's file.
    UIArgs launched;
    // Replaces the scene switch with a recorder that holds a reference to the local launched. It
    // has to be taken out again before that variable goes out of scope, since the hook belongs to
    // the class and not to this popup.
    UILevelView::SwitchToGame = [&](const UIArgs& a) { launched = a; };
    Tap(UIId::Level, LV::kPlay);
    ASSERT_TRUE(StepUntil([&] { return !launched.empty(); }));
    UILevelView::SwitchToGame = nullptr;
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::Level));
    // Both numbers travel: the gold file's id at index 1 picks the board, and the 2 at index 4
    // keeps the level the player is on.
    EXPECT_EQ(UIArg<int>("scene Game", launched, 1), gold);
    EXPECT_EQ(UIArg<int>("scene Game", launched, 4), 2);

    // Once the gold level is done the level is itself again.
    Data().AddGoldLevel(2);
    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(2, false)));
    EXPECT_EQ(Level()->GoldLevelId(), 0);
    EXPECT_EQ(TextOf(UIId::Level, LV::kTitle), "Level 2");
    EXPECT_TRUE(On(NodeOf(UIId::Level, LV::kStar2)));
    EXPECT_FALSE(On(NodeOf(UIId::Level, LV::kStar3)));
    EXPECT_NE(TextOf(UIId::Level, LV::kGoal), goldGoal);
}

TEST_F(PreLevelTest, ATutorialLevelPointsOutItsFreeBoosterOnce) {
    testenv::AnalyticsFile analytics;
    ASSERT_FALSE(Data().HasGuide(9));
    // With no stock, the booster can only be had through the tutorial's free use.
    SetStock(PropType::PropPreBall3, 0);
    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(17, false)));  // level 17 teaches the extra ball
    UIPrePropSelector* ball = Sel(UIId::Level, PreGameProp::Ball3);
    EXPECT_TRUE(ball->IsUnlimited());
    // The guide is marked as soon as the hint is shown, before the player has reacted, so an
    // abandoned hint does not come back.
    EXPECT_TRUE(Data().HasGuide(9));
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::GuideOk));
    const UIArgs& args = Mgr().GetCtrl(UIId::GuideOk)->LastOpenArgs();
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(UIArg<std::string>(UIId::GuideOk, args, 0), "GuidePreBall3");
    EXPECT_EQ(UIArg<eng::Vec2>(UIId::GuideOk, args, 1), (eng::Vec2{0, -300}));
    const auto holes = UIArg<std::vector<GuideHole>>(UIId::GuideOk, args, 2);
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(holes[0].Size, (eng::Vec2{200, 200}));
    EXPECT_EQ(holes[0].Shape, GuideMaskShape::Circle);
    EXPECT_TRUE(holes[0].HasArrow);
    EXPECT_FALSE(UIArg<bool>(UIId::GuideOk, args, 3, true));
    EXPECT_FALSE(UIArg<bool>(UIId::GuideOk, args, 5, true));
    // The hole's tap selects the booster and closes the hint.
    ASSERT_TRUE(StepUntil([&] { return !Mgr().GetCtrl(UIId::GuideOk)->IsBusy; }));
    // Calls the hole's own callback, the one a tap inside the hole is meant to run, once the hint
    // has stopped being busy.
    holes[0].OnClick();
    EXPECT_TRUE(ball->IsSelected());
    EXPECT_TRUE(Closed(UIId::GuideOk));
    CloseSettled(UIId::Level);

    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(17, false)));
    // On the second opening the hint, the free use and the analytics event must all stay away; the
    // event count is taken over both openings.
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GuideOk));
    EXPECT_FALSE(Sel(UIId::Level, PreGameProp::Ball3)->IsUnlimited());
    EXPECT_EQ(analytics.Events("guide_complete").size(), 1u);
}

TEST_F(PreLevelTest, TheRetryPopupPaysTheBoostersAndRestartsOrLeaves) {
    Match().CreateMatchOfLevel(12, 12, {});
    Match().SetState(MatchState::Play);
    Data().ShownLevel = 30;
    // Two boosters reach the restart by different ways: the rocket is tapped and paid from stock,
    // 2 - 1 = 1, while the timed one is selected by its running grant.
    SetStock(PropType::PropPreRocket, 2);
    Data().AddProp(PropType::LimitPropPreMove3, 5, ResourceChangeReason::InitGet);
    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(12, true)));
    TapSel(Sel(UIId::Level, PreGameProp::Rocket));
    Tap(UIId::Level, LV::kPlay);
    // The timed +3 moves is passed on without spending stock; the rocket costs one.
    EXPECT_EQ(Data().GetPropCount(PropType::PropPreRocket), 1);
    ASSERT_NE(Match().PreProps(), nullptr);
    // The comparison is sensitive to order: the rocket comes before the +3 moves.
    EXPECT_EQ(*Match().PreProps(), (std::vector<PreGameProp>{PreGameProp::Rocket, PreGameProp::Move3}));
    EXPECT_TRUE(Closed(UIId::Level));

    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(12, true)));
    // Inside a level, closing the popup means giving up the retry: the board is gone by the end of
    // the tap's frame.
    Tap(UIId::Level, LV::kClose);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::Level));
    EXPECT_EQ(Match().Grid(), nullptr);
}

TEST_F(PreLevelTest, ABoughtBoosterIsSelected) {
    SetStock(PropType::PropPreBall3, 0);
    SetCoins(5000);
    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(12, false)));
    TapSel(Sel(UIId::Level, PreGameProp::Ball3));
    ASSERT_TRUE(StepUntil([&] { return Mgr().IsUIOpen(UIId::BuyProp) && !Mgr().GetCtrl(UIId::BuyProp)->IsBusy; }));
    Tap(UIId::BuyProp, BP::kBuy);
    // Fetched again after the purchase rather than kept from before. The bought pack of three
    // selects the booster at once, and the count of 3 shows that selecting spends nothing yet.
    UIPrePropSelector* s = Sel(UIId::Level, PreGameProp::Ball3);
    EXPECT_TRUE(s->IsSelected());
    EXPECT_EQ(s->Count(), 3);
}

TEST_F(PreLevelTest, TenComebackBubblesLeaveTheBadgeEmptyWithAnError) {
    // The capture must be in place before the popup opens, because that is when the error is
    // logged.
    testenv::LogCapture log;
    Data().SetComebackBubble(10);
    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(12, false)));
    EXPECT_TRUE(log.Contains("Invalid bubble 10"));
    ASSERT_NE(Level()->Comeback(), nullptr);
    EXPECT_EQ(Level()->Comeback()->CountText->text(), "");
    CloseSettled(UIId::Level);
    // A count the badge can show must work again after the refused one, with nothing of the error
    // left over.
    Data().SetComebackBubble(3);
    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(12, false)));
    EXPECT_TRUE(Shown(UIId::Level, LV::kComeback));
    EXPECT_EQ(Level()->Comeback()->CountText->text(), "3");
}

// ---- Descriptions ----

TEST_F(PreLevelTest, TheDescriptionsReopenTheirPopupOverAStandingDimBackground) {
    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(12, true)));
    Tap(UIId::Level, LV::kIntroduce);
    // Sampled on each poll and never set back to true, so a single frame without a dim background
    // between the two popups is enough to fail the test.
    bool dimAllAlong = true;
    ASSERT_TRUE(StepUntil([&] {
        dimAllAlong = dimAllAlong && UIViewRoot::Instance->BgCount() > 0;
        return Mgr().IsUIOpen(UIId::PropDescription) && !Mgr().GetCtrl(UIId::PropDescription)->IsBusy;
    }));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::Level));
    Tap(UIId::PropDescription, UIPropDescriptionViewBinding::kClose);
    ASSERT_TRUE(StepUntil([&] {
        dimAllAlong = dimAllAlong && UIViewRoot::Instance->BgCount() > 0;
        return Mgr().IsUIOpen(UIId::Level);
    }));
    EXPECT_TRUE(dimAllAlong);
    // The popup comes back with the arguments it had, level 12 and the in-game form, although the
    // descriptions opened in between.
    EXPECT_EQ(Level()->Level(), 12);
    EXPECT_TRUE(Level()->InGame());
}

// ---- Fail screens ----

TEST_F(PreLevelTest, ReplayRestartsWithTheSelectedBoostersWithoutSpendingThem) {
    SetStock(PropType::PropPreRocket, 2);
    ASSERT_TRUE(OpenSettled(UIId::Fail, MakeUIArgs(LevelDifficulty::Normal)));
    TapSel(Sel(UIId::Fail, PreGameProp::Rocket));
    Tap(UIId::Fail, FV::kReplay);
    // Unlike the retry popup, whose Play took one rocket from stock, the fail screen's replay
    // hands the booster on and leaves the stock at 2.
    EXPECT_EQ(Data().GetPropCount(PropType::PropPreRocket), 2);
    ASSERT_NE(Match().PreProps(), nullptr);
    EXPECT_EQ(*Match().PreProps(), (std::vector<PreGameProp>{PreGameProp::Rocket}));
    EXPECT_TRUE(Closed(UIId::Fail));
}

TEST_F(PreLevelTest, AReplayTapDuringAFallRestartsOnceTheFallEnds) {
    SetStock(PropType::PropPreBall3, 1);
    // The fail screen opens while the last drop still falls (falls hold no lock).
    BubbleGrid* grid = Match().Grid();
    ASSERT_NE(grid, nullptr);
    // The generation number tells a new board from the old one, which the address could not do
    // reliably, as memory may be used again.
    const uint64_t lost = grid->Generation();
    grid->BeginFall();
    ASSERT_TRUE(OpenSettled(UIId::Fail, MakeUIArgs(LevelDifficulty::Normal)));
    TapSel(Sel(UIId::Fail, PreGameProp::Ball3));
    Tap(UIId::Fail, FV::kReplay);
    // The screen closes at once, but while the fall lasts the board must stay the lost one.
    // Restarting now would remove the grid in the middle of its fall.
    testenv::Step(10);
    EXPECT_TRUE(Closed(UIId::Fail));
    EXPECT_EQ(Match().Grid()->Generation(), lost);
    grid->EndFall();
    // The grid is tested for null first because there may be none for a moment during the restart.
    ASSERT_TRUE(StepUntil([&] { return Match().Grid() && Match().Grid()->Generation() != lost; }));
    ASSERT_NE(Match().PreProps(), nullptr);
    EXPECT_EQ(*Match().PreProps(), (std::vector<PreGameProp>{PreGameProp::Ball3}));
    EXPECT_EQ(Match().State(), MatchState::Start);
}

TEST_F(PreLevelTest, ALostGoldLevelRemindsOfTheGold) {
    const int gold = UseGoldLevelTwo();
    ASSERT_GT(gold, 0);
    ASSERT_TRUE(Match().CreateMatchOfLevel(gold, 2, {}));
    // The level popup is opened over the fail screen only to read the gold goal's text, so the
    // comparison does not depend on its wording.
    ASSERT_TRUE(OpenSettled(UIId::Fail, MakeUIArgs(LevelDifficulty::Normal)));
    ASSERT_TRUE(OpenSettled(UIId::Level, MakeUIArgs(2, false)));
    const std::string goldGoal = TextOf(UIId::Level, LV::kGoal);
    EXPECT_EQ(TextOf(UIId::Fail, FV::kDesc), goldGoal);
    // Once it was played, the level's own goal.
    CloseSettled(UIId::Level);
    CloseSettled(UIId::Fail);
    // Marking the gold level as played before the fail screen opens again makes it go by the
    // ordinary goal.
    Data().AddGoldLevel(2);
    ASSERT_TRUE(OpenSettled(UIId::Fail, MakeUIArgs(LevelDifficulty::Normal)));
    EXPECT_NE(TextOf(UIId::Fail, FV::kDesc), goldGoal);
}

TEST_F(PreLevelTest, AHardFailScreenComesBackHardFromTheDescriptions) {
    ASSERT_TRUE(OpenSettled(UIId::Fail, MakeUIArgs(LevelDifficulty::Hard)));
    auto* view = ViewOf<UIFailView>(UIId::Fail);
    // Looks the node up on each call, so the second use reads the reopened screen and not an
    // earlier state.
    auto body = [&] { return NodeOf(UIId::Fail, FV::kMainBg)->GetComponent<eng::ui::Image>()->sprite(); };
    EXPECT_EQ(body(), view->Skin.HardBg);
    Tap(UIId::Fail, FV::kIntroduce);
    ASSERT_TRUE(StepUntil([&] { return Mgr().IsUIOpen(UIId::PropDescription) && !Mgr().GetCtrl(UIId::PropDescription)->IsBusy; }));
    const UIArgs& args = Mgr().GetCtrl(UIId::PropDescription)->LastOpenArgs();
    // The first argument tells the descriptions which popup to bring back when they are closed.
    EXPECT_EQ(UIArg<UIId>(UIId::PropDescription, args, 0), UIId::Fail);
    Tap(UIId::PropDescription, UIPropDescriptionViewBinding::kClose);
    ASSERT_TRUE(StepUntil([&] { return Mgr().IsUIOpen(UIId::Fail); }));
    EXPECT_EQ(body(), view->Skin.HardBg);
}

TEST_F(PreLevelTest, TheDrillFailScreenRetriesWithoutBoosters) {
    // The match starts with a rocket so that a retry which carried the old boosters over would be
    // noticed.
    Match().CreateMatch(level, {PreGameProp::Rocket});
    ASSERT_TRUE(OpenSettled(UIId::GameFailed));
    Tap(UIId::GameFailed, UIGameFailedViewBinding::kRetry);
    // The list must be there but empty: null would not show that the restart had been given a list
    // without boosters.
    ASSERT_NE(Match().PreProps(), nullptr);
    EXPECT_TRUE(Match().PreProps()->empty());
    EXPECT_TRUE(Closed(UIId::GameFailed));
}

}  // namespace
