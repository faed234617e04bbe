#include "engine/render/SoftBlit.h"

#include <algorithm>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "engine/core/Time.h"
#include "engine/render/Avx2.h"
#include "engine/render/PartHash.h"
#include "engine/render/PixelPool.h"
#include "engine/render/SoftGeometry.h"
#include "engine/render/TexelExtents.h"
#include "engine/render/UseOrderTable.h"

namespace eng {

namespace {
int64_t g_pixels = 0;

// A picture is read back only once it was asked for in an earlier frame with the same pixels,
// or again in this one: one that changes every frame (a growing glyph atlas, a redrawn text) and
// is copied once stays SDL's, rather than be read again each time; a glyph atlas that just grew
// is copied many times in the frame (a text, its outline), each of them worth a read of its part.
bool SeenBefore(SDL_Texture* tex, uint64_t version) {
    struct Sight {
        SDL_Texture* tex;
        uint64_t version;
    };
    static std::vector<Sight> sights;
    for (Sight& s : sights)
        if (s.tex == tex) {
            if (s.version == version) return true;
            s = {tex, version};
            return false;
        }
    if (sights.size() >= 1024) sights.erase(sights.begin(), sights.begin() + 512);  // the oldest half
    sights.push_back({tex, version});
    return false;
}

// a * b / 255 for every pair, as SDL's blitter divides (truncated).
const uint8_t (&Products())[256][256] {
    static const auto* table = [] {
        auto* t = new uint8_t[256][256];
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) t[a][b] = uint8_t(a * b / 255);
        return t;
    }();
    return *reinterpret_cast<const uint8_t(*)[256][256]>(table);
}

#if defined(__SSE2__)
// x / 255 in every 16-bit lane, exact for x <= 65280: (x + 1 + (x >> 8)) >> 8.
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
// Each pixel's lane `k` (0..3) in all four of its lanes (two pixels of 16-bit lanes).
#define SOFTBLIT_SPREAD(x, k) _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(k, k, k, k)), _MM_SHUFFLE(k, k, k, k))
// Red and blue swapped (RGBA lanes to the target's BGRX order).
#define SOFTBLIT_SWAP(x) _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2))

// The modulated blit of two pixels: `s`, `d` in 16-bit lanes, `mod` the picture's (r, g, b, a).
inline __m128i Modulated(__m128i s, __m128i d, __m128i mod, bool add) {
    s = Div255(_mm_mullo_epi16(s, mod));                          // tint and fade
    const __m128i a = SOFTBLIT_SPREAD(s, 3);
    s = SOFTBLIT_SWAP(Div255(_mm_mullo_epi16(s, a)));             // premultiplied (exact at 255 too)
    if (add) return _mm_min_epi16(_mm_add_epi16(s, d), _mm_set1_epi16(255));
    return _mm_add_epi16(s, Div255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}

// The plain blend's (s * a + d * (256 - a)) >> 8, which is d + ((s - d) * a >> 8), a lane and
// (256 * a + dA * (255 - a)) >> 8 in the padding lane; clear and opaque pixels are chosen after.
inline __m128i Plain(__m128i s, __m128i d) {
    const __m128i a = SOFTBLIT_SPREAD(s, 3);
    const __m128i lane3 = _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0);
    s = SOFTBLIT_SWAP(s);
    s = _mm_or_si128(_mm_andnot_si128(_mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0), s), _mm_slli_epi16(lane3, 8));
    const __m128i na = _mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(256), a), lane3);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, na)), 8);
}
#endif

#if defined(ENG_AVX2)
using avx2::FirstLanes;
using avx2::StoreFirst;

// Plain()'s (s * a + d * (256 - a)) >> 8 a lane, (256 * a + dA * (255 - a)) >> 8 in the padding
// lane, for four pixels: `sp` with red and blue swapped already (the target's order), `a` each
// pixel's alpha in all four of its lanes.
__attribute__((target("avx2"))) inline __m256i PlainAvx2(__m256i sp, __m256i dp, __m256i a) {
    sp = _mm256_blend_epi16(sp, _mm256_set1_epi16(256), 0x88);
    const __m256i na = _mm256_sub_epi16(_mm256_set1_epi64x(0x00ff010001000100), a);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(sp, a), _mm256_mullo_epi16(dp, na)), 8);
}

