#pragma once
#include <vector>

#include "engine/core/Math.h"

class BubbleCell;
class BubbleGrid;
class CellGroup;

// The cells an in-level booster reaches, for its preview and for the booster items that act on
// them (their CollectArea, CollectRow, CollectColorGroups and CollectCellsOnPath answer these).
class BoosterAreas {
public:
    // Half the width of the rocket's path: cells whose centre lies this close to its line.
    static constexpr float kRocketReach = 0.7065f;

    // The bomb, in the order it blasts: the six neighbours in HexDir order, then the outer ring
    // (the neighbours of the ring-1 cells, taken from the last ring-1 cell back), then the centre.
    // At most 19 cells; empty cells included, missing ones skipped.
    static void CollectBombArea(std::vector<BubbleCell*>& out, BubbleCell* centre);
    // The horizontal line: every cell of the cell's row, left to right.
    static void CollectRow(std::vector<BubbleCell*>& out, BubbleCell* cell);
    // The same-colour booster: one pooled group per occupied neighbour of the centre, in HexDir
    // order, the neighbour first. A coloured neighbour's group grows, wave by wave, over the
    // cells connected to it by colour (half bubbles pass the start's colours on); every cell
    // taken gets the colour it was reached with as its match colour and its item the wave in
    // _waveIndex. A neighbour without a colour stays alone. Two neighbours of one area give two
    // groups listing the same cells; the later one (of a plain colour) is not searched again, so
    // the area's match colours and waves are those of the first search. False for a null
    // centre or one off a board.
    static bool CollectColorGroups(std::vector<CellGroup*>& out, BubbleCell* centre);
    // The rocket: every cell with a main item, from the first visible row down, whose centre lies
    // within kRocketReach of the line through from and to; false when none does.
    static bool CollectCellsOnPath(std::vector<BubbleCell*>& out, const BubbleGrid& grid, int firstRow, eng::Vec2 from,
                                   eng::Vec2 to);
};
