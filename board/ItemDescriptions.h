#pragma once
#include <string_view>

#include "board/ItemType.h"

// Each item kind's display name in Chinese, the designers' word for it: what the debug panel's
// level element export prints over the levels that use the kind. Kept apart from the kind table
// (board/ItemTraits.cpp) and joined to it by kind, so naming a kind never touches its facts.
//
//   ItemDescriptionOf(ItemType::BubbleRed)   // "红色泡泡"
//   ItemDescriptionOf(ItemType::None)        // "" (None and values outside the enumeration)
std::string_view ItemDescriptionOf(ItemType kind);
