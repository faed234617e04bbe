// The purchase section of SDKInterface.
#include <cmath>
#include <utility>

#include "core/Fmt.h"
#include "core/GameUtil.h"
#include "core/LevelInPlay.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/ResetHooks.h"
#include "platform/AdjustMgr.h"
#include "platform/AndroidBridge.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/SDKInterface.h"
#include "platform/StorePackageTable.h"

namespace {
// Held in memory only, unlike the open purchases, which PlayerDataMgr counts.
struct PurchaseState {
    std::string payEnter;
    std::function<void()> relayoutBoard;
    // The package whose OnPaySuccess is being dispatched, and whether a seller claimed it.
    struct Claim {
        // True only while OnPayOver dispatches OnPaySuccess; outside that time every claim is
        // refused.
        bool open = false;
        StorePackage package = StorePackage::None;
        bool claimed = false;
    } claim;
};

PurchaseState& State() { return eng::ResettableState<PurchaseState>(); }

const char* CoinBracketEvent(int coins) {
    if (coins <= 999) return "2_coins_less1000_pay_act";
    if (coins <= 1999) return "2_coins_1000to1999_pay_act";
    if (coins <= 2999) return "2_coins_2000to2999_pay_act";
    if (coins <= 3999) return "2_coins_3009to3999_pay_act";
    if (coins <= 4999) return "2_coins_400to5000_pay_act";
    return "2_coins_more5000_pay_act";
}

// Upper bounds are inclusive and tested upwards: 5 is still "1to5", 6 falls through to "6to10".
const char* BoosterBracketEvent(int boosters) {
    if (boosters <= 0) return "2_item_0_pay_act";
    if (boosters <= 5) return "2_item_1to5_pay_act";
    if (boosters <= 10) return "2_item_6to10_pay_act";
    if (boosters <= 20) return "2_item_11to20_pay_act";
    return "2_item_more20_pay_act";
}

// Counts only the boosters used inside a match; the PropPre kinds are left out.
int InLevelBoosters(PlayerDataMgr& pd) {
    return pd.GetPropCount(PropType::MatchPropBomb) + pd.GetPropCount(PropType::MatchPropSame) +
           pd.GetPropCount(PropType::MatchPropHorizon) + pd.GetPropCount(PropType::MatchPropRocket);
}

// Failures of the level in play; 0 outside a match.
int FailedCountInPlay(PlayerDataMgr& pd) {
    auto info = LevelInPlay::Current();
    return info ? pd.GetLevelFailedTimes(info->Level) : 0;
}
}  // namespace

std::string SDKInterface::GetPayEnter() { return State().payEnter; }
void SDKInterface::SetPayEnter(std::string_view tag) { State().payEnter = std::string(tag); }
// A later call replaces the function, and an empty one removes it; OnPayOver tests for that before
// running it.
void SDKInterface::SetRelayoutBoard(std::function<void()> relayout) { State().relayoutBoard = std::move(relayout); }

void SDKInterface::Pay(StorePackage package, std::string_view entryTag) {
    // Kept because the success report brings only the package; OnPayOver reads the tag back for
    // "enter" in "order_finish".
    SetPayEnter(entryTag);
    // Counted before the store is asked, so its report always finds the purchase, even after
    // a crash and a restart in between.
    PlayerDataMgr::Instance().AddOpenPurchase(package);
    AndroidBridge::BuyCoins(GameUtil::GetProductId(package), _buildPayload(entryTag));
}

std::string SDKInterface::_buildPayload(std::string_view entryTag) {
    auto& pd = PlayerDataMgr::Instance();
    auto info = LevelInPlay::Current();
    // In a match the level being played counts, elsewhere the highest one reached. The failure
    // count further down follows the same split and is 0 outside a match.
    int level = info ? info->Level : pd.GetMaxLevel();
    double sinceFirst = eng::DeviceClock::Now().SecondsSince(pd.GetFirstOpenAppTime());
    // Full 24-hour spans since the first start, not calendar days: 90000 seconds give 1. A clock
    // set back before the first start gives 0 instead of a negative number.
    int days = sinceFirst > 0 ? static_cast<int>(std::floor(sinceFirst / 86400.0)) : 0;
    // The values have no names, only positions, so inserting or reordering one changes the meaning
    // of those after it.
    return Fmt("{0},{1},{2},{3},{4},{5},{6},{7},{8},{9},{10},{11}", 0, level, pd.GetPropCount(PropType::Coin), 99,
               pd.GetAppOpenTimes(), pd.GetActiveDays(), days, pd.GetTodayGameTime(), pd.GetTodayLevelPass(),
               pd.GetPayCount(), info ? pd.GetLevelFailedTimes(level) : 0, entryTag);
}

