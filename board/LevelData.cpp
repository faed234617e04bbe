/*
 * Derives two facts from a level record: the length of a full cell list and the board mode.
 */
#include "board/LevelData.h"

#include <algorithm>

int GridCellCount(int w, int h, bool parity) {
    if (w <= 0 || h <= 0) return 0;
    // With H = 5, rows 1 and 3 are short under parity, rows 0, 2 and 4 without it.
    int shortRows = parity ? h / 2 : (h + 1) / 2;
    return w * h - shortRows;
}

LevelMode LevelModeOf(const LevelData& level) {
    if (level.Move < 0) return LevelMode::Drill;
    if (level.CollectType == CollectType::Alien) return LevelMode::Ghost;
    if (level.Grid) {
        for (const CellData& cell : level.Grid->Cells)
            if (std::find(cell.I.begin(), cell.I.end(), ItemType::Antenna) != cell.I.end()) return LevelMode::Rotate;
    }
    return LevelMode::Scroll;
}
