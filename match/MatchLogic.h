#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "board/BubbleColor.h"
#include "board/CollectType.h"
#include "board/ItemType.h"
#include "board/LevelData.h"
#include "board/LevelMode.h"
#include "core/IUpdatable.h"
#include "core/Singleton.h"
#include "engine/core/Ref.h"
#include "match/MatchState.h"

namespace eng {
class Node;
}

class BubbleCell;
class BubbleGrid;
class Item;

// The single match in play: it owns the board of the level, decides the board mode, seeds the
// random streams, keeps score, goal and combo, and is ticked at priority 2 while a match exists.
// Items, cells and the screens read it; the turn machine, the shooter and the camera arrive
// with the match tasks (see the SEAM notes in MatchLogic.cpp).
//
//   MatchLogic::Instance().CreateMatchOfLevel(12, 12, {});
//   BubbleGrid* board = MatchLogic::Instance().Grid();
//   MatchLogic::Instance().ClearMatch(true);
class MatchLogic : public Singleton<MatchLogic>, public IUpdatable {
public:
    ~MatchLogic() override;

    // ---- Match lifetime ----

    // Reads the level file and creates the match; false (and nothing built) without a record.
    bool CreateMatchOfLevel(int level, int realLevel, const std::vector<PreGameProp>& boosters);
    // Builds the match of a level record: mode, seed, random groups, the board, goal count,
    // and the tick; the events of match creation are dispatched on the way.
    void CreateMatch(const LevelData& level, const std::vector<PreGameProp>& boosters);
    // Ends the match: tick off, board cleared; forGood (leaving the game scene) also empties the
    // scene roots' cache and the item pools.
    void ClearMatch(bool forGood);
    // The level editor runs the board: random kinds stay placeholders, every cell collider is on.
    void EnterEditor();
    void OnUpdate() override;

    // ---- What items, cells and screens read ----

    // The board of the match; null while no match is in play.
    BubbleGrid* Grid() const { return _grid.get(); }
    LevelMode Mode() const { return _mode; }
    MatchState State() const { return _state; }
    void SetState(MatchState state) { _state = state; }
    bool IsEditorMode() const { return _isEditorMode; }
    // The first row on screen (the camera layout's FirstVisibleRow).
    int FirstShownRow() const;
    // The record of the match; null while no match is in play.
    const LevelData* GetLevelData() const { return _levelData ? &*_levelData : nullptr; }
    // The shooter kinds BubbleRandom1..7 resolve to (entries 0..6), fixed for the match.
    const std::vector<ItemType>& RandomGroup() const { return _randomGroup; }
    int Combo() const { return _combo; }
    int ClearShotCount() const { return _clearShotCount; }
    int Level() const { return _level; }
    int RealLevel() const { return _realLevel; }
    int LevelGrade() const { return _levelGrade; }
    int TargetLeft() const { return _targetLeft; }
    int Score() const { return _score; }
    int Moves() const { return _moves; }
    bool WatchedAddMovesVideo() const { return _watchedAddMovesVideo; }
    bool IsReplaying() const { return _isReplaying; }
    bool IsMovingGhostLine() const { return _isMovingGhostLine; }
    // Parent of the views of falling items: the shooter's "fall_root_trans" (the item root
    // until the shooter exists).
    eng::Node* FallRoot() const;
    // The shooter's transform; null until the shooter exists.
    eng::Node* ShooterNode() const { return _shooterNode.get(); }
    // SEAM (match): _createShooter makes the shooter; until then its maker hands it over here.
    void SetShooter(eng::Node* shooter);

    bool HideLoadingOnStart() const { return _hideLoadingOnStart; }
    void SetHideLoadingOnStart(bool on) { _hideLoadingOnStart = on; }
    bool EnteredBySceneSwitch() const { return _enteredBySceneSwitch; }
    void SetEnteredBySceneSwitch(bool on) { _enteredBySceneSwitch = on; }

    // ---- What items report ----

    void AddScore(int n);
    void SetScore(int score);
    // One elimination in the current turn.
    void CountMatch();
    int MatchCountThisTurn() const { return _matchCount; }
    // Goal progress of a kind (nothing for None); the goal count never goes below 0.
    void OnCollect(BubbleCell* cell, CollectType kind, int n, int extra);
    // Marks the floating groups and, with drop, makes them fall. Called at the end of every
    // board effect.
    void DropFloatingGroups(bool drop);
    void OnBubblesDropped(int count);
    // 0 while the game is not decided.
    int GetResult() const { return _result; }
    // moves = max(0, moves - n); a negative n adds moves.
    void CostMoves(int n, bool refill);
    void RecordShot(ItemType type, int column, int row, int rowCellColumn, int rowCellRow);

    // ---- Shooter tables ----

    // The level's first shooter table, or null.
    const ShootWeightConfig* GetDefaultShootWeightConfig() const;
    // A weighted draw from the default table (first random stream); None, with an error line,
    // without one.
    ItemType GetDefaultRandomItemType() const;

private:
    friend class Singleton<MatchLogic>;
    MatchLogic() = default;

    void _initRandomGroup();
    int _levelSeed() const;

    std::unique_ptr<BubbleGrid> _grid;
    LevelMode _mode = LevelMode::Scroll;
    MatchState _state = MatchState::Start;
    bool _isEditorMode = false;
    std::optional<LevelData> _levelData;
    std::vector<ItemType> _randomGroup;
    int _combo = 1;
    int _matchCount = 0;
    int _clearShotCount = 0;
    int _level = 0;
    int _realLevel = 0;
    int _levelGrade = -1;
    int _targetLeft = 0;
    int _score = 0;
    int _moves = 0;
    int _result = 0;
    bool _watchedAddMovesVideo = false;
    bool _isReplaying = false;
    bool _isMovingGhostLine = false;
    bool _hideLoadingOnStart = true;
    bool _enteredBySceneSwitch = false;
    bool _ticking = false;
    eng::Ref<eng::Node> _shooterNode;
    eng::Ref<eng::Node> _fallRoot;
};
