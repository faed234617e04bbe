// The turn of every shot, the counters it moves (moves, score, goal, combo) and the level result.
#include <algorithm>
#include <utility>
#include <vector>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "core/EventType.h"
#include "core/PlayerDataMgr.h"
#include "core/RandomUtil.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Time.h"
#include "items/AlienItem.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "platform/AdjustMgr.h"
#include "platform/SDKInterface.h"
#include "ui/UICtrlBase.h"
#include "ui/UIMgr.h"

namespace {
// The item is still in a cell, itself or as the sub item of one that is.
bool IsOnBoard(Item* item) {
    Item* main = item->GetParent() ? item->GetParent() : item;
    return main->GetCell() != nullptr;
}

// Every main and sub item of the board that implements the hook, sub items first. The items
// are those on the board when the call starts: a hook may spread, replace or remove items, and
// an item it placed must not react in the same pass, nor one it removed.
template <class Hook, class Call>
void ForEachHookItem(BubbleGrid* grid, Call call) {
    // A cleared board (the shooter stops after it in ClearMatch) has no items to tell.
    if (!grid || grid->IsCleared()) return;
    std::vector<std::pair<ItemToken, Hook*>> hooked;
    grid->ForEachItem(
        [&hooked](Item* item) {
            if (auto* hook = dynamic_cast<Hook*>(item)) hooked.emplace_back(ItemToken(item), hook);
        },
        ItemScope::Both);
    for (auto& [token, hook] : hooked)
        if (Item* item = token.Get(); item && IsOnBoard(item)) call(hook);
}
}  // namespace

void MatchLogic::OnUpdate() {
    BubbleGrid* grid = _grid.get();
    const bool idle = grid && grid->GetLockCount() == 0;
    if (_state == MatchState::Addition && idle) {
        _state = MatchState::AdditionOver;
        RoutineTask::Get()->Run(_turnEndRoutine());
    } else if (_state == MatchState::Run && idle) {
        _onShotResolved();
    } else if (_state == MatchState::Play && idle && _isShooterStarved()) {
        _checkShooterStarved();
    } else if (_state == MatchState::Play && _mode == LevelMode::Drill) {
        _checkDrillResult();
    }
    BoardCamera::Instance().TickEffects();
}

bool MatchLogic::_isShooterStarved() const {
    const ShootManager& shooter = ShootManager::Instance();
    // A fill that ran and loaded nothing, with moves (or time) left to play.
    return !IsReplaying && shooter.RefillSerial() > 0 && shooter.GetQueue().empty() && !shooter.IsQueueBusy() &&
           shooter.LoadedProp() == MatchPropKind::None && (_mode == LevelMode::Drill || _moves > 0);
}

void MatchLogic::_checkShooterStarved() {
    ZLog::ErrorFormat("MatchLogic._checkShooterStarved failed, level {0} gives the shooter no bubble, the level ends as failed",
                      _level);
    _closeGuideOk();
    GameOver();
}

void MatchLogic::_onShotResolved() {
    // The hooks may start effects that lock the board again; Addition then waits for them.
    ForEachHookItem<ITurnStepItem>(_grid.get(), [](ITurnStepItem* item) { item->OnTurnStep(); });
    _state = MatchState::Addition;
}

eng::Routine MatchLogic::_turnEndRoutine() {
    BoardToken board(_grid.get());
    ForEachHookItem<ITurnEndItem>(board.Get(), [](ITurnEndItem* item) { item->OnTurnEnd(); });
    co_await eng::WaitWhile([board] { return board.Get() && board.Get()->GetLockCount() > 0; });
    if (!board) co_return;  // the match was cleared meanwhile

    // The turn holds a lock of its own until its last step, so that what the drop and the
    // refill start has finished before the result is judged.
    BoardLock lock(board.Get());
    DropFloatingGroups(true);
    if (_dropCount >= 1) co_await eng::WaitSeconds(0.1f);
    if (!board) co_return;
    if (_goalKind == CollectType::Gold)
        co_await eng::WaitWhile([board] { return board.Get() && board.Get()->GetCollectFlyCount() > 0; });
    if (auto* alien = static_cast<AlienItem*>(Alien()); alien && board) {
        alien->StartWalk();
        co_await eng::WaitWhile([board] { return board.Get() && board.Get()->GetLockCount() > 1; });
        if (!board) co_return;
        BubbleCell* cell = AlienCell();
        eng::Routine follow = BoardCamera::Instance()._followRoutine(cell ? cell->Row : -1);
        co_await follow;
        if (!board) co_return;
    }
    BoardCamera::Instance().UpdateShooterAnchor();
    RoutineTask::Get()->Run(ShootManager::Instance()._afterShot());
    co_await eng::WaitWhile([] { return ShootManager::Instance().IsQueueBusy(); });
    if (!board) co_return;

    SetState(MatchState::Play);
    ShootManager::Instance()._rememberColor();
    if (_mode == LevelMode::Drill) _checkDrillResult();
    else _checkResult();

    // Combo: a turn that eliminated something raises it, a dry one starts it over.
    int eliminated = 0;
    if (_turnEliminations >= 1) {
        _dryTurns = 0;
        ++_combo;
        eliminated = 1;
    } else {
        _combo = 1;
        ++_dryTurns;
    }
    ZEventSystem::Dispatch(EventType::OnAddMatchPropPro, MatchPropKind::Rocket, eliminated);
    _turnEliminations = 0;

    if (_moves == 5 && !_fiveMovesWarned && _state != MatchState::End) {
        _fiveMovesWarned = true;
        _playBirdAnim(2);
        ZEventSystem::Dispatch(EventType::ShowMoveLeft);
    }
    lock.Release();
}

