/*
 * Pays out the coins won in a level and then moves the player on. Claim pays the plain amount;
 * Double plays a video, whose end reaches the controller and makes the view pay twice as much.
 * Both ways meet in _claim, where the _claimed flag lets one payment through per showing. The
 * routine behind it credits the coins, waits for the flying-coin popup, and then either goes home
 * or starts the next match.
 */
#include "ui/UIGameVictoryView.h"

#include "board/BoardLock.h"
#include "core/ConfigMgr.h"
#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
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
#include "platform/SDKInterface.h"
#include "platform/VideoAdReason.h"
#include "ui/UIAddPropComp.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIGameVictoryViewBinding;

BG_UI_COMPONENT(UIGameVictoryView, "UIGameVictoryView");
BG_UI_BINDING(UIGameVictoryViewBinding, "KTV_UI_GAME_VICTORY",
              {{B::kBg, ui::Kind<ui::Image>()},
               {B::kCoin, ui::Kind<ui::RectTransform>()},
               {B::kCoinBtn, ui::Kind<UIAddPropComp>()},
               {B::kMain, ui::Kind<ui::RectTransform>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kDesc, ui::Kind<ui::Text>()},
               {B::kCoinTxt, ui::Kind<ui::Text>()},
               {B::kClaim, ui::Kind<ui::Button>()},
               {B::kClaimTxt, ui::Kind<ui::Text>()},
               {B::kDouble, ui::Kind<ui::Button>()},
               {B::kDoubleTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(GameVictory, UIGameVictoryCtrl);

namespace {
void Show(eng::Node* n, bool on) { ExtensionUtil::SetShown(n, on); }
}  // namespace

// ---- View ----

void UIGameVictoryView::OnInit() {
    UIViewBase::OnInit();
    // Read once, before OnShow moves the button; both layouts are computed from this place.
    _claimBtnPos = ExtensionUtil::GetAnchoredPos(Find(kClaim));
    BindClick(kClaim, [this] { _onClaimClick(); });
    BindClick(kDouble, [this] { _onDoubleClick(); });
}

void UIGameVictoryView::SetCoins(int n) {
    _coins = n;
    if (auto* t = Get<ui::Text>(kCoinTxt)) t->setText(Fmt("x{0}", n));
}

void UIGameVictoryView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTitle), "GameVictoryTittle");
    lang.SetText(Get<ui::Text>(kDesc), "GameVictoryDesc");
    lang.SetText(Get<ui::Text>(kClaimTxt), "Claim");
    lang.SetText(Get<ui::Text>(kDoubleTxt), "Double");
}

void UIGameVictoryView::OnShow() {
    UIViewBase::OnShow();
    // A claim leaves the flag set and, when coins were paid, the counter shown and the main panel
    // hidden, so a reopened popup must undo all three.
    _claimed = false;
    Show(Find(kCoin), false);
    Show(Find(kMain), true);
    // Double only with a video ready (read now, not again while open); Claim alone sits centred.
    const bool video = SDKInterface::IsVideoReady(VideoAdReason::GameDouble);
    ExtensionUtil::SetAnchoredPos(Find(kClaim), {video ? _claimBtnPos.x : 0.0f, _claimBtnPos.y});
    // Double mirrors Claim about the centre: with Claim placed at x = -150, Double goes to 150.
    ExtensionUtil::SetAnchoredPos(Find(kDouble), {-_claimBtnPos.x, _claimBtnPos.y});
    Show(Find(kDouble), video);
}

eng::Routine UIGameVictoryView::OpenAnim() {
    if (ui::Image* bg = Get<ui::Image>(kBg)) {
        ExtensionUtil::SetAlpha(bg, 0.0f);
        // Not waited for: the fade takes 0.07 s beside the pop, whose end decides when the routine
        // ends.
        tw::FadeTo(bg, 0.7f, 0.07f);
    }
    eng::Sequence pop = GameUtil::PopScaleSequence(Find(kMain));
    co_await pop;
}

eng::Routine UIGameVictoryView::CloseAnim() {
    eng::Sequence empty = GameUtil::EmptySequence(Find(kMain));
    co_await empty;
}

