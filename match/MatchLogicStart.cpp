// The level start sequence: from a built match (state Start) to play. It hides the scene
// switch's loading view, lays the board out for its mode, shows the goal banner, the offers
// and the tutorial, grants the pre-level boosters and ends in Play.
#include "match/MatchLogic.h"

#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"

eng::Routine MatchLogic::_startRoutine() {
    // SEAM (level start): the sequence itself. Until it exists the match stays in Start; the
    // tests and the game's --level N put it into play with PlayWithoutStartSequence().
    co_return;
}

eng::Routine MatchLogic::_comebackRoutine() {
    if (PlayerDataMgr::Instance().GetComebackBubble() <= 0) co_return;
    _comebackWait = true;
    ZEventSystem::Dispatch(EventType::OnHandleComeback);
    eng::WaitAwaiter wait = eng::WaitWhile([this] { return _comebackWait; });
    co_await wait;
}

eng::Routine MatchLogic::_prePropRoutine() {
    _prePropWait = true;
    ZEventSystem::Dispatch(EventType::OnHandlePreProp);
    eng::WaitAwaiter wait = eng::WaitWhile([this] { return _prePropWait; });
    co_await wait;
}

eng::Routine MatchLogic::_gameAdRewardRoutine(PropType granted) {
    if (granted == PropType::Coin) co_return;
    _gameAdWait = true;
    ZEventSystem::Dispatch(EventType::OnHandleGameAd, granted);
    eng::WaitAwaiter wait = eng::WaitWhile([this] { return _gameAdWait; });
    co_await wait;
}
