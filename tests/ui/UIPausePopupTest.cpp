// The pause popup and the in-level quit confirmation over a level in play: resume, replay,
// quit, the persisted mute toggles, the hard look, and the shooter's pause reasons.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/PrefStore.h"
#include "engine/ui/Image.h"
#include "tests/ui/PopupFixture.h"
#include "ui/UIExitGameConfirmView.h"
#include "ui/UIGameSettingView.h"
#include "ui/UIMatchView.h"
#include "ui/UIPlaceholders.h"

namespace {

using popuptest::PopupTest;
using GS = UIGameSettingViewBinding;
using EX = UIExitGameConfirmViewBinding;

// Adds the player's way into the pause popup, through the HUD button, and shortcuts to two
// recorders: the sounds the null audio backend has heard, and the native SetUmengWin calls that
// stand for level reports in these tests.
class PausePopupTest : public PopupTest {
protected:
    // The HUD's pause button, as the player presses it.
    void Pause() {
        // Waits until the popup is no longer busy, so that a test's next tap does not fall into
        // its opening. The controller is fetched anew on each poll.
        Tap(UIId::Match, UIMatchViewBinding::kPauseBtn);
        ASSERT_TRUE(StepUntil([&] { return !Mgr().GetCtrl(UIId::GameSetting)->IsBusy; }));
        ASSERT_TRUE(Mgr().IsUIOpen(UIId::GameSetting));
    }
    std::vector<std::string> Heard() { return eng::Audio::nullBackend()->Heard(); }
    std::vector<NativeCallRecord> Reports() { return device->CallsOf("SetUmengWin"); }
};

// Checks the shooter's flag frame by frame for both ways of resuming. Clearing it within the tap's
// own frame would let the same tap reach the shooter as a shot.
TEST_F(PausePopupTest, ResumeClosesThePopupAndTheShooterTicksFromTheNextFrame) {
    Play();
    Pause();
    EXPECT_TRUE(Shooter().IsPaused.Has(PauseReason::PausePopup));
    Tap(UIId::GameSetting, GS::kResume);
    // The tap's frame keeps the shooter still; the routine clears the flag a frame later.
    EXPECT_TRUE(Shooter().IsPaused);
    testenv::Step(1);
    EXPECT_FALSE(Shooter().IsPaused);
    EXPECT_TRUE(Closed(UIId::GameSetting));

    // The close button resumes the same way.
    Pause();
    Tap(UIId::GameSetting, GS::kClose);
    testenv::Step(1);
    EXPECT_FALSE(Shooter().IsPaused);
    EXPECT_TRUE(Closed(UIId::GameSetting));
}

TEST_F(PausePopupTest, ReplayOpensTheInGameLevelPopupWithTwoLevelReports) {
    Play();
    // Sets a known level number, which the two reports must then carry, and the next line puts the
    // new match into play.
    Match().CreateMatchOfLevel(12, 12, {});
    Match().SetState(MatchState::Play);
    Pause();
    // Cleared after pausing, so that calls made while the level was set up and paused do not enter
    // the counts.
    device->ClearCalls();
    Tap(UIId::GameSetting, GS::kRetry);
    // The first report is there as soon as the tap's frame is over; the second has arrived by the
    // time the level popup is open. Checking at both points pins the order as well as the number.
    ASSERT_EQ(Reports().size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return Mgr().IsUIOpen(UIId::Level); }));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GameSetting));
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& r : reports) EXPECT_EQ(r.Args, (eng::NativeArgs{12, 2}));
    // The retry popup stands over the board: the shooter stays paused.
    EXPECT_TRUE(Shooter().IsPaused);
}

TEST_F(PausePopupTest, QuitLeavesTheLevel) {
    Play();
    Pause();
    Tap(UIId::GameSetting, GS::kBack);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GameSetting));
    // Checked without stepping further: the board is gone by the end of the tap's frame.
    EXPECT_EQ(Match().Grid(), nullptr);
}

TEST_F(PausePopupTest, MuteTogglesPersistAndSilenceTheNextTaps) {
    Play();
    Pause();
    auto& voices = eng::Audio::nullBackend()->voices;
    // Counts started voices to show that the muting tap still makes its own sound. Further down
    // Heard() is used instead, and it must not grow once sound is muted.
    const size_t started = voices.size();
    Tap(UIId::GameSetting, GS::kSound);
    // The muting tap's own sound still starts (the mute then reaches it as it plays).
    ASSERT_EQ(voices.size(), started + 1);
    EXPECT_EQ(voices.back().clip, "KTV_SOUND_COMMON_BTN");
    EXPECT_TRUE(Data().GetMuteSound());
    EXPECT_TRUE(Shown(UIId::GameSetting, GS::kSoundOff));
    EXPECT_FALSE(Shown(UIId::GameSetting, GS::kSoundOn));
    auto* view = ViewOf<UIGameSettingView>(UIId::GameSetting);
    EXPECT_EQ(NodeOf(UIId::GameSetting, GS::kSound)->GetComponent<eng::ui::Image>()->sprite(), view->ButtonMuteSp);
    testenv::Step(2);
    // Taken after the sound was muted, so the music button's tap is the first that has to stay
    // silent.
    const size_t heard = Heard().size();
    Tap(UIId::GameSetting, GS::kMusic);
    EXPECT_EQ(Heard().size(), heard);
    EXPECT_TRUE(Data().GetMuteMusic());
    EXPECT_TRUE(Shown(UIId::GameSetting, GS::kMusicOff));

    // The next run of the game reads both flags back.
    auto file = eng::PrefStore::Get().path();
    // The path is copied out before the reset, because the same file has to be opened again
    // afterwards. Both flags must then come from the file, not from memory.
    testenv::ResetEngine();
    eng::PrefStore::OpenAt(file);
    EXPECT_TRUE(PlayerDataMgr::Instance().GetMuteSound());
    EXPECT_TRUE(PlayerDataMgr::Instance().GetMuteMusic());
}

