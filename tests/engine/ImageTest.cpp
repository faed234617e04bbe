/*
 * Checks PNG saving and loading, JPG loading and the handling of damaged files. SDL2_image, opened
 * at run time, serves as the independent reader: its pixels are compared with those of Image::Load
 * for files from Image::SavePng and for files that libpng writes directly in layouts such as grey,
 * palette and 16 bit. Files go to temporary folders, and failures are checked through both the
 * result and the log.
 */
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/render/Image.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/TestEnv.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// A PNG of any layout written with libpng itself: the kinds of files players' tools make.
void WriteRawPng(const fs::path& file, int w, int h, int depth, int type, const std::vector<uint8_t>& data,
                 const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trns = {}) {
    FILE* f = std::fopen(file.c_str(), "wb");
    // A fatal assertion leaves only this function, so the calling test runs on and fails again at
    // its own load check.
    ASSERT_TRUE(f);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // A tRNS list may be shorter than the palette; the entries it does not reach are opaque. With
    // {0, 128} and three colours, the first is clear, the second half clear and the third solid.
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    // The data holds packed rows with no padding, so its size must be a multiple of h. Eight bytes
    // of 8-bit grey in 2 rows give 4 bytes a row, while four 2-bit pixels fit in a single byte.
    const size_t row = data.size() / h;
    for (int y = 0; y < h; ++y) png_write_row(png, data.data() + y * row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// What SDL2_image, which loaded every picture before, makes of a file (RGBA32), or empty.
std::vector<uint8_t> LoadWithSdlImage(const fs::path& file) {
    void* lib = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    auto load = lib ? reinterpret_cast<SDL_Surface* (*)(const char*)>(dlsym(lib, "IMG_Load")) : nullptr;
    SDL_Surface* raw = load ? load(file.c_str()) : nullptr;
    // A missing library, a missing function and an unreadable file all end here. The empty result
    // cannot equal the pixels of a loaded picture, so the comparison fails instead of passing
    // unnoticed.
    if (!raw) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    std::vector<uint8_t> px(size_t(s->w) * s->h * 4);
    // Rows are copied one at a time because the surface's pitch may be larger than w * 4.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&px[size_t(y) * s->w * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return px;
}
}  // namespace

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
};

TEST_F(ImageTest, APngWrittenAndReadBackHasTheSamePixels) {
    // Every alpha, with colours under the clear ones: straight alpha is kept as it is.
    const int w = 256, h = 3;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    // A row is 256 * 4 = 1024 bytes, and 1024 * 37 is a multiple of 256, so the first term alone
    // would repeat in every row. Adding i / 1024, the row number, makes the rows differ, and a
    // swapped or repeated row is noticed.
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 37 + i / 1024) & 0xff);
    // Only the first row is overwritten: pixel x gets alpha x, so each value from 0 to 255 occurs
    // there once.
    for (int x = 0; x < w; ++x) px[size_t(x) * 4 + 3] = static_cast<uint8_t>(x);
    const fs::path file = testenv::TempDir("png") / "round.png";
    ASSERT_TRUE(Image::SavePng(file, px.data(), w, h));
    TexturePtr t = Image::Load(file);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name(), "round");
    EXPECT_EQ(t->width(), w);
    EXPECT_EQ(t->height(), h);
    EXPECT_EQ(t->Pixels(), px);
    // A second decoder must agree, or a mistake shared by SavePng and Load would cancel out in the
    // check above.
    EXPECT_EQ(LoadWithSdlImage(file), px);
}

TEST_F(ImageTest, PngsOfEveryLayoutReadAsTheImageLibraryReadThem) {
    const fs::path dir = testenv::TempDir("png");
    struct Case {
        const char* name;
        int w, h, depth, type;
        std::vector<uint8_t> data;
        std::vector<png_color> palette;
        std::vector<uint8_t> trns;
    };
    const Case cases[] = {
        {"grey", 4, 2, 8, PNG_COLOR_TYPE_GRAY, {0, 60, 200, 255, 1, 2, 3, 4}, {}, {}},
        {"grey_alpha", 2, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {10, 0, 20, 128, 30, 255, 40, 7}, {}, {}},
        {"grey_2bit", 4, 1, 2, PNG_COLOR_TYPE_GRAY, {0x1b}, {}, {}},
        {"rgb", 2, 1, 8, PNG_COLOR_TYPE_RGB, {255, 0, 0, 1, 2, 3}, {}, {}},
        {"rgb_16bit", 1, 1, 16, PNG_COLOR_TYPE_RGB, {0x12, 0x34, 0x80, 0x00, 0xff, 0xff}, {}, {}},
        {"palette_clear", 3, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 1, 2}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (std::string(c.name) + ".png");
        WriteRawPng(file, c.w, c.h, c.depth, c.type, c.data, c.palette, c.trns);
        TexturePtr t = Image::Load(file);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Pixels(), LoadWithSdlImage(file));
    }
    // Spot checks of what that is: grey spreads to the three channels, a clear palette entry.
    EXPECT_EQ(Image::Load(dir / "grey.png")->PixelAt(1, 0), 0x3c3c3cffu);
    // PixelAt packs red in the top byte and alpha in the lowest, so this is full red with alpha 0:
    // the colour under a clear pixel is kept.
    EXPECT_EQ(Image::Load(dir / "palette_clear.png")->PixelAt(0, 0), 0xff000000u);
}

TEST_F(ImageTest, AJpgLoadsThroughTheLibraryOpenedOnDemandAndADamagedFileIsAnError) {
    const fs::path dir = testenv::TempDir("jpg");
    void* lib = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib);
    // The symbol is found by name, so the compiler cannot check this cast; the type has to match
    // the library's own declaration of IMG_SaveJPG.
    auto saveJpg = reinterpret_cast<int (*)(SDL_Surface*, const char*, int)>(dlsym(lib, "IMG_SaveJPG"));
    ASSERT_TRUE(saveJpg);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 120, 200, 255));
    ASSERT_EQ(saveJpg(s, (dir / "photo.jpg").c_str(), 95), 0);
    SDL_FreeSurface(s);
    TexturePtr t = Image::Load(dir / "photo.jpg");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 16);
    // JPG is lossy, so the colour is compared with a tolerance. 0x28, 0x78 and 0xc8 are the 40,
    // 120 and 200 filled in above.
    EXPECT_TRUE(testenv::Near(t->PixelAt(8, 4), 0x2878c8ffu));

    std::vector<uint8_t> px(8 * 8 * 4, 200);
    ASSERT_TRUE(Image::SavePng(dir / "cut.png", px.data(), 8, 8));
    // The PNG signature and header chunk take 8 + 25 = 33 bytes, so at 40 the size can still be
    // read but the pixel data is gone. The junk file fails earlier, at the signature.
    fs::resize_file(dir / "cut.png", 40);
    std::FILE* junk = std::fopen((dir / "junk.png").c_str(), "wb");
    std::fputs("not a picture at all", junk);
    std::fclose(junk);
    // Capturing starts only now, so the count of 3 covers just the three failing loads below.
    testenv::LogCapture log;
    EXPECT_FALSE(Image::Load(dir / "cut.png"));
    EXPECT_FALSE(Image::Load(dir / "junk.png"));
    EXPECT_FALSE(Image::Load(dir / "missing.png"));
    EXPECT_EQ(log.Count("Image.Load failed"), 3);
    // Saving does not create the missing folder; it reports failure.
    EXPECT_FALSE(Image::SavePng(dir / "no_folder" / "x.png", px.data(), 8, 8));
}
