#include "items/PureBubbleItem.h"

#include <algorithm>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "core/GameUtil.h"
#include "match/MatchLogic.h"

bool PureBubbleItem::CollectOnPath(std::vector<BubbleCell*>* cells, const std::vector<eng::Vec2>& path) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!cells || !grid) return false;
    grid->ForEachCell([&](BubbleCell* cell) {
        const Item* item = cell->GetItem();
        if (!item || item->GetItemType() != ItemType::PureBubble) return;
        const eng::Vec2 centre = cell->GetPosition();
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            if (GameUtil::PointSegmentDistance(path[i], path[i + 1], centre) > kPathReach) continue;
            if (std::find(cells->begin(), cells->end(), cell) == cells->end()) cells->push_back(cell);
            return;
        }
    });
    return true;
}
