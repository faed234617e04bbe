#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// How hard a level is announced to be (level files, level index); the screens pick their
// normal or hard look from it.
enum class LevelDifficulty : int {
    Normal = 0,
    Hard = 1,
    VeryHard = 2,
};

const char* ToString(LevelDifficulty value);
bool TryParse(std::string_view name, LevelDifficulty& out);
std::span<const EnumName<LevelDifficulty>> LevelDifficultyNames();
