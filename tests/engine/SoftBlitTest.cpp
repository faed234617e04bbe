#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/TexelExtents.h"
#include "tests/engine/TwoSoftTargets.h"

using namespace eng;

namespace {

// Two XRGB targets with the same busy picture (the padding byte too): SDL's software renderer
// copies into one, SoftBlit into the other, and every byte must come out the same.
class SoftBlitTest : public TwoSoftTargets {
protected:
    // The same picture in both: any colour, clear, opaque and between (a glyph's edges).
    void MakeTextures(int w, int h, uint32_t seed, Uint32 format = SDL_PIXELFORMAT_ABGR8888) {
        MakeSameTextures(w, h, seed, 3, format);
        // A picture is read back once it was asked for in an earlier frame: asked for here,
        // off the target (nothing drawn), a frame before the copies.
        SDL_SetTextureBlendMode(texture[1], SDL_BLENDMODE_BLEND);
        SoftBlit::Copy(renderer[1], 1, surface[1], texture[1], version, SDL_Rect{0, 0, w, h}, -10000, 0);
        Time::BeginFrame(1.0f / 60);
    }
    // The same in runs of one kind (clear, opaque, between) up to 20 pixels long, as scenery's
    // clear margins and opaque insides come, so that whole blocks of each kind are blitted.
    void MakeRunTextures(int w, int h, uint32_t seed) {
        std::mt19937 rng(seed);
        std::vector<uint32_t> px(size_t(w) * h);
        for (size_t i = 0; i < px.size();) {
            const uint32_t kind = rng() % 3;
            for (size_t run = 1 + rng() % 20; run > 0 && i < px.size(); --run, ++i)
                px[i] = (rng() & 0x00ffffffu) | ((kind == 0 ? 0u : kind == 1 ? 255u : rng() & 0xffu) << 24);
        }
        for (int i = 0; i < 2; ++i) {
            if (texture[i]) SDL_DestroyTexture(texture[i]);
            texture[i] = SDL_CreateTexture(renderer[i], SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
            ASSERT_NE(texture[i], nullptr);
            SDL_UpdateTexture(texture[i], nullptr, px.data(), w * 4);
        }
        ++version;
        SDL_SetTextureBlendMode(texture[1], SDL_BLENDMODE_BLEND);
        SoftBlit::Copy(renderer[1], 1, surface[1], texture[1], version, SDL_Rect{0, 0, w, h}, -10000, 0);
        Time::BeginFrame(1.0f / 60);
    }
    void Paint(uint32_t seed) { PaintBoth(seed); }
    // Copies through both; the first differing pixel ("" when none), and whether SoftBlit took it.
    std::string Compare(SDL_BlendMode blend, SDL_Color mod, const SDL_Rect& src, int x, int y, const SDL_Rect* clip,
                        bool& taken) {
        for (int i = 0; i < 2; ++i) {
            SDL_RenderSetClipRect(renderer[i], clip);
            SDL_SetTextureBlendMode(texture[i], blend);
            SDL_SetTextureColorMod(texture[i], mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(texture[i], mod.a);
        }
        const SDL_Rect to{x, y, src.w, src.h};
        SDL_RenderCopy(renderer[0], texture[0], &src, &to);
        SDL_RenderFlush(renderer[0]);
        taken = SoftBlit::Copy(renderer[1], 1, surface[1], texture[1], version, src, x, y);
        if (!taken) {
            SDL_RenderCopy(renderer[1], texture[1], &src, &to);
            SDL_RenderFlush(renderer[1]);
        }
        for (int py = 0; py < kH; ++py)
            for (int px = 0; px < kW; ++px) {
                const uint32_t a = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface[0]->pixels) + py * surface[0]->pitch)[px];
                const uint32_t b = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface[1]->pixels) + py * surface[1]->pitch)[px];
                if (a != b) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "(%d,%d) SDL %08x SoftBlit %08x", px, py, a, b);
                    return buf;
                }
            }
        return "";
    }
};

