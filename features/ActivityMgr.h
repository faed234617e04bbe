#pragma once
#include "core/UpdatableSingleton.h"
#include "platform/StorePackage.h"

// The timed-feature scheduler: the one place that keeps the clock-driven state of the meta
// game. Created on first use; ticked at priority 2 from StartUpdate on (the scene switch's
// first entry away from "Start"), never removed.
//
// Built so far: the calendar-day reset of every daily counter and the login bookkeeping. The
// play-time minutes, video slots, gift window and the collect and season cycles join this class.
class ActivityMgr : public UpdatableSingleton<ActivityMgr> {
public:
    // Game-time seconds between two daily-reset checks.
    static constexpr double kDailyCheckInterval = 0.1;

    ActivityMgr() = default;
    ~ActivityMgr() override = default;

    // StartUpdate registers the scheduler with the boot object's tick lists at priority 2.
    void OnTick() override;

    // Counts a new calendar day with a login; called each time the home view is shown. It
    // compares now with PlayerDataMgr::PrevLoginTime and then moves that on to the stored
    // LastLoginTime, so the first call of a run compares with the previous run's start.
    void OnLogin();
    // An interstitial was shown (native "OnPlayInsertAd"): one more in ShowInsertAdTimes, which
    // the home screen's remove-ads offer reads.
    void OnInsertAdShown();
    // A package was bought: the beginner bundle (Package1) is not offered again.
    void OnPurchase(StorePackage package);

private:
    // When LastActivityResetTime is not today: sets every daily counter back.
    void _checkDailyReset();

    // Engine game time of the last daily-reset check.
    double _lastDailyCheckTime = 0;
};
