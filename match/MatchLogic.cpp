#include "match/MatchLogic.h"

#include <algorithm>

#include "board/BubbleGrid.h"
#include "board/ItemPool.h"
#include "board/SceneRoots.h"
#include "core/EventType.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/RandomUtil.h"
#include "core/ResRef.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "editor/EditorMgr.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "match/BoardCamera.h"
#include "match/BoosterPreview.h"
#include "match/MatchWalls.h"
#include "match/ShootManager.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"

// The match tasks fill in what is marked SEAM below: the turn machine (states, turn step and
// turn end, waits on the board's counters), the floating-group drop, the shooter, the camera
// and the board's relayout (SDKInterface::SetRelayoutBoard), the goal count from the board, the
// level grade, the shot record and the effect pools.

MatchLogic::~MatchLogic() = default;

bool MatchLogic::CreateMatchOfLevel(int level, int realLevel, const std::vector<PreGameProp>& boosters) {
    std::optional<LevelData> record = ResRef::LoadLevelData(level, true);
    _level = level;
    _realLevel = realLevel;
    if (!record) {
        ZLog::Error("MatchLogic.CreateMatch failed, levelData is null");
        return false;
    }
    CreateMatch(*record, boosters);
    AndroidBridge::RunGameStart(level, 0);
    return true;
}

void MatchLogic::CreateMatch(const LevelData& level, const std::vector<PreGameProp>& boosters) {
    // A board still standing is let go cleared, as every board is.
    if (_grid) {
        _grid->Clear(false);
        _grid.reset();
    }
    _isEditorMode = false;
    ZEventSystem::Dispatch(EventType::OnMatchCheckBanner);
    _levelData = level;
    _mode = LevelModeOf(level);
    _state = MatchState::Start;
    _score = 0;
    _combo = 1;
    _matchCount = 0;
    _clearShotCount = 0;
    _moves = level.Move;
    _result = 0;
    // SEAM (match): the level grade from DifficultyRate, the player's grade and failures.
    RandomUtil::SetSeed(_levelSeed());
    BoardCamera::Instance().LoadFollowSettings();
    _initRandomGroup();

    _grid = std::make_unique<BubbleGrid>();
    _grid->Init(level.Grid ? &*level.Grid : nullptr);
    // SEAM (board searches): BubbleGrid::UpdateChainLinks.
    MatchWalls::Instance().Create(_grid->GetWidth());
    ZEventSystem::Dispatch(EventType::OnGameDifficultyChange);
    // SEAM (board searches): the goal count is BubbleGrid::CountGoalItems of the goal kind
    // (0 for Gold).
    _targetLeft = 0;
    BoardCamera::Instance().FitCamera();
    ZEventSystem::Dispatch(EventType::OnRefreshMatchProp);
    ZEventSystem::Dispatch(EventType::OnInitCollect);
    // The shooter registers first, so it is ticked before the match in every frame.
    if (ProcessCtrl::Instance) ShootManager::Instance().StartUpdate();
    if (ProcessCtrl::Instance && !_ticking) {
        ProcessCtrl::Instance->AddUpdate(this, 2);
        _ticking = true;
    }
    // SEAM (match): pre-game boosters, the shooter (_createShooter) and the start routine with the
    // mode's first layout.
    (void)boosters;
    ZEventSystem::Dispatch(EventType::OnCreateMatch);
}

void MatchLogic::ClearMatch(bool forGood) {
    if (_ticking) {
        _ticking = false;
        if (ProcessCtrl::Instance) ProcessCtrl::Instance->RemoveUpdate(this);
    }
    ZEventSystem::Dispatch(EventType::OnGameReset);
    if (_isEditorMode) EditorMgr::Instance().StopUpdate();
    if (_grid) _grid->Clear(forGood);
    BoardCamera::Instance().OnMatchCleared(forGood);
    ShootManager::Instance().StopUpdate();
    _state = MatchState::Start;
    if (forGood) {
        MatchWalls::Instance().Forget();
        BoosterPreview::Instance().ForgetMarkers();
        _shooterNode = nullptr;
        // SEAM (particle effects): ParticleMgr::ClearAll comes first.
        SceneRoots::Instance().Clear();
        ItemPool::ClearAll();
    }
    _grid.reset();
    _levelData.reset();
    _levelGrade = -1;
    _watchedAddMovesVideo = false;
    _hideLoadingOnStart = false;
    _enteredBySceneSwitch = false;
}

