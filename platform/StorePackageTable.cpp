/*
 * Turns a bought package into credited goods. Grant hands ad removal, the season pass and the
 * piggy bank to their own handling; for the rest it takes the items from Contents, credits them
 * one by one under Reason, and then reports the purchase to ActivityMgr. Contents asks the
 * configuration before the fixed packs, so a configured entry wins. Nothing is stored here:
 * changes land in PlayerDataMgr and the other managers called.
 */
#include "platform/StorePackageTable.h"

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "features/ActivityMgr.h"
#include "features/SeasonPass.h"
#include "core/ZLog.h"
#include "platform/AdjustMgr.h"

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

// The first match wins. The pointer leads into the list passed in, so it is good only while that
// list lives unchanged.
const ShopPackageConfig* FindPack(const std::vector<ShopPackageConfig>& list, SP package) {
    for (const auto& p : list)
        if (p.Package == package) return &p;
    return nullptr;
}

// Relies on Gift1 to Gift6 standing together in the enum with no other package between them.
bool IsGift(SP p) { return p >= SP::Gift1 && p <= SP::Gift6; }

// The attribution event of each gift pack, named by its list price.
const char* GiftPayEvent(SP p) {
    switch (p) {
        case SP::Gift1: return "2_mainpack_iap_pay_1.99";
        case SP::Gift2: return "2_mainpack_iap_pay_7.99";
        case SP::Gift3: return "2_mainpack_iap_pay_14.99";
        case SP::Gift4: return "2_mainpack_iap_pay_29.99";
        case SP::Gift5: return "2_mainpack_iap_pay_59.99";
        case SP::Gift6: return "2_mainpack_iap_pay_89.99";
        // Grant asks only after IsGift has answered true, so this null never reaches LogEvent from
        // there. A new gift pack needs a case here as well as a place in the IsGift range.
        default: return nullptr;
    }
}
}  // namespace

std::vector<RewardItem> StorePackageTable::Contents(StorePackage package) {
    auto& config = ConfigMgr::Instance();
    for (const auto& pack : config.GetCoinPacks())
        if (pack.Package == package) return {{PropType::Coin, pack.Coins}};
    const ShopPackageConfig* pack = FindPack(config.GetPackages(), package);
    if (!pack) pack = FindPack(config.GetGifts(), package);
    if (pack) {
        // The coin entry is there even when the pack holds 0 coins; Grant skips items with a count
        // of 0.
        std::vector<RewardItem> items{{PropType::Coin, pack->Coins}};
        items.insert(items.end(), pack->Items.begin(), pack->Items.end());
        return items;
    }
    // Reached only when no configured list has the package. DontGiveUp, for example, then gives
    // 2000 coins and one of each of four boosters.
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
    // These cases return early, so they never reach the item loop or the OnPurchase call below.
    switch (package) {
        case SP::RemoveAds: pd.SetHasRemoveAds(true); return granted;
        case SP::PremiusPass: return SeasonPass::GrantPremium(SeasonType::Normal);
        case SP::PiggyBank: {
            if (int amount = GrantPiggyBank(); amount > 0) granted.push_back({PropType::Coin, amount});
            return granted;
        }
        default: break;
    }
    ResourceChangeReason reason = Reason(package);
    // An item enters the answer only if AddProp accepted it, so the list can be shorter than
    // Contents.
    for (const RewardItem& item : Contents(package))
        if (item.Count > 0 && pd.AddProp(item.Kind, item.Count, reason)) granted.push_back(item);
    ActivityMgr::Instance().OnPurchase(package);
    if (IsGift(package)) {
        // A gift pack's bookkeeping goes with its credit, whoever credits it: the offer's
        // window closes and the pack is attributed once per purchase.
        AdjustMgr& adjust = AdjustMgr::Instance();
        adjust.LogEvent("2_pack_pay_act");
        adjust.LogEvent(GiftPayEvent(package));
        ActivityMgr::Instance().OnGiftBought(package);
    }
    return granted;
}

int StorePackageTable::GrantPiggyBank() {
    auto& pd = PlayerDataMgr::Instance();
    AdjustMgr& adjust = AdjustMgr::Instance();
    PlayerDataMgr::Batch batch;
    pd.SetHasLoggedPiggyPay(false);
    adjust.LogEvent("2_piggybank_iap_pay");
    // Amount and cap are read before either changes, since the full-bank test and the new cap both
    // need the old values. With 5000 saved and a cap of 5000, the full event is sent, 5000 is
    // returned and the cap becomes 7000.
    const int amount = pd.GetBankCoin();
    const int cap = pd.GetPiggyBankMax();
    if (amount >= cap) adjust.LogEvent("2_piggybank_full_iap_pay");
    // A cap raised for coins that never moved would be a purchase the player never got.
    if (!pd.TakeBankCoin(amount)) {
        ZLog::ErrorFormat("UIPiggyBankView._grantRoutine failed, bank {0}", amount);
        return 0;
    }
    pd.SetPiggyBankMax(cap + kPiggyBankMaxStep);
    return amount;
}
