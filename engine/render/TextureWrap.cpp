#include "engine/render/TextureWrap.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The fractions 0..1 of one side where a + (b - a) * x crosses a whole number, with 0 and 1, in
// order. At most kMaxRepeats pieces.
int Cuts(float a, float b, float (&out)[TextureWrap::kMaxRepeats + 1]) {
    int n = 0;
    out[n++] = 0;
    const float span = b - a;
    if (std::fabs(span) > 1e-6f) {
        const float lo = std::min(a, b), hi = std::max(a, b);
        for (float k = std::floor(lo) + 1; k < hi && n < TextureWrap::kMaxRepeats; k += 1) {
            const float x = (k - a) / span;
            if (x > 1e-6f && x < 1 - 1e-6f) out[n++] = x;
        }
        // Counting down from a to b the cuts came in reverse.
        if (span < 0) std::reverse(out + 1, out + n);
    }
    out[n++] = 1;
    return n;
}

// The part of one repeat a piece from coordinate c0 to c1 shows (0..1 each).
void PieceFractions(float c0, float c1, float& f0, float& f1) {
    const float k = std::floor((c0 + c1) * 0.5f);
    f0 = std::clamp(c0 - k, 0.0f, 1.0f);
    f1 = std::clamp(c1 - k, 0.0f, 1.0f);
}

uint8_t LerpByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}

Color32 LerpColor(Color32 a, Color32 b, float t) {
    if (a == b) return a;
    return {LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t), LerpByte(a.a, b.a, t)};
}

}  // namespace

void AppendWrappedQuad(Mesh& mesh, const Vec2 (&corners)[4], const Color32 (&colors)[4], Vec2 from, Vec2 to,
                       const UvRect& uv) {
    // A side holds at most kMaxRepeats pieces: a longer span is drawn as that many repeats.
    constexpr float kSpan = TextureWrap::kMaxRepeats - 1;
    auto limit = [](float a, float b) { return b - a > kSpan ? a + kSpan : (a - b > kSpan ? a - kSpan : b); };
    to = {limit(from.x, to.x), limit(from.y, to.y)};
    float xs[TextureWrap::kMaxRepeats + 1], ys[TextureWrap::kMaxRepeats + 1];
    const int nx = Cuts(from.x, to.x, xs), ny = Cuts(from.y, to.y, ys);
    const Vec2 bl = corners[0], br = corners[1], tr = corners[2], tl = corners[3];
    auto at = [&](float x, float y) { return Vec2::Lerp(Vec2::Lerp(bl, br, x), Vec2::Lerp(tl, tr, x), y); };
    auto colorAt = [&](float x, float y) {
        return LerpColor(LerpColor(colors[0], colors[1], x), LerpColor(colors[3], colors[2], x), y);
    };
    for (int iy = 0; iy + 1 < ny; ++iy) {
        const float y0 = ys[iy], y1 = ys[iy + 1];
        float t0, t1;
        PieceFractions(Lerp(from.y, to.y, y0), Lerp(from.y, to.y, y1), t0, t1);
        // Wrap coordinates run upwards, texture rows downwards.
        const float vb = uv.v1 - t0 * (uv.v1 - uv.v0), vt = uv.v1 - t1 * (uv.v1 - uv.v0);
        for (int ix = 0; ix + 1 < nx; ++ix) {
            const float x0 = xs[ix], x1 = xs[ix + 1];
            float s0, s1;
            PieceFractions(Lerp(from.x, to.x, x0), Lerp(from.x, to.x, x1), s0, s1);
            const float ul = uv.u0 + s0 * (uv.u1 - uv.u0), ur = uv.u0 + s1 * (uv.u1 - uv.u0);
            const int base = static_cast<int>(mesh.vertices.size());
            mesh.vertices.push_back({at(x0, y0), colorAt(x0, y0), {ul, vb}});
            mesh.vertices.push_back({at(x1, y0), colorAt(x1, y0), {ur, vb}});
            mesh.vertices.push_back({at(x1, y1), colorAt(x1, y1), {ur, vt}});
            mesh.vertices.push_back({at(x0, y1), colorAt(x0, y1), {ul, vt}});
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

}  // namespace eng
