/*
 * Runs the two screens that can follow a lost level: a popup with booster selectors for the retry,
 * and a plainer one with an animated logo, Replay and Quit. In the first, OnInit makes the
 * selectors, SetArgs passes the difficulty to SetHardSkin, which picks the skin and sets the
 * selectors up, and Replay hands the chosen boosters to MatchLogic. The selectors must therefore
 * exist before the difficulty arrives. Replay and Quit leave through MatchLogic, by RestartMatch
 * or QuitToMain.
 */
#include "ui/UIFailView.h"

#include "board/CollectType.h"
#include "core/ConfigMgr.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventListener.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "match/MatchLogic.h"
#include "platform/AdjustMgr.h"
#include "ui/PopupSkin.h"
#include "ui/UIMgr.h"
#include "ui/UIPrePropSelector.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIFailViewBinding;
using G = UIGameFailedViewBinding;

BG_UI_COMPONENT(UIFailView, "UIFailView");
BG_UI_BINDING(UIFailViewBinding, "KTV_UI_FAIL",
              {{B::kBg, ui::Kind<ui::Image>()},
               {B::kLimitRect, ui::Kind<ui::RectTransform>()},
               {B::kMain, ui::Kind<ui::RectTransform>()},
               {B::kMainBg, ui::Kind<ui::Image>()},
               {B::kInnerBg, ui::Kind<ui::Image>()},
               {B::kTitleBg, ui::Kind<ui::Image>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kFailDesc, ui::Kind<ui::Text>()},
               {B::kDesc, ui::Kind<ui::Text>()},
               {B::kIntroduce, ui::Kind<ui::Button>()},
               {B::kProp1, ui::Kind<ui::RectTransform>()},
               {B::kProp2, ui::Kind<ui::RectTransform>()},
               {B::kProp3, ui::Kind<ui::RectTransform>()},
               {B::kReplay, ui::Kind<ui::Button>()},
               {B::kReplayTxt, ui::Kind<ui::Text>()},
               {B::kBoostersTxt, ui::Kind<ui::Text>()},
               {B::kClose, ui::Kind<ui::Button>()},
               {B::kCloseBg, ui::Kind<ui::Image>()}});
BG_UI_SCREEN(Fail, UIFailCtrl);

BG_UI_COMPONENT(UIGameFailedView, "UIGameFailedView");
BG_UI_BINDING(UIGameFailedViewBinding, "KTV_UI_GAME_FAILED",
              {{G::kBg, ui::Kind<ui::Image>()},
               {G::kMain, ui::Kind<ui::RectTransform>()},
               {G::kRetry, ui::Kind<ui::Button>()},
               {G::kRetryTxt, ui::Kind<ui::Text>()},
               {G::kClose, ui::Kind<ui::Button>()},
               {G::kExitTxt, ui::Kind<ui::Text>()},
               {G::kLogo, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(GameFailed, UIGameFailedCtrl);

void UIFailView::DescribeFields(ui::FieldSet<UIFailView>& f) {
    f.Field("SelectorPrefab", &UIFailView::SelectorPrefab)
        .Field("LimitPropPrefab", &UIFailView::LimitPropPrefab);
    PopupSkin::Fields(f, &UIFailView::Skin);
}

// A missing difficulty counts as Normal. The call does more than recolour the popup: through
// SetHardSkin it also sets up the booster selectors, so a Normal level needs it too.
void UIFailCtrl::SetArgs(const UIArgs& args) {
    if (UIFailView* v = View()) v->SetHardSkin(static_cast<int>(UIArg<LevelDifficulty>(args, 0, LevelDifficulty::Normal)));
}

// ---- Fail screen ----

void UIFailView::OnInit() {
    UIViewBase::OnInit();
    _panel.MakeSelectors(SelectorPrefab, {Find(kProp1), Find(kProp2), Find(kProp3)});
    // Replay plays its button sound last, after the sounds have stopped.
    if (ZEventListener* l = ZEventListener::Get(Find(kReplay))) l->OnClick = [this] { _onReplayClick(); };
    BindClick(kClose, [this] { _onCloseClick(); });
    BindClick(kIntroduce, [this] { _onIntroduceClick(); });
}

void UIFailView::OnViewDestroy() {
    _panel.KillTween();
    UIViewBase::OnViewDestroy();
}

void UIFailView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTitle), "Fail");
    lang.SetText(Get<ui::Text>(kFailDesc), "LEVELFAILED");
    lang.SetText(Get<ui::Text>(kReplayTxt), "Replay");
    lang.SetText(Get<ui::Text>(kBoostersTxt), "Boosters");
    // The goal is localised text as well, so it is written again with the other texts; OnShow
    // repeats it because the level may differ from the last time.
    _showGoal();
}

// Picks the goal line for the level just lost. Say level 12 has reference level 1012: while its
// gold level is not done, the gold goal is shown; once it is done, or when GetRefLevelId gives 0,
// the goal comes from the config of level 12. Without a config the text stays as it was.
void UIFailView::_showGoal() {
    const int r = MatchLogic::Instance().RealLevel();
    ConfigMgr& config = ConfigMgr::Instance();
    ui::Text* desc = Get<ui::Text>(kDesc);
    // A lost gold level reminds of the gold, not of the main level's goal.
    if (config.GetRefLevelId(r) > 0 && !PlayerDataMgr::Instance().IsGoldLevelDone(r))
        LanguageMgr::Instance().SetGoalText(desc, CollectType::Gold, false);
    else if (const LevelBaseInfo* info = config.GetLevelBaseInfo(r))
        LanguageMgr::Instance().SetGoalText(desc, static_cast<CollectType>(info->CollectType), false);
}

void UIFailView::OnShow() {
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_LOSE, 0.01f, 1.0f);
    _showGoal();
}

