#pragma once
#include <string>

#include "board/LevelData.h"

// The bounds of a playable level record, one set for the level loader and the level editor
// (which clamps a typed board size into them): boards of 1..20 cells across (the widest
// shipped board is 11) and 1..300 rows, drills up to 600 s. A record outside them would leave a
// level stuck (no move, no cell) or crawling (a board of millions of cells), so it is refused
// as a damaged level.
struct LevelLimits {
    static constexpr int kMaxGridWidth = 20;
    static constexpr int kMaxGridHeight = 300;
    static constexpr int kMaxDrillSeconds = 600;

    // Why the record cannot be played ("Grid.W 0 is outside 1..20"), or the empty text.
    static std::string Check(const LevelData& level);
};
