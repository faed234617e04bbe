/*
 * Pairs each CollectType member with its name in one table, which BG_DEFINE_ENUM_NAMES takes; a
 * new member needs its own row.
 */
#include "board/CollectType.h"

#define ROW(member) BG_ENUM_NAME(CollectType, member)

namespace {
const EnumName<CollectType> kNames[] = {
    ROW(None),    ROW(Bubble),  ROW(Role),    ROW(Alien),           ROW(Bird),
    ROW(Gem),     ROW(Diamond), ROW(Dragon),  ROW(Antenna),         ROW(Gold),
    ROW(CollectLighting),       ROW(ActivityCollectStart),          ROW(SeasonMedal),
    ROW(ActivityCollectEnd),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(CollectType, kNames)