TEST_F(PausePopupTest, HardLevelsTakeTheHardLook) {
    Play();
    // The hard look comes first, so the normal pass also shows that nothing of it remains on
    // either popup when it is opened again.
    for (auto [difficulty, hard] : {std::pair{LevelDifficulty::VeryHard, true}, {LevelDifficulty::Normal, false}}) {
        ASSERT_TRUE(OpenSettled(UIId::GameSetting, MakeUIArgs(difficulty)));
        auto* view = ViewOf<UIGameSettingView>(UIId::GameSetting);
        auto sprite = [&](const char* path) { return NodeOf(UIId::GameSetting, path)->GetComponent<eng::ui::Image>()->sprite(); };
        EXPECT_EQ(sprite(GS::kMain), hard ? view->Skin.HardBg : view->Skin.NormalBg);
        EXPECT_EQ(sprite(GS::kInnerBg), hard ? view->Skin.HardInnerBg : view->Skin.NormalInnerBg);
        EXPECT_EQ(sprite(GS::kCloseBg), hard ? view->Skin.HardCloseBg : view->Skin.NormalCloseBg);
        Mgr().CloseImmediately(UIId::GameSetting);

        ASSERT_TRUE(OpenSettled(UIId::ExitGameConfirm, MakeUIArgs(difficulty)));
        auto* quit = ViewOf<UIExitGameConfirmView>(UIId::ExitGameConfirm);
        EXPECT_EQ(NodeOf(UIId::ExitGameConfirm, EX::kMainBg)->GetComponent<eng::ui::Image>()->sprite(),
                  hard ? quit->HardMainBg : quit->NormalMainBg);
        EXPECT_EQ(NodeOf(UIId::ExitGameConfirm, EX::kLifeBg)->GetComponent<eng::ui::Image>()->sprite(),
                  hard ? quit->HardLifeBg : quit->NormalLifeBg);
        Mgr().CloseImmediately(UIId::ExitGameConfirm);
    }
}

TEST_F(PausePopupTest, QuitConfirmationCloseGoesOnQuitLeavesReplayRetries) {
    Play();
    Match().CreateMatchOfLevel(12, 12, {});
    Match().SetState(MatchState::Play);
    // The confirmation is opened here without the pause popup, so the test sets that popup's
    // reason by hand. Closing the confirmation must release it, and does so within the tap's
    // frame, whereas the pause popup's resume takes one frame more.
    Shooter().IsPaused.Set(PauseReason::PausePopup, true);
    ASSERT_TRUE(OpenSettled(UIId::ExitGameConfirm, MakeUIArgs(LevelDifficulty::Normal)));
    const size_t heard = Heard().size();
    Tap(UIId::ExitGameConfirm, EX::kClose);
    EXPECT_EQ(Heard().size(), heard);  // the close has no sound
    EXPECT_FALSE(Shooter().IsPaused);
    EXPECT_TRUE(Closed(UIId::ExitGameConfirm));

    ASSERT_TRUE(OpenSettled(UIId::ExitGameConfirm, MakeUIArgs(LevelDifficulty::Normal)));
    device->ClearCalls();
    Tap(UIId::ExitGameConfirm, EX::kReplay);
    ASSERT_TRUE(StepUntil([&] { return Mgr().IsUIOpen(UIId::Level); }));
    EXPECT_EQ(Reports().size(), 2u);
    // The retry popup is taken away so that the confirmation can be opened a third time, now for
    // its quit button.
    Mgr().CloseImmediately(UIId::Level);

    ASSERT_TRUE(OpenSettled(UIId::ExitGameConfirm, MakeUIArgs(LevelDifficulty::Normal)));
    Tap(UIId::ExitGameConfirm, EX::kQuit);
    EXPECT_EQ(Match().Grid(), nullptr);
}

TEST(PauseFlagsTest, ReasonsAreHeldApartAndPlainAssignmentIsTheReasonOther) {
    PauseFlags f;
    EXPECT_FALSE(f);
    f.Set(PauseReason::BuyProp, true);
    f.Set(PauseReason::PausePopup, true);
    // Set twice and cleared once on purpose: a reason is a flag, not a counter, so a single clear
    // releases it however often it was set.
    f.Set(PauseReason::PausePopup, true);
    f.Set(PauseReason::PausePopup, false);
    EXPECT_TRUE(f);  // the purchase popup still holds it
    f = false;       // clears Other only
    EXPECT_TRUE(f.Has(PauseReason::BuyProp));
    // Now Other and BuyProp are both held. Releasing BuyProp leaves Other, so the flags still read
    // as paused until plain false clears that one too.
    f = true;
    f.Set(PauseReason::BuyProp, false);
    EXPECT_TRUE(f);
    f = false;
    EXPECT_FALSE(f);
}

}  // namespace
