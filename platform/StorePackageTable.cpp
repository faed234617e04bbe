#include "platform/StorePackageTable.h"

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "features/ActivityMgr.h"

namespace {
using SP = StorePackage;

// Coins and one of each in-level booster: the don't-give-up and difficult-level packs.
std::vector<RewardItem> CoinsAndBoosters(int coins) {
    return {{PropType::Coin, coins},
            {PropType::MatchPropBomb, 1},
            {PropType::MatchPropSame, 1},
            {PropType::MatchPropHorizon, 1},
            {PropType::MatchPropRocket, 1}};
}

const ShopPackageConfig* FindPack(const std::vector<ShopPackageConfig>& list, SP package) {
    for (const auto& p : list)
        if (p.Package == package) return &p;
    return nullptr;
}

bool IsGift(SP p) { return p >= SP::Gift1 && p <= SP::Gift6; }
}  // namespace

std::vector<RewardItem> StorePackageTable::Contents(StorePackage package) {
    auto& config = ConfigMgr::Instance();
    for (const auto& pack : config.GetCoinPacks())
        if (pack.Package == package) return {{PropType::Coin, pack.Coins}};
    const ShopPackageConfig* pack = FindPack(config.GetPackages(), package);
    if (!pack) pack = FindPack(config.GetGifts(), package);
    if (pack) {
        std::vector<RewardItem> items{{PropType::Coin, pack->Coins}};
        items.insert(items.end(), pack->Items.begin(), pack->Items.end());
        return items;
    }
    switch (package) {
        case SP::DontGiveUp: return CoinsAndBoosters(kDontGiveUpCoins);
        case SP::DifficultGift: return CoinsAndBoosters(kDifficultGiftCoins);
        // The continue it buys belongs to a match that is over: a revive ticket keeps it.
        case SP::Revive: return {{PropType::ReviveTicket, 1}};
        default: return {};
    }
}

ResourceChangeReason StorePackageTable::Reason(StorePackage package) {
    if (IsGift(package)) return ResourceChangeReason::MainGiftGet;
    switch (package) {
        case SP::DontGiveUp: return ResourceChangeReason::DontGiveUpGiftGet;
        case SP::DifficultGift: return ResourceChangeReason::DifficultGiftGet;
        case SP::Revive: return ResourceChangeReason::ReviveGiftGet;
        case SP::PiggyBank: return ResourceChangeReason::PiggyBankGet;
        default: return ResourceChangeReason::ShopGet;
    }
}

std::vector<RewardItem> StorePackageTable::Grant(StorePackage package) {
    auto& pd = PlayerDataMgr::Instance();
    std::vector<RewardItem> granted;
    switch (package) {
        case SP::RemoveAds: pd.SetHasRemoveAds(true); return granted;
        case SP::PremiusPass:
            pd.SetSeasonPremium(SeasonType::Normal, true);
            pd.AddSeasonPremiumBuyCount(SeasonType::Normal);
            return granted;
        case SP::PiggyBank: {
            int amount = pd.GetBankCoin();
            pd.SetHasLoggedPiggyPay(false);
            if (pd.TakeBankCoin(amount)) granted.push_back({PropType::Coin, amount});
            pd.SetPiggyBankMax(pd.GetPiggyBankMax() + kPiggyBankMaxStep);
            return granted;
        }
        default: break;
    }
    ResourceChangeReason reason = Reason(package);
    for (const RewardItem& item : Contents(package))
        if (item.Count > 0 && pd.AddProp(item.Kind, item.Count, reason)) granted.push_back(item);
    ActivityMgr::Instance().OnPurchase(package);
    return granted;
}
