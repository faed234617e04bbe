/*
 * Checks the price list that CommodityInfoMgr serves for store packages. It starts as a default
 * list built to match the product table, and is replaced as a whole when the native side posts the
 * store's JSON through the message receiver. The tests go through that same message path and then
 * read the prices by package. Broken input is covered on two levels, a text that is no JSON and
 * single records that are invalid.
 */
#include <gtest/gtest.h>

#include "core/Fmt.h"
#include "core/GameUtil.h"
#include "engine/core/NativeMessages.h"
#include "platform/CommodityInfoMgr.h"
#include "tests/platform/PlatformRig.h"

namespace {

using SP = StorePackage;

class CommodityInfoTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    void SetUp() override { Boot(); }
    CommodityInfoMgr& prices() { return CommodityInfoMgr::Instance(); }
    // The message is handled in a later frame, so one step is needed before the new prices can be
    // read.
    void StoreList(const std::string& json) {
        eng::NativeMessages::Post(AndroidBridge::ReceiverObjectName(), "OnGetIapJson", json);
        testenv::Step(1);
    }
    // Doubled braces are how the format string writes literal ones. The price goes in as quoted
    // text, which lets tests pass words such as "four".
    static std::string Record(const std::string& id, const std::string& currency, const std::string& price) {
        return Fmt("{{\"productId\":\"{0}\",\"price_currency_code\":\"{1}\",\"price\":\"{2}\"}}", id, currency, price);
    }
};

TEST_F(CommodityInfoTest, TheDefaultListPricesEveryProductAtItsListPrice) {
    ASSERT_EQ(prices().Count(), StoreProducts().size());
    for (const StoreProduct& p : StoreProducts()) {
        const CommodityInfo* info = prices().Find(p.package);
        ASSERT_NE(info, nullptr) << ToString(p.package);
        EXPECT_EQ(info->price_currency_code, "USD");
        // The price is parsed from its text form, so it is compared as a float with a small
        // tolerance.
        EXPECT_FLOAT_EQ(info->priceFloat, p.listPrice) << ToString(p.package);
        EXPECT_EQ(info->priceStr, info->price);
    }
    EXPECT_EQ(prices().GetPriceStr(SP::Revive), "0.99");
    // A package without a record answers an empty currency and the price "0".
    EXPECT_EQ(prices().GetCurrencyCode(SP::None), "");
    EXPECT_EQ(prices().GetPriceStr(SP::None), "0");
}

TEST_F(CommodityInfoTest, TheStoresListReplacesTheDefaultOneWhole) {
    StoreList("[" + Record("tk_vmlq012012021.coins1500.199", "EUR", "1.89") + "," +
              Record("tk_vmlq012012021.revive.099", "EUR", "0.89") + "," +
              Record("tk_vmlq012012021.removeads.199", "EUR", "1.89") + "]");
    EXPECT_EQ(prices().Count(), 3u);
    EXPECT_EQ(Fmt("{0} {1}", prices().GetCurrencyCode(SP::Revive), prices().GetPriceStr(SP::Revive)), "EUR 0.89");
    // BuyCoin2 had a default price but is not in the new list. The lists are not merged, so it now
    // answers like an unknown package.
    EXPECT_EQ(prices().GetPriceStr(SP::BuyCoin2), "0");
    EXPECT_EQ(prices().GetCurrencyCode(SP::BuyCoin2), "");
}

TEST_F(CommodityInfoTest, BadListsAndRecordsAreLogged) {
    testenv::LogCapture log;
    // A text that fails to parse keeps the current list, unlike the empty text at the end of this
    // test, which clears it.
    StoreList("[{\"productId\": ");  // malformed: the list stays
    EXPECT_EQ(prices().Count(), StoreProducts().size());
    EXPECT_TRUE(log.Contains("CommodityInfoMgr._loadInfo failed, the price list is no JSON"));

    // Six entries, two of which survive. The second repeats a product id, the third has an id in
    // the wrong case, the fourth a price that is no number, and the fifth is a number instead of a
    // record. The revive record after them shows that a bad entry does not stop the reading.
    StoreList("[" + Record("tk_vmlq012012021.coins1500.199", "EUR", "1.89") + "," +
              Record("tk_vmlq012012021.coins1500.199", "EUR", "2.49") + "," +
              Record("TK_vmlq012012021.coins5000.499", "EUR", "4.49") + "," +
              Record("tk_vmlq012012021.coins5000.499", "EUR", "four") + ",17," +
              Record("tk_vmlq012012021.revive.099", "EUR", "0.89") + "]");
    EXPECT_EQ(prices().Count(), 2u);
    EXPECT_EQ(prices().GetPriceStr(SP::BuyCoin1), "1.89");  // the first record stays
    EXPECT_EQ(prices().GetPriceStr(SP::BuyCoin2), "0");
    EXPECT_EQ(prices().GetPriceStr(SP::Revive), "0.89");
    EXPECT_TRUE(log.Contains("CommodityInfoMgr._loadInfo, dumplicate productid tk_vmlq012012021.coins1500.199"));
    EXPECT_TRUE(log.Contains("CommodityInfoMgr._loadInfo, invalid productId TK_vmlq012012021.coins5000.499"));
    EXPECT_TRUE(log.Contains("CommodityInfoMgr._loadInfo, invalid price four of tk_vmlq012012021.coins5000.499"));

    // Numbers that are no prices: not a finite float, or below zero.
    for (const char* bad : {"nan", "inf", "1e300", "-1"}) {
        SCOPED_TRACE(bad);
        StoreList("[" + Record("tk_vmlq012012021.coins1500.199", "EUR", bad) + "]");
        // The array itself is valid, so it still replaces the old list, here with no records. The
        // value 1e300 fits a double but not a float.
        EXPECT_EQ(prices().Count(), 0u);
        EXPECT_TRUE(log.Contains(std::string("CommodityInfoMgr._loadInfo, invalid price ") + bad));
    }

    StoreList("");  // no array at all: no prices
    EXPECT_EQ(prices().Count(), 0u);
}

}  // namespace
