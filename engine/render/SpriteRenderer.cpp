/*
 * Turns a sprite into mesh quads in local space, as one plain quad, a nine-slice or a wrapped
 * quad, and submits them with the sprite's texture. Draw picks the shape, builds it over
 * localBounds and mirrors the finished vertices last.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace eng {

void AppendSprite(Mesh& mesh, const Sprite& sprite, Rect area, Color32 color) {
    float u0, v0, u1, v1;
    sprite.uv(u0, v0, u1, v1);
    mesh.AddRect(area, color, u0, v0, u1, v1);
}

void AppendSlicedSprite(Mesh& mesh, const Sprite& sprite, Rect area, Color32 color, float unitsPerPixel) {
    const SpriteBorder& b = sprite.border();
    if (!b.any()) { AppendSprite(mesh, sprite, area, color); return; }
    float u0, v0, u1, v1;
    sprite.uv(u0, v0, u1, v1);
    Rect r = sprite.rect();
    // Texture coordinates of the slice lines (v grows downwards: top border first).
    float us[4] = {u0, u0 + (u1 - u0) * b.left / r.w, u1 - (u1 - u0) * b.right / r.w, u1};
    // Listed bottom to top to match ys, so v falls as the index rises.
    float vs[4] = {v1, v1 - (v1 - v0) * b.bottom / r.h, v0 + (v1 - v0) * b.top / r.h, v0};
    float l = b.left * unitsPerPixel, rt = b.right * unitsPerPixel;
    float bt = b.bottom * unitsPerPixel, tp = b.top * unitsPerPixel;
    // Borders too wide for the area shrink in proportion: 0.3 and 0.3 in a width of 0.4 give k =
    // 2/3, so each becomes 0.2 and the middle column vanishes.
    if (l + rt > area.w && l + rt > 0) { float k = area.w / (l + rt); l *= k; rt *= k; }
    if (bt + tp > area.h && bt + tp > 0) { float k = area.h / (bt + tp); bt *= k; tp *= k; }
    float xs[4] = {area.x, area.x + l, area.xMax() - rt, area.xMax()};
    float ys[4] = {area.y, area.y + bt, area.yMax() - tp, area.yMax()};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            // Drops slices with no extent, such as those of a zero border or a squeezed-out
            // middle.
            if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
            mesh.AddQuad({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {xs[ix], ys[iy + 1]}, color,
                         us[ix], vs[iy + 1], us[ix + 1], vs[iy]);
        }
}

namespace {
// A simple sprite over `area`, repeated by its tiling and shifted by its offset.
void AppendWrappedSprite(Mesh& mesh, const Sprite& sprite, Rect area, Color32 color, Vec2 tiling, Vec2 offset) {
    UvRect uv;
    sprite.uv(uv.u0, uv.v0, uv.u1, uv.v1);
    const Vec2 corners[4] = {{area.x, area.y}, {area.xMax(), area.y}, {area.xMax(), area.yMax()}, {area.x, area.yMax()}};
    const Color32 colors[4] = {color, color, color, color};
    // Tiling is a span added to the offset: tiling 2 with offset 0.5 runs from 0.5 to 2.5 repeats.
    AppendWrappedQuad(mesh, corners, colors, offset, offset + tiling, uv);
}
}  // namespace

Rect SpriteRenderer::localBounds() const {
    if (!sprite) return {};
    if (drawMode == SpriteDrawMode::Sliced) {
        Vec2 p = sprite->pivot();
        // A sliced sprite takes its extent from size instead of the texture rect, with the pivot
        // still a fraction of that extent.
        return {-p.x * size->x, -p.y * size->y, size->x, size->y};
    }
    return sprite->bounds();
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    if (!sprite || color->a <= 0) return;
    Mesh& m = ctx.scratch();
    Color32 c = Color32::From(color);
    // Sliced mode is tested first, so tiling and offset have no effect on it. The reciprocal turns
    // border pixels into world units.
    if (drawMode == SpriteDrawMode::Sliced)
        AppendSlicedSprite(m, *sprite, localBounds(), c, 1.0f / sprite->pixelsPerUnit());
    else if (wrapsTexture())
        AppendWrappedSprite(m, *sprite, localBounds(), c, textureTiling, textureOffset);
    else
        AppendSprite(m, *sprite, localBounds(), c);
    // Local coordinates are relative to the pivot, so negating them mirrors the picture about the
    // pivot; an off-centre pivot therefore moves the covered area to the other side.
    if (flipX || flipY)
        for (Vertex& v : m.vertices) {
            if (flipX) v.pos.x = -v.pos.x;
            if (flipY) v.pos.y = -v.pos.y;
        }
    Submit(ctx, m, sprite->texture().get());
}

}  // namespace eng
