#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Avx2.h"
#include "engine/render/SoftGeometry.h"
#include "tests/engine/TwoSoftTargets.h"

using namespace eng;

namespace {

// Two XRGB targets with the same picture: SDL's software renderer draws into one, SoftGeometry
// into the other, and every pixel must come out the same.
class SoftGeometryTest : public TwoSoftTargets {
protected:
    void MakeTextures(int w, int h, uint32_t seed) { MakeSameTextures(w, h, seed, 4); }
    void Paint(uint32_t seed) { PaintBoth(seed, 0x00ffffffu); }
    // Draws through both; returns the first differing pixel ("" when none), and whether SoftGeometry
    // took the triangles.
    // With `textured`, through each renderer's copy of the same picture.
    std::string Compare(SDL_BlendMode blend, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx,
                        const SDL_Rect* clip, bool& taken, bool textured = false) {
        for (int i = 0; i < 2; ++i) {
            SDL_RenderSetClipRect(renderer[i], clip);
            SDL_SetRenderDrawBlendMode(renderer[i], blend);
            if (texture[i]) SDL_SetTextureBlendMode(texture[i], blend);
        }
        SDL_Texture* t0 = textured ? texture[0] : nullptr;
        SDL_Texture* t1 = textured ? texture[1] : nullptr;
        SDL_RenderGeometry(renderer[0], t0, v.data(), int(v.size()), idx.data(), int(idx.size()));
        SDL_RenderFlush(renderer[0]);
        taken = textured ? SoftGeometry::DrawTextured(renderer[1], 1, surface[1], t1, version, v.data(), int(v.size()),
                                                      idx.data(), int(idx.size()))
                         : SoftGeometry::Draw(renderer[1], surface[1], v.data(), int(v.size()), idx.data(), int(idx.size()));
        if (!taken) SDL_RenderGeometry(renderer[1], t1, v.data(), int(v.size()), idx.data(), int(idx.size()));
        SDL_RenderFlush(renderer[1]);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // The padding byte of XRGB is read by nothing.
                const uint32_t a = Pixel(0, x, y) & 0x00ffffffu, b = Pixel(1, x, y) & 0x00ffffffu;
                if (a != b) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "(%d, %d): SDL %06x, SoftGeometry %06x", x, y, a, b);
                    return buf;
                }
            }
        return "";
    }
    uint32_t Pixel(int i, int x, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface[i]->pixels) + y * surface[i]->pitch)[x];
    }
};

SDL_Vertex V(float x, float y, SDL_Color c) { return SDL_Vertex{{x, y}, c, {0, 0}}; }

