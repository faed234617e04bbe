#pragma once
// Two XRGB software targets side by side: SDL's software renderer puts pixels into one, our own
// drawing into the other, and a test compares them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <random>
#include <vector>

class TwoSoftTargets : public ::testing::Test {
protected:
    static constexpr int kW = 160, kH = 120;
    void SetUp() override {
        // Pictures are kept between copies by renderer, texture and version: a later fixture's
        // renderer and texture may land at an earlier one's addresses, so its versions never
        // repeat an earlier fixture's.
        static uint64_t versions = 0;
        versions += uint64_t(1) << 32;
        version = versions;
        for (int i = 0; i < 2; ++i) {
            surface[i] = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
            ASSERT_NE(surface[i], nullptr);
            renderer[i] = SDL_CreateSoftwareRenderer(surface[i]);
            ASSERT_NE(renderer[i], nullptr);
        }
    }
    void TearDown() override {
        for (int i = 0; i < 2; ++i) {
            if (texture[i]) SDL_DestroyTexture(texture[i]);
            SDL_DestroyRenderer(renderer[i]);
            SDL_FreeSurface(surface[i]);
        }
    }
    // The same random picture in both renderers: any colour, one pixel in `clearOneIn` clear, a
    // third of the rest opaque, the others between (a glyph's edges).
    void MakeSameTextures(int w, int h, uint32_t seed, uint32_t clearOneIn, Uint32 format = SDL_PIXELFORMAT_ABGR8888) {
        std::mt19937 rng(seed);
        std::vector<uint32_t> px(size_t(w) * h);
        for (uint32_t& p : px) {
            const uint32_t a = rng() % clearOneIn == 0 ? 0 : rng() % 3 == 0 ? 255 : rng() & 0xff;
            p = (rng() & 0x00ffffffu) | (a << 24);
        }
        for (int i = 0; i < 2; ++i) {
            if (texture[i]) SDL_DestroyTexture(texture[i]);
            texture[i] = SDL_CreateTexture(renderer[i], format, SDL_TEXTUREACCESS_STATIC, w, h);
            ASSERT_NE(texture[i], nullptr);
            SDL_UpdateTexture(texture[i], nullptr, px.data(), w * 4);
        }
        ++version;
    }
    // A busy background (the blends read it), the same in both; `mask` keeps the padding byte or not.
    void PaintBoth(uint32_t seed, uint32_t mask = 0xffffffffu) {
        std::mt19937 rng(seed);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t p = rng() & mask;
                for (int i = 0; i < 2; ++i) Pixel(i, x, y) = p;
            }
    }
    // A random part (at least one pixel) of a w x h picture.
    static SDL_Rect RandomPart(std::mt19937& rng, int w, int h) {
        const int sx = int(rng() % w), sy = int(rng() % h);
        return SDL_Rect{sx, sy, 1 + int(rng() % (w - sx)), 1 + int(rng() % (h - sy))};
    }
    uint32_t& Pixel(int i, int x, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface[i]->pixels) + y * surface[i]->pitch)[x];
    }
    SDL_Surface* surface[2]{};
    SDL_Renderer* renderer[2]{};
    SDL_Texture* texture[2]{};
    uint64_t version = 0;
};
