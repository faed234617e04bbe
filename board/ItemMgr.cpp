/*
 * Turns a requested item type into a live item on the board. Creation runs in a fixed order:
 * resolve a placeholder to a concrete kind, take an object from the pool, build its view if it has
 * none, place it, then show it. A sub item is placed through the cell's main item, while a main
 * item needs its whole footprint free. Random kinds are drawn from the weight tables and groups
 * held by the match. An item that cannot be placed is recycled by CreateItemInCell or PutItem, so
 * callers get null and have nothing to free.
 */
#include "board/ItemMgr.h"

#include <algorithm>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/ItemPool.h"
#include "board/ItemTraits.h"
#include "core/GameUtil.h"
#include "core/ZLog.h"
#include "match/MatchLogic.h"

namespace {

// The colour a weighted draw of the level's first shoot-weight table stands for; None when the
// draw gives no plain colour.
BubbleColor DrawColor() {
    return static_cast<BubbleColor>(
        GameUtil::ToColorIndex(static_cast<int>(MatchLogic::Instance().GetDefaultRandomItemType())));
}

}  // namespace

ItemType ItemMgr::HalfBubbleType(BubbleColor first, BubbleColor second) { return HalfKindOf(first, second); }

Item* ItemMgr::CreateItem(ItemType type, int column, int row) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    BubbleCell* cell = grid ? grid->GetCell(column, row) : nullptr;
    if (!cell) {
        ZLog::ErrorFormat("ItemMgr.CreateItem failed, get cell [{0},{1}] failed", column, row);
        return nullptr;
    }
    return CreateItemInCell(type, cell);
}

// A null cell skips placement and returns a shown item that sits nowhere; Item::Replace uses this
// and places it later with PutItem.
Item* ItemMgr::CreateItemInCell(ItemType type, BubbleCell* cell) {
    const ItemType kind = ResolveType(type);
    // A placeholder that resolved to nothing has logged why: no second line from the pool.
    if (kind == ItemType::None && type != ItemType::None) return nullptr;
    Item* item = ItemPool::Get(kind);
    if (!item) return nullptr;
    // Pooled items keep their view between uses, so only an object without one builds it.
    if (!item->GetView()) item->CreateView();
    if (cell && !PlaceItem(item, cell)) {
        ItemPool::Recycle(item);
        return nullptr;
    }
    item->Show();
    return item;
}

ItemType ItemMgr::ResolveType(ItemType type) {
    MatchLogic& match = MatchLogic::Instance();
    // The editor keeps placeholders as they are, so the level shows the type that was set and not
    // one random outcome.
    if (match.IsEditorMode()) return type;
    const ItemTraits& kind = TraitsOf(type);
    switch (kind.Resolve) {
        case KindResolve::None: return type;
        case KindResolve::WeightedKind: return match.GetDefaultRandomItemType();
        case KindResolve::RandomGroup: {
            // A level without a default table has no random groups: nothing is made there.
            const auto& groups = match.RandomColorGroup();
            const size_t index = static_cast<size_t>(kind.ResolveIndex);
            // The bound check covers both a level with no groups and one with fewer than the
            // kind's index asks for.
            if (index < groups.size()) return groups[index];
            ZLog::ErrorFormat("ItemMgr.ResolveType failed, no random group for {0}", ToString(type));
            return ItemType::None;
        }
        case KindResolve::WeightedColor: {
            // The placeholder stays when the draw gives no colour.
            const ItemType coloured = ColorKindOf(kind.Family, DrawColor());
            return coloured != ItemType::None ? coloured : type;
        }
        case KindResolve::HalfPair: return GetRandomHalfBubbleType();
    }
    return type;
}

ItemType ItemMgr::GetRandomHalfBubbleType() {
    const ShootWeightConfig* table = MatchLogic::Instance().GetDefaultShootWeightConfig();
    if (!table) {
        ZLog::Error("MachLogic.GetRandomHalfBubbleType failed, shoot weight config not enough");
        return ItemType::None;
    }
    if (table->Weights.size() < 2) {
        ZLog::Error("MachLogic.GetRandomHalfBubbleType failed, default shoot weight config not enough");
        return ItemType::None;
    }
    ItemType t1 = GameUtil::PickShootType(table->Weights, nullptr, false);
    if (t1 == ItemType::None) {
        ZLog::Error("MachLogic.GetRandomHalfBubbleType failed, get t1 failed");
        return ItemType::None;
    }
    std::vector<ShootWeight> rest = table->Weights;
    auto first = std::find_if(rest.begin(), rest.end(), [t1](const ShootWeight& w) { return w.T == t1; });
    // Drawing from a copy without the first pick keeps the two halves apart, as long as the table
    // lists each type once; the match's own table stays unchanged.
    if (first != rest.end()) rest.erase(first);
    ItemType t2 = GameUtil::PickShootType(rest, nullptr, false);
    int c1 = GameUtil::ToColorIndex(static_cast<int>(t1)), c2 = GameUtil::ToColorIndex(static_cast<int>(t2));
    ItemType half = HalfBubbleType(static_cast<BubbleColor>(c1), static_cast<BubbleColor>(c2));
    // None means the two colours have no half kind. The logged key joins both indices: 2 and 5
    // print as 25.
    if (half == ItemType::None) {
        ZLog::ErrorFormat("MachLogic.GetRandomHalfBubbleType failed, invalid key {0}", 10 * c1 + c2);
        return ItemType::None;
    }
    return half;
}

// On false the item still belongs to the caller. A sub item needs a main item in the cell and a
// free slot on it.
bool ItemMgr::PlaceItem(Item* item, BubbleCell* cell) {
    if (!item || !cell) return false;
    if (item->GetLayer() > 0) {
        Item* main = cell->GetItem();
        return main && main->AddSubItem(item);
    }
    if (!HasRoom(cell, item)) return false;
    item->SetCell(cell);
    return true;
}

// Only looks and changes nothing, so a refusal leaves no half-placed item. A footprint cell off
// the board or already filled refuses the whole item, which is why Replace recycles the old item
// before putting the new one.
bool ItemMgr::HasRoom(BubbleCell* cell, Item* item) {
    if (!cell || !item) return false;
    std::array<BubbleCell*, 7> cells{};
    int n = Item::Footprint(item->GetShape(), cell, cells);
    for (int i = 0; i < n; ++i)
        if (!cells[i] || cells[i]->GetItem()) return false;
    return true;
}

// Places an item that already exists. After a null result the passed pointer must not be used, as
// the item is back in the pool. A null cell is accepted and only refreshes the sorting order.
Item* ItemMgr::PutItem(Item* item, BubbleCell* cell) {
    if (!item) return nullptr;
    if (cell && !PlaceItem(item, cell)) {
        ItemPool::Recycle(item);
        return nullptr;
    }
    item->UpdateSortingOrder(false);
    return item;
}
