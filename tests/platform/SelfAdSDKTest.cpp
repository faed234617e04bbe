/*
 * Exercises the ad wrapper, SelfAdSDK, together with the AndroidBridge calls that the game uses to
 * reach it. Once the SDK reports that it has started, the wrapper requests an interstitial, a
 * rewarded ad and a banner, and from then on it reacts to the SDK's notices, which arrive as
 * frames are stepped. The tests cover that start, the rules that decide when an interstitial or
 * banner may show, and the retry delays after failed loads. Time comes from two sources: the faked
 * device clock for the gap between interstitials, and stepped frames for loading and retries.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "platform/AdMediation.h"
#include "tests/platform/PlatformRig.h"

namespace {

using platformtest::kStart;
using Load = AdStandIn::Load;

class SelfAdSDKTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    void SetUp() override { Boot(); }
    // A ready interstitial, then n requests; answers how many were shown.
    int Requests(int n) {
        // Counting from here lets a test call this more than once, whatever was shown before.
        int before = ads->ShowCount(AdUnitKind::Interstitial);
        for (int i = 0; i < n; ++i) {
            // Made ready on every round so that only the wrapper's own rule can refuse a request.
            ads->SetReady(AdUnitKind::Interstitial, true);
            AndroidBridge::ShowWinInterstitial();
            // An open ad would stand in the way of the next request. No frame is stepped in this
            // loop.
            if (ads->IsShowing()) ads->Close();
        }
        return ads->ShowCount(AdUnitKind::Interstitial) - before;
    }
};

TEST_F(SelfAdSDKTest, TheSdkStartsAFrameAfterInitialisingAndTheWrapperThenLoadsItsUnits) {
    // Boot(false) stops before the SDK has started, which leaves the state between initialising
    // and the first frame open to inspection.
    Boot(false);
    EXPECT_EQ(AndroidBridge::SdkStatus, -1);
    EXPECT_FALSE(ads->IsInitialized());
    EXPECT_EQ(ads->SdkKey(), wrapper->Account().SdkKey);
    EXPECT_TRUE(AdAccount::IsValidSdkKey(ads->SdkKey()));

    testenv::Step(1);
    EXPECT_EQ(AndroidBridge::SdkStatus, 1);
    EXPECT_TRUE(wrapper->IsInitialized());
    EXPECT_EQ(device->CallsOf("LoadAds").size(), 1u);
    EXPECT_EQ(device->CallsOf("ShowFullScreen").size(), 1u);
    for (auto unit : {AdUnitKind::Interstitial, AdUnitKind::Rewarded, AdUnitKind::Banner})
        EXPECT_EQ(ads->LoadRequests(unit).size(), 1u) << ToString(unit);
    // The two-minute wait therefore runs from set-up, and a fresh launch counts as if an
    // interstitial had just been shown.
    EXPECT_EQ(wrapper->LastInterstitialTime(), eng::DeviceClock::Now());  // set when the unit was set up

    // Loaded a short while later; nothing is ready before the notice has arrived.
    EXPECT_FALSE(SelfAdSDK::Instance().IsRewardedReady("spin"));
    testenv::Step(40);
    EXPECT_TRUE(SelfAdSDK::Instance().IsRewardedReady("spin"));
    EXPECT_TRUE(SelfAdSDK::Instance().IsInterstitialReady());
    EXPECT_TRUE(wrapper->IsBannerLoaded());
}

TEST_F(SelfAdSDKTest, WithoutAnSdkOrAStartTheWrapperAnswersNothing) {
    testenv::ResetEngine();
    // With the engine reset there is no scene object, yet Instance still answers, with a wrapper
    // that refuses everything and does not even count interstitial requests.
    SelfAdSDK& bare = SelfAdSDK::Instance();
    EXPECT_FALSE(bare.IsInitialized());
    EXPECT_FALSE(bare.IsRewardedReady("spin"));
    EXPECT_FALSE(bare.CanShowBanner());
    EXPECT_EQ(bare.GetBannerHeight(), 0.0f);
    bare.ShowRewarded("spin");
    bare.ShowInterstitial("win");
    EXPECT_EQ(bare.InterstitialRequests(), 0);

    // A scene wrapper made later takes the bare one's place and starts.
    auto& sdk = AdStandIn::Install();
    SelfAdSDK* scene = SelfAdSDK::CreateSceneObject();
    EXPECT_EQ(&SelfAdSDK::Instance(), scene);
    // Creating it again returns the existing scene wrapper, so there is never a second one to load
    // units twice.
    EXPECT_EQ(SelfAdSDK::CreateSceneObject(), scene);
    testenv::Step(1);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_TRUE(scene->IsInitialized());
}

TEST_F(SelfAdSDKTest, TheInterstitialRuleCountsRequestsFromLevelTenAndWaitsTwoMinutesOrTwoRequests) {
    struct Case {
        const char* name;
        int maxLevel;
        double secondsSinceLast;
        int requests;
        int shown;
        int countAfter;
    };
    // The last row, traced: requests 1, 3 and 5 only raise the counter to 1, while 2 and 4 show an
    // ad and set it back to 0. That makes 2 shown and a final count of 1.
    const Case cases[] = {
        {"below level 10 nothing counts", 9, 500, 3, 0, 0},
        {"within 120 s the first request only counts", 10, 30, 1, 0, 1},
        {"within 120 s the second request shows", 10, 30, 2, 1, 0},
        {"exactly 120 s is still within", 10, 120, 1, 0, 1},
        {"121 s after the last one the first request shows", 10, 121, 1, 1, 0},
        {"every second request within 120 s", 25, 0, 5, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Boot per case resets the counter and the time of the last interstitial, from
        // which the offsets are measured.
        Boot();
        UnlockTo(c.maxLevel);
        eng::DeviceClock::SetFake(kStart.AddSeconds(c.secondsSinceLast));
        EXPECT_EQ(Requests(c.requests), c.shown);
        EXPECT_EQ(wrapper->InterstitialRequests(), c.countAfter);
    }
}

TEST_F(SelfAdSDKTest, AnInterstitialThatIsNotReadyLoadsAtOnceAndTheNextRequestShowsIt) {
    UnlockTo(10);
    testenv::Step(40);  // loaded
    ads->SetReady(AdUnitKind::Interstitial, false);
    AndroidBridge::ShowPauseInterstitial();
    // Taken after the first request, which only counts, so that the difference below belongs to
    // the second request alone.
    size_t loads = ads->LoadRequests(AdUnitKind::Interstitial).size();
    AndroidBridge::ShowPauseInterstitial();  // second request: not ready
    EXPECT_EQ(ads->ShowCount(AdUnitKind::Interstitial), 0);
    EXPECT_EQ(ads->LoadRequests(AdUnitKind::Interstitial).size(), loads + 1);
    // A request that was due but found no ad keeps its count, so the player does not have to start
    // over.
    EXPECT_EQ(wrapper->InterstitialRequests(), 2);

    testenv::Step(40);
    // The rule asks for two requests or more, not exactly two; otherwise a count of 3 would never
    // show an ad.
    AndroidBridge::ShowPauseInterstitial();  // the counter is 3, not reset
    EXPECT_EQ(ads->ShowCount(AdUnitKind::Interstitial), 1);
    EXPECT_EQ(wrapper->InterstitialRequests(), 0);

    // The displayed notice restarts the two minutes and the native layer counts the ad;
    // closing loads the next one.
    eng::DeviceClock::SetFake(kStart.AddSeconds(600));
    // The clock was moved before these frames, so the notice they deliver is stamped with the
    // later time.
    testenv::Step(2);
    EXPECT_GE(wrapper->LastInterstitialTime(), kStart.AddSeconds(600));
    EXPECT_EQ(PlayerDataMgr::Instance().GetShowInsertAdTimes(), 1);
    // Read again because the baseline from before the show is out of date.
    loads = ads->LoadRequests(AdUnitKind::Interstitial).size();
    ads->Close();
    testenv::Step(2);
    EXPECT_EQ(ads->LoadRequests(AdUnitKind::Interstitial).size(), loads + 1);
}

TEST_F(SelfAdSDKTest, TheAdFreeRuleGatesInterstitialsAndTheBanner) {
    UnlockTo(10);
    testenv::Step(40);
    // A total of exactly 1 still gets ads; only more than that is ad-free.
    PlayerDataMgr::Instance().SetTotalPay(1.0f);
    EXPECT_TRUE(AndroidBridge::CanShowBanner());
    EXPECT_EQ(Requests(2), 1);
    PlayerDataMgr::Instance().SetTotalPay(1.01f);
    EXPECT_FALSE(AndroidBridge::CanShowBanner());
    // Four requests would have shown two ads under the normal rule. The counter stays at 0 because
    // the ad-free check comes before the counting.
    EXPECT_EQ(Requests(4), 0);
    EXPECT_EQ(wrapper->InterstitialRequests(), 0);
}

TEST_F(SelfAdSDKTest, FailedLoadsRetryAfterTwoFourEightUpToSixtyFourSeconds) {
    for (auto unit : {AdUnitKind::Interstitial, AdUnitKind::Rewarded}) {
        SCOPED_TRACE(ToString(unit));
        Boot(false);
        // With no loading time, the gaps measured below consist of the retry delay alone. The
        // script and the listener are in place before the first frame, so the very first load
        // already fails.
        ads->SetLoadSeconds(0);
        ads->ScriptLoads(unit, std::vector<Load>(7, Load::Fail));
        std::vector<double> failedAt;
        ads->AddListener(unit, [&](const AdNotice& n) {
            if (n.kind == AdNoticeKind::LoadFailed) failedAt.push_back(eng::Time::unscaledTime());
        });
        const float dt = 0.25f;
        // 900 steps of 0.25 s make 225 s, enough for the delays, which add up to 2+4+8+16+32+64+64
        // = 190 s.
        testenv::Step(900, dt);

        const auto& loads = ads->LoadRequests(unit);
        ASSERT_EQ(failedAt.size(), 7u);
        ASSERT_EQ(loads.size(), 8u);
        // The delay doubles with each failure and stops growing at 64 s, which the seventh failure
        // confirms.
        const double expected[] = {2, 4, 8, 16, 32, 64, 64};
        for (int i = 0; i < 7; ++i) {
            double gap = loads[i + 1] - failedAt[i];
            EXPECT_GE(gap, expected[i] - 1e-6) << "after failure " << i + 1;
            // A retry can only fire on a frame, so it may come up to one dt late but not early;
            // 1e-6 absorbs rounding.
            EXPECT_LE(gap, expected[i] + dt + 1e-6) << "after failure " << i + 1;
        }
        // The eighth load succeeds and the count falls back to 0.
        int retry = unit == AdUnitKind::Interstitial ? wrapper->InterstitialRetry() : wrapper->RewardedRetry();
        EXPECT_EQ(retry, 0);
    }
}

TEST_F(SelfAdSDKTest, TheBannerShowsFromLevelSixWhileLoadedAsABarOfItsReportedHeight) {
    EXPECT_FALSE(AndroidBridge::CanShowBanner());  // not loaded yet
    testenv::Step(40);
    // The banner is loaded by now, so levels 5 and 6 test the level limit alone.
    UnlockTo(5);
    EXPECT_FALSE(AndroidBridge::CanShowBanner());
    UnlockTo(6);
    EXPECT_TRUE(AndroidBridge::CanShowBanner());

    AndroidBridge::ShowBanner();
    EXPECT_TRUE(AndroidBridge::IsBannerShown);
    EXPECT_TRUE(ads->IsBannerVisible());
    EXPECT_EQ(ads->BannerColor(), eng::Color(0, 0, 0, 1));
    AndroidBridge::HideBanner();
    EXPECT_FALSE(AndroidBridge::IsBannerShown);
    EXPECT_FALSE(ads->IsBannerVisible());

    // 50 density-independent units, the design area being 360 of them wide.
    eng::Screen::SetOutputSize(1080, 1920);
    // 1080 / 360 gives a scale of 3, so the height is 50 * 3 + 0.5 = 150.5, which the bridge hands
    // on as the whole number 150.
    EXPECT_FLOAT_EQ(wrapper->GetBannerHeight(), 50 * 3.0f + 0.5f);
    EXPECT_EQ(AndroidBridge::GetBannerHeight(), 150);

    // A banner whose load failed may not be shown.
    Boot(false);
    ads->ScriptLoads(AdUnitKind::Banner, {Load::Fail});
    testenv::Step(40);
    // The level is high enough here, which leaves the failed load as the reason for the refusal.
    UnlockTo(6);
    EXPECT_FALSE(wrapper->IsBannerLoaded());
    EXPECT_FALSE(AndroidBridge::CanShowBanner());
}

}  // namespace
