/*
 * Converts the seed policy between JSON text and nested records. Parse descends through ArrayField
 * into ReadCountry, ReadLevel and ReadTimes, each handing down the path read so far, such as
 * "policy.country[0].data[2]", for use in messages. A value of the wrong type throws BadField,
 * which is caught in Parse alone, so a caller gets a whole policy or none. ToJson goes the other
 * way, filling each inner array before moving it into its parent.
 */
#include "platform/RandomSeedData.h"

#include <climits>
#include <stdexcept>

#include "engine/core/Json.h"

namespace {
using eng::Json;

// Reading stops at the first field of the wrong type with a message naming it.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing or null field reads as 0, so the result does not tell it from a written 0. A text such
// as "12" is refused, not converted.
int IntField(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return 0;
    if (!it->is_number_integer()) throw BadField(where + "." + key + " is no integer");
    // Read into the wider type first, so that 3000000000 is refused instead of being cut to fit an
    // int.
    auto v = it->get<long long>();
    if (v < INT_MIN || v > INT_MAX) throw BadField(where + "." + key + " is out of range");
    return static_cast<int>(v);
}

// Missing and null both read as an empty text; a number is refused, not converted.
std::string TextField(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (!it->is_string()) throw BadField(where + "." + key + " is no text");
    return it->get<std::string>();
}

// The objects of an array field; nothing when it is missing or null, null entries dropped.
template <class T, class ReadOne>
std::vector<T> ArrayField(const Json& obj, const char* key, const std::string& where, ReadOne readOne) {
    std::vector<T> out;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return out;
    if (!it->is_array()) throw BadField(where + "." + key + " is no array");
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& e = (*it)[i];
        if (e.is_null()) continue;
        // The index is the place in the source array, dropped nulls included: in [null, 5] the
        // message names entry [1], although nothing was stored before it.
        std::string at = where + "." + key + "[" + std::to_string(i) + "]";
        out.push_back(readOne(e, at));
    }
    return out;
}

// Called before any field is looked up, so an entry such as 5 is reported instead of being taken
// for a record with all its fields missing.
void RequireObject(const Json& j, const std::string& where) {
    if (!j.is_object()) throw BadField(where + " is no object");
}

RandomSeedLevelTimesData ReadTimes(const Json& j, const std::string& where) {
    RequireObject(j, where);
    RandomSeedLevelTimesData t;
    t.times = IntField(j, "times", where);
    auto it = j.find("seeds");
    if (it != j.end() && !it->is_null()) {
        if (!it->is_array()) throw BadField(where + ".seeds is no array");
        // Order and duplicates are kept. A dropped null moves the later seeds forward: [5,null,6]
        // becomes 5, 6, so the 6 is second in the list.
        for (const Json& s : *it) {
            if (s.is_null()) continue;
            if (!s.is_number_integer() || s.get<long long>() < INT_MIN || s.get<long long>() > INT_MAX)
                throw BadField(where + ".seeds holds no integer");
            t.seeds.push_back(s.get<int>());
        }
    }
    return t;
}

RandomSeedLevelData ReadLevel(const Json& j, const std::string& where) {
    RequireObject(j, where);
    RandomSeedLevelData l;
    l.level = IntField(j, "level", where);
    l.data = ArrayField<RandomSeedLevelTimesData>(j, "data", where, ReadTimes);
    return l;
}

RandomSeedCountryData ReadCountry(const Json& j, const std::string& where) {
    RequireObject(j, where);
    RandomSeedCountryData c;
    c.country = TextField(j, "country", where);
    c.data = ArrayField<RandomSeedLevelData>(j, "data", where, ReadLevel);
    return c;
}
}  // namespace

std::optional<RandomSeedData> RandomSeedData::Parse(std::string_view text, std::string* error) {
    auto json = eng::ParseJson(text);
    if (!json) {
        if (error) *error = "the text is no JSON";
        return std::nullopt;
    }
    try {
        RequireObject(*json, "policy");
        // Filled locally and returned only when complete; a BadField on the way discards what was
        // read so far.
        RandomSeedData policy;
        policy.country = ArrayField<RandomSeedCountryData>(*json, "country", "policy", ReadCountry);
        return policy;
    } catch (const BadField& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string RandomSeedData::ToJson() const {
    // Created as an array explicitly, because a default JSON value would print as null; a policy
    // without countries prints {"country":[]}.
    eng::OrderedJson countries = eng::OrderedJson::array();
    for (const auto& c : country) {
        eng::OrderedJson levels = eng::OrderedJson::array();
        for (const auto& l : c.data) {
            eng::OrderedJson lists = eng::OrderedJson::array();
            for (const auto& t : l.data) {
                // The ordered type prints keys in the order they are assigned, so the order of
                // these assignments is part of the format.
                eng::OrderedJson e;
                e["times"] = t.times;
                e["seeds"] = t.seeds;
                lists.push_back(std::move(e));
            }
            eng::OrderedJson e;
            e["level"] = l.level;
            e["data"] = std::move(lists);
            levels.push_back(std::move(e));
        }
        eng::OrderedJson e;
        e["country"] = c.country;
        e["data"] = std::move(levels);
        countries.push_back(std::move(e));
    }
    eng::OrderedJson root;
    root["country"] = std::move(countries);
    return root.dump();
}