// Eight pixels of the plain blend (as the SSE2 and scalar paths below): the source `t`, the
// target's `p` (read only when needed, under `mask`); false where the target stays as it is.
__attribute__((target("avx2"))) inline bool PlainBlock(__m256i t, const uint32_t* d, __m256i mask, __m256i& out) {
    const __m256i zero = _mm256_setzero_si256(), low = _mm256_set1_epi32(0xff);
    // Red and blue swapped a pixel (RGBA bytes to the target's BGRX); an opaque pixel's alpha
    // byte is 255, the padding byte SDL writes for it.
    const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7,
                                          10, 9, 8, 11, 14, 13, 12, 15);
    // All clear, all opaque: tested on the alpha bytes at once (most blocks of scenery are one or
    // the other).
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    if (_mm256_testz_si256(t, alpha)) return false;
    const __m256i copied = _mm256_shuffle_epi8(t, swap);
    if (_mm256_testc_si256(t, alpha)) {
        out = copied;
        return true;
    }
    const __m256i a = _mm256_srli_epi32(t, 24);
    const __m256i clear = _mm256_cmpeq_epi32(a, zero), opaque = _mm256_cmpeq_epi32(a, low);
    const __m256i p = _mm256_maskload_epi32(reinterpret_cast<const int*>(d), mask);
    // Each pixel's alpha spread over its four 16-bit lanes, for the pixels unpacked low and high.
    const __m256i spreadLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1,
                                              3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i spreadHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
                                              -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m256i blended = _mm256_packus_epi16(
        PlainAvx2(_mm256_unpacklo_epi8(copied, zero), _mm256_unpacklo_epi8(p, zero), _mm256_shuffle_epi8(copied, spreadLo)),
        PlainAvx2(_mm256_unpackhi_epi8(copied, zero), _mm256_unpackhi_epi8(p, zero), _mm256_shuffle_epi8(copied, spreadHi)));
    out = _mm256_blendv_epi8(_mm256_blendv_epi8(blended, copied, opaque), p, clear);
    return true;
}

// x / 255 in every 16-bit lane, exact for every x: (x * 0x8081) >> 23.
__attribute__((target("avx2"))) inline __m256i Div255Avx2(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}

// The tint and fade of four pixels in 16-bit lanes (the target's order, `mod` alike): the colour
// tinted and premultiplied, s * m / 255 * a / 255 with a = sA * mA / 255, the padding lane 0; and
// `a` spread over the colour lanes (0 in the padding lane).
__attribute__((target("avx2"))) inline __m256i TintAvx2(__m256i s, __m256i mod, __m256i& a) {
    const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, -1, -1, 14, 15, 14, 15, 14, 15, -1, -1, 6, 7, 6, 7, 6, 7,
                                            -1, -1, 14, 15, 14, 15, 14, 15, -1, -1);
    s = Div255Avx2(_mm256_mullo_epi16(s, mod));
    a = _mm256_shuffle_epi8(s, spread);
    return Div255Avx2(_mm256_mullo_epi16(s, a));
}

// Eight pixels of the tinted, faded or added copy, Modulated()'s integers: the source `t` (red and
// blue as the picture holds them) over the target's `p`; s + d * (255 - a) / 255 a channel or
// min(s + d, 255) for an add, the padding byte 0.
template <bool kAdd>
__attribute__((target("avx2"))) inline __m256i ModulatedBlock(__m256i t, __m256i p, __m256i mod) {
    const __m256i rgb = _mm256_set1_epi32(0x00ffffff);
    // Eight clear pixels (most of a glyph's box) leave the colour and clear the padding.
    if (_mm256_testz_si256(t, _mm256_set1_epi32(int(0xff000000u)))) return _mm256_and_si256(p, rgb);
    // Each pixel's channels in 16-bit lanes, red and blue swapped to the target's order.
    const __m256i lo = _mm256_setr_epi8(2, -1, 1, -1, 0, -1, 3, -1, 6, -1, 5, -1, 4, -1, 7, -1, 2, -1, 1, -1, 0, -1, 3,
                                        -1, 6, -1, 5, -1, 4, -1, 7, -1);
    const __m256i hi = _mm256_setr_epi8(10, -1, 9, -1, 8, -1, 11, -1, 14, -1, 13, -1, 12, -1, 15, -1, 10, -1, 9, -1, 8,
                                        -1, 11, -1, 14, -1, 13, -1, 12, -1, 15, -1);
    __m256i alo, ahi;
    const __m256i slo = TintAvx2(_mm256_shuffle_epi8(t, lo), mod, alo);
    const __m256i shi = TintAvx2(_mm256_shuffle_epi8(t, hi), mod, ahi);
    if constexpr (kAdd) {
        return _mm256_and_si256(_mm256_adds_epu8(_mm256_packus_epi16(slo, shi), p), rgb);
    } else {
        // 255 - a in the colour lanes, 0 in the padding lane: the padding comes out 0.
        const __m256i full = _mm256_set1_epi64x(0x000000ff00ff00ff);
        const __m256i zero = _mm256_setzero_si256();
        return _mm256_packus_epi16(
            _mm256_add_epi16(slo, Div255Avx2(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), _mm256_sub_epi16(full, alo)))),
            _mm256_add_epi16(shi, Div255Avx2(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), _mm256_sub_epi16(full, ahi)))));
    }
}

