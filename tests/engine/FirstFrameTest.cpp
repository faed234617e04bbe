#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/render/ArtCache.h"
#include "engine/render/FirstFrame.h"
#include "tests/support/TestEnv.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A window's pixels: `pad` bytes after each row, every pixel 0 (nothing drawn yet).
struct Window {
    std::vector<uint8_t> bytes;
    SurfacePtr surface{nullptr, SDL_FreeSurface};
    Window(int w, int h, int pad = 0, uint32_t format = SDL_PIXELFORMAT_ARGB8888) : bytes(size_t(w * 4 + pad) * h) {
        surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), w, h, 32, w * 4 + pad, format));
    }
    SDL_Surface* get() const { return surface.get(); }
    // A frame drawn: pixels from `seed`, the padding left alone.
    void Draw(uint32_t seed) {
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                const uint32_t v = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u) ^ seed;
                std::memcpy(bytes.data() + size_t(y) * surface->pitch + size_t(x) * 4, &v, 4);
            }
    }
    // The rows' pixels without the padding.
    std::vector<uint8_t> Pixels() const {
        std::vector<uint8_t> out;
        for (int y = 0; y < surface->h; ++y)
            out.insert(out.end(), bytes.begin() + y * surface->pitch, bytes.begin() + y * surface->pitch + surface->w * 4);
        return out;
    }
};

std::vector<uint8_t> Drawn(int w, int h, uint32_t seed) {
    Window win(w, h);
    win.Draw(seed);
    return win.Pixels();
}
}  // namespace

class FirstFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        root_ = Resources::Root();
        data_ = testenv::TempDir("firstframe-data");
        std::ofstream(data_ / "view.json") << "{}";
        Resources::SetRoot(data_);
        ArtCache::SetFolder(testenv::TempDir("firstframe"));
    }
    void TearDown() override {
        FirstFrame::Reset();
        ArtCache::SetFolder({});
        Resources::SetRoot(root_);
    }
    // One start of the game in a window: the kept frame shown (or not), then frame `seed` drawn.
    // Answers whether the kept frame was shown and what the window held before the drawing.
    bool Start(Window& win, uint32_t seed, std::vector<uint8_t>* before = nullptr) {
        FirstFrame::Reset();
        FirstFrame::Prepare();
        const bool shown = FirstFrame::Show(win.get());
        if (before) *before = win.Pixels();
        win.Draw(seed);
        FirstFrame::Drawn(win.get());
        return shown;
    }
    fs::path root_, data_;
};

TEST_F(FirstFrameTest, TheLastStartsFirstFrameIsShownAndOneThatDiffersFromTheDrawnIsKeptAnew) {
    for (int pad : {0, 12}) {  // window rows with and without a gap after them
        SCOPED_TRACE(pad);
        ArtCache::SetFolder(testenv::TempDir("firstframe"));
        testenv::LogCapture log;
        Window first(45, 80, pad);
        EXPECT_FALSE(Start(first, 1));  // nothing kept yet: the frame drawn is kept
        EXPECT_FALSE(FirstFrame::waiting());

        const fs::path entry = ArtCache::EntryPath("first frame 45x80");
        const auto written = fs::last_write_time(entry);
        Window second(45, 80, pad);
        std::vector<uint8_t> before;
        EXPECT_TRUE(Start(second, 1, &before));
        EXPECT_EQ(before, Drawn(45, 80, 1));
        EXPECT_EQ(fs::last_write_time(entry), written);  // the same frame drawn: nothing written or logged
        EXPECT_EQ(log.Count("FirstFrame"), 0);

        Window third(45, 80, pad);
        EXPECT_TRUE(Start(third, 2, &before));  // shows frame 1, draws frame 2
        EXPECT_EQ(before, Drawn(45, 80, 1));
        EXPECT_EQ(log.Count("is not the one drawn"), 1);
        Window fourth(45, 80, pad);
        EXPECT_TRUE(Start(fourth, 2, &before));
        EXPECT_EQ(before, Drawn(45, 80, 2));
        EXPECT_EQ(log.Count("FirstFrame"), 1);
    }
}

