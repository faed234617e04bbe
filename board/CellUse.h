#pragma once
#include <cstdint>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"

// One use of a cell, for routines that outlive the call that named it: the cell while its
// board lives and the cell was not reset since.
struct CellUse {
    BubbleCell* cell = nullptr;
    BoardToken board;
    uint32_t generation = 0;
    CellUse() = default;
    explicit CellUse(BubbleCell* c) : cell(c), board(c ? c->Grid : nullptr), generation(c ? c->Generation() : 0) {}
    BubbleCell* Get() const {
        return cell && board.Get() && !cell->IsInPool && cell->Generation() == generation ? cell : nullptr;
    }
};