// Tints, fades, both blends, parts of pictures, copies inside, across and outside the target and
// its clip: SDL's bytes every time, padding byte included.
TEST_F(SoftBlitTest, TintedFadedAndAddedCopiesAreSdlsPixels) {
    const SDL_Color mods[] = {{255, 255, 255, 255}, {255, 255, 255, 128}, {255, 255, 255, 1},   {255, 255, 255, 0},
                              {200, 120, 40, 255},  {0, 0, 0, 255},       {90, 255, 170, 77},   {255, 254, 255, 254},
                              {13, 200, 255, 200},  {128, 128, 128, 128}};
    const SDL_Rect clips[] = {{0, 0, kW, kH}, {20, 15, 70, 50}, {150, 100, 40, 40}, {-10, -10, 30, 30}};
    std::mt19937 rng(29);
    int cases = 0, taken = 0;
    for (int round = 0; round < 24; ++round) {
        const int w = 1 + int(rng() % 90), h = 1 + int(rng() % 70);
        if (round % 2)
            MakeRunTextures(w, h, 1000 + round);
        else
            MakeTextures(w, h, 1000 + round);
        for (const SDL_Color& mod : mods)
            for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD})
                for (int c = -1; c < int(std::size(clips)); ++c) {
                    Paint(rng());
                    const SDL_Rect src = RandomPart(rng, w, h);
                    const int x = int(rng() % (kW + 60)) - 40, y = int(rng() % (kH + 60)) - 40;
                    bool took = false;
                    const std::string diff = Compare(blend, mod, src, x, y, c < 0 ? nullptr : &clips[c], took);
                    ASSERT_EQ(diff, "") << "picture " << w << "x" << h << " src " << src.x << "," << src.y << " "
                                        << src.w << "x" << src.h << " at " << x << "," << y << " blend " << blend
                                        << " mod " << int(mod.r) << "," << int(mod.g) << "," << int(mod.b) << ","
                                        << int(mod.a) << " clip " << c;
                    ++cases, taken += took;
                    // Kept pixels used in a later frame are copied within their rows' extents.
                    if (c == 0) Time::BeginFrame(1.0f / 60);
                }
    }
    EXPECT_EQ(taken, cases);
}

// A copy made again in its colour, in the same frame (a glyph's outline) and in the next ones,
// is blended from its pixels tinted once: SDL's bytes still, at any place and clip, and a
// picture whose pixels change (a new version) is never drawn from the old ones' tint.
TEST_F(SoftBlitTest, CopiesAgainInTheirColourAreSdlsPixels) {
    const SDL_Color mods[] = {{255, 255, 255, 128}, {255, 255, 255, 0}, {0, 0, 0, 255},
                              {90, 255, 170, 77},   {200, 120, 40, 255}, {255, 254, 255, 254}};
    const SDL_Rect clips[] = {{0, 0, kW, kH}, {20, 15, 70, 50}, {-10, -10, 30, 30}};
    std::mt19937 rng(31);
    for (int round = 0; round < 6; ++round) {
        const int w = 1 + int(rng() % 70), h = 1 + int(rng() % 50);
        if (round % 2)
            MakeRunTextures(w, h, 2000 + round);
        else
            MakeTextures(w, h, 2000 + round);
        for (const SDL_Color& mod : mods)
            for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}) {
                const SDL_Rect src = RandomPart(rng, w, h);
                Paint(rng());
                for (int frame = 0; frame < 3; ++frame) {
                    if (frame == 2) {  // new pixels in the same picture
                        std::vector<uint32_t> px(size_t(w) * h);
                        for (uint32_t& p : px) p = rng() | (rng() % 3 == 0 ? 0xff000000u : 0u);
                        for (int i = 0; i < 2; ++i) SDL_UpdateTexture(texture[i], nullptr, px.data(), w * 4);
                        ++version;
                        SoftBlit::Copy(renderer[1], 1, surface[1], texture[1], version, src, -10000, 0);  // asked for
                        Time::BeginFrame(1.0f / 60);
                    }
                    for (int copy = 0; copy < 3; ++copy) {
                        const int x = int(rng() % (kW + 40)) - 20, y = int(rng() % (kH + 40)) - 20;
                        const int c = int(rng() % (std::size(clips) + 1)) - 1;
                        bool took = false;
                        ASSERT_EQ(Compare(blend, mod, src, x, y, c < 0 ? nullptr : &clips[c], took), "")
                            << "picture " << w << "x" << h << " src " << src.x << "," << src.y << " " << src.w << "x"
                            << src.h << " blend " << blend << " mod " << int(mod.r) << "," << int(mod.a) << " frame "
                            << frame << " copy " << copy;
                        EXPECT_TRUE(took);
                    }
                    Time::BeginFrame(1.0f / 60);
                }
            }
    }
}

