/*
 * Builds the hex board of a match, answers where its cells are and retires it. Init takes the
 * sizes from the level, appends rows from the top down and then loads the level's cells into them.
 * Each cell is linked as it is placed, so the rows above it and the cells to its left must already
 * stand. Every board is also listed while it exists, which lets a kept generation number be turned
 * back into a board or into null.
 */
#include "board/BubbleGrid.h"

#include <algorithm>

#include "board/BubbleCellView.h"
#include "core/ZLog.h"
#include "match/MatchLogic.h"

namespace {
// The boards alive now. Never freed, so that a token checked while the process ends (a routine
// frame destroyed late) still reads valid memory.
std::vector<BubbleGrid*>& LiveBoards() {
    static auto* boards = new std::vector<BubbleGrid*>();
    return *boards;
}
uint64_t g_nextGeneration = 1;
}  // namespace

BubbleGrid::BubbleGrid() : _generation(g_nextGeneration++) { LiveBoards().push_back(this); }

BubbleGrid::~BubbleGrid() {
    auto& live = LiveBoards();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The match clears a board before it lets it go; the pool then frees the cells, whose views
    // go with them.
}

BubbleGrid* BubbleGrid::FromGeneration(uint64_t generation) {
    if (generation == 0) return nullptr;
    // The number is looked up among the live boards instead of through a kept pointer, so a token
    // of a destroyed board just finds no match.
    for (BubbleGrid* g : LiveBoards())
        if (g->_generation == generation) return g->_cleared ? nullptr : g;
    return nullptr;
}

void BubbleGrid::Init(const GridData* data) {
    if (!data) {
        ZLog::Error("BubbleGrid.Init failed, data is null");
        return;
    }
    W = data->W;
    H = data->H;
    if (W <= 0 || H <= 0) {
        ZLog::ErrorFormat("BubbleGrid.Init failed, invalid w {0} or h {1}", W, H);
        return;
    }
    // With the copy stale, the _addRow calls below skip extending it, and the first search builds
    // it once for all rows.
    _flatStale();
    const bool rotate = MatchLogic::Instance().Mode() == LevelMode::Rotate;
    _margin = rotate ? kRotateMargin : 0;
    Parity = data->Parity;
    _rows.reserve(H + 2 * _margin);
    for (int i = 0; i < H + 2 * _margin; ++i) _addRow(rotate);

    // Level cells row by row, left to right, as the level file lists them.
    size_t index = 0;
    for (int r = 0; r < H; ++r) {
        int count = RowCellCount(W, r, Parity);
        for (int c = 0; c < count; ++c, ++index) {
            // Cell data that ends early is accepted: the remaining cells stay as _addRow made
            // them.
            if (index >= data->Cells.size()) return;
            if (BubbleCell* cell = GetCell(c + _margin, r + _margin)) cell->LoadCellData(&data->Cells[index]);
        }
    }
}

void BubbleGrid::_addRow(bool withMargin) {
    const int m = withMargin ? kRotateMargin : 0;
    const int row = RowCount();
    const int capacity = W + 2 * m;
    // The margin of 10 is even, so board row r + 10 is short exactly when level row r is, and the
    // count here agrees with the position worked out from row - m.
    const int count = IsShortRow(row) ? capacity - 1 : capacity;
    _rows.emplace_back();
    _rows.back().reserve(capacity);
    _height = -1;
    for (int k = 0; k < count; ++k) {
        BubbleCell* cell = _cellPool.Pop();
        if (!cell) break;
        cell->Init(this, k, row);
        _rows[row].push_back(cell);
        _link(cell);
        eng::Vec2 p = GetCellPosition(k - m, row - m);
        cell->SetViewPosition(p.x, p.y);
    }
    // Rows are added in play (the camera, the advisor): the flat copy grows by the row.
    if (_flatValid) _extendFlat();
}

void BubbleGrid::_linkNeighbours(BubbleCell* cell) {
    _flatStale();
    _link(cell);
}

void BubbleGrid::_link(BubbleCell* cell) {
    if (!cell) return;
    const int c = cell->Column, r = cell->Row;
    // A short row sits half a cell to the right: its cell 3 touches cells 3 and 4 above, while
    // cell 3 of a full row touches 2 and 3.
    BubbleCell* leftUp = IsShortRow(r) ? GetCell(c, r - 1) : GetCell(c - 1, r - 1);
    BubbleCell* rightUp = IsShortRow(r) ? GetCell(c + 1, r - 1) : GetCell(c, r - 1);
    BubbleCell* left = GetCell(c - 1, r);
    cell->_leftUp = leftUp;
    cell->_rightUp = rightUp;
    cell->_left = left;
    if (leftUp) leftUp->_rightDown = cell;
    if (rightUp) rightUp->_leftDown = cell;
    if (left) left->_right = cell;
}

void BubbleGrid::Clear(bool dropPool) {
    _lockCount = 0;
    _fallCount = 0;
    _collectFlyCount = 0;
    // From here FromGeneration gives null for this board, though it stays listed until it is
    // destroyed.
    _cleared = true;
    _flatStale();
    for (auto& row : _rows)
        for (BubbleCell* cell : row) _cellPool.Push(cell);
    if (dropPool) _cellPool.Clear();
}

BubbleCell* BubbleGrid::GetCell(int column, int row) const {
    if (row < 0 || row >= RowCount()) return nullptr;
    const auto& cells = _rows[row];
    if (column < 0 || column >= static_cast<int>(cells.size())) return nullptr;
    return cells[column];
}

int BubbleGrid::RowLength(int row) const {
    return row >= 0 && row < RowCount() ? static_cast<int>(_rows[row].size()) : 0;
}

eng::Vec2 BubbleGrid::GetCellPosition(int column, int row) const {
    const float shift = IsShortRow(row) ? 0.5f : 0.0f;
    // With W = 10, column 0 of a full row lies at 0.3925 - 3.925 = -3.5325, and of a short row at
    // -3.14.
    return {(column + 0.5f + shift) * kCellSize - W * kCellSize / 2, GetRowY(row)};
}

float BubbleGrid::GetRowY(int row) const { return (row * kRowFactor + 0.5f) * -kCellSize; }

float BubbleGrid::GetWidth() {
    if (_width < 0) _width = W * kCellSize;
    return _width;
}

float BubbleGrid::GetHeight() {
    // Rows overlap, so only the first adds a full cell: H = 3 gives (2 * 0.866 + 1) * 0.785, about
    // 2.14.
    if (_height < 0) _height = ((H - 1) * kRowFactor + 1) * kCellSize;
    return _height;
}

void BubbleGrid::ForEachCell(const std::function<void(BubbleCell*)>& action) const {
    if (!action) return;
    for (const auto& row : _rows)
        for (BubbleCell* cell : row)
            if (cell) action(cell);
}
