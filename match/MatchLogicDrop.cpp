// The floating drop of the match: what no longer hangs from the top row or a holding item falls.
#include <algorithm>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "match/BoardCamera.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"

namespace {
// A group hangs on when one of its occupied cells is in row 0, is busy (only while dropping: an
// effect is on its way to it) or carries a holding item (a sub item from the top layer down, or
// the main item).
bool IsHeld(const CellGroup& group, bool drop) {
    for (BubbleCell* cell : group.Cells) {
        Item* item = cell->GetItem();
        if (!item) continue;
        if (drop && cell->IsBusy) return true;
        for (int slot = Item::kSubItemSlots - 1; slot >= 0; --slot)
            if (Item* sub = item->GetSubItem(slot); sub && sub->HoldsGroup()) return true;
        if (item->HoldsGroup() || cell->Row == 0) return true;
    }
    return false;
}
}  // namespace

void MatchLogic::DropFloatingGroups(bool drop) {
    _dropCount = 0;
    _releaseFloatingGroups();
    BubbleGrid* grid = _grid.get();
    if (!grid) return;
    grid->GetConnectedGroups(&_floatingGroups);
    // Multi-cell items already offered a fall in this group: one that stays (its hook said no)
    // keeps all its cells and must not be asked again from another of them.
    std::vector<Item*> offered;
    for (CellGroup* group : _floatingGroups) {
        const bool floating = !IsHeld(*group, drop);
        int topRow = group->Cells.empty() ? 0 : group->Cells.front()->Row;
        for (BubbleCell* cell : group->Cells) {
            cell->SetFloating(floating);
            topRow = std::min(topRow, cell->Row);
        }
        if (floating && drop) {
            offered.clear();
            const int size = static_cast<int>(group->Cells.size());
            for (BubbleCell* cell : group->Cells) {
                Item* item = cell->GetItem();
                if (!item) continue;
                if (item->GetShape() != ItemShape::Cell) {
                    if (std::find(offered.begin(), offered.end(), item) != offered.end()) continue;
                    offered.push_back(item);
                }
                item->Drop(_dropCount, cell->Row - topRow, size);
            }
        }
    }
    _releaseFloatingGroups();
    if (drop && _mode == LevelMode::Ghost) _dropBelowGhostLine();
    OnBubblesDropped(_dropCount);
}

void MatchLogic::_dropBelowGhostLine() {
    BubbleGrid* grid = _grid.get();
    if (!grid) return;
    int16_t counter = 0;
    const int lineRow = BoardCamera::Instance().GhostRow;
    for (int r = grid->RowCount() - 1; r > lineRow; --r)
        for (int c = 0; c < grid->RowLength(r); ++c) {
            BubbleCell* cell = grid->GetCell(c, r);
            if (Item* item = cell ? cell->GetItem() : nullptr) item->Drop(counter, 0, 1);
        }
    OnBubblesDropped(counter);
}
