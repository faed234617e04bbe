/*
 * Keeps the price records of the store packages, filled from JSON text. The constructor loads the
 * packaged default, and the store's answer later goes through the same _loadInfo, which replaces
 * the whole list. Records are keyed by the package that GameUtil finds for their product id, and
 * the getters look them up with Find.
 */
#include "platform/CommodityInfoMgr.h"

#include "core/GameUtil.h"
#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Settings.h"

namespace {
// A text field of a record; nothing when it is missing or not a text.
std::optional<std::string> TextField(const eng::Json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }
}  // namespace

CommodityInfoMgr::CommodityInfoMgr() { _loadDefault(); }

void CommodityInfoMgr::_loadDefault() {
    // Without the resource the list stays as it is, which is empty during construction.
    if (auto text = eng::Resources::LoadText(kDefaultResource)) _loadInfo(*text);
}

void CommodityInfoMgr::_loadInfo(std::string_view text) {
    // The parse comes first: a text the reader rejects leaves the list as it was.
    eng::Json list;
    // Blank text skips the parser, so list stays a null value: it is no array, and the code below
    // empties the infos without a warning.
    if (!IsBlank(text)) {
        auto parsed = eng::ParseJson(text);
        if (!parsed) {
            ZLog::Error("CommodityInfoMgr._loadInfo failed, the price list is no JSON");
            return;
        }
        list = std::move(*parsed);
    }
    _infos.clear();
    if (!list.is_array()) {
        if (!IsBlank(text)) ZLog::Warn("CommodityInfoMgr._loadInfo, the price list is no array");
        return;
    }
    for (const eng::Json& record : list) {
        if (!record.is_object()) {
            ZLog::Error("CommodityInfoMgr._loadInfo, a price record is no object");
            continue;
        }
        CommodityInfo info;
        info.productId = TextField(record, "productId").value_or("");
        info.price_currency_code = TextField(record, "price_currency_code").value_or("");
        info.price = TextField(record, "price").value_or("");
        // "nan", "inf" or a price past the float range is no price.
        auto number = eng::ParseFiniteFloat(info.price);
        // Zero is accepted, negative numbers are not: "0" stays, "-1" is skipped.
        if (!number || *number < 0) {
            ZLog::ErrorFormat("CommodityInfoMgr._loadInfo, invalid price {0} of {1}", info.price, info.productId);
            continue;
        }
        info.priceFloat = *number;
        info.priceStr = info.price;
        StorePackage package = GameUtil::GetPackageOfProductId(info.productId);
        if (package == StorePackage::None) {
            ZLog::ErrorFormat("CommodityInfoMgr._loadInfo, invalid productId {0}", info.productId);
        } else if (_infos.count(package)) {
            ZLog::ErrorFormat("CommodityInfoMgr._loadInfo, dumplicate productid {0}", info.productId);
        } else {
            // info is moved from here, so its fields must not be read afterwards.
            _infos.emplace(package, std::move(info));
        }
    }
}

// The pointer leads into the map and dies with the next successful load, which clears it. Fetch it
// again after UpdateFromStore.
const CommodityInfo* CommodityInfoMgr::Find(StorePackage package) const {
    auto it = _infos.find(package);
    return it == _infos.end() ? nullptr : &it->second;
}

std::string CommodityInfoMgr::GetPriceStr(StorePackage package) const {
    const CommodityInfo* info = Find(package);
    return info ? info->priceStr : "0";
}

std::string CommodityInfoMgr::GetCurrencyCode(StorePackage package) const {
    const CommodityInfo* info = Find(package);
    return info ? info->price_currency_code : std::string();
}
