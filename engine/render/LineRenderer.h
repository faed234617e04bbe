#pragma once
#include <vector>

#include "engine/render/Draw.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureWrap.h"

namespace eng {

// A polyline of given width with mitred joins: the aim line, debug lines. Points are in world
// space, or in the node's local space when useWorldSpace is off. Width and colour blend from
// start to end. An optional texture is stretched along the line: its width runs from the start
// to the end, its height across; the texture tiling and offset (TextureWrap) repeat and shift it.
//
// Dotted: with dotSpacing above 0 the line is a row of square dots instead of a strip, one
// every dotSpacing units from the first point on, each as wide as the line there and showing
// the whole texture (a round dot sprite, never tiled). dotScroll moves the dots towards the end,
// in units per second of game time, so a guide seems to flow.
class LineRenderer : public Drawable, public TextureWrap {
public:
    Watched<std::vector<Vec3>> positions{this, {}};
    Watched<bool> useWorldSpace{this, true};
    Watched<bool> loop{this, false};
    Watched<float> startWidth{this, 0.1f}, endWidth{this, 0.1f};
    Watched<Color> startColor{this, Color::White()}, endColor{this, Color::White()};
    Watched<TexturePtr> texture{this, {}};
    Watched<float> dotSpacing{this, 0.0f};
    Watched<float> dotScroll{this, 0.0f};

    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(Color c) { startColor = endColor = c; }
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int i, Vec3 p) {
        if (i >= 0 && i < positionCount() && !(positions[i] == p)) positions.edit()[i] = p;
    }

    // The strip's (or the dots') triangles, local or world per useWorldSpace; also used by
    // Draw. The dots' phase is taken at `time` seconds.
    void BuildMesh(Mesh& mesh, double time = 0) const;
    void Draw(DrawContext& ctx) override;

private:
    void BuildDots(Mesh& mesh, const std::vector<Vec2>& pts, const std::vector<float>& dist, float total,
                   double time) const;
};

}  // namespace eng
