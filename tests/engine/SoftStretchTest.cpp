#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/SoftStretch.h"
#include "tests/engine/TwoSoftTargets.h"

using namespace eng;

namespace {

// Puts AVX2 back on however a test ends.
struct Avx2Back {
    ~Avx2Back() { SoftStretch::UseAvx2(true); }
};

// SDL's software renderer stretches a linearly filtered copy into one target, SoftStretch into
// the other, over the same busy picture; every byte must come out the same.
class SoftStretchTest : public TwoSoftTargets {
protected:
    void MakeTextures(int w, int h, uint32_t seed) {
        MakeSameTextures(w, h, seed, 3);
        for (int i = 0; i < 2; ++i) SDL_SetTextureScaleMode(texture[i], SDL_ScaleModeLinear);
        // Pixels are read back once asked for in an earlier frame.
        SoftBlit::Readable(renderer[1], 1, texture[1], version);
        Time::BeginFrame(1.0f / 60);
    }
    void Paint(uint32_t seed) { PaintBoth(seed); }
    // SDL's side: unclipped, the scaled copy itself (stretched whole into a temporary where it
    // crosses the target's edge, else stretched and blended in place); clipped, as Draw.cpp's
    // kept pictures are made: stretched whole into a picture of its size, then copied unscaled.
    void SdlCopy(const SDL_Rect& src, const SDL_Rect& to, const SDL_Rect* clip) {
        SDL_Renderer* r = renderer[0];
        if (!clip) {
            SDL_RenderCopy(r, texture[0], &src, &to);
            SDL_RenderFlush(r);
            return;
        }
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        Uint8 m[4];
        SDL_GetTextureBlendMode(texture[0], &blend);
        SDL_GetTextureColorMod(texture[0], &m[0], &m[1], &m[2]);
        SDL_GetTextureAlphaMod(texture[0], &m[3]);
        SDL_Texture* picture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, to.w, to.h);
        ASSERT_NE(picture, nullptr);
        SDL_SetTextureBlendMode(texture[0], SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture[0], 255, 255, 255);
        SDL_SetTextureAlphaMod(texture[0], 255);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderTarget(r, picture);
        SDL_RenderCopy(r, texture[0], &src, nullptr);
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, clip);
        SDL_SetTextureBlendMode(picture, blend);
        SDL_SetTextureColorMod(picture, m[0], m[1], m[2]);
        SDL_SetTextureAlphaMod(picture, m[3]);
        SDL_RenderCopy(r, picture, nullptr, &to);
        SDL_RenderFlush(r);
        SDL_DestroyTexture(picture);
    }
    // Copies through both; the first differing pixel ("" when none), and whether SoftStretch took it.
    std::string Compare(SDL_BlendMode blend, SDL_Color mod, const SDL_Rect& src, const SDL_Rect& to,
                        const SDL_Rect* clip, bool& taken) {
        for (int i = 0; i < 2; ++i) {
            SDL_RenderSetClipRect(renderer[i], clip);
            SDL_SetTextureBlendMode(texture[i], blend);
            SDL_SetTextureColorMod(texture[i], mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(texture[i], mod.a);
        }
        SdlCopy(src, to, clip);
        taken = SoftStretch::Copy(renderer[1], 1, surface[1], texture[1], version, src, to.x, to.y, to.w, to.h);
        for (int py = 0; py < kH; ++py)
            for (int px = 0; px < kW; ++px)
                if (Pixel(0, px, py) != Pixel(1, px, py)) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "(%d,%d) SDL %08x SoftStretch %08x", px, py, Pixel(0, px, py),
                                  Pixel(1, px, py));
                    return buf;
                }
        return "";
    }
};

