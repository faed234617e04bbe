// The shop and the remove-ads offer over the real home screen, with the device stand-in's store:
// which rows show and where, "More items", what a purchase credits (once, stored before the
// reward popup shows) and which attribution event it sends, the banner, and the prices.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/UIGetAwardsView.h"
#include "features/UIRemoveAdsView.h"
#include "features/UIShopNodeView.h"
#include "features/UIShopPackageNode.h"
#include "features/UIShopView.h"
#include "platform/AndroidBridge.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/DeviceStandIn.h"
#include "platform/SDKInterface.h"
#include "tests/home/HomeTestKit.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/AttributionEvents.h"
#include "ui/UIAddPropComp.h"
#include "ui/UIBuyPropView.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"

namespace {

using SP = StorePackage;
using Names = std::vector<std::string>;
using List = std::vector<RewardItem>;

// What every open shows until "More items" is tapped, and what a reopen falls back to. Package2 is
// in neither list, because it appears only in place of Package1 once that has been bought.
const Names kShortList{"Package1", "Package3", "BuyCoin1", "BuyCoin2"};
const Names kFullList{"Package1", "Package3", "Package4", "Package5", "Package6", "Package7",
                      "BuyCoin1", "BuyCoin2", "BuyCoin3", "BuyCoin4", "BuyCoin5", "BuyCoin6"};
// The filter of SourceEventsSent. Anything else sent during a purchase is dropped, so a test can
// compare the whole list exactly and not search in it.
const Names kSourceEvents{"2_spin_pay_act", "2_addcoins_pay_act", "2_staritem_pay_act", "2_gameingitem_pay_act",
                          "2_revive_pay_act"};

// Every test gets a store that answers as scripted and a capture of the analytics events, both set
// up before the home boots. The helpers that use ASSERT return only from themselves on a failure;
// the calling test goes on.
class ShopTest : public hometest::HomeTest {
protected:
    void BeforeBoot() override {
        device = &DeviceStandIn::Install();
        analytics.emplace();
    }
    // A test's commit hook captures its locals by reference. The port is emptied before the base
    // teardown, so that a commit made there cannot call into a test body that has already ended.
    void TearDown() override {
        eng::PrefStore::SetPort({});
        HomeTest::TearDown();
    }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    // The cast gives null for a missing view or one of another type. The row helpers below
    // dereference the result unchecked, so they may run only once the view exists.
    static UIShopView* Shop() { return dynamic_cast<UIShopView*>(Mgr().GetCtrl(UIId::Shop)->GetView()); }
    static UIGetAwardsView* Popup() { return dynamic_cast<UIGetAwardsView*>(Mgr().GetCtrl(UIId::GetAward)->GetView()); }

