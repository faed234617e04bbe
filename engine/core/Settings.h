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
    static void LoadText(std::string_view text);
    // Flags: "--key=value", "--key value" or a bare "--flag" (value "1"). Other arguments are returned.
    static std::vector<std::string> ParseArgs(int argc, char** argv);
    static void Set(const std::string& key, const std::string& value);
    static bool Has(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& def = {});
    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0);
    static bool GetBool(const std::string& key, bool def = false);
    static const std::map<std::string, std::string>& All();
};

// Locale-free number text: '.' decimals, shortest form that reads back the same value.
std::string FormatFloat(double v);
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInt(std::string_view text);

}  // namespace eng
