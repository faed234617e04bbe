// The level start sequence: from a built match (state Start) to play. It records the level
// entry, hides the scene switch's loading view, shows the shooter and ends in Play.
#include <algorithm>

#include "board/BoardLock.h"
#include "board/BubbleGrid.h"
#include "core/FpsCounter.h"
#include "core/PlayerDataMgr.h"
#include "core/RandomUtil.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "engine/core/Time.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "platform/AdjustMgr.h"
#include "platform/SDKInterface.h"
#include "ui/UIViewRoot.h"

TAProperties MatchLogic::_enterPayload() const {
    const std::vector<PreGameProp>* boosters = PreProps();
    auto has = [boosters](PreGameProp p) {
        return boosters && std::find(boosters->begin(), boosters->end(), p) != boosters->end();
    };
    return TAProperties{{"dungeon_id", _level},
                        {"dungeon_name", _levelData ? _levelData->Name : std::string()},
                        {"dungeon_type", ToString(_goalKind)},
                        {"grade", _grade},
                        {"seed", static_cast<int>(RandomUtil::GetSeed())},
                        {"is_first_try", PlayerDataMgr::Instance().GetLevelEnterCount(_level) < 2},
                        {"crown_rating", 0},
                        {"is_video_reward_props", Counters.PropVideoTaken},
                        {"is_video_reward_addballs", Counters.GoalVideoTaken},
                        {"item_pre_1", has(PreGameProp::Ball3)},
                        {"item_pre_2", has(PreGameProp::Rocket)},
                        {"item_pre_3", has(PreGameProp::Move3)}};
}

void MatchLogic::SkipStartSequence() {
    _startSkipped = true;
    ShowShooter(true);
}

eng::Routine MatchLogic::_startRoutine() {
    // A cleared or restarted match ends the routine at its next step; so does a match that a
    // test starts itself (SkipStartSequence, PlayWithoutStartSequence).
    const BoardToken board(_grid.get());
    _startSkipped = false;
    auto ended = [this, &board] { return !board || _startSkipped || _state != MatchState::Start; };

    PlayerDataMgr::Instance().AddLevelEnter(_level);
    AdjustMgr::Instance().LogLevelStar(_level);
    SDKInterface::TrackTA("enter_dungeon", _enterPayload());
    StartTime = static_cast<float>(eng::Time::time());
    ShowShooter(false);
    // SEAM (level start): in Ghost levels _createAlien puts the alien on the board.
    _resetCameraY();
    co_await eng::NextFrame();
    co_await eng::NextFrame();
    if (ended()) co_return;

    if (HideLoadingOnStart && UIViewRoot::Instance) RoutineTask::Get()->Run(UIViewRoot::Instance->HideLoading());

    // SEAM (level start): the camera's intro scroll of the mode, awaited; until it exists the
    // mode's layout is taken at once.
    BoardCamera& camera = BoardCamera::Instance();
    switch (_mode) {
        case LevelMode::Rotate: camera.LayoutRotate(); break;
        case LevelMode::Drill: camera.LayoutDrill(true, true); break;
        default: camera.LayoutScroll(true, true); break;
    }
    ShowShooter(true);
    // SEAM (level start): the goal banner, the level music, the difficult-level gift, the
    // in-level video offer, the comeback bubbles, the pre-level boosters and the tutorial step,
    // each awaited in turn.
    if (ended()) co_return;

    // SEAM (alien): in Ghost levels AlienItem::StartWalk on Alien().
    FpsCounter::Instance().StartRecord();
    SetState(MatchState::Play);
    ShootManager::Instance()._rememberColor();
    ShootManager::Instance().NotifyCurrentBubble();
    _playBirdAnim(3);
    if (_mode == LevelMode::Drill) DrillStartTime = static_cast<float>(eng::Time::time());
    Recorder.ShowLines = camera.BottomRow - camera.FirstVisibleRow + 1;
    // SEAM (shot record): a replayed record starts _replayRoutine on its own RoutineTask.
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
