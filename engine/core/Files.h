#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A relative path built only from safe parts: no absolute paths, no "..", no empty or hidden
// parts, only letters, digits and "_-. " in names. Outside names never reach the file system
// without passing through this.
std::optional<std::filesystem::path> SafeRelativePath(std::string_view rel);

// The packaged resource store (data/). Text resources are addressed by name without extension
// ("Levels/ktv_12", "Language"); the store tries the known extensions.
class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // The text of a resource, or nothing ("none") when it does not exist or the name is unsafe.
    static std::optional<std::string> LoadText(std::string_view name);
    static bool Exists(std::string_view name);
    // File path of a resource with its extension, if it exists.
    static std::optional<std::filesystem::path> PathOf(std::string_view name);
    // Names (without extension) of the resources in a folder, sorted.
    static std::vector<std::string> List(std::string_view folder);
};

// The desktop working folder against which "./Levels/", "./GlobalConfig.ini" and the test
// resource folders are resolved.
class WorkFolder {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    static bool Exists(std::string_view rel);
    static std::optional<std::string> ReadText(std::string_view rel);
    // Writes through a temporary file and a rename, so a reader never sees half a file.
    static bool WriteTextAtomic(std::string_view rel, std::string_view text);
    static bool CreateFolder(std::string_view rel);
    static bool Remove(std::string_view rel);
    // File names in a folder, sorted.
    static std::vector<std::string> List(std::string_view rel);
    // Files in a folder and all its sub-folders, as "/"-separated paths relative to the folder
    // ("sub/a.png"), sorted. Linked folders are not followed.
    static std::vector<std::string> ListTree(std::string_view rel);
    static std::optional<std::filesystem::path> Resolve(std::string_view rel);
};

std::optional<std::string> ReadFileText(const std::filesystem::path& p);
bool WriteFileAtomic(const std::filesystem::path& p, std::string_view data);

}  // namespace eng
