/*
 * Parses comma-separated lines into level entries and answers lookups by level number. GetInfo and
 * Count both go through _checkLoadData, which fills _infos once and then leaves it alone. Clear
 * destroys the list, so a pointer from GetInfo must not be kept across it.
 */
#include "core/LevelBaseData.h"

#include <charconv>
#include <string>

#include "core/Fmt.h"
#include "core/ResRef.h"
#include "core/ZLog.h"

namespace {

// A decimal integer with optional surrounding white space and sign, as the editor writes it.
bool ParseInt(std::string_view s, int& out) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    // std::from_chars accepts a minus sign but not a plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests are needed: "12x" converts to 12 without an error but stops before the end.
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

bool LevelBaseData::ParseIndex(std::string_view text, std::vector<LevelBaseInfo>& out, std::string* error) {
    int lineNo = 0;
    size_t start = 0;
    // A last line without a newline sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        int fields[4] = {};
        size_t pos = 0;
        for (int f = 0; f < 4; ++f) {
            // A position past the end means the line has run out. "1,2" has size 3; after its
            // second part pos is 4, so the error reports 2 parts. "1,2," stops at pos 4 of 4
            // instead, and its empty third part fails as a number.
            if (pos > line.size()) {
                if (error) *error = Fmt("line {0} has {1} parts, 4 needed", lineNo, f);
                return false;
            }
            size_t comma = line.find(',', pos);
            std::string_view part = line.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
            if (!ParseInt(part, fields[f])) {
                if (error) *error = Fmt("line {0} part {1} \"{2}\" is not a number", lineNo, f + 1, part);
                return false;
            }
            pos = comma == std::string_view::npos ? line.size() + 1 : comma + 1;
        }
        out.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return true;
}

void LevelBaseData::_checkLoadData() {
    if (_infos) return;
    std::string text = ResRef::LoadBaseInfoText(true);
    if (text.empty()) {
        ZLog::ErrorFormat("LevelBaseData._checkLoadData exceptioin {0}", "no level index text");
        return;
    }
    // Set before parsing, so a malformed index keeps the entries ahead of the bad line and is not
    // read again until Clear.
    _infos.emplace();
    std::string error;
    if (!ParseIndex(text, *_infos, &error)) ZLog::ErrorFormat("LevelBaseData._checkLoadData exceptioin {0}", error);
}

const LevelBaseInfo* LevelBaseData::GetInfo(int level) {
    _checkLoadData();
    // The position in the list decides, not the Level field of the entry.
    if (!_infos || level <= 0 || level > static_cast<int>(_infos->size())) return nullptr;
    return &(*_infos)[level - 1];
}

int LevelBaseData::Count() {
    _checkLoadData();
    return _infos ? static_cast<int>(_infos->size()) : 0;
}

void LevelBaseData::Clear() { _infos.reset(); }