// Stretched up and down, one side or both, from single pixels to wide strips, tinted, faded,
// blended and added, at places inside, across and outside the target and five clips (one
// outside it), each copy twice; half of them with AVX2 where there is, half without.
TEST_F(SoftStretchTest, StretchedCopiesAreSdlsPixels) {
    const Avx2Back back;
    const SDL_Color mods[] = {{255, 255, 255, 255}, {255, 255, 255, 128}, {255, 255, 255, 0},
                              {200, 120, 40, 255},  {90, 255, 170, 77},   {255, 254, 255, 254}};
    const SDL_Rect clips[] = {{0, 0, kW, kH}, {20, 15, 70, 50}, {150, 100, 40, 40}, {-10, -10, 30, 30}, {170, 20, 30, 30}};
    std::mt19937 rng(31);
    int cases = 0, taken = 0;
    for (int round = 0; round < 48; ++round) {
        const bool avx2 = round < 24;
        SoftStretch::UseAvx2(avx2);
        const int w = 1 + int(rng() % (round % 4 == 0 ? 3 : 70)), h = 1 + int(rng() % (round % 5 == 0 ? 3 : 60));
        MakeTextures(w, h, 2000 + round);
        for (const SDL_Color& mod : mods)
            for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD})
                for (int c = -1; c < int(std::size(clips)); ++c) {
                    Paint(rng());
                    const SDL_Rect src = RandomPart(rng, w, h);
                    // Each side shrunk, kept or grown (at least one of them changed).
                    auto side = [&](int s) { return rng() % 4 == 0 ? s : 1 + int(rng() % (rng() % 2 ? 2 * s + 3 : 220)); };
                    SDL_Rect to{0, 0, side(src.w), side(src.h)};
                    if (to.w == src.w && to.h == src.h) to.w += 1 + int(rng() % 9);
                    to.x = int(rng() % (kW + to.w)) - to.w + int(rng() % 20) - 10;
                    to.y = int(rng() % (kH + to.h)) - to.h + int(rng() % 20) - 10;
                    // Twice: the second copy blends the stretched picture the first one kept
                    // (where most of it is drawn and it fits), or stretches its rows again.
                    for (int again = 0; again < 2; ++again) {
                        bool took = false;
                        const std::string diff = Compare(blend, mod, src, to, c < 0 ? nullptr : &clips[c], took);
                        ASSERT_EQ(diff, "") << "picture " << w << "x" << h << " src " << src.x << "," << src.y << " "
                                            << src.w << "x" << src.h << " to " << to.x << "," << to.y << " " << to.w
                                            << "x" << to.h << " avx2 " << avx2 << " blend " << blend << " mod "
                                            << int(mod.r) << "," << int(mod.g) << "," << int(mod.b) << ","
                                            << int(mod.a) << " clip " << c << " copy " << again;
                        ++cases, taken += took;
                    }
                }
    }
    EXPECT_EQ(taken, cases);
}

// The ways a row is stretched, each through SDL and here: a two-pixel source, rows unscaled
// (read from one row), four pixels fetched from eight next to each other (at the row's end its
// last eight), shrunk by more than two pair by pair, a source under eight pixels wide, rows of
// each length modulo four, and the unkept rows of a copy mostly clipped away (its columns
// from the clip's edge), in bands where many are drawn.
TEST_F(SoftStretchTest, EachWayOfStretchingARowIsSdls) {
    const Avx2Back back;
    struct Case {
        int sw, sh, w, h;
        bool clipped;
    };
    const Case cases[] = {
        {2, 3, 5, 3, false},    {12, 10, 13, 10, false}, {40, 7, 46, 9, false},  {64, 16, 17, 16, false},
        {30, 30, 14, 31, false}, {33, 5, 140, 6, false}, {50, 20, 51, 7, true},  {70, 40, 150, 40, true},
        {9, 9, 8, 9, false},    {3, 60, 6, 30, true},    {40, 30, 700, 500, false},
    };
    const SDL_Rect clip{37, 11, 23, 17};
    for (bool avx2 : {true, false}) {
        SoftStretch::UseAvx2(avx2);
        for (const Case& k : cases) {
            MakeTextures(k.sw + 3, k.sh + 2, uint32_t(k.sw * 100 + k.sh));
            for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}) {
                Paint(uint32_t(k.w + k.h + blend));
                bool took = false;
                const SDL_Rect src{2, 1, k.sw, k.sh}, to{5, 4, k.w, k.h};
                EXPECT_EQ(Compare(blend, SDL_Color{200, 255, 90, 230}, src, to, k.clipped ? &clip : nullptr, took), "")
                    << k.sw << "x" << k.sh << " to " << k.w << "x" << k.h << " avx2 " << avx2 << " blend " << blend;
                EXPECT_TRUE(took);
            }
        }
    }
}

// A picture kept by a copy drawn whole is drawn from it by later copies of any part of it,
// slivers included, tinted or not.
TEST_F(SoftStretchTest, KeptPicturesDrawnInSlivers) {
    const Avx2Back back;
    const SDL_Rect clips[] = {{10, 10, 4, 60}, {10, 31, 90, 2}, {60, 50, 40, 40}, {0, 0, 11, 11}, {35, 20, 1, 1}};
    for (bool avx2 : {true, false}) {
        SoftStretch::UseAvx2(avx2);
        MakeTextures(33, 21, avx2 ? 5 : 6);
        const SDL_Rect src{1, 1, 31, 19}, to{10, 10, 57, 43};
        bool took = false;
        Paint(3);
        ASSERT_EQ(Compare(SDL_BLENDMODE_BLEND, SDL_Color{255, 255, 255, 255}, src, to, nullptr, took), "");
        for (const SDL_Rect& clip : clips)
            for (SDL_Color mod : {SDL_Color{255, 255, 255, 255}, SDL_Color{180, 90, 255, 140}}) {
                Paint(uint32_t(clip.x + clip.w + mod.a));
                EXPECT_EQ(Compare(SDL_BLENDMODE_BLEND, mod, src, to, &clip, took), "")
                    << "clip " << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h << " avx2 " << avx2;
                EXPECT_TRUE(took);
            }
    }
}

