/*
 * Gives the ItemScope values their names for printing and parsing by name.
 */
#include "board/ItemScope.h"

namespace {
const EnumName<ItemScope> kNames[] = {
    BG_ENUM_NAME(ItemScope, JustCurItem),
    BG_ENUM_NAME(ItemScope, JustSubItem),
    BG_ENUM_NAME(ItemScope, Both),
};
}  // namespace

BG_DEFINE_ENUM_NAMES(ItemScope, kNames)
