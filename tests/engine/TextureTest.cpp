#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/SoftGeometry.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

// A software renderer on a plain surface, to read back what a texture's renderer copy holds.
class TextureTest : public ::testing::Test {
protected:
    static constexpr int kW = 40, kH = 30;
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // The renderer's copy of `t`, copied unblended and read back (RGBA bytes).
    std::vector<uint8_t> Uploaded(Texture& t) {
        auto* tex = static_cast<SDL_Texture*>(t.gpuHandle(renderer, 1));
        std::vector<uint8_t> out(size_t(kW) * kH * 4);
        if (!tex) return {};
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, tex, nullptr, nullptr);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kW * 4);
        return out;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// A picture amended part by part (a glyph page gaining glyphs) holds what one made whole from
// the same pixels holds: in the renderer's copy, in its pixels, let go and made again or held.
TEST_F(TextureTest, AmendedPartsAreWhatTheWholePictureMadeAgainHolds) {
    auto pixels = std::make_shared<std::vector<uint8_t>>(size_t(kW) * kH * 4, 0);
    auto lazy = Texture::Lazy("page", kW, kH, [pixels](std::vector<uint8_t>& rgba, int, int) { rgba = *pixels; });
    auto held = Texture::FromPixels("held", kW, kH, {});
    EXPECT_TRUE(held->uniform());
    ASSERT_EQ(Uploaded(*lazy), *pixels);
    ASSERT_EQ(Uploaded(*held), *pixels);
    std::mt19937 rng(5);
    struct Part {
        int x, y, w, h;
    };
    // Inside, at the corners, across the right and bottom edges, wholly outside, one pixel.
    const Part parts[] = {{3, 4, 10, 7}, {0, 0, 5, 5}, {35, 25, 9, 8}, {-3, 12, 6, 4}, {50, 2, 4, 4}, {20, 29, 1, 1}};
    for (int round = 0; round < 2; ++round)
        for (const Part& p : parts) {
            std::vector<uint8_t> rgba(size_t(p.w) * p.h * 4);
            for (uint8_t& b : rgba) b = uint8_t(rng());
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x)
                    if (p.x + x >= 0 && p.x + x < kW && p.y + y >= 0 && p.y + y < kH)
                        for (int c = 0; c < 4; ++c)
                            (*pixels)[(size_t(p.y + y) * kW + p.x + x) * 4 + c] = rgba[(size_t(y) * p.w + x) * 4 + c];
            const uint64_t before = lazy->version();
            lazy->Amend(p.x, p.y, p.w, p.h, rgba.data(), p.w * 4);
            held->Amend(p.x, p.y, p.w, p.h, rgba.data(), p.w * 4);
            EXPECT_EQ(lazy->version() != before, p.x < kW) << "a part outside changes nothing";
            // Amended twice before an upload, then one upload takes both.
            if (&p - parts == 2) continue;
            ASSERT_EQ(Uploaded(*lazy), *pixels) << "part " << (&p - parts) << " round " << round;
            ASSERT_EQ(Uploaded(*held), *pixels) << "part " << (&p - parts) << " round " << round;
        }
    EXPECT_FALSE(held->uniform());
    EXPECT_EQ(held->Pixels(), *pixels);
    EXPECT_EQ(lazy->Pixels(), *pixels);  // let go after the upload, made again by the rasteriser
    // A new renderer takes the whole picture.
    SDL_DestroyRenderer(renderer);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    std::vector<uint8_t> one(4, 7);
    lazy->Amend(1, 1, 1, 1, one.data(), 4);
    (*pixels)[(size_t(1) * kW + 1) * 4 + 0] = (*pixels)[(size_t(1) * kW + 1) * 4 + 1] = 7;
    (*pixels)[(size_t(1) * kW + 1) * 4 + 2] = (*pixels)[(size_t(1) * kW + 1) * 4 + 3] = 7;
    auto* tex = static_cast<SDL_Texture*>(lazy->gpuHandle(renderer, 2));
    ASSERT_NE(tex, nullptr);
    std::vector<uint8_t> out(size_t(kW) * kH * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, tex, nullptr, nullptr);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kW * 4);
    EXPECT_EQ(out, *pixels);
}

// On the software renderer a picture's texels are read where the renderer holds them, no copy
// of our own: the same pixels, those of each amend once uploaded.
TEST_F(TextureTest, TexelsOfTheSoftwareRendererAreItsOwnPixels) {
    std::vector<uint8_t> pixels(size_t(kW) * kH * 4);
    std::mt19937 rng(9);
    for (uint8_t& b : pixels) b = uint8_t(rng());
    auto t = Texture::FromPixels("texels", kW, kH, pixels);
    for (int round = 0; round < 2; ++round) {
        auto* tex = static_cast<SDL_Texture*>(t->gpuHandle(renderer, 1));
        ASSERT_NE(tex, nullptr);
        const SDL_Rect part{5, 7, 20, 9};
        int pitch = 0;
        const uint8_t* texels = SoftGeometry::Texels(renderer, 1, tex, t->version(), part, pitch);
        ASSERT_NE(texels, nullptr);
        for (int y = 0; y < part.h; ++y)
            ASSERT_EQ(0, std::memcmp(texels + size_t(y) * pitch, &pixels[(size_t(part.y + y) * kW + part.x) * 4],
                                     size_t(part.w) * 4))
                << "round " << round << " row " << y;
        void* held = nullptr;
        int heldPitch = 0;
        ASSERT_EQ(SDL_LockTexture(tex, nullptr, &held, &heldPitch), 0);
        SDL_UnlockTexture(tex);
        EXPECT_EQ(texels, static_cast<const uint8_t*>(held) + size_t(part.y) * heldPitch + size_t(part.x) * 4);
        // A glyph added: the next read is of the new pixels.
        std::vector<uint8_t> glyph(size_t(6) * 4 * 4, uint8_t(40 + round));
        t->Amend(8, 9, 6, 4, glyph.data(), 6 * 4);
        for (int y = 9; y < 13; ++y)
            for (int x = 8; x < 14; ++x) std::memset(&pixels[(size_t(y) * kW + x) * 4], 40 + round, 4);
    }
}

}  // namespace
