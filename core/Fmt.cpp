/*
 * Expands composite format strings in one pass over the format. FmtList copies literal text,
 * splits each placeholder into index, alignment and spec, and asks the indexed argument to format
 * itself. FmtArg::Format then chooses by the argument's kind first and the spec's leading letter
 * second, leaning on the local helpers for rounding, digit counts and comma groups. No state is
 * kept between calls.
 */
#include "core/Fmt.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// A comma follows an integer digit when the number of integer digits still to come is a non-zero
// multiple of three: "-1234567.50" gives "-1,234,567.50". Sign and fraction are copied as they
// are.
std::string WithGroups(std::string digits) {
    // digits: optional '-', integer part, optional fraction
    size_t start = digits[0] == '-' ? 1 : 0;
    size_t dot = digits.find('.');
    size_t end = dot == std::string::npos ? digits.size() : dot;
    std::string out = digits.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        out += digits[i];
        size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out += digits.substr(end);
    return out;
}

// Reads the number behind the kind letter: "D2" gives 2. A lone letter, or a non-digit anywhere
// after it, gives def.
int SpecDigits(std::string_view spec, int def) {
    if (spec.size() <= 1) return def;
    int v = 0;
    for (size_t i = 1; i < spec.size(); ++i) {
        if (spec[i] < '0' || spec[i] > '9') return def;
        v = v * 10 + (spec[i] - '0');
    }
    return v;
}

std::string Fixed(double v, int digits) {
    char buf[512];
    // Round half away from zero, as the game's texts expect.
    double scale = std::pow(10.0, digits);
    // Rounding before printing settles exact ties: 2.5 with 0 digits becomes 3, where printf alone
    // would print 2.
    double r = std::round(v * scale) / scale;
    std::snprintf(buf, sizeof buf, "%.*f", digits, r);
    std::string s = buf;
    // A small negative can round to zero and keep its sign: -0.004 with 2 digits prints "-0.00"
    // and leaves here as "0.00". "-0.05" has a non-zero digit and keeps the minus.
    if (s == "-0" || (s.rfind("-0.", 0) == 0 && s.find_first_not_of("-0.") == std::string::npos)) s.erase(0, 1);
    return s;
}

}  // namespace

std::string FormatNumber(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Whole numbers go through an integer so that 1000000 prints in full and not as "1e+06".
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    // Narrowing to float drops the digits that widening added: 0.1f held as a double still prints
    // "0.1". to_chars writes no terminator, hence the explicit end.
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
    return std::string(buf, res.ptr);
}

std::string FmtArg::Format(std::string_view spec) const {
    char kind = spec.empty() ? 0 : spec[0];
    if (kind_ == Kind::Text) return text_;
    if (kind_ == Kind::Int) {
        switch (kind) {
            case 'D': case 'd': {
                int n = SpecDigits(spec, 0);
                std::string s = std::to_string(int_ < 0 ? -int_ : int_);
                // The width counts digits only and the sign is added afterwards: -5 with "D3"
                // gives "-005".
                if (static_cast<int>(s.size()) < n) s.insert(0, n - s.size(), '0');
                return int_ < 0 ? "-" + s : s;
            }
            case 'X': case 'x': {
                int n = SpecDigits(spec, 0);
                char buf[32];
                std::snprintf(buf, sizeof buf, kind == 'X' ? "%llX" : "%llx", static_cast<unsigned long long>(int_));
                std::string s = buf;
                if (static_cast<int>(s.size()) < n) s.insert(0, n - s.size(), '0');
                return s;
            }
            case 'N': case 'n': return WithGroups(Fixed(static_cast<double>(int_), SpecDigits(spec, 2)));
            case 'F': case 'f': return Fixed(static_cast<double>(int_), SpecDigits(spec, 2));
            default: return std::to_string(int_);
        }
    }
    switch (kind) {
        case 'F': case 'f': return Fixed(float_, SpecDigits(spec, 2));
        case 'N': case 'n': return WithGroups(Fixed(float_, SpecDigits(spec, 2)));
        // The fraction is cut off, not rounded: 7.9 with "D2" gives "07".
        case 'D': case 'd': return FmtArg(static_cast<int64_t>(float_)).Format(spec);
        case 'P': case 'p': return Fixed(float_ * 100.0, SpecDigits(spec, 2)) + " %";
        default: return FormatNumber(float_);
    }
}

std::string FmtList(std::string_view f, const std::vector<FmtArg>& args) {
    std::string out;
    out.reserve(f.size() + 16);
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '{') {
            if (i + 1 < f.size() && f[i + 1] == '{') { out += '{'; ++i; continue; }
            size_t close = f.find('}', i);
            if (close == std::string_view::npos) { out += f.substr(i); break; }
            std::string_view item = f.substr(i + 1, close - i - 1);
            std::string_view spec;
            // The spec is split off before the comma is looked for, so a comma inside the spec is
            // not taken for an alignment.
            size_t colon = item.find(':');
            if (colon != std::string_view::npos) { spec = item.substr(colon + 1); item = item.substr(0, colon); }
            int align = 0;
            size_t comma = item.find(',');
            if (comma != std::string_view::npos) {
                std::string_view a = item.substr(comma + 1);
                std::from_chars(a.data(), a.data() + a.size(), align);
                item = item.substr(0, comma);
            }
            int index = -1;
            auto res = std::from_chars(item.data(), item.data() + item.size(), index);
            if (res.ec != std::errc() || index < 0 || index >= static_cast<int>(args.size())) {
                // A placeholder without its argument stays as written.
                out += f.substr(i, close - i + 1);
            } else {
                std::string s = args[index].Format(spec);
                // Padding goes in front for a positive alignment and behind for a negative one: 42
                // under "{0,5}" gets three leading spaces. Longer text is not cut.
                int pad = std::abs(align) - static_cast<int>(s.size());
                if (pad > 0 && align > 0) out.append(pad, ' ');
                out += s;
                if (pad > 0 && align < 0) out.append(pad, ' ');
            }
            // Scanning resumes after the closing brace, so braces inside an argument's text are
            // not expanded again.
            i = close;
        } else if (c == '}') {
            if (i + 1 < f.size() && f[i + 1] == '}') ++i;
            out += '}';
        } else {
            out += c;
        }
    }
    return out;
}
