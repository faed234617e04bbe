/*
 * Lists the ZLogLevel names in one table for the enum name functions.
 */
#include "core/ZLogLevel.h"

#define ROW(member) BG_ENUM_NAME(ZLogLevel, member)

namespace {
const EnumName<ZLogLevel> kNames[] = {
    ROW(Log),
    ROW(Warn),
    ROW(Error),
    ROW(Exception),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(ZLogLevel, kNames)