// The tinted, faded or added copy of `h` rows of `n` pixels eight at a time (as the SSE2 loop
// below). A row of eight pixels or more ends with the eight last ones, blended from the target
// as it was before the row's other blocks were stored over it (so the pixels both take come out
// the same): no masked loads and piecewise stores for its last pixels.
template <bool kAdd>
__attribute__((target("avx2"))) void ModulatedRowsAvx2(const uint32_t* s, size_t spitch, uint32_t* d, size_t dpitch,
                                                       int n, int h, const uint8_t m[4]) {
    const __m256i mod = _mm256_set1_epi64x(int64_t(uint64_t(m[2]) | uint64_t(m[1]) << 16 | uint64_t(m[0]) << 32 | uint64_t(m[3]) << 48));
    if (n < 8) {
        const __m256i tail = FirstLanes(n);
        for (int j = 0; j < h; ++j) {
            const __m256i t = _mm256_maskload_epi32(reinterpret_cast<const int*>(s), tail);
            const __m256i p = _mm256_maskload_epi32(reinterpret_cast<const int*>(d), tail);
            StoreFirst(d, ModulatedBlock<kAdd>(t, p, mod), n);
            s = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s) + spitch);
            d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(d) + dpitch);
        }
        return;
    }
    const int last = n - 8;
    for (int j = 0; j < h; ++j) {
        const __m256i end = ModulatedBlock<kAdd>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + last)),
                                                 _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + last)), mod);
        for (int i = 0; i < last; i += 8) {
            const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), ModulatedBlock<kAdd>(t, p, mod));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + last), end);
        s = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s) + spitch);
        d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(d) + dpitch);
    }
}

// One row's `n` pixels of the plain blend, eight at a time, the last ones under a mask.
// (Inlined into the row loops: a call a row is a good part of a short row.)
__attribute__((target("avx2"), always_inline)) inline void PlainSpanAvx2(const uint32_t* s, uint32_t* d, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i out;
        if (PlainBlock(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)), d + i, _mm256_set1_epi32(-1), out))
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
    }
    if (i < n) {
        const __m256i tail = FirstLanes(n - i);
        __m256i out;
        if (PlainBlock(_mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), tail), d + i, tail, out))
            StoreFirst(d + i, out, n - i);
    }
}

// The plain blend of `h` rows of `n` pixels where the processor has AVX2.
__attribute__((target("avx2"))) void PlainRowsAvx2(const uint32_t* s, size_t spitch, uint32_t* d, size_t dpitch, int n,
                                                   int h) {
    for (int j = 0; j < h; ++j) {
        PlainSpanAvx2(s, d, n);
        s = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s) + spitch);
        d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(d) + dpitch);
    }
}

// The plain blend's rows as PlainRowsAvx2 puts them, but each row only within its extent of
// pixels not clear (`extents`, the source's top-left at (ex, ey) in them): a clear pixel leaves
// the target as it is, padding byte too. (The other copies clear the padding byte under a clear
// pixel, so they gain little by extents: their clear blocks cost a few instructions already.)
__attribute__((target("avx2"))) void ExtentRowsAvx2(const uint32_t* s, size_t spitch, uint32_t* d, size_t dpitch,
                                                    int n, int h, const TexelExtents& extents, int ex, int ey) {
    for (int j = 0; j < h; ++j) {
        const int a = std::max(extents.x0(ey + j) - ex, 0), b = std::min(extents.x1(ey + j) - ex, n);
        if (a < b) PlainSpanAvx2(s + a, d + a, b - a);
        s = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s) + spitch);
        d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(d) + dpitch);
    }
}


// The tinted pixels a copy's blend starts from, as TintAvx2 computes them: each pixel's
// colour tinted and premultiplied (c * m / 255 * a' / 255, a' = a * mA / 255) in the target's
// order, and 255 - a' in the padding lane (what the blend multiplies the target by); four pixels
// in 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i TintedHalf(__m256i s, __m256i mod) {
    const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6,
                                            7, 14, 15, 14, 15, 14, 15, 14, 15);
    s = Div255Avx2(_mm256_mullo_epi16(s, mod));
    const __m256i a = _mm256_shuffle_epi8(s, spread);
    s = Div255Avx2(_mm256_mullo_epi16(s, a));
    return _mm256_blend_epi16(s, _mm256_sub_epi16(_mm256_set1_epi16(255), a), 0x88);
}

