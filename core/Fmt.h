#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Composite formatting as the game's texts and log lines are written: "{0}", "{1:D2}",
// "{0:F2}", "{0:N0}", "{0:X2}", "{0,5}", "{{" and "}}". Arguments are integers, floating
// numbers or texts; enumerations are passed by name (ToString) as the game prints them.
class FmtArg {
public:
    enum class Kind { Int, Float, Text };
    FmtArg(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
    FmtArg(std::string s) : kind_(Kind::Text), text_(std::move(s)) {}
    FmtArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
    FmtArg(bool b) : kind_(Kind::Text), text_(b ? "True" : "False") {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FmtArg(T v) : kind_(Kind::Int), int_(static_cast<int64_t>(v)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    FmtArg(T v) : kind_(Kind::Float), float_(static_cast<double>(v)) {}

    Kind kind() const { return kind_; }
    std::string Format(std::string_view spec) const;

private:
    Kind kind_;
    int64_t int_ = 0;
    double float_ = 0;
    std::string text_;
};

std::string FmtList(std::string_view format, const std::vector<FmtArg>& args);

template <class... A>
std::string Fmt(std::string_view format, A&&... args) {
    return FmtList(format, std::vector<FmtArg>{FmtArg(std::forward<A>(args))...});
}

// A float as the game prints it by default ("{0}" of a float): shortest round-trip text,
// '.' decimals, no trailing ".0".
std::string FormatNumber(double v);
