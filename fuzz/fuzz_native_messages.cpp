// Feeds arbitrary bytes to the readers of what the native layer sends: the first line is the
// message ("OnPayOver", "OnGetIapJson", a remote parameter), the rest its text. Product ids map
// to a package or None, price lists keep only finite prices, seed policies parse or are
// refused; nothing may overflow or crash.
//   build-fuzz/fuzz_native_messages build-fuzz/corpus_native fuzz/corpus/native -max_total_time=60
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/GameUtil.h"
#include "engine/core/Log.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/RandomSeedData.h"
#include "platform/StorePackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool init = [] {
        eng::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)init;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t nl = input.find('\n');
    std::string_view method = input.substr(0, nl);
    std::string_view text = nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);

    if (method == "OnPayOver" || method.empty()) {
        StorePackage package = GameUtil::GetPackageOfProductId(text);
        if (package != StorePackage::None && GameUtil::GetProductId(package) != text) __builtin_trap();
    }
    if (method == "OnGetIapJson" || method.empty()) {
        auto& prices = CommodityInfoMgr::Instance();
        prices.UpdateFromStore(text);
        for (int p = 0; p <= 25; ++p) {
            const CommodityInfo* info = prices.Find(static_cast<StorePackage>(p));
            if (info && (!std::isfinite(info->priceFloat) || info->priceFloat < 0)) __builtin_trap();
        }
    }
    if (method == "random_seed_polocy" || method.empty()) (void)RandomSeedData::Parse(text);
    return 0;
}
