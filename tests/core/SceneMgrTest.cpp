// The start-up sequence and the scene switch, on the real scenes: the boot object, the UI root,
// the platform's scene objects and the stand-ins of the native layer and the ad SDK.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "board/BubbleGrid.h"
#include "board/ParticleMgr.h"
#include "core/ExtensionUtil.h"
#include "core/GameScenes.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/SceneMgr.h"
#include "engine/core/DateTime.h"
#include "engine/core/Files.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "features/ActivityMgr.h"
#include "match/MatchLogic.h"
#include "platform/AdStandIn.h"
#include "platform/AndroidBridge.h"
#include "platform/DeviceStandIn.h"
#include "platform/SDKInterface.h"
#include "tests/support/AttributionEvents.h"
#include "tests/support/TestEnv.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

constexpr int kFps = 60;

class SceneMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before Launch moves the work folder to a temporary one, so TearDown has the
        // earlier root to put back.
        _oldWork = eng::WorkFolder::Root();
        Launch();
    }
    void TearDown() override { eng::WorkFolder::SetRoot(_oldWork); }

    // A fresh process on the same preference store (a fresh store on the first call). The ad
    // SDK reports its start-up after sdkSeconds.
    void Launch(float sdkSeconds = 0.1f) {
        const std::filesystem::path prefs = _prefs;
        testenv::ResetEngine();
        // An empty path stands for a player who has not launched before and gets a new store;
        // otherwise the same file is opened again, which carries NotFirstApp over to the next
        // launch.
        if (prefs.empty()) _prefs = testenv::TempDir("prefs") / "prefs.db";
        eng::PrefStore::OpenAt(_prefs);
        eng::WorkFolder::SetRoot(testenv::TempDir("work"));
        eng::DeviceClock::SetFake(_clock);
        device = &DeviceStandIn::Install();
        ads = &AdStandIn::Install();
        // The delay is counted in frames: 14 s becomes 840.
        ads->SetNoticeDelay(static_cast<int>(sdkSeconds * kFps));
        eng::Input::Install();
        PlayerDataMgr::Instance().SetShowLogType(6);  // warnings and errors
        GameScenes::Register();
    }
    void Boot() { GameScenes::BuildStart(); }
    // Steps frames until pred holds; false after the time limit.
    static bool StepUntil(const std::function<bool()>& pred, float seconds = 10) {
        // The condition is checked before each frame, so one that already holds costs no step, and
        // once more after the last frame. The default 10 s allows 600 frames.
        for (int i = 0; i < seconds * kFps; ++i) {
            if (pred()) return true;
            testenv::DismissTutorial();
            testenv::Step(1);
        }
        return pred();
    }
    // CurScene alone does not mean that a switch is over: with a missing level it reaches Game and
    // then goes back to Main.
    static bool SwitchedTo(SceneType scene) { return SceneMgr::CurScene == scene && !SceneMgr::IsSwitching; }
    static bool InPlay() {
        return SwitchedTo(SceneType::Game) && MatchLogic::Instance().State() == MatchState::Play;
    }
    static bool LoadingShown() {
        UIViewRoot* root = UIViewRoot::Instance;
        return root && (root->Child("ui_loading")->activeSelf() || root->Child("ui_game_loading")->activeSelf());
    }
    static bool IsOpen(UIId id) { return UIMgr::Instance().GetCtrl(id)->IsOpen; }
    // Past the levels where ads begin, an interstitial, a video and the banner are asked for.
    static void UnlockAndAskForAds() {
        for (int level = 1; level < 12; ++level) PlayerDataMgr::Instance().SetLevelStars(level, 3);
        AndroidBridge::ShowWinInterstitial();
        AndroidBridge::ShowWinInterstitial();
        SDKInterface::PlayVideo(VideoAdReason::AddMoves);
        AndroidBridge::ShowBanner();
    }
    // A launch that has passed the first one: straight to the home screen.
    void SkipFirstLaunch() { eng::PrefStore::Get().SetInt(ToString(PlayerDataKey::NotFirstApp), 1); }
    // Finding the prefix at position 0 means the name starts with it. The order of the list is
    // kept, so tests can compare whole lists.
    std::vector<std::string> SentLike(const std::string& prefix) {
        std::vector<std::string> all = testenv::AttributionSent(*device), out;
        std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                     [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
        return out;
    }

    eng::DateTime _clock = eng::DateTime::Make(2026, 5, 6, 10, 0, 0);
    std::filesystem::path _prefs, _oldWork;
    DeviceStandIn* device = nullptr;
    AdStandIn* ads = nullptr;
};