// Eight pixels `t` (red and blue as the picture holds them) tinted as TintedHalf.
__attribute__((target("avx2"))) inline __m256i TintedBlock(__m256i t, __m256i mod) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7,
                                          10, 9, 8, 11, 14, 13, 12, 15);
    t = _mm256_shuffle_epi8(t, swap);
    return _mm256_packus_epi16(TintedHalf(_mm256_unpacklo_epi8(t, zero), mod),
                               TintedHalf(_mm256_unpackhi_epi8(t, zero), mod));
}

// `h` rows of `w` tinted pixels (TintedBlock) from the source's rows `spitch` bytes apart into
// rows of `w` at `out`.
__attribute__((target("avx2"))) void TintRowsAvx2(const uint32_t* s, size_t spitch, uint32_t* out, int w, int h,
                                                  const uint8_t m[4]) {
    const __m256i mod = _mm256_set1_epi64x(int64_t(uint64_t(m[2]) | uint64_t(m[1]) << 16 | uint64_t(m[0]) << 32 | uint64_t(m[3]) << 48));
    for (int j = 0; j < h; ++j, out += w) {
        int i = 0;
        for (; i + 8 <= w; i += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                                TintedBlock(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)), mod));
        if (i < w) StoreFirst(out + i, TintedBlock(avx2::LoadFirst(s + i, w - i), mod), w - i);
        s = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s) + spitch);
    }
}

// Eight pixels of a tinted copy from tinted pixels `t` over the target's `d` (read only when
// needed, under `mask`): s' + d * (255 - a') / 255 a channel, or min(s' + d, 255) for an add, the
// padding byte cleared; ModulatedBlock's integers.
template <bool kAdd>
__attribute__((target("avx2"))) inline __m256i FromTintedBlock(__m256i t, const uint32_t* d, __m256i mask) {
    const __m256i rgb = _mm256_set1_epi32(0x00ffffff), pad = _mm256_set1_epi32(int(0xff000000u));
    if constexpr (kAdd) {
        const __m256i p = _mm256_maskload_epi32(reinterpret_cast<const int*>(d), mask);
        return _mm256_and_si256(_mm256_adds_epu8(t, p), rgb);
    } else {
        if (_mm256_testz_si256(t, pad)) return t;  // eight opaque pixels (255 - a' = 0 in the padding)
        const __m256i p = _mm256_maskload_epi32(reinterpret_cast<const int*>(d), mask);
        if (_mm256_testc_si256(t, pad)) return _mm256_and_si256(p, rgb);  // eight clear ones
        // The colour lanes and 255 - a' over them, 0 in the padding lanes: the padding comes out 0.
        const __m256i colourLo = _mm256_setr_epi8(0, -1, 1, -1, 2, -1, -1, -1, 4, -1, 5, -1, 6, -1, -1, -1, 0, -1, 1, -1,
                                                  2, -1, -1, -1, 4, -1, 5, -1, 6, -1, -1, -1);
        const __m256i colourHi = _mm256_setr_epi8(8, -1, 9, -1, 10, -1, -1, -1, 12, -1, 13, -1, 14, -1, -1, -1, 8, -1, 9,
                                                  -1, 10, -1, -1, -1, 12, -1, 13, -1, 14, -1, -1, -1);
        const __m256i spreadLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1, 3, -1, 3, -1,
                                                  3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1);
        const __m256i spreadHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1, 11, -1,
                                                  11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i lo = _mm256_add_epi16(
            _mm256_shuffle_epi8(t, colourLo),
            Div255Avx2(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), _mm256_shuffle_epi8(t, spreadLo))));
        const __m256i hi = _mm256_add_epi16(
            _mm256_shuffle_epi8(t, colourHi),
            Div255Avx2(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), _mm256_shuffle_epi8(t, spreadHi))));
        return _mm256_packus_epi16(lo, hi);
    }
}

// `h` rows of `n` pixels of a tinted copy from tinted pixels (rows `tpitch` bytes apart), a row's
// last eight pixels as ModulatedRowsAvx2 puts them.
template <bool kAdd>
__attribute__((target("avx2"))) void FromTintedRowsAvx2(const uint32_t* t, size_t tpitch, uint32_t* d, size_t dpitch,
                                                        int n, int h) {
    const __m256i all = _mm256_set1_epi32(-1);
    if (n < 8) {
        const __m256i tail = FirstLanes(n);
        for (int j = 0; j < h; ++j) {
            StoreFirst(d, FromTintedBlock<kAdd>(_mm256_maskload_epi32(reinterpret_cast<const int*>(t), tail), d, tail), n);
            t = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(t) + tpitch);
            d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(d) + dpitch);
        }
        return;
    }
    const int last = n - 8;
    for (int j = 0; j < h; ++j) {
        const __m256i end =
            FromTintedBlock<kAdd>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + last)), d + last, all);
        for (int i = 0; i < last; i += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                                FromTintedBlock<kAdd>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i)), d + i, all));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + last), end);
        t = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(t) + tpitch);
        d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(d) + dpitch);
    }
}

