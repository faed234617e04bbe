/*
 * Lists GiftPopKind's names for the macro that defines its lookups.
 */
#include "features/GiftPopKind.h"

#define ROW(member) BG_ENUM_NAME(GiftPopKind, member)

namespace {
const EnumName<GiftPopKind> kNames[] = {
    ROW(Main),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(GiftPopKind, kNames)
