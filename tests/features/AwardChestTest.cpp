// The award chest over the real home screen: what a chest draws, what a claim credits (plain or
// doubled), where the rewards fly, the banner, and the input block on every path.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/fx/Skeleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/UICoinAddView.h"
#include "platform/AdStandIn.h"
#include "platform/AndroidBridge.h"
#include "platform/VideoAdReason.h"
#include "tests/home/HomeTestKit.h"
#include "ui/UIAddPropComp.h"
#include "ui/UIAwardsView.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"

namespace {

using hometest::HomeTest;
using V = UIAwardsView;

// Fixture over the home screen of HomeTest. It counts two event types as they are dispatched,
// drives the chest through real taps and frame steps, and looks the chest view up anew at each
// use, so a test can still question the view after the chest has closed.
class AwardChestTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The fixture itself is the owner key of these handlers. TearDown unregisters with the
        // same key, because the lambda writes into this object and must not outlive it.
        for (EventType e : {EventType::OnRefreshStarCollect, EventType::OnLevelBtnShake})
            ZEventSystem::Regist(e, this, ZeventHandler(this, [this, e](const EventArgs&) { ++events[static_cast<int>(e)]; }));
    }
    void TearDown() override {
        ZEventSystem::Unregist(EventType::OnRefreshStarCollect, this);
        ZEventSystem::Unregist(EventType::OnLevelBtnShake, this);
        // The flag is static and outlives a test, so a banner switched on in one test would
        // otherwise still count as shown in the next.
        AndroidBridge::IsBannerShown = false;
        HomeTest::TearDown();
    }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    int Events(EventType e) { return events[static_cast<int>(e)]; }
    V* Chest() { return dynamic_cast<V*>(Mgr().GetCtrl(UIId::Awards)->GetView()); }
    static void SetVideo(bool ready) { AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, ready); }
    // Steps until the chest's routine has given the input back.
    void Settle(int frames = 300) {
        // Waits on both conditions: the routine's input block and the controller's open or close
        // transition. Running out of frames is not reported here, so callers must assert the state
        // they need afterwards.
        for (int i = 0; i < frames && (Chest()->HoldsInputBlock() || Mgr().GetCtrl(UIId::Awards)->IsBusy); ++i) testenv::Step(1);
    }
    void Tap(const char* path) {
        // A failed ASSERT leaves only this helper, not the calling test, so a missing button shows
        // up as this failure plus the ones that follow from it.
        ASSERT_TRUE(eng::ui::TapNode(Chest()->node()->Find(path))) << path;
        testenv::Step(1);
    }
    // Opens a chest and presses Open; the rewards have fanned out.
    void OpenChest(AwardsSource source, bool video) {
        // Set before the open, since the buttons offered later depend on whether a video is ready.
        SetVideo(video);
        ASSERT_TRUE(Mgr().Open(UIId::Awards, MakeUIArgs(source, 12, eng::Vec2{360, 900}, eng::Vec3{0.25f, 0.25f, 0.25f})));
        testenv::Step(1);
        // The drop has to finish before the Open button is tapped.
        Settle();
        ASSERT_EQ(Chest()->Content().size(), 0u);  // drawn at the open, not before
        Tap(V::kOpenBtn);
        Settle();
        ASSERT_EQ(Chest()->Content().size(), 2u);
    }
    // The coin flight is a view of its own, so both it and the chest must be gone. Like Settle it
    // gives up silently, and the caller's checks have to catch a view that stayed open.
    void WaitClosed(int frames = 600) {
        for (int i = 0; i < frames && (Mgr().IsUIOpen(UIId::Awards) || Mgr().IsUIOpen(UIId::CoinAdd)); ++i) testenv::Step(1);
    }
    // Indexed by the numeric value of the event type, so a counted type must lie below 512. Tests
    // compare against a count read beforehand rather than against 0.
    int events[512] = {};
};

