#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// libX11 reads the locale's Compose table (dead keys and the compose key: 512 KB of text, about
// 9 ms) each time an input method opens, which SDL does while its video starts, before the first
// frame. Given a cache folder of the user's own (XCOMPOSECACHE) it keeps the parsed table there
// and maps it at the next start (0.3 ms), checking it against the table file itself; it never
// does so for root. While alive, an instance points libX11 at `folder` (made, private to the
// user), unless the user set XCOMPOSECACHE or has libX11's own ~/.compose-cache. libX11 does not
// check a cached table's contents, so each is kept with a check sum of its bytes, and one that
// differs is deleted first (libX11 then parses and writes it again). The table and what it
// composes are the same either way; deleting the folder is always safe.
class ComposeCache {
public:
    // `uid` is the process's effective user unless given (-1).
    explicit ComposeCache(const std::filesystem::path& folder, long uid = -1);
    ~ComposeCache();
    ComposeCache(const ComposeCache&) = delete;
    ComposeCache& operator=(const ComposeCache&) = delete;

    // Whether libX11 was pointed at the folder.
    bool active() const { return set_; }

private:
    static std::string Stamp(const std::filesystem::path& file);  // size and time
    std::filesystem::path folder_;
    std::vector<std::pair<std::filesystem::path, std::string>> checked_;  // tables whose sum held
    bool set_ = false;
};

}  // namespace eng
