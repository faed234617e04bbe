#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The goal kind of a level (stored in level files) and the goal kind a board item counts for.
// The values from 1001 are activity and season counters of the match; no item answers them.
enum class CollectType : int {
    None = 0,
    Bubble = 1,
    Role = 2,
    Alien = 3,
    Bird = 4,
    Gem = 5,
    Diamond = 6,
    Dragon = 7,
    Antenna = 8,
    Gold = 9,
    CollectLighting = 10,
    ActivityCollectStart = 1001,
    SeasonMedal = 1002,
    ActivityCollectEnd = 2000,
};

const char* ToString(CollectType kind);
bool TryParse(std::string_view name, CollectType& out);
std::span<const EnumName<CollectType>> CollectTypeNames();