    // The two arguments play different parts: the tag is the entry code that the analytics and the
    // payment carry, the source decides which attribution event a coin pack sends.
    void OpenShop(const std::string& tag, const std::string& source) {
        ASSERT_TRUE(Mgr().Open(UIId::Shop, MakeUIArgs(tag, source)));
        ASSERT_TRUE(WaitOpen(UIId::Shop));
    }
    // Closing takes some frames, so the helper steps until IsOpen falls, at most 60 times.
    // Returning earlier would let the next OpenShop meet a shop that is still closing.
    void CloseShop() {
        Mgr().Close(UIId::Shop);
        for (int i = 0; i < 60 && Mgr().GetCtrl(UIId::Shop)->IsOpen; ++i) testenv::Step(1);
        ASSERT_FALSE(Mgr().GetCtrl(UIId::Shop)->IsOpen);
    }
    // The rows laid out, top to bottom.
    static Names ShownRows() {
        // Bundles come first and coin packs second, each in the order the view holds them; empty
        // slots and inactive rows are skipped. This is the view's order and not a measured one, so
        // the positions need their own check.
        Names out;
        for (const auto& r : Shop()->PackageRows())
            if (r && r->node()->activeSelf()) out.push_back(r->node()->name());
        for (const auto& r : Shop()->CoinRows())
            if (r && r->node()->activeSelf()) out.push_back(r->node()->name());
        return out;
    }
    static eng::Node* Row(const char* name) { return Shop()->node()->Find(std::string(UIShopView::kContentRect) + "/" + name); }
    static eng::Vec2 RowPos(const char* name) { return eng::ui::RectTransform::Of(Row(name))->anchoredPosition(); }
    static eng::ui::ScrollRect* Scroll() { return Shop()->node()->Find(UIShopView::kProductsSr)->GetComponent<eng::ui::ScrollRect>(); }
    static bool MoreShown() { return Shop()->node()->Find(UIShopView::kMoreItemsBtn)->activeSelf(); }
    static eng::Vec2 ContentSize() {
        return eng::ui::RectTransform::Of(Shop()->node()->Find(UIShopView::kContentRect))->sizeDelta();
    }
    // A tap on a row's buy button, the store sheet answered with Buy; waits for the reward
    // popup of a package the shop sells.
    void Buy(const char* row, bool expectPopup = true) {
        // The answer has to be scripted before the tap, since the tap is what starts the purchase.
        device->Store().ScriptNext(StoreStandIn::Answer::Buy, 2);
        ASSERT_TRUE(eng::ui::TapNode(Row(row)->Find("buy_btn")));
        // The loop ends in the very frame the popup opens, and the Package1 test relies on that
        // when it reads the frame count straight afterwards. If no popup comes, all 30 steps run
        // before the result is judged.
        for (int i = 0; i < 30 && !Mgr().IsUIOpen(UIId::GetAward); ++i) testenv::Step(1);
        EXPECT_EQ(Mgr().IsUIOpen(UIId::GetAward), expectPopup) << row;
    }
    void WaitRewardsGone() {
        // Waits for the popup and for the coin animation after it. The close button is tapped only
        // when the popup is open, not busy, shows the button and holds no input block; in other
        // frames the loop just steps. The bound of 600 turns a popup that never closes into a
        // failure instead of a hang.
        for (int i = 0; i < 600 && (Mgr().IsUIOpen(UIId::GetAward) || Mgr().IsUIOpen(UIId::CoinAdd)); ++i) {
            if (UIGetAwardsView* p = Popup(); p && Mgr().IsUIOpen(UIId::GetAward) && !Mgr().GetCtrl(UIId::GetAward)->IsBusy &&
                                             p->node()->Find(UIGetAwardsView::kCloseBtn)->activeInHierarchy() && !p->HoldsInputBlock())
                eng::ui::TapNode(p->node()->Find(UIGetAwardsView::kCloseBtn));
            testenv::Step(1);
        }
        ASSERT_FALSE(Mgr().IsUIOpen(UIId::GetAward));
        ASSERT_FALSE(Mgr().IsUIOpen(UIId::CoinAdd));
    }
    // Order and duplicates are kept, so an event sent twice fails an exact comparison. Reading
    // also empties the record: a second call returns only what was sent since the first.
    Names SourceEventsSent() {
        Names out;
        for (const std::string& e : testenv::AttributionSent(*device))
            if (std::find(kSourceEvents.begin(), kSourceEvents.end(), e) != kSourceEvents.end()) out.push_back(e);
        return out;
    }