// Pictures whose rows are each one colour (a nine-slice's middle pieces: every pixel stretched
// from them is its row's colour), between busy columns: their middle stretched alone at sizes up
// and down, clipped or not, plain, tinted, faded and added, with clear, opaque and other rows;
// and the whole picture (not such rows) beside them. Half with AVX2 where there is.
TEST_F(SoftStretchTest, RowsOfOneColourAreSdls) {
    const Avx2Back back;
    const SDL_Color mods[] = {{255, 255, 255, 255}, {255, 255, 255, 140}, {200, 120, 40, 255}};
    const SDL_Rect clip{30, 12, 70, 55};
    struct Case {
        int sh, w, h;  // the middle's height, the copy's size (the middle is 20 wide)
    };
    const Case cases[] = {{1, 37, 9}, {9, 61, 14}, {16, 9, 40}, {40, 130, 23}, {7, 3, 2}, {24, 150, 100}};
    for (bool avx2 : {true, false}) {
        SoftStretch::UseAvx2(avx2);
        for (const Case& k : cases) {
            // Columns 0-2 and 23-25 busy, 3-22 one colour a row: some rows clear, some opaque,
            // some between, some as the row above.
            const int pw = 26;
            std::mt19937 rng(uint32_t(k.sh * 31 + k.w));
            std::vector<uint32_t> px(size_t(pw) * k.sh);
            uint32_t colour = 0;
            for (int j = 0; j < k.sh; ++j) {
                const uint32_t kind = rng() % 4;
                if (kind != 3 || j == 0)
                    colour = (rng() & 0x00ffffffu) | (kind == 0 ? 0u : kind == 1 ? 0xff000000u : (rng() & 0xff000000u));
                for (int i = 0; i < pw; ++i) px[size_t(j) * pw + i] = i < 3 || i >= 23 ? uint32_t(rng()) : colour;
            }
            for (int i = 0; i < 2; ++i) {
                if (texture[i]) SDL_DestroyTexture(texture[i]);
                texture[i] = SDL_CreateTexture(renderer[i], SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, pw, k.sh);
                ASSERT_NE(texture[i], nullptr);
                SDL_UpdateTexture(texture[i], nullptr, px.data(), pw * 4);
                SDL_SetTextureScaleMode(texture[i], SDL_ScaleModeLinear);
            }
            ++version;
            SoftBlit::Readable(renderer[1], 1, texture[1], version);
            Time::BeginFrame(1.0f / 60);
            for (const SDL_Rect& src : {SDL_Rect{3, 0, 20, k.sh}, SDL_Rect{0, 0, pw, k.sh}})
                for (const SDL_Color& mod : mods)
                    for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD})
                        for (bool clipped : {false, true}) {
                            Paint(rng());
                            bool took = false;
                            const SDL_Rect to{4 + int(rng() % 9) - (clipped ? 8 : 0), 3, k.w, k.h};
                            EXPECT_EQ(Compare(blend, mod, src, to, clipped ? &clip : nullptr, took), "")
                                << "middle " << src.w << "x" << k.sh << " to " << k.w << "x" << k.h << " avx2 "
                                << avx2 << " blend " << blend << " mod " << int(mod.r) << "," << int(mod.a)
                                << " clipped " << clipped;
                            EXPECT_TRUE(took);
                        }
        }
    }
}

// A pulse: sizes come and go frame after frame, more pictures than the kept ones' room (half
// the target's bytes) holds, so that they are dropped and made again in every order.
TEST_F(SoftStretchTest, PulsingSizesComeBackAsSdls) {
    MakeTextures(48, 40, 11);
    const SDL_Rect pieces[] = {{0, 0, 24, 20}, {24, 0, 24, 20}, {0, 20, 48, 20}, {10, 5, 9, 30}};
    for (int frame = 0; frame < 90; ++frame) {
        Time::BeginFrame(1.0f / 60);
        const int grow = (frame * 7) % 13 + (frame % 5);
        for (int k = 0; k < int(std::size(pieces)); ++k) {
            const SDL_Rect& src = pieces[k];
            const SDL_Rect to{3 + k * 30, 4 + k * 17, src.w + grow + 1, src.h + grow * (k % 2)};  // scaled
            Paint(uint32_t(frame * 4 + k));
            bool took = false;
            ASSERT_EQ(Compare(SDL_BLENDMODE_BLEND, SDL_Color{255, 255, 255, 255}, src, to, nullptr, took), "")
                << "frame " << frame << " piece " << k;
            ASSERT_TRUE(took);
        }
    }
}

