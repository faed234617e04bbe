/*
 * Turns resource entry names into upper-case identifiers.
 */
#include "core/ResIdGenerator.h"

#include "core/ZLog.h"

std::string ConvertResName(std::string_view entryName) {
    std::string id(entryName);
    for (char& c : id) {
        // Only spaces and a to z change: "star box-1" becomes "STAR_BOX-1".
        if (c == ' ') c = '_';
        else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return id;
}

std::vector<std::string> CollectResIdNames(std::span<const std::string> entryNames) {
    std::vector<std::string> ids;
    ids.reserve(entryNames.size());
    for (const auto& name : entryNames) {
        if (name.empty()) {
            // Empty names are logged and skipped, so result indexes can differ from those of
            // entryNames.
            ZLog::Error("ResRef._collectResNum failed, name is empty");
            continue;
        }
        ids.push_back(ConvertResName(name));
    }
    return ids;
}
