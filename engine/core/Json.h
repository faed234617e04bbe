#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using Json = nlohmann::json;
// Keeps the insertion order of object keys: for output that must be byte-stable.
using OrderedJson = nlohmann::ordered_json;

// Parses without throwing; nothing on malformed text.
inline std::optional<Json> ParseJson(std::string_view text) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}
inline std::optional<OrderedJson> ParseOrderedJson(std::string_view text) {
    OrderedJson j = OrderedJson::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

}  // namespace eng
