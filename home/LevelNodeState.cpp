/*
 * Pairs each LevelNodeState value with its name; a new value needs a row here.
 */
#include "home/LevelNodeState.h"

#define ROW(member) BG_ENUM_NAME(LevelNodeState, member)

namespace {
const EnumName<LevelNodeState> kNames[] = {
    ROW(Locked), ROW(Normal), ROW(Hard), ROW(Current),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(LevelNodeState, kNames)
