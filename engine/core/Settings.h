#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Developer and device settings: "key=value" lines from a settings file, overridden by
// "--key=value" (or "--key value") command-line flags. Unknown keys are kept for whoever asks.
class Settings {
public:
    static void Clear();
    // Lines "key=value"; '#' starts a comment line; blank lines ignored. Returns false if unreadable.
    static bool LoadFile(const std::string& path);
    // `origin` names where the text came from in the error of a bad value.
    static void LoadText(std::string_view text, std::string_view origin = "settings text");
    // Flags: "--key=value", "--key value" or a bare "--flag" (value "1"). Other arguments are returned.
    static std::vector<std::string> ParseArgs(int argc, char** argv);
    static void Set(const std::string& key, const std::string& value);
    static bool Has(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& def = {});
    // A value that is no number of the type's range ("nan", "inf", 1e40 for a float, 2^31 for
    // an int) logs one error naming its origin, key and value, and reads as def.
    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0);
    static bool GetBool(const std::string& key, bool def = false);
    static const std::map<std::string, std::string>& All();
};

// Locale-free number text: '.' decimals, shortest form that reads back the same value.
std::string FormatFloat(double v);
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInt(std::string_view text);
// Numbers of the int and float ranges only: nothing for "nan", "inf" or values past the range.
std::optional<int> ParseInt32(std::string_view text);
std::optional<float> ParseFiniteFloat(std::string_view text);

}  // namespace eng
