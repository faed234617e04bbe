#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "board/LevelData.h"
#include "engine/core/Json.h"

// The JSON form of the level records. Keys are the field names; writers emit them in the
// record's order. Reading: a missing key (or one set to null) keeps the field's default,
// unknown keys are ignored, a null entry of "Cells" is an empty cell and a negative "T" is
// None; any other wrong type (text for a number, a number outside 32 bits, a fraction, a
// null table or weight) fails the whole read.
class LevelJson {
public:
    // Nothing when the text is not JSON or not a level; the reason goes to *error.
    static std::optional<LevelData> Parse(std::string_view text, std::string* error = nullptr);
    static bool FromJson(const eng::Json& json, LevelData& out, std::string* error = nullptr);

    static eng::OrderedJson ToJson(const LevelData& level);
    // Compact text; the same record always gives the same bytes.
    static std::string Write(const LevelData& level);
};
