/*
 * Plays rewarded videos through SDKInterface against a scripted ad SDK and checks what the game
 * gets to hear of them. PlayVideo records a reason and marks a video as pending; closing the ad
 * ends the pending state, and the outcome arrives on a later frame as an OnVideoAdOver event, an
 * analytics record or both. The same reports can also come in as native messages, which the tests
 * post by hand. Frames have to be stepped between an action and its check, because nothing is
 * dispatched inside the call itself.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/LevelInPlay.h"
#include "engine/core/NativeMessages.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "platform/SDKInterface.h"
#include "tests/platform/PlatformRig.h"
#include "tests/support/AnalyticsFile.h"

namespace {

using Show = AdStandIn::Show;
using platformtest::EventRecorder;

class RewardedVideoTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    // The analytics file and the recorder are optionals so that they can be created after Boot
    // instead of together with the fixture. The closing assertion is the precondition of the tests
    // below: a rewarded ad is loaded and idle.
    void SetUp() override {
        Boot();
        analytics.emplace();
        over.emplace(EventType::OnVideoAdOver);
        testenv::Step(40);  // the rewarded ad has loaded
        ASSERT_TRUE(SDKInterface::IsVideoReady(VideoAdReason::Spin));
    }
    // Posting only queues the message for the bridge's receiver object; the single frame
    // afterwards lets it take effect before the caller checks.
    void NativeMessage(const char* method, const char* text = "") {
        eng::NativeMessages::Post(AndroidBridge::ReceiverObjectName(), method, text);
        testenv::Step(1);
    }
    std::optional<testenv::AnalyticsFile> analytics;
    std::optional<EventRecorder> over;
};

TEST_F(RewardedVideoTest, AWatchedVideoReportsItsStartAndEndAndDispatchesItsReasonOnce) {
    SDKInterface::PlayVideo(VideoAdReason::Spin);
    EXPECT_EQ(SDKInterface::GetCurVideoReason(), VideoAdReason::Spin);
    EXPECT_TRUE(ads->IsShowing());
    EXPECT_EQ(ads->Current()->placement, "spin");
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);  // the game waits behind the ad ...
    EXPECT_TRUE(eng::Input::blocked());         // ... and hears no input

    // The countdown runs on real time while the game clock stands still.
    testenv::Step(60 * 3);
    // 180 frames at 60 a second are 3 s of a 5 s ad, which leaves 2.
    EXPECT_EQ(ads->SecondsLeft(), 2);
    EXPECT_FALSE(ads->RewardEarned());
    EXPECT_TRUE(over->got.empty());
    // Brings the total to 301 frames, one past the 5 s mark, so the reward is earned before Close.
    testenv::Step(60 * 2 + 1);
    EXPECT_TRUE(ads->RewardEarned());
    ads->Close();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(eng::Input::blocked());
    EXPECT_TRUE(over->got.empty());  // never inside the call
    testenv::Step(1);
    EXPECT_EQ(over->Firsts<VideoAdReason>(), std::vector<VideoAdReason>{VideoAdReason::Spin});
    EXPECT_EQ(PlayerDataMgr::Instance().GetSpinAdTimes(), 1);

    auto start = analytics->Events("ad_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["properties"]["view_reason"], "spin");
    auto end = analytics->Events("ad_end");
    ASSERT_EQ(end.size(), 1u);
    const auto& p = end[0]["properties"];
    // Game time stands still during the ad, so a duration near 5 shows that it is measured on a
    // clock that ignores timeScale.
    EXPECT_NEAR(p["ad_duration"].get<double>(), 5.0, 0.1);
    EXPECT_EQ(p["view_reason"], "spin");
    EXPECT_EQ(p["view_complete"], true);
    EXPECT_EQ(p["dungeon_id"], 0);  // outside a match
    EXPECT_EQ(p["grade"], -1);

    // A second report of the same video, now from the native layer, grants nothing.
    testenv::LogCapture log;
    // The first report has already cleared the pending video, so this one is refused with a log
    // line, and the event count, the spin counter and the ad_end count all stay at 1.
    NativeMessage("OnPlayVideoOver", "any");
    EXPECT_EQ(over->got.size(), 1u);
    EXPECT_EQ(PlayerDataMgr::Instance().GetSpinAdTimes(), 1);
    EXPECT_EQ(analytics->Events("ad_end").size(), 1u);
    EXPECT_TRUE(log.Contains("SDKInterface.OnPlayVideoOver failed, no video is pending"));
}

TEST_F(RewardedVideoTest, AVideoClosedBeforeItsEndIsACancelAndGrantsNothing) {
    // This source stands for a running match: its 12 and 3 come back below as dungeon_id and
    // grade, where the test above got 0 and -1 without one.
    LevelInPlay::SetSource([] { return std::optional<LevelInPlay::Info>(LevelInPlay::Info{12, 3, false}); });
    SDKInterface::PlayVideo(VideoAdReason::AddMoves);
    // One second of play, so Close comes before the reward is earned and counts as a cancel.
    testenv::Step(60);
    ads->Close();
    testenv::Step(2);
    EXPECT_TRUE(over->got.empty());
    EXPECT_FALSE(SDKInterface::IsVideoPending());
    auto end = analytics->Events("ad_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]["properties"]["view_complete"], false);
    // The analytics name is not derived from the enumerator: AddMoves is reported as "revive".
    EXPECT_EQ(end[0]["properties"]["view_reason"], "revive");
    EXPECT_EQ(end[0]["properties"]["dungeon_id"], 12);
    EXPECT_EQ(end[0]["properties"]["grade"], 3);

    // The next video plays and completes normally.
    testenv::Step(40);
    // A scripted completion ends the show by itself, so no Close follows. The recorder then holds
    // MovesLeft alone, which also proves that the cancelled AddMoves was not delivered late.
    ads->ScriptNextShow(Show::Complete, 2);
    SDKInterface::PlayVideo(VideoAdReason::MovesLeft);
    testenv::Step(4);
    EXPECT_EQ(over->Firsts<VideoAdReason>(), std::vector<VideoAdReason>{VideoAdReason::MovesLeft});
}

TEST_F(RewardedVideoTest, OneVideoAtATimeAndNoReportWithoutOne) {
    testenv::LogCapture log;
    // Nothing was started since launch: a completion grants nothing.
    NativeMessage("OnPlayVideoOver");
    // A cancel without a pending video is ignored just like a completion: no event and no ad_end
    // record.
    NativeMessage("OnVideoAdCancel");
    EXPECT_TRUE(over->got.empty());
    EXPECT_TRUE(analytics->Events("ad_end").empty());

    SDKInterface::PlayVideo(VideoAdReason::Sign);
    // Without this the second PlayVideo could be turned down merely for want of a loaded ad, and
    // the one-at-a-time rule would go untested.
    ads->SetReady(AdUnitKind::Rewarded, true);  // a second ad is at hand ...
    SDKInterface::PlayVideo(VideoAdReason::Spin);  // ... but the first still shows
    EXPECT_EQ(SDKInterface::GetCurVideoReason(), VideoAdReason::Sign);
    EXPECT_EQ(ads->ShowCount(AdUnitKind::Rewarded), 1);
    EXPECT_TRUE(log.Contains("SDKInterface.PlayVideo failed, the video of Sign is still showing"));

    // An ad that cannot be shown leaves nothing pending, and the reason it was asked for.
    ads->Close();
    testenv::Step(40);
    ads->ScriptNextShow(Show::Fail);
    SDKInterface::PlayVideo(VideoAdReason::GameDouble);
    testenv::Step(2);
    EXPECT_FALSE(SDKInterface::IsVideoPending());
    // The reason and the pending flag are separate state: a failed show clears the flag but keeps
    // the reason.
    EXPECT_EQ(SDKInterface::GetCurVideoReason(), VideoAdReason::GameDouble);
    EXPECT_TRUE(over->got.empty());
}

TEST_F(RewardedVideoTest, NoReadyVideoLeavesTheReasonAndShowsNothing) {
    ads->SetReady(AdUnitKind::Rewarded, false);
    // Sign is set first so that a stray write by PlayVideo would be visible. With no ad ready the
    // call returns before it touches the reason, unlike a show that starts and then fails.
    SDKInterface::SetCurVideoReason(VideoAdReason::Sign);
    EXPECT_FALSE(SDKInterface::IsVideoReady(VideoAdReason::Spin));
    SDKInterface::PlayVideo(VideoAdReason::Spin);
    EXPECT_EQ(SDKInterface::GetCurVideoReason(), VideoAdReason::Sign);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_FALSE(SDKInterface::IsVideoPending());
}

TEST_F(RewardedVideoTest, TheStartMessageSendsTheNetworksAttributionEvent) {
    struct Case {
        const char* network;
        std::vector<std::string> sent;
    };
    const Case cases[] = {{"facebook", {"2_facebook_video_imp"}}, {"admob", {"2_admob_video_imp"}}, {"AdMob", {}}};
    // Reading the list also empties it, so this call discards whatever start-up sent and each case
    // sees only its own events.
    AttributionSent();
    for (const Case& c : cases) {
        NativeMessage("OnPlayVideo", c.network);
        EXPECT_EQ(AttributionSent(), c.sent) << c.network;
    }
    // The network name is matched by case, so "AdMob" sends no attribution event, yet its start is
    // still recorded: three messages, three ad_start records.
    EXPECT_EQ(analytics->Events("ad_start").size(), 3u);
}

}  // namespace
