/*
 * Turns a shot record into JSON text and reads it back, refusing the whole text at the first field
 * that does not fit. FromFile only fetches the bytes and hands them to FromJson, which checks the
 * object, the four numbers, the flag and the list in turn. Each refusal logs its reason and
 * returns nothing, so a caller holds either a full record or none.
 */
#include "match/ShootRecorder.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "core/ZLog.h"
#include "engine/core/Json.h"

std::string ShootRecorder::ToJson() const {
    // The ordered object keeps the fields in the order they are written here; FromJson finds them
    // by name and does not depend on it.
    eng::OrderedJson j = eng::OrderedJson::object();
    j["Seed"] = Seed;
    j["ShowLines"] = ShowLines;
    j["Level"] = Level;
    j["RealLevel"] = RealLevel;
    j["HasPreRocket"] = HasPreRocket;
    j["Records"] = Records;
    return j.dump();
}

namespace {
// A whole number that fits an int (JSON's numbers may be floats or too large).
bool ReadInt(const eng::Json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end()) {
        ZLog::ErrorFormat("ShootRecorder.FromJson failed, {0} is missing", key);
        return false;
    }
    if (!it->is_number_integer()) {
        ZLog::ErrorFormat("ShootRecorder.FromJson failed, {0} is no integer", key);
        return false;
    }
    // An unsigned value is compared as unsigned, because reading one above long long's range as
    // signed could turn it negative and let it pass. 3000000000 is over the limit of 2147483647
    // and is refused.
    const bool fits = it->is_number_unsigned()
                          ? it->get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max())
                          : it->get<long long>() >= std::numeric_limits<int>::min() &&
                                it->get<long long>() <= std::numeric_limits<int>::max();
    if (!fits) {
        ZLog::ErrorFormat("ShootRecorder.FromJson failed, {0} is out of range", key);
        return false;
    }
    const long long v = it->get<long long>();
    out = static_cast<int>(v);
    return true;
}
}  // namespace

std::optional<ShootRecorder> ShootRecorder::FromJson(std::string_view text) {
    const std::optional<eng::Json> parsed = eng::ParseJson(text);
    if (!parsed) {
        ZLog::Error("ShootRecorder.FromJson failed, the text is no JSON");
        return std::nullopt;
    }
    const eng::Json& j = *parsed;
    if (!j.is_object()) {
        ZLog::Error("ShootRecorder.FromJson failed, the text is no object");
        return std::nullopt;
    }
    ShootRecorder r;
    // The || chain stops at the first field that fails, so one call logs one error.
    if (!ReadInt(j, "Seed", r.Seed) || !ReadInt(j, "ShowLines", r.ShowLines) || !ReadInt(j, "Level", r.Level) ||
        !ReadInt(j, "RealLevel", r.RealLevel))
        return std::nullopt;
    auto rocket = j.find("HasPreRocket");
    if (rocket == j.end() || !rocket->is_boolean()) {
        ZLog::ErrorFormat("ShootRecorder.FromJson failed, HasPreRocket is {0}", rocket == j.end() ? "missing" : "no flag");
        return std::nullopt;
    }
    r.HasPreRocket = rocket->get<bool>();
    auto records = j.find("Records");
    if (records == j.end() || !records->is_array()) {
        ZLog::ErrorFormat("ShootRecorder.FromJson failed, Records is {0}", records == j.end() ? "missing" : "no list");
        return std::nullopt;
    }
    // An empty list is accepted; one entry of another type discards the whole record.
    for (const eng::Json& e : *records) {
        if (!e.is_string()) {
            ZLog::Error("ShootRecorder.FromJson failed, Records holds an entry that is no text");
            return std::nullopt;
        }
        r.Records.push_back(e.get<std::string>());
    }
    return r;
}

std::optional<ShootRecorder> ShootRecorder::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, so it passes the check below and
    // FromJson gets empty text.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        ZLog::ErrorFormat("ShootRecorder.FromFile failed, cannot read {0}", path);
        return std::nullopt;
    }
    return FromJson(text.str());
}
