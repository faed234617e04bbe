/*
 * Lists the LevelMode names and hands them to the macro behind the enum's name functions.
 */
#include "board/LevelMode.h"

namespace {
const EnumName<LevelMode> kNames[] = {
    BG_ENUM_NAME(LevelMode, None),   BG_ENUM_NAME(LevelMode, Scroll), BG_ENUM_NAME(LevelMode, Rotate),
    BG_ENUM_NAME(LevelMode, Ghost),  BG_ENUM_NAME(LevelMode, Drill),
};
}  // namespace

BG_DEFINE_ENUM_NAMES(LevelMode, kNames)