TEST_F(AwardChestTest, AChestHoldsOneBoosterAndFiftyToOneHundredNinetyFiveCoins) {
    OpenChest(AwardsSource::StarCollect, false);
    V* v = Chest();
    std::set<PropType> boosters;
    std::set<int> coins;
    // The seeds are fixed, so the sets gathered below are the same in every run and the exact
    // minimum, maximum and sizes can be checked.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        eng::Random::Seed(seed);
        // Rolled directly on the open chest. The size stays 2 over 400 rolls, so each roll has to
        // replace the content and not append to it.
        v->RollBoxContent();
        ASSERT_EQ(v->Content().size(), 2u);
        // The order is part of the contract: booster first, coins second. The other tests here
        // index the content the same way.
        const RewardItem booster = v->Content()[0], coin = v->Content()[1];
        const auto& kinds = V::_boosterKinds;
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), booster.Kind), kinds.end());
        EXPECT_EQ(booster.Count, 1);
        EXPECT_EQ(coin.Kind, PropType::Coin);
        EXPECT_EQ(coin.Count % 5, 0) << coin.Count;
        boosters.insert(booster.Kind);
        coins.insert(coin.Count);
    }
    EXPECT_EQ(boosters.size(), 4u);
    EXPECT_EQ(*coins.begin(), 50);
    EXPECT_EQ(*coins.rbegin(), 195);
    // Steps of 5 from 50 to 195 give (195 - 50) / 5 + 1 = 30 amounts, so every one of them was
    // drawn at least once.
    EXPECT_EQ(coins.size(), 30u);

    // A seed draws the same chest again.
    eng::Random::Seed(77);
    v->RollBoxContent();
    const std::vector<RewardItem> first = v->Content();
    eng::Random::Seed(77);
    v->RollBoxContent();
    EXPECT_EQ(v->Content(), first);

    // A source nobody knows holds nothing.
    v->SetArgs(static_cast<AwardsSource>(7), 0, {}, {1, 1, 1});
    // The chest still holds the two rewards of the last roll, so this roll must also clear what
    // was there.
    v->RollBoxContent();
    EXPECT_TRUE(v->Content().empty());
}

