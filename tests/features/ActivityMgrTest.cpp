// The timed-feature scheduler against the device and ad stand-ins, with the device clock set and
// fixed frame steps: the daily reset, logins, minutes of play and their attribution events, the
// video slots, the spin video, the gift window and the gift tier.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ConfigMgr.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Time.h"
#include "features/ActivityMgr.h"
#include "platform/SDKInterface.h"
#include "tests/platform/PlatformRig.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/EnumTableCheck.h"
#include "tests/support/TestEnv.h"
#include "tests/ui/PopupFixture.h"
#include "ui/UIMatchView.h"

namespace {

using eng::DateTime;
using K = PlayerDataKey;
using S = VideoAwardState;
using Events = std::vector<std::string>;

// Every value the daily reset sets back to 0.
const K kDailyCounters[] = {K::SpinAdTimes,       K::VideoAward2Times,   K::VideoAward3Times,  K::VideoAward4Times,
                            K::PopDontGiveUpTimes, K::RefuseAddMoveTimes, K::CloseAddMoveTimes, K::CloseShopTimes,
                            K::GiftPopTimes,      K::ShowInsertAdTimes,  K::ShowRemoveAdTimes, K::TodayGameTime,
                            K::TodayLevelPass,    K::HasLoggedLoadingTime, K::SpinOpenTimes};

class ActivityMgrTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    void SetUp() override { Fresh(); }
    // A fresh process and store at kNow, the platform services started, nothing ticking yet.
    void Fresh() {
        Boot();
        testenv::BootProcessCtrl();
        eng::DeviceClock::SetFake(kNow);
    }
    PlayerDataMgr& pd() { return PlayerDataMgr::Instance(); }
    ActivityMgr& activity() { return ActivityMgr::Instance(); }
    static DateTime Now() { return eng::DeviceClock::Now(); }

    // A day of play: every daily value in use, and values the reset must not touch.
    void PlayedADay() {
        for (K key : kDailyCounters) pd().SetInt(key, 4);
        pd().SetTime(K::VideoAward1Time, kYesterday);
        pd().AddAdjustEvent("1_playing30min_act");
        pd().AddAdjustEventSingle("1_star_lv1_act");
        pd().SetTime(K::VideoAward2Time, kYesterday);
        pd().SetTime(K::VideoAward3Time, kYesterday);
        pd().SetGiftHideTime(kYesterday);
        pd().SetTotalGameTime(300);
        pd().SetStarCollect(12);
    }
    void ExpectReset(bool reset) {
        for (K key : kDailyCounters) EXPECT_EQ(pd().GetInt(key), reset ? 0 : 4) << ToString(key);
        EXPECT_EQ(pd().GetVideoAward1Time(), reset ? DateTime::MinValue() : kYesterday);
        EXPECT_EQ(pd().HasAdjustEventDaily("1_playing30min_act"), !reset);
        // Never touched by the reset.
        EXPECT_TRUE(pd().HasAdjustEventSingle("1_star_lv1_act"));
        EXPECT_EQ(pd().GetVideoAward2Time(), kYesterday);
        EXPECT_EQ(pd().GetVideoAward3Time(), kYesterday);
        EXPECT_EQ(pd().GetGiftHideTime(), kYesterday);
        EXPECT_EQ(pd().GetTotalGameTime(), 300);
        EXPECT_EQ(pd().GetStarCollect(), 12);
    }

