#pragma once

// The season-pass tracks; per-season player data lives under "<key>_<season name>".
enum class SeasonType : int {
    Normal = 0,
    Christmas = 1,
};

// The member name ("" for a value outside the enumeration).
const char* ToString(SeasonType v);
