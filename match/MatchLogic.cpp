#include "match/MatchLogic.h"

#include <algorithm>

#include "board/BoardTemplates.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ParticleMgr.h"
#include "board/SceneRoots.h"
#include "core/ConfigMgr.h"
#include "core/EventType.h"
#include "core/Fmt.h"
#include "core/FpsCounter.h"
#include "core/GameUtil.h"
#include "core/LevelInPlay.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/ResRef.h"
#include "core/RandomUtil.h"
#include "core/RoutineTask.h"
#include "core/SceneMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "editor/EditorMgr.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/render/Text.h"
#include "home/MainPopupRules.h"
#include "items/AlienItem.h"
#include "match/BoardCamera.h"
#include "match/BoosterPreview.h"
#include "match/CellGroup.h"
#include "match/MatchWalls.h"
#include "match/ShootManager.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"

// The match's lifetime: creation from a level record, clear, restart, leave and the editor. The
// turn and the level result are MatchTurn.cpp, the shooter object MatchShooter.cpp, the season
// and collect-activity progress MatchActivity.cpp, the start sequence MatchLogicStart.cpp and
// the victory MatchVictory.cpp.

MatchLogic::MatchLogic() {
    _randomColorGroup.reserve(7);
    _floatingGroups.reserve(4);
}

MatchLogic::~MatchLogic() = default;

bool MatchLogic::CreateMatchOfLevel(int level, int realLevel, const std::vector<PreGameProp>& boosters) {
    std::optional<LevelData> record = ResRef::LoadLevelData(level, true);
    _level = level;
    _realLevel = realLevel;
    CreateMatch(record ? &*record : nullptr, boosters);
    AndroidBridge::RunGameStart(level, 0);
    return record.has_value();
}

