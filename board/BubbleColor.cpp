/*
 * Lists the colours' names once, in value order, as the table handed to the name macro.
 */
#include "board/BubbleColor.h"

#define ROW(member) BG_ENUM_NAME(BubbleColor, member)

namespace {
const EnumName<BubbleColor> kNames[] = {
    ROW(None), ROW(Red), ROW(Yellow), ROW(Blue), ROW(Green), ROW(Purple), ROW(Pink), ROW(Cyan), ROW(Orange),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(BubbleColor, kNames)
