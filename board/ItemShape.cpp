/*
 * Gives the ItemShape values their names, with ROW sparing the repeated enum name.
 */
#include "board/ItemShape.h"

#define ROW(member) BG_ENUM_NAME(ItemShape, member)

namespace {
const EnumName<ItemShape> kNames[] = {
    ROW(Cell), ROW(Triangle), ROW(Diamond), ROW(Circle), ROW(Line), ROW(Line1), ROW(Line2),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(ItemShape, kNames)
