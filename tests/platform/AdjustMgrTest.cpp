#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "engine/core/PrefStore.h"
#include "features/ActivityMgr.h"
#include "platform/AdjustMgr.h"
#include "platform/AdjustTable.h"
#include "platform/DeviceStandIn.h"
#include "tests/support/AttributionEvents.h"
#include "tests/support/TestEnv.h"

namespace {

using eng::DateTime;

class AdjustMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        eng::DeviceClock::SetFake(kNow);
        device = &DeviceStandIn::Install();
    }
    AdjustMgr& adjust() { return AdjustMgr::Instance(); }
    PlayerDataMgr& pd() { return PlayerDataMgr::Instance(); }
    // The tokens sent since the last call, as event names ("?" for a token without a row).
    std::vector<std::string> Sent() { return testenv::AttributionSent(*device); }
    using Names = std::vector<std::string>;

    // Mid-morning, so the few frames a test steps don't cross midnight; the daily test sets its
    // own late hour.
    static inline const DateTime kNow = DateTime::Make(2026, 5, 6, 10, 0, 0);
    DeviceStandIn* device = nullptr;
};

// insert().second is false for a duplicate, so this fails on a repeated name or token. Unique
// tokens matter to the other tests too, because a token is how Sent() finds its name. The count
// and the first, fiftieth-level and last rows pin the table's order, so adding an event means
// updating them here.
TEST_F(AdjustMgrTest, TheTableHoldsEveryEventWithItsOwnToken) {
    auto rows = AdjustTable::Rows();
    ASSERT_EQ(rows.size(), 215u);
    std::set<std::string> names, tokens;
    for (const auto& row : rows) {
        EXPECT_TRUE(AdjustTable::IsValidToken(row.Token)) << row.Name;
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
        EXPECT_TRUE(tokens.insert(row.Token).second) << row.Token;
    }
    EXPECT_EQ(rows.front().Name, "1_star_game_act");
    EXPECT_EQ(rows[50].Name, "1_star_lv50_act");
    EXPECT_EQ(rows.back().Name, "1_playing90min_act");
    // Spelled as the senders spell them.
    for (const char* n : {"2_coins_3009to3999_pay_act", "2_coins_400to5000_pay_act", "2_20cionsback_pay_act",
                          "1_stargame_coins_9000to10000_act", "2_pack_iap_pay_99.99"})
        EXPECT_TRUE(names.count(n)) << n;
    EXPECT_EQ(AdjustTable::GetAdjustId("2_coins_3009to3999_pay_act").size(), 6u);
}

TEST_F(AdjustMgrTest, AnUnknownNameIsLoggedAndSentWithTheEmptyToken) {
    testenv::LogCapture logs;
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    adjust().LogEvent("2_no_such_event");
    auto calls = device->CallsOf("SetAdjustEvent");
    ASSERT_EQ(calls.size(), 1u);
    // The unknown name doesn't stop the call: the device still gets one event, with an empty
    // token.
    EXPECT_EQ(std::get<std::string>(calls[0].Args[0]), "");
    EXPECT_TRUE(logs.Contains("AdjustTable.GetAdjustId failed, invalid name 2_no_such_event"));

    // A once-only one counts as sent all the same.
    adjust().LogEventOnce("1_no_such_event");
    adjust().LogEventOnce("1_no_such_event");
    // The total is one call from LogEvent and one from the first LogEventOnce; the repeat adds
    // none.
    EXPECT_EQ(device->CallsOf("SetAdjustEvent").size(), 2u);
    EXPECT_TRUE(pd().HasAdjustEventSingle("1_no_such_event"));
}

