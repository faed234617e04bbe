#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardLock.h"
#include "board/BubbleColor.h"
#include "board/Item.h"
#include "board/CollectType.h"
#include "board/ItemType.h"
#include "board/LevelData.h"
#include "board/LevelDifficulty.h"
#include "board/LevelMode.h"
#include "core/IUpdatable.h"
#include "core/PropType.h"
#include "core/ResIds.h"
#include "core/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "match/MatchState.h"
#include "match/ShootRecorder.h"
#include "platform/TAProperties.h"
#include "ui/UIId.h"

namespace eng {
class Node;
class SkeletonAnimation;
class SpriteRenderer;
class TextRenderer;
}  // namespace eng

class BubbleCell;
class BubbleGrid;
class CellGroup;
class Item;

// What the level's reports count beside score and goal: boosters fired and charged, swaps,
// clean shots, revives. All 0 (false) for a new match.
struct MatchCounters {
    int BombShots = 0, SameShots = 0, HorizonShots = 0, RocketShots = 0;
    int BombCharged = 0, RocketCharged = 0;
    int BombChargedUses = 0, RocketChargedUses = 0;
    int SwapShots = 0;
    // Boosters fired plus landed bubbles that matched three or more.
    int CleanShots = 0;
    int ShotsTaken = 0;
    int MovesLeftAtWin = 0;
    int AdvisorPicks = 0;
    bool PropVideoTaken = false, GoalVideoTaken = false;
    bool RevivedByVideo = false, RevivedFree = false, RevivedByCoins = false, RevivedByPurchase = false;
};

// The single match in play. It builds a match from a level record (board, mode, seed, grade,
// shooter colours, walls, the shooter object, moves and goal), runs the turn of every shot
// (Play -> Run -> Addition -> AdditionOver -> Play or End), counts score, goal, combo and moves,
// judges the level after each turn (revive offer, game over, win) and tears the match down
// again. Ticked at priority 2 from CreateMatch to ClearMatch, after the shooter.
//
// A turn: the shooter's fire calls SetState(MatchState::Run) and holds the board lock while
// the shot flies; landing hooks and effects hold it while they run. The tick waits for an idle
// board (lock count 0), runs the turn-step hooks (Addition), waits for idle again and starts
// the turn-end routine (AdditionOver): turn-end hooks, floating drop, queue refill, Play, the
// result check, combo and the five-moves warning.
//
//   MatchLogic& match = MatchLogic::Instance();
//   match.CreateMatchOfLevel(12, 12, {PreGameProp::Rocket});
//   match.SetState(MatchState::Run);      // the shooter fires
//   match.RestartMatch({});               // retry (waits for a busy board to settle)
//   match.ClearMatch(true);               // leaving the game scene
class MatchLogic : public Singleton<MatchLogic>, public IUpdatable {
public:
    ~MatchLogic() override;

    // ---- Match lifetime ----

    // Reads the level file and creates the match; false (and nothing built) without a record.
    // The native layer hears of the level's start either way.
    bool CreateMatchOfLevel(int level, int realLevel, const std::vector<PreGameProp>& boosters);
    // Builds the match of a level record with the pre-level boosters; nothing without a record.
    void CreateMatch(const LevelData* level, const std::vector<PreGameProp>& boosters);
    void CreateMatch(const LevelData& level, const std::vector<PreGameProp>& boosters) { CreateMatch(&level, boosters); }
    // Ends the match. A partial clear (retry, next level, the editor's test play) keeps the
    // shooter object, the walls, the fixed seed and the level record; full (leaving the game
    // scene) forgets them and empties the scene roots' cache and the pools.
    void ClearMatch(bool full);
    // Retry of the same level record with new boosters; nothing without a board. While the
    // board is locked or items fall the retry waits and runs once both counts are 0 (a later
    // request meanwhile replaces the boosters); a clear of that match meanwhile drops it.
    void RestartMatch(const std::vector<PreGameProp>& boosters);
    // A retry waits for the board to settle.
    bool IsRestartPending() const;
    // Leaves the level for the home screen; flag: the home screen opens the level popup.
    void QuitToMain(bool flag);
    // The level editor runs the board: random kinds stay placeholders, every cell collider is on.
    void EnterEditor();
    void OnUpdate() override;

    // ---- Level identity ----

