// The reward popup and the coin flight over the real home screen: what a list shows and
// credits, the already-credited mode, lists that arrive while one is open, and where the coins
// fly.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/UICoinAddView.h"
#include "features/UIGetAwardsView.h"
#include "features/UIShopView.h"
#include "platform/VideoAdReason.h"
#include "tests/home/HomeTestKit.h"
#include "ui/UIAddPropComp.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"

namespace {

using hometest::HomeTest;
using List = std::vector<RewardItem>;

// Opens the reward popup and the coin flight over the real home screen, and compares the player's
// stored counts with what the views show. Claiming a list credits it and, when it holds coins,
// hands them to the flight, whose arguments reveal the amount. Two counters record the refresh
// events from SetUp on, so tests compare them with a value taken just before the action. Counts
// are likewise compared as differences, because the rounds within a test share one player's data.
class RewardPopupTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        ZEventSystem::Regist(EventType::OnRefreshMatchProp, this, ZeventHandler(this, [this](const EventArgs&) { ++propRefreshes; }));
        ZEventSystem::Regist(EventType::OnRefreshCoin, this, ZeventHandler(this, [this](const EventArgs&) { ++coinRefreshes; }));
    }
    void TearDown() override {
        // Both handlers capture this and must be gone before the fixture is destroyed.
        ZEventSystem::Unregist(EventType::OnRefreshMatchProp, this);
        ZEventSystem::Unregist(EventType::OnRefreshCoin, this);
        HomeTest::TearDown();
    }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    UIGetAwardsView* Popup() { return dynamic_cast<UIGetAwardsView*>(Mgr().GetCtrl(UIId::GetAward)->GetView()); }
    UICoinAddView* Flight() { return dynamic_cast<UICoinAddView*>(Mgr().GetCtrl(UIId::CoinAdd)->GetView()); }
    bool PanelShown() {
        eng::Node* n = Popup()->node()->Find(UIGetAwardsView::kMainRect);
        // Checks the whole parent chain, so a panel inside a hidden view counts as not shown.
        return n && n->activeInHierarchy();
    }
    int ActiveCells() {
        int n = 0;
        // Cells are kept between openings and switched off when idle, so the size of the list
        // would overstate what is visible.
        for (const auto& c : Popup()->Cells())
            if (c && c->node()->activeSelf()) ++n;
        return n;
    }
    // The amount of the latest coin flight (0 when none opened since the mark).
    int FlightAmount() {
        UICtrlBase* ctrl = Mgr().GetCtrl(UIId::CoinAdd);
        // Read from the controller's last arguments, where index 1 is the amount, so it does not
        // depend on the flight still being open.
        return ctrl->LastOpenArgs().size() > 1 ? UIArg<int>(UIId::CoinAdd, ctrl->LastOpenArgs(), 1) : 0;
    }
    void Claim() {
        testenv::Step(30);  // the cells have popped in
        ASSERT_TRUE(eng::ui::TapNode(Popup()->node()->Find(UIGetAwardsView::kCloseBtn)));
        testenv::Step(1);
    }
    void WaitClosed(UIId id, int frames = 600) {
        // A closed view with requests still queued will open again, so both conditions have to
        // clear before the wait ends.
        for (int i = 0; i < frames && (Mgr().GetCtrl(id)->IsOpen || Mgr().GetCtrl(id)->HasQueuedRequests()); ++i) testenv::Step(1);
    }
    int propRefreshes = 0, coinRefreshes = 0;
};

