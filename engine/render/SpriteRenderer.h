#pragma once
#include "engine/render/Draw.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureWrap.h"

namespace eng {

// Mesh builders shared with other drawables (UI images use them with their rect).
// A sprite stretched over `area` (local units).
void AppendSprite(Mesh& mesh, const Sprite& sprite, Rect area, Color32 color);
// A 9-sliced sprite over `area`: corners keep their size (border pixels x unitsPerPixel),
// edges stretch one way, the centre both ways. Borders shrink when the area is too small.
void AppendSlicedSprite(Mesh& mesh, const Sprite& sprite, Rect area, Color32 color, float unitsPerPixel);

enum class SpriteDrawMode { Simple, Sliced };

// Draws a sprite at its node: size from the sprite (or `size` when sliced), centred on the
// sprite's pivot, tinted by `color`, mirrored about the pivot by the flips. A simple sprite
// repeats by its texture tiling and offset (TextureWrap); a sliced one ignores them.
class SpriteRenderer : public Drawable, public TextureWrap {
public:
    Watched<SpritePtr> sprite{this, {}};
    Watched<Color> color{this, Color::White()};
    Watched<bool> flipX{this, false}, flipY{this, false};
    Watched<SpriteDrawMode> drawMode{this, SpriteDrawMode::Simple};
    Watched<Vec2> size{this, Vec2{1, 1}};  // world size when sliced

    // Local bounds (before flips) in world units; empty without a sprite.
    Rect localBounds() const;
    void Draw(DrawContext& ctx) override;
    bool Reusable() const override { return SubmitsReusably(); }
};

}  // namespace eng