    BubbleGrid* Grid() const { return _grid.get(); }
    // The record of the match; kept by a partial clear (the retry reuses it).
    const LevelData* GetLevelData() const { return _levelData ? &*_levelData : nullptr; }
    int Level() const { return _level; }
    int RealLevel() const { return _realLevel; }
    // The editor's test play and the debug replay name the level before they create its match.
    // What a won level records (activity counts, stars, the star box, the day's count, the
    // attribution bracket), committed as one; the victory routine calls it.
    void _recordLevelWin(int stars);
    void SetLevelNumbers(int level, int realLevel) {
        _level = level;
        _realLevel = realLevel;
    }
    bool IsFrontierLevel() const { return _isFrontierLevel; }
    LevelMode Mode() const { return _mode; }
    LevelDifficulty Difficulty() const { return _difficulty; }
    // The difficulty grade 0..10 of this attempt; -1 while no match is in play.
    int Grade() const { return _grade; }
    // The grade of a player grade, the level's DifficultyRate (0 or less: none), the level's
    // failures and its real level: failures ease it, the more the earlier the level.
    static int CalcDifficultyGrade(int playerGrade, int rate, int failures, int realLevel);
    // The tutorial step of this level, 0 when none or completed already.
    int GuideId() const { return _guideId; }
    // The tutorial steps by guide id (match/MatchGuide.cpp): what opens, with which text and
    // bubble position, and whether showing it completes the guide. Ids without a step (0, 9 to
    // 11 and 43 of the level popup, 44, 45, 47, above 50) have the kind None.
    enum class GuideKind : int { None, Sweep, Line, Swap, Gems, Booster, Card };
    struct GuideStep {
        GuideKind Kind = GuideKind::None;
        UIId View = UIId::None;
        const char* Key = "";
        eng::Vec2 BubblePos{};
        MatchPropKind Prop = MatchPropKind::None;
        bool HideOk = false;
        bool Completes = true;
        // The introduction card's picture, "ktv_Guide{Picture}".
        int Picture = 0;
    };
    static GuideStep GuideStepOf(int id);
    // The sweep: an arc of radius 4 above the shooter from 30 degrees left of vertical to 30
    // right and back, 2 s each way. The line: from (-3, 2) to (-3, 5) off the shooter.
    static constexpr float kSweepAngle = 0.5235988f;
    static constexpr float kSweepRadius = 4.0f;
    static constexpr float kHandSeconds = 2.0f;
    static constexpr eng::Vec2 kLineStart{-3, 2};
    static constexpr eng::Vec2 kLineEnd{-3, 5};
    bool IsEditorMode() const { return _isEditorMode; }
    // The pre-level boosters of this match; null after a clear.
    const std::vector<PreGameProp>* PreProps() const { return _preProps ? &*_preProps : nullptr; }
    const std::vector<MatchPropKind>& FreeProps() const { return _freeProps; }
    // The shooter kinds BubbleRandom1..7 resolve to (entries 0..6), fixed for the match.
    const std::vector<ItemType>& RandomColorGroup() const { return _randomColorGroup; }
    // The first row on screen (the camera layout's FirstVisibleRow).
    int FirstVisibleRow() const;

    // Set by the level editor's test play and the debug replay before the match is created.
    bool UseFixedSeed = false;
    int FixedSeed = 0;
    bool IsReplaying = false;
    // The scene switch's loading overlay is up; the start sequence hides it.
    bool HideLoadingOnStart = true;
    // Set by the scene switch after it created the scene's first match.
    bool IsSceneEntryMatch = false;

    // ---- Play state ----