TEST_F(RewardPopupTest, ListsShowCreditAndFlyTheirCoins) {
    struct Case {
        const char* name;
        List list;
        bool canDouble;
        bool video;      // a sign-in video completes while the popup is open
        bool panel;      // the panel shows
        int cells;
        int coins;       // coins credited and flown
        int bombs;
    };
    const Case cases[] = {
        {"coins only: claimed as it shows", {{PropType::Coin, 500}}, false, false, false, 0, 500, 0},
        {"coins and a booster: one tap", {{PropType::Coin, 100}, {PropType::MatchPropBomb, 1}}, false, false, true, 2, 100, 1},
        {"doubled by the sign-in video", {{PropType::Coin, 100}}, true, true, true, 1, 200, 0},
        {"boosters only: no flight", {{PropType::MatchPropBomb, 3}}, false, false, true, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases have already credited coins and bombs, so each case measures from its own
        // starting point.
        const int coins = Data().GetPropCount(PropType::Coin), bombs = Data().GetPropCount(PropType::MatchPropBomb);
        const int refreshes = propRefreshes;
        ASSERT_TRUE(Mgr().Open(UIId::GetAward, MakeUIArgs(c.list, ResourceChangeReason::SignGet, c.canDouble)));
        testenv::Step(30);
        // A list of coins alone has claimed itself and closed within these 30 frames, so there is
        // no panel to look for.
        EXPECT_EQ(PanelShown(), c.panel && Mgr().IsUIOpen(UIId::GetAward));
        if (c.panel) {
            EXPECT_EQ(ActiveCells(), c.cells);
            // The popup blocks input while its cells appear; if the block were still held, the tap
            // below would not be accepted.
            EXPECT_FALSE(Popup()->HoldsInputBlock());
            if (c.video) {
                // The ad event is shared by several features, so the popup must tell them apart by
                // reason and stay open for this one.
                ZEventSystem::Dispatch(EventType::OnVideoAdOver, MakeEventArgs(VideoAdReason::Spin));  // not ours
                testenv::Step(1);
                EXPECT_TRUE(Mgr().IsUIOpen(UIId::GetAward));
                // The matching reason claims the list doubled: 100 coins become 200, with no tap.
                ZEventSystem::Dispatch(EventType::OnVideoAdOver, MakeEventArgs(VideoAdReason::Sign));
            } else {
                ASSERT_TRUE(eng::ui::TapNode(Popup()->node()->Find(UIGetAwardsView::kCloseBtn)));
            }
            testenv::Step(2);
        }
        EXPECT_FALSE(Mgr().IsUIOpen(UIId::GetAward));
        EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + c.coins);
        EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bombs + c.bombs);
        // One refresh for the whole list, whatever it holds, even when it is coins alone.
        EXPECT_EQ(propRefreshes, refreshes + 1);
        if (c.coins > 0) {
            EXPECT_EQ(FlightAmount(), c.coins);
        } else {
            // Checked on the view itself, because the flight's last arguments may still be those
            // of an earlier case.
            EXPECT_TRUE(!Mgr().IsUIOpen(UIId::CoinAdd));
        }
        // The flight must finish before the next case, and before the count of input blocks can be
        // expected to be back at 0.
        WaitClosed(UIId::CoinAdd);
        EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
    }

    // Three rewards after an earlier opening of five: the first three cells again, two idle.
    const List five{{PropType::MatchPropBomb, 1}, {PropType::MatchPropSame, 1}, {PropType::MatchPropHorizon, 1},
                    {PropType::MatchPropRocket, 1}, {PropType::PropPreBall3, 1}};
    ASSERT_TRUE(Mgr().Open(UIId::GetAward, MakeUIArgs(five, ResourceChangeReason::ShopGet)));
    Claim();
    std::vector<UIItemPropInfo*> made;
    // Remembers the cells by address, so the next opening can be shown to reuse them instead of
    // building new ones.
    for (const auto& c : Popup()->Cells()) made.push_back(c.get());
    // Fatal on a mismatch, as the loop below indexes five entries.
    ASSERT_EQ(made.size(), 5u);
    ASSERT_TRUE(Mgr().Open(UIId::GetAward, MakeUIArgs(List(five.begin(), five.begin() + 3), ResourceChangeReason::ShopGet)));
    testenv::Step(30);
    ASSERT_EQ(Popup()->Cells().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Popup()->Cells()[i].get(), made[i]);
        EXPECT_EQ(made[i]->node()->activeSelf(), i < 3);
    }
    Claim();
}

TEST_F(RewardPopupTest, AnAlreadyCreditedListShowsAndFliesButCreditsNothing) {
    const int coins = Data().GetPropCount(PropType::Coin), bombs = Data().GetPropCount(PropType::MatchPropBomb);
    const List list{{PropType::Coin, 300}, {PropType::MatchPropBomb, 2}};
    // With the double offer (the sign-in's) a plain claim still credits nothing.
    ASSERT_TRUE(Mgr().Open(UIId::GetAward, MakeUIArgs(list, ResourceChangeReason::DifficultGiftGet, true, true)));
    testenv::Step(30);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(ActiveCells(), 2);
    EXPECT_TRUE(Popup()->CanDouble());
    EXPECT_TRUE(Popup()->node()->Find(UIGetAwardsView::kDoubleBtn)->activeSelf());
    Claim();
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::CoinAdd));
    // The flight still shows the full 300, though the balance below does not move.
    EXPECT_EQ(FlightAmount(), 300);
    WaitClosed(UIId::CoinAdd);
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bombs);

    // Coins only: no panel, the flight alone.
    ASSERT_TRUE(Mgr().Open(UIId::GetAward, MakeUIArgs(List{{PropType::Coin, 40}}, ResourceChangeReason::ShopGet, false, true)));
    // Three frames suffice here, as this list waits for no tap.
    testenv::Step(3);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(FlightAmount(), 40);
    WaitClosed(UIId::CoinAdd);
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins);
}