TEST_F(SceneMgrTest, TheFirstLaunchPlaysLevelOneAndLaterLaunchesOpenTheHome) {
    Boot();
    EXPECT_TRUE(LoadingShown());
    ASSERT_TRUE(StepUntil(InPlay));
    MatchLogic& match = MatchLogic::Instance();
    EXPECT_EQ(match.Level(), 1);
    EXPECT_EQ(match.RealLevel(), 1);
    EXPECT_TRUE(match.IsSceneEntryMatch);
    // The first run leaves this key in the store, and it is what sends the second launch below to
    // the home screen.
    EXPECT_TRUE(eng::PrefStore::Get().HasKey(ToString(PlayerDataKey::NotFirstApp)));
    EXPECT_FALSE(LoadingShown());
    for (UIId id : {UIId::DebugInfo, UIId::GameBackGround, UIId::Match}) EXPECT_TRUE(IsOpen(id)) << ToString(id);
    EXPECT_NE(eng::SceneManager::Active().Find("GameOrigin"), nullptr);
    EXPECT_EQ(eng::Time::targetFrameRate(), 60);
    // The bubble bursts were built with the level, ten of each, before the first pop.
    for (PrefabName id : {PrefabName::KTV_EFFECT_ITEM_BUBBLE_RED, PrefabName::KTV_EFFECT_ITEM_BUBBLE_YELLOW,
                          PrefabName::KTV_EFFECT_ITEM_BUBBLE_BLUE, PrefabName::KTV_EFFECT_ITEM_BUBBLE_GREEN,
                          PrefabName::KTV_EFFECT_ITEM_BUBBLE_PURPLE, PrefabName::KTV_EFFECT_ITEM_BUBBLE_PINK,
                          PrefabName::KTV_EFFECT_ITEM_BUBBLE_CYAN, PrefabName::KTV_EFFECT_ITEM_BUBBLE_ORANGE})
        EXPECT_EQ(ParticleMgr::Instance().FreeCount(id), 10) << ToString(id);

    Launch();
    Boot();
    ASSERT_TRUE(StepUntil([] { return SwitchedTo(SceneType::Main); }));
    EXPECT_TRUE(IsOpen(UIId::Main));
    EXPECT_FALSE(IsOpen(UIId::Match));
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(MatchLogic::Instance().Grid(), nullptr);
}

TEST_F(SceneMgrTest, ADamagedAdAccountStartsTheGameWithoutAds) {
    // The shipped resources with the ad account's file damaged.
    const std::filesystem::path oldData = eng::Resources::Root();
    const std::filesystem::path data = testenv::TempDir("data");
    // The damage is done to a copy, so the shipped resources stay whole for the other tests.
    std::filesystem::copy(oldData, data, std::filesystem::copy_options::recursive);
    std::ofstream(data / "AdMediation.txt", std::ios::trunc) << "SdkKey\tnot-a-key\n\x01\x02garbage\n";
    eng::Resources::SetRoot(data);
    testenv::LogCapture log;
    Boot();
    ASSERT_TRUE(StepUntil(InPlay));  // level 1 opens: the loading view did not wait for good
    eng::Resources::SetRoot(oldData);
    EXPECT_EQ(MatchLogic::Instance().Level(), 1);
    // A failed start still has to end with status 1, the same value a working SDK gives; -1 is the
    // status while the loading view waits.
    EXPECT_EQ(AndroidBridge::SdkStatus, 1);
    EXPECT_EQ(log.Count("SelfAdSDK._start failed, AdMediation.txt is damaged"), 1);
    EXPECT_FALSE(ads->IsInitialized());
    for (VideoAdReason reason : {VideoAdReason::AddMoves, VideoAdReason::Spin}) EXPECT_FALSE(SDKInterface::IsVideoReady(reason));
    UnlockAndAskForAds();
    testenv::Step(3 * kFps);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_FALSE(ads->IsBannerVisible());
}

TEST_F(SceneMgrTest, TwoSwitchesInOneFrameOnlyTheFirstSwitches) {
    SkipFirstLaunch();
    Boot();
    ASSERT_TRUE(StepUntil([] { return SwitchedTo(SceneType::Main); }));
    // Only the editor flag and a level: that level as its own real level, no boosters.
    SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 12));
    // The flag is up as soon as the first call returns, so the second request in the same frame
    // finds a switch under way and is dropped.
    EXPECT_TRUE(SceneMgr::IsSwitching);
    SceneMgr::SwitchScene(SceneType::Main);
    EXPECT_TRUE(LoadingShown());
    ASSERT_TRUE(StepUntil(InPlay));
    EXPECT_EQ(MatchLogic::Instance().Level(), 12);
    EXPECT_EQ(MatchLogic::Instance().RealLevel(), 12);
    EXPECT_FALSE(IsOpen(UIId::Main));
    // One more second of frames shows that the request for Main was not kept for later.
    testenv::Step(kFps);
    EXPECT_TRUE(SwitchedTo(SceneType::Game));
}

