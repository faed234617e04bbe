#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "core/EnumNames.h"

// Failure messages print game enumerations by name (and number).
template <class E>
    requires std::is_enum_v<E> && requires(E e) { ToString(e); }
void PrintTo(const E& value, std::ostream* os) {
    *os << NameOrNumber(value) << " (" << static_cast<long long>(value) << ")";
}

namespace testenv {

// Checks a name table of a game enumeration: its values are exactly `values` in this order,
// no name stands twice, and every member prints and parses back as itself.
template <class E>
void ExpectEnumTable(std::span<const EnumName<E>> table, const std::vector<int>& values) {
    std::vector<int> got;
    std::set<std::string> names;
    for (const auto& row : table) {
        got.push_back(static_cast<int>(row.value));
        EXPECT_TRUE(names.insert(row.name).second) << "name twice: " << row.name;
        EXPECT_STREQ(ToString(row.value), row.name);
        E parsed{};
        EXPECT_TRUE(TryParse(row.name, parsed)) << row.name;
        EXPECT_EQ(parsed, row.value) << row.name;
    }
    EXPECT_EQ(got, values);
}

// 0, 1, ... n-1 (or from `first`): the values of a dense enumeration.
inline std::vector<int> DenseValues(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

}  // namespace testenv