TEST_F(AwardChestTest, ClaimsCreditTheDrawnRewardsOnceAndTheStarBoxEmptiesItsStars) {
    struct Case {
        const char* name;
        AwardsSource source;
        bool video;    // a double video is loaded at the open
        bool doubled;  // claimed through the video
    };
    const Case cases[] = {
        {"star box, claimed", AwardsSource::StarCollect, false, false},
        {"star box, doubled", AwardsSource::StarCollect, true, true},
        {"level chest, claimed with a video on offer", AwardsSource::LevelAward, true, false},
        {"level chest, doubled", AwardsSource::LevelAward, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for each case, because a claimed star box sets the stars to 0 while a level
        // chest must leave the 25 alone.
        Data().SetStarCollect(25);
        const int refreshes = Events(EventType::OnRefreshStarCollect);
        OpenChest(c.source, c.video);
        const std::vector<RewardItem> drawn = Chest()->Content();
        std::vector<int> before;
        // The stock before the claim, in the order of the drawn rewards. Each case adds to the
        // same player data, so only differences are meaningful.
        for (const RewardItem& r : drawn) before.push_back(Data().GetPropCount(r.Kind));

        eng::Node* dbl = Chest()->node()->Find(V::kDoubleBtn);
        // A button is taken out by scaling it to 0, not by deactivating its node.
        EXPECT_EQ(dbl->localScale().x, c.video ? 1.0f : 0.0f);
        if (c.doubled) {
            ZEventSystem::Dispatch(EventType::OnVideoAdOver, MakeEventArgs(VideoAdReason::Spin));  // not the chest's
            testenv::Step(1);
            EXPECT_EQ(Data().GetPropCount(drawn[1].Kind), before[1]);
            // The video plays to its end and reports back.
            AdStandIn::Instance()->ScriptNextShow(AdStandIn::Show::Complete, 3);
            Tap(V::kDoubleBtn);
            // Locked as soon as it is tapped, while the video is still running, so a second tap
            // cannot ask for another one.
            EXPECT_FALSE(Chest()->node()->Find(V::kDoubleBtn)->GetComponent<eng::ui::Button>()->interactable());
            // The credit comes only with the video's report, some frames after the tap. Watching
            // the coins is enough, as a chest holds at least 50.
            for (int i = 0; i < 60 && Data().GetPropCount(drawn[1].Kind) == before[1]; ++i) testenv::Step(1);
        } else {
            Tap(V::kClaimBtn);
        }
        testenv::Step(1);
        // A second claim (a late video, another tap) credits nothing more.
        ZEventSystem::Dispatch(EventType::OnVideoAdOver, MakeEventArgs(VideoAdReason::AwardsDouble));
        // With 120 coins and one booster drawn, a plain claim adds 120 and 1, a doubled one 240
        // and 2.
        const int f = c.doubled ? 2 : 1;
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(Data().GetPropCount(drawn[i].Kind), before[i] + drawn[i].Count * f) << ToString(drawn[i].Kind);
        const bool star = c.source == AwardsSource::StarCollect;
        EXPECT_EQ(Data().GetStarCollect(), star ? 0 : 25);
        EXPECT_EQ(Events(EventType::OnRefreshStarCollect), refreshes + (star ? 1 : 0));
        if (star) {
            EXPECT_EQ(Data().ShownStarCollect, 0);
        }
        WaitClosed();
        EXPECT_FALSE(Mgr().IsUIOpen(UIId::Awards));
        // Checked again after the flight and the close: the animation only shows the rewards and
        // must not credit them a second time.
        for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(Data().GetPropCount(drawn[i].Kind), before[i] + drawn[i].Count * f);
        EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
    }
}

TEST_F(AwardChestTest, WithoutAVideoTheClaimButtonTakesTheDoubleButtonsPlace) {
    // The pass without a video comes first, so the second pass also shows that a moved claim
    // button returns to its own place.
    for (bool video : {false, true}) {
        SCOPED_TRACE(video ? "video loaded" : "no video");
        OpenChest(AwardsSource::StarCollect, video);
        auto* claim = eng::ui::RectTransform::Of(Chest()->node()->Find(V::kClaimBtn));
        EXPECT_EQ(claim->anchoredPosition(), video ? Chest()->ClaimHome() : Chest()->DoubleHome());
        EXPECT_EQ(claim->node()->localScale().x, 1.0f);
        EXPECT_EQ(Chest()->node()->Find(V::kDoubleBtn)->localScale().x, video ? 1.0f : 0.0f);
        EXPECT_EQ(Chest()->node()->Find(V::kOpenBtn)->localScale().x, 0.0f);
        Tap(V::kClaimBtn);
        WaitClosed();
    }
}

TEST_F(AwardChestTest, AStarBoxOnTheHomeFliesTheBoosterToTheLevelButtonAndTheCoinsToTheHomeCounter) {
    const int shakes = Events(EventType::OnLevelBtnShake);
    OpenChest(AwardsSource::StarCollect, false);
    EXPECT_EQ(Chest()->Box()->currentAnimation(), "open");
    const int coins = Chest()->Content()[1].Count;
    Tap(V::kClaimBtn);
    // The coin flight opens some frames after the claim, so the test waits for it, at most 120
    // frames.
    for (int i = 0; i < 120 && !Mgr().IsUIOpen(UIId::CoinAdd); ++i) testenv::Step(1);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::CoinAdd));
    // Argument 1 of the flight is the amount and argument 2 its target, here the coin button of
    // the home view.
    const UIArgs& flight = Mgr().GetCtrl(UIId::CoinAdd)->LastOpenArgs();
    EXPECT_EQ(UIArg<int>(UIId::CoinAdd, flight, 1), coins);
    EXPECT_EQ(UIArg<eng::Ref<eng::ui::RectTransform>>(UIId::CoinAdd, flight, 2).get(),
              eng::ui::RectTransform::Of(view->CoinBtn()));
    WaitClosed();
    EXPECT_EQ(Events(EventType::OnLevelBtnShake), shakes + 1);
    EXPECT_FALSE(Chest()->PropCounter()->node()->activeSelf());  // the star box never shows its own
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
}

