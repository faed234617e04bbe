/*
 * Holds the fixed tables behind the store packages: one gives each enumerator its name, the other
 * gives each sellable package its product id and list price. The name table feeds the generated
 * conversions, while the product table is exposed whole as a span or searched by package.
 */
#include "platform/StorePackage.h"

// Fixes the enum type so that a row gives only the member; it is undefined again after the tables.
#define ROW(member) BG_ENUM_NAME(StorePackage, member)

namespace {

// Includes None, unlike the product table. A new package needs a row here as well as in the enum.
const EnumName<StorePackage> kNames[] = {
    ROW(None),     ROW(DontGiveUp), ROW(PiggyBank),     ROW(BuyCoin1),  ROW(BuyCoin2),    ROW(BuyCoin3),
    ROW(BuyCoin4), ROW(BuyCoin5),   ROW(BuyCoin6),      ROW(Package1),  ROW(Package2),    ROW(Package3),
    ROW(Package4), ROW(Package5),   ROW(Package6),      ROW(Package7),  ROW(DifficultGift), ROW(RemoveAds),
    ROW(Revive),   ROW(PremiusPass), ROW(Gift1),        ROW(Gift2),     ROW(Gift3),       ROW(Gift4),
    ROW(Gift5),    ROW(Gift6),
};

// Rows follow the enum's value order, which StoreProducts promises to its callers. The last part
// of an id is the price in cents, so coins1500.199 goes with 1.99f and the two must change
// together.
const StoreProduct kProducts[] = {
    {StorePackage::DontGiveUp, "tk_vmlq012012021.revivepack.199", 1.99f},
    {StorePackage::PiggyBank, "tk_vmlq012012021.piggybank.499", 4.99f},
    {StorePackage::BuyCoin1, "tk_vmlq012012021.coins1500.199", 1.99f},
    {StorePackage::BuyCoin2, "tk_vmlq012012021.coins5000.499", 4.99f},
    {StorePackage::BuyCoin3, "tk_vmlq012012021.coins10000.999", 9.99f},
    {StorePackage::BuyCoin4, "tk_vmlq012012021.coins20000.1999", 19.99f},
    {StorePackage::BuyCoin5, "tk_vmlq012012021.coins40000.3999", 39.99f},
    {StorePackage::BuyCoin6, "tk_vmlq012012021.coins80000.7999", 79.99f},
    {StorePackage::Package1, "tk_vmlq012012021.newpack.199", 1.99f},
    {StorePackage::Package2, "tk_vmlq012012021.pack1.299", 2.99f},
    {StorePackage::Package3, "tk_vmlq012012021.pack2.699", 6.99f},
    {StorePackage::Package4, "tk_vmlq012012021.pack3.1299", 12.99f},
    {StorePackage::Package5, "tk_vmlq012012021.pack4.2499", 24.99f},
    {StorePackage::Package6, "tk_vmlq012012021.pack5.4999", 49.99f},
    {StorePackage::Package7, "tk_vmlq012012021.pack6.9999", 99.99f},
    {StorePackage::DifficultGift, "tk_vmlq012012021.specialoffer.299", 2.99f},
    {StorePackage::RemoveAds, "tk_vmlq012012021.removeads.199", 1.99f},
    {StorePackage::Revive, "tk_vmlq012012021.revive.099", 0.99f},
    {StorePackage::PremiusPass, "tk_vmlq012012021.premiumpass.499", 4.99f},
    {StorePackage::Gift1, "tk_vmlq012012021.bundle1.199", 1.99f},
    {StorePackage::Gift2, "tk_vmlq012012021.bundle2.799", 7.99f},
    {StorePackage::Gift3, "tk_vmlq012012021.bundle3.1499", 14.99f},
    {StorePackage::Gift4, "tk_vmlq012012021.bundle4.2999", 29.99f},
    {StorePackage::Gift5, "tk_vmlq012012021.bundle5.5999", 59.99f},
    {StorePackage::Gift6, "tk_vmlq012012021.bundle6.8999", 89.99f},
};

}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(StorePackage, kNames)

std::span<const StoreProduct> StoreProducts() { return kProducts; }

// The result points into the static table, so it stays valid for the whole run and must not be
// freed. None has no row and therefore gives null, which callers have to check.
const StoreProduct* FindStoreProduct(StorePackage package) {
    for (const auto& product : kProducts)
        if (product.package == package) return &product;
    return nullptr;
}