    MatchState State() const { return _state; }
    // The shooter sets Run when it fires; the start sequence and the turn end set Play.
    void SetState(MatchState state) { _state = state; }
    int Moves() const { return _moves; }
    int Score() const { return _score; }
    int MaxScore() const { return _maxScore; }
    CollectType GoalKind() const { return _goalKind; }
    int TargetLeft() const { return _targetLeft; }
    int GoalTotal() const { return _goalTotal; }
    CollectType ActivityKind() const { return _activityKind; }
    int ActivityCount() const { return _activityCount; }
    int TurnEliminations() const { return _turnEliminations; }
    int Combo() const { return _combo; }
    // The turn end raises or resets it; at least 1.
    void SetCombo(int combo) { _combo = combo < 1 ? 1 : combo; }
    int DryTurns() const { return _dryTurns; }
    int ReviveCount() const { return _reviveCount; }
    bool IsWon() const { return _isWon; }
    // Items made to fall by the last floating drop.
    int DropCount() const { return _dropCount; }
    // Game time when the drill clock started (-1 before) and the seconds it allows.
    float DrillStartTime = -1;
    int DrillTimeLimit() const { return _drillTimeLimit; }
    // Game time when play began (the start sequence).
    float StartTime = 0;
    // The in-level video offer's booster; Coin when none.
    PropType GameAdProp = PropType::Coin;
    // The HUD's stop-drill button was pressed.
    bool DrillStopPressed = false;
    MatchCounters Counters;
    ShootRecorder Recorder;
    // The revive offer's extra moves were taken for a rewarded video in this match.
    bool WatchedAddMovesVideo() const { return Counters.RevivedByVideo; }
    // Set by the Ghost-mode walker while it moves the bottom line (fireflies wait meanwhile).
    bool IsMovingGhostLine() const { return _isMovingGhostLine; }
    void SetMovingGhostLine(bool moving) { _isMovingGhostLine = moving; }

    // ---- Board and scene objects ----

    // The shooter's transform; null until the shooter exists.
    eng::Node* Shooter() const { return _shooter.get(); }
    // Tests and benchmarks that build a shooter of their own hand it over here.
    void SetShooter(eng::Node* shooter);
    // Parent of the views of falling items: the shooter's "fall_root_trans" (the item root
    // until the shooter exists).
    eng::Node* FallRoot() const;
    eng::Node* TopLine() const { return _topLine.get(); }
    eng::Node* GhostEnd() const { return _ghostEnd.get(); }
    // The alien of a Ghost level (created by the start sequence), null otherwise.
    Item* Alien() const;
    // The cell the alien stands on; null without an alien.
    BubbleCell* AlienCell() const;
    // The hub of a Rotate board; the hub registers itself.
    Item* RotateHub() const;
    void SetRotateHub(Item* hub);
    // Shows or hides the shooter object (its stand refreshed first when shown).
    void ShowShooter(bool show);
    // The stand of the level's map section (a new layout refreshes it).
    void _refreshShooterStand();
    // The shooter's current bubble changed: every item that cares hears of it.
    void _notifyShooterBubble(Item* current);
    // The shooter character: 0 idle, 1 victory, 2 nervous, 3 greet, 4 cheer.
    void _playBirdAnim(int kind);
    void _playRoleSound(int voice);
    bool IsBirdCheering() const { return _birdCheering; }
    // Ghost levels: one empty row at the bottom and the alien in its first cell.
    void _createAlien();
    void _resetCameraY();

    // ---- Boosters and tutorials ----

    bool IsGuideProp(MatchPropKind kind) const;
    static bool IsGuidePreProp(int guideId, PreGameProp prop);
    bool HasFreeProp(MatchPropKind kind) const;
    void UseFreeProp(MatchPropKind kind);
    void AddPreProp(PreGameProp prop);
    // The HUD has played its part of the level start (or of the drill's end).
    void PrePropDone() { _prePropWait = false; }
    void ComebackDone() { _comebackWait = false; }
    void GameAdDone() { _gameAdWait = false; }
    void DrillOverDone() { _drillOverWait = false; }
    void SkipMovesBonus() { _skipBonus = true; }
    bool IsPrePropWaiting() const { return _prePropWait; }
    bool IsComebackWaiting() const { return _comebackWait; }
    bool IsGameAdWaiting() const { return _gameAdWait; }
    bool IsDrillOverWaiting() const { return _drillOverWait; }
    // In a gold level the HUD counts the gold won here as each gold move lands.
    void AddTargetLeft(int n) { _targetLeft += n; }
    // A booster's energy bar is full: the arrow hint and its one-time tutorial.
    void OnMatchPropFull(MatchPropKind kind);

    // ---- The turn ----

