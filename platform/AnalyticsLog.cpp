/*
 * Writes analytics events to a local text file, one JSON object per line. Append checks the
 * setting, has FilePath resolve it under the working folder, creates the parent folder and adds
 * the text built by ToJsonLine. Nothing is held between calls: the setting is read and the file
 * opened anew for each event.
 */
#include "platform/AnalyticsLog.h"

#include <fstream>
#include <system_error>

#include "core/Fmt.h"
#include "core/ZLog.h"
#include "engine/core/DateTime.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Settings.h"

namespace {
eng::OrderedJson ValueToJson(const TAValue& v) {
    return std::visit(
        [](const auto& x) -> eng::OrderedJson {
            using T = std::decay_t<decltype(x)>;
            // A property without a value is written as null, so its key still shows in the line.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, float>) {
                // Through its shortest text, so 0.1f is written 0.1 and not 0.10000000149011612.
                auto d = eng::ParseDouble(FormatNumber(x));
                return d ? eng::OrderedJson(*d) : eng::OrderedJson(nullptr);
            } else {
                return x;
            }
        },
        v);
}
}  // namespace

std::optional<std::filesystem::path> AnalyticsLog::FilePath() {
    std::string rel = eng::Settings::GetString(kPathSetting);
    if (rel.empty()) return std::nullopt;
    return eng::WorkFolder::Resolve(rel);
}

std::string AnalyticsLog::ToJsonLine(std::string_view type, std::string_view name, const TAProperties& props) {
    auto t = eng::DeviceClock::Now();
    eng::OrderedJson line;
    line["time"] = Fmt("{0}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}.{6:D3}", t.year, t.month, t.day, t.hour, t.minute,
                       t.second, t.millisecond);
    line["type"] = type;
    if (!name.empty()) line["name"] = name;
    eng::OrderedJson obj = eng::OrderedJson::object();
    // A key that occurs twice keeps its first position and takes the last value.
    for (const auto& e : props.Entries()) obj[e.key] = ValueToJson(e.value);
    line["properties"] = std::move(obj);
    // Texts from outside may be broken UTF-8: replaced, never a throw.
    return line.dump(-1, ' ', false, eng::OrderedJson::error_handler_t::replace);
}

void AnalyticsLog::Append(std::string_view type, std::string_view name, const TAProperties& props) {
    std::string rel = eng::Settings::GetString(kPathSetting);
    // Tested before FilePath, which answers nothing both for "off" and for a path that does not
    // resolve. Only the second is worth an error line.
    if (rel.empty()) return;
    auto path = FilePath();
    if (!path) {
        ZLog::ErrorFormat("AnalyticsLog.Append failed, {0} is no file in the working folder", rel);
        return;
    }
    // The error code is not read: if the folder cannot be made, the file does not open and the
    // message below reports it.
    std::error_code ec;
    if (path->has_parent_path()) std::filesystem::create_directories(path->parent_path(), ec);
    // Binary mode keeps the line end a single '\n' on Windows too.
    std::ofstream out(*path, std::ios::app | std::ios::binary);
    if (out) out << ToJsonLine(type, name, props) << '\n';
    if (!out) ZLog::ErrorFormat("AnalyticsLog.Append failed, cannot write {0}", path->string());
}
