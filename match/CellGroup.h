#pragma once
#include <algorithm>
#include <vector>

#include "core/Pooled.h"

class BubbleCell;
class Item;

// The pooled record every board search fills and hands back: the items and the cells it found,
// in the order it met them. Whoever receives one gives it back with CellGroup::Release.
//
//   CellGroup* group = grid->GetMatchGroup(shot, filter);
//   for (Item* item : group->Items) ...;
//   CellGroup::Release(group);
class CellGroup : public Pooled<CellGroup> {
public:
    CellGroup() {
        Items.reserve(10);
        Cells.reserve(10);
    }

    std::vector<Item*> Items;
    std::vector<BubbleCell*> Cells;

    // Appends the item unless it is null or already there.
    void AddItem(Item* item) {
        if (item && !ContainsItem(item)) Items.push_back(item);
    }
    bool ContainsItem(const Item* item) const { return std::find(Items.begin(), Items.end(), item) != Items.end(); }
    bool ContainsCell(const BubbleCell* cell) const { return std::find(Cells.begin(), Cells.end(), cell) != Cells.end(); }

    void OnClear() override {
        Items.clear();
        Cells.clear();
    }
};
