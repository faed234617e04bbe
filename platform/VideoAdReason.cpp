/*
 * Maps each rewarded-video reason to its enum name and, separately, to its placement name. The
 * placement table is read by enum value, so its order must follow the enum.
 */
#include "platform/VideoAdReason.h"

#include <iterator>

#define ROW(member) BG_ENUM_NAME(VideoAdReason, member)

namespace {

const EnumName<VideoAdReason> kNames[] = {
    ROW(None),        ROW(Sign),         ROW(Spin),     ROW(VideoAward1), ROW(VideoAward2),
    ROW(VideoAward3), ROW(VideoAward4),  ROW(AwardsDouble), ROW(AddMoves), ROW(MovesLeft),
    ROW(AddMove5),    ROW(GamingAward),  ROW(RetryAward), ROW(GameDouble),
};

// Index = value.
const char* const kPlacements[] = {
    "",             "logindouble", "spin",   "freerewards", "freerewards",  "freerewards",  "freerewards",
    "openbox ",     "revive",      "gameinggift", "add5star", "gameingaward", "tryagain", "minigamedouble",
};
// Catches a reason added to one table only, but not entries in the wrong order.
static_assert(std::size(kPlacements) == std::size(kNames));

}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(VideoAdReason, kNames)

const char* VideoAdPlacementName(VideoAdReason reason) {
    // Signed, so negative values fail the range test; AwardsDouble, 7, gives "openbox ".
    auto index = static_cast<int>(reason);
    return index >= 0 && index < static_cast<int>(std::size(kPlacements)) ? kPlacements[index] : "";
}
