#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "board/BubbleCell.h"
#include "board/CollectType.h"
#include "board/ItemScope.h"
#include "board/ItemType.h"
#include "board/LevelData.h"
#include "core/PoolStack.h"
#include "engine/core/Math.h"

class Item;
class CellGroup;

// Filters of the board searches; an empty one accepts everything.
using GetCellGroupChecker = std::function<bool(BubbleCell*)>;
using GetGroupCheck = std::function<bool(Item*)>;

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

    // ---- Edits of the level editor's board (BubbleGridEdit.cpp) ----
    // They change the rows and re-bind the cells only: W, H, Parity, the links and the
    // positions are the editor's to update afterwards (then Relayout and a relink).
    // n > 0 adds n empty cells at the start (atLeft) or end of every row; n < 0 removes -n
    // there, with their items.
    void ResizeColumns(int n, bool atLeft);
    // n > 0 adds n rows at the top or bottom, each of the other kind than the row it joins
    // (W - 1 cells beside a full row, else W); n < 0 removes -n whole rows there.
    void ResizeRows(int n, bool atTop);
    // Full rows lose their last cell, short rows gain one: full and short rows swap.
    void ToggleLastColumn();
    // Every cell's view and main item moved to the cell's place.
    void Relayout();

    // Appends a row at the bottom (with the rotating board's side margins when withMargin).
    void _addRow(bool withMargin);
    // Links the cell to its upper and left neighbours, both ways.
    void _linkNeighbours(BubbleCell* cell);
    void _link(BubbleCell* cell);  // the same, the flat copy left as it is (_addRow extends it)
    // Clears the cell's six links (the editor's relink starts from none).
    void _unlinkNeighbours(BubbleCell* cell);

    // ---- Searches (BubbleGridSearch.cpp) ----
    // Every search walks neighbours in HexDir order and hands back pooled groups that the
    // caller releases. They share the board's scratch state, so none may run inside the filter
    // or action of another.

    // The items of the board; a multi-cell item once, at its own cell. With Both, a cell's sub
    // items (layer 4 down) come before its main item.
    void ForEachItem(const std::function<void(Item*)>& action, ItemScope scope) const;
    // The goal count of a level: H for Alien, else the items (main and sub) of that goal kind,
    // clone bubbles not counted.
    int CountGoalItems(CollectType type) const;
    // Breadth first from `start`, wave by wave: the accepted items in the order reached, each
    // with its wave in _waveIndex. A cell is visited once whether or not its item passed, so a
    // rejected item blocks the fill on every side.
    CellGroup* GetMatchGroup(Item* start, const GetGroupCheck& filter);
    // Depth first from `item` into the group's items (_waveIndex = depth); the caller clears
    // the visited marks (GetGroup does).
    void FillItems(CellGroup* group, Item* item, int depth, const GetGroupCheck& filter);
    CellGroup* GetGroup(Item* start, const GetGroupCheck& filter);
    // Depth first from `cell` into the group's cells; a rejected cell stays visited.
    void FillCells(CellGroup* group, BubbleCell* cell, const GetCellGroupChecker& checker);
    // The groups of edge-connected cells whose main items are connectable (the floating test);
    // non-connectable items split groups and belong to none.
    void GetConnectedGroups(std::vector<CellGroup*>* out);
    // One group per chain lock: the lock and the links of its family that touch it, items and
    // their parents' cells in parallel lists.
    void GetChainGroups(std::vector<CellGroup*>* out);
    // Sets the link flags of every chain piece that reaches a lock (the rest keep theirs):
    // neighbours of one group are linked when the direction lies on the axis of either, and in
    // every direction when both are horizontal (or locks). Once per match, after the board is
    // built; links are not recomputed in play.
    void UpdateChainLinks();
    // The same rule for one chain piece against every neighbour carrying a chain piece; false
    // for no chain piece, one without a cell or one whose cell this pass saw already (the
    // caller clears the visited marks before a pass).
    bool UpdateChainLinksOf(Item* chain);
    // Whether two chain pieces of these slants, neighbours in direction `dir`, are linked.
    static bool ChainLinked(int slant, int otherSlant, HexDir dir);
    // A walk for an alien from its cell to the top-most empty cell it can reach; empty when
    // there is none (logged).
    CellGroup* GetAlienPath(BubbleCell* from);
    // A walk over empty cells from `from` to `to`, appended to `path`, first neighbour first
    // with backtracking. False, and `path` unchanged, when `to` cannot be reached.
    bool FindEmptyPath(std::vector<BubbleCell*>& path, BubbleCell* from, BubbleCell* to);
    // A random visible plain bubble's cell (not busy, no sub items), or null; first random stream.
    BubbleCell* GetRandomBubbleCell();
    // The visible cells the checker accepts, in cell order.
    CellGroup* FindCells(const GetCellGroupChecker& checker);
    // The visible cells, not busy, whose main item has no blocking sub item and is of the colour
    // (half colours do not count).
    CellGroup* GetCellsOfColor(BubbleColor color);
    // The plain bubble kinds of the colours (half colours too) on the visible board, each once,
    // in the order met.
    void CollectBoardColors(std::vector<ItemType>* out);
    // The last row holding a main item + 1; 0 for an empty board.
    int GetUsedRows() const;

    // The first row the searches that say "visible" start at (0 at least).
    int _firstSearchRow() const;
    // Visit marks of the searches: clearing is one increment, so a search costs no more than
    // the cells it touches.
    void _clearVisited();
    bool _isVisited(const BubbleCell* cell) const { return cell->_searchMark == _visitStamp; }
    void _markVisited(BubbleCell* cell) { cell->_searchMark = _visitStamp; }

    // ---- The searches' flat copy of the board ----
    // Whole-board walks (the connected groups, the monkey's hang cell) read each cell's six
    // neighbours as indices and its main item's two facts from one contiguous array, instead of
    // chasing cells spread over the heap and asking every item through two virtual calls: the
    // walk then waits on no cache miss or mispredicted call per cell. Entries are row by row,
    // cells in row order (the order of _rows). The copy is made at the first walk after the rows
    // or the links change; an item entering or leaving a cell updates its entry
    // (BubbleCell::_setItem), so connectable is the item's answer when it took the cell.
    struct FlatCell {
        static constexpr uint8_t kOccupied = 1;     // a main item
        static constexpr uint8_t kConnectable = 2;  // a main item that IsConnectable
        int32_t Next[6];   // neighbour indices in kHexDirs order, -1 for none
        uint32_t Mark;     // the flat fill's stamp
        uint8_t Flags;
    };
    // The copy, made now when it is out of date.
    std::span<const FlatCell> _flatCells();
    BubbleCell* _flatCell(int index) const { return _flatOf[static_cast<size_t>(index)]; }
    // The index of row r's first entry; RowCount() gives the end of the copy.
    int _flatRowStart(int row) const { return _flatRowBegin[static_cast<size_t>(row)]; }
    // The cell's entry in a current copy, or -1.
    int _flatIndexOf(const BubbleCell* cell) const {
        const int k = cell ? cell->_flatIndex : -1;
        return k >= 0 && k < static_cast<int>(_flatOf.size()) && _flatOf[static_cast<size_t>(k)] == cell ? k : -1;
    }
    // The cell's main item changed (cells of this board only).
    void _noteItemOf(BubbleCell* cell);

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
    // Scratch state of the board searches: the visit stamp of the cells' marks, the waves of
    // the match search, the locks of the chain search and the frames of the depth-first fills.
    uint32_t _visitStamp = 1;
    std::vector<Item*> _wave, _nextWave;
    std::vector<Item*> _locks;
    std::vector<std::pair<BubbleCell*, int>> _fillStack;
    // The flat copy (above): its entries, their cells, each row's first index (one past the
    // last row at the end), the fill's stamp and frames; stale after any change of rows or links.
    void _buildFlat();
    // Entry `index`'s links and flags from its cell.
    void _linkFlat(int index);
    // _addRow's new row appended to a current copy.
    void _extendFlat();
    void _flatStale() { _flatValid = false; }
    std::vector<FlatCell> _flat;
    std::vector<BubbleCell*> _flatOf;
    std::vector<int> _flatRowBegin;
    std::vector<std::pair<int, int>> _flatStack;
    uint32_t _flatStamp = 0;
    bool _flatValid = false;
    int _lockCount = 0;
    int _fallCount = 0;
    int _collectFlyCount = 0;
    int _margin = 0;
    uint64_t _generation = 0;
    bool _cleared = false;
};
