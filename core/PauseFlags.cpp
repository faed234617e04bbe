/*
 * Pairs each pause reason with its name; a reason added to the enum needs a row here.
 */
#include "core/PauseFlags.h"

namespace {
constexpr EnumName<PauseReason> kNames[] = {
    BG_ENUM_NAME(PauseReason, Other),      BG_ENUM_NAME(PauseReason, PausePopup),
    BG_ENUM_NAME(PauseReason, GoalBanner), BG_ENUM_NAME(PauseReason, GuideConfirm),
    BG_ENUM_NAME(PauseReason, BuyProp),
};
}  // namespace

BG_DEFINE_ENUM_NAMES(PauseReason, kNames)
