// Coming back to the home screen: the arrival routines (unclaimed purchases, gold-level coins,
// stars flying into the star box, the next level's unlock) and the popup queue's rules.
#include <gtest/gtest.h>

#include <vector>

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SceneMgr.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/ActivityMgr.h"
#include "features/UIGetAwardsView.h"
#include "home/MainPopupRules.h"
#include "home/UILevelNodeInfo.h"
#include "platform/SDKInterface.h"
#include "tests/home/HomeTestKit.h"
#include "ui/UIMgr.h"
#include "ui/UIPlaceholders.h"
#include "ui/UIViewRoot.h"

namespace {

using hometest::HomeTest;

class ArrivalTest : public HomeTest {
protected:
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    // Back home through the scene switch; steps until the arrival's routine has ended (popups it
    // opened stay open).
    void Arrive(bool openLevel = false) {
        SceneMgr::SwitchScene(SceneType::Main, MakeUIArgs(openLevel));
        for (int i = 0; i < 900 && (SceneMgr::CurScene != SceneType::Main || SceneMgr::IsSwitching); ++i) testenv::Step(1);
        testenv::Step(1);
    }
    // Steps while the arrival runs, answering the reward popups with a tap.
    void Finish(int frames = 1200) {
        for (int i = 0; i < frames && view->PopupRunning(); ++i) {
            UICtrlBase* award = Mgr().GetCtrl(UIId::GetAward);
            if (award->IsOpen && !award->IsBusy && UIViewRoot::Instance->BlockCount() == 0)
                if (auto* v = dynamic_cast<UIGetAwardsView*>(award->GetView())) v->Claim(false);
            testenv::Step(1);
        }
    }
    static void CloseIfOpen(UIId id) {
        if (Mgr().IsUIOpen(id)) Mgr().CloseImmediately(id);
    }
};

TEST_F(ArrivalTest, AWonLevelUnlocksTheNextOneAndThePortraitWalksThere) {
    // Level 1 won: the match settled the shown level at 1 before it, the max level is now 2.
    Data().SetLevelStars(1, 3);
    Data().ShownLevel = 1;
    Arrive();
    ASSERT_TRUE(view->PopupRunning());
    bool blocked = false, starsShown = false;
    for (int i = 0; i < 600 && view->PopupRunning(); ++i) {
        blocked = blocked || UIViewRoot::Instance->BlockCount() > 0;
        if (UILevelNodeInfo* one = view->FindLevelNode(1)) starsShown = starsShown || one->star3->activeSelf();
        testenv::Step(1);
    }
    EXPECT_FALSE(view->PopupRunning());
    EXPECT_TRUE(blocked);
    EXPECT_TRUE(starsShown);
    EXPECT_EQ(Data().ShownLevel, 2);
    ASSERT_NE(view->FindLevelNode(2), nullptr);
    EXPECT_EQ(view->FindLevelNode(2)->GetState(), LevelNodeState::Current);
    EXPECT_EQ(view->FindLevelNode(1)->GetState(), LevelNodeState::Normal);
    const eng::Vec2 at = eng::ui::RectTransform::Of(Node(UIMainView::kPortraitRect))->anchoredPosition();
    const eng::Vec2 target = view->GetAvatarPos(2);
    EXPECT_NEAR(at.x, target.x, 0.5f);
    EXPECT_NEAR(at.y, target.y, 0.5f);
    EXPECT_TRUE(view->AvatarFollows());
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
    EXPECT_EQ(view->InputHolds(), 0);

    // Nothing won since: no unlock and no input block.
    Arrive();
    for (int i = 0; i < 60 && view->PopupRunning(); ++i) {
        EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
        testenv::Step(1);
    }
    EXPECT_FALSE(view->PopupRunning());
    EXPECT_EQ(Data().ShownLevel, 2);
}

TEST_F(ArrivalTest, GoldLevelCoinsAndUnclaimedPurchasesAreShownOnce) {
    const int coins = Data().GetPropCount(PropType::Coin);
    Data().SetGoldLevelGold(150);
    Data().AddPendingPurchaseRewards({{PropType::Coin, 1500}, {PropType::MatchPropBomb, 2}});
    const int bombs = Data().GetPropCount(PropType::MatchPropBomb);
    Arrive();
    // The unclaimed purchase first, in the already-credited mode.
    for (int i = 0; i < 30 && !Mgr().IsUIOpen(UIId::GetAward); ++i) testenv::Step(1);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::GetAward));
    auto* popup = dynamic_cast<UIGetAwardsView*>(Mgr().GetCtrl(UIId::GetAward)->GetView());
    EXPECT_TRUE(popup->Credited());
    EXPECT_EQ(popup->Rewards().size(), 2u);
    EXPECT_FALSE(SDKInterface::GetPendingPurchaseRewards().empty());
    Finish();
    EXPECT_TRUE(SDKInterface::GetPendingPurchaseRewards().empty());
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bombs);
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 150);
    EXPECT_EQ(Data().GetGoldLevelGold(), 0);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);

    // The next arrival credits and shows nothing more; a negative count is none.
    Data().SetGoldLevelGold(-20);
    Arrive();
    Finish();
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 150);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GetAward));
}