TEST_F(AwardChestTest, ALevelChestInALevelCountsItsOwnCountersUpFromTheStock) {
    // In a level the home is not open: the chest's own counters are the targets.
    Mgr().CloseImmediately(UIId::Main);
    // A stock well above 0 tells a counter that starts from the stock from one that starts at 0.
    Data().AddProp(PropType::Coin, 1000, ResourceChangeReason::None);
    OpenChest(AwardsSource::LevelAward, false);
    const RewardItem booster = Chest()->Content()[0], coin = Chest()->Content()[1];
    // Read before the tap, because the claim credits the data at once while the counters catch up
    // later.
    const int boosters = Data().GetPropCount(booster.Kind), coins = Data().GetPropCount(PropType::Coin);
    Tap(V::kClaimBtn);
    UIAddPropComp* propCounter = Chest()->PropCounter();
    UIAddPropComp* coinCounter = Chest()->CoinCounter();
    ASSERT_TRUE(propCounter && coinCounter);
    EXPECT_TRUE(propCounter->node()->activeSelf());
    EXPECT_TRUE(coinCounter->node()->activeSelf());
    EXPECT_EQ(propCounter->ShownCount(), boosters);  // the stock before the credit
    EXPECT_EQ(coinCounter->ShownCount(), coins);
    for (int i = 0; i < 120 && !Mgr().IsUIOpen(UIId::CoinAdd); ++i) testenv::Step(1);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::CoinAdd));
    EXPECT_EQ(UIArg<eng::Ref<eng::ui::RectTransform>>(UIId::CoinAdd, Mgr().GetCtrl(UIId::CoinAdd)->LastOpenArgs(), 2).get(),
              eng::ui::RectTransform::Of(coinCounter->node()));
    WaitClosed();
    // With 1000 coins in stock and 75 drawn, the coin counter shows 1000 after the tap and 1075
    // once the flight is over.
    EXPECT_EQ(propCounter->ShownCount(), boosters + booster.Count);
    EXPECT_EQ(coinCounter->ShownCount(), coins + coin.Count);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
}

TEST_F(AwardChestTest, TheBannerIsHiddenWhileTheChestShowsAndRestoredAfter) {
    AndroidBridge::IsBannerShown = true;
    OpenChest(AwardsSource::StarCollect, false);
    EXPECT_FALSE(AndroidBridge::IsBannerShown);
    EXPECT_TRUE(Chest()->HidBanner());
    Tap(V::kClaimBtn);
    WaitClosed();
    EXPECT_TRUE(AndroidBridge::IsBannerShown);

    // Without a banner nothing is shown afterwards.
    AndroidBridge::HideBanner();
    // The chest may only bring back a banner it hid itself. Restoring without that condition would
    // make one appear here.
    OpenChest(AwardsSource::StarCollect, false);
    Tap(V::kClaimBtn);
    WaitClosed();
    EXPECT_FALSE(AndroidBridge::IsBannerShown);
}

TEST_F(AwardChestTest, ARoutineStoppedByASceneSwitchGivesTheInputBlockBack) {
    // Stopped in the drop, in the fan-out and in the claim's flight, as a scene switch stops
    // every routine and closes every view.
    for (int stage = 0; stage < 3; ++stage) {
        // Stage 0 stops three frames after the open, stage 1 three frames after Open is tapped,
        // stage 2 three frames after the claim.
        SCOPED_TRACE(stage);
        ASSERT_TRUE(Mgr().Open(UIId::Awards, MakeUIArgs(AwardsSource::StarCollect)));
        testenv::Step(3);
        if (stage >= 1) {
            Settle();
            Tap(V::kOpenBtn);
            testenv::Step(3);
        }
        if (stage == 2) {
            Settle();
            Tap(V::kClaimBtn);
            testenv::Step(3);
        }
        // Makes sure the stop really falls inside a running routine. Without it the checks below
        // could pass with nothing to give back.
        ASSERT_TRUE(Chest()->HoldsInputBlock());
        EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 1);
        // The routines stop first, so they never reach their normal end and the block has to come
        // back without it.
        ProcessCtrl::Instance->StopAllRoutines();
        Mgr().CloseImmediately(UIId::Awards);
        // Only a claim starts the coin flight, and three frames may be too few for it to have
        // opened.
        if (Mgr().IsUIOpen(UIId::CoinAdd)) Mgr().CloseImmediately(UIId::CoinAdd);
        testenv::Step(2);
        EXPECT_FALSE(Chest()->HoldsInputBlock());
        EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
        EXPECT_EQ(Chest()->Box(), nullptr);
    }
}

}  // namespace
