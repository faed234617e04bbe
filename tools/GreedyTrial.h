#pragma once
// What one shot of the greedy player would do from a landing cell: the goal items it collects
// (beside the landing cell, in the group it pops, in the part that would fall, the alien's climb
// on a Ghost board), the group it joins and what would fall. The simulated player aims where the
// trial is best; the fall is judged as the game's floating drop judges it
// (match/MatchLogicDrop.cpp).
#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "items/BubbleItem.h"
#include "items/GoalObjectItems.h"
#include "match/MatchLogic.h"

namespace greedy {

struct Trial {
    // Goal progress in halves: 2 for each goal item collected, 1 for a hit that leaves a goal
    // item one touch from free (the dragon's first).
    int goal = 0;
    int group = 0;  // the same-colour group the shot joins, itself included
    int drops = 0;  // the connectable items that would fall
};

// A set of the board's cells: a flag per row and column, the members in the order they came
// (the trials flood the whole board once per landing cell; a tree set cost most of a sweep).
class CellSet {
public:
    explicit CellSet(const BubbleGrid& grid) {
        for (int row = 0; row < grid.RowCount(); ++row) _stride = std::max(_stride, static_cast<size_t>(grid.RowLength(row)));
        _in.assign(static_cast<size_t>(_stride) * grid.RowCount(), 0);
    }
    bool insert(BubbleCell* c) {
        const size_t k = _key(c);
        if (k >= _in.size()) _in.resize(k + 1, 0);
        if (_in[k]) return false;
        _in[k] = 1;
        _cells.push_back(c);
        return true;
    }
    bool count(BubbleCell* c) const {
        const size_t k = _key(c);
        return k < _in.size() && _in[k];
    }
    size_t size() const { return _cells.size(); }
    bool empty() const { return _cells.empty(); }
    auto begin() const { return _cells.begin(); }
    auto end() const { return _cells.end(); }

private:
    size_t _key(const BubbleCell* c) const {
        return static_cast<size_t>(std::max(0, c->Row)) * _stride + static_cast<size_t>(std::max(0, c->Column));
    }
    size_t _stride = 1;
    std::vector<uint8_t> _in;
    std::vector<BubbleCell*> _cells;
};

// The hold of the game's drop: a group hangs on through a top-row cell, a busy cell or a holding
// main or sub item.
inline bool Holds(BubbleCell* cell) {
    Item* item = cell->GetItem();
    if (!item) return false;
    if (cell->Row == 0 || cell->IsBusy || item->HoldsGroup()) return true;
    for (int slot = Item::kSubItemSlots - 1; slot >= 1; --slot)
        if (Item* sub = item->GetSubItem(slot); sub && sub->HoldsGroup()) return true;
    return false;
}

// A landed shot beside the item takes it (and is itself taken) a frame later: -1 no, 0 the shot
// goes but the item only takes a hit, 1 both go.
inline int TouchTakes(Item* item) {
    if (!item || item->HasBlockingSubItem()) return -1;
    if (dynamic_cast<RoleCagedItem*>(item)) return -1;
    if (dynamic_cast<RoleItem*>(item) || dynamic_cast<DiamondItem*>(item) || dynamic_cast<GoldItem*>(item)) return 1;
    if (auto* dragon = dynamic_cast<DragonItem*>(item)) return dragon->HitsLeft() <= 1 ? 1 : 0;
    return -1;
}

// The highest row the alien reaches through the cells `open` lets it pass, from its own cell
// (or the first open neighbour of it, as its walk starts); -1 without an alien.
template <class Open>
int AlienTopRow(Open&& open) {
    BubbleCell* from = MatchLogic::Instance().AlienCell();
    const BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!from || !grid) return -1;
    BubbleCell* first = from;
    if (!open(from)) {
        first = nullptr;
        for (HexDir dir : kHexDirs)
            if (BubbleCell* n = from->GetNeighbour(dir); n && open(n)) {
                first = n;
                break;
            }
    }
    if (!first) return from->Row;
    int top = first->Row;
    CellSet seen(*grid);
    seen.insert(first);
    std::vector<BubbleCell*> todo{first};
    while (!todo.empty()) {
        BubbleCell* c = todo.back();
        todo.pop_back();
        top = std::min(top, c->Row);
        c->ForEachNeighbour([&](BubbleCell* n) {
            if (n && open(n) && seen.insert(n)) todo.push_back(n);
        });
    }
    return top;
}

