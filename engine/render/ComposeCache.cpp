#include "engine/render/ComposeCache.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr const char* kVariable = "XCOMPOSECACHE";
}

ComposeCache::ComposeCache(const std::filesystem::path& folder, long uid) {
    namespace fs = std::filesystem;
    if (uid < 0) uid = static_cast<long>(geteuid());
    if (folder.empty() || std::getenv(kVariable) || uid == 0) return;
    std::error_code ec;
    if (const char* home = std::getenv("HOME"); home && fs::is_directory(fs::path(home) / ".compose-cache", ec)) return;
    // libX11 takes a folder only when it is the user's own.
    fs::create_directories(folder, ec);
    if (!ec) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) {
        Log::Warn("ComposeCache: cannot make " + folder.string() + " (" + ec.message() +
                  "), the input method reads its Compose table afresh");
        return;
    }
    set_ = setenv(kVariable, folder.c_str(), 1) == 0;
}

ComposeCache::~ComposeCache() {
    // Programs started later (the system browser) keep their own caches.
    if (set_) unsetenv(kVariable);
}

}  // namespace eng