void MatchLogic::_notifyShooterBubble(Item* current) {
    ForEachHookItem<IShooterBubbleItem>(_grid.get(), [current](IShooterBubbleItem* item) { item->OnShooterBubbleChanged(current); });
}

void MatchLogic::OnBubblesDropped(int count) {
    if (count > 24 && GetResult() == 0 && !_birdCheering) _playBirdAnim(4);
}

int MatchLogic::GetResult() const {
    if (_goalKind != CollectType::Gold) {
        if (_targetLeft <= 0) return 1;
        return _moves <= 0 ? -1 : 0;
    }
    if (_moves <= 0) return 1;
    if (!_grid) return 0;
    bool goldLeft = false;
    _grid->ForEachItem([&goldLeft](Item* item) { goldLeft = goldLeft || item->GetCollectType() == CollectType::Gold; },
                       ItemScope::JustCurItem);
    return goldLeft ? 0 : 1;
}

void MatchLogic::_checkResult() {
    if (_goalKind == CollectType::Gold) {
        // A gold level is never lost: out of moves, or no gold left on the board, it is won.
        if (_moves > 0 && (!_grid || GetResult() != 1)) return;
        _closeGuideOk();
        Win();
        return;
    }
    if (_targetLeft <= 0) {
        _closeGuideOk();
        Win();
        return;
    }
    if (_moves > 0) return;

    _closeGuideOk();
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_NO_MOVE, 0.01f, 1.0f);
    AdjustMgr::Instance().LogEvent("2_revive_page_imp");
    // The first time out of moves on an early frontier level makes the game easier for good.
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    const int maxLevel = player.GetMaxLevel();
    if (maxLevel <= 10 && maxLevel == _level && !player.GetChangePlayerGradeFromLevel()) {
        player.SetPlayerGrade(player.GetPlayerGrade() - 2);
        player.SetChangePlayerGradeFromLevel(true);
    }
    ++_reviveCount;
    // The revive offer comes the first and the second time; the third time ends the level.
    if (_reviveCount > 2) {
        GameOver();
        return;
    }
    SoundMgr::Instance().PauseMusic(true);
    UIMgr::Instance().Open(UIId::AddMoves, MakeUIArgs(_difficulty, _reviveCount));
}

void MatchLogic::_checkDrillResult() {
    if (_targetLeft <= 0) {
        _closeGuideOk();
        Win();
    } else if (DrillStartTime >= 0 && eng::Time::time() - DrillStartTime >= _drillTimeLimit) {
        _closeGuideOk();
        GameOver();
    }
}

void MatchLogic::_closeGuideOk() {
    UIMgr& ui = UIMgr::Instance();
    if (UICtrlBase* ctrl = ui.GetCtrl(UIId::GuideOk); ctrl && ctrl->IsOpen) ui.CloseImmediately(UIId::GuideOk);
}

void MatchLogic::Win() {
    _isWon = true;
    _state = MatchState::End;
    Counters.MovesLeftAtWin = _moves;
    RoutineTask::Get()->Run(_victoryRoutine());
}

