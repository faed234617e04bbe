// The goal banner: its slide with and without the video offer, the skip, the video's three
// moves (also through the stand-in's modal video), and the hard look.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ExtensionUtil.h"
#include "core/ZEventSystem.h"
#include "engine/audio/Audio.h"
#include "engine/render/Art.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiInput.h"
#include "match/ShootManager.h"
#include "core/GameUtil.h"
#include "platform/SDKInterface.h"
#include "tests/ui/LevelScreensKit.h"
#include "ui/UIGoalView.h"

namespace {

using B = UIGoalViewBinding;

// Opens the goal banner directly over a running match, without the start sequence, and follows it
// until it closes. Timing is checked by counting frames at sixty a second and by the position of
// the banner's main node. Sounds come from the list kept by the null audio backend, reports from
// the attribution and analytics records, and the video's reward from the match's list of boosters.
// What the match's creation sent is dropped in SetUp, so the first check of a test sees only the
// banner's own reports.
class GoalBannerTest : public levelscreens::LevelScreensTest {
protected:
    void SetUp() override {
        LevelScreensTest::SetUp();
        Play(1, SmallLevel());
        AttributionSent();  // what the match's creation sent
    }
    UIGoalView* View() { return dynamic_cast<UIGoalView*>(UIMgr::Instance().GetCtrl(UIId::Goal)->GetView()); }
    eng::Node* Node(const char* path) { return View()->node()->Find(path); }
    float MainX() { return ExtensionUtil::GetAnchoredPos(Node(B::kMain)).x; }
    bool Open(LevelDifficulty d = LevelDifficulty::Normal) { return UIMgr::Instance().Open(UIId::Goal, MakeUIArgs(d)); }
    void VideoReady(bool ready) {
        testenv::Step(40);  // the rewarded ad has loaded
        // Readiness is set after the wait, so the load that finishes during it cannot undo a
        // false. The check below asks through SDKInterface, for the reason this banner's video
        // uses.
        ads->SetReady(AdUnitKind::Rewarded, ready);
        ASSERT_EQ(SDKInterface::IsVideoReady(VideoAdReason::AddMove5), ready);
    }
    // Whether the sound started since the mark (the index of a start).
    static bool Heard(const char* sound, size_t since = 0) {
        // One copy of the list serves both iterators. The mark is capped at its size, so a mark at
        // the end searches an empty range and answers false.
        const auto heard = eng::Audio::nullBackend()->Heard();
        return std::find(heard.begin() + static_cast<long>(std::min(since, heard.size())), heard.end(), sound) != heard.end();
    }
    static size_t Mark() { return eng::Audio::nullBackend()->Heard().size(); }
    // Answers -1 when the match has no booster list, so a check for 0 also proves that the list
    // exists.
    static int Move3s() {
        const auto* pre = MatchLogic::Instance().PreProps();
        return pre ? static_cast<int>(std::count(pre->begin(), pre->end(), PreGameProp::Move3)) : -1;
    }
};

}  // namespace

TEST_F(GoalBannerTest, WithoutAVideoItSlidesInStaysTwoSecondsAndClosesItself) {
    VideoReady(false);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(ShootManager::Instance().IsPaused);
    EXPECT_FALSE(View()->IsOfferShown());
    EXPECT_EQ(AttributionSent(), std::vector<std::string>{"2_star_page_imp"});
    EXPECT_TRUE(analytics->Events("ad_show_button").empty());
    EXPECT_TRUE(Heard("KTV_SOUND_DIALOG_IN"));
    // It starts off screen to the left and is centred once the slide in is over.
    EXPECT_FLOAT_EQ(MainX(), -View()->SlideWidth());
    // Forty frames are about 0.67 s, just past the 0.6 s slide in and well before the stay ends.
    testenv::Step(40);
    EXPECT_NEAR(MainX(), 0.0f, 0.5f);

    // Counts only from here, so the 40 frames already stepped are added below: a close at 3.1 s is
    // frame 186, about 146 of them counted here.
    const int frames = FramesUntil("the goal banner to close", [&] { return !IsOpen(UIId::Goal); });
    // 0.6 s in, 2 s, 0.5 s out: about 3.1 s from the open.
    EXPECT_NEAR((frames + 40) / 60.0f, 3.1f, 0.1f);
    EXPECT_TRUE(Heard("KTV_SOUND_DIALOG_OUT"));
    EXPECT_FALSE(ShootManager::Instance().IsPaused);
}