void MatchLogic::CreateMatch(const LevelData* level, const std::vector<PreGameProp>& boosters) {
    if (!level) {
        ZLog::Error("MatchLogic.CreateMatch failed, levelData is null");
        return;
    }
    // A board still standing (a caller that skipped ClearMatch) is let go cleared.
    if (_grid) {
        _grid->Clear(false);
        _grid.reset();
        _mode = LevelMode::None;
    }
    // The record may be our own (a retry): copy it before anything is replaced.
    LevelData record = *level;
    ZEventSystem::Dispatch(EventType::OnMatchCheckBanner);
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    MainPopupRules::Instance().BankCoinsAtLevelStart = player.GetBankCoin();
    _settleActivityProgress();

    _levelData = std::move(record);
    const LevelData& data = *_levelData;
    _isEditorMode = false;
    _preProps = boosters;
    _state = MatchState::Start;

    // Boosters whose timed grant still runs are free in this level.
    _freeProps.clear();
    const std::pair<PropType, MatchPropKind> grants[] = {{PropType::LimitMatchPropBomb, MatchPropKind::Bomb},
                                                         {PropType::LimitMatchPropSame, MatchPropKind::Same},
                                                         {PropType::LimitMatchPropHorizon, MatchPropKind::Horizon},
                                                         {PropType::LimitMatchPropRocket, MatchPropKind::Rocket}};
    for (auto [grant, kind] : grants)
        if (!player.IsLimitOver(grant)) _freeProps.push_back(kind);

    if (_mode == LevelMode::None) _mode = LevelModeOf(data);
    if (_mode == LevelMode::Drill) {
        AndroidBridge::HideBanner();
        BoardCamera::Instance().BannerShown = false;
    }

    const int seed = _levelSeed();
    ZLog::LogFormat("RandomSeed {0}", seed);
    RandomUtil::SetSeed(seed);
    _grade = _calcDifficultyGrade(data.DifficultyRate);
    ZLog::LogFormat("DifficultyRate {0}", _grade);

    Recorder.Level = _level;
    Recorder.RealLevel = _realLevel;
    _isFrontierLevel = player.GetMaxLevel() <= _realLevel;
    Recorder.Seed = RandomUtil::GetSeed();
    Recorder.HasPreRocket = std::find(boosters.begin(), boosters.end(), PreGameProp::Rocket) != boosters.end();
    if (seed > 0) player.AddUsedSeed(seed);

    BoardCamera::Instance().LoadFollowSettings();
    _initRandomGroup();

    _grid = std::make_unique<BubbleGrid>();
    _grid->Init(data.Grid ? &*data.Grid : nullptr);
    _grid->UpdateChainLinks();
    _createWalls();

    SetScore(0);
    _maxScore = data.MaxScore;
    _difficulty = data.Difficulty;
    ZEventSystem::Dispatch(EventType::OnGameDifficultyChange, _difficulty);
    if (_mode == LevelMode::Scroll || _mode == LevelMode::Ghost || _mode == LevelMode::Drill) _createTopLine();
    if (_mode == LevelMode::Ghost) _createGhostEnd();
    BoardCamera::Instance()._fitCamera();
    _createShooter();

    // A replay gets one move per recorded shot; a negative budget is a drill's seconds.
    const int moves = IsReplaying ? static_cast<int>(Recorder.Records.size()) : data.Move;
    if (_movesText) _movesText->node()->SetActive(moves >= 0);
    if (_movesInfinite) _movesInfinite->SetActive(moves < 0);
    if (moves < 0) {
        SetMoves(9999);
        _drillTimeLimit = -moves;
    } else {
        SetMoves(moves);
    }

    _guideId = data.Guide;
    if (player.HasGuide(_guideId)) _guideId = 0;
    ZEventSystem::Dispatch(EventType::OnRefreshMatchProp);

    _turnEliminations = 0;
    _combo = 1;
    _goalKind = data.CollectType;
    const int goalItems = _goalKind == CollectType::None ? 0 : _grid->CountGoalItems(_goalKind);
    // A goal level without its items would be won at the first turn end; it plays on as it is.
    if (_goalKind != CollectType::None && goalItems == 0)
        ZLog::WarnFormat("MatchLogic.CreateMatch: level {0} has the goal {1} but no item on the board counts for it",
                         _level, ToString(_goalKind));
    _targetLeft = _goalKind == CollectType::Gold ? 0 : goalItems;
    _goalTotal = goalItems;
    _activityKind = CollectType::Bubble;
    _activityCount = 0;
    ZEventSystem::Dispatch(EventType::OnInitCollect, _goalKind, _targetLeft);

    RoutineTask::Get()->Run(_startRoutine());
    // The shooter registers first, so it is ticked before the match in every frame.
    if (ProcessCtrl::Instance) ShootManager::Instance().StartUpdate();
    // How many dry turns an easy start waits before the colour advisor helps: none for new
    // players and the later level sets, more the further the player has come.
    {
        const int m = player.GetMaxLevel();
        const int delay = m <= 20 || ConfigMgr::GetLevelSet(_level) >= 2 ? 0 : m <= 50 ? 1 : m <= 100 ? 2 : 3;
        ShootManager::Instance().SetAdvisorDelay(delay);
    }
    if (ProcessCtrl::Instance && !_ticking) {
        ProcessCtrl::Instance->AddUpdate(this, 2);
        _ticking = true;
    }
    // Reports of inventory changes, videos and orders name the level in play; a purchase that
    // removed the banner lays the board out again.
    LevelInPlay::SetSource([]() -> std::optional<LevelInPlay::Info> {
        MatchLogic& match = MatchLogic::Instance();
        if (!match.Grid()) return std::nullopt;
        return LevelInPlay::Info{match.RealLevel(), match.Grade(), match.WatchedAddMovesVideo()};
    });
    SDKInterface::SetRelayoutBoard([] {
        if (MatchLogic::Instance().Grid()) BoardCamera::Instance().RelayoutBoard();
    });
    ZEventSystem::Dispatch(EventType::OnCreateMatch);
}