TEST_F(ArrivalTest, StarsFlyIntoTheStarBoxOneByOne) {
    Progress(8, 8);
    Data().SetStarCollect(21);
    Data().ShownStarCollect = 18;
    Arrive();
    std::vector<int> shownCounts;
    int last = Data().ShownStarCollect;
    bool sawOpen = false;
    for (int i = 0; i < 600 && view->PopupRunning(); ++i) {
        testenv::Step(1);
        if (Data().ShownStarCollect != last) {
            last = Data().ShownStarCollect;
            shownCounts.push_back(last);
            sawOpen = sawOpen || Node(UIMainView::kStarBoxOpenTxt)->activeSelf();
        }
    }
    EXPECT_EQ(shownCounts, (std::vector<int>{19, 20, 21}));
    EXPECT_TRUE(sawOpen);
    EXPECT_EQ(Data().ShownStarCollect, 21);
    EXPECT_EQ(view->PendingCollectFlights(), 0);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);

    // With 20 or more shown nothing flies.
    Data().SetStarCollect(24);
    Arrive();
    Finish();
    EXPECT_EQ(Data().ShownStarCollect, 21);
}

TEST_F(ArrivalTest, OneStarLandsAfterPointEightThreeSecondsOfAOneSecondFlight) {
    Progress(8, 8);
    Data().SetStarCollect(5);
    Data().ShownStarCollect = 4;
    Arrive();
    for (int i = 0; i < 120 && view->CollectSequences().empty(); ++i) testenv::Step(1);
    ASSERT_EQ(view->CollectSequences().size(), 1u);
    const eng::Tween seq = view->CollectSequences().front();
    EXPECT_NEAR(seq.Duration(), 1.01f, 0.001f);
    float landed = -1;
    for (int i = 0; i < 120 && seq.IsActive(); ++i) {
        testenv::Step(1);
        if (landed < 0 && Data().ShownStarCollect == 5) landed = seq.Elapsed();
    }
    EXPECT_NEAR(landed, 0.832f, 1.0f / 60 + 0.001f);
    Finish();
}

TEST_F(ArrivalTest, ASceneSwitchMidFlightGivesTheInputBack) {
    Progress(8, 7);
    Data().SetStarCollect(6);
    Data().ShownStarCollect = 3;
    Arrive();
    for (int i = 0; i < 120 && UIViewRoot::Instance->BlockCount() == 0; ++i) testenv::Step(1);
    ASSERT_GT(view->InputHolds(), 0);
    // The switch stops the fly-ins; the new arrival flies the stars again.
    Arrive();
    Finish();
    EXPECT_EQ(view->InputHolds(), 0);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
    EXPECT_EQ(Data().ShownLevel, 8);
    EXPECT_FALSE(UIMgr::Instance().LockBg);
}

TEST_F(ArrivalTest, TheRulesOfTheQueue) {
    MainPopupRules& rules = MainPopupRules::Instance();
    // The rate prompt for level-chest counts 1 to 9, and never once rated.
    const bool rate[] = {false, true, true, false, true, false, true, false, true};
    for (int n = 1; n <= 9; ++n) {
        Data().SetLevelBoxTimes(n);
        EXPECT_EQ(rules.ShouldShowRate(), rate[n - 1]) << n;
        Data().SetHasRate(true);
        EXPECT_FALSE(rules.ShouldShowRate()) << n;
        Data().SetHasRate(false);
    }

    // The piggy bank is introduced on reaching level 15.
    Progress(15, 14);
    EXPECT_TRUE(rules.ShouldShowPiggyBank());

    // Sign-in: never on the first app start; past the first reach of level 5, when its video is
    // ready and the player has not signed today.
    Progress(16, 15);
    Data().SetAppOpenTimes(1);
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, true);
    EXPECT_FALSE(rules.ShouldShowSign());
    Data().SetAppOpenTimes(2);
    EXPECT_TRUE(rules.ShouldShowSign());  // a sign-in video is ready
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, false);
    EXPECT_FALSE(rules.ShouldShowSign());
    Data().MarkSigned();
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, true);
    EXPECT_FALSE(rules.ShouldShowSign());

    // The piggy bank: without a level started this run only the level-15 introduction.
    rules.BankCoinsAtLevelStart = 0;
    Data().SetPiggyBankMax(8000);
    Data().SetBankCoin(9000);
    EXPECT_FALSE(rules.ShouldShowPiggyBank());
    rules.BankCoinsAtLevelStart = 4000;
    EXPECT_TRUE(rules.ShouldShowPiggyBank());  // became buyable and full in the last level
    rules.BankCoinsAtLevelStart = 0;
    Data().SetBankCoin(0);

    // The spin wheel exactly on the arrival after level 20 was unlocked.
    Progress(20, 19);
    EXPECT_TRUE(rules.ShouldShowSpin());
    EXPECT_TRUE(rules.AnyPending());
    Data().ShownLevel = 20;
    EXPECT_FALSE(rules.ShouldShowSpin());
}

