#pragma once
#include <optional>
#include <string>
#include <string_view>

// How the editor view reads its typed numbers: the whole text (blanks around it allowed) as a
// 32-bit integer, or nothing. Fields that store an absolute value also refuse the one integer
// whose absolute value has no 32-bit form (-2147483648), so no absolute value overflows.
class EditorFieldText {
public:
    static std::optional<int> Whole(std::string_view text);
    static std::optional<int> WholeAbs(std::string_view text);
    // Lenient fields: the absolute value, 0 for a text that is not a whole number.
    static int AbsOrZero(std::string_view text);
    static std::string Show(int value) { return std::to_string(value); }
};