    // Marks the floating groups and, with dropping, makes them fall. Called at the end of every
    // board effect.
    void DropFloatingGroups(bool dropping);
    // Ghost levels: every main item below the ghost line falls (the floating drop and the
    // camera's ghost-line moves call it).
    void _dropBelowGhostLine();
    // A big drop (more than 24) while the level is undecided makes the character cheer.
    void OnBubblesDropped(int count);
    // 1 won, -1 lost, 0 undecided.
    int GetResult() const;
    void Win();
    void GameOver();
    void SetMoves(int n);
    // moves = max(0, moves - n); a negative n adds moves; refill grows the queue back.
    void CostMoves(int n, bool refill);
    void SetScore(int score);
    void AddScore(int n);
    // One elimination in the current turn.
    void CountMatch() { ++_turnEliminations; }
    // Goal and activity progress of a kind (nothing for None); the goal count stays >= 0.
    void OnCollect(BubbleCell* cell, CollectType kind, int n, int extra);
    void RecordShot(ItemType type, int column, int row, int rowCellColumn, int rowCellRow);
    // Replaces the shot records when every entry is a sound record (ParseShootRecord); one bad
    // entry refuses the whole list with an error line and keeps nothing.
    bool SetShootRecords(const std::vector<std::string>& records);
    const std::vector<std::string>& GetShootRecords() const { return Recorder.Records; }
    // The integers of one record: 3 of them, 5 for a line booster (type 10); each a whole
    // 32-bit decimal; a cell's column and row not negative (a rocket's are its aim point); the
    // type a plain colour (1-8) or a booster (9-12). None when the text breaks any of these.
    static std::optional<std::vector<int>> ParseShootRecord(std::string_view record);
    // Plays the recorded level again shot by shot: its seed, its records, the pre-level rocket
    // it had, as a switch to "Game". Refused, with an error line, for a level without a file or
    // records that do not check.
    bool StartReplay(const ShootRecorder& recorder);
    // Fires each record in turn once the last turn ended (started by the start sequence).
    eng::Routine _replayRoutine();
    // The revive offer revived: "dungeon_revive" with the coins spent and how (-1 video,
    // 0 purchase, 1 coins, 2 ticket or grant, 3 free without a video).
    void TrackRevive(int coins, int kind);

    // ---- Shooter tables ----

    // The level's first shooter table, or null.
    const ShootWeightConfig* GetDefaultShootWeightConfig() const;
    // A weighted draw from the default table (first random stream); None, with an error line,
    // without one.
    ItemType GetDefaultRandomItemType() const;

    // ---- Routines (each answers a new routine; the caller runs it on a RoutineTask) ----

    // The level start sequence: it leaves Start for Play at its end.
    eng::Routine _startRoutine();
    // Tests that start play themselves: the running start routine ends at its next step and
    // the shooter it hid shows again.
    void SkipStartSequence();
    eng::Routine _turnEndRoutine();
    eng::Routine _victoryRoutine();
    // The three wins: a drill's (stop button, the character's show, GameVictory), a gold level's
    // (moves into gold, Victory with the gold) and every other (board drop, moves bonus, stars
    // and records, GetBankCoin after a first star on a level past 14, Victory).
    eng::Routine _drillVictoryRoutine();
    eng::Routine _goldVictoryRoutine();
    eng::Routine _levelVictoryRoutine();
    // Every move left is thrown from the shooter as a bubble worth kBonusScore, the first frame
    // one and each later frame two; a skip tap converts the rest at once.
    eng::Routine _movesBonusRoutine();
    // Every move left flies to the goal as one gold (the HUD counts them as they land).
    eng::Routine _goldMovesRoutine();
    // Waits while the HUD still plays star gains (at once without a HUD).
    eng::Routine _waitStarAnim();
    static constexpr int kBonusScore = 500;
    // Steps of the level start that hand a grant to the HUD: each sets its wait flag, sends its
    // event and waits, with no time limit, for the HUD's done call. Comeback bubbles only while
    // some are stored; the video booster only when one was granted (not Coin).
    // The steps of the level start that open a screen and wait for it to close: the goal
    // banner; the difficult-level gift (a hard frontier level); the in-level video booster
    // (past level 20, after a failure, with a video ready and the banner's video not taken),
    // then its grant on the HUD; the level's tutorial step (match/MatchGuide.cpp).
    eng::Routine _goalBannerRoutine();
    eng::Routine _difficultOfferRoutine();
    eng::Routine _gameAdOfferRoutine();
    eng::Routine _guideRoutine();
    // One highlight over the HUD's button of a booster: tapping it loads the booster for free
    // (costing a move only with a full bar). Ends without showing anything when the HUD or the
    // button is missing.
    eng::Routine _boosterGuideRoutine(MatchPropKind kind, std::string key, bool hideOk);
    // The booster step of a bar that filled in play (guides 12 and 13): shown once the turn is
    // over, so that its tap can load the booster; nothing when the level ended first.
    eng::Routine _fullBarGuideRoutine(MatchPropKind kind);
    eng::Routine _comebackRoutine();
    eng::Routine _prePropRoutine();
    eng::Routine _gameAdRewardRoutine(PropType granted);