void UIGameVictoryView::_onClaimClick() { _claim(_coins); }

void UIGameVictoryView::_onDoubleClick() {
    if (_claimed) return;
    // Starting the video does not set _claimed, so Claim still works if no reward comes back.
    SDKInterface::PlayVideo(VideoAdReason::GameDouble);
}

void UIGameVictoryView::OnVideoReward() { _claim(2 * _coins); }

void UIGameVictoryView::_claim(int amount) {
    // The controller listens while the coins fly: a second completion or tap claims nothing.
    if (_claimed) return;
    // Set before the routine starts, so a second call cannot slip in while it waits; the next
    // OnShow clears it.
    _claimed = true;
    RoutineTask::Get()->Run(_claimRoutine(eng::Ref<UIGameVictoryView>(this), amount));
}

eng::Routine UIGameVictoryView::_claimRoutine(eng::Ref<UIGameVictoryView> self, int amount) {
    MatchLogic& match = MatchLogic::Instance();
    // The match the level was won in: once it is cleared or restarted, the claim leaves it be.
    const BoardToken board(match.Grid());
    if (amount > 0 && self) {
        PlayerDataMgr& data = PlayerDataMgr::Instance();
        // The counter gets the total from before the payment: with 120 coins and a reward of 30 it
        // is set to 120, while the stored count is already 150 when the coins begin to fly.
        if (auto* counter = self->Get<UIAddPropComp>(kCoinBtn)) counter->SetProp(PropType::Coin, data.GetPropCount(PropType::Coin));
        data.AddProp(PropType::Coin, amount, ResourceChangeReason::MiniGame);
        Show(self->Find(kCoin), true);
        Show(self->Find(kMain), false);
        eng::Node* target = self->Find(kCoinBtn);
        UIMgr::Instance().Open(UIId::CoinAdd,
                               MakeUIArgs(UIViewRoot::ScreenCenter, amount, eng::Ref<ui::RectTransform>(ui::RectTransform::Of(target))));
        co_await GameUtil::WaitUIClosed(UIId::CoinAdd);
    }
    // After the wait the view may be gone or the match replaced. The coins are already credited,
    // so stopping here does not cost the player the reward.
    if (!self || !board) co_return;
    if (match.IsSceneEntryMatch) {
        // Entered from the home map: back home, without the level popup.
        UIMgr::Instance().CloseImmediately(UIId::GameVictory);
        match.QuitToMain(false);
        co_return;
    }
    // Reached from an earlier victory: the frontier level plays on in this scene.
    UIMgr::Instance().Close(UIId::GameVictory);
    match.ClearMatch(false);
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int max = data.GetMaxLevel();
    int next = ConfigMgr::Instance().GetRefLevelId(max);
    // A gold level still to be done goes first: with a highest level of 20 and reference level
    // 1020, the match is made with (1020, 20). Once the gold is done, or without a reference
    // level, next is 0 and it is made with (20, 20).
    if (next <= 0 || data.IsGoldLevelDone(max)) next = 0;
    match.CreateMatchOfLevel(next > 0 ? next : max, max, {});
}

// ---- Controller ----

void UIGameVictoryCtrl::SetArgs(const UIArgs& args) {
    // Without arguments the view keeps the amount it had, rather than being set to 0.
    if (args.empty()) return;
    if (UIGameVictoryView* v = View()) v->SetCoins(UIArg<int>(args, 0, 0));
}

void UIGameVictoryCtrl::OnOpen() {
    ZEventSystem::Regist(EventType::OnVideoAdOver, this, ZeventHandler(this, [this](const EventArgs& a) { _onVideoAdOver(a); }));
}

void UIGameVictoryCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnVideoAdOver, this); }

void UIGameVictoryCtrl::_onVideoAdOver(const EventArgs& args) {
    if (args.empty()) return;
    // A video played for another reason must not pay here.
    if (EventArg<VideoAdReason>(args, 0, VideoAdReason::None) != VideoAdReason::GameDouble) return;
    if (UIGameVictoryView* v = View()) v->OnVideoReward();
}
