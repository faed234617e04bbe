/*
 * Pairs each SeasonType value with its name for the header's lookups.
 */
#include "core/SeasonType.h"

#define ROW(member) BG_ENUM_NAME(SeasonType, member)

namespace {
const EnumName<SeasonType> kNames[] = {
    ROW(Normal),
    ROW(Christmas),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(SeasonType, kNames)
