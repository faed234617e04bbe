/*
 * Answers from the player's saved progress, the configuration and the ad state whether a home
 * popup is due. Each rule reads the current values anew, so its answer can change as soon as the
 * shown level catches up with the max level. The one value kept here is BankCoinsAtLevelStart,
 * which the piggy bank rule compares with the present coins and a player data reset puts back to
 * 0.
 */
#include "home/MainPopupRules.h"

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "platform/SDKInterface.h"
#include "platform/VideoAdReason.h"

namespace {
constexpr int kRunning = 1;
constexpr int kBankBuyable = 5000;
// The constant exists for its initializer, which registers the reset at program start. The
// HasInstance check keeps a reset from creating the rules object.
[[maybe_unused]] const bool kBankCoinsReset = PlayerDataMgr::RegisterReset([] {
    if (MainPopupRules::HasInstance()) MainPopupRules::Instance().BankCoinsAtLevelStart = 0;
});
}  // namespace

bool MainPopupRules::IsBeyondLastLevel() {
    return PlayerDataMgr::Instance().GetMaxLevel() > ConfigMgr::Instance().GetLevelCount();
}

bool MainPopupRules::HasGoldLevelCoins() { return PlayerDataMgr::Instance().GetGoldLevelGold() > 0; }

bool MainPopupRules::HasCollectActivityGain() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int max = data.GetMaxLevel();
    // Unlocking level 30 counts even when nothing was collected.
    return (data.ShownLevel < 30 && max == 30) ||
           (data.GetActivityCollectState() == kRunning && data.GetActivityCollectCountTmp() > 0);
}

bool MainPopupRules::HasSeasonCollectGain() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    ConfigMgr& config = ConfigMgr::Instance();
    for (const SeasonConfig& season : config.GetSeasonTable().Tracks) {
        const SeasonType t = season.Type;
        if (data.GetSeasonState(t) != kRunning) continue;
        const SeasonCycleConfig* cycle = config.GetCurSeasonCycle(t);
        if (!cycle) continue;
        // Items counted under a different collect item than the current cycle's do not qualify.
        if (data.GetSeasonCollectItemTmp(t) == static_cast<int>(cycle->CollectItem) && data.GetSeasonCollectCountTmp(t) > 0)
            return true;
    }
    return false;
}

bool MainPopupRules::ShouldShowVideoAward() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    return data.ShownLevel < 30 && data.GetMaxLevel() == 30 && !data.HasOpenedVideoAward();
}

bool MainPopupRules::ShouldShowPiggyBank() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int max = data.GetMaxLevel();
    if (data.ShownLevel <= 14 && max == 15) return true;
    const int start = BankCoinsAtLevelStart;
    // Without a level played there is no starting amount to compare with, so only the level 15
    // case above can apply.
    if (start == 0) return false;
    const int bank = data.GetBankCoin();
    const int cap = data.GetPiggyBankMax();
    // Due when the last level carried the coins over a threshold: from 4900 to 5100 passes, from
    // 5100 to 5300 does not. The next line does the same for the cap.
    if (bank >= kBankBuyable && start < kBankBuyable) return true;
    if (start < cap && bank >= cap) return true;
    // A bank that stays full comes up again once the max level is 20 above the recorded one, such
    // as 60 against 40.
    return bank >= cap && max - data.GetPiggyBankMaxLevel() >= 20;
}

bool MainPopupRules::ShouldShowSign() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int max = data.GetMaxLevel();
    if (data.GetAppOpenTimes() < 2 || max < 5 || data.HasSignedToday()) return false;
    // The first arrival at level 5 needs no loaded video; later ones do.
    if (data.ShownLevel <= 4 && max == 5) return true;
    return SDKInterface::IsVideoReady(VideoAdReason::Sign);
}

bool MainPopupRules::ShouldShowSpin() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    return data.ShownLevel < 20 && data.GetMaxLevel() == 20;
}

bool MainPopupRules::IsStarBoxReady() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    return data.GetMaxLevel() >= 50 && data.GetStarCollect() >= 20;
}

bool MainPopupRules::AnyPending() {
    // Evaluation stops at the first rule that holds, so a rule added here must not be relied on to
    // run.
    return IsBeyondLastLevel() || HasGoldLevelCoins() || HasCollectActivityGain() || HasSeasonCollectGain() ||
           ShouldShowVideoAward() || ShouldShowPiggyBank() || ShouldShowSign() || ShouldShowSpin() || IsStarBoxReady();
}

bool MainPopupRules::ShouldShowRate() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    if (data.HasRate()) return false;
    const int n = data.GetLevelBoxTimes();
    return n == 2 || n == 3 || (n >= 4 && n % 2 == 1);
}