    // Points at the object Install returned by reference; the fixture does not delete it.
    DeviceStandIn* device = nullptr;
    // Optional, so that the capture starts in BeforeBoot and not already when the fixture is
    // constructed.
    std::optional<testenv::AnalyticsFile> analytics;
};

TEST_F(ShopTest, TheShortListSlidesInAndMoreItemsLaysOutEveryRow) {
    // The home's coin button opens it.
    ASSERT_TRUE(eng::ui::TapNode(Node(UIMainView::kCoinBtn)));
    testenv::Step(1);
    ASSERT_TRUE(Open(UIId::Shop));
    // Argument 0 is the tag and argument 1 the source, the same order OpenShop passes them in.
    EXPECT_EQ(UIArg<std::string>(UIId::Shop, Mgr().GetCtrl(UIId::Shop)->LastOpenArgs(), 0), "L");
    EXPECT_EQ(UIArg<std::string>(UIId::Shop, Mgr().GetCtrl(UIId::Shop)->LastOpenArgs(), 1), "Main");
    // Sliding in: each row enters from the right, later rows from further out.
    testenv::Step(1);
    // This has to be looked at in the first frames: once the slide is over every row stands at x 0
    // and both comparisons would fail.
    EXPECT_GT(RowPos("BuyCoin2").x, RowPos("Package1").x);
    EXPECT_GT(RowPos("Package1").x, 0.0f);
    ASSERT_TRUE(WaitOpen(UIId::Shop));

    // The heights are read from the view, so the expected positions below follow a change of the
    // row prefabs. They must be above zero, or rows lying on top of each other would pass the
    // layout check.
    const float pack = Shop()->PackageRowHeight(), coin = Shop()->CoinRowHeight();
    ASSERT_GT(pack, 0.0f);
    ASSERT_GT(coin, 0.0f);
    struct Case {
        const char* step;
        Names rows;
        bool scrolls, more;
    };
    // The cases are steps of one session and depend on their order: "more items" taps in the shop
    // that "first open" left open, and "reopened" shows that the long list is not remembered after
    // a close.
    const Case cases[] = {
        {"first open", kShortList, false, true},
        {"more items", kFullList, true, false},
        {"reopened", kShortList, false, true},
    };
    for (const Case& c : cases) {
        if (std::string(c.step) == "more items") {
            ASSERT_TRUE(eng::ui::TapNode(Shop()->node()->Find(UIShopView::kMoreItemsBtn)));
            testenv::Step(1);
        } else if (std::string(c.step) == "reopened") {
            CloseShop();
            OpenShop("L", "Main");
        }
        EXPECT_EQ(ShownRows(), c.rows) << c.step;
        EXPECT_EQ(Scroll()->isActiveAndEnabled(), c.scrolls) << c.step;
        EXPECT_EQ(MoreShown(), c.more) << c.step;
        // Bundles 12 apart, coin packs back to back, all at x 0 (no animation after "More items").
        float y = 0;
        // With bundle height P, coin height C and a spacing of 12, the short list gives Package1
        // at -12, Package3 at -(24 + P), BuyCoin1 at -(24 + 2P) and BuyCoin2 at -(24 + 2P + C).
        // The content is then 36 + 2P + 2C high.
        for (const std::string& name : c.rows) {
            // Finding the text at position 0 makes this a prefix test: true for the bundles, false
            // for the "BuyCoin" rows.
            const bool bundle = name.rfind("Package", 0) == 0;
            if (bundle) y += UIShopView::kPackageSpacing;
            EXPECT_EQ(RowPos(name.c_str()), (eng::Vec2{0, -y})) << c.step << " " << name;
            y += bundle ? pack : coin;
        }
        EXPECT_EQ(ContentSize(), (eng::Vec2{720, y + UIShopView::kPackageSpacing})) << c.step;
        if (c.more) {
            // The button hangs 5 below the last row, and y is by now the bottom edge of that row.
            EXPECT_EQ(eng::ui::RectTransform::Of(Shop()->node()->Find(UIShopView::kMoreItemsBtn))->anchoredPosition(),
                      (eng::Vec2{0, -5 - y}))
                << c.step;
        }
    }
    // "enter_store" with the entry code, once per open.
    auto entered = analytics->Events("enter_store");
    // Two opens, the one by the home's coin button and the reopen. Laying out the full list does
    // not count as another entry.
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ(entered[1]["properties"]["enter"], "L");
}

TEST_F(ShopTest, ADragThatStartsOnABuyButtonScrollsTheListAndBuysNothing) {
    OpenShop("L", "Main");
    // The short list does not scroll, so the full one is laid out before the drag.
    ASSERT_TRUE(eng::ui::TapNode(Shop()->node()->Find(UIShopView::kMoreItemsBtn)));
    testenv::Step(1);
    auto* content = eng::ui::RectTransform::Of(Shop()->node()->Find(UIShopView::kContentRect));
    const float before = content->anchoredPosition().y;
    // The press lands on the middle of a buy button, where a press and release without movement
    // would buy.
    const eng::Vec2 from = eng::ui::NodeCenter(Row("Package3")->Find("buy_btn"));
    eng::Input::InjectPress(from);
    testenv::Step(1);
    // Eight moves of 40, one per frame, end 320 above the start. The release comes at that same
    // point and adds no movement of its own.
    for (int i = 1; i <= 8; ++i) {
        eng::Input::InjectMove(from + eng::Vec2{0, 40.0f * i});
        testenv::Step(1);
    }
    eng::Input::InjectRelease(from + eng::Vec2{0, 320});
    testenv::Step(1);
    // Dragging up raises the content's y. Only a clear movement is asked for, not the full 320, so
    // the test does not pin how much of the drag the scroll uses.
    EXPECT_GT(content->anchoredPosition().y, before + 100);
    EXPECT_TRUE(device->CallsOf("BuyCoins").empty());
}

TEST_F(ShopTest, Package1IsCreditedOnceStoredBeforeThePopupAndPackage2TakesItsPlace) {
    // Amounts are compared with what the player had before, so the test does not depend on the
    // starting stock.
    const int coins = Data().GetPropCount(PropType::Coin);
    const int bombs = Data().GetPropCount(PropType::MatchPropBomb);
    OpenShop("L", "Main");
    // Every commit while the purchase completes: the frame, and were the coins in.
    struct Commit {
        int64_t frame;
        int coins;
    };
    std::vector<Commit> commits;
    // The hook is set after the shop has opened, so only commits from the purchase on are
    // recorded. It reads the coin count at the moment of each commit, which tells whether that
    // commit already held the reward.
    eng::PrefStore::SetPort({{}, [&] { commits.push_back({eng::Time::frameCount(), Data().GetPropCount(PropType::Coin)}); }});
    Buy("Package1");
    const int64_t popupFrame = eng::Time::frameCount();  // the frame Buy saw the popup open in
    eng::PrefStore::SetPort({});

    EXPECT_TRUE(Data().NotFirstGift());
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 2500);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bombs + 1);
    EXPECT_TRUE(SDKInterface::GetPendingPurchaseRewards().empty());  // the shop claimed it
    // Committed in the popup's first frame, before anything of it was drawn.
    const bool storedFirst = std::any_of(commits.begin(), commits.end(), [&](const Commit& c) {
        return c.coins == coins + 2500 && c.frame == popupFrame;
    });
    EXPECT_TRUE(storedFirst);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->Rewards(), (List{{PropType::Coin, 2500},
                                        {PropType::MatchPropBomb, 1},
                                        {PropType::MatchPropSame, 1},
                                        {PropType::MatchPropHorizon, 1},
                                        {PropType::MatchPropRocket, 1}}));
    EXPECT_EQ(Popup()->Reason(), ResourceChangeReason::ShopGet);
    EXPECT_TRUE(Popup()->Credited());
    EXPECT_EQ(ShownRows(), (Names{"Package2", "Package3", "BuyCoin1", "BuyCoin2"}));
    // The same place Package1 had as the first row, so the swap leaves no gap.
    EXPECT_EQ(RowPos("Package2"), (eng::Vec2{0, -UIShopView::kPackageSpacing}));

    // Claiming shows it without crediting again; the coins fly into the shop's own counter.
    const int shown = Shop()->CoinBtn()->ShownCount();
    WaitRewardsGone();
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 2500);
    EXPECT_EQ(Shop()->CoinBtn()->ShownCount(), shown + 2500);
    EXPECT_TRUE(SourceEventsSent().empty());  // a bundle sends no source event

    // The swap has to come from stored state too, and not only from the refresh right after the
    // purchase.
    CloseShop();
    OpenShop("L", "Main");
    EXPECT_EQ(ShownRows(), (Names{"Package2", "Package3", "BuyCoin1", "BuyCoin2"}));
}

