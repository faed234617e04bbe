/*
 * Keeps rasterised pixels on disk between runs, one file per recipe name, so a later start can
 * read them instead of drawing. SetFolder has to succeed first: it compares the folder's build
 * stamp, drops stale entries and only then publishes the path. While that path is empty, Read and
 * Write do nothing. A hash of the name finds the file, and the key stored inside decides whether
 * its pixels still fit, so a changed recipe overwrites its old entry.
 */
#include "engine/render/ArtCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'B', 'G', 'A', 'R', 'T', '0', '1', '\n'};
constexpr const char* kEntryExtension = ".art";
constexpr const char* kStampFile = "build";

// An empty folder means the cache is off; SetFolder fills it only once the stamp on disk matches.
struct State {
    fs::path folder;
    std::string stamp;             // the build that draws, part of every key
    std::set<std::string> logged;  // names whose entry was found wanting
};

State& S() { return ResettableState<State>(); }

// FNV-1a step over each byte; the unsigned product wraps modulo 2^64, and zero bytes of input
// return h unchanged.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

constexpr uint64_t kFnvStart = 1469598103934665603ull;

// The program's size and time: the rasteriser is part of it, so pixels drawn by another build
// may differ for the same recipe.
std::string BuildStamp() {
    // Any failure gives an empty stamp, which SetFolder treats as a reason to leave the cache off.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto size = fs::file_size(exe, ec);
    if (ec) return {};
    const auto time = fs::last_write_time(exe, ec);
    if (ec) return {};
    return std::to_string(size) + " " + std::to_string(time.time_since_epoch().count()) + "\n";
}

// A missing file reads as empty, so it never equals a real stamp; anything past 256 bytes is cut,
// far more than two decimal numbers need.
std::string ReadSmallFile(const fs::path& file) {
    std::string out;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buf[256];
        size_t n = std::fread(buf, 1, sizeof buf, f);
        out.assign(buf, n);
        std::fclose(f);
    }
    return out;
}

void LogOnce(const std::string& name, const std::string& why) {
    if (S().logged.insert(name).second) Log::Info("ArtCache: the entry of \"" + name + "\" " + why + ", it is drawn again");
}

template <class T>
bool ReadValue(FILE* f, T& v) { return std::fread(&v, sizeof v, 1, f) == 1; }
template <class T>
bool WriteValue(FILE* f, const T& v) { return std::fwrite(&v, sizeof v, 1, f) == 1; }
}  // namespace

void ArtCache::SetFolder(const fs::path& folder) {
    State& s = S();
    // Cleared before any check, so every early return below leaves the cache off.
    s.folder.clear();
    s.logged.clear();
    if (folder.empty()) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        Log::Warn("ArtCache: cannot make the folder " + folder.string() + ", art is drawn at every start");
        return;
    }
    // Entries of another build are let go at once: they would only be found wanting one by one.
    const std::string stamp = BuildStamp();
    if (stamp.empty() || ReadSmallFile(folder / kStampFile) != stamp) {
        size_t removed = 0;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == kEntryExtension && fs::remove(e.path(), ec)) ++removed;
        if (removed) Log::Info("ArtCache: " + std::to_string(removed) + " entries of another build cleared");
        // Written after the clearing: a run stopped in between leaves the old stamp, and the next
        // start clears again.
        FILE* f = std::fopen((folder / kStampFile).c_str(), "wb");
        const bool stamped = f && std::fwrite(stamp.data(), 1, stamp.size(), f) == stamp.size();
        if (f) std::fclose(f);
        // Writing an empty stamp counts as a success above, hence the separate test for it.
        if (!stamped || stamp.empty()) {
            Log::Warn("ArtCache: cannot mark the folder " + folder.string() + ", art is drawn at every start");
            return;
        }
    }
    s.folder = folder;
    s.stamp = stamp;
}

const fs::path& ArtCache::Folder() { return S().folder; }
bool ArtCache::enabled() { return !S().folder.empty(); }

// Relative paths in either variable are ignored. With only HOME=/home/u, app "game" gives
// /home/u/.cache/game/art; with neither usable the result is empty, which SetFolder takes as off.
fs::path ArtCache::UserFolder(std::string_view app) {
    fs::path base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && fs::path(xdg).is_absolute()) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute()) base = fs::path(home) / ".cache";
    if (base.empty()) return {};
    return base / std::string(app) / "art";
}

