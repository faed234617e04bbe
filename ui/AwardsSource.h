#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// Why the chest popup (UIId::Awards) opens: the star box of the home screen or the level chest
// of the victory screen; its first open argument.
enum class AwardsSource : int {
    StarCollect = 0,
    LevelAward = 1,
};

const char* ToString(AwardsSource value);
bool TryParse(std::string_view name, AwardsSource& out);
std::span<const EnumName<AwardsSource>> AwardsSourceNames();