TEST_F(RewardPopupTest, ListsThatArriveWhileOneIsOpenWaitAndAreCreditedOnceInOrder) {
    const int bombs = Data().GetPropCount(PropType::MatchPropBomb);
    const int same = Data().GetPropCount(PropType::MatchPropSame);
    const int rockets = Data().GetPropCount(PropType::MatchPropRocket);
    ASSERT_TRUE(Mgr().Open(UIId::GetAward, MakeUIArgs(List{{PropType::MatchPropBomb, 1}}, ResourceChangeReason::ShopGet)));
    // Open returns false for a list that has to wait, yet the list is queued and not lost.
    EXPECT_FALSE(Mgr().Open(UIId::GetAward, MakeUIArgs(List{{PropType::MatchPropSame, 2}}, ResourceChangeReason::ShopGet)));
    auto* ctrl = dynamic_cast<UIGetAwardsCtrl*>(Mgr().GetCtrl(UIId::GetAward));
    EXPECT_EQ(ctrl->QueuedCount(), 1u);

    // Waiting for the popup waits for the queued list too.
    bool waited = false;
    // The flag is passed as a parameter, not captured. The lambda is a temporary that dies at the
    // end of this statement, while a coroutine's parameters are copied into its frame and stay
    // valid across the suspension.
    RoutineTask::Get()->Run([](bool* done) -> eng::Routine {
        eng::Routine wait = GameUtil::WaitUIClosed(UIId::GetAward);
        co_await wait;
        *done = true;
    }(&waited));

    Claim();
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bombs + 1);
    // The waiting list is credited by its own claim, not together with the one before it.
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropSame), same);
    // The queued list opens a few frames after the claim, not within it.
    testenv::Step(3);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::GetAward));
    EXPECT_EQ(Popup()->Rewards(), (List{{PropType::MatchPropSame, 2}}));
    // A third while the second is open.
    testenv::Step(30);
    EXPECT_FALSE(Mgr().Open(UIId::GetAward, MakeUIArgs(List{{PropType::MatchPropRocket, 3}}, ResourceChangeReason::ShopGet)));
    Claim();
    // Two lists have been claimed but a third is queued, so the waiter must not have been released
    // between them.
    EXPECT_FALSE(waited);
    testenv::Step(3);
    EXPECT_EQ(Popup()->Rewards(), (List{{PropType::MatchPropRocket, 3}}));
    Claim();
    WaitClosed(UIId::GetAward);
    testenv::Step(2);
    EXPECT_TRUE(waited);
    // Checked again at the end: no list was credited a second time as the later ones passed
    // through.
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bombs + 1);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropSame), same + 2);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropRocket), rockets + 3);
}

TEST_F(RewardPopupTest, BadEntriesAreLoggedAndSkippedAndTheRestCredited) {
    const int coins = Data().GetPropCount(PropType::Coin), bombs = Data().GetPropCount(PropType::MatchPropBomb);
    Data().SetShowLogType(4);
    testenv::LogCapture log;
    // A chest has no stored count; a doubled count past the int range cannot be doubled.
    const List list{{PropType::LevelBox, 1}, {PropType::MatchPropBomb, INT_MAX / 2 + 1}, {PropType::Coin, 20}};
    ASSERT_TRUE(Mgr().Open(UIId::GetAward, MakeUIArgs(list, ResourceChangeReason::SignGet, true)));
    testenv::Step(30);
    // Calls the doubled claim directly, without going through the ad event.
    Popup()->OnVideoReward();
    testenv::Step(2);
    // The logged count is 2 because the list is doubled before it is credited.
    EXPECT_TRUE(log.Contains("UIGetAwardsView.Claim failed, LevelBox x 2 was not credited"));
    EXPECT_TRUE(log.Contains("cannot be doubled"));
    // An entry that cannot be doubled is dropped whole; its single count is not credited either.
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bombs);
    // The bad entries do not stop the loop: the 20 coins behind them still arrive as 40.
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 40);
    EXPECT_EQ(FlightAmount(), 40);
    WaitClosed(UIId::CoinAdd);
}

