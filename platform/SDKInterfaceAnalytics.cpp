// The analytics section of SDKInterface.
#include "core/Fmt.h"
#include "core/ZLog.h"
#include "engine/core/NativeCalls.h"
#include "engine/core/Settings.h"
#include "platform/AnalyticsLog.h"
#include "platform/SDKInterface.h"
#include "platform/TAInterface.h"

namespace {
// Building the text costs more than the check, and the Log level is off by default.
bool LogLinesOn() { return ZLog::IsLevelEnabled(ZLogLevel::Log); }
}  // namespace

// The local file gets the event whatever the platform and the log level; the level affects only
// the log line, the platform only the hand-over to TAInterface.
void SDKInterface::TrackTA(std::string_view eventName, const TAProperties& props) {
    if (LogLinesOn()) ZLog::LogFormat("SDKInterface.TrackTA, name{0}\n{1}", eventName, _propsToText(props));
    AnalyticsLog::Append("track", eventName, props);
    if (eng::IsMobilePlatform()) TAInterface::Track(eventName, props);
}

void SDKInterface::SetTa(const TAProperties& props) {
    if (LogLinesOn()) ZLog::LogFormat("SDKInterface.SetTa\n{0}", _propsToText(props));
    // User properties belong to no event, so the name stays empty and the first word alone tells
    // this record from a "user_set_once" one.
    AnalyticsLog::Append("user_set", {}, props);
    if (eng::IsMobilePlatform()) TAInterface::SetUserProperties(props);
}

// Nothing here remembers earlier calls: a repeated call is logged, appended and handed on again.
void SDKInterface::SetTAOnce(const TAProperties& props) {
    if (LogLinesOn()) ZLog::LogFormat("SDKInterface.SetTAOnce\n{0}", _propsToText(props));
    AnalyticsLog::Append("user_set_once", {}, props);
    if (eng::IsMobilePlatform()) TAInterface::SetUserPropertiesOnce(props);
}

// The four "item_in_" kinds are the same ones that InLevelBoosters adds up for the purchase
// brackets.
std::string SDKInterface::GetResourceProperty(PropType kind) {
    switch (kind) {
        case PropType::Coin: return "current_gold";
        case PropType::PropPreBall3: return "item_pre_1";
        case PropType::PropPreRocket: return "item_pre_2";
        case PropType::PropPreMove3: return "item_pre_3";
        case PropType::MatchPropBomb: return "item_in_1";
        case PropType::MatchPropSame: return "item_in_2";
        case PropType::MatchPropHorizon: return "item_in_3";
        case PropType::MatchPropRocket: return "item_in_4";
        default: return {};
    }
}

std::string SDKInterface::_valueToText(const TAValue& value) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            // The branches are picked at compile time by exact type, so a bool prints "True" and
            // not "1". What reaches the last branch must convert to a string by itself; a new
            // alternative of TAValue that does not will fail to compile until it gets its own
            // branch.
            if constexpr (std::is_same_v<T, std::monostate>) return {};
            else if constexpr (std::is_same_v<T, bool>) return x ? "True" : "False";
            else if constexpr (std::is_same_v<T, int>) return std::to_string(x);
            else if constexpr (std::is_same_v<T, float>) return FormatNumber(x);
            else if constexpr (std::is_same_v<T, double>) return eng::FormatFloat(x);
            else return x;
        },
        value);
}

// A property "level" of 12 followed by a null "tag" gives "level,12\ntag,\n"; an empty list gives
// an empty text.
std::string SDKInterface::_propsToText(const TAProperties& props) {
    std::string out;
    for (const auto& e : props.Entries()) out += Fmt("{0},{1}\n", e.key, _valueToText(e.value));
    return out;
}