TEST_F(GoalBannerTest, AReadyVideoIsOfferedOutsideTheMiniGameLevelsAndAnnouncedInEvery) {
    VideoReady(true);
    const struct {
        int level;
        bool offered;
    } cases[] = {{1, true}, {30001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The running match has to be cleared before the next level is started; the first case
        // replaces the one from SetUp.
        MatchLogic::Instance().ClearMatch(false);
        Play(c.level, SmallLevel(), 1);
        AttributionSent();
        // Analytics reports pile up over the cases, so the new one is checked as one more than
        // before.
        const size_t shownBefore = analytics->Events("ad_show_button").size();
        ASSERT_TRUE(Open());
        EXPECT_EQ(View()->IsOfferShown(), c.offered);
        // Level 30001 sends both reports although it shows no offer, so a report of the video
        // button does not mean that the button was visible.
        EXPECT_EQ(AttributionSent(), (std::vector<std::string>{"2_star_page_imp", "2_starpage_add5ballvideo_button_imp"}));
        auto shown = analytics->Events("ad_show_button");
        ASSERT_EQ(shown.size(), shownBefore + 1);
        EXPECT_EQ(shown.back()["properties"]["view_reason"], GameUtil::GetVideoReasonName(VideoAdReason::AddMove5));
        WaitFor("the goal banner to close", [&] { return !IsOpen(UIId::Goal); });
    }
}

TEST_F(GoalBannerTest, ATapDuringTheStaySendsItRightAtOnceWithoutAButtonSound) {
    VideoReady(false);
    ASSERT_TRUE(Open());
    // Frame 90 is 1.5 s after the open: the slide in ended at 0.6 s and the stay lasts until 2.6
    // s.
    testenv::Step(90);  // into the two seconds
    ASSERT_TRUE(IsOpen(UIId::Goal));
    // Taken just before the tap, so the sound of the banner's opening is left out of both checks
    // below.
    const size_t mark = Mark();
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kSkipBtn)));
    const int frames = FramesUntil("the skipped banner to close", [&] { return !IsOpen(UIId::Goal); }, 1);
    // From the centre at five widths a second: 0.2 s.
    EXPECT_NEAR(frames / 60.0f, 0.2f, 0.06f);
    // Read after the close: the banner has left to the right by a full slide width, with one unit
    // of tolerance.
    EXPECT_GT(MainX(), View()->SlideWidth() - 1);
    EXPECT_FALSE(Heard("KTV_SOUND_COMMON_BTN", mark));
    EXPECT_TRUE(Heard("KTV_SOUND_DIALOG_OUT", mark));
    EXPECT_FALSE(ShootManager::Instance().IsPaused);
}

TEST_F(GoalBannerTest, TheModalVideoHoldsTheBannerAndItsRewardAddsThreeMovesAndSendsItAway) {
    VideoReady(true);
    ASSERT_TRUE(Open());
    testenv::Step(40);
    // Drops the reports of the opening, so the list checked after the tap holds the click alone.
    AttributionSent();
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kAdBtn)));
    testenv::Step(1);
    EXPECT_TRUE(Heard("KTV_SOUND_COMMON_BTN"));
    EXPECT_EQ(AttributionSent(), std::vector<std::string>{"2_starpage_add5ballvideo_button_click"});
    EXPECT_EQ(analytics->Events("ad_click_button").size(), 1u);
    ASSERT_TRUE(WaitFor("the stand-in's video", [&] { return ads->IsShowing(); }, 1));

    // The video pauses the game's clock: the banner cannot leave while it plays.
    testenv::Step(6 * 60);
    // Six seconds have passed, about twice the banner's usual 3.1 s, yet it is still open and
    // centred.
    EXPECT_TRUE(IsOpen(UIId::Goal));
    EXPECT_NEAR(MainX(), 0.0f, 0.5f);
    EXPECT_EQ(Move3s(), 0);

    // Another reason's reward changes nothing here.
    ZEventSystem::Dispatch(EventType::OnVideoAdOver, VideoAdReason::MovesLeft);
    EXPECT_EQ(Move3s(), 0);

    ads->Close();  // watched to the end
    // The reward is waited for, as it need not arrive in the same frame as the video's close.
    ASSERT_TRUE(WaitFor("the video's reward", [&] { return Move3s() == 1; }, 2));
    EXPECT_TRUE(MatchLogic::Instance().Counters.GoalVideoTaken);
    const int frames = FramesUntil("the rewarded banner to close", [&] { return !IsOpen(UIId::Goal); }, 1);
    // Leaving at skip speed takes about 12 frames. The limit of 20 leaves some room but rules out
    // the rest of the stay followed by the normal slide out.
    EXPECT_LE(frames, 20);
}

TEST_F(GoalBannerTest, ARewardThatArrivesAfterTheBannerClosedGrantsNothing) {
    VideoReady(true);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(WaitFor("the goal banner to close", [&] { return !IsOpen(UIId::Goal); }));
    // The reason is the one that grants moves while the banner is open, so only its being closed
    // can keep this reward from counting.
    ZEventSystem::Dispatch(EventType::OnVideoAdOver, VideoAdReason::AddMove5);
    EXPECT_EQ(Move3s(), 0);
    EXPECT_FALSE(MatchLogic::Instance().Counters.GoalVideoTaken);
}

TEST_F(GoalBannerTest, HardLevelsShowTheHardSprites) {
    VideoReady(true);
    const struct {
        LevelDifficulty difficulty;
        const char* banner;
        const char* offer;
    } cases[] = {{LevelDifficulty::Normal, "ui_goal_ribbon", "ui_goal_offer_bg"},
                 {LevelDifficulty::Hard, "ui_goal_ribbon_hard", "ui_goal_offer_bg_hard"},
                 {LevelDifficulty::VeryHard, "ui_goal_ribbon_hard", "ui_goal_offer_bg_hard"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.difficulty));
        ASSERT_TRUE(Open(c.difficulty));
        EXPECT_EQ(Node(B::kMainBg)->GetComponent<eng::ui::Image>()->sprite(), eng::Art::GetSprite(c.banner));
        EXPECT_EQ(Node(B::kBtnBg)->GetComponent<eng::ui::Image>()->sprite(), eng::Art::GetSprite(c.offer));
        // Skipped rather than waited out, so the banner is closed before the next difficulty opens
        // it again. Very hard levels expect the same sprites as hard ones.
        ASSERT_TRUE(eng::ui::TapNode(Node(B::kSkipBtn)));
        WaitFor("the skipped banner to close", [&] { return !IsOpen(UIId::Goal); }, 1);
    }
}