TEST_F(ShopTest, ACoinPackSendsItsOpenersSourceEventWithItsEntryCode) {
    struct Case {
        std::string tag, source;
        const char* row;
        Names events;
    };
    // The arguments come from the function the buy view itself uses, so the case follows a change
    // there. Its tag is the same "L" as the "Main" case, yet no event is expected: the source
    // selects the event, not the tag.
    const auto [otherTag, otherSource] = UIBuyPropView::ShopArgs(PropType::Coin, false);
    const Case cases[] = {
        {"L4", "Spin", "BuyCoin1", {"2_spin_pay_act"}},
        {"L", "Main", "BuyCoin1", {"2_addcoins_pay_act"}},
        {"L1", "PreProp", "BuyCoin2", {"2_staritem_pay_act"}},
        {"G1", "MatchProp", "BuyCoin1", {"2_gameingitem_pay_act"}},
        {"G0", "Revive", "BuyCoin1", {"2_revive_pay_act"}},
        {otherTag, otherSource, "BuyCoin1", {}},
        {"L4", "Spin", "Package3", {}},  // a bundle: none
    };
    EXPECT_EQ(std::string(otherTag), "L");
    EXPECT_EQ(std::string(otherSource), "");
    // All cases run in one session, so each has to leave the shop closed and its rewards collected
    // for the next.
    for (const Case& c : cases) {
        const int coins = Data().GetPropCount(PropType::Coin);
        OpenShop(c.tag, c.source);
        // Called for its side effect: it empties the record, so the comparison below sees only
        // what this purchase sent.
        testenv::AttributionSent(*device);
        Buy(c.row);
        EXPECT_EQ(SDKInterface::GetPayEnter(), c.tag) << c.source;
        EXPECT_EQ(SourceEventsSent(), c.events) << c.source << " " << c.row;
        // BuyCoin2 and Package3 both hold 5000 coins, and BuyCoin1, the remaining row, holds 1500.
        const int each = c.row == std::string("BuyCoin2") ? 5000 : c.row == std::string("Package3") ? 5000 : 1500;
        EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + each) << c.row;
        // A popup left open would end the wait in the next Buy at once, before that purchase had
        // credited anything.
        WaitRewardsGone();
        CloseShop();
    }
    // The order report carried the entry code.
    auto orders = analytics->Events("order_finish");
    // One order per case, in the order of the cases, so index 3 is the "MatchProp" purchase with
    // the tag "G1".
    ASSERT_EQ(orders.size(), std::size(cases));
    EXPECT_EQ(orders[3]["properties"]["enter"], "G1");
}

