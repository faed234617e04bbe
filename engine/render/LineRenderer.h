#pragma once
#include <vector>

#include "engine/render/Draw.h"
#include "engine/render/Texture.h"

namespace eng {

// A polyline of given width with mitred joins: the aim line, debug lines. Points are in world
// space, or in the node's local space when useWorldSpace is off. Width and colour blend from
// start to end. An optional texture is stretched along the line.
class LineRenderer : public Drawable {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    TexturePtr texture;

    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(Color c) { startColor = endColor = c; }
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int i, Vec3 p) {
        if (i >= 0 && i < positionCount()) positions[i] = p;
    }

    // The strip's triangles (local or world per useWorldSpace); also used by Draw.
    void BuildMesh(Mesh& mesh) const;
    void Draw(DrawContext& ctx) override;
};

}  // namespace eng
