#pragma once
#include <string>

#include "board/LevelData.h"

// The bounds of a playable level record, shared by the level loader and the level editor: the
// largest shipped, fixture or benchmark board (38 x 56) and drill (90 s), with room to spare.
// A record outside them would leave a level stuck (no move, no cell) or crawling (a board of
// millions of cells), so it is refused as a missing level.
struct LevelLimits {
    static constexpr int kMaxGridWidth = 48;
    static constexpr int kMaxGridHeight = 72;
    static constexpr int kMaxDrillSeconds = 600;

    // Why the record cannot be played ("Grid.W 0 is outside 1..48"), or the empty text.
    static std::string Check(const LevelData& level);
};