TEST_F(ShopTest, PurchasesTheShopDoesNotSellAreLeftToTheCentralGrant) {
    OpenShop("L", "Main");
    testenv::AttributionSent(*device);
    // A gift pack bought meanwhile: granted centrally, kept for the home; the source event still goes.
    const int coins = Data().GetPropCount(PropType::Coin);
    device->Store().ScriptNext(StoreStandIn::Answer::Buy, 2);
    // Paid directly and not by a row, as if another view had sold it while the shop was listening.
    SDKInterface::Pay(SP::Gift1, "L");
    testenv::Step(6);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GetAward));
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 3500);
    // The shop claims only what it sells. The gift pack's entry therefore stays pending, although
    // its 3500 coins are already credited.
    EXPECT_FALSE(SDKInterface::GetPendingPurchaseRewards().empty());
    // The event follows the source the shop was opened with, here "Main", even though the package
    // is not one of its rows.
    EXPECT_EQ(SourceEventsSent(), (Names{"2_addcoins_pay_act"}));
    // A success without arguments is ignored.
    ZEventSystem::Dispatch(EventType::OnPaySuccess);
    testenv::Step(2);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GetAward));
    EXPECT_TRUE(SourceEventsSent().empty());
}

TEST_F(ShopTest, TheBannerIsHiddenWhileTheShopIsOpenAndRestoredOnlyIfItWasShown) {
    // The shown banner comes first, so the second pass also proves that the shop notes the state
    // anew on every open: a leftover "shown" would bring back a banner that was hidden.
    for (bool shown : {true, false}) {
        if (shown) AndroidBridge::ShowBanner();
        else AndroidBridge::HideBanner();
        // Makes sure that the starting state was really reached; otherwise the restore check could
        // compare the wrong thing.
        ASSERT_EQ(AndroidBridge::IsBannerShown, shown);
        OpenShop("L", "Main");
        EXPECT_FALSE(AndroidBridge::IsBannerShown) << shown;
        EXPECT_EQ(Shop()->BannerWasShown(), shown);
        CloseShop();
        EXPECT_EQ(AndroidBridge::IsBannerShown, shown);
    }
}

