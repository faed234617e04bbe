/*
 * Connects the match events to the match screen. While open, the controller is registered for each
 * type in Events(), and every handler leads to _onEvent, which unpacks the arguments and calls the
 * matching view method. It keeps no match state beyond the difficulty it was opened with; moves,
 * mode and level are asked from MatchLogic when an event needs them.
 */
#include "board/BubbleGrid.h"
#include "core/ConfigMgr.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Math.h"
#include "match/MatchLogic.h"
#include "platform/SDKInterface.h"
#include "platform/VideoAdReason.h"
#include "ui/UIMatchView.h"
#include "ui/UIScreens.h"

BG_UI_SCREEN(Match, UIMatchCtrl);

// OnOpen and OnClose walk this one list, so whatever is registered is also removed. A new event
// needs an entry here and a case in _onEvent: without the entry it never arrives, without the case
// it falls to the default and does nothing.
const std::vector<EventType>& UIMatchCtrl::Events() {
    static const std::vector<EventType> events{
        EventType::OnInitCollect,      EventType::OnChangeCollectCount, EventType::OnScoreChange,
        EventType::OnAddScore,         EventType::OnShowCombo,          EventType::OnUseProp,
        EventType::OnGameReset,        EventType::OnHandlePreProp,      EventType::OnStartPlayMoves,
        EventType::OnStopPlayMoves,    EventType::OnRefreshMatchProp,   EventType::OnMatchPropFull,
        EventType::ShowMoveLeft,       EventType::OnVideoAdOver,        EventType::OnHandleComeback,
        EventType::OnHandleGameAd,     EventType::OnRemoveAd,           EventType::OnCreateMatch,
        EventType::PlayGoldMoves,      EventType::OnUIDrillOffset,      EventType::OnShowStopDrillHint,
        EventType::OnDrillGameOver,    EventType::OnGameDifficultyChange, EventType::OnShooterAim,
        EventType::OnMatchCheckBanner,
    };
    return events;
}

void UIMatchCtrl::SetArgs(const UIArgs& args) {
    // Kept in a field because the view may not exist yet when the arguments arrive; OnOpen applies
    // it again.
    _difficulty = UIArg<LevelDifficulty>(Id(), args, 0, LevelDifficulty::Normal);
    if (UIMatchView* v = View()) v->SetHardSkin(_difficulty);
}

void UIMatchCtrl::OnOpen() {
    if (UIMatchView* v = View()) v->SetHardSkin(_difficulty);
    // The handler receives only the arguments, so each one captures its own type by value to tell
    // _onEvent which event it was.
    for (EventType type : Events())
        ZEventSystem::Regist(type, this, ZeventHandler(this, [this, type](const EventArgs& args) { _onEvent(type, args); }));
}

void UIMatchCtrl::OnClose() {
    for (EventType type : Events()) ZEventSystem::Unregist(type, this);
}

