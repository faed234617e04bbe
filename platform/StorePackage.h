#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The packages sold through the platform's in-app store. The names are reported to analytics
// ("pay_reason") and spelled as the data spells them (PremiusPass).
enum class StorePackage : int {
    None = 0,
    DontGiveUp = 1,
    PiggyBank = 2,
    BuyCoin1 = 3,
    BuyCoin2 = 4,
    BuyCoin3 = 5,
    BuyCoin4 = 6,
    BuyCoin5 = 7,
    BuyCoin6 = 8,
    Package1 = 9,
    Package2 = 10,
    Package3 = 11,
    Package4 = 12,
    Package5 = 13,
    Package6 = 14,
    Package7 = 15,
    DifficultGift = 16,
    RemoveAds = 17,
    Revive = 18,
    PremiusPass = 19,
    Gift1 = 20,
    Gift2 = 21,
    Gift3 = 22,
    Gift4 = 23,
    Gift5 = 24,
    Gift6 = 25,
};

const char* ToString(StorePackage package);
bool TryParse(std::string_view name, StorePackage& out);
std::span<const EnumName<StorePackage>> StorePackageNames();

// One store product: its package, the store's product id ("tk_vmlq012012021.<name>.<cents>")
// and the list price the game records as paid (the store's local prices are only shown).
struct StoreProduct {
    StorePackage package;
    const char* productId;
    float listPrice;
};

inline constexpr const char* kStoreProductPrefix = "tk_vmlq012012021.";

// Every package that has a product, in value order (DontGiveUp..Gift6).
std::span<const StoreProduct> StoreProducts();
// The product of a package, or null for None and values outside the enumeration.
const StoreProduct* FindStoreProduct(StorePackage package);