void MatchLogic::ClearMatch(bool full) {
    if (_isEditorMode) {
        EditorMgr::Instance().StopUpdate();
        EditorMgr::Instance().Clear(full);
    }
    if (_grid) _grid->Clear(full);
    if (Item* alien = Alien()) ItemPool::Recycle(alien);
    _alien = ItemToken();
    _rotateHub = ItemToken();

    _isWon = false;
    _isMovingGhostLine = false;
    IsReplaying = false;
    _preProps.reset();
    _combo = 1;
    _moves = -1;
    _score = -1;
    _guideId = 0;
    _fiveMovesWarned = false;
    GameAdProp = PropType::Coin;
    HideLoadingOnStart = false;
    IsSceneEntryMatch = false;
    Counters = MatchCounters{};
    _dryTurns = 0;
    _reviveCount = 0;
    _birdCheering = false;
    _turnEliminations = 0;
    // The camera's layout state (size, offsets, follow mark, shake, top bar) and, on a partial
    // clear outside Rotate levels, its y.
    BoardCamera::Instance().OnMatchCleared(full);
    _releaseFloatingGroups();

    ShootManager::Instance().StopUpdate();
    if (_ticking) {
        _ticking = false;
        if (ProcessCtrl::Instance) ProcessCtrl::Instance->RemoveUpdate(this);
    }
    _state = MatchState::Start;
    ZEventSystem::Dispatch(EventType::OnGameReset);
    _mode = LevelMode::None;
    (void)FpsCounter::Instance().StopRecord();

    if (_topLine) eng::Node::Destroy(_topLine.get());
    if (_ghostEnd) eng::Node::Destroy(_ghostEnd.get());
    _topLine = nullptr;
    _ghostEnd = nullptr;
    _freeProps.clear();
    DrillStartTime = -1;
    _drillTimeLimit = 0;
    // A drill win cut short leaves no wait for the next match.
    DrillStopPressed = false;
    _drillOverWait = false;
    _grade = -1;
    Recorder.Clear();
    if (_victoryBirdEffect) _victoryBirdEffect->SetActive(false);
    _grid.reset();

    if (full) {
        _levelData.reset();
        UseFixedSeed = false;
        FixedSeed = 0;
        MatchWalls::Instance().Forget();
        _shooter = nullptr;
        _shooterEffect = nullptr;
        _shooterEffectSprite = nullptr;
        _movesText = nullptr;
        _movesTextLayers.clear();
        _movesInfinite = nullptr;
        _fallRoot = nullptr;
        _bird = nullptr;
        for (auto& support : _supports) support = nullptr;
        _victoryBirdEffect = nullptr;
        BoosterPreview::Instance().ForgetMarkers();
        ParticleMgr::Instance().ClearAll();
        SceneRoots::Instance().Clear();
        ItemPool::ClearAll();
    }
}

void MatchLogic::RestartMatch(const std::vector<PreGameProp>& boosters) {
    if (!_grid || !_levelData) return;
    if (_grid->GetLockCount() == 0 && _grid->GetFallCount() == 0) {
        _restartNow(boosters);
        return;
    }
    // A shot, an effect or a fall is under way: the retry runs once the board has settled. The
    // screen that asked has closed already, so dropping it would leave the player on a finished
    // board.
    _restartBoosters = boosters;
    if (IsRestartPending()) return;
    _restartBoard = _grid->Generation();
    RoutineTask::Get()->Run(_pendingRestartRoutine(BoardToken(_grid.get())));
}

bool MatchLogic::IsRestartPending() const {
    return _restartBoard != 0 && _grid && _grid->Generation() == _restartBoard;
}

void MatchLogic::_restartNow(const std::vector<PreGameProp>& boosters) {
    _restartBoard = 0;
    LevelData record = *_levelData;
    ClearMatch(false);
    CreateMatch(record, boosters);
    AndroidBridge::RunGameStart(_level, 1);
}