#endif

// A copy neither tinted, faded nor added: the plain blend.
inline bool Untinted(const uint8_t mod[4], bool add) { return !add && (mod[0] & mod[1] & mod[2] & mod[3]) == 255; }

#if defined(ENG_AVX2)
// Tinted pixels kept between copies: a glyph's outline is the same glyph copied many times in
// one colour, and a faded panel or a tinted text is copied again in the next frames in the same
// colour, where each copy from kept tinted pixels spares the tint's two multiplies a channel
// (and an add all of them). Made at a copy's second sight, in this frame or a recent one: a
// fading particle changes its colour every frame.
class Tinted {
public:
    struct Key {
        const void* tex;
        uint64_t version;
        int sx, sy, sw, sh, w, h;
        uint32_t mod;
        bool operator==(const Key&) const = default;
    };
    // The kept tinted pixels of `key` (w x h, rows of w), rows y0 to y1 (excluded) tinted at least,
    // from what `source()` gives (the w x h pixels and their pitch, or null) where they are worth
    // it (the copy's second sight); null where they are not kept.
    template <class Source>
    const uint32_t* Get(SDL_Renderer* r, uint64_t generation, const Key& key, const uint8_t mod[4], int y0, int y1,
                        Source&& source) {
        if (r != renderer_ || generation != generation_) {
            table_.Clear(), pool_.Clear();
            last_ = kNone;
            renderer_ = r, generation_ = generation, bytes_ = 0;
        }
        const int64_t now = Time::frameCount();
        if (now != swept_) Sweep(now);
        int32_t i = last_ != kNone && lastKey_ == key ? last_ : kNone;  // a glyph's outline: one copy after another
        if (i == kNone) {
            const size_t hash = Hash(key);
            const int32_t found = table_.Lookup(key, hash).second;
            if (found != kNone) {
                i = found;
            } else {
                // A first sight is only noted (most are a fading particle's, never seen again).
                Sight* seen = nullptr;
                for (Sight& s : sights_)
                    if (s.hash == hash && s.used >= now - kFrames && s.used <= now && s.key == key) seen = &s;
                if (!seen) {
                    sights_[nextSight_++ % kSights] = {key, hash, now};
                    return nullptr;
                }
                seen->used = -1;
                i = table_.Insert(key, hash);
                table_[i].used = now;
            }
            last_ = i, lastKey_ = key;
        }
        Entry* e = &table_[i];
        if (e->used != now) {  // else among the newest already
            e->used = now;
            table_.MakeNewest(i);
        }
        if (!e->pixels) {
            const size_t pixels = size_t(key.w) * size_t(key.h);
            if (bytes_ + pixels * 4 > kBytes) return nullptr;
            // A dropped entry's buffer where one fits: its old pixels are never read, the rows
            // tinted (lo, hi) start empty.
            e->pixels = pool_.Get(pixels, bytes_, kBytes, e->capacity);
            e->bytes = e->capacity * 4;
            bytes_ += e->bytes;
        }
        // Only the rows copied are tinted, as they are needed: a panel's or a glyph's rows where
        // the frame changed.
        if (y0 < e->lo || y1 > e->hi) {
            size_t pitch = 0;
            const uint32_t* s = source(pitch);
            if (!s) return nullptr;
            const auto tint = [&](int a, int b) {
                if (a < b)
                    TintRowsAvx2(reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s) + size_t(a) * pitch),
                                 pitch, e->pixels.get() + size_t(a) * key.w, key.w, b - a, mod);
            };
            if (e->lo >= e->hi) {
                tint(y0, y1);
                e->lo = y0, e->hi = y1;
            } else {
                tint(y0, e->lo);
                tint(e->hi, y1);  // the rows between too: the tinted rows stay one run
                e->lo = std::min(e->lo, y0), e->hi = std::max(e->hi, y1);
            }
        }
        return e->pixels.get();
    }

