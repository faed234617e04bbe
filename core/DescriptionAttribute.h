#pragma once
#include <string_view>

// A description given to one member of an enumeration (by value), printed in place of the
// member's name where people read it (the debug panel's export of level elements):
//   constexpr DescriptionAttribute kItemDescriptions[] = {{1, "red bubble"}, ...};
//   Describe(kItemDescriptions, static_cast<int>(kind), ToString(kind));
struct DescriptionAttribute {
    int value;
    std::string_view description;
};

// The description of value in table, or fallback (the member's name) when it has none.
template <size_t N>
constexpr std::string_view Describe(const DescriptionAttribute (&table)[N], int value, std::string_view fallback) {
    for (const auto& d : table)
        if (d.value == value) return d.description;
    return fallback;
}
