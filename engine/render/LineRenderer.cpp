/*
 * Turns a list of points into triangles and submits them. BuildMesh flattens the points to 2D,
 * drops repeats and measures the running length at each one; that length divided by the total
 * drives width, colour and texture position. From there it takes one of three ways: separate dots,
 * separate quads for a wrapped texture, or one strip whose joins share vertices. Draw does this
 * with the current time.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace eng {

namespace {
// A dot is never drawn closer than this to the previous one, whatever the spacing says.
constexpr float kMinDotSpacing = 0.01f;
}  // namespace

void LineRenderer::BuildMesh(Mesh& mesh, double time) const {
    std::vector<Vec2> pts;
    pts.reserve(positions.size() + 2);
    // Repeats are dropped because a segment without length has no direction to build a join from.
    for (const Vec3& p : positions)
        if (pts.empty() || Vec2::Distance(pts.back(), p.xy()) > 1e-6f) pts.push_back(p.xy());
    // The first point is repeated at the end, so the closing segment is measured and drawn like
    // the others.
    bool closed = loop && pts.size() > 2;
    if (closed) pts.push_back(pts.front());
    size_t n = pts.size();
    // Nothing is added to the mesh when fewer than two distinct points remain.
    if (n < 2) return;
    std::vector<float> dist(n, 0);
    for (size_t i = 1; i < n; ++i) dist[i] = dist[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    float total = std::max(dist.back(), 1e-6f);
    if (dotSpacing > 0) {
        BuildDots(mesh, pts, dist, total, time);
        return;
    }
    auto dirOf = [&](size_t a, size_t b) { return (pts[b] - pts[a]).Normalized(); };
    // A wrapped texture needs its own pieces per segment: the pairs go to a side list first.
    const bool wrap = wrapsTexture();
    std::vector<Vertex> pairs;
    std::vector<Vertex>& out = wrap ? pairs : mesh.vertices;
    // The mesh may already hold vertices, so the strip's indices count from here.
    int base = static_cast<int>(out.size());
    for (size_t i = 0; i < n; ++i) {
        float t = dist[i] / total;
        float w = Lerp(startWidth, endWidth, t) * 0.5f;
        // In a loop the first and last point get the same two directions, so their edges meet.
        Vec2 dIn = i > 0 ? dirOf(i - 1, i) : (closed ? dirOf(n - 2, n - 1) : dirOf(0, 1));
        Vec2 dOut = i + 1 < n ? dirOf(i, i + 1) : (closed ? dirOf(0, 1) : dIn);
        if (i == 0 && !closed) dIn = dOut;
        Vec2 segNormal{-dOut.y, dOut.x};
        Vec2 tangent = (dIn + dOut).Normalized();
        // A line that turns straight back has directions that cancel out; the outgoing one stands
        // in.
        if (tangent.SqrLength() < 1e-12f) tangent = dOut;
        Vec2 miter{-tangent.y, tangent.x};
        float denom = Vec2::Dot(miter, segNormal);
        // At a right angle denom is about 0.707, so a half width of 0.05 reaches 0.071 along the
        // join. The floor of 0.5 caps the reach at twice the half width.
        float len = w / std::max(std::fabs(denom), 0.5f);  // a sharp turn must not spike
        if (denom < 0) miter = -miter;
        Color32 c = Color32::From(Color::Lerp(startColor, endColor, t));
        float u = t;
        // Point i owns vertices 2i (left) and 2i + 1 (right); both loops below rely on this order.
        out.push_back({pts[i] + miter * len, c, {u, 0}});
        out.push_back({pts[i] - miter * len, c, {u, 1}});
    }
    if (wrap) {
        // Along the line u, across it from the right edge (the texture's bottom) to the left.
        const Vec2 tiling = textureTiling, offset = textureOffset;
        for (size_t i = 0; i + 1 < n; ++i) {
            const Vertex &l0 = pairs[i * 2], &r0 = pairs[i * 2 + 1], &l1 = pairs[i * 2 + 2], &r1 = pairs[i * 2 + 3];
            const Vec2 corners[4] = {r0.pos, r1.pos, l1.pos, l0.pos};
            const Color32 colors[4] = {r0.color, r1.color, l1.color, l0.color};
            const Vec2 from{l0.uv.x * tiling.x + offset.x, offset.y};
            const Vec2 to{l1.uv.x * tiling.x + offset.x, tiling.y + offset.y};
            AppendWrappedQuad(mesh, corners, colors, from, to, UvRect{});
        }
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        int a = base + static_cast<int>(i) * 2;
        // With base 0, segment 1 gives the triangles 2, 3, 5 and 2, 5, 4.
        mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

// Expects at least two points, with dist holding the running length at each.
void LineRenderer::BuildDots(Mesh& mesh, const std::vector<Vec2>& pts, const std::vector<float>& dist, float total,
                             double time) const {
    const float spacing = std::max(dotSpacing.value(), kMinDotSpacing);
    // The phase: dots enter at the first point and leave at the last as they scroll.
    float phase = static_cast<float>(std::fmod(time * dotScroll, static_cast<double>(spacing)));
    // fmod keeps the sign: with spacing 0.5, a remainder of -0.2 becomes 0.3.
    if (phase < 0) phase += spacing;
    size_t seg = 0;
    // s only grows, so seg never steps back. With dist 0, 3, 7 and s = 4, seg is 1 and u is 0.25.
    for (float s = phase; s <= total; s += spacing) {
        while (seg + 2 < pts.size() && dist[seg + 1] < s) ++seg;
        float segLen = dist[seg + 1] - dist[seg];
        float u = segLen > 0 ? (s - dist[seg]) / segLen : 0.0f;
        Vec2 c = Vec2::Lerp(pts[seg], pts[seg + 1], std::clamp(u, 0.0f, 1.0f));
        float t = s / total;
        float h = Lerp(startWidth, endWidth, t) * 0.5f;
        if (h <= 0) continue;
        Color32 col = Color32::From(Color::Lerp(startColor, endColor, t));
        mesh.AddQuad({c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}, col, 0, 0, 1, 1);
    }
}

void LineRenderer::Draw(DrawContext& ctx) {
    Mesh& m = ctx.scratch();
    BuildMesh(m, Time::time());
    SubmitWith(ctx, sortKey(ctx), m, texture.get(), BlendMode::Alpha, useWorldSpace);
}

}  // namespace eng
