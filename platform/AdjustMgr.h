#pragma once
#include <string_view>

#include "core/Singleton.h"
#include "platform/StorePackage.h"

// Sends attribution events through the native layer as their tokens (AdjustTable), in one of
// three modes: every time, once ever (the names sent are kept in AdjustEventSingle) or once a
// day (kept in AdjustEventDaily, which the daily reset empties). A name without a token is
// logged and its empty token sent all the same; a once or daily event counts as sent.
//
//   AdjustMgr::Instance().LogEvent("2_spin_page_imp");
//   AdjustMgr::Instance().LogEventOnce("1_spin_usecoin_buy");
//   AdjustMgr::Instance().LogEventDaily("1_playing30min_act");
class AdjustMgr : public Singleton<AdjustMgr> {
public:
    void LogEvent(std::string_view name) { _logEvent(name); }
    void LogEventOnce(std::string_view name) { _logEventOnce(name); }
    void LogEventDaily(std::string_view name) { _logEventDaily(name); }

    // Level entry, once ever for levels 1 to 50 ("1_star_lv{0}_act"). Called when a level starts.
    void LogLevelStar(int level);
    // Coins at the milestones 50, 100, 150 and 200, passed as the levels 49, 99, 149 and 199
    // just won. Called after a won level has been stored.
    void LogCoinBracket(int level);
    // The events of a completed purchase of coins, packs, ad removal or the season pass.
    void LogPurchase(StorePackage package);
    // Once a day: a first load that took more than 5, 10 or 15 seconds since the process
    // started. Called by the scene switch when the first scene after start-up has loaded.
    void LogLoadingTime();

private:
    void _logEvent(std::string_view name);
    void _logEventOnce(std::string_view name);
    void _logEventDaily(std::string_view name);
};
