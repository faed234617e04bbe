/*
 * Turns game events into Adjust tokens and passes them to the native layer. Every event ends in
 * _logEvent; the once and daily variants first look the name up in PlayerDataMgr and record it
 * after sending. The public helpers for levels, coins, purchases and loading time only choose the
 * event name and which of these variants sends it.
 */
#include "platform/AdjustMgr.h"

#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Time.h"
#include "platform/AdjustTable.h"
#include "platform/AndroidBridge.h"

namespace {
// Coin stock brackets of the milestone events.
const char* CoinBracket(int coins) {
    // Tested in ascending order, so each line needs only its upper bound: 1000 gives "1000to1999",
    // and exactly 5000 gives "more5000".
    if (coins < 1000) return "less1000";
    if (coins < 2000) return "1000to1999";
    if (coins < 3000) return "2000to2999";
    if (coins < 4000) return "3000to3999";
    if (coins < 5000) return "4000to4999";
    return "more5000";
}

// Indexed by the distance from BuyCoin1 and Package1, so the order here must follow the
// StorePackage enumerators, which must stay consecutive.
const char* const kCoinPacks[] = {"2_coins_iap_pay_1.99",  "2_coins_iap_pay_4.99",  "2_coins_iap_pay_9.99",
                                  "2_coins_iap_pay_19.99", "2_coins_iap_pay_39.99", "2_coins_iap_pay_79.99"};
const char* const kPacks[] = {"2_pack_iap_pay_1.99",   "2_pack_iap_pay_2.99",  "2_pack_iap_pay_6.99",
                              "2_pack_iap_pay_12.99",  "2_pack_iap_pay_24.99", "2_pack_iap_pay_49.99",
                              "2_pack_iap_pay_99.99"};
}  // namespace

void AdjustMgr::_logEvent(std::string_view name) { AndroidBridge::SetAdjustEvent(AdjustTable::GetAdjustId(name)); }

void AdjustMgr::_logEventOnce(std::string_view name) {
    auto& pd = PlayerDataMgr::Instance();
    // The full name is the key, so names formatted with different numbers are each sent once.
    if (pd.HasAdjustEventSingle(name)) return;
    _logEvent(name);
    pd.AddAdjustEventSingle(name);
}

void AdjustMgr::_logEventDaily(std::string_view name) {
    auto& pd = PlayerDataMgr::Instance();
    if (pd.HasAdjustEventDaily(name)) return;
    _logEvent(name);
    pd.AddAdjustEvent(name);
}

void AdjustMgr::LogLevelStar(int level) {
    if (level < 1 || level > 50) return;
    _logEventOnce(Fmt("1_star_lv{0}_act", level));
}

void AdjustMgr::LogCoinBracket(int level) {
    int milestone = 0;
    switch (level) {
        case 49: milestone = 50; break;
        case 99: milestone = 100; break;
        case 149: milestone = 150; break;
        case 199: milestone = 200; break;
        default: return;
    }
    // Winning level 99 with 2500 coins sends "1_star_100lv_act" and
    // "1_coins_2000to2999_100lv_act". Milestone 50 sends only the coin event.
    if (milestone > 50) _logEventOnce(Fmt("1_star_{0}lv_act", milestone));
    int coins = PlayerDataMgr::Instance().GetPropCount(PropType::Coin);
    _logEventOnce(Fmt("1_coins_{0}_{1}lv_act", CoinBracket(coins), milestone));
}

void AdjustMgr::LogPurchase(StorePackage package) {
    int p = static_cast<int>(package);
    int coin1 = static_cast<int>(StorePackage::BuyCoin1), pack1 = static_cast<int>(StorePackage::Package1);
    if (p >= coin1 && p <= static_cast<int>(StorePackage::BuyCoin6)) {
        // BuyCoin3 gives index 2, "2_coins_iap_pay_9.99".
        _logEvent(kCoinPacks[p - coin1]);
    } else if (p >= pack1 && p <= static_cast<int>(StorePackage::Package7)) {
        _logEvent(kPacks[p - pack1]);
    } else if (package == StorePackage::RemoveAds) {
        _logEventOnce("1_removeads_iap_pay_1.99");
    } else if (package == StorePackage::PremiusPass) {
        // The pass sends two events: one for the first purchase ever, one for every purchase.
        _logEventOnce("1_premiumpass_iap_pay_4.99");
        _logEvent("2_premiumpass_iap_pay_4.99");
    }
}

void AdjustMgr::LogLoadingTime() {
    auto& pd = PlayerDataMgr::Instance();
    if (pd.HasLoggedLoadingTime()) return;
    double seconds = eng::Time::unscaledTime();
    // Highest limit first, so only one event goes out: 12 s sends the 10 s event alone, and
    // exactly 5 s sends none.
    if (seconds > 15) _logEventDaily("2_loadingtime_more15s_act");
    else if (seconds > 10) _logEventDaily("2_loadingtime_more10s_act");
    else if (seconds > 5) _logEventDaily("2_loadingtime_more5s_act");
    // Set even after a fast load. The clock counts from process start, so a later call would
    // otherwise measure play time as loading.
    pd.SetHasLoggedLoadingTime(true);
}