TEST_F(RewardPopupTest, TheCoinsSplitOverAtMostTwelveCoins) {
    struct Case {
        int amount;
        std::vector<int> shares;
    };
    const Case cases[] = {
        {5, {1, 1, 1, 1, 1}},
        {12, std::vector<int>(12, 1)},
        {1000, {84, 84, 84, 84, 83, 83, 83, 83, 83, 83, 83, 83}},
        {0, {}},
        {-3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        std::vector<int> got;
        // Asks for one index past the twelfth coin, so a thirteenth share would show up in the
        // result.
        for (int k = 0; k < 13; ++k)
            if (int s = UICoinAddView::CoinShare(c.amount, k); s > 0) got.push_back(s);
        EXPECT_EQ(got, c.shares);
    }

    // A given counter counts up by exactly the amount, coin by coin, and goes back home.
    eng::Node* holder = eng::Node::Create("counter_parent", UIViewRoot::Instance->GetFrontRoot()->node());
    holder->AddComponent<eng::ui::RectTransform>();
    eng::Node* counterNode = eng::Node::Create("counter", holder);
    auto* counterRect = counterNode->AddComponent<eng::ui::RectTransform>();
    eng::Node* text = eng::Node::Create("coin_txt", counterNode);
    text->AddComponent<eng::ui::RectTransform>();
    auto* counter = counterNode->AddComponent<UIAddPropComp>();
    // Built by hand, so the references the component works with have to be set before SetProp is
    // called.
    counter->SelfRect = counterRect;
    counter->CoinTxt = text->AddComponent<eng::ui::Text>();
    counter->SetProp(PropType::Coin, 0);
    // Runs with the flag on and off; both must borrow the counter, end on the exact sum and return
    // it to its parent.
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated);
        counter->SetProp(PropType::Coin, 0);
        ASSERT_TRUE(Mgr().Open(UIId::CoinAdd, MakeUIArgs(UIViewRoot::ScreenCenter, 1000,
                                                          eng::Ref<eng::ui::RectTransform>(counterRect), animated)));
        // Twenty frames in, the flight is still under way and holds the counter.
        testenv::Step(20);
        EXPECT_EQ(counterNode->parent(), Flight()->node()->Find(UICoinAddView::kUiRect));  // drawn above the popup
        WaitClosed(UIId::CoinAdd);
        EXPECT_EQ(counter->ShownCount(), 1000);
        EXPECT_EQ(counterNode->parent(), holder);
    }
    eng::Node::Destroy(holder);

    // Nothing to fly closes at once, and every coin display still refreshes.
    const int refreshes = coinRefreshes;
    ASSERT_TRUE(Mgr().Open(UIId::CoinAdd, MakeUIArgs(UIViewRoot::ScreenCenter, 0)));
    testenv::Step(3);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::CoinAdd));
    // Whoever waits for the refresh gets exactly one, even though no coin flew.
    EXPECT_EQ(coinRefreshes, refreshes + 1);
}

TEST_F(RewardPopupTest, TheCoinsFlyToTheShopsCounterElseTheHomesElseNowhere) {
    eng::Node* homeCounter = view->node()->Find(UIMainView::kCoinBtn);
    ASSERT_NE(homeCounter, nullptr);
    EXPECT_EQ(UICoinAddView::FindDefaultCounter(), homeCounter->GetComponent<UIAddPropComp>());

    // The open shop's coin button takes the flight.
    ASSERT_TRUE(Mgr().Open(UIId::Shop));
    // Waits until the shop has finished opening, for at most 120 frames.
    for (int i = 0; i < 120 && Mgr().GetCtrl(UIId::Shop)->IsBusy; ++i) testenv::Step(1);
    auto* shop = dynamic_cast<UIShopView*>(Mgr().GetCtrl(UIId::Shop)->GetView());
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->CoinBtn(), nullptr);
    EXPECT_EQ(UICoinAddView::FindDefaultCounter(), shop->CoinBtn());
    // With the shop out of the way, the home's counter is next in line.
    Mgr().CloseImmediately(UIId::Shop);

    // The home's counter: lent to the flight and given back.
    ASSERT_TRUE(Mgr().Open(UIId::CoinAdd, MakeUIArgs(UIViewRoot::ScreenCenter, 30)));
    // The flight borrows the button's parent, not the button itself. Its parent and place are read
    // before the first step, while it still sits in the home.
    eng::Node* coinRect = homeCounter->parent();
    eng::Node* home = coinRect->parent();
    const eng::Vec3 place = coinRect->position();
    testenv::Step(20);
    // Drawn with the flight, where it stood.
    EXPECT_NEAR(coinRect->position().x, place.x, 0.5f);
    EXPECT_NEAR(coinRect->position().y, place.y, 0.5f);
    // Together with the two position checks this shows that the node changed parent without moving
    // on screen.
    EXPECT_NE(coinRect->parent(), home);
    WaitClosed(UIId::CoinAdd);
    EXPECT_EQ(coinRect->parent(), home);
    EXPECT_NEAR(coinRect->position().y, place.y, 0.5f);

    // In a level (no home, no shop): nothing flies, the refresh still goes out.
    Mgr().CloseImmediately(UIId::Main);
    EXPECT_EQ(UICoinAddView::FindDefaultCounter(), nullptr);
    const int refreshes = coinRefreshes;
    ASSERT_TRUE(Mgr().Open(UIId::CoinAdd, MakeUIArgs(UIViewRoot::ScreenCenter, 30)));
    testenv::Step(3);
    // An amount of 30 with no target behaves like an amount of 0: the view closes by itself within
    // a few frames.
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::CoinAdd));
    EXPECT_EQ(coinRefreshes, refreshes + 1);
}

}  // namespace
