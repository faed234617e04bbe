#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// Which items BubbleGrid::ForEachItem visits.
enum class ItemScope : int {
    JustCurItem = 0,  // main items only
    JustSubItem = 1,  // sub items only
    Both = 2,         // a cell's sub items (layer 4 down), then its main item
};

const char* ToString(ItemScope value);
bool TryParse(std::string_view name, ItemScope& out);
std::span<const EnumName<ItemScope>> ItemScopeNames();
