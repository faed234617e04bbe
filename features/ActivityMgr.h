#pragma once
#include <string>
#include <vector>

#include "board/CollectType.h"
#include "core/PropType.h"
#include "core/ResourceChangeReason.h"
#include "core/RewardItem.h"
#include "core/SeasonType.h"
#include "core/UpdatableSingleton.h"
#include "features/VideoAwardState.h"
#include "platform/StorePackage.h"

// The timed-feature scheduler: the one place that keeps the clock-driven state of the meta
// game. Created on first use by whoever asks first; ticked at priority 2 from StartUpdate on
// (the scene switch's first entry away from "Start") and never removed or paused.
//
// Everything it keeps is player data; it holds only its two tick timestamps. "Now" and the
// calendar day come from the device clock; the 0.1 s daily check and the minutes of play run on
// the game time, so no minute counts while an ad or the store sheet holds the time scale at 0.
//
// Built: the calendar-day reset of every daily counter, the login count, the minutes of play and
// their attribution events, the four free video slots and the spin video, the gift offer's
// window and price tier, the interstitial and purchase counters, and the two cycle machines
// (ActivityMgrCycles.cpp): the collect activity (from level 30, cycles of Days days with a
// one-day gap, endless) and the season tracks (three date types, loops, interval days), both
// checked at every login.
//
//   if (ActivityMgr::Instance().GetVideoAward2State(true) == VideoAwardState::Normal) ...
//   if (ActivityMgr::Instance().ShouldPopGift()) { open the offer of GetGiftTier(); OnGiftPopped(); }
struct CollectCycleConfig;
struct SeasonConfig;
struct SeasonCycleConfig;

class ActivityMgr : public UpdatableSingleton<ActivityMgr> {
public:
    // Game-time seconds between two daily-reset checks, and between two minutes of play.
    static constexpr double kDailyCheckInterval = 0.1;
    static constexpr double kMinuteSeconds = 60;

    // Free video slots: slot 1 is free again 480 minutes after its claim; slot 2 gives five
    // videos a day; slots 3 and 4 open 10 and 30 minutes after the slot before them.
    static constexpr double kVideoAward1WaitMinutes = 480;
    static constexpr int kVideoAward2MaxTimes = 5;
    static constexpr double kVideoAward3WaitMinutes = 10;
    static constexpr double kVideoAward4WaitMinutes = 30;
    // Spin videos a day.
    static constexpr int kMaxSpinVideos = 3;

    // The gift offer: shown from this level on, popped at most this often a day and never
    // sooner than the gap after the last pop; a pop opens a window of kGiftShowHours visible,
    // then kGiftHideHours hidden; a purchase hides it for kGiftBoughtHideHours.
    static constexpr int kGiftMinLevel = 16;
    static constexpr int kGiftMaxPopsPerDay = 5;
    static constexpr double kGiftPopGapMinutes = 10;
    static constexpr double kGiftShowHours = 48;
    static constexpr double kGiftHideHours = 24;
    static constexpr double kGiftBoughtHideHours = 24;
    // A pack dearer than this share of the last 7 days' payments is not offered (tiers >= 2).
    static constexpr float kGiftTierPayShare = 0.6f;

    ActivityMgr() = default;
    ~ActivityMgr() override = default;

    // StartUpdate registers the scheduler with the boot object's tick lists at priority 2.
    // Each tick: the daily-reset check every 0.1 s of game time, a minute of play every 60 s.
    void OnTick() override;

    // Counts a new calendar day with a login; called each time the home view is shown. It
    // compares now with PlayerDataMgr::PrevLoginTime and then moves that on to now (or the
    // stored LastLoginTime, if later), so the first call of a run compares with the previous
    // run's start and a day is counted once, also in a run that goes past midnight.
    void OnLogin();
    // An interstitial was shown (native "OnPlayInsertAd"): one more in ShowInsertAdTimes, which
    // the home screen's remove-ads offer reads.
    void OnInsertAdShown();
    // A package was bought: the beginner bundle (Package1) is not offered again.
    void OnPurchase(StorePackage package);
    // The player data was erased (PlayerDataMgr::DeleteAll): forgets what it keeps of the old
    // player and times its checks as at a first start.
    void OnPlayerDataDeleted();

