#pragma once
#include "engine/core/Math.h"
#include "engine/core/Redraw.h"
#include "engine/render/Mesh.h"

namespace eng {

// The tiling and offset of a renderer's texture, as a material's texture scale and offset: the
// point of the drawn picture at (s, t) (0..1, left to right and bottom to top) shows the texture
// at the fractions of (s * tiling.x + offset.x, t * tiling.y + offset.y), so the texture repeats.
// Sprite and line renderers carry one (a cross-cast finds it: node->GetComponent<TextureWrap>());
// scrolling decorations move the offset. Both are Watched: a new value marks a redraw.
//
//   sprite->textureTiling = Vec2{3, 1};        // three repeats across
//   sprite->textureOffset = Vec2{0.25f, 0};    // shifted by a quarter repeat
class TextureWrap {
public:
    virtual ~TextureWrap() = default;
    Watched<Vec2> textureTiling = Vec2{1, 1};
    Watched<Vec2> textureOffset = Vec2{0, 0};

    // False for the plain picture (tiling 1, offset 0), which draws as it always did.
    bool wrapsTexture() const {
        const Vec2 t = textureTiling, o = textureOffset;
        return t.x != 1 || t.y != 1 || o.x != 0 || o.y != 0;
    }

    // A side is cut into at most this many pieces: a tiling above 63 is drawn as 63 repeats.
    static constexpr int kMaxRepeats = 64;
};

// Where a picture lies in its texture: u0,v0 top-left .. u1,v1 bottom-right (v downwards).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Appends the quad of the corners bl, br, tr, tl (and their colours) whose wrap coordinates run
// from `from` at bl to `to` at tr. The renderer takes no texture coordinate outside 0..1, so the
// wrap is made in the mesh: the quad is cut where a coordinate crosses a whole number, and each
// piece samples its part of one repeat of the picture `uv`.
void AppendWrappedQuad(Mesh& mesh, const Vec2 (&corners)[4], const Color32 (&colors)[4], Vec2 from, Vec2 to,
                       const UvRect& uv);

}  // namespace eng