// What SDL draws another way is left to it, with nothing drawn: other blends, another picture
// format, a source outside the picture, a scaled or offset renderer.
TEST_F(SoftBlitTest, LeavesOtherCopiesToSdl) {
    MakeTextures(40, 30, 7);
    bool took = true;
    const SDL_Rect src{0, 0, 40, 30};
    Paint(1);
    for (SDL_BlendMode blend : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_MOD, SDL_BLENDMODE_MUL}) {
        EXPECT_EQ(Compare(blend, {200, 100, 50, 128}, src, 10, 10, nullptr, took), "");
        EXPECT_FALSE(took) << blend;
    }
    EXPECT_FALSE(SoftBlit::Copy(renderer[1], 1, surface[1], texture[1], version, SDL_Rect{20, 0, 40, 30}, 0, 0));
    // A picture first asked for in this frame is SDL's (it may be changing every frame).
    MakeTextures(40, 30, 9);
    SDL_UpdateTexture(texture[1], nullptr, std::vector<uint32_t>(40 * 30, 0x80ff0000u).data(), 40 * 4);
    ++version;
    EXPECT_FALSE(SoftBlit::Copy(renderer[1], 1, surface[1], texture[1], version, src, 0, 0));
    Time::BeginFrame(1.0f / 60);
    EXPECT_TRUE(SoftBlit::Copy(renderer[1], 1, surface[1], texture[1], version, src, 0, 0));
    SDL_RenderSetScale(renderer[1], 2, 2);
    EXPECT_FALSE(SoftBlit::Copy(renderer[1], 1, surface[1], texture[1], version, src, 0, 0));
    SDL_RenderSetScale(renderer[1], 1, 1);
    const SDL_Rect vp{5, 5, 100, 100};
    SDL_RenderSetViewport(renderer[1], &vp);
    EXPECT_FALSE(SoftBlit::Copy(renderer[1], 1, surface[1], texture[1], version, src, 0, 0));
    SDL_RenderSetViewport(renderer[1], nullptr);
    MakeTextures(40, 30, 8, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_FALSE(SoftBlit::Copy(renderer[1], 1, surface[1], texture[1], version, src, 0, 0));
}

// Rows of every length up to 40 (a row's last pixels are put down under a mask with AVX2), in
// rectangles with gaps between the rows: the same bytes as the row at a time without AVX2, the
// pixels past each row untouched.
TEST(SoftBlitRows, RectanglesAreTheRowsOneByOne) {
    std::mt19937 rng(41);
    const uint8_t mods[][4] = {{255, 255, 255, 255}, {255, 255, 255, 77}, {200, 120, 40, 255}, {13, 200, 255, 200}};
    for (int n = 1; n <= 40; ++n)
        for (const auto& mod : mods)
            for (bool add : {false, true}) {
                const int h = 1 + int(rng() % 4), spitch = n + int(rng() % 5), dpitch = n + 1 + int(rng() % 5);
                std::vector<uint32_t> src(size_t(spitch) * h), a(size_t(dpitch) * h);
                for (uint32_t& p : src) {
                    const uint32_t kind = rng() % 3;
                    p = (rng() & 0x00ffffffu) | ((kind == 0 ? 0u : kind == 1 ? 255u : rng() & 0xffu) << 24);
                }
                for (uint32_t& p : a) p = rng();
                std::vector<uint32_t> b = a;
                SoftBlit::Rows(src.data(), size_t(spitch) * 4, a.data(), size_t(dpitch) * 4, n, h, mod, add);
                for (int j = 0; j < h; ++j) SoftBlit::RowSse2(src.data() + size_t(j) * spitch, b.data() + size_t(j) * dpitch, n, mod, add);
                ASSERT_EQ(a, b) << "n " << n << " h " << h << " add " << add << " mod " << int(mod[0]) << "," << int(mod[3]);
            }
}

