/*
 * Parses typed numbers strictly: the trimmed text must be one integer in int range, otherwise the
 * result is empty, and AbsOrZero turns that into 0.
 */
#include "editor/EditorFieldText.h"

#include <charconv>
#include <cstdint>
#include <limits>

std::optional<int> EditorFieldText::Whole(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // std::from_chars accepts a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" stops before the end and 3000000000 sets ec; both give nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> EditorFieldText::WholeAbs(std::string_view text) {
    const std::optional<int> v = Whole(text);
    // Negating the smallest int would overflow.
    if (!v || *v == std::numeric_limits<int>::min()) return std::nullopt;
    return *v < 0 ? -*v : *v;
}

int EditorFieldText::AbsOrZero(std::string_view text) { return WholeAbs(text).value_or(0); }