TEST_F(SceneMgrTest, LoadingTimeEventsFollowTheSecondsToTheFirstLevel) {
    struct Case {
        float sdkSeconds;  // level 1 is reached about 2.1 s after the SDK reports
        const char* event;
    };
    // The time at level 1 is the SDK delay plus about 2.1 s: 4.9 gives 7 s, 9.9 gives 12 s and
    // 17.9 gives 20 s. Just the highest limit passed is reported, so 20 s sends the 15 s event
    // without the 5 s and 10 s ones.
    for (const Case& c : {Case{4.9f, "1_loadingtime_more5s_act"}, Case{9.9f, "1_loadingtime_more10s_act"},
                          Case{17.9f, "1_loadingtime_more15s_act"}}) {
        SCOPED_TRACE(c.event);
        // Without a stored path Launch makes a new store, so each case is a first launch and goes
        // to level 1.
        _prefs.clear();
        Launch(c.sdkSeconds);
        Boot();
        ASSERT_TRUE(StepUntil([] { return MatchLogic::Instance().Grid() != nullptr; }, 25));
        EXPECT_EQ(SentLike("1_loadingtime"), std::vector<std::string>{c.event});
    }
    // Exactly 5 s is not yet more than 5 s, so there is no event.
    EXPECT_STREQ(SceneMgr::LoadingTimeEvent(5.0), nullptr);
}

TEST_F(SceneMgrTest, TheLoadingViewWaitsForTheAdSdkAndWarnsOnceAfterTenSeconds) {
    Launch(14);
    testenv::LogCapture log;
    Boot();
    // These 570 frames stop just short of the 10 s limit. The 180 that follow reach 12.5 s: past
    // the warning, yet before the SDK's report at 14 s.
    testenv::Step(static_cast<int>(9.5f * kFps));
    EXPECT_FALSE(log.Contains("ProcessCtrl._waitAdSdkReady failed"));
    testenv::Step(3 * kFps);
    EXPECT_EQ(SceneMgr::CurScene, SceneType::Start);
    EXPECT_TRUE(LoadingShown());
    EXPECT_EQ(AndroidBridge::SdkStatus, -1);
    // The wait runs on for about 2.5 s after the limit, so a warning repeated on each frame would
    // show up here as a higher count.
    int warnings = 0;
    for (const auto& line : log.lines())
        if (line.text.find("ProcessCtrl._waitAdSdkReady failed, the ad SDK has not started after 10 s") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    // Once the SDK reports, the start-up goes on to the first level (its goal banner first).
    ASSERT_TRUE(StepUntil(InPlay, 12));
    EXPECT_EQ(AndroidBridge::SdkStatus, 1);
}

TEST_F(SceneMgrTest, AMissingLevelFileReturnsToTheHomeWithTheLoadingViewHidden) {
    SkipFirstLaunch();
    Boot();
    ASSERT_TRUE(StepUntil([] { return SwitchedTo(SceneType::Main); }));
    testenv::LogCapture log;
    SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 9999));
    // CurScene becomes Game before the level is given up, so the test first sees the switch arrive
    // there and then the return home.
    ASSERT_TRUE(StepUntil([] { return SceneMgr::CurScene == SceneType::Game; }));
    ASSERT_TRUE(StepUntil([] { return SwitchedTo(SceneType::Main); }));
    EXPECT_TRUE(log.Contains("MatchLogic.CreateMatch failed, levelData is null"));
    EXPECT_TRUE(log.Contains("SceneMgr._onSceneLoaded failed, level 9999 could not be opened"));
    EXPECT_TRUE(IsOpen(UIId::Main));
    EXPECT_FALSE(IsOpen(UIId::Match));
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(MatchLogic::Instance().Grid(), nullptr);
}

