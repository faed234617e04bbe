#include "features/ActivityMgr.h"

#include "core/ExtensionUtil.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/DateTime.h"
#include "engine/core/Time.h"
#include "platform/SDKInterface.h"

void ActivityMgr::OnTick() {
    double t = eng::Time::time();
    if (t - _lastDailyCheckTime >= kDailyCheckInterval) {
        _lastDailyCheckTime = t;
        _checkDailyReset();
    }
    // The play-time minute step follows here.
}

void ActivityMgr::_checkDailyReset() {
    auto& pd = PlayerDataMgr::Instance();
    if (ExtensionUtil::IsSameDay(eng::DeviceClock::Now(), pd.GetLastActivityResetTime())) return;
    pd.MarkActivityReset();
    pd.ResetSpinAdTimes();
    pd.ResetVideoAward2Times();
    pd.ResetVideoAward3Times();
    pd.ResetVideoAward4Times();
    pd.ClearVideoAward1Time();
    pd.SetPopDontGiveUpTimes(0);
    pd.SetRefuseAddMoveTimes(0);
    pd.SetCloseAddMoveTimes(0);
    pd.SetCloseShopTimes(0);
    pd.SetGiftPopTimes(0);
    pd.SetShowInsertAdTimes(0);
    pd.SetShowRemoveAdTimes(0);
    pd.SetTodayGameTime(0);
    pd.SetTodayLevelPass(0);
    pd.ClearAdjustEventDaily();
    pd.SetHasLoggedLoadingTime(false);
    pd.SetSpinOpenTimes(0);
}

void ActivityMgr::OnLogin() {
    auto& pd = PlayerDataMgr::Instance();
    eng::DateTime now = eng::DeviceClock::Now();
    eng::DateTime prev = pd.PrevLoginTime;
    pd.PrevLoginTime = pd.GetLastLoginTime();
    if (now > prev && !ExtensionUtil::IsSameDay(now, prev)) {
        pd.SetActiveDays(pd.GetActiveDays() + 1);
        SDKInterface::SetTa(TAProperties{{"active_days", pd.GetActiveDays()}});
        SDKInterface::SetTa(TAProperties{{"active_natual_days", pd.GetDaysSinceFirstOpen()}});
    }
    // The collect-activity and season checks follow here.
}

void ActivityMgr::OnInsertAdShown() {
    auto& pd = PlayerDataMgr::Instance();
    pd.SetShowInsertAdTimes(pd.GetShowInsertAdTimes() + 1);
}

void ActivityMgr::OnPurchase(StorePackage package) {
    if (package == StorePackage::Package1) PlayerDataMgr::Instance().SetNotFirstGift(true);
}