private:
    static constexpr int64_t kFrames = 8;         // kept this many frames after their last copy
    static constexpr size_t kBytes = size_t(2) << 20;  // 2 MB at most (a level uses about 1 MB)
    static constexpr int32_t kNone = -1;  // as the table's
    static size_t Hash(const Key& k) { return PartHash(k.tex, k.version, {k.sx, k.sy, k.sw, k.sh, k.w, k.h, int(k.mod)}); }
    struct Entry {
        Key key{};
        size_t hash = 0;
        std::unique_ptr<uint32_t[]> pixels;  // null until there is room
        size_t capacity = 0, bytes = 0;      // its pixels, their bytes
        int64_t used = 0;
        int lo = 0, hi = 0;                      // the rows tinted
        int32_t older = kNone, newer = kNone;    // in the order of use
    };
    // Takes entry `i` out; its buffer goes to the pool.
    void Erase(int32_t i) {
        Entry e = table_.Remove(i);
        bytes_ -= e.bytes;
        pool_.Give(std::move(e.pixels), e.capacity);
    }
    // Drops the entries not copied in the last kFrames frames: the oldest ones, so a frame
    // where none is due costs a look at the oldest. A clock set back forgets all used since.
    void Sweep(int64_t now) {
        swept_ = now;
        last_ = kNone;
        while (table_.oldest() != kNone && table_[table_.oldest()].used < now - kFrames) Erase(table_.oldest());
        while (table_.newest() != kNone && table_[table_.newest()].used > now) Erase(table_.newest());
    }
    struct Sight {
        Key key{};
        size_t hash = 0;
        int64_t used = -1;
    };
    static constexpr size_t kSights = 32;
    Sight sights_[kSights];
    size_t nextSight_ = 0;
    UseOrderTable<Key, Entry> table_;
    PixelPool pool_;  // dropped entries' buffers, within the same budget
    int32_t last_ = kNone;  // the entry of the last copy, `lastKey_`
    Key lastKey_{};
    SDL_Renderer* renderer_ = nullptr;
    uint64_t generation_ = 0;
    size_t bytes_ = 0;
    int64_t swept_ = -1;
};

Tinted& TheTinted() {
    static Tinted* t = new Tinted;
    return *t;
}

uint32_t ModWord(const uint8_t m[4]) { return uint32_t(m[0]) | uint32_t(m[1]) << 8 | uint32_t(m[2]) << 16 | uint32_t(m[3]) << 24; }

// The copy of `h` rows of `n` pixels from (x, y) of `key`'s pixels, from kept tinted pixels
// where there are (`source` as for Tinted::Get); false, with nothing drawn, where there are none.
template <class Source>
bool FromTinted(SDL_Renderer* r, uint64_t generation, const Tinted::Key& key, int x, int y, uint32_t* d, size_t dpitch,
                int n, int h, const uint8_t mod[4], bool add, Source&& source) {
    if (!HasAvx2()) return false;
    const uint32_t* t = TheTinted().Get(r, generation, key, mod, y, y + h, source);
    if (!t) return false;
    t += size_t(y) * size_t(key.w) + size_t(x);
    if (add)
        FromTintedRowsAvx2<true>(t, size_t(key.w) * 4, d, dpitch, n, h);
    else
        FromTintedRowsAvx2<false>(t, size_t(key.w) * 4, d, dpitch, n, h);
    return true;
}
#endif

}  // namespace

int64_t SoftBlit::pixels() { return g_pixels; }

bool SoftBlit::Prepare(SDL_Renderer* r, SDL_Surface* target, SDL_Texture* tex, Copying& out) {
    if (!r || !target || !tex || !target->format || target->format->format != SDL_PIXELFORMAT_RGB888 ||
        SDL_MUSTLOCK(target))
        return false;
    Uint32 format = 0;
    if (SDL_QueryTexture(tex, &format, nullptr, &out.w, &out.h) != 0 || format != SDL_PIXELFORMAT_ABGR8888) return false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(tex, &blend);
    out.add = blend == SDL_BLENDMODE_ADD;
    out.readable = false;
    if (!out.add && blend != SDL_BLENDMODE_BLEND) return false;
    return SoftGeometry::TargetClip(r, target, out.clip);
}

bool SoftBlit::Takes(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version, const SDL_Rect& src,
                     Copying& c) {
    if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > c.w || src.y + src.h > c.h) return false;
    if (!c.readable) c.readable = Readable(r, generation, tex, version);
    return c.readable;
}

bool SoftBlit::Takes(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex, uint64_t version,
                     const SDL_Rect& src, Copying& out) {
    if (!Prepare(r, target, tex, out)) return false;
    out.mod[0] = out.mod[1] = out.mod[2] = out.mod[3] = 255;
    SDL_GetTextureColorMod(tex, &out.mod[0], &out.mod[1], &out.mod[2]);
    SDL_GetTextureAlphaMod(tex, &out.mod[3]);
    return Takes(r, generation, tex, version, src, out);
}

bool SoftBlit::Copy(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex, uint64_t version,
                    const SDL_Rect& src, int x, int y) {
    Copying c;
    if (!Takes(r, generation, target, tex, version, src, c)) return false;
    return Copy(r, generation, target, tex, version, src, x, y, c);
}

