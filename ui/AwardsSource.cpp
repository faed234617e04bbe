/*
 * Lists the AwardsSource enumerators in one table for the shared enum-name macro.
 */
#include "ui/AwardsSource.h"

#define ROW(member) BG_ENUM_NAME(AwardsSource, member)

namespace {
const EnumName<AwardsSource> kNames[] = {
    ROW(StarCollect),
    ROW(LevelAward),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(AwardsSource, kNames)