// Opaque fills at fractional, negative and oversized rectangles, within clips: SDL's unblended
// fill, padding byte included; half with AVX2 where there is, half without.
TEST_F(SoftStretchTest, FillsAreSdlsPixels) {
    const Avx2Back back;
    const SDL_Rect clips[] = {{0, 0, kW, kH}, {20, 15, 70, 50}, {-10, -10, 30, 30}};
    std::mt19937 rng(37);
    for (int round = 0; round < 400; ++round) {
        SoftStretch::UseAvx2(round < 200);
        Paint(rng());
        const SDL_Rect* clip = round % 4 == 3 ? nullptr : &clips[round % 3];
        auto coord = [&](int span) { return float(int(rng() % (span * 20)) - span * 5) / 10.0f; };
        const SDL_FRect rect{coord(kW), coord(kH), float(rng() % (kW * 15)) / 10.0f, float(rng() % (kH * 15)) / 10.0f};
        const SDL_Color colour{Uint8(rng()), Uint8(rng()), Uint8(rng()), 255};
        for (int i = 0; i < 2; ++i) SDL_RenderSetClipRect(renderer[i], clip);
        SDL_SetRenderDrawBlendMode(renderer[0], SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer[0], colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRectF(renderer[0], &rect);
        SDL_RenderFlush(renderer[0]);
        ASSERT_TRUE(SoftStretch::Fill(renderer[1], surface[1], rect, colour));
        for (int py = 0; py < kH; ++py)
            for (int px = 0; px < kW; ++px)
                ASSERT_EQ(Pixel(0, px, py), Pixel(1, px, py))
                    << "at " << px << "," << py << " avx2 " << (round < 200) << " rect " << rect.x << ","
                    << rect.y << " " << rect.w << "x" << rect.h;
    }
}

// What it cannot stand in for is left to SDL, with nothing drawn.
TEST_F(SoftStretchTest, LeavesOtherCopiesToSdl) {
    MakeTextures(40, 30, 7);
    Paint(1);
    const std::vector<uint32_t> before(static_cast<uint32_t*>(surface[1]->pixels),
                                       static_cast<uint32_t*>(surface[1]->pixels) + kW * kH);
    const SDL_Rect src{0, 0, 40, 30};
    auto copy = [&](const SDL_Rect& s, int w, int h) {
        return SoftStretch::Copy(renderer[1], 1, surface[1], texture[1], version, s, 5, 5, w, h);
    };
    EXPECT_FALSE(copy(src, 40, 30));                    // not scaled: SoftBlit's
    EXPECT_FALSE(copy(SDL_Rect{20, 0, 40, 30}, 80, 60));  // outside the picture
    EXPECT_FALSE(copy(src, 0, 60));
    EXPECT_FALSE(copy(src, 20000, 60));
    SDL_SetTextureBlendMode(texture[1], SDL_BLENDMODE_MOD);
    EXPECT_FALSE(copy(src, 80, 60));
    SDL_SetTextureBlendMode(texture[1], SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture[1], SDL_ScaleModeNearest);
    EXPECT_FALSE(copy(src, 80, 60));
    SDL_SetTextureScaleMode(texture[1], SDL_ScaleModeLinear);
    SDL_RenderSetScale(renderer[1], 2, 2);
    EXPECT_FALSE(copy(src, 80, 60));
    SDL_RenderSetScale(renderer[1], 1, 1);
    // A picture first asked for in this frame stays SDL's.
    SDL_UpdateTexture(texture[1], nullptr, std::vector<uint32_t>(40 * 30, 0x80ff0000u).data(), 40 * 4);
    ++version;
    EXPECT_FALSE(copy(src, 80, 60));
    EXPECT_EQ(std::vector<uint32_t>(static_cast<uint32_t*>(surface[1]->pixels),
                                    static_cast<uint32_t*>(surface[1]->pixels) + kW * kH),
              before);
    Time::BeginFrame(1.0f / 60);
    EXPECT_TRUE(copy(src, 80, 60));
}

}  // namespace
