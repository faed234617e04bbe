/*
 * Keeps every setting as text in one map and turns it into a number or a flag only when it is
 * read. Files, the command line and Set all write through the same helper, which also records the
 * origin; the last write wins, so flags override a file only if ParseArgs runs after LoadFile. The
 * number getters use the parse functions at the end, which return nothing on bad text, and then
 * fall back to the caller's default with one logged error. The maps are shared without a lock.
 */
#include "engine/core/Settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Built on the first call, so settings can be set or read while other statics are still being
// initialised.
std::map<std::string, std::string>& Map() {
    static std::map<std::string, std::string> m;
    return m;
}
// Where each value came from (a file, the command line), for the error of a bad value.
std::map<std::string, std::string>& Origins() {
    static std::map<std::string, std::string> m;
    return m;
}
// Bad values already reported: a setting read every frame logs once.
std::set<std::string>& Reported() {
    static std::set<std::string> s;
    return s;
}
// A repeated key replaces both the value and its origin. Forgetting the earlier report lets a new
// bad value for the same key be logged again.
void Put(std::string key, std::string value, std::string_view origin) {
    Origins()[key] = std::string(origin);
    Reported().erase(key);
    // The key is moved last because the two steps above still read it.
    Map()[std::move(key)] = std::move(value);
}
template <class T>
void ReportBad(const std::string& key, const std::string& value, const char* kind, T def) {
    // insert tells whether the key was new, so one call both tests and marks it; a second bad read
    // of the same value ends here.
    if (!Reported().insert(key).second) return;
    auto o = Origins().find(key);
    std::string origin = o == Origins().end() ? "settings" : o->second;
    Log::Error("Settings failed, " + origin + ": " + key + "=" + value + " is no " + kind + ", the default " +
               std::to_string(def) + " is used");
}
// Returns a view into the caller's text, which must outlive it. Dropping '\r' at the end lets
// files with CRLF line ends read like the others.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
}  // namespace

void Settings::Clear() {
    Map().clear();
    Origins().clear();
    Reported().clear();
}

bool Settings::LoadFile(const std::string& path) {
    auto text = ReadFileText(path);
    if (!text) return false;
    LoadText(*text, path);
    return true;
}

// Later lines override earlier ones with the same key. Lines without '=' or with nothing before it
// are skipped without an error.
void Settings::LoadText(std::string_view text, std::string_view origin) {
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view line = Trim(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        // A last line without a newline sets start to the text's size, which ends the loop after
        // that line is handled.
        start = nl == std::string_view::npos ? text.size() : nl + 1;
        if (line.empty() || line.front() == '#') continue;
        // Only the first '=' splits, so "a = b=c" gives key "a" and value "b=c". A '#' later in
        // the line stays part of the value.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;
        Put(std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))), origin);
    }
}

std::vector<std::string> Settings::ParseArgs(int argc, char** argv) {
    std::vector<std::string> rest;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // A lone "--" is too short to be a flag and is returned with the other arguments.
        if (a.size() > 2 && a.substr(0, 2) == "--") {
            a.remove_prefix(2);
            size_t eq = a.find('=');
            if (eq != std::string_view::npos) {
                Put(std::string(a.substr(0, eq)), std::string(a.substr(eq + 1)), "the command line");
            } else if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
                Put(std::string(a), argv[++i], "the command line");
            } else {
                Put(std::string(a), "1", "the command line");
            }
        } else {
            rest.emplace_back(a);
        }
    }
    return rest;
}

void Settings::Set(const std::string& key, const std::string& value) { Put(key, value, "the game"); }
bool Settings::Has(const std::string& key) { return Map().count(key) > 0; }

std::string Settings::GetString(const std::string& key, const std::string& def) {
    auto it = Map().find(key);
    return it == Map().end() ? def : it->second;
}

int Settings::GetInt(const std::string& key, int def) {
    auto it = Map().find(key);
    if (it == Map().end()) return def;
    auto v = ParseInt32(it->second);
    if (!v) {
        ReportBad(key, it->second, "whole number", def);
        return def;
    }
    return *v;
}

float Settings::GetFloat(const std::string& key, float def) {
    auto it = Map().find(key);
    if (it == Map().end()) return def;
    auto v = ParseFiniteFloat(it->second);
    if (!v) {
        ReportBad(key, it->second, "number", def);
        return def;
    }
    return *v;
}

// The spellings are matched exactly and in lower case. Other text, "TRUE" included, reads as def
// and is not logged.
bool Settings::GetBool(const std::string& key, bool def) {
    auto it = Map().find(key);
    if (it == Map().end()) return def;
    const std::string& v = it->second;
    if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return false;
    return def;
}

// A reference to the live map: later writes show through it, and Clear empties it.
const std::map<std::string, std::string>& Settings::All() { return Map(); }

std::string FormatFloat(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    return std::string(buf, res.ptr);
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    // from_chars does not accept a leading '+', so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end pointer must reach the end of the text, otherwise "12abc" would read as 12.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::optional<long long> ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// Parses in the wider type first, so 2147483648 is seen as too large instead of wrapping on the
// cast.
std::optional<int> ParseInt32(std::string_view text) {
    auto v = ParseInt(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<float> ParseFiniteFloat(std::string_view text) {
    auto v = ParseDouble(text);
    // The range is tested on the double, before the cast: 1e40 is finite there but above the
    // largest float, about 3.4e38.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*v);
}

}  // namespace eng