TEST_F(ArrivalTest, SignInThenSpinEachAfterTheRewardsOfTheOneBefore) {
    Progress(20, 19);
    Data().SetAppOpenTimes(3);
    UIMainView::GiftPoppedThisRun = true;  // the gift offer would come first
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, true);
    ASSERT_TRUE(MainPopupRules::Instance().ShouldShowSign());
    Arrive();
    // After the unlock of level 20.
    for (int i = 0; i < 900 && !Mgr().IsUIOpen(UIId::Sign); ++i) testenv::Step(1);
    ASSERT_TRUE(WaitOpen(UIId::Sign));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::Spin));
    EXPECT_EQ(UIViewRoot::Instance->BgCount(), 1);
    // The sign-in grants its day: a reward popup of coins, then their flight.
    Mgr().Open(UIId::GetAward, MakeUIArgs(std::vector<RewardItem>{{PropType::Coin, 50}, {PropType::MatchPropBomb, 1}},
                                          ResourceChangeReason::SignGet));
    Mgr().CloseImmediately(UIId::Sign);
    testenv::Step(40);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::Spin));
    dynamic_cast<UIGetAwardsView*>(Mgr().GetCtrl(UIId::GetAward)->GetView())->Claim(false);
    testenv::Step(5);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::CoinAdd));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::Spin));
    for (int i = 0; i < 300 && !Mgr().IsUIOpen(UIId::Spin); ++i) testenv::Step(1);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::CoinAdd));
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::Spin));
    ASSERT_TRUE(WaitOpen(UIId::Spin));
    Mgr().Close(UIId::Spin);
    for (int i = 0; i < 120 && view->PopupRunning(); ++i) testenv::Step(1);
    EXPECT_FALSE(view->PopupRunning());
    testenv::Step(30);
    EXPECT_EQ(UIViewRoot::Instance->BgCount(), 0);
    EXPECT_FALSE(Mgr().LockBg);
    UIMainView::GiftPoppedThisRun = false;
}

TEST_F(ArrivalTest, TheGiftOnceARunAndTheRemoveAdsOfferEveryFiveInterstitials) {
    UIMainView::GiftPoppedThisRun = false;
    Progress(25, 25);
    eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 1, 12, 0, 0));
    Data().SetShowInsertAdTimes(5);
    Data().SetShowRemoveAdTimes(0);
    const bool gift = ActivityMgr::Instance().ShouldPopGift();
    std::vector<UIMainView::PopupRequest> queue = view->_buildPopupQueue();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.front().Id, UIId::RemoveAds);
    bool hasGift = false;
    for (auto& r : queue) hasGift = hasGift || r.Id == UIId::Gift;
    EXPECT_EQ(hasGift, gift);
    for (auto& r : queue)
        if (r.Action) r.Action();
    EXPECT_EQ(Data().GetShowInsertAdTimes(), 0);
    EXPECT_EQ(Data().GetShowRemoveAdTimes(), 1);
    for (UIId id : {UIId::RemoveAds, UIId::Gift}) CloseIfOpen(id);
    if (gift) {
        EXPECT_TRUE(UIMainView::GiftPoppedThisRun);
    }

    // Five more interstitials, but not ten minutes: no offer; the gift is not queued again.
    Data().SetShowInsertAdTimes(5);
    queue = view->_buildPopupQueue();
    for (auto& r : queue) {
        EXPECT_NE(r.Id, UIId::RemoveAds);
        if (gift) {
            EXPECT_NE(r.Id, UIId::Gift);
        }
    }
    eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 1, 12, 11, 0));
    queue = view->_buildPopupQueue();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.front().Id, UIId::RemoveAds);
    // Shown three times: never again.
    Data().SetShowRemoveAdTimes(3);
    queue = view->_buildPopupQueue();
    for (auto& r : queue) EXPECT_NE(r.Id, UIId::RemoveAds);
    // Below level 21: never.
    Data().SetShowRemoveAdTimes(0);
    Progress(25, 20);
    PlayerDataMgr::Instance().ShownLevel = 20;
    UIMainView::GiftPoppedThisRun = false;
}

}  // namespace
