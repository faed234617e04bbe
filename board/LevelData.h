#pragma once
#include <optional>
#include <string>
#include <vector>

#include "board/CollectType.h"
#include "board/ItemType.h"
#include "board/LevelDifficulty.h"
#include "board/LevelMode.h"
#include "board/ShootWeight.h"

// The records of one level file. Plain data; the JSON form (keys, order, defaults) lives in
// board/LevelJson.h, the loading in core/ResRef.h.

// One hex cell ("I"): the main item first, then its sub items in ascending layer. Empty for
// an empty cell; a null cell or a missing "I" reads as empty too.
struct CellData {
    std::vector<ItemType> I;

    bool operator==(const CellData&) const = default;
};

// The board ("W", "H", "Parity", "Cells"). Row r (0 at the top) is short, W - 1 cells shifted
// right by half a cell, when r % 2 == Parity; Cells lists the cells row by row, left to right.
struct GridData {
    int W = 0;
    int H = 0;
    bool Parity = false;
    std::vector<CellData> Cells;

    bool operator==(const GridData&) const = default;
};

// The root record of a level file.
struct LevelData {
    std::string Name;  // "0012_v03_Author", written by the editor
    int Move = 0;      // move budget; negative: a drill level of -Move seconds
    ::CollectType CollectType = ::CollectType::None;
    int MaxScore = 0;
    LevelDifficulty Difficulty = LevelDifficulty::Normal;
    int DifficultyRate = 0;  // below 1 keeps the player's grade, else adds DifficultyRate - 6
    int Guide = 0;           // tutorial id, 0 for none
    std::vector<ShootWeightConfig> Config;  // the first entry is the default table
    std::optional<GridData> Grid;           // a file without "Grid" has no board
    std::vector<int> PocketConfig;          // weights of the seven pocket boosters; may be empty

    bool operator==(const LevelData&) const = default;
};

// Whether row `row` of a board is a short row.
constexpr bool IsShortRow(int row, bool parity) { return ((row % 2 + 2) % 2) == (parity ? 1 : 0); }
// Cells in row `row` of a board W wide.
constexpr int RowCellCount(int w, int row, bool parity) { return IsShortRow(row, parity) ? w - 1 : w; }
// Entries a full "Cells" list has: W * H minus one per short row (0 for an empty board).
int GridCellCount(int w, int h, bool parity);
inline int GridCellCount(const GridData& g) { return GridCellCount(g.W, g.H, g.Parity); }

// The board mode a level plays in: Drill when Move < 0, else Ghost when the goal is Alien,
// else Rotate when an Antenna (the hub) stands anywhere in a cell's list, else Scroll (also
// without a board).
LevelMode LevelModeOf(const LevelData& level);
