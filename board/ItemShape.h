#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The footprint of a main item, anchored at its own cell (neighbours by HexDir):
//   Cell      the anchor alone
//   Triangle  anchor, LeftDown, RightDown
//   Diamond   anchor, LeftDown, LeftDown's RightDown, RightDown
//   Circle    anchor and all six neighbours
//   Line      Left, anchor, Right
//   Line1     LeftDown, anchor, RightUp
//   Line2     LeftUp, anchor, RightDown
enum class ItemShape : int {
    Cell = 0,
    Triangle = 1,
    Diamond = 2,
    Circle = 3,
    Line = 4,
    Line1 = 5,
    Line2 = 6,
};

const char* ToString(ItemShape value);
bool TryParse(std::string_view name, ItemShape& out);
std::span<const EnumName<ItemShape>> ItemShapeNames();