TEST_F(FirstFrameTest, AFrameKeptFromOtherInputsOrSpoiltIsNotShownAndTheDrawnOneIsKept) {
    struct Case {
        const char* what;
        void (*change)(const fs::path& data);
        int w, h;
        uint32_t format;
        const char* logged;
    };
    const auto nothing = [](const fs::path&) {};
    const Case cases[] = {
        {"a resource edited", [](const fs::path& d) { std::ofstream(d / "view.json") << R"({"title": 1})"; }, 45, 80,
         SDL_PIXELFORMAT_ARGB8888, "does not match its recipe"},
        {"a resource added", [](const fs::path& d) { std::ofstream(d / "more.json") << "{}"; }, 45, 80,
         SDL_PIXELFORMAT_ARGB8888, "does not match its recipe"},
        {"another window size", nothing, 46, 80, SDL_PIXELFORMAT_ARGB8888, nullptr},
        {"another pixel format", nothing, 45, 80, SDL_PIXELFORMAT_ABGR8888, "does not match its recipe"},
        {"the entry cut short",
         [](const fs::path&) { fs::resize_file(ArtCache::EntryPath("first frame 45x80"), 100); }, 45, 80,
         SDL_PIXELFORMAT_ARGB8888, "cannot be read"},
        {"the entry emptied",
         [](const fs::path&) { std::ofstream(ArtCache::EntryPath("first frame 45x80"), std::ios::binary); }, 45, 80,
         SDL_PIXELFORMAT_ARGB8888, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArtCache::SetFolder(testenv::TempDir("firstframe"));
        std::ofstream(data_ / "view.json") << "{}";
        fs::remove(data_ / "more.json");
        Window first(45, 80);
        Start(first, 1);
        c.change(data_);
        testenv::LogCapture log;
        Window next(c.w, c.h, 0, c.format);
        EXPECT_FALSE(Start(next, 3));
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1);
        }
        Window after(c.w, c.h, 0, c.format);
        std::vector<uint8_t> before;
        EXPECT_TRUE(Start(after, 3, &before));  // the frame drawn instead is the one kept
        EXPECT_EQ(before, Drawn(c.w, c.h, 3));
    }
}

TEST_F(FirstFrameTest, NothingIsShownOrKeptWithoutTheArtCacheOrWhenTheWindowChangedSizeFirst) {
    ArtCache::SetFolder({});
    Window off(45, 80);
    EXPECT_FALSE(Start(off, 1));
    EXPECT_FALSE(FirstFrame::waiting());

    const fs::path dir = testenv::TempDir("firstframe");
    ArtCache::SetFolder(dir);
    EXPECT_FALSE(fs::exists(ArtCache::EntryPath("first frame 45x80")));
    // Shown at 45x80, drawn at 60x80 (resized before the first frame): neither size is kept.
    FirstFrame::Reset();
    Window small(45, 80), big(60, 80);
    EXPECT_FALSE(FirstFrame::Show(small.get()));
    big.Draw(1);
    FirstFrame::Drawn(big.get());
    EXPECT_FALSE(fs::exists(ArtCache::EntryPath("first frame 45x80")));
    EXPECT_FALSE(fs::exists(ArtCache::EntryPath("first frame 60x80")));
    // A frame drawn with no window shown first (a headless run) keeps nothing either.
    FirstFrame::Reset();
    FirstFrame::Drawn(big.get());
    EXPECT_FALSE(fs::exists(ArtCache::EntryPath("first frame 60x80")));
}

TEST_F(FirstFrameTest, TheKeysInputsNameTheResourcesTheFontsAndThePixelFormat) {
    const std::string a = FirstFrame::Inputs(SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(FirstFrame::Inputs(SDL_PIXELFORMAT_ARGB8888), a);
    EXPECT_NE(FirstFrame::Inputs(SDL_PIXELFORMAT_ABGR8888), a);
    EXPECT_NE(a.find(data_.string()), std::string::npos);
    EXPECT_NE(a.find("font "), std::string::npos);
    // Touching a file (same size, another time) is a change too.
    fs::last_write_time(data_ / "view.json", fs::last_write_time(data_ / "view.json") - std::chrono::hours(1));
    EXPECT_NE(FirstFrame::Inputs(SDL_PIXELFORMAT_ARGB8888), a);
}
