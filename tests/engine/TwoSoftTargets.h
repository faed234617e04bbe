#pragma once
// Two XRGB software targets side by side: SDL's software renderer puts pixels into one, our own
// drawing into the other, and a test compares them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>

class TwoSoftTargets : public ::testing::Test {
protected:
    static constexpr int kW = 160, kH = 120;
    void SetUp() override {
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
    SDL_Surface* surface[2]{};
    SDL_Renderer* renderer[2]{};
    SDL_Texture* texture[2]{};
    uint64_t version = 0;
};
