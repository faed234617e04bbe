// The level start sequence: the intro scroll, the goal banner, the music, the start offers and
// the HUD's grants, strictly one after another, before the first shot; with and without offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/ui/UiInput.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "platform/SDKInterface.h"
#include "tests/ui/LevelScreensKit.h"
#include "platform/AdStandIn.h"
#include "ui/UIDifficultView.h"
#include "ui/UIGameAdView.h"
#include "ui/UIMgr.h"

namespace {

// A step of the sequence as the test sees it: a screen opening or a grant handed to the HUD.
class StartSequenceTest : public levelscreens::LevelScreensTest {
protected:
    void SetUp() override {
        LevelScreensTest::SetUp();
        for (EventType e : {EventType::OnHandleGameAd, EventType::OnHandleComeback, EventType::OnHandlePreProp})
            ZEventSystem::Regist(e, this, ZeventHandler(this, [this, e](const EventArgs&) {
                                     steps.push_back(ToString(e));
                                     EXPECT_TRUE(ShooterShown()) << "the shooter is shown for " << ToString(e);
                                 }));
    }
    void TearDown() override {
        for (EventType e : {EventType::OnHandleGameAd, EventType::OnHandleComeback, EventType::OnHandlePreProp})
            ZEventSystem::Unregist(e, this);
    }
    // Creates the match as the scene does and follows it to play: each screen the sequence
    // opens is noted and answered (the banner skipped; the offers by their buttons, the pack
    // closed and the video watched to its end when `watch` is set, declined otherwise), until
    // the match plays. The shooter stays hidden while the board scrolls in and is shown from the
    // goal banner on.
    void RunToPlay(int id, const LevelData& level, bool watch = false) {
        WriteLevel(id, level);
        MatchLogic& m = MatchLogic::Instance();
        ASSERT_TRUE(m.CreateMatchOfLevel(id, id, {}));
        for (int i = 0; i < 20 * 60 && m.State() != MatchState::Play; ++i) {
            if (steps.empty() && !IsOpen(UIId::Goal)) {
                EXPECT_FALSE(ShooterShown()) << "frame " << i << " of the intro";
            }
            for (UIId screen : {UIId::Goal, UIId::DifficultGift, UIId::GameAd}) {
                if (!IsOpen(screen)) continue;
                if (steps.empty() || steps.back() != ToString(screen)) {
                    steps.push_back(ToString(screen));
                    EXPECT_TRUE(ShooterShown()) << "the shooter is shown under " << ToString(screen);
                    if (screen == UIId::Goal) CloseSettled(screen);
                    else if (screen == UIId::DifficultGift) TapButton(screen, UIDifficultViewBinding::kClose);
                    else if (watch) {
                        ads->ScriptNextShow(AdStandIn::Show::Complete, 3);
                        TapButton(screen, UIGameAdViewBinding::kWatch);
                    } else TapButton(screen, UIGameAdViewBinding::kNoWatch);
                }
            }
            testenv::Step(1);
        }
        if (m.State() != MatchState::Play) ADD_FAILURE() << "watchdog: the start sequence never reached play";
        EXPECT_TRUE(ShooterShown()) << "the shooter is shown in play";
    }
    // Taps a button of an open screen as a player does, once the screen and the button have
    // popped in.
    void TapButton(UIId id, const char* path) {
        UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(id);
        eng::Node* n = ctrl->GetView()->node()->Find(path);
        ASSERT_NE(n, nullptr) << path;
        WaitFor("the button to pop in", [&] { return !ctrl->IsBusy && n->localScale().x >= 0.999f; }, 3);
        EXPECT_TRUE(eng::ui::TapNode(n)) << path;
    }
    static bool ShooterShown() {
        eng::Node* shooter = MatchLogic::Instance().Shooter();
        return shooter && shooter->activeInHierarchy();
    }
    std::vector<std::string> steps;
};

}  // namespace