eng::Routine MatchLogic::_pendingRestartRoutine(BoardToken board) {
    while (true) {
        BubbleGrid* grid = board.Get();
        // The match was cleared meanwhile (left, or another match began): nothing to retry.
        if (!grid || board.Generation() != _restartBoard || !_levelData) co_return;
        if (grid->GetLockCount() == 0 && grid->GetFallCount() == 0) break;
        co_await eng::NextFrame();
    }
    const std::vector<PreGameProp> boosters = std::move(_restartBoosters);
    _restartBoosters.clear();
    _restartNow(boosters);
}

void MatchLogic::QuitToMain(bool flag) {
    ClearMatch(true);
    SceneMgr::SwitchScene(SceneType::Main, MakeUIArgs(flag));
}

void MatchLogic::EnterEditor() {
    _isEditorMode = true;
    EditorMgr::Instance().StartUpdate();
    EditorMgr::Instance().EnterEditor(std::max(1, PlayerDataMgr::Instance().GetEditorLastLevel()));
}

int MatchLogic::FirstVisibleRow() const { return BoardCamera::Instance().FirstVisibleRow; }

void MatchLogic::_resetCameraY() { BoardCamera::Instance()._resetCameraY(); }

Item* MatchLogic::Alien() const { return _alien.Get(); }
BubbleCell* MatchLogic::AlienCell() const {
    auto* alien = static_cast<AlienItem*>(Alien());
    return alien ? alien->PathCell : nullptr;
}
Item* MatchLogic::RotateHub() const { return _rotateHub.Get(); }
void MatchLogic::SetRotateHub(Item* hub) { _rotateHub = ItemToken(hub); }

void MatchLogic::_createAlien() {
    if (Item* old = Alien()) ItemPool::Recycle(old);
    _alien = ItemToken();
    // A record without a board has nowhere to put it.
    if (!_grid || _grid->RowCount() == 0) return;
    _grid->_addRow(false);
    const int last = _grid->RowCount() - 1;
    BubbleCell* cell = last >= 0 && _grid->RowLength(last) > 0 ? _grid->GetCell(0, last) : nullptr;
    if (!cell) return;
    Item* alien = ItemMgr::CreateItemInCell(ItemType::Alien, nullptr);
    if (!alien) {
        ZLog::Error("create Alien failed");
        return;
    }
    _alien = ItemToken(alien);
    static_cast<AlienItem*>(alien)->SetPathCell(cell);
}

// ---- Grade, seed, colours ----

int MatchLogic::_calcDifficultyGrade(int rate) const {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    return CalcDifficultyGrade(player.GetPlayerGrade(), rate, player.GetLevelFailedTimes(_realLevel), _realLevel);
}

int MatchLogic::CalcDifficultyGrade(int playerGrade, int rate, int failures, int realLevel) {
    int divisor = 10;
    if (realLevel >= 1 && realLevel <= 50) divisor = 2;
    else if (realLevel >= 51 && realLevel <= 100) divisor = 4;
    else if (realLevel >= 101 && realLevel <= 200) divisor = 6;
    else if (realLevel >= 201 && realLevel <= 500) divisor = 8;
    // A player who fails a level often gets an easier grade for it.
    const int base = rate <= 0 ? playerGrade : playerGrade + rate - 6;
    return std::clamp(base - failures / divisor, 0, 10);
}

int MatchLogic::_levelSeed() const {
    // A developer's --seed=S (and the simulation tool's) wins over everything.
    if (eng::Settings::Has("seed")) return eng::Settings::GetInt("seed", 0);
    if (UseFixedSeed) return FixedSeed;
    return SDKInterface::GetLevelSeed(_level);
}

void MatchLogic::_initRandomGroup() {
    _randomColorGroup.clear();
    const ShootWeightConfig* table = GetDefaultShootWeightConfig();
    if (!table) {
        ZLog::Error("MachLogic._initRandomGroup failed, no default shoot weight config");
        return;
    }
    for (const ShootWeight& w : table->Weights)
        if (w.W > 0) _randomColorGroup.push_back(w.T);
    GameUtil::Shuffle(_randomColorGroup, true);
    while (_randomColorGroup.size() < 7)
        _randomColorGroup.push_back(GameUtil::PickShootType(table->Weights, nullptr, false));
}

