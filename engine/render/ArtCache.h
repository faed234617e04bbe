#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace eng {

// Pictures drawn from art recipes, kept on disk between runs so that a start shows its first
// frame without rasterising them again. An entry holds its recipe's key (size and layers); one
// that cannot be read or holds another key is logged once and drawn again. Entries of another
// build of the program are cleared when the folder is set. Deleting the folder is always safe.
// Off (no folder) unless a folder is set.
class ArtCache {
public:
    // The folder of entries; an empty path turns the cache off.
    static void SetFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& Folder();
    static bool enabled();
    // <user's cache folder>/<app>/art: $XDG_CACHE_HOME or ~/.cache; empty when neither is known.
    static std::filesystem::path UserFolder(std::string_view app);

    // The key of a resolved recipe: what its pixels are drawn from, and the build drawing them.
    static uint64_t Key(int width, int height, const Json& layers);
    // The same key from the layers' text (`layers.dump()`).
    static uint64_t KeyOfText(int width, int height, const std::string& layersText);
    // The entry of `name` into rgba, when it reads whole and holds this key and size.
    static bool Read(const std::string& name, uint64_t key, int width, int height, std::vector<uint8_t>& rgba);
    // Stores the entry (written aside, then renamed: a reader never sees half of it). A folder
    // that takes no entry is logged once and the cache is off for the rest of the run.
    static void Write(const std::string& name, uint64_t key, int width, int height, const std::vector<uint8_t>& rgba);

    // The file of the entry of `name` (for tests).
    static std::filesystem::path EntryPath(const std::string& name);
};

}  // namespace eng
