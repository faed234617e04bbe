/*
 * Pairs each MainCollectKind value with its name; a new value needs a row here.
 */
#include "home/MainCollectRequest.h"

#define ROW(member) BG_ENUM_NAME(MainCollectKind, member)

namespace {
const EnumName<MainCollectKind> kNames[] = {
    ROW(SeasonNormal), ROW(SeasonChristmas), ROW(LevelStar),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(MainCollectKind, kNames)
