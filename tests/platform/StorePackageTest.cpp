/*
 * Checks that the package enumeration, the product list and the lookup between them agree. The
 * numeric values tie them together: package n stands at index n - 1 of the list, and None, as 0,
 * has no product. A rule derived from each price checks all the ids, and a few literal rows pin
 * exact ids and prices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Fmt.h"
#include "platform/StorePackage.h"
#include "tests/support/EnumTableCheck.h"

TEST(StorePackageTest, PackagesHaveTheirValues) {
    // Both ends count, so this expects 26 values: None and 25 packages.
    testenv::ExpectEnumTable(StorePackageNames(), testenv::DenseValues(0, 25));
    EXPECT_EQ(static_cast<int>(StorePackage::RemoveAds), 17);
    EXPECT_STREQ(ToString(StorePackage::PremiusPass), "PremiusPass");
    EXPECT_STREQ(ToString(StorePackage::BuyCoin3), "BuyCoin3");
}

TEST(StorePackageTest, EveryProductIdEndsInItsListPriceInCents) {
    auto products = StoreProducts();
    ASSERT_EQ(products.size(), 25u);
    std::string prefix = kStoreProductPrefix;
    for (size_t i = 0; i < products.size(); ++i) {
        const auto& p = products[i];
        EXPECT_EQ(static_cast<int>(p.package), static_cast<int>(i) + 1);
        // Compares addresses: the lookup must return the list's own entry, not a copy.
        EXPECT_EQ(FindStoreProduct(p.package), &p);
        // "tk_vmlq012012021.<name>.<cents>", the cents in at least three digits (0.99 is 099).
        std::string id = p.productId;
        ASSERT_EQ(id.rfind(prefix, 0), 0u) << id;
        auto dot = id.rfind('.');
        // The last dot must lie beyond the prefix, so a dot within the prefix cannot pass for the
        // one before the cents.
        ASSERT_GT(dot, prefix.size()) << id;
        // Rounding matters because a float price times 100 can land just below the whole number;
        // 0.99 gives 99, padded to "099".
        std::string cents = Fmt("{0:D3}", static_cast<int>(std::lround(p.listPrice * 100)));
        EXPECT_EQ(id.substr(dot + 1), cents) << id;
    }

    struct Case {
        StorePackage package;
        const char* id;
        float price;
    } cases[] = {
        {StorePackage::DontGiveUp, "tk_vmlq012012021.revivepack.199", 1.99f},
        {StorePackage::BuyCoin1, "tk_vmlq012012021.coins1500.199", 1.99f},
        {StorePackage::BuyCoin6, "tk_vmlq012012021.coins80000.7999", 79.99f},
        {StorePackage::Package1, "tk_vmlq012012021.newpack.199", 1.99f},
        {StorePackage::Package7, "tk_vmlq012012021.pack6.9999", 99.99f},
        {StorePackage::Revive, "tk_vmlq012012021.revive.099", 0.99f},
        {StorePackage::PremiusPass, "tk_vmlq012012021.premiumpass.499", 4.99f},
        {StorePackage::Gift6, "tk_vmlq012012021.bundle6.8999", 89.99f},
    };
    for (const auto& c : cases) {
        const StoreProduct* p = FindStoreProduct(c.package);
        ASSERT_NE(p, nullptr) << ToString(c.package);
        EXPECT_STREQ(p->productId, c.id);
        EXPECT_EQ(p->listPrice, c.price) << c.id;
    }
}

TEST(StorePackageTest, NoneAndUnknownValuesHaveNoProduct) {
    EXPECT_EQ(FindStoreProduct(StorePackage::None), nullptr);
    // 26 is the first value past the last package.
    EXPECT_EQ(FindStoreProduct(static_cast<StorePackage>(26)), nullptr);
    EXPECT_EQ(FindStoreProduct(static_cast<StorePackage>(-1)), nullptr);
    StorePackage parsed = StorePackage::Gift1;
    EXPECT_FALSE(TryParse("PremiumPass", parsed));
    // A failed parse must leave the caller's value untouched.
    EXPECT_EQ(parsed, StorePackage::Gift1);
}
