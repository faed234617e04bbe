#pragma once
// Unscaled copies of a picture put straight into a software renderer's target, pixel for pixel
// what SDL_RenderCopy puts down there. SDL blits a tinted, faded or added copy (an ABGR8888
// picture onto a 32-bit XRGB target) with its generic blitter, which divides by 255 several
// times a pixel; here the same integers come from a table, and wholly clear source pixels cost
// a test. A plain blended copy is SDL's per-pixel alpha blit, the same integers.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace eng {

class TexelExtents;

class SoftBlit {
public:
    // Copies `src` of `tex` (RGBA pixels, `version` changing with them; `generation` the
    // renderer's) unscaled with its top-left at (x, y) into `target`, the pixels of the software
    // renderer `r`, with the picture's colour and alpha modulation and blend and within the
    // renderer's clip, as SDL_RenderCopy(r, tex, &src, {x, y, src.w, src.h}) would. False, with
    // nothing drawn, where it cannot stand in for SDL: a target other than 32-bit XRGB, a
    // viewport or scale, a picture other than ABGR8888, a blend other than blend or add, `src`
    // outside the picture; and where the picture's pixels are not at hand: they are read back
    // from the renderer (SoftGeometry::Texels) once they were asked for before unchanged (in an
    // earlier frame or this one) and there is room for them.
    static bool Copy(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex, uint64_t version,
                     const SDL_Rect& src, int x, int y);
    // What a copy put down here takes from SDL's state: the target's clip, the picture's colour
    // and alpha modulation (r, g, b, a), whether it adds rather than blends; the picture's size,
    // and whether its pixels were found readable (see Readable) for an earlier copy.
    struct Copying {
        SDL_Rect clip;
        uint8_t mod[4];
        bool add;
        int w = 0, h = 0;
        bool readable = false;
    };
    // Whether a copy of `src` of `tex` onto `target` can be put down here, as Copy says; asks for
    // the picture's pixels last (see Readable), so a copy left to SDL for another reason is no sight.
    static bool Takes(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex, uint64_t version,
                      const SDL_Rect& src, Copying& out);
    // What Takes asks of SDL for any copy of `tex` onto `target` but the tint (which the caller
    // puts in `out.mod` for each copy): asked once for many copies of one picture, while neither
    // the picture's blend nor the renderer's clip, target, viewport or scale change. False where
    // no copy of it can be put down here.
    static bool Prepare(SDL_Renderer* r, SDL_Surface* target, SDL_Texture* tex, Copying& out);
    // Copy with what Prepare gave for `tex` and this copy's tint in `c.mod`; the source is checked
    // and the pixels asked for as Copy does (`c.readable` kept once they are found readable).
    static bool Copy(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex, uint64_t version,
                     const SDL_Rect& src, int x, int y, Copying& c);
    // Whether `src` lies in the picture Prepare described and its pixels may be read (as Takes).
    static bool Takes(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version, const SDL_Rect& src,
                      Copying& c);
    // Whether the pixels of `tex` at `version` may be read back (they are kept, or were asked
    // for in an earlier frame unchanged); asking counts as a sight of them.
    static bool Readable(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version);
    // The pixels a copy starts from, for the tinted pixels kept between copies: `src` of the
    // picture `tex` at `version`, at the size w x h it is drawn (a stretch's; else src's size).
    struct Source {
        const void* tex;
        uint64_t version;
        SDL_Rect src;
        int w, h;
    };
    // Rows (the same pixels) of the part n x h at (x, y) of `pixels`, the w x h of `source` (rows
    // `pitch` bytes apart, unchanged while its picture's version is): a copy tinted, faded or
    // added in the same colour as at an earlier sight (this frame or a recent one) is blended
    // from its pixels tinted then and kept, the renderer's (`r`, `generation`).
    static void Rows(SDL_Renderer* r, uint64_t generation, const Source& source, const uint32_t* pixels, size_t pitch,
                     int x, int y, uint32_t* d, size_t dpitch, int n, int h, const uint8_t mod[4], bool add);
    // One row of `n` RGBA pixels `s` put over the target's `d` as Copy puts them, with the
    // picture's colour and alpha modulation `mod` (r, g, b, a) and a blend or an add.
    static void Row(const uint32_t* s, uint32_t* d, int n, const uint8_t mod[4], bool add);
    // `h` rows of `n` pixels put down as Row puts each: the source's rows `spitch` bytes apart,
    // the target's `dpitch` (the blend chosen once for all of them).
    static void Rows(const uint32_t* s, size_t spitch, uint32_t* d, size_t dpitch, int n, int h, const uint8_t mod[4],
                     bool add);
    // Rows within the extents of the picture's rows (`extents`, the source's top-left at (ex, ey)
    // in them): the same pixels, with nothing done for a plain blend where nothing can change.
    static void Rows(const uint32_t* s, size_t spitch, uint32_t* d, size_t dpitch, int n, int h, const uint8_t mod[4],
                     bool add, const TexelExtents& extents, int ex, int ey);
    // Row without AVX2 (SSE2 four pixels at a time, single pixels at the end): for processors
    // without it, and for tests comparing both.
    static void RowSse2(const uint32_t* s, uint32_t* d, int n, const uint8_t mod[4], bool add);
    // Pixels put down here since the start (for tests and profiles).
    static int64_t pixels();
};

}  // namespace eng
