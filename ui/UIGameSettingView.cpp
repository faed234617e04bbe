/*
 * Handles the popup shown while a match is paused. SetArgs chooses the skin from the difficulty,
 * and OnShow brings the sound and music buttons in line with the stored mute flags. The other
 * buttons lead back to the match, home, or to the level popup. Resume has to wait for a frame and
 * Replay for the popup to close, so both run as static routines on RoutineTask that do not use the
 * view.
 */
#include "ui/UIGameSettingView.h"

#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "platform/AndroidBridge.h"
#include "ui/PopupSkin.h"
#include "ui/SoundToggles.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIGameSettingViewBinding;

BG_UI_COMPONENT(UIGameSettingView, "UIGameSettingView");
BG_UI_BINDING(UIGameSettingViewBinding, "KTV_UI_GAME_SETTING",
              {{B::kBg, ui::Kind<ui::Image>()},
               {B::kMain, ui::Kind<ui::Image>()},
               {B::kInnerBg, ui::Kind<ui::Image>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kClose, ui::Kind<ui::Button>()},
               {B::kCloseBg, ui::Kind<ui::Image>()},
               {B::kRetry, ui::Kind<ui::Button>()},
               {B::kRetryTxt, ui::Kind<ui::Text>()},
               {B::kBack, ui::Kind<ui::Button>()},
               {B::kBackTxt, ui::Kind<ui::Text>()},
               {B::kResume, ui::Kind<ui::Button>()},
               {B::kResumeTxt, ui::Kind<ui::Text>()},
               {B::kSound, ui::Kind<ui::Image>()},
               {B::kSoundOn, ui::Kind<eng::Node>()},
               {B::kSoundOff, ui::Kind<eng::Node>()},
               {B::kMusic, ui::Kind<ui::Image>()},
               {B::kMusicOn, ui::Kind<eng::Node>()},
               {B::kMusicOff, ui::Kind<eng::Node>()}});
BG_UI_SCREEN(GameSetting, UIGameSettingCtrl);

void UIGameSettingView::DescribeFields(ui::FieldSet<UIGameSettingView>& f) {
    f.Field("ButtonNormalSp", &UIGameSettingView::ButtonNormalSp)
        .Field("ButtonMuteSp", &UIGameSettingView::ButtonMuteSp);
    PopupSkin::Fields(f, &UIGameSettingView::Skin);
}

void UIGameSettingCtrl::SetArgs(const UIArgs& args) {
    if (UIGameSettingView* v = View()) v->SetHardSkin(static_cast<int>(UIArg<LevelDifficulty>(Id(), args, 0, LevelDifficulty::Normal)));
}

void UIGameSettingView::OnInit() {
    UIViewBase::OnInit();
    // The main_rect node is both the body image for the skin and the node that OpenAnim scales.
    _bodyImage = Get<ui::Image>(kMain);
    _soundBtnImage = Get<ui::Image>(kSound);
    _musicBtnImage = Get<ui::Image>(kMusic);
    // Close does the same as Resume: leaving the popup by either button must also lift the pause.
    BindClick(kClose, [this] { _onResumeClick(); });
    BindClick(kResume, [this] { _onResumeClick(); });
    BindClick(kBack, [this] { _onQuitClick(); });
    BindClick(kRetry, [this] { _onReplayClick(); });
    BindClick(kSound, [this] { _onSoundClick(); });
    BindClick(kMusic, [this] { _onMusicClick(); });
}

void UIGameSettingView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTitle), "GamePause");
    lang.SetText(Get<ui::Text>(kRetryTxt), "Replay");
    lang.SetText(Get<ui::Text>(kBackTxt), "Quit");
    lang.SetText(Get<ui::Text>(kResumeTxt), "Resume");
}

void UIGameSettingView::OnShow() { _refreshToggles(); }

eng::Routine UIGameSettingView::OpenAnim() { return PopScaleAnim(Find(kMain)); }
eng::Routine UIGameSettingView::CloseAnim() { return EmptyAnim(); }

void UIGameSettingView::SetHardSkin(int difficulty) {
    const bool hard = difficulty != static_cast<int>(LevelDifficulty::Normal);
    // The images go by position: body, inner background, title background, close button. This
    // popup has no title background, so nullptr keeps the close button in fourth place.
    PopupSkin::Apply(Skin, hard, {_bodyImage.get(), Get<ui::Image>(kInnerBg), nullptr, Get<ui::Image>(kCloseBg)});
    PopupSkin::SetOutlineColor(Find(kTitle), hard ? 0x612DB5 : 0x0056C3);
}

// Both locals hold mute flags, so true means silent: with the sound muted, sound_go is hidden and
// sound_mute_go is shown, and the same flag goes to Pick to choose between the two sprites.
void UIGameSettingView::_refreshToggles() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const bool sound = data.GetMuteSound();
    const bool music = data.GetMuteMusic();
    PopupSkin::Show(Find(kSoundOn), !sound);
    PopupSkin::Show(Find(kSoundOff), sound);
    PopupSkin::Show(Find(kMusicOn), !music);
    PopupSkin::Show(Find(kMusicOff), music);
    PopupSkin::Pick(_soundBtnImage.get(), sound, ButtonNormalSp, ButtonMuteSp);
    PopupSkin::Pick(_musicBtnImage.get(), music, ButtonNormalSp, ButtonMuteSp);
}

void UIGameSettingView::_onResumeClick() { RoutineTask::Get()->Run(_resumeRoutine()); }

eng::Routine UIGameSettingView::_resumeRoutine() {
    // The pause lasts into the next frame, so the shooter is still paused for the rest of the
    // frame in which the button was tapped. The call then clears the PausePopup reason by name.
    co_await eng::NextFrame();
    ShootManager::Instance().IsPaused.Set(PauseReason::PausePopup, false);
    UIMgr::Instance().Close(UIId::GameSetting);
}

void UIGameSettingView::_onQuitClick() {
    // Closed at once instead of waiting, because the match is left within this same call.
    UIMgr::Instance().CloseImmediately(UIId::GameSetting);
    AndroidBridge::ShowPauseInterstitial();
    MatchLogic::Instance().QuitToMain(false);
}

void UIGameSettingView::_onReplayClick() {
    RoutineTask::Get()->Run(_replayRoutine());
    AndroidBridge::SetUmengWin(MatchLogic::Instance().Level(), 2);
    AndroidBridge::ShowPauseInterstitial();
}

eng::Routine UIGameSettingView::_replayRoutine() {
    UIMgr::Instance().Close(UIId::GameSetting);
    // The level popup opens after this one has closed, so the two do not overlap. The level is
    // read after the wait, and true asks for the in-game mode.
    co_await GameUtil::WaitUIClosed(UIId::GameSetting);
    MatchLogic& match = MatchLogic::Instance();
    UIMgr::Instance().Open(UIId::Level, MakeUIArgs(match.RealLevel(), true));
    AndroidBridge::SetUmengWin(match.Level(), 2);
}

void UIGameSettingView::_onSoundClick() {
    // Flips the stored setting first; the refresh then reads it back, so the button shows what was
    // saved.
    SoundToggles::FlipSound();
    _refreshToggles();
}

void UIGameSettingView::_onMusicClick() {
    SoundToggles::FlipMusic();
    _refreshToggles();
}