// The trial of a bubble of `color` landing in `target` on the match's board, weighed for the
// level's goal `goal` (None or Bubble: no goal items).
inline Trial Evaluate(BubbleCell* target, BubbleColor color, CollectType goal) {
    Trial t;
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid || !target || color == BubbleColor::None) return t;
    CellSet popped(*grid);
    popped.insert(target);
    std::vector<BubbleCell*> todo{target};
    while (!todo.empty()) {
        BubbleCell* c = todo.back();
        todo.pop_back();
        c->ForEachNeighbour([&](BubbleCell* n) {
            Item* item = n ? n->GetItem() : nullptr;
            // The landing match's own filter: halves, gems and eggs join as the game counts them.
            if (!item || !BubbleItem::MatchesColor(item, color) || popped.count(n)) return;
            popped.insert(n);
            todo.push_back(n);
        });
    }
    t.group = static_cast<int>(popped.size());

    const bool weigh = goal != CollectType::None && goal != CollectType::Bubble;
    std::set<Item*> collected;
    auto collect = [&](Item* item) {
        if (weigh && item && item->GetCollectType() == goal) collected.insert(item);
    };
    CellSet removed(*grid);
    if (t.group >= 3)
        for (BubbleCell* c : popped) {
            removed.insert(c);
            collect(c->GetItem());
        }
    // The touch collectors beside the landing cell.
    bool shotTaken = false;
    target->ForEachNeighbour([&](BubbleCell* n) {
        Item* item = n ? n->GetItem() : nullptr;
        if (!item || removed.count(n)) return;
        const int takes = TouchTakes(item);
        if (takes < 0) return;
        shotTaken = true;
        if (takes == 0) {
            if (weigh && item->GetCollectType() == goal) ++t.goal;
            return;
        }
        removed.insert(n);
        collect(item);
    });
    if (shotTaken) removed.insert(target);

    CellSet fallen(*grid);
    if (!removed.empty()) {
        // What stays: the connected groups (of connectable items that are not taken) with a hold,
        // filled over the board's flat copy (cells in board order, neighbours in HexDir order).
        using Flat = BubbleGrid::FlatCell;
        const std::span<const Flat> flat = grid->_flatCells();
        const int count = static_cast<int>(flat.size());
        std::vector<uint8_t> gone(flat.size(), 0), seen(flat.size(), 0), held(flat.size(), 0);
        for (BubbleCell* c : removed)
            if (const int k = grid->_flatIndexOf(c); k >= 0) gone[static_cast<size_t>(k)] = 1;
        auto stays = [&](int k) {
            return (flat[static_cast<size_t>(k)].Flags & Flat::kConnectable) && !gone[static_cast<size_t>(k)];
        };
        std::vector<int> part, stack;
        for (int start = 0; start < count; ++start) {
            if (!stays(start) || seen[static_cast<size_t>(start)]) continue;
            part.assign(1, start);
            stack.assign(1, start);
            seen[static_cast<size_t>(start)] = 1;
            bool holds = false;
            while (!stack.empty()) {
                const int c = stack.back();
                stack.pop_back();
                holds = holds || Holds(grid->_flatCell(c));
                for (const int n : flat[static_cast<size_t>(c)].Next)
                    if (n >= 0 && stays(n) && !seen[static_cast<size_t>(n)]) {
                        seen[static_cast<size_t>(n)] = 1;
                        part.push_back(n);
                        stack.push_back(n);
                    }
            }
            if (holds)
                for (const int c : part) held[static_cast<size_t>(c)] = 1;
        }
        for (int k = 0; k < count; ++k) {
            if (!stays(k) || held[static_cast<size_t>(k)]) continue;
            ++t.drops;
            BubbleCell* c = grid->_flatCell(k);
            fallen.insert(c);
            collect(c->GetItem());
        }
    }
    t.goal += 2 * static_cast<int>(collected.size());
    // The Ghost goal: the rows the alien climbs further after the shot than it would without it
    // (a shot that stays in its way costs rows).
    if (goal == CollectType::Alien) {
        const bool shotStays = t.group < 3 && !shotTaken;
        auto open = [&](BubbleCell* c, bool afterShot) {
            if (!c) return false;
            if (!afterShot) return c->GetItem() == nullptr;
            if (c == target) return !shotStays;
            return c->GetItem() == nullptr || removed.count(c) > 0 || fallen.count(c) > 0;
        };
        const int rowsBefore = AlienTopRow([&](BubbleCell* c) { return open(c, false); });
        const int rowsAfter = AlienTopRow([&](BubbleCell* c) { return open(c, true); });
        if (rowsBefore >= 0 && rowsAfter >= 0) t.goal += 2 * (rowsBefore - rowsAfter);
    }
    return t;
}

// The greedy order: goal progress first, then the largest group that pops, then the most drops,
// then the larger group.
inline bool Better(const Trial& a, const Trial& b) {
    if (a.goal != b.goal) return a.goal > b.goal;
    const int pa = a.group >= 3 ? a.group : 0, pb = b.group >= 3 ? b.group : 0;
    if (pa != pb) return pa > pb;
    if (a.drops != b.drops) return a.drops > b.drops;
    return a.group > b.group;
}

}  // namespace greedy
