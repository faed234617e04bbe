#pragma once
#include "engine/core/DateTime.h"

namespace eng {
struct TextStyle;
class TextRenderer;
}  // namespace eng

// Small helpers over the engine's objects that fix conventions other code relies on.
class ExtensionUtil {
public:
    // The calendar-day test of every daily feature: same year, month and day.
    static bool IsSameDay(const eng::DateTime& a, const eng::DateTime& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day;
    }

    // Switches best-fit sizing on, from size 2 up to the text's own font size, so a localized
    // text shrinks into its box instead of overflowing. A text already on best fit is left as
    // it is. A null text does nothing.
    static void EnableBestFit(eng::TextStyle& style);
    static void EnableBestFit(eng::TextRenderer* text);

    static constexpr int kBestFitMinSize = 2;
};
