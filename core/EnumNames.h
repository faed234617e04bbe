#pragma once
#include <span>
#include <string>
#include <string_view>

// One member of a game enumeration and its name as the game prints it. Every enumeration
// keeps such a table in its .cpp; ToString and TryParse read it.
template <class E>
struct EnumName {
    E value;
    const char* name;
};

// A table row whose name is the member's own spelling, so the two cannot drift apart.
#define BG_ENUM_NAME(Type, member) EnumName<Type>{Type::member, #member}

// Defines ToString, TryParse and <Type>Names() of an enumeration over its name table.
#define BG_DEFINE_ENUM_NAMES(Type, table)                                                        \
    const char* ToString(Type value) { return EnumToString<Type>(table, value); }                \
    bool TryParse(std::string_view name, Type& out) { return EnumTryParse<Type>(table, name, out); } \
    std::span<const EnumName<Type>> Type##Names() { return table; }

// The member's name, or "" for a value that is no member.
template <class E>
const char* EnumToString(std::span<const EnumName<E>> table, E value) {
    // Most tables are dense from 0 or -1: try the direct slot before the walk.
    if (!table.empty()) {
        auto at = static_cast<long long>(value) - static_cast<long long>(table.front().value);
        if (at >= 0 && at < static_cast<long long>(table.size()) && table[at].value == value)
            return table[at].name;
    }
    for (const auto& row : table)
        if (row.value == value) return row.name;
    return "";
}

// The member named exactly (case-sensitive) by the text; false and `out` untouched otherwise.
template <class E>
bool EnumTryParse(std::span<const EnumName<E>> table, std::string_view text, E& out) {
    for (const auto& row : table) {
        if (text == row.name) {
            out = row.value;
            return true;
        }
    }
    return false;
}

// The name of a value, or its number when it is no member (as the game's logs print it).
template <class E>
std::string NameOrNumber(E value) {
    const char* name = ToString(value);
    return *name ? std::string(name) : std::to_string(static_cast<long long>(value));
}