    // ---- videos: the spin wheel's and the four free slots' (claimed by the video reward
    // screen; PlayerDataMgr::OnVideoWatched stores the claim times and counts read here)
    // A spin video is ready and fewer than three were watched today.
    bool CanSpinVideo();
    // Slot 1 needs no video, so checkAd is not used.
    VideoAwardState GetVideoAward1State(bool checkAd);
    // With checkAd, NoAd when no video of the slot is loaded; the home buttons pass false.
    VideoAwardState GetVideoAward2State(bool checkAd);
    VideoAwardState GetVideoAward3State(bool checkAd);
    VideoAwardState GetVideoAward4State(bool checkAd);

    // Rewards left over from ended season cycles, shown and credited by the home's arrival;
    // emptied by every season check. Kept for the run only; nothing fills it yet.
    std::vector<RewardItem> PendingRewards;
    // Set when a collect cycle starts; the home's arrival opens the detail popup once and clears it.
    bool IsNewCollectCycle = false;

    // ---- the collect activity and the season tracks
    static constexpr int kCollectMinLevel = 30;
    static constexpr int kStaticDaysLength = 30;
    // States of ActivityCollectState and SeasonState.
    static constexpr int kClosed = 0, kRunning = 1, kWaiting = 2;

    // The collect cycle's machine: starts a cycle, ends a finished one (with the one-day gap) and
    // starts the next; autoStart lets an ended cycle's successor start at once.
    void CheckCollectActivityState(bool autoStart);
    // "1d 3h", "59:05" (minutes and seconds under an hour), "02:30" (hours and minutes), "00:00".
    std::string GetCollectRemainText();
    std::string GetSeasonRemainText(SeasonType type);
    // Days since the season cycle's start, rounded up; -1 before (or at) its start.
    int GetSeasonDay(SeasonType type);
    static ResourceChangeReason GetSeasonChangeReason(SeasonType type);
    // The timed kind that doubles a season item: LimitDoubleMedal for medals, else None.
    static PropType GetDoubleProp(CollectType kind);
    // The remaining-time text of a span from now to end.
    static std::string RemainText(double seconds);

    // Completes collect step `task` of the running cycle: credits its reward (a box's contents in
    // place of the box), takes its target off the count and moves to the next step, in one commit.
    // Only while `task` is the current step and its target is reached; false otherwise, so a
    // step is credited once whoever asks (the claim popup, the next match's settlement).
    bool CompleteCollectStep(int task);

    // The season machine of one track; autoStart as for the collect cycle.
    void _checkSeason(const SeasonConfig& track, bool autoStart);

    // ---- the gift offer
    // The home gift button and the in-level offer: from level 16, until GiftHideTime.
    bool IsGiftVisible();
    // The home popup queue: from level 16, not in the hidden part of the window, at most five
    // pops a day and ten minutes since the last.
    bool ShouldPopGift();
    // The popup queue opened the offer: counts the pop, opens a new window when the last one
    // has run out, and refreshes the home screen.
    void OnGiftPopped();
    // A gift pack was paid (any pack): hidden for a day from now; refreshes the home screen.
    // The caller grants the pack.
    void OnGiftBought(StorePackage package);
    // Index into ConfigMgr::GetGifts of the pack to offer: the first one dearer than the
    // player's highest payment, lowered (not below 1) while dearer than 0.6 of the last week's.
    int GetGiftTier();

private:
    // When LastActivityResetTime is not today: sets every daily counter back.
    void _checkDailyReset();
    // One minute of play: today's and the total count and the attribution events on them.
    void _addPlayMinute();

    void _startCollectCycle();
    void _checkCollectEnd(bool autoStart);
    // Advances idx (1-based) to the next cycle, wrapping to 1; null when there is no cycle.
    const CollectCycleConfig* _nextCollectCycle(int& idx) const;
    void _clearCollectProgress();
    void _checkSeasons();
    void _startSeasonCycle(const SeasonConfig& track);
    void _checkSeasonEnd(const SeasonConfig& track, bool autoStart);
    // Advances idx (1-based); past the end it wraps to 1 only for a looping track, else null.
    const SeasonCycleConfig* _nextSeasonCycle(const SeasonConfig& track, int& idx) const;
    void _endSeasonCycle(const SeasonConfig& track);

    // Engine game time of the last daily-reset check and of the last minute of play.
    double _lastDailyCheckTime = 0;
    double _lastMinuteTime = 0;
};