TEST_F(StartSequenceTest, WithoutOffersTheBannerAndTheBoostersComeBeforePlay) {
    RunToPlay(1, SmallLevel());
    EXPECT_EQ(steps, (std::vector<std::string>{"Goal", "OnHandlePreProp"}));
    EXPECT_EQ(SoundMgr::Instance().GetMusicClip(), ResRef::GetAudio(AudioName::KTV_SOUND_GAME));
    EXPECT_FALSE(MatchLogic::Instance().IsPrePropWaiting());
    EXPECT_FALSE(BoardCamera::Instance().IsScrolling);
    for (const auto& e : analytics->Events("ad_show_button"))
        EXPECT_NE(e["properties"]["view_reason"], GameUtil::GetVideoReasonName(VideoAdReason::GamingAward));
}

TEST_F(StartSequenceTest, EveryOfferInTurnOnAHardFrontierLevelThatFailedBefore) {
    testenv::Step(40);  // the rewarded ad has loaded
    UnlockTo(20);
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    player.AddLevelFailed(20);
    player.SetComebackBubble(2);
    LevelData level = SmallLevel();
    level.Difficulty = LevelDifficulty::Hard;
    ads->SetReady(AdUnitKind::Rewarded, true);
    RunToPlay(20, level, true);
    EXPECT_EQ(steps, (std::vector<std::string>{"Goal", "DifficultGift", "GameAd", "OnHandleGameAd", "OnHandleComeback",
                                                "OnHandlePreProp"}));
    EXPECT_NE(MatchLogic::Instance().GameAdProp, PropType::Coin);
    EXPECT_TRUE(MatchLogic::Instance().Counters.PropVideoTaken);
    auto shown = analytics->Events("ad_show_button");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()["properties"]["view_reason"], GameUtil::GetVideoReasonName(VideoAdReason::GamingAward));
    EXPECT_EQ(player.GetComebackBubble(), 1);
}

TEST_F(StartSequenceTest, ADeclinedVideoOfferGrantsNothingAndTheBannersVideoSkipsIt) {
    testenv::Step(40);
    UnlockTo(20);
    PlayerDataMgr::Instance().AddLevelFailed(20);
    ads->SetReady(AdUnitKind::Rewarded, true);
    RunToPlay(20, SmallLevel());
    EXPECT_EQ(steps, (std::vector<std::string>{"Goal", "GameAd", "OnHandlePreProp"}));
    EXPECT_EQ(MatchLogic::Instance().GameAdProp, PropType::Coin);
    EXPECT_FALSE(MatchLogic::Instance().Counters.PropVideoTaken);

    // The banner's video was taken: no second video offer.
    steps.clear();
    MatchLogic::Instance().ClearMatch(false);
    WriteLevel(20, SmallLevel());
    MatchLogic& m = MatchLogic::Instance();
    ASSERT_TRUE(m.CreateMatchOfLevel(20, 20, {}));
    m.Counters.GoalVideoTaken = true;
    for (int i = 0; i < 20 * 60 && m.State() != MatchState::Play; ++i) {
        if (IsOpen(UIId::Goal)) CloseSettled(UIId::Goal);
        EXPECT_FALSE(IsOpen(UIId::GameAd));
        testenv::Step(1);
    }
    EXPECT_EQ(m.State(), MatchState::Play);
    EXPECT_TRUE(ShooterShown());
}

TEST_F(StartSequenceTest, ADrillLevelSkipsTheComebackBubbles) {
    PlayerDataMgr::Instance().SetComebackBubble(3);
    RunToPlay(2, SmallLevel(-60));
    ASSERT_EQ(MatchLogic::Instance().Mode(), LevelMode::Drill);
    EXPECT_EQ(steps, (std::vector<std::string>{"Goal", "OnHandlePreProp"}));
    EXPECT_EQ(PlayerDataMgr::Instance().GetComebackBubble(), 3);
}