TEST_F(AdjustMgrTest, OnceEverHoldsAcrossRunsAndDailyUntilTheDailyReset) {
    testenv::BootProcessCtrl();
    ActivityMgr::Instance().StartUpdate();
    testenv::Step(10);  // the first check: a fresh store is due for a reset
    // The reset that is due must be over before anything is logged, or it could clear the daily
    // list between the two daily calls below.
    ASSERT_EQ(pd().GetLastActivityResetTime().Date(), kNow.Date());

    adjust().LogEvent("2_spin_page_imp");
    adjust().LogEvent("2_spin_page_imp");
    adjust().LogEventOnce("1_spin_usecoin_buy");
    adjust().LogEventOnce("1_spin_usecoin_buy");
    adjust().LogEventDaily("1_playing30min_act");
    adjust().LogEventDaily("1_playing30min_act");
    EXPECT_EQ(Sent(), (Names{"2_spin_page_imp", "2_spin_page_imp", "1_spin_usecoin_buy", "1_playing30min_act"}));

    // Just before midnight; the device clock runs on with the frames.
    eng::DeviceClock::SetFake(DateTime::Make(2026, 5, 6, 23, 59, 59, 950));
    // One frame of 1/60 s brings the clock to about 23:59:59.967, still the same day, so the daily
    // event stays held back.
    testenv::Step(1);
    adjust().LogEventDaily("1_playing30min_act");
    EXPECT_TRUE(Sent().empty());
    testenv::Step(12);  // 0.2 s: past midnight and past a daily check
    adjust().LogEventDaily("1_playing30min_act");
    adjust().LogEventOnce("1_spin_usecoin_buy");
    EXPECT_EQ(Sent(), Names{"1_playing30min_act"});

    // A later run keeps both lists.
    auto file = eng::PrefStore::Get().path();
    testenv::ResetEngine();
    eng::PrefStore::OpenAt(file);
    eng::DeviceClock::SetFake(DateTime::Make(2026, 5, 7, 9, 0, 0));
    device = &DeviceStandIn::Install();
    adjust().LogEventDaily("1_playing30min_act");
    adjust().LogEventOnce("1_spin_usecoin_buy");
    EXPECT_TRUE(Sent().empty());
}

// 0, 51 and -1 fall outside 1 to 50 and send nothing; the second 50 is a repeat. The names come
// out in call order, 50 before 1.
TEST_F(AdjustMgrTest, LevelEntriesAreSentOnceForTheFirstFiftyLevels) {
    for (int level : {0, 51, -1, 50, 50, 1}) adjust().LogLevelStar(level);
    EXPECT_EQ(Sent(), (Names{"1_star_lv50_act", "1_star_lv1_act"}));
}

TEST_F(AdjustMgrTest, MilestonesReportTheCoinBracketOnce) {
    struct Case {
        int level, coins;
        Names sent;
    };
    // The milestone is the level passed in plus one: 99 reports for 100, while 100 and 50 report
    // nothing. The cases share one store, so their order counts: the third sends only its bracket
    // because the first already used up the 100 star event. 999, 1000 and 5000 sit on bracket
    // edges.
    const std::vector<Case> cases = {
        {99, 4500, {"1_star_100lv_act", "1_coins_4000to4999_100lv_act"}},
        {99, 4500, {}},  // once ever
        {99, 0, {"1_coins_less1000_100lv_act"}},  // each bracket has its own name
        {100, 4500, {}},
        {50, 4500, {}},
        {49, 999, {"1_coins_less1000_50lv_act"}},
        {149, 1000, {"1_star_150lv_act", "1_coins_1000to1999_150lv_act"}},
        {199, 5000, {"1_star_200lv_act", "1_coins_more5000_200lv_act"}},
    };
    for (const auto& c : cases) {
        // LogCoinBracket takes only the level, so the balance has to be in the player data before
        // the call.
        pd().SetInt(PlayerDataKey::PropCoin, c.coins);
        adjust().LogCoinBracket(c.level);
        EXPECT_EQ(Sent(), c.sent) << c.level << " with " << c.coins;
    }
}

TEST_F(AdjustMgrTest, PurchasesSendTheirPriceEvents) {
    struct Case {
        StorePackage package;
        Names sent;
    };
    // Names starting with 2_ go out on each purchase, those starting with 1_ only on the first. So
    // a second RemoveAds sends nothing, and a second PremiusPass drops from two events to one.
    // Packages without a price event, and the number 99, send nothing.
    const std::vector<Case> cases = {
        {StorePackage::BuyCoin1, {"2_coins_iap_pay_1.99"}},
        {StorePackage::BuyCoin6, {"2_coins_iap_pay_79.99"}},
        {StorePackage::BuyCoin6, {"2_coins_iap_pay_79.99"}},
        {StorePackage::Package1, {"2_pack_iap_pay_1.99"}},
        {StorePackage::Package7, {"2_pack_iap_pay_99.99"}},
        {StorePackage::RemoveAds, {"1_removeads_iap_pay_1.99"}},
        {StorePackage::RemoveAds, {}},
        {StorePackage::PremiusPass, {"1_premiumpass_iap_pay_4.99", "2_premiumpass_iap_pay_4.99"}},
        {StorePackage::PremiusPass, {"2_premiumpass_iap_pay_4.99"}},
        {StorePackage::Gift3, {}},
        {StorePackage::PiggyBank, {}},
        {static_cast<StorePackage>(99), {}},
    };
    for (const auto& c : cases) {
        adjust().LogPurchase(c.package);
        EXPECT_EQ(Sent(), c.sent) << NameOrNumber(c.package);
    }
}

