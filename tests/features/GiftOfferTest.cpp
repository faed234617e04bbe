// The gift offer over the real home screen with the device's store stand-in: what a pack shows,
// bad indices, a purchase through the sheet credited once with its window and events; the
// congratulation's close and the AutoRorate turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ConfigMgr.h"
#include "core/Fmt.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/AutoRorate.h"
#include "features/ShowCongratulationView.h"
#include "features/UIGetAwardsView.h"
#include "features/UIGiftView.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/DeviceStandIn.h"
#include "platform/SDKInterface.h"
#include "tests/home/HomeTestKit.h"
#include "tests/support/AttributionEvents.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"

namespace {

using hometest::HomeTest;
using V = UIGiftView;
// A fixed time for the purchase test, so the offer's hide and show times can be compared exactly.
const eng::DateTime kNow = eng::DateTime::Make(2026, 5, 14, 18, 30, 0);

class GiftOfferTest : public HomeTest {
protected:
    void BeforeBoot() override {
        device = &DeviceStandIn::Install();
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    // Uses the controller without a check, so the offer must have been opened at least once. A
    // closed offer keeps its view.
    V* Gift() { return dynamic_cast<V*>(Mgr().GetCtrl(UIId::Gift)->GetView()); }
    std::string Text(const char* path) { return Gift()->node()->Find(path)->GetComponent<eng::ui::Text>()->text(); }
    // Widgets are kept between packs and switched off when not needed, so the size of the list is
    // not the number shown; empty slots are skipped.
    int ActiveWidgets() {
        int n = 0;
        for (const auto& w : Gift()->Widgets())
            if (w && w->node()->activeSelf()) ++n;
        return n;
    }
    void OpenGift(int index) {
        ASSERT_TRUE(Mgr().Open(UIId::Gift, MakeUIArgs(index)));
        ASSERT_TRUE(WaitOpen(UIId::Gift));
    }
    void Tap(const char* path) {
        ASSERT_TRUE(eng::ui::TapNode(Gift()->node()->Find(path))) << path;
        testenv::Step(1);
    }
    // Counts whole-name matches, which lets a test tell one event from a repeated one.
    int Sent(const std::vector<std::string>& sent, const std::string& name) {
        return static_cast<int>(std::count(sent.begin(), sent.end(), name));
    }
    DeviceStandIn* device = nullptr;
};

TEST_F(GiftOfferTest, APackShowsItsTitlePriceCoinsMoreAndBoostersAndABadIndexKeepsTheShownOne) {
    // A bad index on the very first open: nothing shown, buying only reports the tap.
    {
        // The capture lives in its own block so that its messages do not mix with those of the
        // later bad indices.
        testenv::LogCapture log;
        OpenGift(9);
        EXPECT_TRUE(log.Contains("UIGiftView.SetGift failed, invalid serial 9"));
        EXPECT_EQ(Gift()->Gift(), nullptr);
        // With no pack chosen there is nothing to sell, so the tap must not bring up the store
        // sheet.
        Tap(V::kBuyBtn);
        EXPECT_FALSE(device->Store().IsSheetOpen());
        Mgr().CloseImmediately(UIId::Gift);
    }

    OpenGift(0);
    ASSERT_NE(Gift()->Gift(), nullptr);
    EXPECT_EQ(Gift()->Gift()->Package, StorePackage::Gift1);
    EXPECT_EQ(Text(V::kTittleTxt), LanguageMgr::Instance().GetText("BeginnerPack"));
    const CommodityInfoMgr& prices = CommodityInfoMgr::Instance();
    // The price is built from the store's currency code and price text, so the expected value is
    // read from the same source and holds for another currency too.
    EXPECT_EQ(Text(V::kPriceTxt), Fmt("{0} {1}", prices.GetCurrencyCode(StorePackage::Gift1), prices.GetPriceStr(StorePackage::Gift1)));
    EXPECT_EQ(Text(V::kCoinTxt), "3500");
    EXPECT_EQ(Text(V::kDiscountTxt), "403%");
    EXPECT_EQ(Text(V::kMoreTxt), "More");
    EXPECT_EQ(Text(V::kPlusTxt), "+");
    ASSERT_EQ(Gift()->Widgets().size(), 4u);
    EXPECT_EQ(ActiveWidgets(), 4);
    // The order matters: widget i is compared with entry i.
    const PropType kinds[] = {PropType::MatchPropBomb, PropType::MatchPropSame, PropType::MatchPropHorizon, PropType::MatchPropRocket};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Gift()->Widgets()[i]->Kind, kinds[i]);
        EXPECT_EQ(Gift()->Widgets()[i]->Count, 1);
    }