    // The scheduler ticking, with today's reset done.
    void Ticking() {
        pd().MarkActivityReset();
        activity().StartUpdate();
        testenv::Step(1);
    }
    // Plays (in frames of one second) until n more minutes were counted; the clock moves on with
    // the game time.
    void PlayMinutes(int n) {
        const int target = pd().GetTotalGameTime() + n;
        for (int i = 0; i < 60 * n + 2 && pd().GetTotalGameTime() < target; ++i) testenv::Step(1, 1.0f);
        ASSERT_EQ(pd().GetTotalGameTime(), target);
    }
    // Moves the device clock to a time of the next day, and lets the daily reset run.
    void NextDay() {
        eng::DeviceClock::SetFake(Now().Date().AddDays(1).AddHours(10));
        testenv::Step(10);  // a check comes within 0.1 s
        ASSERT_EQ(pd().GetTodayGameTime(), 0);
    }
    // The device clock moved to kNow + minutes.
    static void At(double minutes) { eng::DeviceClock::SetFake(kNow.AddMinutes(minutes)); }

    static inline const DateTime kNow = DateTime::Make(2026, 5, 6, 10, 0, 0);
    static inline const DateTime kYesterday = DateTime::Make(2026, 5, 5, 18, 0, 0);
    testenv::AnalyticsFile analytics;
};

// ---- daily reset and login

TEST_F(ActivityMgrTest, TheFirstCheckAfterAFreshInstallSetsTheDailyValuesBack) {
    PlayedADay();  // no reset stored yet
    testenv::Step(10);
    EXPECT_EQ(pd().GetInt(K::SpinAdTimes), 4) << "not ticked before StartUpdate";
    activity().StartUpdate();
    activity().StartUpdate();
    testenv::Step(2);  // ticked from the next frame on
    ExpectReset(true);
    EXPECT_EQ(pd().GetLastActivityResetTime().Date(), kNow.Date());
}

TEST_F(ActivityMgrTest, CrossingMidnightResetsWithinATenthOfASecond) {
    pd().SetTime(K::LastActivityResetTime, DateTime::Make(2026, 5, 5, 8, 0, 0));
    PlayedADay();
    testenv::Step(12);
    activity().StartUpdate();
    eng::DeviceClock::SetFake(DateTime::Make(2026, 5, 5, 23, 59, 59, 950));
    testenv::Step(1);  // a check just before midnight
    ExpectReset(false);
    testenv::Step(3);  // past midnight, but 0.05 s since that check
    EXPECT_EQ(pd().GetInt(K::SpinAdTimes), 4);
    testenv::Step(5);
    ExpectReset(true);
    EXPECT_EQ(pd().GetLastActivityResetTime().Date(), DateTime::Make(2026, 5, 6));

    // The same day again: nothing more.
    PlayedADay();
    testenv::Step(60);
    ExpectReset(false);
}

TEST_F(ActivityMgrTest, LoginsCountCalendarDays) {
    pd().Init();  // a first start
    activity().OnLogin();
    activity().OnLogin();  // the home view shown again the same day
    EXPECT_EQ(pd().GetActiveDays(), 1);
    EXPECT_EQ(pd().PrevLoginTime, kNow);

    // Next day's start.
    auto file = eng::PrefStore::Get().path();
    testenv::ResetEngine();
    eng::PrefStore::OpenAt(file);
    eng::DeviceClock::SetFake(DateTime::Make(2026, 5, 7, 8, 0, 0));
    pd().Init();
    activity().OnLogin();
    activity().OnLogin();
    EXPECT_EQ(pd().GetActiveDays(), 2);

    std::vector<std::string> props;
    for (auto& l : analytics.Lines()) {
        auto& p = l["properties"];
        if (p.contains("active_days")) props.push_back("days " + std::to_string(p["active_days"].get<int>()));
        if (p.contains("active_natual_days"))
            props.push_back("natural " + std::to_string(p["active_natual_days"].get<int>()));
    }
    EXPECT_EQ(props, (std::vector<std::string>{"days 1", "natural 0", "days 2", "natural 1"}));
}

// ---- minutes of play

