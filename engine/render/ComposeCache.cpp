#include "engine/render/ComposeCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
constexpr const char* kVariable = "XCOMPOSECACHE";
constexpr const char* kSum = ".sum";

bool IsSum(const fs::path& p) { return p.extension() == kSum; }

// A check sum of a file's bytes and its size, as text; empty when it cannot be read.
std::string SumOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<char> bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return {};
    uint64_t h = 1469598103934665603ull;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) h = (h ^ uint8_t(bytes[i])) * 1099511628211ull;
    return std::to_string(bytes.size()) + " " + std::to_string(h);
}

std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path());
    return out;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    return text;
}
}  // namespace

std::string ComposeCache::Stamp(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    const auto time = fs::last_write_time(file, ec);
    return std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
}

ComposeCache::ComposeCache(const fs::path& folder, long uid) {
    if (uid < 0) uid = static_cast<long>(geteuid());
    // libX11 reads "DIR=NAME" from the variable: a folder with '=' in its path is not given.
    if (folder.empty() || folder.string().find('=') != std::string::npos || std::getenv(kVariable) || uid == 0) return;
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
    // libX11 trusts a table it finds there as it stands: one that is not the bytes it wrote
    // (a damaged disk) goes, and libX11 parses the table file again and writes it anew.
    for (const fs::path& p : Entries(folder)) {
        std::error_code fe;
        if (IsSum(p)) {
            if (!fs::exists(fs::path(p).replace_extension(), fe)) fs::remove(p, fe);
            continue;
        }
        if (!fs::is_regular_file(p, fe)) continue;
        const fs::path sum = fs::path(p) += kSum;
        if (ReadText(sum) == SumOf(p)) {
            checked_.push_back({p, Stamp(p)});
            continue;
        }
        Log::Warn("ComposeCache: " + p.string() + " is not the table libX11 wrote, it is made again");
        fs::remove(p, fe);
        fs::remove(sum, fe);
    }
    folder_ = folder;
    set_ = setenv(kVariable, folder.c_str(), 1) == 0;
}

ComposeCache::~ComposeCache() {
    if (!set_) return;
    // Programs started later (the system browser) keep their own caches.
    unsetenv(kVariable);
    // The tables as libX11 left them (read, or written in this start), each with its sum.
    for (const fs::path& p : Entries(folder_)) {
        std::error_code fe;
        if (IsSum(p) || !fs::is_regular_file(p, fe)) continue;
        bool same = false;  // as checked before the video started: read, not written
        for (const auto& [file, stamp] : checked_) same = same || (file == p && stamp == Stamp(p));
        if (same) continue;
        const fs::path sum = fs::path(p) += kSum;
        const std::string now = SumOf(p);
        if (now.empty() || ReadText(sum) == now) continue;
        const fs::path aside = fs::path(sum) += ".new";
        {
            std::ofstream out(aside, std::ios::trunc);
            out << now << "\n";
            if (!out) continue;
        }
        fs::rename(aside, sum, fe);
    }
}

}  // namespace eng
