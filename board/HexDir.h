#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The six neighbour directions of a hex cell. Every loop over neighbours takes them in this
// order, LeftUp first; the opposite of a direction is GameUtil::OppositeDir.
enum class HexDir : int {
    None = 0,
    LeftUp = 1,
    RightUp = 2,
    Right = 3,
    RightDown = 4,
    LeftDown = 5,
    Left = 6,
};

// The six directions in loop order.
inline constexpr HexDir kHexDirs[] = {HexDir::LeftUp,   HexDir::RightUp,  HexDir::Right,
                                      HexDir::RightDown, HexDir::LeftDown, HexDir::Left};

const char* ToString(HexDir dir);
bool TryParse(std::string_view name, HexDir& out);
std::span<const EnumName<HexDir>> HexDirNames();
