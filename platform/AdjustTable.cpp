#include "platform/AdjustTable.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "engine/core/ResetHooks.h"

namespace {
// Read again on next use after a reset: tests point the resources elsewhere.
struct TableState {
    std::optional<std::vector<AdjustTable::Row>> rows;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::vector<AdjustTable::Row> Load() {
    std::vector<AdjustTable::Row> rows;
    auto text = eng::Resources::LoadText(AdjustTable::kResourceName);
    if (!text) {
        ZLog::ErrorFormat("AdjustTable.Load failed, no resource {0}", AdjustTable::kResourceName);
        return rows;
    }
    std::string_view rest = *text;
    int lineNo = 0;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        size_t gap = line.find_first_of(" \t");
        std::string_view name = line.substr(0, gap);
        std::string_view token = gap == std::string_view::npos ? std::string_view() : Trim(line.substr(gap));
        if (!AdjustTable::IsValidToken(token)) {
            ZLog::ErrorFormat("AdjustTable.Load failed, line {0} has no valid token: {1}", lineNo, line);
            continue;
        }
        if (std::any_of(rows.begin(), rows.end(), [&](const AdjustTable::Row& r) { return r.Name == name; })) {
            ZLog::ErrorFormat("AdjustTable.Load failed, line {0} repeats the name {1}", lineNo, name);
            continue;
        }
        rows.push_back({std::string(name), std::string(token)});
    }
    return rows;
}

const std::vector<AdjustTable::Row>& Table() {
    auto& state = eng::ResettableState<TableState>();
    if (!state.rows) state.rows = Load();
    return *state.rows;
}
}  // namespace

bool AdjustTable::IsValidToken(std::string_view token) {
    return token.size() == kTokenLength && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

std::span<const AdjustTable::Row> AdjustTable::Rows() { return Table(); }

std::string AdjustTable::GetAdjustId(std::string_view name) {
    for (const Row& row : Table())
        if (row.Name == name) return row.Token;
    ZLog::ErrorFormat("AdjustTable.GetAdjustId failed, invalid name {0}", name);
    return {};
}