TEST_F(ActivityMgrTest, MinutesCountOnTheGameTimeAndStandStillUnderTheStoreSheetAndAnAd) {
    pd().MarkActivityReset();
    activity().StartUpdate();
    while (eng::Time::time() + 0.25 < 60) testenv::Step(1, 0.25f);
    EXPECT_EQ(pd().GetTodayGameTime(), 0);
    testenv::Step(1, 0.25f);  // the game time reaches 60 s
    EXPECT_EQ(pd().GetTodayGameTime(), 1);
    EXPECT_EQ(pd().GetTotalGameTime(), 1);

    // The store's purchase sheet holds the game time: two minutes on the clock count nothing.
    SDKInterface::Pay(StorePackage::Gift1, "L");
    testenv::Step(1);
    ASSERT_TRUE(device->Store().IsSheetOpen());
    const double held = eng::Time::time();
    testenv::Step(120, 1.0f);
    EXPECT_EQ(eng::Time::time(), held);
    EXPECT_EQ(pd().GetTodayGameTime(), 1);
    device->Store().Cancel();

    // So does a rewarded video.
    testenv::Step(40);  // the rewarded ad has loaded
    ads->SetReady(AdUnitKind::Rewarded, true);
    SDKInterface::PlayVideo(VideoAdReason::Spin);
    testenv::Step(2);
    ASSERT_TRUE(ads->IsShowing());
    testenv::Step(120, 1.0f);
    EXPECT_EQ(pd().GetTodayGameTime(), 1);
    ads->Close();
    testenv::Step(2);

    // The next minute is 60 s of game time after the last.
    PlayMinutes(1);
    EXPECT_EQ(pd().GetTodayGameTime(), 2);
    EXPECT_EQ(pd().GetTotalGameTime(), 2);
}

TEST_F(ActivityMgrTest, TodaysMinutesSendTheirDailyEventsOnceADay) {
    Ticking();
    struct Case {
        int reached;
        Events sent;
    };
    const Case cases[] = {
        {30, {"1_playing30min_act"}}, {31, {}}, {40, {"1_playing40min_act"}}, {60, {"1_playing60min_act"}},
        {70, {}}, {75, {"1_playing70min_act"}}, {90, {"1_playing90min_act"}}, {91, {}},
    };
    pd().SetTotalGameTime(1000);  // past every early-play event
    AttributionSent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reached);
        pd().SetTodayGameTime(c.reached - 1);
        PlayMinutes(1);
        EXPECT_EQ(pd().GetTodayGameTime(), c.reached);
        EXPECT_EQ(AttributionSent(), c.sent);
    }

    // Reached again the same day: nothing; on the next day: again.
    pd().SetTodayGameTime(29);
    PlayMinutes(1);
    EXPECT_EQ(AttributionSent(), Events{});
    NextDay();
    pd().SetTodayGameTime(29);
    PlayMinutes(1);
    EXPECT_EQ(AttributionSent(), Events{"1_playing30min_act"});
}

TEST_F(ActivityMgrTest, TotalMinutesSendTheirEarlyEventsByTheHoursSinceTheFirstOpenOnceEver) {
    struct Case {
        int reached;
        double hours;  // since the first open, when the minute is counted
        Events sent;
    };
    const Case cases[] = {
        {30, 1, {"1_24h_playing30min_act"}},
        {30, 23.9, {"1_24h_playing30min_act"}},
        {30, 24.1, {"1_48h_playing30min_act"}},
        {30, 47.9, {"1_48h_playing30min_act"}},
        {30, 48.1, {}},
        {45, 10, {"1_24h_playing45min_act"}},
        {45, 30, {}},
        {60, 10, {"1_24h_playing60min_act", "1_48h_playing60min_act"}},
        {60, 30, {"1_48h_playing60min_act"}},
        {75, 10, {"1_24h_playing75min_act"}},
        {90, 10, {"1_24h_playing90min_act", "1_48h_playing90min_act"}},
        {90, 47, {"1_48h_playing90min_act"}},
        {120, 10, {"1_48h_playing120min_act"}},
        {120, 48.1, {}},
        {150, 47, {"1_48h_playing150min_act"}},
        {151, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reached << " minutes at " << c.hours << " h");
        Fresh();
        Ticking();
        // The minute lands within a minute of game time from here.
        pd().SetFirstOpenAppRealTime(Now().AddHours(-c.hours));
        pd().SetTotalGameTime(c.reached - 1);
        AttributionSent();
        PlayMinutes(1);
        EXPECT_EQ(AttributionSent(), c.sent);
    }

    // Once ever: reached again, also on another day, nothing goes out.
    Fresh();
    Ticking();
    pd().SetFirstOpenAppRealTime(Now().AddHours(-1));
    pd().SetTotalGameTime(59);
    PlayMinutes(1);
    AttributionSent();
    pd().SetTotalGameTime(59);
    PlayMinutes(1);
    NextDay();
    pd().SetFirstOpenAppRealTime(Now().AddHours(-1));
    pd().SetTotalGameTime(59);
    PlayMinutes(1);
    EXPECT_EQ(AttributionSent(), Events{});
}

