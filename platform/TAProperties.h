#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// One analytics property value: a 32-bit integer, a single or double number, a flag, a text,
// or nothing (null, printed as empty text).
using TAValue = std::variant<std::monostate, int, float, double, bool, std::string>;

// The properties of an analytics event or user-property update: text keys in the order the
// sender adds them, which is also the order of the log text and of the analytics file. Setting
// a key again replaces its value in place.
//
//   TAProperties props{{"view_reason", "spin"}, {"dungeon_id", 12}};
//   props.Set("grade", 3);
class TAProperties {
public:
    struct Entry {
        std::string key;
        TAValue value;
    };

    TAProperties() = default;
    TAProperties(std::initializer_list<std::pair<std::string_view, TAValue>> entries) {
        for (const auto& e : entries) Set(e.first, e.second);
    }

    TAProperties& Set(std::string_view key, TAValue value) {
        for (auto& e : _entries) {
            if (e.key == key) {
                e.value = std::move(value);
                return *this;
            }
        }
        _entries.push_back({std::string(key), std::move(value)});
        return *this;
    }
    // Texts would otherwise become flags.
    TAProperties& Set(std::string_view key, const char* text) { return Set(key, TAValue(std::string(text ? text : ""))); }
    TAProperties& Set(std::string_view key, std::string_view text) { return Set(key, TAValue(std::string(text))); }

    const TAValue* Find(std::string_view key) const {
        for (const auto& e : _entries)
            if (e.key == key) return &e.value;
        return nullptr;
    }
    const std::vector<Entry>& Entries() const { return _entries; }
    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

private:
    std::vector<Entry> _entries;
};
