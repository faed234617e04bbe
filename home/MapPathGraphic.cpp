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

eng::Vec2 CatmullRom(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

eng::Vec2 Normalized(eng::Vec2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1e-5f ? eng::Vec2{v.x / len, v.y / len} : eng::Vec2{0, 1};
}
}  // namespace

void MapPathGraphic::DescribeFields(ui::FieldSet<MapPathGraphic>& f) {
    f.Base<ui::Graphic>()
        .Field("sprite", &MapPathGraphic::sprite)
        .Field("dotSprite", &MapPathGraphic::dotSprite)
        .Field("markers", &MapPathGraphic::markers)
        .Field("width", &MapPathGraphic::width)
        .Field("dotSize", &MapPathGraphic::dotSize)
        .Field("dotSpacing", &MapPathGraphic::dotSpacing)
        .Field("dotClearance", &MapPathGraphic::dotClearance)
        .Field("entryX", &MapPathGraphic::entryX)
        .Field("exitX", &MapPathGraphic::exitX)
        .Field("topInset", &MapPathGraphic::topInset);
}

void MapPathGraphic::OnPopulateMesh(std::vector<ui::UiMesh>& out, eng::Rect rect) {
    _curve.clear();
    // The path meets the next section at x = exitX on the top seam and the one below at entryX
    // on the bottom seam, running straight up there, so sections join whatever their order. The
    // keys just outside the seams only shape the curve; nothing is drawn past a seam.
    const float bottom = rect.y, top = rect.yMax() - topInset;
    std::vector<eng::Vec2> keys{{entryX, bottom - kSeamLead}, {entryX, bottom}, {entryX, bottom + kSeamLead}};
    std::vector<eng::Vec2> stops;
    if (eng::Node* pos = markers.get())
        for (const auto& child : pos->children()) {
            const eng::Vec2 p = node()->InverseTransformPoint(child->position().xy());
            keys.push_back(p);
            stops.push_back(p);
        }
    keys.insert(keys.end(), {{exitX, top - kSeamLead}, {exitX, top}, {exitX, top + kSeamLead}});

    // A smooth curve through the keys from seam to seam, sampled about every kSampleStep units.
    const size_t n = keys.size();
    _curve.push_back(keys[1]);
    for (size_t i = 1; i + 2 < n; ++i) {
        const eng::Vec2 p0 = keys[i - 1], p1 = keys[i], p2 = keys[i + 1], p3 = keys[i + 2];
        const float len = eng::Vec2::Distance(p1, p2);
        const int steps = std::max(1, static_cast<int>(std::ceil(len / kSampleStep)));
        for (int s = 1; s <= steps; ++s) _curve.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / steps));
    }

    const eng::Color32 c = FinalColor32();
    if (sprite && _curve.size() >= 2) {
        eng::Mesh& m = MeshFor(out, sprite->texture().get());
        float u0, v0, u1, v1;
        sprite->uv(u0, v0, u1, v1);
        const float v = (v0 + v1) * 0.5f;
        const float half = width * 0.5f;
        auto edge = [&](size_t i, eng::Vec2& left, eng::Vec2& right) {
            const eng::Vec2 a = _curve[i == 0 ? 0 : i - 1], b = _curve[i + 1 < _curve.size() ? i + 1 : i];
            const eng::Vec2 t = Normalized(b - a);
            const eng::Vec2 nrm{-t.y, t.x};
            left = _curve[i] + nrm * half;
            right = _curve[i] - nrm * half;
        };
        eng::Vec2 l0, r0;
        edge(0, l0, r0);
        for (size_t i = 1; i < _curve.size(); ++i) {
            eng::Vec2 l1, r1;
            edge(i, l1, r1);
            // bottom-left, bottom-right, top-right, top-left along the direction of travel
            m.AddQuad(l0, r0, r1, l1, c, u0, v, u1, v);
            l0 = l1;
            r0 = r1;
        }
    }
    if (dotSprite && dotSpacing > 0 && _curve.size() >= 2) {
        eng::Mesh& m = MeshFor(out, dotSprite->texture().get());
        float u0, v0, u1, v1;
        dotSprite->uv(u0, v0, u1, v1);
        const float half = dotSize * 0.5f;
        float next = dotSpacing * 0.5f, walked = 0;
        for (size_t i = 1; i < _curve.size(); ++i) {
            const eng::Vec2 a = _curve[i - 1], b = _curve[i];
            const float len = eng::Vec2::Distance(a, b);
            while (len > 0 && walked + len >= next) {
                const eng::Vec2 p = a + (b - a) * ((next - walked) / len);
                next += dotSpacing;
                bool clear = true;
                for (const eng::Vec2& stop : stops)
                    if (eng::Vec2::Distance(p, stop) < dotClearance) clear = false;
                if (clear) m.AddRect({p.x - half, p.y - half, dotSize, dotSize}, c, u0, v0, u1, v1);
            }
            walked += len;
        }
    }
}
