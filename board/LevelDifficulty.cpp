/*
 * Lists the LevelDifficulty names and hands them to the macro behind the enum's name functions.
 */
#include "board/LevelDifficulty.h"

namespace {
const EnumName<LevelDifficulty> kNames[] = {
    BG_ENUM_NAME(LevelDifficulty, Normal),
    BG_ENUM_NAME(LevelDifficulty, Hard),
    BG_ENUM_NAME(LevelDifficulty, VeryHard),
};
}  // namespace

BG_DEFINE_ENUM_NAMES(LevelDifficulty, kNames)
