#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The board mode of a level, decided from its record before the board is built
// (LevelModeOf in board/LevelData.h).
enum class LevelMode : int {
    None = 0,
    Scroll = 1,
    Rotate = 2,
    Ghost = 3,
    Drill = 4,
};

const char* ToString(LevelMode value);
bool TryParse(std::string_view name, LevelMode& out);
std::span<const EnumName<LevelMode>> LevelModeNames();