// The pause popup stops the shooter, not the game time: minutes go on counting under it.
class ActivityUnderPausePopupTest : public popuptest::PopupTest {};

TEST_F(ActivityUnderPausePopupTest, MinutesCountWhileThePausePopupIsOpen) {
    Play();
    Data().MarkActivityReset();
    ActivityMgr::Instance().StartUpdate();
    Tap(UIId::Match, UIMatchViewBinding::kPauseBtn);
    ASSERT_TRUE(StepUntil([&] { return !Mgr().GetCtrl(UIId::GameSetting)->IsBusy; }));
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::GameSetting));
    const int before = Data().GetTodayGameTime();
    testenv::Step(130, 0.5f);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::GameSetting));
    EXPECT_TRUE(Shooter().IsPaused.Has(PauseReason::PausePopup));
    EXPECT_EQ(Data().GetTodayGameTime(), before + 1);
}

// ---- videos

TEST_F(ActivityMgrTest, VideoSlotStatesFollowTheirClaimTimesCountsAndTheLoadedVideo) {
    testenv::ExpectEnumTable(VideoAwardStateNames(), testenv::DenseValues(0, 4));
    // Claims stored as seconds before now (none: never claimed).
    struct Case {
        const char* what;
        std::optional<int> award1Ago;
        int times2;
        std::optional<int> award2Ago;
        int times3;
        std::optional<int> award3Ago;
        int times4;
        bool checkAd, ready;
        S slot1, slot2, slot3, slot4;
    };
    using std::nullopt;
    const Case cases[] = {
        {"nothing stored", nullopt, 0, nullopt, 0, nullopt, 0,
         false, false, S::Normal, S::Normal, S::Closed, S::Closed},
        {"no video, checked", nullopt, 0, nullopt, 0, nullopt, 0,
         true, false, S::Normal, S::NoAd, S::NoAd, S::NoAd},
        {"slot 2 unused, video ready", nullopt, 0, nullopt, 0, nullopt, 0,
         true, true, S::Normal, S::Normal, S::Closed, S::Closed},
        {"slot 1 479 min ago", 479 * 60, 0, nullopt, 0, nullopt, 0,
         false, false, S::Wait, S::Normal, S::Closed, S::Closed},
        {"slot 1 479.5 min ago", 479 * 60 + 30, 0, nullopt, 0, nullopt, 0,
         false, false, S::Wait, S::Normal, S::Closed, S::Closed},
        {"slot 1 480 min ago", 480 * 60, 0, nullopt, 0, nullopt, 0,
         false, false, S::Normal, S::Normal, S::Closed, S::Closed},
        {"slot 1 claimed ahead of a clock set back", -3600, 0, nullopt, 0, nullopt, 0,
         false, false, S::Wait, S::Normal, S::Closed, S::Closed},
        {"slot 2 used 9:59 ago", nullopt, 1, 599, 0, nullopt, 0,
         false, false, S::Normal, S::Normal, S::Wait, S::Closed},
        {"slot 2 used 10 min ago", nullopt, 1, 600, 0, nullopt, 0,
         true, true, S::Normal, S::Normal, S::Normal, S::Closed},
        {"slot 2 used up", nullopt, 5, 3600, 0, nullopt, 0,
         true, true, S::Normal, S::Complete, S::Normal, S::Closed},
        {"slot 2 four times", nullopt, 4, 3600, 0, nullopt, 0,
         true, true, S::Normal, S::Normal, S::Normal, S::Closed},
        {"slot 3 used 29 min ago", nullopt, 1, 7200, 1, 29 * 60, 0,
         true, true, S::Normal, S::Normal, S::Complete, S::Wait},
        {"slot 3 used 30 min ago", nullopt, 1, 7200, 1, 30 * 60, 0,
         false, false, S::Normal, S::Normal, S::Complete, S::Normal},
        {"slot 4 used", nullopt, 1, 7200, 1, 3600, 1,
         false, false, S::Normal, S::Normal, S::Complete, S::Complete},
        {"used up, no video, checked", nullopt, 5, 7200, 1, 3600, 1,
         true, false, S::Normal, S::NoAd, S::NoAd, S::NoAd},
    };
    testenv::Step(40);  // the rewarded ad has loaded
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pd().DeleteAll();
        auto stamp = [&](K key, std::optional<int> ago) {
            if (ago) pd().SetTime(key, Now().AddSeconds(-*ago));
        };
        stamp(K::VideoAward1Time, c.award1Ago);
        stamp(K::VideoAward2Time, c.award2Ago);
        stamp(K::VideoAward3Time, c.award3Ago);
        pd().SetInt(K::VideoAward2Times, c.times2);
        pd().SetInt(K::VideoAward3Times, c.times3);
        pd().SetInt(K::VideoAward4Times, c.times4);
        ads->SetReady(AdUnitKind::Rewarded, c.ready);
        EXPECT_EQ(activity().GetVideoAward1State(c.checkAd), c.slot1);
        EXPECT_EQ(activity().GetVideoAward2State(c.checkAd), c.slot2);
        EXPECT_EQ(activity().GetVideoAward3State(c.checkAd), c.slot3);
        EXPECT_EQ(activity().GetVideoAward4State(c.checkAd), c.slot4);
    }
}

