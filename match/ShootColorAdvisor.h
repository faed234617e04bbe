#pragma once
#include <vector>

#include "board/BubbleColor.h"
#include "board/ItemType.h"
#include "board/ShootWeight.h"
#include "core/Singleton.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class BubbleCell;
class BubbleGrid;

// How the advisor helps: the most useful colour, a random useful one, or an unhelpful one.
enum class ShootColorMode : int { Easy = 0, Random = 1, Hard = 2 };

// The next-colour advisor: from a quick survey of where a shot can land and which same-colour
// groups it would meet there (and what would fall with them), it picks the colour of the next
// queue bubble by mode. Instead of tracing real shots it tries 17 aim points around every cell a
// shot could stop in, with a few geometric tests each. A call spans two frames and holds the
// board lock for the first, so the turn machine waits.
//
//   ItemType answer = ItemType::None;
//   co_await ShootColorAdvisor::Instance().ChooseNextColor(ShootColorMode::Easy, config, colours, 2, &answer);
class ShootColorAdvisor : public Singleton<ShootColorAdvisor> {
public:
    // Half the cell radius and nine tenths of it, the aim offsets' two reaches.
    static constexpr float kCellRadius = 0.3925f;
    static constexpr float kCellRadiusSq = 0.15405626f;
    static constexpr float kNeighbourDistance = 0.785f;
    // Cell radius plus the shot's radius: a blocking cell this close to a segment stops it.
    static constexpr float kClearance = 0.5125f;

    // A cell a shot can land in, reached directly (1) or after one side-wall bounce (2).
    struct LandingSpot {
        BubbleCell* cell = nullptr;
        int bounces = 0;
    };
    // A same-colour group next to a landing spot.
    struct ColorCluster {
        std::vector<BubbleCell*> cells;
        std::vector<int> spots;  // adjacent landing spots (indexes), once per neighbouring cell
        BubbleColor color = BubbleColor::None;
        BubbleCell* landing = nullptr;
        int bounces = 0;
        int drops = 0;  // cells that would fall once the group is gone
    };
    struct ColorScore {
        BubbleColor color = BubbleColor::None;
        std::vector<int> clusters;
        int score = 0;
    };

    // Answers the plain bubble kind of the chosen colour, or None (the caller then draws from
    // the level's weights). `allowed` are the bubble kinds of the colours on the board.
    eng::Routine ChooseNextColor(ShootColorMode mode, ShootWeightConfig config, std::vector<ItemType> allowed,
                                 int shotsAhead, ItemType* answer);

    // The steps, open for tests. The landing survey from the first visible row.
    void _guessPositions(BubbleGrid* grid, int firstRow, eng::Vec2 launch, float minAimHeight);
    // 1 when T can be reached straight from the launch and the shot stops in the cell there, 2
    // after one bounce off a side wall, 0 otherwise.
    int _reach(BubbleGrid* grid, BubbleCell* cell, eng::Vec2 target, eng::Vec2 launch, float minAimHeight) const;
    // No shot-blocking cell from the first visible row on lies within kClearance of a-b.
    bool _isClear(BubbleGrid* grid, eng::Vec2 a, eng::Vec2 b) const;
    // A shot arriving at T from `from` stops in the cell: what lies ahead of it is the board's
    // edge or a blocking item.
    static bool _stopsIn(BubbleCell* cell, eng::Vec2 target, eng::Vec2 from);
    void _collectClusters(BubbleGrid* grid, int shotsAhead);
    void _mergeCandidates();
    // Counts what would fall with the cluster's coloured items gone; the board is left exactly
    // as it was (items, cells, colliders and the floating marks).
    void _simDrop(BubbleGrid* grid, ColorCluster& cluster);
    void _scoreColors(bool easy);
    // The chosen colour by mode from the sorted scores; None when the mode's rule leaves none.
    BubbleColor _choose(ShootColorMode mode, const std::vector<ItemType>& allowed, const std::vector<BubbleColor>& queue);

    const std::vector<LandingSpot>& Spots() const { return _spots; }
    // Tests: the clear-path tests cell by cell, without the broad phase (answers must not change).
    void SetBroadPhase(bool on) { _broadPhase = on; }
    const std::vector<ColorCluster>& Clusters() const { return _clusters; }
    const std::vector<ColorScore>& Scores() const { return _scores; }
    int HardStreak() const { return _hardStreak; }
    void SetHardStreak(int n) { _hardStreak = n; }

private:
    friend class Singleton<ShootColorAdvisor>;
    ShootColorAdvisor();

    void _addCluster(BubbleGrid* grid, class Item* item, BubbleColor color, BubbleCell* landing, int bounces,
                     int shotsAhead);
    void _showDebugHints(BubbleColor chosen);

    std::vector<LandingSpot> _spots;
    std::vector<ColorCluster> _clusters;
    std::vector<ColorScore> _scores;
    std::vector<BubbleCell*> _savedCells;
    std::vector<class Item*> _savedItems;
    std::vector<bool> _savedFloating;
    // Dead colours answered in a row in Hard mode; kept for the whole run.
    int _hardStreak = 0;
    int _firstRow = 0;
    // The survey's broad phase: the centres of the shot-blocking cells from the first row on,
    // taken once per survey (the board stands still meanwhile); _isClear tests only those
    // within reach of a segment's bounding box.
    std::vector<eng::Vec2> _blockers;
    bool _blockersValid = false;
    bool _broadPhase = true;
};
