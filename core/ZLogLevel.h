#pragma once

// The levels of the game log; level n prints when bit (1 << n) of the ShowLogType mask is set.
enum class ZLogLevel : int {
    Log = 0,
    Warn = 1,
    Error = 2,
    Exception = 3,
};

// The member name ("" for a value outside the enumeration).
const char* ToString(ZLogLevel v);