void MatchLogic::GameOver() {
    _isWon = false;
    _state = MatchState::End;
    SoundMgr::Instance().PauseMusic(true);
    _playRoleSound(5);
    if (_mode == LevelMode::Drill) {
        ZEventSystem::Dispatch(EventType::OnDrillGameOver, false);
        ShootManager::Instance().CancelAim();
        UIMgr::Instance().Open(UIId::GameFailed);
        return;
    }
    UIMgr::Instance().Open(UIId::Fail, MakeUIArgs(_difficulty));
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    const int maxLevel = player.GetMaxLevel();
    player.AddLevelFailed(_level);
    SDKInterface::TrackTA("dungeon_fail", _failPayload());
    if (maxLevel <= 30) SDKInterface::TrackTA("player_play_data", _playDataPayload());
}

TAProperties MatchLogic::_failPayload() const {
    TAProperties props = _resultPayload();
    props.Set("target_left", _targetLeft).Set("remain_line", _grid ? _grid->GetUsedRows() : 0);
    return props;
}

TAProperties MatchLogic::_playDataPayload() const {
    const std::vector<PreGameProp>* boosters = PreProps();
    auto has = [boosters](PreGameProp p) {
        return boosters && std::find(boosters->begin(), boosters->end(), p) != boosters->end();
    };
    return TAProperties{{"dungeon_id", _level},
                        {"dungeon_type", ToString(_goalKind)},
                        {"seed", static_cast<int>(RandomUtil::GetSeed())},
                        {"is_first_try", PlayerDataMgr::Instance().GetLevelEnterCount(_level) < 2},
                        {"crown_rating", 0},
                        {"is_video_reward_props", Counters.PropVideoTaken},
                        {"is_video_reward_addballs", Counters.GoalVideoTaken},
                        {"item_pre_1", has(PreGameProp::Ball3)},
                        {"item_pre_2", has(PreGameProp::Rocket)},
                        {"item_pre_3", has(PreGameProp::Move3)},
                        {"item_in_1", Counters.BombShots},
                        {"item_in_2", Counters.SameShots},
                        {"item_in_3", Counters.HorizonShots},
                        {"item_in_4", Counters.RocketShots},
                        {"item_in_1_create", Counters.BombCharged},
                        {"item_in_4_create", Counters.RocketCharged},
                        {"item_in_1_use", Counters.BombChargedUses},
                        {"item_in_4_use", Counters.RocketChargedUses},
                        {"is_revive_free", Counters.RevivedFree},
                        {"is_revivie_gold", Counters.RevivedByCoins},
                        {"is_revivie_pay", Counters.RevivedByPurchase},
                        {"is_revive_video", Counters.RevivedByVideo},
                        {"play_data", Recorder.ToJson()}};
}

// ---- Moves, score, goal ----

void MatchLogic::SetMoves(int n) {
    if (n == _moves) return;
    _moves = n;
    _refreshMovesText();
}

void MatchLogic::CostMoves(int n, bool refill) {
    SetMoves(std::max(0, _moves - n));
    // Granted moves grow the queue back to its slots at once.
    if (refill) RoutineTask::Get()->Run(ShootManager::Instance()._fillQueue(true));
}

void MatchLogic::SetScore(int score) {
    if (score == _score) return;
    _score = score;
    if (_mode != LevelMode::Drill) ZEventSystem::Dispatch(EventType::OnScoreChange, _score);
}

void MatchLogic::AddScore(int n) { SetScore(_score + n); }

void MatchLogic::OnCollect(BubbleCell* cell, CollectType kind, int n, int extra) {
    if (kind == CollectType::None) return;
    if (kind == _goalKind) {
        _targetLeft = std::max(0, _targetLeft - n);
        ZEventSystem::Dispatch(EventType::OnChangeCollectCount, cell, kind, n, extra);
    }
    if (kind == _activityKind) _activityCount += n;
}

void MatchLogic::OnMatchPropFull(MatchPropKind kind) {
    if (_state == MatchState::End || _moves <= 0 || IsReplaying) return;
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    if ((kind == MatchPropKind::Bomb && !player.HasLearnedBomb() && player.HasGuide(12)) ||
        (kind == MatchPropKind::Rocket && !player.HasLearnedRocket() && player.HasGuide(13)))
        ZEventSystem::Dispatch(EventType::ShowMatchPropArrow, kind, true);
    if (player.HasGuide(_guideId)) return;
    if (!((_guideId == 12 && kind == MatchPropKind::Bomb) || (_guideId == 13 && kind == MatchPropKind::Rocket))) return;
    player.CompleteGuide(_guideId);
    RoutineTask::Get()->Run(_fullBarGuideRoutine(kind));
}
