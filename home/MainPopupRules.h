#pragma once
#include "core/Singleton.h"

// When the home screen's automatic popups are due. The home popup queue builds itself from
// these rules; the victory screen asks AnyPending (go home instead of into the next level) and
// ShouldShowRate (after a level chest). None of them changes anything.
//
// Most rules compare the max level (the highest unlocked) with the shown level (what the map
// shows as current, which lags behind until the arrival's unlock): "shown < N and max = N"
// holds exactly on the first arrival after level N was unlocked.
class MainPopupRules : public Singleton<MainPopupRules> {
public:
    // The piggy bank's coins when the last level started (written by the match); 0 until the
    // first level of the run.
    int BankCoinsAtLevelStart = 0;

    bool IsBeyondLastLevel();
    bool HasGoldLevelCoins();
    bool HasCollectActivityGain();
    bool HasSeasonCollectGain();
    bool ShouldShowVideoAward();
    bool ShouldShowPiggyBank();
    bool ShouldShowSign();
    bool ShouldShowSpin();
    bool IsStarBoxReady();
    // Any of the nine rules above.
    bool AnyPending();
    // After a level chest: not rated yet and the chest count is 2, 3, or an odd count from 5 on.
    bool ShouldShowRate();

private:
    friend class Singleton<MainPopupRules>;
    MainPopupRules() = default;
};