TEST_F(AdjustMgrTest, TheLoadingTimeIsJudgedOnceADay) {
    struct Case {
        int frames;  // of 0.5 s since the process started
        Names sent;
    };
    // At half a second a frame the runs last 12, 3, 16 and 6 seconds, and only the highest
    // threshold passed is reported: 12 s gives more10s, not more5s as well.
    const Case cases[] = {{24, {"2_loadingtime_more10s_act"}}, {6, {}}, {32, {"2_loadingtime_more15s_act"}},
                          {12, {"2_loadingtime_more5s_act"}}};
    for (const auto& c : cases) {
        // Each case needs its own reset, as both the time since the start and the mark for today
        // would otherwise carry over.
        testenv::ResetEngine();
        device = &DeviceStandIn::Install();
        testenv::Step(c.frames, 0.5f);
        adjust().LogLoadingTime();
        EXPECT_EQ(Sent(), c.sent) << c.frames;
        // The mark is set even when nothing was sent. The 3 s run shows why it matters: 20 s later
        // it stands at 23 s, past the top threshold, and still must stay silent.
        EXPECT_TRUE(pd().HasLoggedLoadingTime());
        testenv::Step(40, 0.5f);
        adjust().LogLoadingTime();
        EXPECT_TRUE(Sent().empty()) << "no second loading-time event that day";
    }
}

// Points the packaged resources elsewhere while alive.
struct ResourceRoot {
    explicit ResourceRoot(const std::filesystem::path& root) : old(eng::Resources::Root()) { eng::Resources::SetRoot(root); }
    // The old root goes back before the reset, so that a table loaded from the temporary folder is
    // dropped and the next load reads the real resources.
    ~ResourceRoot() {
        eng::Resources::SetRoot(old);
        testenv::ResetEngine();
    }
    std::filesystem::path old;
};

TEST_F(AdjustMgrTest, ADamagedTokenFileKeepsItsGoodLines) {
    auto dir = testenv::TempDir("tokens");
    std::ofstream(dir / "AdjustTokens.txt") << "# tokens\n"
                                               "1_star_game_act\tabc123\n"
                                               "1_star_lv1_act\tABC123\n"
                                               "1_star_lv2_act\n"
                                               "1_star_lv3_act  toolong1\n"
                                               "1_star_game_act\tzzz999\n"
                                               "\n"
                                               "  2_spin_page_imp \t q1w2e3 \r\n";
    ResourceRoot root(dir);
    testenv::LogCapture logs;
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    auto rows = AdjustTable::Rows();
    std::vector<std::string> got;
    for (const auto& r : rows) got.push_back(r.Name + "=" + r.Token);
    EXPECT_EQ(got, (Names{"1_star_game_act=abc123", "2_spin_page_imp=q1w2e3"}));
    EXPECT_EQ(logs.Count(eng::LogLevel::Error), 4);
    EXPECT_TRUE(logs.Contains("AdjustTable.Load failed, line 6 repeats the name 1_star_game_act"));

    // No file at all: every name is unknown.
    eng::Resources::SetRoot(testenv::TempDir("empty"));
    // The table is already loaded, so changing the root alone would leave the old rows in place;
    // the reset makes the next lookup load again. Error logging is then switched on anew for the
    // capture.
    testenv::ResetEngine();
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    logs.Clear();
    EXPECT_EQ(AdjustTable::GetAdjustId("1_star_game_act"), "");
    EXPECT_TRUE(logs.Contains("AdjustTable.Load failed, no resource AdjustTokens"));
}

}  // namespace