void UIMatchCtrl::_onEvent(EventType type, const EventArgs& args) {
    UIMatchView* v = View();
    // The view is looked up anew for each event, and without one the event is dropped.
    if (!v) return;
    // Cases that need arguments check this count first, so an event sent with too few is ignored
    // instead of being read past its end.
    const size_t n = args.size();
    switch (type) {
        case EventType::OnInitCollect:
            if (n >= 2) v->SetGoal(EventArg<CollectType>(args, 0), EventArg<int>(args, 1));
            break;
        case EventType::OnChangeCollectCount:
            if (n >= 4)
                v->OnCollect(EventArg<BubbleCell*>(args, 0), EventArg<CollectType>(args, 1), EventArg<int>(args, 2),
                             EventArg<int>(args, 3));
            break;
        case EventType::OnScoreChange:
            if (n >= 1) v->SetScore(EventArg<int>(args, 0));
            break;
        case EventType::OnAddScore:
            if (n >= 2) v->OnShowScore(EventArg<eng::Vec3>(args, 0), EventArg<int>(args, 1));
            break;
        case EventType::OnShowCombo:
            if (n >= 2) v->ShowCombo(EventArg<eng::Vec3>(args, 0), EventArg<int>(args, 1));
            break;
        case EventType::OnUseProp:
            if (n >= 2) v->ShowPropCancel(EventArg<MatchPropKind>(args, 0));
            break;
        case EventType::OnGameReset: v->ResetHud(); break;
        case EventType::OnHandlePreProp: v->PlayPrePropsIntro(); break;
        case EventType::OnStartPlayMoves:
            // The bonus can be skipped from its first throw; with no move left there is nothing to skip.
            if (MatchLogic::Instance().Moves() > 0) v->ShowTapToSkip(true);
            break;
        case EventType::OnStopPlayMoves: v->ShowTapToSkip(false); break;
        // The flag tells the view whether a kind was really sent; without one the kind is just the
        // Coin fallback.
        case EventType::OnRefreshMatchProp: v->OnPropBought(n >= 1, EventArg<PropType>(args, 0, PropType::Coin)); break;
        case EventType::OnMatchPropFull: {
            // A drill shows no hints for full boosters. Otherwise only Bomb and Rocket lead to
            // one, and the flag passed on is true for Bomb and false for Rocket.
            if (n < 1 || MatchLogic::Instance().Mode() == LevelMode::Drill) break;
            const MatchPropKind kind = EventArg<MatchPropKind>(args, 0);
            if (kind == MatchPropKind::Bomb || kind == MatchPropKind::Rocket) v->QueueEnergyPropHint(kind == MatchPropKind::Bomb);
            break;
        }
        case EventType::ShowMoveLeft: _onShowMoveLeft(); break;
        case EventType::OnVideoAdOver:
            // Videos watched for other reasons end in the same event, so the reason is compared
            // before the balls are granted.
            if (n >= 1 && EventArg<VideoAdReason>(args, 0, VideoAdReason::None) == VideoAdReason::MovesLeft) v->OnAdd5BallsReward();
            break;
        case EventType::OnHandleComeback: v->PlayComebackIntro(); break;
        case EventType::OnHandleGameAd:
            if (n >= 1) v->PlayGameAdReward(EventArg<PropType>(args, 0, PropType::Coin));
            break;
        case EventType::OnRemoveAd:
            ZLog::Log("UIMainCtrl._onRemoveAd");
            v->RefreshTopLayout();
            break;
        case EventType::OnCreateMatch: v->InitLayout(); break;
        case EventType::PlayGoldMoves:
            if (n >= 1) v->FlyGoldMove(EventArg<eng::Vec3>(args, 0));
            break;
        case EventType::OnUIDrillOffset:
            if (n >= 1) v->SetDrillTopOffset(EventArg<float>(args, 0));
            break;
        case EventType::OnShowStopDrillHint:
            if (n >= 1) v->ShowStopDrillHint(EventArg<bool>(args, 0));
            break;
        case EventType::OnDrillGameOver:
            if (n >= 1) v->EndDrillShow(EventArg<bool>(args, 0));
            break;
        case EventType::OnGameDifficultyChange:
            if (n >= 1) v->SetHardSkin(EventArg<LevelDifficulty>(args, 0));
            break;
        case EventType::OnShooterAim:
            if (n >= 1) v->FadeTopBar(EventArg<bool>(args, 0));
            break;
        case EventType::OnMatchCheckBanner: v->RefreshBanner(); break;
        default: break;
    }
}

void UIMatchCtrl::_onShowMoveLeft() {
    // The warning sound plays even without a view; the animation and the offer need one.
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BALL_5LEFT);
    UIMatchView* v = View();
    if (!v) return;
    v->PlayFiveBallsLeft();
    // The offer is for the main levels, to players past the first levels, with a video ready.
    const bool ready = SDKInterface::IsVideoReady(VideoAdReason::MovesLeft);
    // All three conditions must hold. A highest level of 9 still gets no offer and 10 is the first
    // that does, provided the current level belongs to set 1.
    if (!ready || ConfigMgr::GetLevelSet(MatchLogic::Instance().Level()) != 1 ||
        PlayerDataMgr::Instance().GetMaxLevel() <= 9)
        return;
    v->ShowAdd5BallsButton(true);
    // Reported only after the button is shown, so the refused cases above are not counted as
    // views.
    SDKInterface::TrackTA("ad_show_button", {{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::MovesLeft)}});
}
