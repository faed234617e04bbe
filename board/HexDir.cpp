/*
 * Lists the HexDir members, None included, in the name table handed to BG_DEFINE_ENUM_NAMES.
 */
#include "board/HexDir.h"

#define ROW(member) BG_ENUM_NAME(HexDir, member)

namespace {
const EnumName<HexDir> kNames[] = {
    ROW(None), ROW(LeftUp), ROW(RightUp), ROW(Right), ROW(RightDown), ROW(LeftDown), ROW(Left),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(HexDir, kNames)
