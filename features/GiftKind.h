#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// Which offer an activity analytics event is about (the "activity_id" property): the gift packs.
enum class GiftKind : int {
    Gift = 0,
};

const char* ToString(GiftKind value);
bool TryParse(std::string_view name, GiftKind& out);
std::span<const EnumName<GiftKind>> GiftKindNames();
