/*
 * Lists GiftKind's names for the macro that defines its lookups.
 */
#include "features/GiftKind.h"

#define ROW(member) BG_ENUM_NAME(GiftKind, member)

namespace {
const EnumName<GiftKind> kNames[] = {
    ROW(Gift),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(GiftKind, kNames)
