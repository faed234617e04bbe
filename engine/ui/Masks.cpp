/*
 * Draws and hit-tests a dark layer with cut-outs. The drawing and tap paths both start from
 * CollectHoles, which re-reads the MaskHole descendants and turns each into a box in the mask's
 * local space, so holes that move need no notification. The mesh is built in two passes: a grid of
 * rectangles leaves each hole's box open, then circular holes get their box corners filled back in
 * around an ellipse. Taps use the same boxes through InHole, without the soft rim.
 */
#include "engine/ui/Masks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace {
// Scales the offset from the centre by the two radii, so the ellipse becomes a unit circle. For a
// 100 x 50 box centred on 0,0, the point 40,10 gives 0.8 and 0.4, and 0.64 + 0.16 = 0.8 lies
// inside. A box without width or height contains nothing, which also avoids dividing by zero.
bool InEllipse(const Rect& box, Vec2 p) {
    float rx = box.w * 0.5f, ry = box.h * 0.5f;
    if (rx <= 0 || ry <= 0) return false;
    Vec2 c = box.center();
    float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

bool InHole(const InverseMask::HoleShape& h, Vec2 p) { return h.box.Contains(p) && (!h.circle || InEllipse(h.box, p)); }

// Soft edge of circular holes, local units.
constexpr float kFeather = 1.5f;
constexpr int kCircleSegments = 64;
}  // namespace

// --- InverseMask

InverseMask::InverseMask() {
    setColor({0, 0, 0, 0.72f});
    rebuildEveryFrame_ = true;  // holes move on their own
}

// Refills holes_ and returns a reference to it, so the result is good until the next call. Holes
// that are inactive or have no rect transform are left out.
const std::vector<InverseMask::HoleShape>& InverseMask::CollectHoles() {
    holes_.clear();
    found_.clear();
    if (!node()) return holes_;
    node()->GetComponentsInChildren<MaskHole>(found_);
    Affine toLocal = node()->worldMatrix().Inverse();
    for (MaskHole* h : found_) {
        if (!h->isActiveAndEnabled()) continue;
        RectTransform* rt = h->rectTransform();
        if (!rt) continue;
        Vec2 c[4];
        rt->GetWorldCorners(c);
        // A rotated hole ends up as the axis-aligned bounds of its corners in mask space, since
        // HoleShape holds just a box.
        for (Vec2& p : c) p = toLocal.Apply(p);
        holes_.push_back({BoundsOf(c, 4), h->shape() == MaskHole::Shape::Circle});
    }
    return holes_;
}

bool InverseMask::IsRaycastLocationValid(Vec2 local) {
    RectTransform* rt = rectTransform();
    if (!rt || !rt->rect().Contains(local)) return false;
    for (const HoleShape& h : CollectHoles())
        if (InHole(h, local)) return false;
    return true;
}

void InverseMask::OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) {
    Mesh& m = MeshFor(out, nullptr);
    Color32 c = FinalColor32();
    const std::vector<HoleShape>& holes = CollectHoles();
    // The rect cut into a grid along every hole edge; cells inside a hole's box stay open.
    std::vector<float> xs{rect.x, rect.xMax()}, ys{rect.y, rect.yMax()};
    // Edges are clamped to the rect, so the grid never reaches outside it. A rect from 0 to 100
    // with a hole from 30 to 60 is cut at 0, 30, 60 and 100.
    for (const HoleShape& h : holes) {
        xs.push_back(Clamp(h.box.x, rect.x, rect.xMax()));
        xs.push_back(Clamp(h.box.xMax(), rect.x, rect.xMax()));
        ys.push_back(Clamp(h.box.y, rect.y, rect.yMax()));
        ys.push_back(Clamp(h.box.yMax(), rect.y, rect.yMax()));
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (size_t j = 0; j + 1 < ys.size(); ++j)
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (cell.w <= 0 || cell.h <= 0) continue;
            // No hole edge runs through a cell, so testing its middle settles the whole cell.
            Vec2 mid = cell.center();
            bool open = false;
            for (const HoleShape& h : holes) open = open || h.box.Contains(mid);
            if (!open) m.AddRect(cell, c);
        }
    // Circular holes: the corners of their boxes, from the ellipse out to the box edge, with a
    // soft rim. Corner directions are sampled exactly so the box edge stays straight.
    Color32 clear = c;
    clear.a = 0;
    for (const HoleShape& h : holes) {
        if (!h.circle) continue;
        Vec2 ctr = h.box.center();
        float rx = h.box.w * 0.5f, ry = h.box.h * 0.5f;
        // With a radius of kFeather or less the inner rim would shrink to nothing or turn inside
        // out. Such a hole gets no corner fill.
        if (rx <= kFeather || ry <= kFeather) continue;
        float cornerA = std::atan2(ry, rx);
        std::vector<float> angles;
        for (int k = 0; k <= kCircleSegments; ++k) angles.push_back(2 * kPi * k / kCircleSegments);
        for (float a : {cornerA, kPi - cornerA, kPi + cornerA, 2 * kPi - cornerA}) angles.push_back(a);
        std::sort(angles.begin(), angles.end());
        auto onEllipse = [&](float a, float shrink) {
            return Vec2{ctr.x + std::cos(a) * (rx - shrink), ctr.y + std::sin(a) * (ry - shrink)};
        };
        // Follows the ray from the centre to the first box side it meets. The 1e30 stands for a
        // side the ray runs parallel to and so never reaches.
        auto onBox = [&](float a) {
            float cs = std::cos(a), sn = std::sin(a);
            float t = std::min(std::fabs(cs) > 1e-6f ? rx / std::fabs(cs) : 1e30f,
                               std::fabs(sn) > 1e-6f ? ry / std::fabs(sn) : 1e30f);
            return Vec2{ctr.x + cs * t, ctr.y + sn * t};
        };
        for (size_t k = 0; k + 1 < angles.size(); ++k) {
            float a0 = angles[k], a1 = angles[k + 1];
            // A corner direction can coincide with a regular step: in a square box the first
            // corner is at 45 degrees, which is also step 8 of 64. The empty slice between the two
            // is dropped.
            if (a1 - a0 < 1e-5f) continue;
            int base = static_cast<int>(m.vertices.size());
            Vec2 in0 = onEllipse(a0, kFeather), in1 = onEllipse(a1, kFeather);
            Vec2 e0 = onEllipse(a0, 0), e1 = onEllipse(a1, 0);
            Vec2 b0 = onBox(a0), b1 = onBox(a1);
            m.vertices.push_back({in0, clear, {}});
            m.vertices.push_back({in1, clear, {}});
            m.vertices.push_back({e0, c, {}});
            m.vertices.push_back({e1, c, {}});
            m.vertices.push_back({b0, c, {}});
            m.vertices.push_back({b1, c, {}});
            // rim: in0 in1 e1 e0; body: e0 e1 b1 b0
            m.indices.insert(m.indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
            m.indices.insert(m.indices.end(), {base + 2, base + 3, base + 5, base + 2, base + 5, base + 4});
        }
    }
}

// --- MaskHole

MaskHole::MaskHole() { setRaycastTarget(false); }

// Tests the hole's own rect in its own space, not the mask-space box, so rotation does not widen
// the area that takes taps.
bool MaskHole::IsRaycastLocationValid(Vec2 local) {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Rect r = rt->rect();
    return shape_ == Shape::Quad ? r.Contains(local) : InEllipse(r, local);
}

}  // namespace eng::ui
