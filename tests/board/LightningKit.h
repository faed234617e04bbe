#pragma once
// Shared by the rocket plus and lightning tests: levels with stacked cells, a sub item that
// marks its cell chained or carries a sub item the lights care about, and settling the board.
#include <string>
#include <utility>
#include <vector>

#include "board/ItemTraits.h"
#include "board/LevelData.h"
#include "tests/board/BoardTestKit.h"

namespace lightningtest {

using T = ItemType;

// The cell's entry of a level made by KindLevel (parity true).
inline CellData& CellOf(LevelData& level, int column, int row) {
    size_t k = 0;
    for (int r = 0; r < row; ++r) k += static_cast<size_t>(RowCellCount(level.Grid->W, r, true));
    return level.Grid->Cells[k + static_cast<size_t>(column)];
}

inline void AddSub(LevelData& level, int column, int row, ItemType sub) { CellOf(level, column, row).I.push_back(sub); }

class LightsTest : public boardtest::BoardTest {
protected:
    BubbleGrid* Grid() const { return MatchLogic::Instance().Grid(); }
    BubbleCell* Cell(int c, int r) const { return Grid()->GetCell(c, r); }
    ItemType KindAt(int c, int r) const {
        Item* item = Cell(c, r) ? Cell(c, r)->GetItem() : nullptr;
        return item ? item->GetItemType() : ItemType::None;
    }
    // A stand-in sub item of `kind` on the cell's main item (layer from the kind's row): a
    // chain link makes the cell an anchor, any other kind is simply "some other sub item".
    boardtest::Probe* PutSub(int c, int r, ItemType kind) {
        boardtest::Probe* p = MakeProbe(std::string("sub:") + ToString(kind), TraitsOf(kind).Layer);
        p->kind = kind;
        p->passes = TraitsOf(kind).PassesEvents;
        Item* main = Cell(c, r)->GetItem();
        EXPECT_NE(main, nullptr);
        if (main) {
            EXPECT_TRUE(main->AddSubItem(p));
        }
        return p;
    }
    // Steps frames until the board is free again (at most five seconds); false if it is not.
    bool Settle() {
        for (int i = 0; i < 300; ++i) {
            if (Grid()->GetLockCount() == 0 && Grid()->GetFallCount() == 0) return true;
            testenv::Step(1);
        }
        return false;
    }
    int CountKind(ItemType kind) const {
        int n = 0;
        Grid()->ForEachCell([&](BubbleCell* c) {
            if (c->GetItem() && c->GetItem()->GetItemType() == kind) ++n;
        });
        return n;
    }
    int CountItems() const {
        int n = 0;
        Grid()->ForEachCell([&](BubbleCell* c) { n += c->GetItem() ? 1 : 0; });
        return n;
    }
};

}  // namespace lightningtest