// A band through points like a trail's: two corners a point, the colour fading along it.
void Band(std::mt19937& rng, std::vector<SDL_Vertex>& v, std::vector<int>& idx, bool straight, float wide = 9) {
    std::uniform_real_distribution<float> pos(-20, 180), step(-14, 14), width(0.5f, wide);
    float x = pos(rng), y = pos(rng), dx = step(rng), dy = step(rng);
    const int points = 3 + int(rng() % 12);
    const SDL_Color base{Uint8(rng()), Uint8(rng()), Uint8(rng()), 255};
    for (int i = 0; i < points; ++i) {
        const float w = width(rng);
        const Uint8 a = Uint8(255 - 255 * i / (points - 1));
        const SDL_Color c{base.r, base.g, base.b, a};
        const int b = int(v.size());
        if (straight) {  // upright quads: a rectangle where two points share a colour
            v.push_back(V(std::round(x), std::round(y), c));
            v.push_back(V(std::round(x) + 6, std::round(y), c));
            y += 5;
        } else {
            v.push_back(V(x - dy / 10 * w, y + dx / 10 * w, c));
            v.push_back(V(x + dy / 10 * w, y - dx / 10 * w, c));
            x += dx, y += dy;
            dx += step(rng) / 4, dy += step(rng) / 4;
        }
        if (i > 0) idx.insert(idx.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
    }
}

TEST_F(SoftGeometryTest, PutsDownSdlsPixelsOverATableOfShapesBlendsAndClips) {
    std::mt19937 rng(29);
    const SDL_Rect clips[] = {{0, 0, kW, kH}, {30, 20, 70, 50}, {-10, -10, 40, 200}, {150, 100, 40, 40}, {50, 50, 0, 10},
                              {1, 1, 1, 1}};
    std::uniform_real_distribution<float> anywhere(-40, 200), near(-3, 3);
    int taken = 0, cases = 0;
    std::uniform_real_distribution<float> far(-4000, 4000), inside(0, 120);
    for (int n = 0; n < 780; ++n) {
        Paint(uint32_t(n));
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        const int shape = n < 600 ? n % 6 : n < 720 ? 6 : 7;
        if (shape == 0 || shape == 1) {
            // Loose triangles: any size, either winding, colours alike or not.
            const int count = 1 + int(rng() % 6);
            for (int t = 0; t < count; ++t) {
                const bool uniform = rng() % 2;
                SDL_Color c{Uint8(rng()), Uint8(rng()), Uint8(rng()), Uint8(rng() % 3 == 0 ? 255 : rng())};
                float x = anywhere(rng), y = anywhere(rng);
                for (int k = 0; k < 3; ++k) {
                    SDL_Color ck = uniform ? c : SDL_Color{Uint8(rng()), Uint8(rng()), Uint8(rng()), Uint8(rng())};
                    if (shape == 1) v.push_back(V(x + near(rng) * 3, y + near(rng) * 3, ck));  // small and slivers
                    else v.push_back(V(anywhere(rng), anywhere(rng), ck));
                    idx.push_back(int(v.size()) - 1);
                }
            }
        } else if (shape == 2) {
            // Degenerate: a line, a point.
            SDL_Color c{200, 100, 50, 180};
            v = {V(10, 10, c), V(50, 50, c), V(90, 90, c), V(40, 40, c)};
            idx = {0, 1, 2, 3, 3, 3, 0, 1, 3};
        } else if (shape == 3) {
            // Two triangles SDL takes for a rectangle (then the rest in its blend), then more.
            SDL_Color c{Uint8(rng()), Uint8(rng()), Uint8(rng()), Uint8(rng())};
            const float x = float(int(anywhere(rng))), y = float(int(anywhere(rng)));
            v = {V(x, y, c), V(x + 30, y, c), V(x + 30, y + 20, c), V(x, y + 20, c)};
            idx = {0, 1, 2, 0, 2, 3};
            Band(rng, v, idx, false);
        } else if (shape == 6) {
            Band(rng, v, idx, false, 60);  // long spans, four pixels a step, and their tails
        } else if (shape == 7) {
            // Corners far out, one within: edges' steps near their largest, fading or not.
            for (int t = 0; t < 3; ++t) {
                const Uint8 a = Uint8(rng()), fade = Uint8(n % 3 == 0 ? a : rng());
                const SDL_Color c{Uint8(rng()), Uint8(rng()), Uint8(rng()), a}, f{c.r, c.g, c.b, fade};
                v.push_back(V(inside(rng), inside(rng), c));
                v.push_back(V(far(rng), far(rng), f));
                v.push_back(V(far(rng), far(rng), f));
                idx.insert(idx.end(), {int(v.size()) - 3, int(v.size()) - 2, int(v.size()) - 1});
            }
        } else {
            Band(rng, v, idx, shape == 5);
        }
        const SDL_BlendMode blend = n % 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        const SDL_Rect* clip = (n / 2) % 4 == 0 ? nullptr : &clips[(n / 8) % std::size(clips)];
        bool took = false;
        const std::string diff = Compare(blend, v, idx, clip, took);
        EXPECT_EQ(diff, "") << "case " << n << ", shape " << shape << ", blend " << int(blend);
        taken += took;
        ++cases;
    }
    EXPECT_EQ(taken, cases);  // every case was SoftGeometry's own
    EXPECT_GT(SoftGeometry::triangles(), 1000);
}

TEST_F(SoftGeometryTest, PutsDownSdlsTexturedPixelsOverATableOfTurnsTintsBlendsAndClips) {
    std::mt19937 rng(7);
    const SDL_Rect clips[] = {{30, 20, 70, 50}, {-10, -10, 40, 200}, {150, 100, 40, 40}, {2, 3, 1, 1}};
    std::uniform_real_distribution<float> anywhere(-40, 200), unit(0, 1), turn(0, 6.2832f), size(2, 90);
    const SDL_Color white{255, 255, 255, 255};
    int taken = 0, cases = 0;
    for (int n = 0; n < 400; ++n) {
        if (n % 50 == 0) MakeTextures(8 + int(rng() % 60), 8 + int(rng() % 60), uint32_t(n));
        Paint(uint32_t(1000 + n));
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        const int tint = n % 3;  // none, one tint, a tint per corner
        const SDL_Color one{Uint8(rng()), Uint8(rng()), Uint8(rng()), Uint8(rng())};
        auto colour = [&] {
            return tint == 0 ? white : tint == 1 ? one : SDL_Color{Uint8(rng()), Uint8(rng()), Uint8(rng()), Uint8(rng())};
        };
        if (n % 2 == 0) {
            // A picture turned about its centre (a part of it, or all), as a sprite is.
            const float cx = anywhere(rng), cy = anywhere(rng), w = size(rng), h = size(rng), a = turn(rng);
            float u0 = unit(rng) * 0.5f, v0 = unit(rng) * 0.5f, u1 = 0.5f + unit(rng) * 0.5f, v1 = 0.5f + unit(rng) * 0.5f;
            if (n % 8 == 0) u0 = 0, v0 = 0, u1 = 1, v1 = 1;
            const float ca = std::cos(a), sa = std::sin(a);
            const float corners[4][4] = {{-w, -h, u0, v1}, {w, -h, u1, v1}, {w, h, u1, v0}, {-w, h, u0, v0}};
            for (const auto& k : corners)
                v.push_back({{cx + (k[0] * ca - k[1] * sa) / 2, cy + (k[0] * sa + k[1] * ca) / 2}, colour(), {k[2], k[3]}});
            idx = {0, 1, 2, 0, 2, 3};
        } else {
            // Loose triangles anywhere on the picture.
            for (int t = 0; t < 1 + int(rng() % 4); ++t)
                for (int k = 0; k < 3; ++k) {
                    v.push_back({{anywhere(rng), anywhere(rng)}, colour(), {unit(rng), unit(rng)}});
                    idx.push_back(int(v.size()) - 1);
                }
        }
        const SDL_BlendMode blend = (n / 2) % 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        const SDL_Rect* clip = (n / 4) % 3 == 0 ? nullptr : &clips[(n / 12) % std::size(clips)];
        bool took = false;
        const std::string diff = Compare(blend, v, idx, clip, took, true);
        EXPECT_EQ(diff, "") << "case " << n << ", blend " << int(blend) << ", tint " << tint;
        taken += took;
        ++cases;
    }
    EXPECT_EQ(taken, cases);
}

// A picture drawn again in later frames is blended from its premultiplied texels where it is
// untinted: the same pixels as SDL's over turns, fractional places, clips, blends and alphas.
TEST_F(SoftGeometryTest, PutsDownSdlsPixelsFromPremultipliedTexelsInLaterFrames) {
    std::mt19937 rng(11);
    const SDL_Rect clips[] = {{30, 20, 70, 50}, {0, 0, 1, 120}, {100, 60, 60, 60}};
    std::uniform_real_distribution<float> place(-20, 180), unit(0, 1), turn(0, 6.2832f), size(4, 120);
    const SDL_Color white{255, 255, 255, 255};
    const int64_t before = SoftGeometry::premultipliedTriangles();
    for (int n = 0; n < 240; ++n) {
        Time::BeginFrame(1.0f / 60.0f);
        if (n % 40 == 0) MakeTextures(16 + int(rng() % 100), 16 + int(rng() % 100), uint32_t(500 + n));
        Paint(uint32_t(2000 + n));
        // Now and then a tint, which is blended from the plain texels.
        const SDL_Color c = n % 7 == 3 ? SDL_Color{Uint8(rng()), Uint8(rng()), Uint8(rng()), Uint8(rng())} : white;
        const float cx = place(rng) + unit(rng), cy = place(rng) + unit(rng), w = size(rng), h = size(rng);
        const float a = n % 5 == 0 ? 0.7854f * float(2 * (n % 4) + 1) : turn(rng);  // odd eighths of a turn, and any
        const float ca = std::cos(a), sa = std::sin(a);
        const bool part = n % 3 == 1;
        const float u0 = part ? unit(rng) * 0.4f : 0, v0 = part ? unit(rng) * 0.4f : 0;
        const float u1 = part ? 0.6f + unit(rng) * 0.4f : 1, v1 = part ? 0.6f + unit(rng) * 0.4f : 1;
        const float corners[4][4] = {{-w, -h, u0, v1}, {w, -h, u1, v1}, {w, h, u1, v0}, {-w, h, u0, v0}};
        std::vector<SDL_Vertex> v;
        for (const auto& k : corners)
            v.push_back({{cx + (k[0] * ca - k[1] * sa) / 2, cy + (k[0] * sa + k[1] * ca) / 2}, c, {k[2], k[3]}});
        const SDL_BlendMode blend = (n / 2) % 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        const SDL_Rect* clip = n % 4 == 0 ? &clips[(n / 4) % std::size(clips)] : nullptr;
        bool took = false;
        EXPECT_EQ(Compare(blend, v, {0, 1, 2, 0, 2, 3}, clip, took, true), "") << "case " << n << ", blend " << int(blend);
        EXPECT_TRUE(took) << "case " << n;
    }
    if (HasAvx2()) {
        EXPECT_GT(SoftGeometry::premultipliedTriangles() - before, 200);
    }
    Time::Reset();
}

TEST_F(SoftGeometryTest, LeavesToSdlWhatItCannotMatch) {
    const SDL_Color c{10, 20, 30, 128};
    const std::vector<SDL_Vertex> v = {V(0, 0, c), V(40, 0, c), V(0, 40, c)};
    const std::vector<int> idx = {0, 1, 2};
    bool took = true;
    EXPECT_EQ(Compare(SDL_BLENDMODE_MOD, v, idx, nullptr, took), "");
    EXPECT_FALSE(took);  // a blend it does not do
    EXPECT_EQ(Compare(SDL_BLENDMODE_BLEND, v, {0, 1}, nullptr, took), "");
    EXPECT_FALSE(took);  // SDL refuses a count that is not whole triangles
    EXPECT_EQ(Compare(SDL_BLENDMODE_BLEND, {V(0, 0, c), V(9000, 0, c), V(0, 40, c)}, idx, nullptr, took), "");
    EXPECT_FALSE(took);  // far outside: SDL's integers could overflow
    MakeTextures(16, 16, 1);
    const std::vector<SDL_Vertex> quad = {{{10, 10}, c, {0, 0}}, {{50, 10}, c, {1, 0}}, {{50, 30}, c, {1, 1}},
                                          {{10, 30}, c, {0, 1}}};
    EXPECT_EQ(Compare(SDL_BLENDMODE_BLEND, quad, {0, 1, 2, 0, 2, 3}, nullptr, took, true), "");
    EXPECT_FALSE(took);  // an upright quad SDL copies as a rectangle
    std::vector<SDL_Vertex> outside = quad;
    outside[1].tex_coord.x = 1.5f;
    EXPECT_EQ(Compare(SDL_BLENDMODE_BLEND, outside, {0, 1, 2}, nullptr, took, true), "");
    EXPECT_FALSE(took);  // SDL refuses coordinates outside the picture
    SDL_RenderSetScale(renderer[1], 2, 2);
    EXPECT_FALSE(SoftGeometry::Draw(renderer[1], surface[1], v.data(), 3, idx.data(), 3));
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(rgba);
    EXPECT_FALSE(SoftGeometry::Draw(r, rgba, v.data(), 3, idx.data(), 3));  // another format
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(rgba);
}

}  // namespace
