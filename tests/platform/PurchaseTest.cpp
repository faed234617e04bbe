/*
 * Checks a purchase from SDKInterface::Pay to its reward. Pay stores an open purchase and asks the
 * store, whose report comes back as an OnPayOver message; a report that matches an open purchase
 * is recorded, sent to analytics and attribution, and announced with OnPaySuccess. A selling view
 * may claim the package during that event and grant it. If none does, a central table grants it
 * and keeps the reward as pending for later display. Tests either post the report by hand or let
 * the scripted store sheet answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/ConfigMgr.h"
#include "core/GameUtil.h"
#include "core/LevelInPlay.h"
#include "engine/core/DateTime.h"
#include "engine/core/NativeMessages.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "platform/SDKInterface.h"
#include "platform/StorePackageTable.h"
#include "tests/platform/PlatformRig.h"
#include "tests/support/AnalyticsFile.h"

namespace {

using platformtest::EventRecorder;
using SP = StorePackage;

// A selling view while it is open: it claims its own package and grants its coins.
struct Seller {
    SP package;
    // Zero for sellers whose test does not look at coins; such a seller still claims the purchase
    // and counts it in granted.
    int coins;
    int granted = 0;
    // The handler is registered under this object's address and captures it, so a Seller must stay
    // where it was built until its destructor removes the handler.
    Seller(SP p, int c) : package(p), coins(c) {
        ZEventSystem::Regist(EventType::OnPaySuccess, this, ZeventHandler(this, [this](const EventArgs& a) {
                                 // The package is compared first, so a seller does not try to
                                 // claim somebody else's purchase. ClaimPurchase succeeds once per
                                 // completion; with two sellers of one package the second gets
                                 // false and leaves without granting.
                                 if (EventArg<SP>(a, 0) != package || !SDKInterface::ClaimPurchase(package)) return;
                                 if (coins > 0) PlayerDataMgr::Instance().AddProp(PropType::Coin, coins, ResourceChangeReason::ShopGet);
                                 ++granted;
                             }));
    }
    ~Seller() { ZEventSystem::Unregist(EventType::OnPaySuccess, this); }
};

class PurchaseTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    // The recorders are optional so that they can be built after Boot has reset the engine, and
    // rebuilt by a test that boots again.
    void SetUp() override {
        Boot();
        analytics.emplace();
        paid.emplace(EventType::OnPaySuccess);
    }
    PlayerDataMgr& pd() { return PlayerDataMgr::Instance(); }
    // The native layer reports a finished purchase of the product id.
    void PayOver(const std::string& productId) {
        // One step delivers the message, so the purchase is fully handled when this returns.
        eng::NativeMessages::Post(AndroidBridge::ReceiverObjectName(), "OnPayOver", productId);
        testenv::Step(1);
    }
    void PayOver(SP package) { PayOver(GameUtil::GetProductId(package)); }
    // A purchase started by a seller (its sheet answered by the script, here not at all), then
    // reported by the native layer.
    void Open(SP package, const char* tag = "L") {
        // The script must be set before Pay, which asks the store at once. With Cancel the store
        // sends no report of its own, so the purchase stays open and a report posted by PayOver is
        // the only one.
        device->Store().ScriptNext(StoreStandIn::Answer::Cancel);
        SDKInterface::Pay(package, tag);
    }
    void Buy(SP package, const char* tag = "L") {
        Open(package, tag);
        PayOver(package);
    }
    int Coins() { return pd().GetPropCount(PropType::Coin); }

    std::optional<testenv::AnalyticsFile> analytics;
    std::optional<EventRecorder> paid;
};

// The payload is a comma-separated list whose order is fixed. Recognisable from the values set
// here are the level, the coins, app opens, active days, days since the first open, today's play
// time and passed levels, the pay count, the failures and, last, the entry tag.
TEST_F(PurchaseTest, PayStartsTheStorePurchaseWithTheProductIdAndThePayload) {
    UnlockTo(7);
    pd().AddProp(PropType::Coin, 1234, ResourceChangeReason::InitGet);
    pd().SetAppOpenTimes(5);
    pd().SetActiveDays(3);
    // Two and a half days ago must appear as 2 in the payload: days are counted whole.
    pd().SetFirstOpenAppTime(platformtest::kStart.AddDays(-2.5));
    pd().SetTodayGameTime(17);
    pd().SetTodayLevelPass(2);
    pd().SetPayCount(1);
    device->Store().ScriptNext(StoreStandIn::Answer::Cancel);
    SDKInterface::Pay(SP::BuyCoin3, "G8");
    EXPECT_EQ(SDKInterface::GetPayEnter(), "G8");
    auto calls = device->CallsOf("BuyCoins");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].Args[0]), "tk_vmlq012012021.coins10000.999");
    // Outside a match: the highest unlocked level and no failures.
    EXPECT_EQ(std::get<std::string>(calls[0].Args[1]), "0,7,1234,99,5,3,2,17,2,1,0,G8");

    pd().AddLevelFailed(4);
    pd().AddLevelFailed(4);
    LevelInPlay::SetSource([] { return std::optional<LevelInPlay::Info>(LevelInPlay::Info{4, 2, false}); });
    // With level 4 in play the second field changes from 7 to 4, and the field before the tag
    // shows its two failures.
    EXPECT_EQ(SDKInterface::_buildPayload("L"), "0,4,1234,99,5,3,2,17,2,1,2,L");
    pd().SetFirstOpenAppTime(platformtest::kStart.AddDays(1));  // not before now
    // A first open in the future gives 0 days, not a negative number. The 22 characters compared
    // end with the passed levels, since the fields after them are not of interest here.
    EXPECT_EQ(SDKInterface::_buildPayload("L").substr(0, 22), "0,4,1234,99,5,3,0,17,2");
}

TEST_F(PurchaseTest, ACompletedPurchaseIsReportedRecordedAndAnnouncedToItsSeller) {
    Seller shop(SP::BuyCoin1, 1500);
    // Returns and thereby uses up the events sent so far, so the next call shows just those of the
    // purchase.
    AttributionSent();
    Buy(SP::BuyCoin1);
    EXPECT_EQ(shop.granted, 1);
    EXPECT_EQ(Coins(), 1500);
    EXPECT_EQ(paid->Firsts<SP>(), std::vector<SP>{SP::BuyCoin1});
    EXPECT_EQ(pd().GetPayCount(), 1);
    EXPECT_FLOAT_EQ(pd().GetTotalPay(), 1.99f);
    EXPECT_TRUE(SDKInterface::GetPendingPurchaseRewards().empty());  // the seller granted it

    auto orders = analytics->Events("order_finish");
    ASSERT_EQ(orders.size(), 1u);
    const auto& p = orders[0]["properties"];
    // Collected in file order, so the comparison fixes the order of the properties as well as
    // their names.
    std::vector<std::string> keys;
    for (auto it = p.begin(); it != p.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"enter", "order_id", "pay_amount", "pay_reason", "activity_id",
                                              "is_first_pay", "dungeon_id", "grade", "failed_count", "pay_count"}));
    EXPECT_EQ(p["enter"], "L");
    EXPECT_EQ(p["order_id"], "tk_vmlq012012021.coins1500.199");
    EXPECT_NEAR(p["pay_amount"].get<double>(), 1.99, 1e-6);
    EXPECT_EQ(p["pay_reason"], "BuyCoin1");
    EXPECT_EQ(p["is_first_pay"], true);
    // The report counts the purchases before this one: 0 here although GetPayCount already says 1,
    // and 1 for the second purchase.
    EXPECT_EQ(p["pay_count"], 0);
    // The coin bracket is the one below 1000 because the player held 0 coins when buying; the 1500
    // just granted do not count.
    EXPECT_EQ(AttributionSent(), (std::vector<std::string>{"2_coins_iap_pay_1.99", "2_coins_less1000_pay_act",
                                                           "2_item_0_pay_act", "1_all_iap_pay", "2_all_iap_pay"}));

    Buy(SP::BuyCoin1);
    orders = analytics->Events("order_finish");
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1]["properties"]["is_first_pay"], false);
    EXPECT_EQ(orders[1]["properties"]["pay_count"], 1);
    // Goes through the whole file, so a first_pay_time sent again by the second purchase would
    // make it 2.
    int firstPayTimes = 0;
    for (const auto& line : analytics->Lines())
        if (line["type"] == "user_set_once" && line["properties"].contains("first_pay_time")) ++firstPayTimes;
    EXPECT_EQ(firstPayTimes, 1);
    // 1500 coins before the second one: its bracket, and "1_all_iap_pay" was sent once ever.
    EXPECT_EQ(AttributionSent(), (std::vector<std::string>{"2_coins_iap_pay_1.99", "2_coins_1000to1999_pay_act",
                                                           "2_item_0_pay_act", "2_all_iap_pay"}));
}

// A total of 0.99 stays within the limit of 1, and 0.99 + 2.99 = 3.98 passes it. Passing it hides
// the banner, fires OnRemoveAd and lays the board out again, once.
TEST_F(PurchaseTest, AboveOneInTotalThePlayerTurnsAdFreeAndTheBoardTakesTheBannersRoom) {
    int relayouts = 0;
    SDKInterface::SetRelayoutBoard([&] { ++relayouts; });
    EventRecorder removed(EventType::OnRemoveAd);
    testenv::Step(40);
    UnlockTo(6);
    AndroidBridge::ShowBanner();
    ASSERT_TRUE(ads->IsBannerVisible());

    // Both sellers claim their package, so the central table grants nothing and the ad state can
    // change through the amounts paid alone.
    Seller revive(SP::Revive, 0), pack(SP::Package2, 0);
    Buy(SP::Revive);  // 0.99: still with ads
    EXPECT_TRUE(AndroidBridge::IsBannerShown);
    EXPECT_TRUE(removed.got.empty());
    Buy(SP::Package2);  // 3.98 in total
    EXPECT_FLOAT_EQ(pd().GetTotalPay(), 3.98f);
    EXPECT_FALSE(AndroidBridge::IsBannerShown);
    EXPECT_FALSE(ads->IsBannerVisible());
    EXPECT_EQ(removed.got.size(), 1u);
    EXPECT_EQ(relayouts, 1);
    Buy(SP::Package2);  // already ad-free
    // The event marks the change to ad-free, so a further purchase by a player who already is must
    // not fire it again.
    EXPECT_EQ(removed.got.size(), 1u);
}

TEST_F(PurchaseTest, TheBracketEventsFollowTheCoinsAndBoostersBeforeThePurchase) {
    pd().AddProp(PropType::Coin, 3500, ResourceChangeReason::InitGet);
    // Three kinds with 4 each make 12 boosters, which is the bracket 11to20. The 3500 coins fall
    // in the bracket whose event name reads 3009to3999.
    for (PropType kind : {PropType::MatchPropBomb, PropType::MatchPropSame, PropType::MatchPropHorizon})
        pd().AddProp(kind, 4, ResourceChangeReason::InitGet);
    Seller shop(SP::BuyCoin6, 0);
    AttributionSent();
    Buy(SP::BuyCoin6);
    auto sent = AttributionSent();
    // Other attribution events go out with the same purchase, so these are searched for instead of
    // comparing the whole list.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "2_coins_3009to3999_pay_act"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "2_item_11to20_pay_act"), sent.end());
}

TEST_F(PurchaseTest, AnUnknownProductIsLoggedAndRecordsNothing) {
    testenv::LogCapture log;
    Open(SP::BuyCoin1);
    // The id is right except for its case, and ids are compared exactly.
    PayOver("TK_VMLQ012012021.COINS1500.199");
    EXPECT_TRUE(log.Contains("AdSDKListener.OnPayOver failed, unknown product id TK_VMLQ012012021.COINS1500.199"));
    // It maps to no package, and no purchase of no package was started.
    EXPECT_TRUE(log.Contains("SDKInterface.OnPayOver failed, no open purchase of None, nothing recorded"));
    EXPECT_TRUE(paid->got.empty());
    EXPECT_EQ(pd().GetPayCount(), 0);
    EXPECT_TRUE(analytics->Events("order_finish").empty());
    EXPECT_EQ(pd().GetOpenPurchases(SP::BuyCoin1), 1);  // still waiting for its own report
}

TEST_F(PurchaseTest, EachStartedPurchaseIsGrantedOnce) {
    struct Case {
        const char* what;
        int pays;
        int reports;
        int granted;
    };
    // Grants are limited by both numbers, the purchases started and the reports received. One pay
    // with two reports grants 1, two pays with one report also grant 1 but leave a purchase open.
    const Case cases[] = {
        {"one pay, the report twice", 1, 2, 1},
        {"a report with none open", 0, 1, 0},
        {"two pays, two reports", 2, 2, 2},
        {"two pays, one report: one stays open", 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boot();
        // emplace destroys the old helper before it builds the new one, so the order count starts
        // at zero for this case.
        analytics.emplace();
        Seller shop(SP::BuyCoin1, 1500);
        testenv::LogCapture log;
        for (int i = 0; i < c.pays; ++i) Open(SP::BuyCoin1);
        EXPECT_EQ(pd().GetOpenPurchases(SP::BuyCoin1), c.pays);
        for (int i = 0; i < c.reports; ++i) PayOver(SP::BuyCoin1);
        EXPECT_EQ(shop.granted, c.granted);
        EXPECT_EQ(Coins(), 1500 * c.granted);
        EXPECT_EQ(pd().GetPayCount(), c.granted);
        EXPECT_EQ(static_cast<int>(analytics->Events("order_finish").size()), c.granted);
        // Reports use up open purchases one by one and the number stops at 0. With 2 pays and 1
        // report, 1 stays open and no failure is logged; with 1 pay and 2 reports, 0 stay open and
        // 1 failure is logged.
        EXPECT_EQ(pd().GetOpenPurchases(SP::BuyCoin1), std::max(0, c.pays - c.reports));
        EXPECT_EQ(log.Count("SDKInterface.OnPayOver failed, no open purchase of BuyCoin1, nothing recorded"),
                  std::max(0, c.reports - c.pays));
    }
}

TEST_F(PurchaseTest, AnOpenPurchaseSurvivesARestartAndIsUsedOnce) {
    Open(SP::BuyCoin2);
    EXPECT_EQ(eng::PrefStore::Get().GetString("OpenPurchases"), "4_1");  // stored before the store is asked
    // The game is killed while the store works; the next run hears of the purchase.
    std::filesystem::path file = eng::PrefStore::Get().path();
    // The path was copied before the store is closed. Boot then makes a fresh game, and OpenAt
    // comes after it so that the old file is the one in use when the report arrives.
    eng::PrefStore::CloseProcessStore();
    Boot();
    eng::PrefStore::OpenAt(file);
    Seller shop(SP::BuyCoin2, 5000);
    PayOver(SP::BuyCoin2);
    // The second report finds no open purchase left, so it grants nothing.
    PayOver(SP::BuyCoin2);
    EXPECT_EQ(shop.granted, 1);
    EXPECT_EQ(Coins(), 5000);
    EXPECT_EQ(pd().GetOpenPurchases(SP::BuyCoin2), 0);
    // Using the last one removes the whole entry; no "4_0" stays behind.
    EXPECT_EQ(eng::PrefStore::Get().GetString("OpenPurchases"), "");
}

TEST_F(PurchaseTest, DamagedOpenPurchaseEntriesAreLoggedAndSkipped) {
    testenv::LogCapture log;
    // Entries are package number and count, so "3_2" means two open purchases of BuyCoin1. The
    // others are an entry with no number, a count of zero, an empty entry and one without a count.
    pd().SetString(PlayerDataKey::OpenPurchases, "3_2,x_1,4_0,,5");
    EXPECT_EQ(pd().GetOpenPurchases(SP::BuyCoin1), 2);
    EXPECT_EQ(pd().GetOpenPurchases(SP::BuyCoin2), 0);
    EXPECT_TRUE(log.Contains("PlayerDataMgr.GetOpenPurchases failed, damaged entry x_1"));
    EXPECT_TRUE(pd().UseOpenPurchase(SP::BuyCoin1));
    // Using one purchase writes the list anew from its valid entries, so the damaged ones are gone
    // and 3_2 becomes 3_1.
    EXPECT_EQ(pd().GetString(PlayerDataKey::OpenPurchases), "3_1");
}

TEST_F(PurchaseTest, APurchaseWhoseSellerClosedIsGrantedOnceAndWaitsForTheHomeScreen) {
    {
        // The inner block ends the seller's life, and with it its handler, before the store's
        // answer is due five frames later.
        Seller shop(SP::BuyCoin1, 1500);
        device->Store().ScriptNext(StoreStandIn::Answer::Buy, 5);
        SDKInterface::Pay(SP::BuyCoin1, "L");
    }  // the shop closed before the store answered
    testenv::Step(6);
    // The event goes out even though no seller listens. As nobody claims the package, the central
    // table grants the 1500 coins and keeps them as pending.
    EXPECT_EQ(paid->Firsts<SP>(), std::vector<SP>{SP::BuyCoin1});
    EXPECT_EQ(Coins(), 1500);
    EXPECT_EQ(SDKInterface::GetPendingPurchaseRewards(), (std::vector<RewardItem>{{PropType::Coin, 1500}}));
    // Kept in the store at once, so a crash cannot lose it.
    EXPECT_EQ(eng::PrefStore::Get().GetString("PendingPurchaseReward"), "0_1500");

    // Two open sellers of one package: the first claim wins, the second is refused.
    Seller a(SP::BuyCoin1, 1500), b(SP::BuyCoin1, 1500);
    Buy(SP::BuyCoin1);
    // Which seller wins depends on the order of dispatch, so the sum is checked and not one of
    // them.
    EXPECT_EQ(a.granted + b.granted, 1);
    EXPECT_EQ(Coins(), 3000);
    // Still the entry of the first purchase: one claimed by a seller adds nothing to the pending
    // rewards.
    EXPECT_EQ(SDKInterface::GetPendingPurchaseRewards().size(), 1u);

    SDKInterface::ClearPendingPurchaseRewards();
    EXPECT_TRUE(SDKInterface::GetPendingPurchaseRewards().empty());
    testenv::LogCapture log;
    EXPECT_FALSE(SDKInterface::ClaimPurchase(SP::BuyCoin1));  // outside a completion
    EXPECT_TRUE(log.Contains("SDKInterface.ClaimPurchase failed, BuyCoin1 is no purchase being completed"));
}

// Buys packages with no seller open, so that the central table has to grant them, and compares the
// inventory with the reward list kept for display. Effects that are no items, the gift pack's time
// window and the piggy bank follow, each after a fresh Boot.
TEST_F(PurchaseTest, TheCentralTableGrantsWhatEachUnclaimedPackageHolds) {
    const auto& config = ConfigMgr::Instance();
    // Expected items are read from the configuration, so changed amounts there do not break the
    // test; the assertion makes sure that the first package is the one meant.
    const ShopPackageConfig& beginner = config.GetPackages().front();
    ASSERT_EQ(beginner.Package, SP::Package1);
    const ShopPackageConfig& gift = config.GetGifts()[2];

    struct Case {
        SP package;
        std::vector<RewardItem> shown;
    };
    std::vector<RewardItem> beginnerItems{{PropType::Coin, beginner.Coins}};
    beginnerItems.insert(beginnerItems.end(), beginner.Items.begin(), beginner.Items.end());
    std::vector<RewardItem> giftItems{{PropType::Coin, gift.Coins}};
    giftItems.insert(giftItems.end(), gift.Items.begin(), gift.Items.end());
    const std::vector<RewardItem> boosters{{PropType::MatchPropBomb, 1},
                                           {PropType::MatchPropSame, 1},
                                           {PropType::MatchPropHorizon, 1},
                                           {PropType::MatchPropRocket, 1}};
    auto withCoins = [&](int coins) {
        std::vector<RewardItem> v{{PropType::Coin, coins}};
        v.insert(v.end(), boosters.begin(), boosters.end());
        return v;
    };
    const Case cases[] = {
        {SP::BuyCoin3, {{PropType::Coin, 10000}}},
        {SP::Package1, beginnerItems},
        {SP::Gift3, giftItems},
        {SP::DontGiveUp, withCoins(2000)},
        {SP::DifficultGift, withCoins(3500)},
        {SP::Revive, {{PropType::ReviveTicket, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.package));
        // A fresh player for each case. Items left from an earlier one would make the inventory
        // larger than the reward just granted, and the two are compared for equality below.
        Boot();
        Buy(c.package);
        auto shown = SDKInterface::GetPendingPurchaseRewards();
        EXPECT_FALSE(shown.empty());
        for (const RewardItem& item : c.shown) {
            // Found by kind, so the order of the rewards does not matter.
            auto it = std::find_if(shown.begin(), shown.end(), [&](const RewardItem& r) { return r.Kind == item.Kind; });
            ASSERT_NE(it, shown.end()) << ToString(item.Kind);
            // Limited grants count minutes; everything else is a count in the inventory.
            if (!PlayerDataMgr::IsLimitKind(item.Kind)) {
                EXPECT_EQ(PlayerDataMgr::Instance().GetPropCount(item.Kind), it->Count);
            }
        }
    }

    // Effects that are no items.
    Boot();
    EventRecorder removed(EventType::OnRemoveAd);
    Buy(SP::RemoveAds);
    EXPECT_TRUE(pd().HasRemoveAds());
    EXPECT_EQ(removed.got.size(), 1u);
    Buy(SP::Package1);
    EXPECT_TRUE(pd().NotFirstGift());
    Buy(SP::PremiusPass);
    EXPECT_TRUE(pd().IsSeasonPremium(SeasonType::Normal));

    // A gift pack paid after its offer closed: its window closes and it is attributed, once.
    Boot();
    const eng::DateTime now = eng::DateTime::Make(2026, 5, 14, 18, 30, 0);
    // Has to follow Boot, which sets the fake clock to its own start time. The hide and show times
    // below are measured from this moment.
    eng::DeviceClock::SetFake(now);
    // Taken before the purchase, so the check is on the two items added and not on what the player
    // started with.
    const int bombs = pd().GetPropCount(PropType::MatchPropBomb), rockets = pd().GetPropCount(PropType::MatchPropRocket);
    AttributionSent();
    Buy(SP::Gift3);
    // The offer is hidden from the moment of payment and comes back 24 hours later.
    EXPECT_EQ(pd().GetGiftHideTime(), now);
    EXPECT_EQ(pd().GetGiftShowTime(), now.AddHours(24));
    const std::vector<std::string> sent = AttributionSent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "2_pack_pay_act"), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "2_mainpack_iap_pay_14.99"), 1);
    EXPECT_EQ(Coins(), 18000);
    EXPECT_EQ(pd().GetPropCount(PropType::MatchPropBomb), bombs + 2);
    EXPECT_EQ(pd().GetPropCount(PropType::MatchPropRocket), rockets + 2);
    eng::DeviceClock::ClearFake();

    Boot();
    // The bank pays out the 6000 coins it holds, not its limit of 8000. The purchase then empties
    // it and raises the limit to 10000.
    pd().SetPiggyBankMax(8000);
    pd().SetBankCoin(6000);
    Buy(SP::PiggyBank);
    EXPECT_EQ(Coins(), 6000);
    EXPECT_EQ(pd().GetBankCoin(), 0);
    EXPECT_EQ(pd().GetPiggyBankMax(), 10000);
    EXPECT_EQ(SDKInterface::GetPendingPurchaseRewards(), (std::vector<RewardItem>{{PropType::Coin, 6000}}));
}

TEST_F(PurchaseTest, DamagedPendingRewardsAreLoggedAndSkipped) {
    testenv::LogCapture log;
    // Entries are item kind and count. Just "0_1500" and "5_3" are valid; the rest have no numeric
    // kind, a zero count, no content or no count, and are skipped without losing the valid ones
    // around them.
    pd().SetString(PlayerDataKey::PendingPurchaseReward, "0_1500,x_2,4_0,5_3,,7");
    EXPECT_EQ(SDKInterface::GetPendingPurchaseRewards(),
              (std::vector<RewardItem>{{PropType::Coin, 1500}, {PropType::MatchPropSame, 3}}));
    EXPECT_TRUE(log.Contains("PlayerDataMgr.GetPendingPurchaseRewards failed, damaged entry x_2"));
    pd().AddPendingPurchaseRewards({{PropType::Coin, 500}, {PropType::MatchPropBomb, 1}});
    // The added 500 coins join the stored 1500 in one entry, the new kind goes to the end, and the
    // damaged entries vanish with the rewrite.
    EXPECT_EQ(pd().GetString(PlayerDataKey::PendingPurchaseReward), "0_2000,5_3,4_1");
}

TEST_F(PurchaseTest, TheStoreSheetAnswersBuyInALaterFrameAndCancelNever) {
    Seller shop(SP::BuyCoin2, 5000);
    SDKInterface::Pay(SP::BuyCoin2, "L");
    StoreStandIn& store = device->Store();
    ASSERT_TRUE(store.IsSheetOpen());
    EXPECT_EQ(store.SheetProduct()->title, "5,000 Coins");
    EXPECT_EQ(store.SheetProduct()->price, "4.99");
    // The open sheet stops game time and input. Both must be back to normal once it closes, or the
    // game would stay frozen.
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(eng::Input::blocked());
    SDKInterface::Pay(SP::BuyCoin3, "L");  // refused while the sheet is open
    store.Buy();
    EXPECT_FALSE(store.IsSheetOpen());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(eng::Input::blocked());
    // Buy closes the sheet at once, but the report travels as a message, so the reward has to wait
    // for a later frame.
    EXPECT_EQ(shop.granted, 0);
    testenv::Step(2);
    EXPECT_EQ(shop.granted, 1);
    EXPECT_EQ(paid->Firsts<SP>(), std::vector<SP>{SP::BuyCoin2});

    SDKInterface::Pay(SP::BuyCoin2, "L");
    store.Cancel();
    store.ScriptNext(StoreStandIn::Answer::Fail);
    SDKInterface::Pay(SP::BuyCoin2, "L");
    SDKInterface::Pay(SP::None, "L");  // no product: the store sells nothing
    // Long enough for a late report to show itself. The cancelled, failed and empty purchases send
    // none, so the counts stay at the one real purchase.
    testenv::Step(30);
    EXPECT_EQ(shop.granted, 1);
    EXPECT_EQ(paid->got.size(), 1u);
    EXPECT_EQ(pd().GetPayCount(), 1);
}

}  // namespace
