#include "board/ItemMgr.h"

#include <algorithm>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/ItemPool.h"
#include "core/GameUtil.h"
#include "core/ZLog.h"
#include "match/MatchLogic.h"

namespace {

// Half-bubble kinds by first colour (rows) and second colour (columns), Red..Cyan; 0 where the
// two colours are the same. The pink ones sit apart from the others in the kind list.
constexpr int kHalfTypes[7][7] = {
    {0, 63, 64, 65, 66, 186, 67},         // Red
    {68, 0, 69, 70, 71, 187, 72},         // Yellow
    {73, 74, 0, 75, 76, 188, 77},         // Blue
    {78, 79, 80, 0, 81, 189, 82},         // Green
    {83, 84, 85, 86, 0, 190, 87},         // Purple
    {191, 192, 193, 194, 195, 0, 196},    // Pink
    {88, 89, 90, 91, 92, 197, 0},         // Cyan
};

// The colour index (1..7) a drawn kind stands for, or 0 (c = GameUtil.ToColorIndex).
int DrawColorIndex() { return GameUtil::ToColorIndex(static_cast<int>(MatchLogic::Instance().GetDefaultRandomItemType())); }

}  // namespace

ItemType ItemMgr::HalfBubbleType(BubbleColor first, BubbleColor second) {
    int a = static_cast<int>(first), b = static_cast<int>(second);
    if (a < 1 || a > 7 || b < 1 || b > 7) return ItemType::None;
    return static_cast<ItemType>(kHalfTypes[a - 1][b - 1]);
}

Item* ItemMgr::CreateItem(ItemType type, int column, int row) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    BubbleCell* cell = grid ? grid->GetCell(column, row) : nullptr;
    if (!cell) {
        ZLog::ErrorFormat("ItemMgr.CreateItem failed, get cell [{0},{1}] failed", column, row);
        return nullptr;
    }
    return CreateItemInCell(type, cell);
}

Item* ItemMgr::CreateItemInCell(ItemType type, BubbleCell* cell) {
    Item* item = ItemPool::Get(ResolveType(type));
    if (!item) return nullptr;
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
    if (match.IsEditorMode()) return type;
    const int v = static_cast<int>(type);
    switch (type) {
        case ItemType::BubbleRandom: return match.GetDefaultRandomItemType();
        case ItemType::BubbleRandom1:
        case ItemType::BubbleRandom2:
        case ItemType::BubbleRandom3:
        case ItemType::BubbleRandom4:
        case ItemType::BubbleRandom5:
        case ItemType::BubbleRandom6:
        case ItemType::BubbleRandom7: {
            // A level without a default table has no random groups: nothing is made there.
            const auto& groups = match.RandomColorGroup();
            size_t index = static_cast<size_t>(v - static_cast<int>(ItemType::BubbleRandom1));
            if (index < groups.size()) return groups[index];
            ZLog::ErrorFormat("ItemMgr.ResolveType failed, no random group for {0}", ToString(type));
            return ItemType::None;
        }
        case ItemType::BubbleRandomColor: {
            int c = DrawColorIndex();
            return c ? static_cast<ItemType>(v + c) : type;
        }
        case ItemType::GemRandom: {
            int c = DrawColorIndex();
            return c ? static_cast<ItemType>(static_cast<int>(ItemType::GemRed) - 1 + c) : type;
        }
        case ItemType::EasterEggRandom: {
            int c = DrawColorIndex();
            return c ? static_cast<ItemType>(static_cast<int>(ItemType::EasterEggRed) - 1 + c) : type;
        }
        case ItemType::BubbleHalfRandom: return GetRandomHalfBubbleType();
        default: return type;
    }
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
    if (first != rest.end()) rest.erase(first);
    ItemType t2 = GameUtil::PickShootType(rest, nullptr, false);
    int c1 = GameUtil::ToColorIndex(static_cast<int>(t1)), c2 = GameUtil::ToColorIndex(static_cast<int>(t2));
    ItemType half = HalfBubbleType(static_cast<BubbleColor>(c1), static_cast<BubbleColor>(c2));
    if (half == ItemType::None) {
        ZLog::ErrorFormat("MachLogic.GetRandomHalfBubbleType failed, invalid key {0}", 10 * c1 + c2);
        return ItemType::None;
    }
    return half;
}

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

bool ItemMgr::HasRoom(BubbleCell* cell, Item* item) {
    if (!cell || !item) return false;
    std::array<BubbleCell*, 7> cells{};
    int n = Item::Footprint(item->GetShape(), cell, cells);
    for (int i = 0; i < n; ++i)
        if (!cells[i] || cells[i]->GetItem()) return false;
    return true;
}

Item* ItemMgr::PutItem(Item* item, BubbleCell* cell) {
    if (!item) return nullptr;
    if (cell && !PlaceItem(item, cell)) {
        ItemPool::Recycle(item);
        return nullptr;
    }
    item->UpdateSortingOrder(false);
    return item;
}