const ShootWeightConfig* MatchLogic::GetDefaultShootWeightConfig() const {
    if (!_levelData || _levelData->Config.empty()) return nullptr;
    return &_levelData->Config.front();
}

ItemType MatchLogic::GetDefaultRandomItemType() const {
    const ShootWeightConfig* table = GetDefaultShootWeightConfig();
    if (!table) {
        ZLog::Error("MachLogic.GetDefaultRandomItemType failed, no default shoot weight config");
        return ItemType::None;
    }
    return GameUtil::PickShootType(table->Weights, nullptr, false);
}

// ---- Walls and the modes' decorations ----

void MatchLogic::_createWalls() {
    // The walls stand over restarts but follow the board: a wider board (next level, retry of
    // an edited level) moves them to its edges.
    MatchWalls::Instance().Create(_grid->GetWidth());
}

void MatchLogic::_createTopLine() {
    if (_topLine) return;
    eng::Node* root = SceneRoots::Instance().GetWallRoot();
    if (!root) return;
    const PrefabName id = _difficulty != LevelDifficulty::Normal ? PrefabName::KTV_ITEM_TOP_LINE_HARD : PrefabName::KTV_ITEM_TOP_LINE;
    eng::Node* line = InstantiateBoardTemplate(id, root);
    if (!line) return;
    line->setLocalPosition({0, 0.04f, 0});
    line->setLocalScale({1.2f, 1, 1});
    _topLine.Reset(line);
}

void MatchLogic::_createGhostEnd() {
    if (_ghostEnd) return;
    eng::Node* root = SceneRoots::Instance().GetWallRoot();
    if (!root) return;
    eng::Node* end = InstantiateBoardTemplate(PrefabName::KTV_ITEM_GHOST_END, root);
    if (!end) return;
    end->setLocalPosition({0, 0, 0});
    _ghostEnd.Reset(end);
}

void MatchLogic::_releaseFloatingGroups() {
    for (CellGroup* group : _floatingGroups) CellGroup::Release(group);
    _floatingGroups.clear();
}

// ---- Boosters and tutorials ----

bool MatchLogic::IsGuideProp(MatchPropKind kind) const {
    switch (kind) {
        case MatchPropKind::Bomb: return _guideId == 5;
        case MatchPropKind::Same: return _guideId == 6;
        case MatchPropKind::Horizon: return _guideId == 7;
        case MatchPropKind::Rocket: return _guideId == 8;
        default: return false;
    }
}

bool MatchLogic::IsGuidePreProp(int guideId, PreGameProp prop) {
    return (guideId == 9 && prop == PreGameProp::Ball3) || (guideId == 10 && prop == PreGameProp::Rocket) ||
           (guideId == 11 && prop == PreGameProp::Move3) || guideId == 43;
}

bool MatchLogic::HasFreeProp(MatchPropKind kind) const {
    return std::find(_freeProps.begin(), _freeProps.end(), kind) != _freeProps.end();
}

void MatchLogic::UseFreeProp(MatchPropKind kind) {
    if (auto it = std::find(_freeProps.begin(), _freeProps.end(), kind); it != _freeProps.end()) _freeProps.erase(it);
}

void MatchLogic::AddPreProp(PreGameProp prop) {
    if (!_preProps) _preProps.emplace();
    _preProps->push_back(prop);
}

void MatchLogic::RecordShot(ItemType type, int column, int row, int rowCellColumn, int rowCellRow) {
    // A replay must not grow the list it reads.
    if (IsReplaying) return;
    if (rowCellColumn < 0)
        Recorder.Records.push_back(Fmt("{0}_{1}_{2}", static_cast<int>(type), column, row));
    else
        Recorder.Records.push_back(
            Fmt("{0}_{1}_{2}_{3}_{4}", static_cast<int>(type), column, row, rowCellColumn, rowCellRow));
}
