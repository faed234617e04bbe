#pragma once
#include <vector>

#include "engine/core/Math.h"

class BubbleCell;
class BubbleGrid;

// The cells an in-level booster reaches, for its preview now and for the booster items that
// act on them (their CollectArea, CollectRow and CollectCellsOnPath answer these).
class BoosterAreas {
public:
    // Half the width of the rocket's path: cells whose centre lies this close to its line.
    static constexpr float kRocketReach = 0.7065f;

    // The bomb: the centre cell and the two rings around it (up to 19 cells), ring by ring, each
    // in the order the neighbours are met in HexDir order.
    static void CollectBombArea(std::vector<BubbleCell*>& out, BubbleCell* centre);
    // The horizontal line: every cell of the cell's row, left to right.
    static void CollectRow(std::vector<BubbleCell*>& out, BubbleCell* cell);
    // The rocket: every cell with a main item, from the first visible row down, whose centre lies
    // within kRocketReach of the line through from and to; false when none does.
    static bool CollectCellsOnPath(std::vector<BubbleCell*>& out, const BubbleGrid& grid, int firstRow, eng::Vec2 from,
                                   eng::Vec2 to);
};