// The shop's view is loaded with the home; here the store has reported no prices by then.
class ShopWithoutPricesTest : public ShopTest {
protected:
    void BeforeBoot() override {
        ShopTest::BeforeBoot();
        // An empty list from the store, delivered after the base setup but still before the rows
        // are made, which is when they read their prices.
        CommodityInfoMgr::Instance().UpdateFromStore("[]");
    }
};

TEST_F(ShopWithoutPricesTest, RowsKeepThePricesOfTheirCreation) {
    auto& prices = CommodityInfoMgr::Instance();
    // No store prices when the rows were made: an empty code and "0".
    OpenShop("L", "Main");
    auto priceOf = [](const char* row, const char* path) { return Row(row)->Find(path)->GetComponent<eng::ui::Text>()->text(); };
    // The space separates the currency code from the price and stays even when there is no code.
    EXPECT_EQ(priceOf("BuyCoin1", "buy_btn/buy_txt"), " 0");
    EXPECT_EQ(priceOf("Package1", "buy_btn/price_txt"), " 0");
    CloseShop();
    prices._loadDefault();
    // Shows that real prices are now there to be picked up. Without this check the unchanged texts
    // below would prove nothing.
    ASSERT_NE(prices.GetPriceStr(SP::BuyCoin1), "0");
    OpenShop("L", "Main");
    EXPECT_EQ(priceOf("BuyCoin1", "buy_btn/buy_txt"), " 0");
    EXPECT_EQ(priceOf("Package1", "buy_btn/price_txt"), " 0");
}