// Pictures of runs of each kind (clear, opaque, between), clear margins of any width and clear
// rows among them, parts at every offset: copied within their rows' extents, the same bytes as
// copied whole, for each blend and tint, the padding byte and the pixels past each row included.
// The extents hold what they say.
TEST(SoftBlitRows, CopiesWithinRowExtentsAreTheWholeCopies) {
    std::mt19937 rng(43);
    const uint8_t mods[][4] = {{255, 255, 255, 255}, {255, 255, 255, 77}, {200, 120, 40, 255}, {13, 200, 255, 200},
                               {255, 255, 255, 0}};
    for (int round = 0; round < 60; ++round) {
        const int w = 1 + int(rng() % 120), h = 1 + int(rng() % 6), pitch = w + int(rng() % 3);
        std::vector<uint32_t> px(size_t(pitch) * h, 0x12345678u);
        for (int y = 0; y < h; ++y) {
            const int left = int(rng() % (w + 1)), right = left + int(rng() % (w - left + 1));
            for (int x = 0; x < w;) {
                const uint32_t kind = x < left || x >= right ? 0 : rng() % 3;
                for (int run = 1 + int(rng() % 12); run > 0 && x < w; --run, ++x)
                    px[size_t(y) * pitch + x] =
                        (rng() & 0x00ffffffu) | ((kind == 0 ? 0u : kind == 1 ? 255u : 1 + rng() % 254) << 24);
            }
        }
        TexelExtents extents;
        extents.Find(reinterpret_cast<const uint8_t*>(px.data()), w, h, size_t(pitch) * 4);
        ASSERT_EQ(extents.rows(), h);
        for (int y = 0; y < h; ++y) {
            const int x0 = extents.x0(y), x1 = extents.x1(y);
            ASSERT_TRUE(x0 >= 0 && x0 <= x1 && x1 <= w);
            for (int x = 0; x < w; ++x)
                ASSERT_TRUE((x >= x0 && x < x1) || px[size_t(y) * pitch + x] >> 24 == 0) << "clear outside " << x;
            EXPECT_TRUE(x0 == x1 || (px[size_t(y) * pitch + x0] >> 24 && px[size_t(y) * pitch + x1 - 1] >> 24));
        }
        for (int part = 0; part < 6; ++part) {
            const int ex = int(rng() % w), ey = int(rng() % h);
            const int n = 1 + int(rng() % (w - ex)), rows = 1 + int(rng() % (h - ey)), dpitch = n + 1 + int(rng() % 4);
            const uint32_t* s = px.data() + size_t(ey) * pitch + ex;
            for (const auto& mod : mods)
                for (bool add : {false, true}) {
                    std::vector<uint32_t> a(size_t(dpitch) * rows);
                    for (uint32_t& p : a) p = rng();
                    std::vector<uint32_t> b = a;
                    SoftBlit::Rows(s, size_t(pitch) * 4, a.data(), size_t(dpitch) * 4, n, rows, mod, add, extents, ex, ey);
                    SoftBlit::Rows(s, size_t(pitch) * 4, b.data(), size_t(dpitch) * 4, n, rows, mod, add);
                    ASSERT_EQ(a, b) << "picture " << w << "x" << h << " part " << ex << "," << ey << " " << n << "x"
                                    << rows << " add " << add << " mod " << int(mod[0]) << "," << int(mod[3]);
                }
        }
    }
}

