// The level start sequence: from a built match (state Start) to play. It records the level
// entry, hides the scene switch's loading view, scrolls the board in, shows the goal banner,
// plays the level's music, makes the start offers, hands the grants to the HUD, runs the
// tutorial step (match/MatchGuide.cpp) and ends in Play.
#include <algorithm>

#include "board/BoardLock.h"
#include "board/BubbleGrid.h"
#include "core/FpsCounter.h"
#include "core/PlayerDataMgr.h"
#include "items/AlienItem.h"
#include "ui/UIMgr.h"
#include "platform/VideoAdReason.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "core/SoundMgr.h"
#include "core/ResRef.h"
#include "core/GameUtil.h"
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
    if (_mode == LevelMode::Ghost) _createAlien();
    _resetCameraY();
    co_await eng::NextFrame();
    co_await eng::NextFrame();
    if (ended()) co_return;

    if (HideLoadingOnStart && UIViewRoot::Instance) RoutineTask::Get()->Run(UIViewRoot::Instance->HideLoading());

    // The camera's intro: from the top of the board down to the play position, which is where
    // the colour advisor aims from.
    BoardCamera& camera = BoardCamera::Instance();
    switch (_mode) {
        case LevelMode::Rotate:
            camera._layoutRotate();
            if (eng::Node* shooter = Shooter()) camera.ShooterAnchor = shooter->localPosition();
            break;
        case LevelMode::Drill:
            _resetCameraY();
            camera.ShooterAnchor = camera._layoutDrill(true, false);
            break;
        default:
            _resetCameraY();
            camera.ShooterAnchor = camera._layoutScroll(true, false);
            break;
    }
    if (_mode != LevelMode::Rotate) {
        eng::WaitAwaiter scroll = eng::WaitWhile([&camera, &ended] { return camera.IsScrolling && !ended(); });
        co_await scroll;
    }
    if (ended()) co_return;
    // The first bubbles were chosen at creation, before the advisor could help: choose them
    // again while the shooter is still hidden. The advisor never acts on a turning board, and a
    // replay takes the recorded types.
    if (_mode != LevelMode::Rotate && !IsReplaying && camera.ShooterAnchor != eng::Vec3{}) {
        eng::Routine refill = ShootManager::Instance()._refillFirstQueue();
        co_await refill;
        if (ended()) co_return;
    }

    ShowShooter(true);
    eng::Routine banner = _goalBannerRoutine();
    co_await banner;
    if (ended()) co_return;

    SoundMgr& sound = SoundMgr::Instance();
    if (sound.GetMusicClip() != ResRef::GetAudio(AudioName::KTV_SOUND_GAME)) sound.PlayBgm(AudioName::KTV_SOUND_GAME);
    // A replay takes its moves and bubbles from the record alone: no offer, no comeback bubbles.
    if (!IsReplaying) {
        eng::Routine gift = _difficultOfferRoutine();
        co_await gift;
        if (ended()) co_return;
        eng::Routine video = _gameAdOfferRoutine();
        co_await video;
        if (ended()) co_return;
        if (_mode != LevelMode::Drill) {
            eng::Routine comeback = _comebackRoutine();
            co_await comeback;
            if (ended()) co_return;
        }
    }
    eng::Routine boosters = _prePropRoutine();
    co_await boosters;
    if (ended()) co_return;
    eng::Routine guide = _guideRoutine();
    co_await guide;
    if (ended()) co_return;

    if (_mode == LevelMode::Ghost)
        if (auto* alien = static_cast<AlienItem*>(Alien())) alien->StartWalk();
    FpsCounter::Instance().StartRecord();
    SetState(MatchState::Play);
    ShootManager::Instance()._rememberColor();
    ShootManager::Instance().NotifyCurrentBubble();
    _playBirdAnim(3);
    if (_mode == LevelMode::Drill) DrillStartTime = static_cast<float>(eng::Time::time());
    Recorder.ShowLines = camera.BottomRow - camera.FirstVisibleRow + 1;
    if (IsReplaying) RoutineTask::Get()->Run(_replayRoutine());
}

eng::Routine MatchLogic::_goalBannerRoutine() {
    UIMgr::Instance().Open(UIId::Goal, MakeUIArgs(_difficulty));
    eng::Routine closed = GameUtil::WaitUIClosed(UIId::Goal);
    co_await closed;
}

eng::Routine MatchLogic::_difficultOfferRoutine() {
    // Only on the player's frontier level, on every attempt.
    if (PlayerDataMgr::Instance().GetMaxLevel() != _level || _difficulty == LevelDifficulty::Normal) co_return;
    UIMgr::Instance().Open(UIId::DifficultGift);
    eng::Routine closed = GameUtil::WaitUIClosed(UIId::DifficultGift);
    co_await closed;
}

eng::Routine MatchLogic::_gameAdOfferRoutine() {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    if (player.GetMaxLevel() < 20) co_return;
    const int failures = player.GetLevelFailedTimes(_level);
    const bool ready = SDKInterface::IsVideoReady(VideoAdReason::GamingAward);
    if (!ready || failures < 1 || Counters.GoalVideoTaken) co_return;
    SDKInterface::TrackTA("ad_show_button",
                          TAProperties{{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::GamingAward)}});
    GameAdProp = PropType::Coin;
    static constexpr PropType kOffers[] = {PropType::MatchPropBomb, PropType::MatchPropSame, PropType::MatchPropHorizon,
                                           PropType::MatchPropRocket};
    UIMgr::Instance().Open(UIId::GameAd, MakeUIArgs(kOffers[eng::Random::Range(0, 4)]));
    eng::Routine closed = GameUtil::WaitUIClosed(UIId::GameAd);
    co_await closed;
    // Declined, or the video gave nothing: Coin.
    eng::Routine reward = _gameAdRewardRoutine(GameAdProp);
    co_await reward;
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