bool SoftBlit::Copy(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex, uint64_t version,
                    const SDL_Rect& src, int x, int y, Copying& c) {
    if (!Takes(r, generation, tex, version, src, c)) return false;
    // SDL_UpperBlit: the destination clipped, the source cut with it.
    SDL_Rect to{x, y, src.w, src.h};
    SDL_RenderFlush(r);  // what SDL has queued goes down first
    if (!SDL_IntersectRect(&to, &c.clip, &to)) return true;
    const SDL_Rect from{src.x + (to.x - x), src.y + (to.y - y), to.w, to.h};
    int pitch = 0;
    const TexelExtents* extents = nullptr;
    SDL_Point at{};
    const bool plain = Untinted(c.mod, c.add);
    uint8_t* row = static_cast<uint8_t*>(target->pixels) + size_t(to.y) * target->pitch + size_t(to.x) * 4;
#if defined(ENG_AVX2)
    if (!plain) {
        const Tinted::Key key{tex, version, src.x, src.y, src.w, src.h, src.w, src.h, ModWord(c.mod)};
        const auto whole = [&](size_t& p) {
            const uint8_t* t = SoftGeometry::Texels(r, generation, tex, version, src, pitch);
            p = size_t(pitch);
            return reinterpret_cast<const uint32_t*>(t);
        };
        if (FromTinted(r, generation, key, from.x - src.x, from.y - src.y, reinterpret_cast<uint32_t*>(row),
                       size_t(target->pitch), to.w, to.h, c.mod, c.add, whole)) {
            g_pixels += int64_t(to.w) * to.h;
            return true;
        }
    }
#endif
    const uint8_t* texels =
        SoftGeometry::Texels(r, generation, tex, version, from, pitch, plain ? &extents : nullptr, &at);
    if (!texels) return false;
    g_pixels += int64_t(to.w) * to.h;
    if (extents)
        Rows(reinterpret_cast<const uint32_t*>(texels), size_t(pitch), reinterpret_cast<uint32_t*>(row),
             size_t(target->pitch), to.w, to.h, c.mod, c.add, *extents, at.x, at.y);
    else
        Rows(reinterpret_cast<const uint32_t*>(texels), size_t(pitch), reinterpret_cast<uint32_t*>(row),
             size_t(target->pitch), to.w, to.h, c.mod, c.add);
    return true;
}

bool SoftBlit::Readable(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version) {
    return SoftGeometry::Kept(r, generation, tex, version) || SeenBefore(tex, version);
}

void SoftBlit::Rows(const uint32_t* s, size_t spitch, uint32_t* d, size_t dpitch, int n, int h, const uint8_t mod[4],
                    bool add) {
    if (n <= 0 || h <= 0) return;
#if defined(ENG_AVX2)
    // The blend chosen once for all the rows.
    if (HasAvx2()) {
        if (Untinted(mod, add))
            PlainRowsAvx2(s, spitch, d, dpitch, n, h);
        else if (add)
            ModulatedRowsAvx2<true>(s, spitch, d, dpitch, n, h, mod);
        else
            ModulatedRowsAvx2<false>(s, spitch, d, dpitch, n, h, mod);
        return;
    }
#endif
    for (int j = 0; j < h; ++j) {
        RowSse2(s, d, n, mod, add);
        s = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s) + spitch);
        d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(d) + dpitch);
    }
}

void SoftBlit::Rows(const uint32_t* s, size_t spitch, uint32_t* d, size_t dpitch, int n, int h, const uint8_t mod[4],
                    bool add, const TexelExtents& extents, int ex, int ey) {
    if (n <= 0 || h <= 0) return;
#if defined(ENG_AVX2)
    if (HasAvx2() && Untinted(mod, add) && ex >= 0 && ey >= 0 && ey + h <= extents.rows()) {
        ExtentRowsAvx2(s, spitch, d, dpitch, n, h, extents, ex, ey);
        return;
    }
#endif
    Rows(s, spitch, d, dpitch, n, h, mod, add);
}

void SoftBlit::Rows(SDL_Renderer* r, uint64_t generation, const Source& source, const uint32_t* pixels, size_t pitch,
                    int x, int y, uint32_t* d, size_t dpitch, int n, int h, const uint8_t mod[4], bool add) {
    if (n <= 0 || h <= 0) return;
#if defined(ENG_AVX2)
    if (!Untinted(mod, add) && source.w > 0 && source.h > 0) {
        const Tinted::Key key{source.tex,   source.version, source.src.x, source.src.y, source.src.w,
                              source.src.h, source.w,       source.h,     ModWord(mod)};
        const auto whole = [&](size_t& p) {
            p = pitch;
            return pixels;
        };
        if (FromTinted(r, generation, key, x, y, d, dpitch, n, h, mod, add, whole)) return;
    }
#endif
    Rows(reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * pitch) + x, pitch, d,
         dpitch, n, h, mod, add);
}

