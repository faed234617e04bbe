#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// Where an offer was shown (the "page_location" property of the activity analytics events).
enum class GiftPopKind : int {
    Main = 0,
};

const char* ToString(GiftPopKind value);
bool TryParse(std::string_view name, GiftPopKind& out);
std::span<const EnumName<GiftPopKind>> GiftPopKindNames();
