#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The colours bubbles match by. Red..Cyan share their values with the plain bubble kinds;
// Orange exists for effects and art only, no item kind is orange.
enum class BubbleColor : int {
    None = 0,
    Red = 1,
    Yellow = 2,
    Blue = 3,
    Green = 4,
    Purple = 5,
    Pink = 6,
    Cyan = 7,
    Orange = 8,
};

const char* ToString(BubbleColor color);
bool TryParse(std::string_view name, BubbleColor& out);
std::span<const EnumName<BubbleColor>> BubbleColorNames();