    // The two sides of the valid range: packs 0 to 5 exist, so 6 is the first index past the end
    // and -1 lies below the start. Unlike the very first open, there is now a shown pack to keep.
    for (int bad : {6, -1}) {
        SCOPED_TRACE(bad);
        testenv::LogCapture log;
        Gift()->SetGift(bad);
        EXPECT_TRUE(log.Contains(Fmt("UIGiftView.SetGift failed, invalid serial {0}", bad)));
        EXPECT_EQ(Gift()->Gift()->Package, StorePackage::Gift1);
        EXPECT_EQ(Text(V::kCoinTxt), "3500");
    }

    // The dearest pack after the first: the same four widgets, sixteen of each.
    std::vector<UIItemPropInfo*> made;
    for (const auto& w : Gift()->Widgets()) made.push_back(w.get());
    Gift()->SetGift(5);
    ASSERT_EQ(Gift()->Widgets().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Gift()->Widgets()[i].get(), made[i]);
        EXPECT_TRUE(made[i]->node()->activeSelf());
        EXPECT_EQ(made[i]->Count, 16);
    }
    EXPECT_EQ(Text(V::kCoinTxt), "200000");
    EXPECT_EQ(Text(V::kDiscountTxt), "238%");
    Mgr().CloseImmediately(UIId::Gift);
}

TEST_F(GiftOfferTest, BuyingAPackCreditsItOnceClosesTheWindowAndShowsItBeforeTheOfferCloses) {
    eng::DeviceClock::SetFake(kNow);
    OpenGift(2);  // Gift3
    // Baselines from before the purchase; both are compared again after the popup has closed.
    const int coins = Data().GetPropCount(PropType::Coin), bombs = Data().GetPropCount(PropType::MatchPropBomb);
    testenv::AttributionSent(*device);
    // Another pack's success while the offer is open is not the offer's.
    ZEventSystem::Dispatch(EventType::OnPaySuccess, StorePackage::Gift1);
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins);

    Tap(V::kBuyBtn);
    ASSERT_TRUE(device->Store().IsSheetOpen());
    // Confirms the sheet. The result arrives some frames later, so the loop allows up to 30 for
    // the congratulation to open.
    device->Store().Buy();
    for (int i = 0; i < 30 && !Mgr().IsUIOpen(UIId::ShowCongratulation); ++i) testenv::Step(1);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::ShowCongratulation));

    // Credited at once, with its window and its events.
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 18000);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bombs + 2);
    // The offer hides at the time of purchase and may show again 24 hours later: bought at 18:30
    // on 14 May, back at 18:30 on 15 May.
    EXPECT_EQ(Data().GetGiftHideTime(), kNow);
    EXPECT_EQ(Data().GetGiftShowTime(), kNow.AddHours(24));
    const std::vector<std::string> sent = testenv::AttributionSent(*device);
    EXPECT_EQ(Sent(sent, "2_pack_pay_act"), 1);
    EXPECT_EQ(Sent(sent, "2_mainpack_iap_pay_14.99"), 1);

    // The reward popup only shows the pack; the offer stays open under it until the coins flew.
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::GetAward));
    auto* popup = dynamic_cast<UIGetAwardsView*>(Mgr().GetCtrl(UIId::GetAward)->GetView());
    // The popup is told that the rewards are already credited, otherwise closing it would hand
    // them out a second time.
    EXPECT_TRUE(popup->Credited());
    EXPECT_EQ(popup->Reason(), ResourceChangeReason::MainGiftGet);
    const std::vector<RewardItem> list{{PropType::Coin, 18000}, {PropType::MatchPropBomb, 2}, {PropType::MatchPropSame, 2},
                                       {PropType::MatchPropHorizon, 2}, {PropType::MatchPropRocket, 2}};
    EXPECT_EQ(popup->Rewards(), list);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::Gift));
    testenv::Step(60);
    ASSERT_TRUE(eng::ui::TapNode(popup->node()->Find(UIGetAwardsView::kCloseBtn)));
    // Closing the reward popup starts the coin flight, and the offer closes after it, so the loop
    // waits for the offer and then expects the flight to be gone too.
    for (int i = 0; i < 600 && Mgr().IsUIOpen(UIId::Gift); ++i) testenv::Step(1);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::Gift));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::CoinAdd));
    // The same totals as straight after the purchase, so neither the popup nor the flight added to
    // them.
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 18000);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bombs + 2);
    // An entry left in this list would mean a purchase still waiting for its reward.
    EXPECT_TRUE(SDKInterface::GetPendingPurchaseRewards().empty());
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
}