void SoftBlit::Row(const uint32_t* s, uint32_t* d, int n, const uint8_t mod[4], bool add) { Rows(s, 0, d, 0, n, 1, mod, add); }

void SoftBlit::RowSse2(const uint32_t* s, uint32_t* d, int n, const uint8_t mod[4], bool add) {
    const uint8_t mr = mod[0], mg = mod[1], mb = mod[2], ma = mod[3];
    if (Untinted(mod, add)) {
        // SDL's per-pixel alpha blit of a picture with red and blue swapped: a clear pixel left
        // alone (padding byte too), an opaque one copied, else d + ((s - d) * a >> 8) a channel
        // and a + (dA * (255 - a) >> 8) for the padding byte.
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi32(0xff), green = _mm_set1_epi32(0xff00);
        for (; i + 4 <= n; i += 4) {
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i a = _mm_srli_epi32(t, 24);
            const __m128i clear = _mm_cmpeq_epi32(a, zero), opaque = _mm_cmpeq_epi32(a, low);
            if (_mm_movemask_epi8(clear) == 0xffff) continue;
            const __m128i copied = _mm_or_si128(
                _mm_or_si128(_mm_slli_epi32(_mm_and_si128(t, low), 16), _mm_and_si128(_mm_srli_epi32(t, 16), low)),
                _mm_or_si128(_mm_and_si128(t, green), _mm_set1_epi32(int(0xff000000u))));
            if (_mm_movemask_epi8(opaque) == 0xffff) {  // no blending, and the target need not be read
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), copied);
                continue;
            }
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i blended = _mm_packus_epi16(Plain(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(p, zero)),
                                                     Plain(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(p, zero)));
            const __m128i out = _mm_or_si128(_mm_or_si128(_mm_and_si128(clear, p), _mm_and_si128(opaque, copied)),
                                             _mm_andnot_si128(_mm_or_si128(clear, opaque), blended));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
        }
#endif
        for (; i < n; ++i) {
            const uint32_t t = s[i], a = t >> 24;
            if (a == 0) continue;
            const uint32_t rb = ((t & 0xffu) << 16) | ((t >> 16) & 0xffu), g = t & 0xff00u;
            if (a == 255) {
                d[i] = 0xff000000u | rb | g;
                continue;
            }
            const uint32_t p = d[i], prb = p & 0xff00ffu, pg = p & 0xff00u;
            // Two channels at once: the borrow of a negative difference cancels out.
            const uint32_t orb = (prb + ((rb - prb) * a >> 8)) & 0xff00ffu;
            const uint32_t og = (pg + ((g - pg) * a >> 8)) & 0xff00u;
            d[i] = orb | og | ((a + ((p >> 24) * (255 - a) >> 8)) << 24);
        }
        return;
    }
    // SDL's generated ABGR8888 -> XRGB8888 blit: s = s * mod / 255, a = a * modA / 255, the
    // colour premultiplied (s * a / 255) where a < 255, then d = s + (255 - a) * d / 255 for a
    // blend, min(255, s + d) for an add; the padding byte written 0.
    const auto& mul = Products();
    const uint8_t *tr = mul[mr], *tg = mul[mg], *tb = mul[mb], *ta = mul[ma];
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), rgb = _mm_set1_epi32(0x00ffffff);
    const __m128i modv = _mm_set_epi16(ma, mb, mg, mr, ma, mb, mg, mr);
    for (; i + 4 <= n; i += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // Four clear pixels (most of a glyph's box) leave the colour and clear the padding.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(t, 24), zero)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(p, rgb));
            continue;
        }
        const __m128i lo = Modulated(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(p, zero), modv, add);
        const __m128i hi = Modulated(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(p, zero), modv, add);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(_mm_packus_epi16(lo, hi), rgb));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t t = s[i], p = d[i];
        const uint32_t a = ta[t >> 24];
        if (a == 0) {
            d[i] = p & 0x00ffffffu;
            continue;
        }
        const uint8_t* pa = mul[a];
        uint32_t cr = pa[tr[t & 0xff]], cg = pa[tg[(t >> 8) & 0xff]], cb = pa[tb[(t >> 16) & 0xff]];
        const uint32_t dr = (p >> 16) & 0xff, dg = (p >> 8) & 0xff, db = p & 0xff;
        if (add) {
            cr = std::min(255u, cr + dr), cg = std::min(255u, cg + dg), cb = std::min(255u, cb + db);
        } else {
            const uint8_t* na = mul[255 - a];
            cr += na[dr], cg += na[dg], cb += na[db];
        }
        d[i] = (cr << 16) | (cg << 8) | cb;
    }
}

}  // namespace eng
