#include "engine/render/FirstFrame.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <system_error>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"
#include "engine/render/ArtCache.h"
#include "engine/render/Font.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

struct State {
    std::shared_future<std::string> stamp;  // the resources' and fonts' files, the libraries
    bool shown = false;                     // the kept frame was put on the window
    bool waiting = false;                   // a key was made: the drawn frame is compared or kept
    int w = 0, h = 0;
    uint32_t format = 0;
    uint64_t key = 0;
    std::vector<uint8_t> pixels;  // the frame shown, rows of w, until the drawn one is compared
};
State& S() { return ResettableState<State>(); }

uint64_t Fnv(uint64_t h, const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string FileStamp(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return file.string() + " missing\n";
    const auto time = fs::last_write_time(file, ec);
    return file.string() + " " + std::to_string(size) + " " + std::to_string(time.time_since_epoch().count()) + "\n";
}

// Every file under the resources' root (the templates, art recipes and texts the first frame
// is built from), by name, size and time; the fonts' files; the libraries that draw. The files'
// hashes are summed, in whatever order the folders list them, so nothing is kept per file.
std::string Stamp(const fs::path& root, const std::vector<std::string>& fonts, const std::string& libraries) {
    uint64_t sum = 0, files = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) sum += Fnv(1469598103934665603ull, FileStamp(it->path())), ++files;
    std::string out = "resources " + root.string() + " " + std::to_string(files) + " " + std::to_string(sum) + "\n";
    for (const std::string& f : fonts) out += "font " + (f.empty() ? std::string("none\n") : FileStamp(f));
    return out + libraries;
}

// SDL's version is asked on the thread that sets the environment (SDL reads a hint there).
std::string Libraries() {
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    std::string out = "SDL " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." + std::to_string(sdl.patch);
    if (const SDL_version* ttf = TTF_Linked_Version())
        out += " SDL_ttf " + std::to_string(ttf->major) + "." + std::to_string(ttf->minor) + "." + std::to_string(ttf->patch);
    return out + "\n";
}

std::string Name(int w, int h) { return "first frame " + std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

void FirstFrame::Prepare() {
    if (!ArtCache::enabled()) return;
    // The settings are read here, on the thread that may change them.
    try {
        S().stamp = std::async(std::launch::async, Stamp, Resources::Root(), Font::LatinFiles(), Libraries()).share();
    } catch (const std::system_error&) {
        // No thread to be had: the key is made when the window opens.
    }
}

std::string FirstFrame::Inputs(uint32_t format) {
    State& s = S();
    const std::string stamp = s.stamp.valid() ? s.stamp.get() : Stamp(Resources::Root(), Font::LatinFiles(), Libraries());
    return stamp + "format " + SDL_GetPixelFormatName(format) + "\n";
}

bool FirstFrame::Show(SDL_Surface* surface) {
    State& s = S();
    s.shown = s.waiting = false;
    if (!ArtCache::enabled() || !surface || surface->format->BytesPerPixel != 4 || surface->w <= 0 || surface->h <= 0)
        return false;
    s.w = surface->w, s.h = surface->h, s.format = surface->format->format;
    s.key = ArtCache::KeyOfText(s.w, s.h, Inputs(s.format));
    s.waiting = true;
    // Read once and kept until the drawn frame is compared with it.
    if (!ArtCache::Read(Name(s.w, s.h), s.key, s.w, s.h, s.pixels)) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        s.pixels.clear();
        return false;
    }
    const size_t row = size_t(s.w) * 4;
    for (int y = 0; y < s.h; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch, s.pixels.data() + y * row, row);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    s.shown = true;
    return true;
}

void FirstFrame::Drawn(const SDL_Surface* surface) {
    State& s = S();
    if (!s.waiting) return;
    s.waiting = false;
    std::vector<uint8_t> kept;
    kept.swap(s.pixels);  // what was shown, freed here whatever comes
    // A window resized before its first frame: its size is another entry, kept at the next start.
    if (!surface || surface->w != s.w || surface->h != s.h || surface->format->format != s.format) return;
    const size_t row = size_t(s.w) * 4;
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    if (s.shown) {
        bool same = true;
        for (int y = 0; same && y < s.h; ++y)
            same = std::memcmp(pixels + size_t(y) * surface->pitch, kept.data() + y * row, row) == 0;
        if (same) return;
        Log::Info("FirstFrame: the kept first frame is not the one drawn, it is kept anew");
    }
    kept.resize(row * size_t(s.h));
    for (int y = 0; y < s.h; ++y) std::memcpy(kept.data() + y * row, pixels + size_t(y) * surface->pitch, row);
    ArtCache::Write(Name(s.w, s.h), s.key, s.w, s.h, kept);
}

bool FirstFrame::waiting() { return S().waiting; }

void FirstFrame::Reset() { S() = State(); }

}  // namespace eng