void MatchLogic::EnterEditor() {
    _isEditorMode = true;
    EditorMgr::Instance().StartUpdate();
    // SEAM (editor): opens the level editor on the last edited level (at least 1).
}

void MatchLogic::OnUpdate() {
    // SEAM (match): the turn machine. State Run moves on (after-shot hooks, ITurnStepItem) and
    // state Addition moves on (AdditionOver, the turn-end routine with ITurnEndItem) only in a
    // frame in which Grid()->GetLockCount() is 0.
    BoardCamera::Instance().TickEffects();
}

void MatchLogic::SetShooter(eng::Node* shooter) { _shooterNode.Reset(shooter); }

int MatchLogic::FirstShownRow() const { return BoardCamera::Instance().FirstVisibleRow; }

eng::Node* MatchLogic::FallRoot() const {
    // SEAM (shooter): the shooter's part "fall_root_trans".
    if (eng::Node* root = _fallRoot.get()) return root;
    return SceneRoots::Instance().GetItemRoot();
}

void MatchLogic::AddScore(int n) { SetScore(_score + n); }

void MatchLogic::SetScore(int score) {
    _score = score;
    if (_mode != LevelMode::Drill) ZEventSystem::Dispatch(EventType::OnScoreChange, _score);
}

void MatchLogic::CountMatch() { ++_matchCount; }

void MatchLogic::OnCollect(BubbleCell* cell, CollectType kind, int n, int extra) {
    if (kind == CollectType::None || !_levelData) return;
    if (kind == _levelData->CollectType) {
        _targetLeft = std::max(0, _targetLeft - n);
        ZEventSystem::Dispatch(EventType::OnChangeCollectCount, cell, kind, n, extra);
    }
    // SEAM (features): the activity's collect kind counts n more.
}

void MatchLogic::DropFloatingGroups(bool drop) {
    // SEAM (board searches, match): mark the connected groups (BubbleCell::SetFloating) and, with
    // drop, make the unheld ones fall (Item::Drop), then OnBubblesDropped with the count.
    (void)drop;
}

void MatchLogic::OnBubblesDropped(int count) {
    // SEAM (shooter): above 24 while the game is undecided the shooter's bird cheers.
    (void)count;
}

void MatchLogic::CostMoves(int n, bool refill) {
    _moves = std::max(0, _moves - n);
    // SEAM (shooter): with refill the shooter's queue refills.
    (void)refill;
}

void MatchLogic::RecordShot(ItemType type, int column, int row, int rowCellColumn, int rowCellRow) {
    // SEAM (match): appends one shot to the shot record.
    (void)type, (void)column, (void)row, (void)rowCellColumn, (void)rowCellRow;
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

void MatchLogic::_initRandomGroup() {
    _randomGroup.clear();
    const ShootWeightConfig* table = GetDefaultShootWeightConfig();
    if (!table) {
        ZLog::Error("MachLogic._initRandomGroup failed, no default shoot weight config");
        return;
    }
    for (const ShootWeight& w : table->Weights)
        if (w.W > 0) _randomGroup.push_back(w.T);
    GameUtil::Shuffle(_randomGroup, true);
    while (_randomGroup.size() < 7) _randomGroup.push_back(GameUtil::PickShootType(table->Weights, nullptr, false));
}

int MatchLogic::_levelSeed() const {
    // A developer's --seed=S (and the simulation tool's) fixes the seed; otherwise the seed
    // policy's for this attempt, 0 drawing one.
    if (eng::Settings::Has("seed")) return eng::Settings::GetInt("seed", 0);
    int seed = SDKInterface::GetLevelSeed(_level);
    ZLog::LogFormat("RandomSeed {0}", seed);
    if (seed > 0) PlayerDataMgr::Instance().AddUsedSeed(seed);
    return seed;
}
