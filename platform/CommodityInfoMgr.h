#pragma once
#include <map>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/StorePackage.h"

// One store product as the store reports it (the fields of its JSON object).
struct CommodityInfo {
    std::string productId;
    std::string price_currency_code;
    std::string price;
    // Filled when loaded: price as a number, and the text shown (a copy of price).
    float priceFloat = 0;
    std::string priceStr;
};

// The price list that selling views show: the packaged default list ("DefaultCommodityInfo")
// from the first use, replaced whole by the store's own list (native message "OnGetIapJson").
// Prices here are display text only; what the game records as paid is the list price.
//
//   auto& prices = CommodityInfoMgr::Instance();
//   label = Fmt("{0} {1}", prices.GetCurrencyCode(StorePackage::Revive), prices.GetPriceStr(StorePackage::Revive));
class CommodityInfoMgr : public Singleton<CommodityInfoMgr> {
public:
    static constexpr const char* kDefaultResource = "DefaultCommodityInfo";

    CommodityInfoMgr();

    // Replaces the list with the store's JSON array.
    void UpdateFromStore(std::string_view json) { _loadInfo(json); }
    // The price text; "0" when the package has no record.
    std::string GetPriceStr(StorePackage package) const;
    // The currency code; empty when the package has no record.
    std::string GetCurrencyCode(StorePackage package) const;
    // The record of a package, or null.
    const CommodityInfo* Find(StorePackage package) const;
    size_t Count() const { return _infos.size(); }

    void _loadDefault();
    // Fills the list from a JSON array of records. Malformed JSON leaves the list as it was;
    // text that holds no array (the empty text) empties it. Records of no package, a second
    // record of a package and records whose price is no number are logged and skipped.
    void _loadInfo(std::string_view text);

private:
    std::map<StorePackage, CommodityInfo> _infos;
};