// Parts of a picture copied again in their colour, in the same frame and the next ones (from
// its pixels tinted once), and copies of the same picture in other colours among them: the same
// bytes as the rows one by one without AVX2, the pixels past each row untouched.
TEST(SoftBlitRows, CopiesAgainInTheirColourAreTheRowsOneByOne) {
    std::mt19937 rng(47);
    const uint8_t mods[][4] = {{255, 255, 255, 77}, {200, 120, 40, 255}, {13, 200, 255, 200}, {255, 255, 255, 0},
                               {0, 0, 0, 255}};
    static uint64_t version = uint64_t(7) << 40;
    for (int round = 0; round < 12; ++round) {
        const int w = 1 + int(rng() % 70), h = 1 + int(rng() % 20), pitch = w + int(rng() % 3);
        std::vector<uint32_t> px(size_t(pitch) * h);
        for (size_t i = 0; i < px.size();) {
            const uint32_t kind = rng() % 3;
            for (size_t run = 1 + rng() % 20; run > 0 && i < px.size(); --run, ++i)
                px[i] = (rng() & 0x00ffffffu) | ((kind == 0 ? 0u : kind == 1 ? 255u : rng() & 0xffu) << 24);
        }
        const SoftBlit::Source source{px.data(), ++version, SDL_Rect{0, 0, w, h}, w, h};
        for (int frame = 0; frame < 3; ++frame) {
            for (int copy = 0; copy < 8; ++copy)
                for (bool add : {false, true}) {
                    const auto& mod = mods[rng() % std::size(mods)];
                    const int x = int(rng() % w), y = int(rng() % h);
                    const int n = 1 + int(rng() % (w - x)), rows = 1 + int(rng() % (h - y)), dpitch = n + 1 + int(rng() % 4);
                    std::vector<uint32_t> a(size_t(dpitch) * rows);
                    for (uint32_t& p : a) p = rng();
                    std::vector<uint32_t> b = a;
                    SoftBlit::Rows(nullptr, 0, source, px.data(), size_t(pitch) * 4, x, y, a.data(), size_t(dpitch) * 4,
                                   n, rows, mod, add);
                    for (int j = 0; j < rows; ++j)
                        SoftBlit::RowSse2(px.data() + size_t(y + j) * pitch + x, b.data() + size_t(j) * dpitch, n, mod, add);
                    ASSERT_EQ(a, b) << "picture " << w << "x" << h << " part " << x << "," << y << " " << n << "x" << rows
                                    << " add " << add << " mod " << int(mod[0]) << "," << int(mod[3]) << " frame " << frame;
                }
            Time::BeginFrame(1.0f / 60);
        }
    }
}

// Tinted pixels of pictures no longer copied are dropped after some frames and their buffers
// used again for pictures of other sizes, each tinted a few rows at a time: no copy shows a
// pixel left in a buffer by an earlier picture.
TEST(SoftBlitRows, TintedPixelsInBuffersUsedAgainAreTheRowsOneByOne) {
    std::mt19937 rng(53);
    const uint8_t mod[4] = {200, 120, 40, 180};
    static uint64_t version = uint64_t(9) << 40;
    for (int frame = 0; frame < 60; ++frame) {
        const int w = 8 + int(rng() % 60), h = 2 + int(rng() % 30);
        std::vector<uint32_t> px(size_t(w) * h);
        for (uint32_t& p : px) p = rng();
        const SoftBlit::Source source{px.data(), ++version, SDL_Rect{0, 0, w, h}, w, h};
        for (int copy = 0; copy < 4; ++copy) {  // the second sight keeps them, a few rows
            const int y = int(rng() % h), rows = 1 + int(rng() % std::min(4, h - y)), x = int(rng() % w);
            const int n = 1 + int(rng() % (w - x));
            std::vector<uint32_t> a(size_t(n) * rows);
            for (uint32_t& p : a) p = rng();
            std::vector<uint32_t> b = a;
            const bool add = copy % 2;
            SoftBlit::Rows(nullptr, 0, source, px.data(), size_t(w) * 4, x, y, a.data(), size_t(n) * 4, n, rows, mod, add);
            for (int j = 0; j < rows; ++j)
                SoftBlit::RowSse2(px.data() + size_t(y + j) * w + x, b.data() + size_t(j) * n, n, mod, add);
            ASSERT_EQ(a, b) << "frame " << frame << " picture " << w << "x" << h << " rows " << y << "+" << rows;
        }
        Time::BeginFrame(1.0f / 60);
    }
}

}  // namespace
