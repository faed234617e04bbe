#pragma once
// Triangles put straight into a software renderer's target, pixel for pixel what
// SDL_RenderGeometry puts down there. SDL's software renderer fills each blended untextured
// triangle into a cleared picture of its whole box and blends that picture over the target, and
// tests every pixel of a textured triangle's box, about 250 instructions each; a long diagonal
// trail or a turned picture pays for its boxes. Here the triangles' own spans are walked with
// SDL's integers (the same edge functions, top-left rule, interpolation and rounding), each
// pixel blended as SDL's blitter blends it, and SDL's own way is taken where SDL takes another
// (two triangles it draws as a rectangle).
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace eng {

class TexelExtents;

class SoftGeometry {
public:
    // Draws the untextured triangles `indices` of `v` into `target`, the pixels of the software
    // renderer `r`, with its draw blend and within its clip, as SDL_RenderGeometry(r, nullptr,
    // ...) would. False, with nothing drawn, where it cannot stand in for SDL (a target other
    // than 32-bit XRGB, a blend other than blend or add, a viewport or scale, coordinates too
    // large, input SDL refuses): the caller draws them through SDL then.
    static bool Draw(SDL_Renderer* r, SDL_Surface* target, const SDL_Vertex* v, int vertexCount, const int* indices,
                     int indexCount);
    // The same for triangles textured with `tex` (RGBA pixels, `version` changing with them;
    // `generation` the renderer's), with the picture's blend. Its pixels are read back from the
    // renderer's copy (all of a picture up to 512 KB, else the part the triangles use) and kept,
    // up to 3 MB with the copies' pictures (SoftBlit), while they do not change.
    // False as above, and where SDL would copy a rectangle of the picture instead.
    static bool DrawTextured(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex,
                             uint64_t version, const SDL_Vertex* v, int vertexCount, const int* indices,
                             int indexCount);
    // The pixels (ABGR8888 rows, `pitch` apart) of `rect` of `tex` as the renderer holds them,
    // read back and kept as for the textured triangles (a streaming picture of the software
    // renderer is read in place, not copied); null where they cannot be had. Where
    // `extents` is given, also the extents of the kept rows (found at a use in a later frame than
    // the read, null before), `rect`'s top-left at `at` in them.
    static const uint8_t* Texels(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version,
                                 const SDL_Rect& rect, int& pitch, const TexelExtents** extents = nullptr,
                                 SDL_Point* at = nullptr);
    // Keeps `pixels` (ABGR8888 rows), all of `tex` (w x h) at `version`, as if read back, where
    // the budget has room: a picture made here and known whole (a stretched copy) need not be
    // read back a frame later.
    static void Keep(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version, int w, int h,
                     std::vector<uint8_t>&& pixels);
    // Whether pixels of `tex` at `version` are kept (a read of them costs no read-back).
    static bool Kept(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version);
    // Lets go of what is kept of `tex` before it is destroyed (a streaming picture's entry
    // points at its pixels).
    static void Forget(const SDL_Texture* tex);
    // Whether `r` is SDL's software renderer.
    static bool IsSoftware(SDL_Renderer* r);
    // The renderer's clip as its software target holds it: the clip within the viewport and the
    // target. False where the renderer is scaled or has a viewport of its own.
    static bool TargetClip(SDL_Renderer* r, SDL_Surface* target, SDL_Rect& clip);
    // Runs `draw` with `to` as the render target and `tex`'s blend, tint and fade turned off (a
    // copy of its pixels as they are), then puts the target and `tex`'s settings back.
    template <class Draw>
    static void DrawPlain(SDL_Renderer* r, SDL_Texture* tex, SDL_Texture* to, Draw&& draw) {
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        Uint8 alpha = 255, cr = 255, cg = 255, cb = 255;
        SDL_GetTextureBlendMode(tex, &mode);
        SDL_GetTextureAlphaMod(tex, &alpha);
        SDL_GetTextureColorMod(tex, &cr, &cg, &cb);
        SDL_Texture* target = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, to);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        draw();
        SDL_SetRenderTarget(r, target);
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetTextureAlphaMod(tex, alpha);
        SDL_SetTextureColorMod(tex, cr, cg, cb);
    }
    // Triangles drawn here since the start, and of them those blended from premultiplied texels
    // (for tests and profiles).
    static int64_t triangles();
    static int64_t premultipliedTriangles();
};

}  // namespace eng