TEST_F(ShopTest, ABundleRowShowsItsRecordAndHidesAPictureItHasNot) {
    OpenShop("L", "Main");
    auto* beginner = Row("Package1")->GetComponent<UIShopPackageNode>();
    auto* advanced = Row("Package3")->GetComponent<UIShopPackageNode>();
    ASSERT_NE(beginner, nullptr);
    ASSERT_NE(advanced, nullptr);
    // Package1 has every picture and text, Package3 has no flag; together they cover a row that
    // fills its nodes and one that hides them.
    EXPECT_EQ(beginner->coin_txt->text(), "2500");
    EXPECT_EQ(beginner->flag_txt->text(), "350%");
    EXPECT_EQ(beginner->off_txt->text(), "More");
    EXPECT_TRUE(beginner->flag_img->node()->activeSelf());
    EXPECT_FALSE(advanced->flag_img->node()->activeSelf());
    EXPECT_EQ(beginner->bg->sprite(), beginner->BeginerPackageBg);
    EXPECT_EQ(advanced->bg->sprite(), advanced->NormalPackageBg);
    EXPECT_EQ(beginner->light_img->sprite(), beginner->BeginnerLight);
    EXPECT_EQ(beginner->product_img->sprite(), beginner->PackageImgs[0]);
    EXPECT_EQ(advanced->product_img_rect->anchoredPosition(), (eng::Vec2{-50, 9}));
    ASSERT_EQ(beginner->Items().size(), 4u);
    // The items keep the order of the record: bomb, same, horizon, rocket.
    EXPECT_EQ(beginner->Items()[3]->Kind, PropType::MatchPropRocket);

    // The error level is switched on before the capture, so that the expected message is logged at
    // all.
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    testenv::LogCapture log;
    // A copy is changed, so the row's own record stays whole until SetConfig is given the broken
    // one.
    ShopPackageConfig broken = advanced->Config;
    broken.ImageIndex = 9;
    broken.Items.resize(2);
    advanced->SetConfig(broken);
    EXPECT_TRUE(log.Contains("UIShopPackageNode.SetConfig failed, Package3 has no product picture 9"));
    // The missing picture hides the image; the one shown before must not stay under the new
    // record.
    EXPECT_FALSE(advanced->product_img->node()->activeSelf());
    ASSERT_EQ(advanced->Items().size(), 4u);  // made once, only grows
    // Two items fill cells 0 and 1. Cell 2 still exists from the earlier record, so it has to be
    // hidden or it would show an item that is no longer in the package.
    EXPECT_FALSE(advanced->Items()[2]->node()->activeSelf());
}

// ---- Remove-ads offer

class RemoveAdsTest : public ShopTest {};

TEST_F(RemoveAdsTest, ItsPurchaseSetsTheFlagAndClosesOtherPackagesAreIgnored) {
    ASSERT_TRUE(Mgr().Open(UIId::RemoveAds));
    ASSERT_TRUE(WaitOpen(UIId::RemoveAds));
    UIViewBase* v = Mgr().GetCtrl(UIId::RemoveAds)->GetView();
    auto& prices = CommodityInfoMgr::Instance();
    // The expected text is built from the same price source the view uses, so the test holds for
    // any default price.
    EXPECT_EQ(v->node()->Find(UIRemoveAdsView::kBuyTxt)->GetComponent<eng::ui::Text>()->text(),
              prices.GetCurrencyCode(SP::RemoveAds) + " " + prices.GetPriceStr(SP::RemoveAds));

    // Another package while it is open: not its own, granted centrally; it stays open.
    ZEventSystem::Dispatch(EventType::OnPaySuccess);
    device->Store().ScriptNext(StoreStandIn::Answer::Buy, 2);
    // The offer hears of this success as well and has to compare the package: closing on it, or
    // setting the flag, would give away ad removal for a coin pack.
    SDKInterface::Pay(SP::BuyCoin1, "L");
    testenv::Step(6);
    EXPECT_TRUE(Open(UIId::RemoveAds));
    EXPECT_FALSE(SDKInterface::GetPendingPurchaseRewards().empty());
    EXPECT_FALSE(Data().HasRemoveAds());

    device->Store().ScriptNext(StoreStandIn::Answer::Buy, 2);
    ASSERT_TRUE(eng::ui::TapNode(v->node()->Find(UIRemoveAdsView::kBuyBtn)));
    // The view closes some frames after the store has answered; the loop gives it up to 30.
    for (int i = 0; i < 30 && Open(UIId::RemoveAds); ++i) testenv::Step(1);
    EXPECT_FALSE(Open(UIId::RemoveAds));
    EXPECT_TRUE(Data().HasRemoveAds());
    // The flag has to reach the platform side as well as the player data.
    EXPECT_TRUE(AndroidBridge::IsAdFree());
    EXPECT_EQ(SDKInterface::GetPayEnter(), "L");
    // The coin pack stays pending because no open view claimed it, while the offer's own purchase
    // leaves nothing behind.
    EXPECT_EQ(SDKInterface::GetPendingPurchaseRewards().size(), 1u);  // only the coin pack
}

}  // namespace
