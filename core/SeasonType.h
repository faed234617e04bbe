#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The season-pass tracks; per-season player data lives under "<key>_<season name>".
enum class SeasonType : int {
    Normal = 0,
    Christmas = 1,
};

const char* ToString(SeasonType value);
bool TryParse(std::string_view name, SeasonType& out);
std::span<const EnumName<SeasonType>> SeasonTypeNames();