TEST_F(SceneMgrTest, ASwitchDuringAnOpenAnimationLeavesNoScreenBusyAndInputFree) {
    SkipFirstLaunch();
    Boot();
    ASSERT_TRUE(StepUntil([] { return SwitchedTo(SceneType::Main); }));
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Spin));
    testenv::Step(2);
    // Without this check the test would prove nothing if Spin had finished opening before the
    // switch.
    ASSERT_TRUE(UIMgr::Instance().GetCtrl(UIId::Spin)->IsBusy);
    SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 1));
    ASSERT_TRUE(StepUntil(InPlay));
    testenv::Step(2);
    for (int id = 1; id <= 58; ++id) {
        UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(static_cast<UIId>(id));
        EXPECT_FALSE(ctrl->IsBusy) << ToString(static_cast<UIId>(id));
    }
    EXPECT_FALSE(IsOpen(UIId::Spin));
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
    EXPECT_EQ(UIViewRoot::Instance->BgCount(), 0);
}

TEST_F(SceneMgrTest, TheRetentionEventGoesOutOnTheFirstSwitchOfItsDayOnlyOnce) {
    Boot();
    ASSERT_TRUE(StepUntil(InPlay));
    EXPECT_EQ(SentLike("1_start_game_at"), std::vector<std::string>{});

    // Six days after the first launch is the player's seventh day, hence the 7day event. The loop
    // launches twice on that day with the same store: the first launch sends the event, the second
    // does not.
    _clock = _clock.AddDays(6);
    for (int launch = 0; launch < 2; ++launch) {
        Launch();
        Boot();
        ASSERT_TRUE(StepUntil([] { return SwitchedTo(SceneType::Main); }));
        // Later switches of the run send nothing more.
        SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 2));
        ASSERT_TRUE(StepUntil(InPlay));
        EXPECT_EQ(SentLike("1_start_game_at"),
                  launch == 0 ? std::vector<std::string>{"1_start_game_at7day_act"} : std::vector<std::string>{});
    }
    // The argument counts days since the first launch, so the event's number is one higher: 1
    // gives 2day, 29 gives 30day. A day in between, such as 2, or past the last, such as 30, gives
    // null.
    const int days[] = {0, 1, 2, 6, 13, 29, 30};
    const char* events[] = {nullptr, "1_start_game_at2day_act", nullptr, "1_start_game_at7day_act",
                            "1_start_game_at14day_act", "1_start_game_at30day_act", nullptr};
    for (size_t i = 0; i < std::size(days); ++i) {
        const char* e = SceneMgr::RetentionEvent(days[i]);
        EXPECT_EQ(std::string(e ? e : ""), std::string(events[i] ? events[i] : "")) << days[i];
    }
}

TEST_F(SceneMgrTest, TheFirstSwitchAwayFromStartStartsTheSchedulerOnce) {
    SkipFirstLaunch();
    // Yesterday's counters: a daily reset is due from the first tick of the scheduler.
    auto& pd = PlayerDataMgr::Instance();
    pd.SetTime(PlayerDataKey::LastActivityResetTime, _clock.AddDays(-1));
    pd.SetInt(PlayerDataKey::SpinAdTimes, 2);
    Boot();
    // Collects the priorities whose tick list holds the scheduler, so a comparison with {2} checks
    // at once that it is registered and that no other list has it.
    auto inTickLists = [] {
        std::vector<int> at;
        for (int p = 0; p < ProcessCtrl::kPriorityCount; ++p)
            if (ProcessCtrl::Instance->IsInTickList(&ActivityMgr::Instance(), p)) at.push_back(p);
        return at;
    };
    // The start-up routine runs for seconds before its switch: nothing ticks the scheduler.
    ASSERT_TRUE(StepUntil([] { return SceneMgr::IsSwitching; }));
    // Still 2 at the moment the switch begins, though the reset was due all along, so the
    // scheduler has not ticked.
    EXPECT_EQ(pd.GetInt(PlayerDataKey::SpinAdTimes), 2);
    EXPECT_EQ(inTickLists(), std::vector<int>{});

    ASSERT_TRUE(StepUntil([] { return SwitchedTo(SceneType::Main); }));
    EXPECT_EQ(pd.GetInt(PlayerDataKey::SpinAdTimes), 0);
    EXPECT_TRUE(ExtensionUtil::IsSameDay(pd.GetLastActivityResetTime(), eng::DeviceClock::Now()));
    EXPECT_EQ(inTickLists(), std::vector<int>{2});

    // Later switches, into a level and back home, leave the one registration as it is.
    SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 2));
    ASSERT_TRUE(StepUntil(InPlay));
    EXPECT_EQ(inTickLists(), std::vector<int>{2});
    MatchLogic::Instance().QuitToMain(false);
    ASSERT_TRUE(StepUntil([] { return SwitchedTo(SceneType::Main); }));
    EXPECT_EQ(inTickLists(), std::vector<int>{2});
}

}  // namespace
