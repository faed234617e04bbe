#pragma once
// Scaled, linearly filtered copies put straight into a software renderer's target, pixel for
// pixel what SDL puts down when it stretches the whole source into a picture of the copy's size
// (SDL_SoftStretchLinear, its SSE2 arithmetic) and blends that picture unscaled (SoftBlit's
// blends). Draw.cpp's kept stretched pictures are made that way. Here a picture copied mostly
// whole is stretched once and kept for the next copies at its size; of the others, only the
// rows inside the clip are stretched, a band at a time, and blended. Rows of one colour (a
// nine-slice's middle pieces) are filled, never kept.
#include <SDL.h>

#include <cstdint>

#include "engine/render/SoftBlit.h"

namespace eng {

class SoftStretch {
public:
    // Stretches `src` of `tex` (RGBA pixels, `version` changing with them; `generation` the
    // renderer's) to w x h with its top-left at (x, y) in `target`, the pixels of the software
    // renderer `r`, with the picture's colour and alpha modulation and blend, within the
    // renderer's clip. False, with nothing drawn, where it cannot stand in: what SoftBlit::Copy
    // refuses (target, viewport, scale, format, blend, pixels not at hand), a copy not scaled,
    // `src` outside the picture, sizes SDL would refuse.
    static bool Copy(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex, uint64_t version,
                     const SDL_Rect& src, int x, int y, int w, int h);
    // The same with what SoftBlit::Prepare gave for `tex` and this copy's tint in `c.mod`, for a
    // picture the caller knows to be linearly filtered.
    static bool Copy(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex, uint64_t version,
                     const SDL_Rect& src, int x, int y, int w, int h, SoftBlit::Copying& c);
    // Fills `rect` of `target` with one colour, as SDL_RenderFillRectF does with no blending
    // (the whole pixels SDL truncates the rectangle to, within the renderer's clip): a picture
    // of one colour copied opaque at any scale comes to this. SDL fills with stores that bypass
    // the cache, so the copies blended over the fill next read it back from memory; these stay.
    // False, with nothing drawn, where the target or renderer is not as SoftBlit::Copy needs.
    static bool Fill(SDL_Renderer* r, SDL_Surface* target, const SDL_FRect& rect, SDL_Color colour);
    // The whole pixels SDL's software renderer truncates a filled `rect` to (at least one a
    // side), before any clip; false for a rectangle out of any range.
    static bool FillPixels(const SDL_FRect& rect, SDL_Rect& out);
    // Whether AVX2 may be used where the processor has it (the default); tests turn it off to
    // check the other path, the same pixels.
    static void UseAvx2(bool on);
    // Pixels put down here since the start (for tests and profiles).
    static int64_t pixels();
};

}  // namespace eng
