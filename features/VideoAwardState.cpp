/*
 * Pairs each VideoAwardState value with its name; a new value needs a row here.
 */
#include "features/VideoAwardState.h"

#define ROW(member) BG_ENUM_NAME(VideoAwardState, member)

namespace {
const EnumName<VideoAwardState> kNames[] = {
    ROW(Closed), ROW(Normal), ROW(Wait), ROW(NoAd), ROW(Complete),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(VideoAwardState, kNames)
