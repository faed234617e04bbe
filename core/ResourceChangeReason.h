#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// Why coins, boosters or grants changed; every credit and spend carries one, and its name is
// sent with the change report.
enum class ResourceChangeReason : int {
    None = 0,
    InitGet = 1,
    PiggyBankGet = 2,
    SpinCost = 3,
    SpinGet = 4,
    BuyPropCost = 5,
    BuyPropGet = 6,
    UseMatchPropCost = 7,
    CoinReviveCost = 8,
    BoxAwardGet = 9,
    UsePrePropCost = 10,
    GameAdGet = 11,
    VideoAward1Get = 12,
    VideoAward2Get = 13,
    VideoAward3Get = 14,
    VideoAward4Get = 15,
    ShopGet = 16,
    ReviveGiftGet = 17,
    MainGiftGet = 18,
    DifficultGiftGet = 19,
    DontGiveUpGiftGet = 20,
    SignGet = 21,
    GoldLevel = 22,
    CollectActivity = 23,
    NormalSeason = 24,
    SeasonLegacy = 25,
    MiniGame = 26,
};

const char* ToString(ResourceChangeReason reason);
bool TryParse(std::string_view name, ResourceChangeReason& out);
std::span<const EnumName<ResourceChangeReason>> ResourceChangeReasonNames();
