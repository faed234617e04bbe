/*
 * Turns event names into tokens through a table that is parsed once and then cached. Both public
 * lookups go through Table(), which calls Load() on first use and keeps the rows in resettable
 * state. Faulty lines are logged and left out, so one bad line does not cost the others.
 */
#include "platform/AdjustTable.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "engine/core/ResetHooks.h"
#include "platform/NameValueText.h"

namespace {
// Read again on next use after a reset: tests point the resources elsewhere.
struct TableState {
    std::optional<std::vector<AdjustTable::Row>> rows;
};

std::vector<AdjustTable::Row> Load() {
    std::vector<AdjustTable::Row> rows;
    auto text = eng::Resources::LoadText(AdjustTable::kResourceName);
    if (!text) {
        ZLog::ErrorFormat("AdjustTable.Load failed, no resource {0}", AdjustTable::kResourceName);
        return rows;
    }
    ForEachNameValueLine(*text, [&](int lineNo, std::string_view name, std::string_view token, std::string_view line) {
        if (!AdjustTable::IsValidToken(token)) {
            ZLog::ErrorFormat("AdjustTable.Load failed, line {0} has no valid token: {1}", lineNo, line);
            return;
        }
        // The first row of a name wins. Without this check a repeated name would sit in Rows()
        // with a token that GetAdjustId could not reach.
        if (std::any_of(rows.begin(), rows.end(), [&](const AdjustTable::Row& r) { return r.Name == name; })) {
            ZLog::ErrorFormat("AdjustTable.Load failed, line {0} repeats the name {1}", lineNo, name);
            return;
        }
        rows.push_back({std::string(name), std::string(token)});
    });
    return rows;
}

const std::vector<AdjustTable::Row>& Table() {
    auto& state = eng::ResettableState<TableState>();
    // A failed load stores an empty vector, which still counts as loaded, so a missing resource is
    // not tried again until a reset.
    if (!state.rows) state.rows = Load();
    return *state.rows;
}
}  // namespace

bool AdjustTable::IsValidToken(std::string_view token) {
    // Plain ASCII ranges, independent of the locale: "abc123" passes, "ABC123" and "abc12" do not.
    return token.size() == kTokenLength && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

// The span points into the cached rows, so do not keep it across a reset.
std::span<const AdjustTable::Row> AdjustTable::Rows() { return Table(); }

std::string AdjustTable::GetAdjustId(std::string_view name) {
    for (const Row& row : Table())
        if (row.Name == name) return row.Token;
    ZLog::ErrorFormat("AdjustTable.GetAdjustId failed, invalid name {0}", name);
    return {};
}