TEST_F(ActivityMgrTest, TheDailyResetMakesTheSlotsReadyAgain) {
    Ticking();
    eng::DeviceClock::SetFake(DateTime::Make(2026, 5, 6, 23, 0, 0));
    for (VideoAdReason r : {VideoAdReason::VideoAward1, VideoAdReason::VideoAward2, VideoAdReason::VideoAward3,
                            VideoAdReason::VideoAward4})
        pd().OnVideoWatched(r);
    for (int i = 0; i < 4; ++i) pd().OnVideoWatched(VideoAdReason::VideoAward2);
    auto states = [&] {
        return std::vector<S>{activity().GetVideoAward1State(false), activity().GetVideoAward2State(false),
                              activity().GetVideoAward3State(false), activity().GetVideoAward4State(false)};
    };
    EXPECT_EQ(states(), (std::vector<S>{S::Wait, S::Complete, S::Complete, S::Complete}));

    eng::DeviceClock::SetFake(DateTime::Make(2026, 5, 6, 23, 59, 59, 950));
    testenv::Step(12);  // past midnight and a check
    EXPECT_EQ(states(), (std::vector<S>{S::Normal, S::Normal, S::Closed, S::Closed}));
}

TEST_F(ActivityMgrTest, ASpinVideoNeedsALoadedVideoAndFewerThanThreeToday) {
    struct Case {
        int watched;
        bool ready, can;
    };
    testenv::Step(40);  // the rewarded ad has loaded
    for (const Case& c : {Case{2, true, true}, Case{3, true, false}, Case{2, false, false}, Case{0, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.watched << " watched, ready " << c.ready);
        pd().DeleteAll();
        for (int i = 0; i < c.watched; ++i) pd().OnVideoWatched(VideoAdReason::Spin);
        ads->SetReady(AdUnitKind::Rewarded, c.ready);
        EXPECT_EQ(activity().CanSpinVideo(), c.can);
    }
}

// ---- the gift offer

TEST_F(ActivityMgrTest, TheGiftWindowPopsShowsHidesAndAPurchaseHidesItForADay) {
    UnlockTo(16);
    platformtest::EventRecorder refreshes(EventType::OnRefreshMain);
    auto& a = activity();
    // No keys: hidden, and the first pop is allowed.
    EXPECT_FALSE(a.IsGiftVisible());
    EXPECT_TRUE(a.ShouldPopGift());

    a.OnGiftPopped();
    EXPECT_EQ(refreshes.got.size(), 1u);
    EXPECT_EQ(pd().GetGiftPopTimes(), 1);
    EXPECT_EQ(pd().GetGiftHideTime(), kNow.AddHours(48));
    EXPECT_EQ(pd().GetGiftShowTime(), kNow.AddHours(72));
    EXPECT_TRUE(a.IsGiftVisible());
    At(9);
    EXPECT_FALSE(a.ShouldPopGift()) << "9 minutes after the pop";
    At(10);
    EXPECT_TRUE(a.ShouldPopGift());
    a.OnGiftPopped();  // inside the window: counted, the window stays
    EXPECT_EQ(pd().GetGiftPopTimes(), 2);
    EXPECT_EQ(pd().GetGiftHideTime(), kNow.AddHours(48));

    struct Step {
        double hours;
        bool visible, pops;
    };
    for (const Step& s : {Step{47.9, true, true}, Step{48, true, true}, Step{48.01, false, false},
                          Step{71.99, false, false}, Step{72, false, true}}) {
        SCOPED_TRACE(testing::Message() << s.hours << " h after the first pop");
        At(s.hours * 60);
        EXPECT_EQ(a.IsGiftVisible(), s.visible);
        EXPECT_EQ(a.ShouldPopGift(), s.pops);
    }
    a.OnGiftPopped();  // after the show time: a new window from now
    EXPECT_EQ(pd().GetGiftHideTime(), kNow.AddHours(72 + 48));
    EXPECT_TRUE(a.IsGiftVisible());

    // A purchase hides it for a day from then, whatever the window said.
    At(73 * 60);
    a.OnGiftBought(StorePackage::Gift3);
    EXPECT_EQ(refreshes.got.size(), 4u);
    EXPECT_EQ(pd().GetGiftShowTime(), kNow.AddHours(73 + 24));
    for (const Step& s : {Step{73.01, false, false}, Step{96.99, false, false}, Step{97, false, true}}) {
        SCOPED_TRACE(testing::Message() << s.hours << " h after the first pop");
        At(s.hours * 60);
        EXPECT_EQ(a.IsGiftVisible(), s.visible);
        EXPECT_EQ(a.ShouldPopGift(), s.pops);
    }
}

TEST_F(ActivityMgrTest, AtMostFiveGiftPopsADayFromLevelSixteen) {
    auto& a = activity();
    pd().SetGiftHideTime(kNow.AddHours(40));  // a window is open
    struct Case {
        int maxLevel;
        bool visible, pops;
    };
    for (const Case& c : {Case{1, false, false}, Case{15, false, false}, Case{16, true, true}}) {
        SCOPED_TRACE(c.maxLevel);
        UnlockTo(c.maxLevel);
        EXPECT_EQ(a.IsGiftVisible(), c.visible);
        EXPECT_EQ(a.ShouldPopGift(), c.pops);
    }

    Ticking();
    for (int pop = 0; pop < 5; ++pop) {
        At(pop * 10);
        ASSERT_TRUE(a.ShouldPopGift()) << "pop " << pop + 1;
        a.OnGiftPopped();
    }
    At(60);
    EXPECT_FALSE(a.ShouldPopGift()) << "the sixth of the day";
    NextDay();  // the reset counts again from 0
    EXPECT_TRUE(a.ShouldPopGift());
}

TEST_F(ActivityMgrTest, ADamagedShowTimeReadsAsNeverAndTheNextPopRepairsIt) {
    UnlockTo(16);
    testenv::LogCapture log;
    eng::PrefStore::Get().SetString(ToString(K::GiftShowTime), "soon-ish");
    auto& a = activity();
    EXPECT_FALSE(a.IsGiftVisible());
    EXPECT_TRUE(a.ShouldPopGift());
    EXPECT_GE(log.Count(eng::LogLevel::Warning), 1);
    a.OnGiftPopped();
    EXPECT_EQ(pd().GetGiftShowTime(), kNow.AddHours(72));
    EXPECT_TRUE(a.IsGiftVisible());
}

TEST_F(ActivityMgrTest, AClockSetBackADayKeepsTheStoredGiftTimes) {
    UnlockTo(16);
    Ticking();
    auto& a = activity();
    a.OnGiftPopped();
    const DateTime hide = pd().GetGiftHideTime(), show = pd().GetGiftShowTime(), popped = pd().GetPopGiftTime();

    At(-24 * 60);
    testenv::Step(10);  // another day: the daily reset runs, the gift times stay
    EXPECT_EQ(pd().GetGiftPopTimes(), 0);
    EXPECT_TRUE(a.IsGiftVisible());
    EXPECT_FALSE(a.ShouldPopGift()) << "the last pop lies ahead";
    At(9);
    EXPECT_FALSE(a.ShouldPopGift());
    At(10);
    EXPECT_TRUE(a.ShouldPopGift());
    EXPECT_EQ(pd().GetGiftHideTime(), hide);
    EXPECT_EQ(pd().GetGiftShowTime(), show);
    EXPECT_EQ(pd().GetPopGiftTime(), popped);
}

TEST_F(ActivityMgrTest, TheGiftTierFollowsTheHighestPaymentAndTheLastWeek) {
    ASSERT_EQ(ConfigMgr::Instance().GetGifts().size(), 6u);
    struct Case {
        const char* what;
        float maxPay;
        std::vector<std::pair<int, float>> payments;  // days ago, price
        int tier;
    };
    const Case cases[] = {
        {"never paid", 0, {}, 0},
        {"9.99 this week", 9.99f, {{0, 9.99f}}, 1},
        {"29.99 best, 60 this week", 29.99f, {{0, 29.99f}, {3, 30.01f}}, 3},
        {"100 best, nothing this week", 100, {{8, 100}}, 1},
        {"7.99 best and this week", 7.99f, {{1, 7.99f}}, 1},
        {"89.99 best, 150 this week", 89.99f, {{0, 89.99f}, {6, 60.01f}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pd().DeleteAll();
        for (auto [daysAgo, price] : c.payments) {
            eng::DeviceClock::SetFake(kNow.AddDays(-daysAgo));
            pd().AddPay(price);
        }
        eng::DeviceClock::SetFake(kNow);
        pd().SetMaxPay(c.maxPay);
        EXPECT_EQ(activity().GetGiftTier(), c.tier);
    }
}

TEST_F(ActivityMgrTest, AfterABoughtBeginnerGiftTheTierIsTheNextPack) {
    // The price goes in and comes back through the purchase and the store as the same float.
    SDKInterface::Pay(StorePackage::Gift1, "G");
    SDKInterface::OnPayOver(StorePackage::Gift1);
    auto file = eng::PrefStore::Get().path();
    eng::PrefStore::OpenAt(file);
    EXPECT_EQ(pd().GetMaxPay(), GameUtil::GetPackagePrice(StorePackage::Gift1));
    EXPECT_EQ(activity().GetGiftTier(), 1);
}

}  // namespace