TEST_F(GiftOfferTest, TheCongratulationClosesItselfAfterTwoPointTwoSecondsAndRefusesASecondOpen) {
    ASSERT_TRUE(Mgr().Open(UIId::ShowCongratulation));
    testenv::Step(1);
    auto* v = dynamic_cast<ShowCongratulationView*>(Mgr().GetCtrl(UIId::ShowCongratulation)->GetView());
    ASSERT_NE(v->Effect(), nullptr);
    EXPECT_TRUE(v->Effect()->activeSelf());
    EXPECT_EQ(v->Effect()->localScale(), (eng::Vec3{-100, 100, 100}));
    EXPECT_FALSE(Mgr().Open(UIId::ShowCongratulation));  // already open
    // 2.2 s after the show (one frame has gone), in frames of 0.1 s.
    testenv::Step(20, 0.1f);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::ShowCongratulation));
    testenv::Step(2, 0.1f);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::ShowCongratulation));
    // The effect is switched off with the view, so a later open does not start with it already
    // showing.
    EXPECT_FALSE(v->Effect()->activeSelf());
}

TEST_F(GiftOfferTest, AutoRorateTurnsItsSpeedInDegreesASecondAtAnyFrameRate) {
    for (int fps : {30, 60}) {
        SCOPED_TRACE(fps);
        eng::Node* n = eng::Node::Create("rays");
        // The node is off while the component is added, so it does not become active before its
        // speed is set.
        n->SetActive(false);
        n->AddComponent<AutoRorate>()->RotateSpeed = 90;
        n->SetActive(true);
        // As many frames as the rate make one second: 30 turns of 3 degrees or 60 turns of 1.5
        // both give 90. A fixed step per frame would pass at one of the rates at most.
        testenv::Step(fps, 1.0f / static_cast<float>(fps));
        EXPECT_NEAR(n->localEuler().z, 90.0f, 0.01f);
        // A second run shows that the turn goes on from where it was.
        testenv::Step(fps, 1.0f / static_cast<float>(fps));
        EXPECT_NEAR(n->localEuler().z, 180.0f, 0.01f);
        eng::Node::Destroy(n);
    }
}

// A parked screen (closed: switched off at HiddenPos) leaves its node still (a move would ask for
// a redraw), and turns on in step: shown again, the shine has the angle it would have had.
TEST_F(GiftOfferTest, AutoRorateInAParkedScreenStaysStillAndKeepsItsStep) {
    eng::Node* screen = eng::Node::Create("screen");
    eng::Node* n = eng::Node::Create("rays");
    // The turning node hangs below the screen because it is the screen that gets parked, not the
    // node itself.
    n->SetParent(screen);
    n->SetActive(false);
    n->AddComponent<AutoRorate>()->RotateSpeed = 90;
    n->SetActive(true);
    // Half a second at 90 degrees a second gives 45.
    testenv::Step(30, 1.0f / 60.0f);
    EXPECT_NEAR(n->localEuler().z, 45.0f, 0.01f);
    screen->SetParked(true);
    // 31 frames pass while parked, and the angle must not move during them.
    testenv::Step(31, 1.0f / 60.0f);
    EXPECT_NEAR(n->localEuler().z, 45.0f, 0.01f);
    screen->SetParked(false);
    // 31 parked and 29 shown frames make one full second, so 45 becomes 135. If the parked time
    // were dropped, the angle would be 88.5.
    testenv::Step(29, 1.0f / 60.0f);
    EXPECT_NEAR(n->localEuler().z, 135.0f, 0.01f);
    eng::Node::Destroy(screen);
}

}  // namespace
