#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/TAProperties.h"

// The local analytics file a developer can read: one JSON object per line, appended for every
// event and user-property update, with the properties in their sending order:
//   {"time":"2026-03-04 05:06:07.089","type":"track","name":"resource_change","properties":{...}}
// "type" is "track", "user_set" or "user_set_once" (user properties carry no "name").
// The file is the setting "AnalyticsLogFile", relative to the working folder; empty writes none
// (the default; the desktop game turns it on).
class AnalyticsLog {
public:
    static constexpr const char* kPathSetting = "AnalyticsLogFile";

    static void Append(std::string_view type, std::string_view name, const TAProperties& props);
    // The file that Append writes, or nothing when it is off or the setting is no safe path.
    static std::optional<std::filesystem::path> FilePath();
    static std::string ToJsonLine(std::string_view type, std::string_view name, const TAProperties& props);
};