void UIFailView::OnHide() { _panel.KillTween(); }

void UIFailView::OnUpdate() { _panel.Tick(); }

eng::Routine UIFailView::OpenAnim() {
    // Built on each opening rather than in OnInit, and before the pop animation is made, so the
    // row is there from the start.
    _panel.BuildLimitRow(LimitPropPrefab, Find(kLimitRect));
    return PopScaleAnim(Find(kMain));
}

eng::Routine UIFailView::CloseAnim() { return EmptyAnim(); }

// Each difficulty other than Normal gets the hard look. The value is kept for the descriptions
// popup, and the selectors are set up here because they take the same flag. A level without config
// passes 0 as its guide value.
void UIFailView::SetHardSkin(int difficulty) {
    _difficulty = difficulty;
    const bool hard = difficulty != static_cast<int>(LevelDifficulty::Normal);
    PopupSkin::Apply(Skin, hard,
                     {Get<ui::Image>(kMainBg), Get<ui::Image>(kInnerBg), Get<ui::Image>(kTitleBg), Get<ui::Image>(kCloseBg)});
    PopupSkin::SetOutlineColor(Find(kTitle), hard ? 0x5F2BBB : 0x0057C8);
    const LevelBaseInfo* info = ConfigMgr::Instance().GetLevelBaseInfo(MatchLogic::Instance().RealLevel());
    _panel.InitSelectors(hard, info ? info->Guide : 0, false);
}

void UIFailView::_onReplayClick() {
    UIMgr::Instance().Close(UIId::Fail);
    // The retry passes the selected boosters without taking them from the stock.
    MatchLogic::Instance().RestartMatch(_panel.SelectedKinds());
    AdjustMgr::Instance().LogEvent("2_failed_retry_button_click");
    SoundMgr::Instance().StopAll();
    PlayButtonSound();
}

void UIFailView::_onCloseClick() {
    UIMgr::Instance().CloseImmediately(UIId::Fail);
    MatchLogic::Instance().QuitToMain(false);
}

// The routine runs on RoutineTask and takes the difficulty by value, so it does not touch the
// view, which is closed halfway through.
void UIFailView::_onIntroduceClick() { RoutineTask::Get()->Run(_introduceRoutine(_difficulty)); }

eng::Routine UIFailView::_introduceRoutine(int difficulty) {
    UIMgr& mgr = UIMgr::Instance();
    // LockBg stays on over the gap between the two popups, from before the first closes until the
    // second has been opened. The routine must reach its last line to release it.
    mgr.LockBg = true;
    mgr.Close(UIId::Fail);
    co_await GameUtil::WaitUIClosed(UIId::Fail);
    const auto d = static_cast<LevelDifficulty>(difficulty);
    mgr.Open(UIId::PropDescription, MakeUIArgs(UIId::Fail, difficulty, false, d));
    mgr.LockBg = false;
}

// ---- Drill fail screen ----

void UIGameFailedView::OnInit() {
    UIViewBase::OnInit();
    BindClick(kClose, [this] { _onQuitClick(); });
    BindClick(kRetry, [this] { _onRetryClick(); });
}

void UIGameFailedView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kRetryTxt), "Replay");
    lang.SetText(Get<ui::Text>(kExitTxt), "Quit");
}

// The logo shrinks from 4 to 1 and turns from 30 to 0 degrees in 0.4 s while the background fades
// in over 0.5 s. It then swells to 1.1 and back in 0.2 s, and after a pause of 0.2 s Replay pops,
// with Quit starting 0.2 s behind it. A missing node drops its own steps.
eng::Routine UIGameFailedView::OpenAnim() {
    ui::Image* bg = Get<ui::Image>(kBg);
    eng::Node* retry = Find(kRetry);
    eng::Node* quit = Find(kClose);
    eng::Node* logo = Find(kLogo);
    // Start values are set directly, before the sequence runs, or the finished layout could show
    // for a moment.
    if (bg) bg->setAlpha(0);
    if (retry) retry->setLocalScale(0.0f);
    if (quit) quit->setLocalScale(0.0f);
    if (logo) {
        logo->setLocalScale(4.0f);
        logo->setLocalRotationZ(30.0f);
    }
    eng::Sequence seq = tw::NewSequence();
    if (logo) {
        seq.Append(tw::Scale(logo, 1.0f, 0.4f).SetEase(eng::Ease::InQuad));
        seq.Join(tw::LocalRotateZ(logo, 0.0f, 0.4f).SetEase(eng::Ease::InQuad));
    }
    if (bg) seq.Join(tw::FadeTo(bg, 0.7f, 0.5f).SetEase(eng::Ease::InSine));
    if (logo) {
        seq.Append(tw::Scale(logo, 1.1f, 0.1f).SetEase(eng::Ease::OutQuad));
        seq.Append(tw::Scale(logo, 1.0f, 0.1f).SetEase(eng::Ease::InQuad));
    }
    seq.AppendInterval(0.2f);
    if (retry) seq.Append(tw::Scale(retry, 1.0f, 0.5f).SetEase(eng::Ease::OutBack));
    if (quit) seq.Join(tw::Scale(quit, 1.0f, 0.5f).SetEase(eng::Ease::OutBack).SetDelay(0.2f));
    co_await seq;
}

eng::Routine UIGameFailedView::CloseAnim() { return EmptyAnim(); }

void UIGameFailedView::_onRetryClick() {
    UIMgr::Instance().Close(UIId::GameFailed);
    // Restarts with an empty booster list, since this screen has no selectors.
    MatchLogic::Instance().RestartMatch({});
}

void UIGameFailedView::_onQuitClick() { MatchLogic::Instance().QuitToMain(false); }
