/*
 * Draws a trail of stones along a smooth curve through the level markers of a map section.
 * OnPopulateMesh collects the key points from the bottom seam to the top one, samples the curve
 * into _curve, then walks that polyline and places a stone at every spacing. Stones too close to a
 * marker are left out. The curve is rebuilt on each call, before the check for a stone sprite, so
 * it is filled even when nothing is drawn.
 */
#include "home/MapPathGraphic.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"
#include "engine/ui/ComponentRegistry.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(MapPathGraphic, "MapPathGraphic");

namespace {
constexpr float kSampleStep = 10;
// How far the path runs straight up from a seam.
constexpr float kSeamLead = 40;

// Gives p1 at t = 0 and p2 at t = 1. The direction at p1 follows p2 - p0, so neighbouring segments
// join without a kink.
eng::Vec2 CatmullRom(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

}  // namespace

void MapPathGraphic::DescribeFields(ui::FieldSet<MapPathGraphic>& f) {
    f.Base<ui::Graphic>()
        .Field("stone", &MapPathGraphic::stone)
        .Field("stoneAlt", &MapPathGraphic::stoneAlt)
        .Field("markers", &MapPathGraphic::markers)
        .Field("spacing", &MapPathGraphic::spacing)
        .Field("clearance", &MapPathGraphic::clearance)
        .Field("entryX", &MapPathGraphic::entryX)
        .Field("exitX", &MapPathGraphic::exitX)
        .Field("topInset", &MapPathGraphic::topInset);
}

void MapPathGraphic::OnPopulateMesh(std::vector<ui::UiMesh>& out, eng::Rect rect) {
    _curve.clear();
    // The keys just outside the seams only shape the curve; nothing is drawn past a seam.
    const float bottom = rect.y, top = rect.yMax() - topInset;
    // Keys at equal distance above and below the seam make the curve cross it vertically. Sections
    // therefore join smoothly where one's exitX equals the next one's entryX.
    std::vector<eng::Vec2> keys{{entryX, bottom - kSeamLead}, {entryX, bottom}, {entryX, bottom + kSeamLead}};
    std::vector<eng::Vec2> stops;
    if (eng::Node* pos = markers.get())
        for (const auto& child : pos->children()) {
            // Markers sit under another node, so their positions are brought into this node's
            // space, the one the mesh uses.
            const eng::Vec2 p = node()->InverseTransformPoint(child->position().xy());
            keys.push_back(p);
            stops.push_back(p);
        }
    keys.insert(keys.end(), {{exitX, top - kSeamLead}, {exitX, top}, {exitX, top + kSeamLead}});

    // A smooth curve through the keys from seam to seam, sampled about every kSampleStep units.
    const size_t n = keys.size();
    _curve.push_back(keys[1]);
    // Each segment needs a key on both sides, so the outermost keys are never reached.
    for (size_t i = 1; i + 2 < n; ++i) {
        const eng::Vec2 p0 = keys[i - 1], p1 = keys[i], p2 = keys[i + 1], p3 = keys[i + 2];
        const float len = eng::Vec2::Distance(p1, p2);
        // A distance of 95 gives 10 steps; keys at the same point still give one, which avoids
        // dividing by zero.
        const int steps = std::max(1, static_cast<int>(std::ceil(len / kSampleStep)));
        for (int s = 1; s <= steps; ++s) _curve.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / steps));
    }
    // With a spacing of zero or less, `next` would not advance and the loop below would never end.
    if (!stone || spacing <= 0 || _curve.size() < 2) return;

    // Stones at whole units and their own size, so each is a plain copy of its picture.
    const eng::Color32 c = FinalColor32();
    const eng::SpritePtr* kinds[2] = {&stone, stoneAlt ? &stoneAlt : &stone};
    float next = spacing * 0.5f, walked = 0;
    int count = 0;
    for (size_t i = 1; i < _curve.size(); ++i) {
        const eng::Vec2 a = _curve[i - 1], b = _curve[i];
        const float len = eng::Vec2::Distance(a, b);
        // `walked` is the length before this segment. With walked = 12, next = 15 and len = 10,
        // the stone lies 0.3 of the way from a to b. A long segment can take several stones.
        while (len > 0 && walked + len >= next) {
            const eng::Vec2 p = a + (b - a) * ((next - walked) / len);
            next += spacing;
            bool clear = true;
            for (const eng::Vec2& stop : stops)
                if (eng::Vec2::Distance(p, stop) < clearance) clear = false;
            // `next` has already moved on but `count` has not, so the two pictures keep
            // alternating across a gap.
            if (!clear) continue;
            const eng::Sprite& s = **kinds[count++ % 2];
            float u0, v0, u1, v1;
            s.uv(u0, v0, u1, v1);
            // At 100 pixels per unit the size equals the sprite's pixels; at 200 it is half.
            const float w = s.rect().w * 100.0f / s.pixelsPerUnit(), h = s.rect().h * 100.0f / s.pixelsPerUnit();
            const eng::Rect r{std::round(p.x - w * 0.5f), std::round(p.y - h * 0.5f), w, h};
            MeshFor(out, s.texture().get()).AddRect(r, c, u0, v0, u1, v1);
        }
        walked += len;
    }
}
