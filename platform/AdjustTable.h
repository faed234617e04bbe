#pragma once
#include <span>
#include <string>
#include <string_view>

// The attribution events: the game's event names and the six-character tokens of the app's
// attribution account. The tokens are settings: the table is read, on first use, from the
// packaged resource "AdjustTokens" (data/AdjustTokens.txt), one "name<TAB>token" line per event
// in table order, '#' starting a comment line. A line that is not a name and a token of six
// lower-case letters or digits, or that repeats a name, is logged and skipped.
class AdjustTable {
public:
    static constexpr const char* kResourceName = "AdjustTokens";
    static constexpr size_t kTokenLength = 6;

    struct Row {
        std::string Name;
        std::string Token;
    };

    // The token of an event name; the empty text, with an error line, for a name without a row.
    static std::string GetAdjustId(std::string_view name);
    // Every row, in table order.
    static std::span<const Row> Rows();
    static bool IsValidToken(std::string_view token);
};
