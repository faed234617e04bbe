/*
 * Asks the player to confirm leaving a running level and carries out one of three choices. Replay
 * closes the popup and, once it is gone, opens the level popup again; quitting is handed to
 * MatchLogic; the close button resumes play. Only that last path lifts the PausePopup pause,
 * because the other two leave the level. The controller's sole task is to pass the difficulty on
 * for the skin.
 */
#include "ui/UIExitGameConfirmView.h"

#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventListener.h"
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
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIExitGameConfirmViewBinding;

BG_UI_COMPONENT(UIExitGameConfirmView, "UIExitGameConfirmView");
BG_UI_BINDING(UIExitGameConfirmViewBinding, "KTV_UI_EXIT_GAME_CONFIRM",
              {{B::kBg, ui::Kind<ui::Image>()},
               {B::kMain, ui::Kind<ui::RectTransform>()},
               {B::kMainBg, ui::Kind<ui::Image>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kClose, ui::Kind<ui::Button>()},
               {B::kLifeBg, ui::Kind<ui::Image>()},
               {B::kDesc, ui::Kind<ui::Text>()},
               {B::kReplay, ui::Kind<ui::Button>()},
               {B::kReplayTxt, ui::Kind<ui::Text>()},
               {B::kQuit, ui::Kind<ui::Button>()},
               {B::kQuitTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(ExitGameConfirm, UIExitGameConfirmCtrl);

void UIExitGameConfirmView::DescribeFields(ui::FieldSet<UIExitGameConfirmView>& f) {
    // Each image has a normal and a hard sprite; SetHardSkin picks one of each pair.
    f.Field("NormalMainBg", &UIExitGameConfirmView::NormalMainBg)
        .Field("HardMainBg", &UIExitGameConfirmView::HardMainBg)
        .Field("NormalLifeBg", &UIExitGameConfirmView::NormalLifeBg)
        .Field("HardLifeBg", &UIExitGameConfirmView::HardLifeBg);
}

void UIExitGameConfirmCtrl::SetArgs(const UIArgs& args) {
    // With no argument the level counts as Normal. The cast is there because SetHardSkin takes the
    // difficulty as an int.
    if (UIExitGameConfirmView* v = View()) v->SetHardSkin(static_cast<int>(UIArg<LevelDifficulty>(Id(), args, 0, LevelDifficulty::Normal)));
}

void UIExitGameConfirmView::OnInit() {
    UIViewBase::OnInit();
    // Unlike the close button below, these two go through BindClick and so get its button sound.
    // The background has no handler, so a tap on it does not close the popup.
    BindClick(kReplay, [this] { _onReplayClick(); });
    BindClick(kQuit, [this] { _onQuitClick(); });
    // The close plays no sound of its own.
    if (ZEventListener* l = ZEventListener::Get(Find(kClose))) l->OnClick = [this] { _onCloseClick(); };
}

void UIExitGameConfirmView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTitle), "AreYouSure");
    lang.SetText(Get<ui::Text>(kDesc), "WillExitGame");
    lang.SetText(Get<ui::Text>(kReplayTxt), "Replay");
    lang.SetText(Get<ui::Text>(kQuitTxt), "Quit");
}

eng::Routine UIExitGameConfirmView::OpenAnim() { return PopScaleAnim(Find(kMain)); }
eng::Routine UIExitGameConfirmView::CloseAnim() { return EmptyAnim(); }

void UIExitGameConfirmView::SetHardSkin(int difficulty) {
    // Any value but Normal selects the hard sprites, for both images alike.
    const bool hard = difficulty != static_cast<int>(LevelDifficulty::Normal);
    PopupSkin::Pick(Get<ui::Image>(kMainBg), hard, NormalMainBg, HardMainBg);
    PopupSkin::Pick(Get<ui::Image>(kLifeBg), hard, NormalLifeBg, HardLifeBg);
}

// BindClick has played the button sound; the routine plays it once more as it starts.
void UIExitGameConfirmView::_onReplayClick() {
    RoutineTask::Get()->Run(_replayRoutine());
    AndroidBridge::SetUmengWin(MatchLogic::Instance().Level(), 2);
    AndroidBridge::ShowPauseInterstitial();
}

// Static and free of view members, so it can go on after the popup has closed.
eng::Routine UIExitGameConfirmView::_replayRoutine() {
    PlayButtonSound();
    UIMgr::Instance().Close(UIId::ExitGameConfirm);
    // The level popup is opened only after this one has ended its close, so the two never show
    // together.
    co_await GameUtil::WaitUIClosed(UIId::ExitGameConfirm);
    MatchLogic& match = MatchLogic::Instance();
    // The popup is given RealLevel() while the report below uses Level(); keep the two apart when
    // editing.
    UIMgr::Instance().Open(UIId::Level, MakeUIArgs(match.RealLevel(), true));
    AndroidBridge::SetUmengWin(match.Level(), 2);
}

void UIExitGameConfirmView::_onQuitClick() {
    // The popup is not closed here; leaving the level is left to MatchLogic.
    MatchLogic::Instance().QuitToMain(false);
    AndroidBridge::ShowPauseInterstitial();
}

void UIExitGameConfirmView::_onCloseClick() {
    UIMgr::Instance().Close(UIId::ExitGameConfirm);
    // Pauses are kept by reason, so this lifts the popup's own. Without it the shooter would stay
    // paused after the player returns to the level.
    ShootManager::Instance().IsPaused.Set(PauseReason::PausePopup, false);
}
