#include "match/BoosterAreas.h"

#include <algorithm>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "core/GameUtil.h"

void BoosterAreas::CollectBombArea(std::vector<BubbleCell*>& out, BubbleCell* centre) {
    if (!centre) return;
    const size_t first = out.size();
    out.push_back(centre);
    size_t ringStart = first;
    for (int ring = 0; ring < 2; ++ring) {
        const size_t ringEnd = out.size();
        for (size_t i = ringStart; i < ringEnd; ++i) {
            for (HexDir dir : kHexDirs) {
                BubbleCell* n = out[i]->GetNeighbour(dir);
                if (n && std::find(out.begin() + first, out.end(), n) == out.end()) out.push_back(n);
            }
        }
        ringStart = ringEnd;
    }
}

void BoosterAreas::CollectRow(std::vector<BubbleCell*>& out, BubbleCell* cell) {
    if (!cell || !cell->Grid) return;
    const BubbleGrid& grid = *cell->Grid;
    for (int c = 0; c < grid.RowLength(cell->Row); ++c)
        if (BubbleCell* each = grid.GetCell(c, cell->Row)) out.push_back(each);
}

bool BoosterAreas::CollectCellsOnPath(std::vector<BubbleCell*>& out, const BubbleGrid& grid, int firstRow,
                                      eng::Vec2 from, eng::Vec2 to) {
    bool any = false;
    for (int r = std::max(0, firstRow); r < grid.RowCount(); ++r) {
        for (int c = 0; c < grid.RowLength(r); ++c) {
            BubbleCell* cell = grid.GetCell(c, r);
            if (!cell || !cell->GetItem()) continue;
            if (GameUtil::PointLineDistance(from, to, cell->GetPosition()) <= kRocketReach) {
                out.push_back(cell);
                any = true;
            }
        }
    }
    return any;
}
