#pragma once
// How much of the board a loaded booster would reach from the shooter's current trace, by the
// booster's own search: the occupied cells of the bomb's area around the landing cell, of the
// line's aimed row, of the same-colour booster's groups and of the rocket's path. The simulated
// player and the picture tools aim where this is largest.
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "items/BoosterItems.h"
#include "match/CellGroup.h"
#include "match/MatchState.h"
#include "match/ShotTarget.h"

namespace boosteraim {

inline int Occupied(const std::vector<BubbleCell*>& cells) {
    int n = 0;
    for (BubbleCell* c : cells)
        if (c && c->GetItem()) ++n;
    return n;
}

// The occupied cells the booster reaches for this trace; 0 without a landing cell (the rocket
// needs none).
inline int Reach(MatchPropKind kind, const ShotTarget& target) {
    std::vector<BubbleCell*> cells;
    switch (kind) {
        case MatchPropKind::Bomb:
            if (!target.TargetCell) return 0;
            PropBombItem::CollectArea(&cells, target.TargetCell);
            return Occupied(cells);
        case MatchPropKind::Horizon:
            if (!target.TargetCell) return 0;
            PropHorizonItem::CollectRow(&cells, target.HitCell ? target.HitCell : target.TargetCell);
            return Occupied(cells);
        case MatchPropKind::Same: {
            if (!target.TargetCell) return 0;
            std::vector<CellGroup*> groups;
            PropSameItem::CollectColorGroups(&groups, target.TargetCell);
            BubbleGrid* grid = target.TargetCell->Grid;
            if (grid) grid->_clearVisited();
            int n = 0;
            for (CellGroup* g : groups) {
                for (BubbleCell* c : g->Cells)
                    if (grid && !grid->_isVisited(c)) {
                        grid->_markVisited(c);
                        ++n;
                    }
                CellGroup::Release(g);
            }
            return n;
        }
        case MatchPropKind::Rocket:
            if (target.FlightPath.empty()) return 0;
            PropRocketItem::CollectCellsOnPath(&cells, target.FlightPath.front(), target.AimPoint);
            return Occupied(cells);
        default: return 0;
    }
}

}  // namespace boosteraim
