/*
 * Changes the shape of the board for the level editor by adding and removing cells at its edges.
 * Cells come from the pool and go back to it, and those whose place changed are bound again to
 * their column and row. Each edit makes the flat copy stale, because its indices follow the rows.
 * Links and positions are not touched by the resizing, so Relayout and a relink have to follow
 * once W, H and Parity are right.
 */
#include <cstdlib>

#include "board/BubbleGrid.h"
#include "board/Item.h"

void BubbleGrid::ResizeColumns(int n, bool atLeft) {
    if (n == 0) return;
    _flatStale();
    const int c = std::abs(n);
    for (int r = 0; r < RowCount(); ++r) {
        std::vector<BubbleCell*>& row = _rows[r];
        if (n < 0) {
            const int length = static_cast<int>(row.size());
            // Runs from the end so that an erase does not shift the indices still to come. With 5
            // cells and n = -2 at the right, it removes 4 and then 3.
            for (int i = length - 1; i >= 0; --i) {
                if (atLeft ? i < c : i >= length - c) {
                    _cellPool.Push(row[i]);
                    row.erase(row.begin() + i);
                }
            }
        } else {
            for (int k = 0; k < c; ++k) {
                BubbleCell* cell = _cellPool.Pop();
                if (!cell) break;
                if (atLeft) row.insert(row.begin(), cell);
                else row.push_back(cell);
            }
        }
        // Cells added or removed at the left shift the column of all the others, so the whole row
        // is bound again.
        for (int i = 0; i < static_cast<int>(row.size()); ++i) row[i]->Init(this, i, r);
    }
    _width = -1;
}

void BubbleGrid::ResizeRows(int n, bool atTop) {
    if (n == 0) return;
    _flatStale();
    const int c = std::abs(n);
    if (n < 0) {
        const int count = RowCount();
        for (int r = count - 1; r >= 0; --r) {
            if (atTop ? r < c : r >= count - c) {
                for (BubbleCell* cell : _rows[r]) _cellPool.Push(cell);
                _rows.erase(_rows.begin() + r);
            }
        }
    } else {
        for (int k = 0; k < c; ++k) {
            // The stagger goes on across the new rows; a board without rows starts full.
            const std::vector<BubbleCell*>* beside = _rows.empty() ? nullptr : atTop ? &_rows.front() : &_rows.back();
            // The row beside is looked up anew for each added row: with W = 8, two rows added next
            // to a full one get 7 and then 8 cells.
            const int count = beside && static_cast<int>(beside->size()) == W ? W - 1 : W;
            std::vector<BubbleCell*> row;
            row.reserve(W);
            for (int i = 0; i < count; ++i)
                if (BubbleCell* cell = _cellPool.Pop()) row.push_back(cell);
            if (atTop) _rows.insert(_rows.begin(), std::move(row));
            else _rows.push_back(std::move(row));
        }
    }
    for (int r = 0; r < RowCount(); ++r)
        for (int i = 0; i < static_cast<int>(_rows[r].size()); ++i) _rows[r][i]->Init(this, i, r);
    _height = -1;
}

void BubbleGrid::ToggleLastColumn() {
    _flatStale();
    for (int r = 0; r < RowCount(); ++r) {
        std::vector<BubbleCell*>& row = _rows[r];
        if (static_cast<int>(row.size()) == W) {
            if (row.empty()) continue;
            _cellPool.Push(row.back());
            row.pop_back();
        } else if (BubbleCell* cell = _cellPool.Pop()) {
            row.push_back(cell);
            cell->Init(this, static_cast<int>(row.size()) - 1, r);
        }
    }
}

void BubbleGrid::Relayout() {
    _width = -1;
    _height = -1;
    ForEachCell([this](BubbleCell* cell) {
        // Column and Row count the margin, while GetCellPosition expects the level's own
        // coordinates.
        const eng::Vec2 p = GetCellPosition(cell->Column - _margin, cell->Row - _margin);
        cell->SetViewPosition(p.x, p.y);
        if (Item* item = cell->GetItem()) item->UpdatePosition();
    });
}

void BubbleGrid::_unlinkNeighbours(BubbleCell* cell) {
    _flatStale();
    if (!cell) return;
    cell->_leftUp = cell->_rightUp = cell->_left = cell->_right = cell->_leftDown = cell->_rightDown = nullptr;
}