void SDKInterface::OnPayOver(StorePackage package) {
    auto& pd = PlayerDataMgr::Instance();
    // The open count, the pay records, the attribution lists and the grant commit as one: a
    // kill leaves the purchase open and ungranted, or used and granted.
    PlayerDataMgr::Batch batch;
    // A repeated or unrequested report would grant again.
    if (!pd.UseOpenPurchase(package)) {
        ZLog::ErrorFormat("SDKInterface.OnPayOver failed, no open purchase of {0}, nothing recorded", ToString(package));
        return;
    }
    std::string productId = GameUtil::GetProductId(package);
    float price = GameUtil::GetPackagePrice(package);
    std::string timeText = eng::DeviceClock::Now().ToText();
    // Read before AddPay below records this purchase; read later, the total would already contain
    // its price and the first payment would go unnoticed.
    float total = pd.GetTotalPay();
    bool firstPay = total == 0.0f;

    if (firstPay) SetTAOnce({{"first_pay_time", timeText}});
    SetTa({{"last_pay_time", timeText}});
    TAProperties order;
    order.Set("enter", std::string_view(State().payEnter));
    order.Set("order_id", std::string_view(productId));
    order.Set("pay_amount", price);
    order.Set("pay_reason", ToString(package));
    order.Set("activity_id", "");
    order.Set("is_first_pay", firstPay);
    order.Set("dungeon_id", LevelInPlay::DungeonId());
    order.Set("grade", LevelInPlay::Grade());
    order.Set("failed_count", FailedCountInPlay(pd));
    order.Set("pay_count", pd.GetPayCount());
    TrackTA("order_finish", order);

    // Coins and boosters are taken before anything is granted, because the bracket events describe
    // what the player held when buying. With 900 coins and a pack of 1500, the event is the one
    // for less than 1000, although the player ends up with 2400.
    int coins = pd.GetPropCount(PropType::Coin);
    int boosters = InLevelBoosters(pd);
    // Compared with the state after the grant, so the banner and OnRemoveAd are handled only by
    // the purchase that brings the change, not by later ones of a player who is already ad-free.
    bool wasAdFree = AndroidBridge::IsAdFree();

    pd.AddPay(price);
    AdjustMgr::Instance().LogPurchase(package);

    // The seller grants inside its handler, claiming the purchase first; what nobody claimed
    // is granted here, before the ad-free test below sees its effect.
    PurchaseState::Claim outer = std::exchange(State().claim, {true, package, false});
    // A seller has to claim before its handler returns. A later claim is refused, and by then the
    // purchase has been granted below.
    ZEventSystem::Dispatch(EventType::OnPaySuccess, package);
    bool claimed = std::exchange(State().claim, outer).claimed;
    if (!claimed && package != StorePackage::None) {
        ZLog::LogFormat("SDKInterface.OnPayOver, no seller claimed {0}, granted for the home screen", ToString(package));
        // Grant hands out the goods now; the stored list is there for the home screen to show.
        pd.AddPendingPurchaseRewards(StorePackageTable::Grant(package));
    }

    if (AndroidBridge::IsAdFree() && !wasAdFree) {
        AndroidBridge::HideBanner();
        ZEventSystem::Dispatch(EventType::OnRemoveAd);
        // Runs after HideBanner, since the board is to take the banner's room; nothing is
        // installed when no match has set it.
        if (State().relayoutBoard) State().relayoutBoard();
    }

    auto& adjust = AdjustMgr::Instance();
    adjust.LogEvent(CoinBracketEvent(coins));
    adjust.LogEvent(BoosterBracketEvent(boosters));
    adjust.LogEventOnce("1_all_iap_pay");
    adjust.LogEvent("2_all_iap_pay");
}

bool SDKInterface::ClaimPurchase(StorePackage package) {
    // A reference to the live state, because OnPayOver reads the claimed flag back from there. If
    // two handlers claim the same package, the first gets true and the second false, so only one
    // of them grants it.
    PurchaseState::Claim& s = State().claim;
    if (!s.open || s.package != package) {
        ZLog::ErrorFormat("SDKInterface.ClaimPurchase failed, {0} is no purchase being completed", ToString(package));
        return false;
    }
    if (s.claimed) {
        ZLog::ErrorFormat("SDKInterface.ClaimPurchase failed, {0} was claimed already", ToString(package));
        return false;
    }
    s.claimed = true;
    return true;
}

// Reading does not empty the list; the rewards come back on each call until
// ClearPendingPurchaseRewards is called.
std::vector<RewardItem> SDKInterface::GetPendingPurchaseRewards() {
    return PlayerDataMgr::Instance().GetPendingPurchaseRewards();
}

void SDKInterface::ClearPendingPurchaseRewards() { PlayerDataMgr::Instance().ClearPendingPurchaseRewards(); }

void SDKInterface::OnGetIapJson(std::string_view json) { CommodityInfoMgr::Instance().UpdateFromStore(json); }