    // ---- Activity progress (the season tracks and the collect activity) ----

    void _settleActivityProgress();
    void _addCollectActivityProgress();
    void _addSeasonMedals();

private:
    friend class Singleton<MatchLogic>;
    MatchLogic();

    void _initRandomGroup();
    int _calcDifficultyGrade(int rate) const;
    int _levelSeed() const;
    void _createWalls();
    void _createTopLine();
    void _createGhostEnd();
    void _createShooter();
    void _playVictoryBirdEffect();
    void _refreshMovesText();
    void _releaseFloatingGroups();
    void _onShotResolved();
    void _checkResult();
    void _checkDrillResult();
    void _restartNow(const std::vector<PreGameProp>& boosters);
    eng::Routine _pendingRestartRoutine(BoardToken board);
    // A level whose queue can get no bubble at all (no scripted bubble, no colour to pick) ends
    // as failed, without the revive offer, instead of waiting for a shot that never comes.
    bool _isShooterStarved() const;
    void _checkShooterStarved();
    void _closeGuideOk();
    // The properties of "enter_dungeon" (the start sequence).
    TAProperties _enterPayload() const;
    // The properties of "dungeon_completed": the level's result and the stars.
    TAProperties _completedPayload(int stars) const;
    TAProperties _resultPayload() const;
    struct BonusThrows;
    void _throwBonusBubble(const std::shared_ptr<BonusThrows>& throws);
    TAProperties _failPayload() const;
    TAProperties _revivePayload(int coins, int kind) const;
    TAProperties _playDataPayload() const;

    std::unique_ptr<BubbleGrid> _grid;
    std::optional<LevelData> _levelData;
    // The board a retry waits for (0: none) and the boosters it brings.
    uint64_t _restartBoard = 0;
    std::vector<PreGameProp> _restartBoosters;
    int _level = 0;
    int _realLevel = 0;
    bool _isFrontierLevel = false;
    LevelMode _mode = LevelMode::None;
    LevelDifficulty _difficulty = LevelDifficulty::Normal;
    int _grade = -1;
    int _guideId = 0;
    bool _isEditorMode = false;
    std::optional<std::vector<PreGameProp>> _preProps;
    std::vector<MatchPropKind> _freeProps;
    std::vector<ItemType> _randomColorGroup;

    MatchState _state = MatchState::Start;
    int _moves = -1;
    int _score = -1;
    int _maxScore = 0;
    CollectType _goalKind = CollectType::None;
    int _targetLeft = 0;
    int _goalTotal = 0;
    CollectType _activityKind = CollectType::Bubble;
    int _activityCount = 0;
    int _turnEliminations = 0;
    int _combo = 1;
    int _dryTurns = 0;
    int _reviveCount = 0;
    bool _isWon = false;
    int _drillTimeLimit = 0;
    bool _fiveMovesWarned = false;
    bool _isMovingGhostLine = false;
    bool _ticking = false;

    eng::Ref<eng::Node> _shooter;
    eng::Ref<eng::Node> _shooterEffect;
    eng::Ref<eng::SpriteRenderer> _shooterEffectSprite;
    eng::Ref<eng::TextRenderer> _movesText;
    std::vector<eng::Ref<eng::TextRenderer>> _movesTextLayers;
    eng::Ref<eng::Node> _movesInfinite;
    eng::Ref<eng::Node> _fallRoot;
    eng::Ref<eng::SkeletonAnimation> _bird;
    eng::Ref<eng::Node> _supports[3];
    eng::Ref<eng::Node> _victoryBirdEffect;
    eng::Ref<eng::Node> _topLine;
    eng::Ref<eng::Node> _ghostEnd;
    // Tokens: a recycled alien or hub reads as none.
    ItemToken _alien;
    ItemToken _rotateHub;
    // The floating drop's groups of the current pass, and its shared sorting counter.
    std::vector<CellGroup*> _floatingGroups;
    int16_t _dropCount = 0;
    bool _birdCheering = false;
    int _roleSound = -1;

    bool _startSkipped = false;
    bool _prePropWait = false;
    bool _comebackWait = false;
    bool _gameAdWait = false;
    bool _drillOverWait = false;
    bool _skipBonus = false;
};
