#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng::ui {

// A shown text that does not fit its box at the smallest size it may take (see CheckTextFit).
struct TextMisfit {
    std::string path;  // node path from its root
    std::string text;
    int size = 0;      // the size checked
    Vec2 box, extent;  // local units
    bool overflowX = false, overflowY = false, cutWord = false;
    bool offScreen = false;  // its glyphs reach out of its screen (outside any rect mask)
};

struct TextFitOptions {
    // Best fit below this share of a text's largest size is too small to read: a range that
    // reaches lower is checked from there.
    float readableShare = 0.4f;
};

// Every text of the loaded scenes that shows (active, enabled, not empty, not transparent; a
// screen text only where its rect meets its screen canvas) and does not fit, or whose glyphs
// as laid out now leave its screen, in hierarchy order.
std::vector<TextMisfit> FindTextMisfits(const TextFitOptions& options = {});
// One line: the path, what is wrong, the sizes and the text.
std::string DescribeMisfit(const TextMisfit& misfit);

}  // namespace eng::ui