uint64_t ArtCache::Key(int width, int height, const Json& layers) { return KeyOfText(width, height, layers.dump()); }

uint64_t ArtCache::KeyOfText(int width, int height, const std::string& layersText) {
    // The build is part of the key too: two builds sharing the folder never read each other's.
    const std::string text = S().stamp + std::to_string(width) + "x" + std::to_string(height) + " " + layersText;
    return Fnv(kFnvStart, text.data(), text.size());
}

// Sixteen hex digits, ".art" and the terminator take 21 of the 32 bytes. Two names with the same
// hash would share a file; the name stored in the entry tells them apart.
fs::path ArtCache::EntryPath(const std::string& name) {
    // Recipe names are the data's: a hash keeps them out of the path.
    char file[32];
    std::snprintf(file, sizeof file, "%016llx%s", static_cast<unsigned long long>(Fnv(kFnvStart, name.data(), name.size())),
                  kEntryExtension);
    return S().folder / file;
}

bool ArtCache::Read(const std::string& name, uint64_t key, int width, int height, std::vector<uint8_t>& rgba) {
    if (!enabled() || width <= 0 || height <= 0) return false;
    FILE* f = std::fopen(EntryPath(name).c_str(), "rb");
    if (!f) return false;  // not drawn before
    char magic[sizeof kMagic];
    uint32_t w = 0, h = 0, nameLength = 0;
    uint64_t k = 0;
    // The length is compared before the string below is sized by it, so a damaged header cannot
    // ask for a huge allocation.
    bool ok = std::fread(magic, 1, sizeof magic, f) == sizeof magic && std::memcmp(magic, kMagic, sizeof magic) == 0 &&
              ReadValue(f, w) && ReadValue(f, h) && ReadValue(f, k) && ReadValue(f, nameLength) && nameLength == name.size();
    std::string stored(ok ? nameLength : 0, '\0');
    ok = ok && std::fread(stored.data(), 1, stored.size(), f) == stored.size();
    if (ok && (stored != name || w != uint32_t(width) || h != uint32_t(height) || k != key)) {
        std::fclose(f);
        LogOnce(name, "does not match its recipe");
        return false;
    }
    const size_t bytes = size_t(width) * size_t(height) * 4;
    if (ok) {
        rgba.resize(bytes);
        // Both a short file and one with bytes left over are refused.
        ok = std::fread(rgba.data(), 1, bytes, f) == bytes && std::fgetc(f) == EOF;
    }
    std::fclose(f);
    if (!ok) {
        // Pixels read halfway must not reach the caller, who draws into the same vector next.
        rgba.clear();
        LogOnce(name, "cannot be read");
    }
    return ok;
}

void ArtCache::Write(const std::string& name, uint64_t key, int width, int height, const std::vector<uint8_t>& rgba) {
    if (!enabled() || width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return;
    const fs::path file = EntryPath(name);
    // Written under a name of this process and then renamed, so a reader meets the old entry or
    // the whole new one, and processes sharing the folder do not mix their bytes.
    const fs::path aside = file.string() + ".part" + std::to_string(::getpid());
    FILE* f = std::fopen(aside.c_str(), "wb");
    const auto nameLength = static_cast<uint32_t>(name.size());
    // Same field order as Read, in the machine's own byte order. Name "ab" at 64x64 takes 28
    // header bytes, 2 for the name and 16384 of pixels: 16414.
    bool ok = f && std::fwrite(kMagic, 1, sizeof kMagic, f) == sizeof kMagic && WriteValue(f, uint32_t(width)) &&
              WriteValue(f, uint32_t(height)) && WriteValue(f, key) && WriteValue(f, nameLength) &&
              std::fwrite(name.data(), 1, name.size(), f) == name.size() &&
              std::fwrite(rgba.data(), 1, rgba.size(), f) == rgba.size();
    // Buffered bytes may reach the disk only here, so a full disk can first show up as a failed
    // close.
    if (f && std::fclose(f) != 0) ok = false;
    std::error_code ec;
    if (ok) fs::rename(aside, file, ec);
    if (!ok || ec) {
        fs::remove(aside, ec);
        Log::Warn("ArtCache: cannot write into " + S().folder.string() + ", art is drawn at every start");
        // Turns the cache off, so one failure gives one warning rather than one per sprite; the
        // message above still needs the path.
        S().folder.clear();
    }
}

}  // namespace eng
