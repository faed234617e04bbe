// A wrapped texture is cut in the mesh where a coordinate crosses a whole number; each piece
// samples its part of one repeat.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/TextureWrap.h"

using namespace eng;

namespace {

// The u ranges of the pieces along the bottom row of a unit quad, left to right.
std::vector<std::pair<float, float>> BottomPieces(Vec2 from, Vec2 to, UvRect uv = {}) {
    Mesh m;
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Color32 colors[4] = {};
    AppendWrappedQuad(m, corners, colors, from, to, uv);
    std::vector<std::pair<float, float>> out;
    for (size_t q = 0; q + 3 < m.vertices.size(); q += 4)
        if (m.vertices[q].pos.y == 0) out.push_back({m.vertices[q].uv.x, m.vertices[q + 1].uv.x});
    EXPECT_EQ(m.indices.size(), m.vertices.size() / 4 * 6);
    return out;
}

TEST(TextureWrapTest, PiecesShowTheirPartOfOneRepeat) {
    using P = std::vector<std::pair<float, float>>;
    struct Case {
        const char* what;
        Vec2 from, to;
        P pieces;
    };
    const Case cases[] = {
        {"plain", {0, 0}, {1, 1}, P{{0, 1}}},
        {"tiled twice", {0, 0}, {2, 1}, P{{0, 1}, {0, 1}}},
        {"shifted a quarter", {0.25f, 0}, {1.25f, 1}, P{{0.25f, 1}, {0, 0.25f}}},
        {"shifted backwards", {-0.5f, 0}, {0.5f, 1}, P{{0.5f, 1}, {0, 0.5f}}},
        {"half a repeat", {0, 0}, {0.5f, 1}, P{{0, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const P got = BottomPieces(c.from, c.to);
        ASSERT_EQ(got.size(), c.pieces.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.pieces[i].first, 1e-5);
            EXPECT_NEAR(got[i].second, c.pieces[i].second, 1e-5);
        }
    }
    // An atlas picture: the pieces stay inside it.
    const P atlas = BottomPieces({0.5f, 0}, {1.5f, 1}, UvRect{0.2f, 0.1f, 0.4f, 0.3f});
    ASSERT_EQ(atlas.size(), 2u);
    EXPECT_NEAR(atlas[0].first, 0.3f, 1e-5);
    EXPECT_NEAR(atlas[0].second, 0.4f, 1e-5);
    EXPECT_NEAR(atlas[1].first, 0.2f, 1e-5);
    EXPECT_NEAR(atlas[1].second, 0.3f, 1e-5);
    // A huge tiling is capped, never an endless mesh.
    EXPECT_EQ(BottomPieces({0, 0}, {1e6f, 1}).size(), static_cast<size_t>(TextureWrap::kMaxRepeats - 1));
}

}  // namespace
