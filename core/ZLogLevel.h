#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The levels of the game log; level n prints when bit (1 << n) of the ShowLogType mask is set.
enum class ZLogLevel : int {
    Log = 0,
    Warn = 1,
    Error = 2,
    Exception = 3,
};

const char* ToString(ZLogLevel value);
bool TryParse(std::string_view name, ZLogLevel& out);
std::span<const EnumName<ZLogLevel>> ZLogLevelNames();
