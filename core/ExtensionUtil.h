#pragma once
#include "engine/core/DateTime.h"

// Small helpers over the engine's objects that fix conventions other code relies on.
class ExtensionUtil {
public:
    // The calendar-day test of every daily feature: same year, month and day.
    static bool IsSameDay(const eng::DateTime& a, const eng::DateTime& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day;
    }
};
