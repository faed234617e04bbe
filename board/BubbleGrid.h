#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "board/BubbleCell.h"
#include "board/LevelData.h"
#include "core/PoolStack.h"
#include "engine/core/Math.h"

class Item;

// The board of one match: rows of hex cells, top row first, each row left to right. Row r is
// short (one cell less, shifted right by half a cell) when r % 2 == Parity, negative rows
// included. Positions are local to the scene's grid root, y up, the top edge of row 0 at y 0.
// A rotating board has a margin of 10 rows above and below and 10 columns at each side: the
// level's cell (c, r) is the board's cell (c + 10, r + 10).
//
// The match builds one board per match (Init) and clears it at the match's end; a cleared board
// is not used again. Routines that outlive a call keep the board's Generation (see BoardLock.h).
class BubbleGrid {
public:
    static constexpr float kCellSize = 0.785f;     // a bubble's diameter
    static constexpr float kCellRadius = 0.3925f;
    static constexpr float kRowFactor = 0.8660254f;  // rows are kCellSize * kRowFactor apart
    static constexpr int kRotateMargin = 10;

    BubbleGrid();
    ~BubbleGrid();
    BubbleGrid(const BubbleGrid&) = delete;
    BubbleGrid& operator=(const BubbleGrid&) = delete;

    int W = 0;            // cells of a full row
    int H = 0;            // rows of the level (a rotating board's margins not counted)
    bool Parity = false;  // row r is short when r % 2 == Parity

    // Builds the board from the level's grid in the match's mode (MatchLogic::Mode).
    void Init(const GridData* data);
    // Counters to 0, every cell back to the pool (forgotten by it with dropPool). Ends the
    // board's generation.
    void Clear(bool dropPool);

    // Null outside the board.
    BubbleCell* GetCell(int column, int row) const;
    // column + row * W: the base of the items' sorting order.
    int GetCellIndex(int column, int row) const { return column + row * W; }
    // Centre of the level's cell (column, row); on a rotating board subtract the margin first.
    eng::Vec2 GetCellPosition(int column, int row) const;
    float GetRowY(int row) const;
    float GetWidth();
    float GetHeight();
    bool IsShortRow(int row) const { return ::IsShortRow(row, Parity); }
    int RowCount() const { return static_cast<int>(_rows.size()); }
    int RowLength(int row) const;
    // 10 on a rotating board, else 0.
    int Margin() const { return _margin; }
    // Every cell, row by row from the top, left to right; a null action does nothing.
    void ForEachCell(const std::function<void(BubbleCell*)>& action) const;

    // Appends a row at the bottom (with the rotating board's side margins when withMargin).
    void _addRow(bool withMargin);
    // Links the cell to its upper and left neighbours, both ways.
    void _linkNeighbours(BubbleCell* cell);

    // ---- Busy counters: raising adds 1, lowering never goes below 0 ----
    // Lock: something is changing the board (effects, falls, flights); the match moves its turn
    // on only at 0. Pair every Lock with one Unlock on every path (BoardLock does).
    void Lock() { ++_lockCount; }
    void Unlock() { _lockCount = _lockCount > 0 ? _lockCount - 1 : 0; }
    void BeginFall() { ++_fallCount; }
    void EndFall() { _fallCount = _fallCount > 0 ? _fallCount - 1 : 0; }
    void BeginCollectFly() { ++_collectFlyCount; }
    void EndCollectFly() { _collectFlyCount = _collectFlyCount > 0 ? _collectFlyCount - 1 : 0; }
    int GetLockCount() const { return _lockCount; }
    int GetFallCount() const { return _fallCount; }
    int GetCollectFlyCount() const { return _collectFlyCount; }

    // ---- Generation token ----
    // Unique per board for the run; 0 is never used.
    uint64_t Generation() const { return _generation; }
    bool IsCleared() const { return _cleared; }
    // The board of that generation while it exists and is not cleared; null otherwise (also
    // for 0). Never touches a freed board.
    static BubbleGrid* FromGeneration(uint64_t generation);

private:
    std::vector<std::vector<BubbleCell*>> _rows;
    float _width = -1;
    float _height = -1;
    PoolStack<BubbleCell> _cellPool;
    // Scratch lists of the board searches.
    std::vector<BubbleCell*> _visited;
    std::vector<Item*> _wave, _nextWave;
    std::vector<Item*> _locks;
    int _lockCount = 0;
    int _fallCount = 0;
    int _collectFlyCount = 0;
    int _margin = 0;
    uint64_t _generation = 0;
    bool _cleared = false;
};
