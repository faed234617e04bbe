#include "engine/render/SoftGeometry.h"

#include "engine/core/Time.h"
#include "engine/render/Avx2.h"
#include "engine/render/TexelExtents.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A span's work put into the row walk (one call a row is a good part of a short span's cost).
#if defined(__GNUC__)
#define SOFTGEOMETRY_INLINE __attribute__((always_inline))
#else
#define SOFTGEOMETRY_INLINE
#endif

namespace eng {

namespace {
int64_t g_triangles = 0, g_premultiplied = 0;

// Fixed-point coordinates as SDL's software geometry keeps them: whole pixels times two.
struct Fixed {
    int x, y;
};

int Cross(const Fixed& a, const Fixed& b, int cx, int cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

bool TopLeft(const Fixed& a, const Fixed& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// A bound floor(n / d) stepped by n += step a row, held in 32.32 fixed point: one add a row
// instead of a quotient and remainder. Exact for 0 < d < 2^15 over fewer than 2^13 steps: the
// start and the step are rounded down by under 2^-32 each, so the held value is below n / d by
// under 2^-19, and 2^-17 above it stays under the next multiple of 1 / d.
struct Bound {
    static constexpr int64_t kOne = int64_t(1) << 32;
    int64_t x = 0, dx = 0;
    static int64_t Fixed32(int64_t n, int64_t d) {
        // floor(n * 2^32 / d), in one division where n * 2^32 fits.
        if (n > -(int64_t(1) << 30) && n < (int64_t(1) << 30)) return FloorDiv(n * kOne, d);
        const int64_t q = FloorDiv(n, d);
        return q * kOne + ((n - q * d) * kOne) / d;
    }
    void Start(int64_t n, int64_t step, int64_t d) { x = Fixed32(n, d) + (kOne >> 17), dx = Fixed32(step, d); }
    int64_t Get() const { return x >> 32; }
};

// SDL_SW_FillTriangle for a 32-bit XRGB target and a blended triangle: SDL fills the triangle
// into a cleared ARGB picture of its box (clipped) and blits that with the blend; pixels outside
// the triangle are clear there and leave the target as it was.
// A triangle set up as SDL's software triangles are: its box (clipped to the target and the
// clip), its doubled area, and its three edge functions with their steps, signed so that they
// are positive inside, and the top-left biases.
struct Edges {
    SDL_Rect box;
    int64_t area;
    int64_t sx[3], sy[3], row[3];  // row: at the box's first pixel
    // Each row's span as SDL's test of every pixel has it, c being an edge function plus its
    // bias at the row's first pixel: from -floor(c / sx) for an edge with sx > 0, up to
    // floor(c / -sx) for one with sx < 0, none where a flat edge's c < 0. The three edges are
    // two on one side and one on the other, or one a side and a flat one.
    Bound left[2], right[2];
    int lefts = 0;
    bool hasFlat = false;
    int64_t flat = 0, flatStep = 0;
    // False where SDL draws nothing (a flat triangle, an empty box).
    bool Set(SDL_Surface* dst, const SDL_Rect& clip, Fixed d0, Fixed d1, Fixed d2) {
        const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
        const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
        // The box within the target and the clip, as SDL_IntersectRect has it twice (an empty
        // box, clip or meeting is none).
        const int bx = minX >> 1, by = minY >> 1, bw = (maxX - minX) >> 1, bh = (maxY - minY) >> 1;
        if (bw <= 0 || bh <= 0 || clip.w <= 0 || clip.h <= 0) return false;
        const int x0 = std::max({bx, 0, clip.x}), x1 = std::min({bx + bw, dst->w, clip.x + clip.w});
        const int y0 = std::max({by, 0, clip.y}), y1 = std::min({by + bh, dst->h, clip.y + clip.h});
        if (x1 <= x0 || y1 <= y0) return false;
        const int a = Cross(d0, d1, d2.x, d2.y);
        if (a == 0) return false;
        box = {x0, y0, x1 - x0, y1 - y0};
        const bool clockwise = a > 0;
        area = std::abs(a);
        const int sign = clockwise ? 1 : -1;
        sx[0] = int64_t((d1.y - d2.y) * 2) * sign, sx[1] = int64_t((d2.y - d0.y) * 2) * sign;
        sx[2] = int64_t((d0.y - d1.y) * 2) * sign;
        sy[0] = int64_t((d2.x - d1.x) * 2) * sign, sy[1] = int64_t((d0.x - d2.x) * 2) * sign;
        sy[2] = int64_t((d1.x - d0.x) * 2) * sign;
        const int px = box.x * 2 + 1, py = box.y * 2 + 1;
        row[0] = int64_t(Cross(d1, d2, px, py)) * sign, row[1] = int64_t(Cross(d2, d0, px, py)) * sign;
        row[2] = int64_t(Cross(d0, d1, px, py)) * sign;
        const int bias[3] = {TopLeft(d1, d2, clockwise) ? 0 : -1, TopLeft(d2, d0, clockwise) ? 0 : -1,
                             TopLeft(d0, d1, clockwise) ? 0 : -1};
        // The edges' steps along x sum to 0: at most two on either side, at most one flat.
        int rt = 0;
        lefts = 0, hasFlat = false;
        for (int e = 0; e < 3; ++e) {
            const int64_t c = row[e] + bias[e];
            if (sx[e] > 0) left[lefts++].Start(c, sy[e], sx[e]);
            else if (sx[e] < 0) right[rt++].Start(c, sy[e], -sx[e]);
            else flat = c, flatStep = sy[e], hasFlat = true;
        }
        return true;
    }
    // Calls span(y, lo, hi) for each row y of the box (from 0) with pixels [lo, hi] (relative
    // to the box) inside the triangle.
    template <class Span>
    void Walk(Span&& span) const {
        if (hasFlat) return Rows<1, 1, true>(span);
        if (lefts == 2) return Rows<2, 1, false>(span);
        Rows<1, 2, false>(span);
    }
    template <int Lefts, int Rights, bool Flat, class Span>
    void Rows(Span& span) const {
        int64_t l0 = left[0].x, l1 = left[1].x, r0 = right[0].x, r1 = right[1].x, f = flat;
        const int64_t dl0 = left[0].dx, dl1 = left[1].dx, dr0 = right[0].dx, dr1 = right[1].dx;
        const int64_t last = box.w - 1;
        for (int y = 0; y < box.h; ++y) {
            int64_t lo = std::max(int64_t(0), -(l0 >> 32)), hi = std::min(last, r0 >> 32);
            if (Lefts == 2) lo = std::max(lo, -(l1 >> 32));
            if (Rights == 2) hi = std::min(hi, r1 >> 32);
            if ((!Flat || f >= 0) && lo <= hi) span(y, lo, hi);
            l0 += dl0, r0 += dr0;
            if (Lefts == 2) l1 += dl1;
            if (Rights == 2) r1 += dr1;
            if (Flat) f += flatStep;
        }
    }
#if defined(ENG_AVX2)
    // The same walk for an AVX2 span (built for AVX2, so that the span's work is put into it:
    // a call a row is much of a short span's cost). The rows' spans are found a block at a time
    // first, then drawn: the edges' and a span's values do not fit the registers together.
    struct Cursor {
        int64_t l0, l1, r0, r1, f;
    };
    static constexpr int kBlock = 64;
    // The spans of the next `rows` rows (up to kBlock) into lo[] and hi[] (lo > hi for none),
    // eight rows a step: a bound's whole part is its high 32 bits. An edge the triangle
    // has not is one that bounds nothing (a second left at 0, a second right at the last pixel,
    // a flat one never below 0).
    __attribute__((target("avx2"))) void SpansAvx2(Cursor& c, int rows, int32_t* lo, int32_t* hi) const {
        const int rights = 3 - lefts - int(hasFlat);
        struct Lanes {
            __m256i a, b, step;  // rows 0..3 and 4..7 of the step
            __attribute__((target("avx2"))) Lanes(int64_t x, int64_t dx) {
                a = _mm256_setr_epi64x(x, x + dx, x + 2 * dx, x + 3 * dx);
                b = _mm256_add_epi64(a, _mm256_set1_epi64x(4 * dx)), step = _mm256_set1_epi64x(8 * dx);
            }
            __attribute__((target("avx2"))) __m256i Whole() {
                const __m256i high = _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7);
                const __m256i w = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(a, high),
                                                     _mm256_permutevar8x32_epi32(b, high), 0xf0);
                a = _mm256_add_epi64(a, step), b = _mm256_add_epi64(b, step);
                return w;
            }
        };
        const int64_t last = box.w - 1;
        Lanes l0(c.l0, left[0].dx), l1(lefts == 2 ? c.l1 : 0, lefts == 2 ? left[1].dx : 0);
        Lanes r0(c.r0, right[0].dx), r1(rights == 2 ? c.r1 : last * Bound::kOne, rights == 2 ? right[1].dx : 0);
        Lanes f(hasFlat ? c.f : 0, hasFlat ? flatStep : 0);
        const __m256i zero = _mm256_setzero_si256(), lastV = _mm256_set1_epi32(int32_t(last));
        for (int i = 0; i < rows; i += 8) {
            const __m256i a = _mm256_max_epi32(_mm256_max_epi32(zero, _mm256_sub_epi32(zero, l0.Whole())),
                                               _mm256_sub_epi32(zero, l1.Whole()));
            __m256i b = _mm256_min_epi32(_mm256_min_epi32(lastV, r0.Whole()), r1.Whole());
            b = _mm256_or_si256(b, _mm256_srai_epi32(f.Whole(), 31));  // none below a flat edge: hi -1
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(lo + i), a);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(hi + i), b);
        }
        c.l0 += rows * left[0].dx, c.r0 += rows * right[0].dx;
        if (lefts == 2) c.l1 += rows * left[1].dx;
        if (rights == 2) c.r1 += rows * right[1].dx;
        if (hasFlat) c.f += rows * flatStep;
    }
    template <class Span>
    __attribute__((target("avx2"))) void WalkAvx2(Span&& span) const {
        WalkAvx2([](int, int, const int32_t*) __attribute__((target("avx2"), always_inline)) {},
                 [&](int y, int64_t lo, int64_t hi, int) __attribute__((target("avx2"), always_inline)) {
                     span(y, lo, hi);
                 });
    }
    // The same with block(y, rows, lo) called for each block of rows first (lo[] their spans'
    // first pixels, eight at a time: up to rows rounded up to eight), span(y, lo, hi, i) with
    // the row's place i in its block.
    template <class Block, class Span>
    __attribute__((target("avx2"))) void WalkAvx2(Block&& block, Span&& span) const {
        Cursor c{left[0].x, left[1].x, right[0].x, right[1].x, flat};
        alignas(32) int32_t lo[kBlock], hi[kBlock];
        for (int y = 0; y < box.h; y += kBlock) {
            const int rows = std::min(kBlock, box.h - y);
            SpansAvx2(c, rows, lo, hi);
            block(y, rows, lo);
            for (int i = 0; i < rows; ++i)
                if (lo[i] <= hi[i]) span(y + i, int64_t(lo[i]), int64_t(hi[i]), i);
        }
    }
#endif
    // (w0*a + w1*b + w2*c) at pixel (x, y) of the box, and its steps along x and y.
    int64_t At(int64_t x, int64_t y, int64_t a, int64_t b, int64_t c) const {
        return (row[0] + x * sx[0] + y * sy[0]) * a + (row[1] + x * sx[1] + y * sy[1]) * b +
               (row[2] + x * sx[2] + y * sy[2]) * c;
    }
    int64_t Step(int64_t a, int64_t b, int64_t c) const { return sx[0] * a + sx[1] * b + sx[2] * c; }
    int64_t StepY(int64_t a, int64_t b, int64_t c) const { return sy[0] * a + sy[1] * b + sy[2] * c; }
};

// One channel interpolated, exactly (w0*c0 + w1*c1 + w2*c2) / area, at the first pixel of each
// row's span: moved there from the last span's first pixel, a row down and up to four pixels
// across, by that move's quotient and remainder; divided for the first span and farther moves.
struct Lead {
    static constexpr int kNear = 4;
    int64_t q = 0, r = 0, area = 1, dqx = 0, drx = 0, x = 0, y = -2;
    int64_t nearQ[2 * kNear + 1], nearR[2 * kNear + 1];  // set by Set
    int64_t c[3];
    // (`near` false: the step along x alone, for a walk that finds each span's lead itself.)
    void Set(const Edges& e, int64_t a, int64_t b, int64_t cc, bool near = true) {
        area = e.area, c[0] = a, c[1] = b, c[2] = cc;
        const int64_t sx = e.Step(a, b, cc), sy = e.StepY(a, b, cc);
        dqx = FloorDiv(sx, area), drx = sx - dqx * area;
        if (!near) return;
        // -kNear * sx + sy divided, then a step along x at a time.
        const int64_t first = sy - kNear * sx;
        nearQ[0] = FloorDiv(first, area), nearR[0] = first - nearQ[0] * area;
        for (int k = 1; k <= 2 * kNear; ++k) {
            nearQ[k] = nearQ[k - 1] + dqx, nearR[k] = nearR[k - 1] + drx;
            if (nearR[k] >= area) nearR[k] -= area, ++nearQ[k];
        }
    }
    // To pixel (lo, row) of the box, rows coming in order.
    void To(const Edges& e, int64_t lo, int64_t row) {
        const int64_t dx = lo - x;
        if (row != y + 1 || dx < -kNear || dx > kNear) return Far(e, lo, row);
        x = lo, y = row, q += nearQ[dx + kNear], r += nearR[dx + kNear];
        if (r >= area) r -= area, ++q;
    }
    void Far(const Edges& e, int64_t lo, int64_t row) {
        const int64_t n = e.At(lo, row, c[0], c[1], c[2]);  // >= 0 inside the triangle
        q = n / area, r = n - q * area, x = lo, y = row;
    }
};

// A channel stepped pixel by pixel along a span from its lead.
struct Channel {
    int64_t q = 0, rem = 0, dq = 0, drem = 0, area = 1;
    void Start(const Lead& l) { q = l.q, rem = l.r, dq = l.dqx, drem = l.drx, area = l.area; }
    void Next() {
        q += dq;
        rem += drem;
        if (rem >= area) rem -= area, ++q;
    }
};

// The corners' values per channel (r, g, b, a); a channel whose three corners agree is
// constant and needs no interpolation.
struct Corners {
    int v[4][3];
    bool constant[4];
    Corners(SDL_Color c0, SDL_Color c1, SDL_Color c2) {
        const SDL_Color cs[3] = {c0, c1, c2};
        for (int i = 0; i < 3; ++i) v[0][i] = cs[i].r, v[1][i] = cs[i].g, v[2][i] = cs[i].b, v[3][i] = cs[i].a;
        for (int k = 0; k < 4; ++k) constant[k] = v[k][0] == v[k][1] && v[k][1] == v[k][2];
    }
    bool Constant() const { return constant[0] && constant[1] && constant[2] && constant[3]; }
    // The varying channels started at a span's first pixel.
    void Start(Channel (&ch)[4], Lead (&lead)[4], const Edges& e, int64_t lo, int y) const {
        for (int k = 0; k < 4; ++k)
            if (!constant[k]) lead[k].To(e, lo, y), ch[k].Start(lead[k]);
    }
    // This pixel's channels, the varying ones then stepped to the next pixel.
    void Take(Channel (&ch)[4], uint32_t out[4]) const {
        for (int k = 0; k < 4; ++k) {
            out[k] = constant[k] ? uint32_t(v[k][0]) : uint32_t(ch[k].q);
            if (!constant[k]) ch[k].Next();
        }
    }
};

#if defined(__SSE2__)
// x / 255 in every 16-bit lane, exact for x <= 65280: (x + 1) * 257 >> 16.
inline __m128i Div255(__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_set1_epi16(257)); }
// Each pixel's lane `k` (0..3) in all four of its lanes (two pixels of 16-bit lanes).
#define SOFTGEOMETRY_SPREAD(x, k) \
    _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(k, k, k, k)), _MM_SHUFFLE(k, k, k, k))

// n (1..4) pixels from p, the lanes past them zero, and back.
inline __m128i LoadPixels(const uint32_t* p, int64_t n) {
    if (n >= 4) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (n == 1) return _mm_cvtsi32_si128(int(p[0]));
    const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return n == 2 ? two : _mm_unpacklo_epi64(two, _mm_cvtsi32_si128(int(p[2])));
}
inline void StorePixels(uint32_t* p, __m128i v, int64_t n) {
    if (n >= 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        return;
    }
    if (n == 1) {
        p[0] = uint32_t(_mm_cvtsi128_si32(v));
        return;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    if (n == 3) p[2] = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
}

// A channel's remainders at four pixels of a row (32-bit lanes: below the area, which is under
// 2^30 here), with what k pixels along add to the quotient and remainder.
struct LaneSteps {
    __m128i kq, kr;  // k = 0..3
    __m128i q4, r4;  // four pixels along
    __m128i area, below;
    void Set(int64_t dq, int64_t dr, int64_t a) {
        int32_t q[5], r[5];
        for (int k = 0; k <= 4; ++k) {  // k * (dq * a + dr), its remainder below a
            const int64_t rk = k * dr;
            q[k] = int32_t(k * dq + rk / a), r[k] = int32_t(rk % a);
        }
        kq = _mm_setr_epi32(q[0], q[1], q[2], q[3]), kr = _mm_setr_epi32(r[0], r[1], r[2], r[3]);
        q4 = _mm_set1_epi32(q[4]), r4 = _mm_set1_epi32(r[4]);
        area = _mm_set1_epi32(int32_t(a)), below = _mm_set1_epi32(int32_t(a - 1));
    }
    // The carry of each lane's remainder past the area: -1 where it was, taken off the remainder.
    __m128i Carry(__m128i& r) const {
        const __m128i over = _mm_cmpgt_epi32(r, below);
        r = _mm_sub_epi32(r, _mm_and_si128(over, area));
        return over;
    }
};

// The add blit of one colour (16-bit lanes b, g, r, 0 twice) fading by four alphas (32-bit lanes)
// over four pixels: d + c * a / 255 a byte, held at 255, the padding byte 0.
inline __m128i AddFaded(__m128i d, __m128i colour, __m128i alpha) {
    const __m128i a16 = _mm_packs_epi32(alpha, alpha);
    const __m128i aa = _mm_unpacklo_epi16(a16, a16);
    const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi32(aa, aa), colour));
    const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi32(aa, aa), colour));
    return _mm_and_si128(_mm_adds_epu8(d, _mm_packus_epi16(lo, hi)), _mm_set1_epi32(0x00ffffff));
}

// SDL_BlitTriangle_Slow's arithmetic for four texels `t` (RGBA bytes) over four target pixels
// `d` with one tint `mod` (r, g, b, a 16-bit lanes twice): s = s * mod / 255, the colour
// premultiplied (s * a / 255, the same where a = 255), then s + (255 - a) * d / 255 or a
// saturated add; the padding byte 0.
inline __m128i Textured(__m128i t, __m128i d, __m128i mod, bool modulate, bool add) {
    const __m128i zero = _mm_setzero_si128(), alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i opaque = _mm_and_si128(alphaLane, _mm_set1_epi16(255));
    __m128i half[2];
    for (int i = 0; i < 2; ++i) {
        __m128i s = i ? _mm_unpackhi_epi8(t, zero) : _mm_unpacklo_epi8(t, zero);
        const __m128i p = i ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        if (modulate) s = Div255(_mm_mullo_epi16(s, mod));
        const __m128i a = SOFTGEOMETRY_SPREAD(s, 3);
        s = Div255(_mm_mullo_epi16(s, _mm_or_si128(_mm_andnot_si128(alphaLane, a), opaque)));
        s = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        // Added lanes up to 510 are held at 255 by the packing.
        half[i] = add ? _mm_add_epi16(s, p)
                      : _mm_add_epi16(s, Div255(_mm_mullo_epi16(p, _mm_sub_epi16(_mm_set1_epi16(255), a))));
    }
    return _mm_and_si128(_mm_packus_epi16(half[0], half[1]), _mm_set1_epi32(0x00ffffff));
}
#else
// Byte by byte, each sum held at 255.
uint32_t SaturatingAdd(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min(255u, ((a >> shift) & 0xff) + ((b >> shift) & 0xff)) << shift;
    return out;
}
#endif

#if defined(__SSE2__) && defined(ENG_AVX2)
// Eight pixels a step with AVX2, where the processor has it, the same integers as the SSE2 paths.
using avx2::FirstLanes;
using avx2::LoadFirst;
using avx2::StoreFirst;

// The n (1..) pixels at p drawn eight a step, op(d, m) giving the pixels for the eight `d` read
// there, the first m of them drawn. With `whole`, where the row has room for the last step's eight
// past the span, all eight are read and stored, the lanes past the span put back as they were
// (the target is this thread's alone: a pixel written back unchanged is no change).
template <class Op>
__attribute__((target("avx2"), always_inline)) inline void Span8(uint32_t* p, int64_t n, bool whole, Op&& op) {
    if (whole) {
        for (; n > 8; n -= 8, p += 8) {
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), op(d, n));
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(d, op(d, n), FirstLanes(n)));
        return;
    }
    for (; n > 0; n -= 8, p += 8) StoreFirst(p, op(LoadFirst(p, n), n), n);
}
// Whether the row has room for a span's eight-pixel steps: [lo, lo + n) in a row of `room` pixels.
inline bool Whole(int64_t lo, int64_t n, int64_t room) { return lo + ((n + 7) & ~int64_t(7)) <= room; }

__attribute__((target("avx2"))) inline __m256i Div255x8(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_set1_epi16(257));
}

// Textured() for eight texels over eight pixels, `mod` the tint's 16-bit lanes four times.
template <bool Modulate, bool Add>
__attribute__((target("avx2"))) inline __m256i Textured8(__m256i t, __m256i d, __m256i mod) {
    const __m256i zero = _mm256_setzero_si256(), alphaLane = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i opaque = _mm256_and_si256(alphaLane, _mm256_set1_epi16(255));
    __m256i half[2];
    for (int i = 0; i < 2; ++i) {
        __m256i s = i ? _mm256_unpackhi_epi8(t, zero) : _mm256_unpacklo_epi8(t, zero);
        const __m256i p = i ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
        if (Modulate) s = Div255x8(_mm256_mullo_epi16(s, mod));
        const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        s = Div255x8(_mm256_mullo_epi16(s, _mm256_or_si256(_mm256_andnot_si256(alphaLane, a), opaque)));
        s = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        half[i] = Add ? _mm256_add_epi16(s, p)
                      : _mm256_add_epi16(s, Div255x8(_mm256_mullo_epi16(p, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
    }
    return _mm256_and_si256(_mm256_packus_epi16(half[0], half[1]), _mm256_set1_epi32(0x00ffffff));
}

// A lead's remainders at eight pixels of a row, with what k (0..7) and eight pixels along add.
struct LaneSteps8 {
    __m256i kq, kr, q8, r8, area, below;
    int32_t along[9];  // what k (0..8) pixels along add to the quotient (Along)
    __attribute__((target("avx2"))) void Set(int64_t dq, int64_t dr, int64_t a) {
        int32_t q[9] = {0}, r[9] = {0};
        for (int k = 1; k <= 8; ++k) {  // k * (dq * a + dr), a step at a time (0 <= dr < a)
            int64_t qk = q[k - 1] + dq, rk = r[k - 1] + dr;
            if (rk >= a) rk -= a, ++qk;
            q[k] = int32_t(qk), r[k] = int32_t(rk);
        }
        std::memcpy(along, q, sizeof along);
        kq = _mm256_setr_epi32(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]);
        kr = _mm256_setr_epi32(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]);
        q8 = _mm256_set1_epi32(q[8]), r8 = _mm256_set1_epi32(r[8]);
        area = _mm256_set1_epi32(int32_t(a)), below = _mm256_set1_epi32(int32_t(a - 1));
    }
    __attribute__((target("avx2"))) __m256i Carry(__m256i& r) const {
        const __m256i over = _mm256_cmpgt_epi32(r, below);
        r = _mm256_sub_epi32(r, _mm256_and_si256(over, area));
        return over;
    }
};

// The trail's spans: d + faded[alpha] a byte, held at 255, the padding byte 0, the alpha stepped
// from `alpha`'s lead (or `one` added where the alpha is constant), as the SSE2 path does.
__attribute__((target("avx2"))) void FadingSpansAvx2(const Edges& e, const Lead& lead, bool constantAlpha, uint32_t one,
                                                    const uint32_t* faded, uint8_t* base, int pitch, int64_t room) {
    const __m256i rgb = _mm256_set1_epi32(0x00ffffff);
    if (constantAlpha) {
        const __m256i added = _mm256_set1_epi32(int(one));
        e.WalkAvx2([&](int y, int64_t lo, int64_t hi) __attribute__((target("avx2"), always_inline)) {
            const int64_t n = hi - lo + 1;
            Span8(reinterpret_cast<uint32_t*>(base + size_t(y) * pitch) + lo, n, Whole(lo, n, room),
                  [&](__m256i d, int64_t) __attribute__((target("avx2"), always_inline)) {
                      return _mm256_and_si256(_mm256_adds_epu8(d, added), rgb);
                  });
        });
        return;
    }
    const Lead& alpha = lead;
    // The alpha's quotient and remainder at each span's first pixel from its numerator there
    // (as Lead::Far), four rows at a time in doubles: the numerator (not negative inside the
    // triangle, under 256 times the area and so under 2^38) and its products are exact, and
    // n / area rounded stays below the next whole number (at least 1 / area > 2^-30 away, far
    // more than the rounding), so its floor is n / area's.
    const int64_t area = alpha.area;
    const int64_t n00 = e.At(0, 0, alpha.c[0], alpha.c[1], alpha.c[2]);
    const int64_t nx = e.Step(alpha.c[0], alpha.c[1], alpha.c[2]), ny = e.StepY(alpha.c[0], alpha.c[1], alpha.c[2]);
    const __m256d areaD = _mm256_set1_pd(double(area)), nxD = _mm256_set1_pd(double(nx)), nyD = _mm256_set1_pd(double(ny));
    const __m256d n00D = _mm256_set1_pd(double(n00)), fourD = _mm256_set1_pd(4.0);
    alignas(32) int32_t qs[Edges::kBlock], rs[Edges::kBlock];
    const auto leads = [&](int y, int rows, const int32_t* lo) __attribute__((target("avx2"), always_inline)) {
        __m256d yD = _mm256_add_pd(_mm256_set1_pd(double(y)), _mm256_setr_pd(0, 1, 2, 3));
        for (int i = 0; i < rows; i += 4, yD = _mm256_add_pd(yD, fourD)) {
            const __m256d loD = _mm256_cvtepi32_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(lo + i)));
            const __m256d n = _mm256_add_pd(_mm256_add_pd(n00D, _mm256_mul_pd(loD, nxD)), _mm256_mul_pd(yD, nyD));
            const __m256d q = _mm256_floor_pd(_mm256_div_pd(n, areaD));
            // (Rows without a span give what they give: they are not drawn.)
            _mm_store_si128(reinterpret_cast<__m128i*>(qs + i), _mm256_cvttpd_epi32(q));
            _mm_store_si128(reinterpret_cast<__m128i*>(rs + i), _mm256_cvttpd_epi32(_mm256_sub_pd(n, _mm256_mul_pd(q, areaD))));
        }
    };
    LaneSteps8 steps;
    steps.Set(alpha.dqx, alpha.drx, e.area);
    // Along a row the alpha's remainder moves by s, its quotient by at most one a pixel (the step
    // is under the area); unwrapped, r + j * s, the alpha is q + floor(that / area).
    const bool slow = alpha.dqx == 0 || alpha.dqx == -1;
    const int64_t s = alpha.dqx == 0 ? alpha.drx : alpha.drx - alpha.area;
    const __m256i laneS = _mm256_mullo_epi32(_mm256_set1_epi32(int32_t(s)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i s8 = _mm256_set1_epi32(int32_t(8 * s));
    const auto* table = reinterpret_cast<const int*>(faded);
    e.WalkAvx2(leads, [&](int y, int64_t lo, int64_t hi, int i) __attribute__((target("avx2"), always_inline)) {
        const int64_t q = qs[i], r = rs[i];
        uint32_t* p = reinterpret_cast<uint32_t*>(base + size_t(y) * pitch) + lo;
        const int64_t n = hi - lo + 1;
        const bool whole = Whole(lo, n, room);
        if (slow) {
            const int64_t end = r + (n - 1) * s;  // the remainder at the last pixel, unwrapped
            // A span across a trail fading along its length often has one alpha from end to end.
            if (end >= 0 && end < area) {
                const __m256i added = _mm256_set1_epi32(int(faded[q]));
                return Span8(p, n, whole, [&](__m256i d, int64_t) __attribute__((target("avx2"), always_inline)) {
                    return _mm256_and_si256(_mm256_adds_epu8(d, added), rgb);
                });
            }
            // Else often two, low and low + 1: each pixel takes one of their two colours by its
            // unwrapped remainder (32-bit: within -area..2 * area over the span).
            if (end >= -area && end < 2 * area) {
                const bool up = end >= 0;
                const int32_t low = int32_t(up ? q : q - 1);
                const __m256i lowColour = _mm256_set1_epi32(int(faded[low]));
                const __m256i rise = _mm256_sub_epi8(_mm256_set1_epi32(int(faded[low + 1])), lowColour);
                const __m256i below = _mm256_set1_epi32(int32_t(up ? area - 1 : -1));
                __m256i rem = _mm256_add_epi32(_mm256_set1_epi32(int32_t(r)), laneS);
                return Span8(p, n, whole, [&](__m256i d, int64_t) __attribute__((target("avx2"), always_inline)) {
                    const __m256i added = _mm256_add_epi8(lowColour, _mm256_and_si256(_mm256_cmpgt_epi32(rem, below), rise));
                    rem = _mm256_add_epi32(rem, s8);
                    return _mm256_and_si256(_mm256_adds_epu8(d, added), rgb);
                });
            }
        }
        // Each pixel's alpha, its colour looked up (lanes past the span look up nothing).
        __m256i lane = _mm256_add_epi32(_mm256_set1_epi32(int32_t(q)), steps.kq);
        __m256i rem = _mm256_add_epi32(_mm256_set1_epi32(int32_t(r)), steps.kr);
        lane = _mm256_sub_epi32(lane, steps.Carry(rem));
        Span8(p, n, whole, [&](__m256i d, int64_t m) __attribute__((target("avx2"), always_inline)) {
            const __m256i added = m >= 8 ? _mm256_i32gather_epi32(table, lane, 4)
                                         : _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), table, lane, FirstLanes(m), 4);
            lane = _mm256_add_epi32(lane, steps.q8), rem = _mm256_add_epi32(rem, steps.r8);
            lane = _mm256_sub_epi32(lane, steps.Carry(rem));
            return _mm256_and_si256(_mm256_adds_epu8(d, added), rgb);
        });
    });
}
#endif

#if defined(__SSE2__)
// The added colour c * a / 255 of one colour `colour` (AddFaded's lanes) for the alphas from..to
// (at least), kept while the colour stays: a trail's triangles share it, their alphas overlap.
const uint32_t* FadedColours(uint32_t r, uint32_t g, uint32_t b, __m128i colour, int from, int to) {
    struct Table {
        uint32_t rgb = ~0u;
        int lo = 1, hi = 0;  // the alphas made
        alignas(16) uint32_t v[256 + 3];
    };
    thread_local Table t;
    const uint32_t rgb = (r << 16) | (g << 8) | b;
    if (rgb != t.rgb) t.rgb = rgb, t.lo = 1, t.hi = 0;
    const auto make = [&](int a, int z) {  // a..z and up to three past, four at a time
        int k = a;
        for (; k <= z; k += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t.v + k),
                             AddFaded(_mm_setzero_si128(), colour, _mm_setr_epi32(k, k + 1, k + 2, k + 3)));
        return std::min(255, k - 1);
    };
    if (t.lo > t.hi) {
        t.hi = make(from, to), t.lo = from;
    } else {
        if (from < t.lo) make(from, t.lo - 1), t.lo = from;
        if (to > t.hi) t.hi = make(t.hi + 1, to);
    }
    return t.v;
}
#endif

void FillTriangle(SDL_Surface* dst, const SDL_Rect& clip, Fixed d0, Fixed d1, Fixed d2, SDL_BlendMode blend,
                  SDL_Color c0, SDL_Color c1, SDL_Color c2) {
    Edges e;
    if (!e.Set(dst, clip, d0, d1, d2)) return;
    ++g_triangles;
    const SDL_Rect& box = e.box;
    const Corners cn(c0, c1, c2);
    const auto& corner = cn.v;
    const bool* constant = cn.constant;
    const bool add = blend == SDL_BLENDMODE_ADD;
    uint8_t* base = static_cast<uint8_t*>(dst->pixels) + size_t(box.y) * dst->pitch + size_t(box.x) * 4;
    bool near = true;  // FadingSpansAvx2 finds its spans' leads itself
#if defined(__SSE2__) && defined(ENG_AVX2)
    near = !(add && constant[0] && constant[1] && constant[2] && HasAvx2());
#endif
    Lead lead[4];
    for (int k = 0; k < 4; ++k)
        if (!constant[k]) lead[k].Set(e, corner[k][0], corner[k][1], corner[k][2], near);
#if defined(__SSE2__)
    const uint32_t r = uint32_t(corner[0][0]), g = uint32_t(corner[1][0]), b = uint32_t(corner[2][0]);
    if (add && constant[0] && constant[1] && constant[2]) {
        // One colour fading (a trail): c * a / 255 added, four pixels a step.
        const __m128i colour = _mm_set_epi16(0, short(r), short(g), short(b), 0, short(r), short(g), short(b));
        const auto addOne = [](uint32_t* p, int64_t n, __m128i added) {
            for (; n > 0; n -= 4, p += 4)
                StorePixels(p, _mm_and_si128(_mm_adds_epu8(LoadPixels(p, n), added), _mm_set1_epi32(0x00ffffff)), n);
        };
        const int64_t room = dst->w - box.x;  // pixels of a row from the box's left
        if (constant[3]) {
            const __m128i added = AddFaded(_mm_setzero_si128(), colour, _mm_set1_epi32(corner[3][0]));
#if defined(ENG_AVX2)
            if (HasAvx2())
                return FadingSpansAvx2(e, lead[3], true, uint32_t(_mm_cvtsi128_si32(added)), nullptr, base, dst->pitch, room);
#endif
            e.Walk([&](int y, int64_t lo, int64_t hi) {
                addOne(reinterpret_cast<uint32_t*>(base + size_t(y) * dst->pitch) + lo, hi - lo + 1, added);
            });
            return;
        }
        const Lead& alpha = lead[3];
        // Along a row the alpha's remainder moves by s, its quotient by at most one a pixel
        // (the step is under the area); unwrapped, r + j * s, the alpha is q + floor(that / area).
        const bool slow = alpha.dqx == 0 || alpha.dqx == -1;
        const int64_t s = alpha.dqx == 0 ? alpha.drx : alpha.drx - alpha.area;
        const __m128i laneS = _mm_setr_epi32(0, int32_t(s), int32_t(2 * s), int32_t(3 * s));
        const __m128i s4 = _mm_set1_epi32(int32_t(4 * s));
        // The added colour of every alpha the triangle has, between its corners' (each pixel's
        // weights are not negative and sum to the area), four made at a time.
        const int from = std::min({corner[3][0], corner[3][1], corner[3][2]});
        const int to = std::max({corner[3][0], corner[3][1], corner[3][2]});
        const uint32_t* faded = FadedColours(r, g, b, colour, from, to);
#if defined(ENG_AVX2)
        if (HasAvx2()) return FadingSpansAvx2(e, lead[3], false, 0, faded, base, dst->pitch, room);
#endif
        LaneSteps steps{};
        steps.Set(lead[3].dqx, lead[3].drx, e.area);
        e.Walk([&](int y, int64_t lo, int64_t hi) SOFTGEOMETRY_INLINE {
            lead[3].To(e, lo, y);
            uint32_t* p = reinterpret_cast<uint32_t*>(base + size_t(y) * dst->pitch) + lo;
            const int64_t last = hi - lo;
            if (slow) {
                const int64_t end = alpha.r + last * s;  // the remainder at the last pixel, unwrapped
                // A span across a trail fading along its length often has one alpha from end to
                // end: no steps then.
                if (end >= 0 && end < alpha.area) {
                    addOne(p, last + 1, _mm_set1_epi32(int(faded[alpha.q])));
                    return;
                }
                // Else often two, low and low + 1: each pixel takes one of their two colours by
                // its unwrapped remainder, at or past `from` (32-bit: within -area..2 * area
                // over the span, the area being under 2^29).
                if (end >= -alpha.area && end < 2 * alpha.area) {
                    const bool up = end >= 0;
                    const int32_t low = int32_t(up ? alpha.q : alpha.q - 1);
                    const __m128i lowColour = _mm_set1_epi32(int(faded[low]));
                    const __m128i rise = _mm_sub_epi8(_mm_set1_epi32(int(faded[low + 1])), lowColour);
                    const __m128i below = _mm_set1_epi32(int32_t(up ? alpha.area - 1 : -1));
                    __m128i rem = _mm_add_epi32(_mm_set1_epi32(int32_t(alpha.r)), laneS);
                    for (int64_t n = last + 1; n > 0; n -= 4, p += 4) {
                        const __m128i added = _mm_add_epi8(lowColour, _mm_and_si128(_mm_cmpgt_epi32(rem, below), rise));
                        StorePixels(p, _mm_and_si128(_mm_adds_epu8(LoadPixels(p, n), added), _mm_set1_epi32(0x00ffffff)), n);
                        rem = _mm_add_epi32(rem, s4);
                    }
                    return;
                }
            }
            __m128i q = _mm_add_epi32(_mm_set1_epi32(int32_t(lead[3].q)), steps.kq);
            __m128i rem = _mm_add_epi32(_mm_set1_epi32(int32_t(lead[3].r)), steps.kr);
            q = _mm_sub_epi32(q, steps.Carry(rem));
            for (int64_t n = last + 1; n > 0; n -= 4, p += 4) {
                StorePixels(p, AddFaded(LoadPixels(p, n), colour, q), n);
                q = _mm_add_epi32(q, steps.q4), rem = _mm_add_epi32(rem, steps.r4);
                q = _mm_sub_epi32(q, steps.Carry(rem));
            }
        });
        return;
    }
    if (!add && cn.Constant()) {
        // One colour blended, as SDL's MMX per-pixel alpha blit: (s*a >> 8) + (d*(255-a) >> 8) a
        // lane, 255 for s in the alpha lane.
        const uint32_t a = uint32_t(corner[3][0]);
        if (a == 0) return;
        const __m128i s = _mm_set_epi16(short((255 * a) >> 8), short((r * a) >> 8), short((g * a) >> 8),
                                        short((b * a) >> 8), short((255 * a) >> 8), short((r * a) >> 8),
                                        short((g * a) >> 8), short((b * a) >> 8));
        const __m128i na = _mm_set1_epi16(short(255 - a)), zero = _mm_setzero_si128();
        const __m128i whole = _mm_set1_epi32(int(0xff000000u | (r << 16) | (g << 8) | b));
        e.Walk([&](int y, int64_t lo, int64_t hi) {
            uint32_t* p = reinterpret_cast<uint32_t*>(base + size_t(y) * dst->pitch) + lo;
            for (int64_t n = hi - lo + 1; n > 0; n -= 4, p += 4) {
                if (a == 255) {
                    StorePixels(p, whole, n);
                    continue;
                }
                const __m128i d = LoadPixels(p, n);
                const __m128i lo16 = _mm_add_epi16(s, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), na), 8));
                const __m128i hi16 = _mm_add_epi16(s, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), na), 8));
                StorePixels(p, _mm_packus_epi16(lo16, hi16), n);
            }
        });
        return;
    }
#else
    if (add && constant[0] && constant[1] && constant[2]) {
        // One colour fading (a trail): the added colour premultiplied by each alpha.
        const uint32_t r = uint32_t(corner[0][0]), g = uint32_t(corner[1][0]), b = uint32_t(corner[2][0]);
        e.Walk([&](int y, int64_t lo, int64_t hi) {
            Channel alpha;
            if (!constant[3]) lead[3].To(e, lo, y), alpha.Start(lead[3]);
            uint32_t* p = reinterpret_cast<uint32_t*>(base + size_t(y) * dst->pitch) + lo;
            for (int64_t x = lo; x <= hi; ++x, ++p) {
                const uint32_t a = constant[3] ? uint32_t(corner[3][0]) : uint32_t(alpha.q);
                if (!constant[3]) alpha.Next();
                *p = SaturatingAdd(*p, ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255)) & 0x00ffffffu;
            }
        });
        return;
    }
#endif
    e.Walk([&](int y, int64_t lo, int64_t hi) {
        Channel ch[4];
        cn.Start(ch, lead, e, lo, y);
        uint32_t* p = reinterpret_cast<uint32_t*>(base + size_t(y) * dst->pitch) + lo;
        for (int64_t x = lo; x <= hi; ++x, ++p) {
            uint32_t c[4];
            cn.Take(ch, c);
            const uint32_t r = c[0], g = c[1], b = c[2], a = c[3];
            const uint32_t d = *p;
            const uint32_t dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
            if (add) {
                // SDL's generated ARGB8888 -> RGB888 blend blit.
                uint32_t sr = r, sg = g, sb = b;
                if (a < 255) sr = sr * a / 255, sg = sg * a / 255, sb = sb * a / 255;
                *p = (std::min(255u, sr + dr) << 16) | (std::min(255u, sg + dg) << 8) | std::min(255u, sb + db);
            } else {
                // SDL's MMX per-pixel alpha blit: every lane is (s*a >> 8) + (d*(255-a) >> 8),
                // the alpha lane with 255 for a.
                if (a == 0) continue;
                if (a == 255) {
                    *p = 0xff000000u | (r << 16) | (g << 8) | b;
                    continue;
                }
                const uint32_t na = 255 - a, dx = d >> 24;
                *p = ((((a * 255) >> 8) + ((dx * na) >> 8)) << 24) | ((((r * a) >> 8) + ((dr * na) >> 8)) << 16) |
                     ((((g * a) >> 8) + ((dg * na) >> 8)) << 8) | (((b * a) >> 8) + ((db * na) >> 8));
            }
        }
    });
}

#if defined(__SSE2__)
// What k pixels along add to a lead's quotient (k * step / area, floored).
int64_t Along(const Lead& l, int k) { return k * l.dqx + (k * l.drx) / l.area; }

// A textured triangle of one tint, four pixels a step: each pixel's texel by its index in the
// picture, (v - ty) * w + (u - tx), stepped with the carries of u's and v's remainders.
template <bool Modulate, bool Add>
void TexturedSpans(const Edges& e, Lead& u, Lead& v, const uint8_t* texels, const uint32_t* /*premul*/, int pitch, int tx,
                   int ty, uint8_t* base, int targetPitch, int64_t /*room*/, __m128i mod) {
    const int64_t w = pitch / 4;
    LaneSteps su{}, sv{};
    su.Set(u.dqx, u.drx, e.area), sv.Set(v.dqx, v.drx, e.area);
    const __m128i wv = _mm_set1_epi32(int32_t(w));
    // Indices wrap as 32-bit integers: the ones read are the picture's.
    const __m128i kIndex = _mm_setr_epi32(0, int32_t(Along(u, 1) + Along(v, 1) * w),
                                          int32_t(Along(u, 2) + Along(v, 2) * w), int32_t(Along(u, 3) + Along(v, 3) * w));
    const __m128i index4 = _mm_set1_epi32(int32_t(Along(u, 4) + Along(v, 4) * w));
    e.Walk([&](int y, int64_t lo, int64_t hi) {
        u.To(e, lo, y), v.To(e, lo, y);
        __m128i ru = _mm_add_epi32(_mm_set1_epi32(int32_t(u.r)), su.kr);
        __m128i rv = _mm_add_epi32(_mm_set1_epi32(int32_t(v.r)), sv.kr);
        __m128i index = _mm_add_epi32(_mm_set1_epi32(int32_t((v.q - ty) * w + (u.q - tx))), kIndex);
        index = _mm_add_epi32(_mm_sub_epi32(index, su.Carry(ru)), _mm_and_si128(sv.Carry(rv), wv));
        uint32_t* p = reinterpret_cast<uint32_t*>(base + size_t(y) * targetPitch) + lo;
        for (int64_t n = hi - lo + 1; n > 0; n -= 4, p += 4) {
            alignas(16) int32_t at[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
            const auto texel = [&](int k) {
                uint32_t t;
                std::memcpy(&t, texels + size_t(at[k]) * 4, 4);
                return int(t);
            };
            const __m128i t = n >= 4 ? _mm_setr_epi32(texel(0), texel(1), texel(2), texel(3))
                                     : _mm_setr_epi32(texel(0), n > 1 ? texel(1) : 0, n > 2 ? texel(2) : 0, 0);
            StorePixels(p, Textured(t, LoadPixels(p, n), mod, Modulate, Add), n);
            ru = _mm_add_epi32(ru, su.r4), rv = _mm_add_epi32(rv, sv.r4);
            index = _mm_add_epi32(index, index4);
            index = _mm_add_epi32(_mm_sub_epi32(index, su.Carry(ru)), _mm_and_si128(sv.Carry(rv), wv));
        }
    });
}
#endif

#if defined(__SSE2__) && defined(ENG_AVX2)
// The blend or add of eight premultiplied texels (Premultiply: 255 - a in the alpha byte) over
// eight pixels: the same bytes as Textured8<false, Add> of the texels they were made from.
template <bool Add>
__attribute__((target("avx2"))) inline __m256i Premultiplied8(__m256i t, __m256i d) {
    const __m256i rgb = _mm256_set1_epi32(0x00ffffff);
    if (Add) return _mm256_and_si256(_mm256_adds_epu8(d, t), rgb);
    // 255 - a of pixels 0, 1 (and 2, 3) of each half in 16-bit lanes, as unpacking lays them.
    const __m256i lowAlphas = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                                               -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i highAlphas = _mm256_add_epi8(lowAlphas, _mm256_set1_epi16(8));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = Div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_shuffle_epi8(t, lowAlphas)));
    const __m256i hi = Div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_shuffle_epi8(t, highAlphas)));
    // c * a / 255 + d * (255 - a) / 255 is at most 255: no byte carries.
    return _mm256_and_si256(_mm256_add_epi8(t, _mm256_packus_epi16(lo, hi)), rgb);
}

// With `premul` (untinted only) its texels are read instead and blended as Premultiplied8.
template <bool Modulate, bool Add, bool Premul = false>
__attribute__((target("avx2"))) void TexturedSpansAvx2(const Edges& e, Lead& u, Lead& v, const uint8_t* texels,
                                                      const uint32_t* premul, int pitch, int tx, int ty, uint8_t* base,
                                                      int targetPitch, int64_t room, __m128i mod4) {
    static_assert(!(Premul && Modulate));
    const int64_t w = pitch / 4;
    LaneSteps8 su, sv;
    su.Set(u.dqx, u.drx, e.area), sv.Set(v.dqx, v.drx, e.area);
    const __m256i wv = _mm256_set1_epi32(int32_t(w));
    const __m256i mod = _mm256_broadcastsi128_si256(mod4);
    int32_t k8[8];
    for (int k = 0; k < 8; ++k) k8[k] = int32_t(su.along[k] + int64_t(sv.along[k]) * w);
    const __m256i kIndex = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(k8));
    const __m256i index8 = _mm256_set1_epi32(int32_t(su.along[8] + int64_t(sv.along[8]) * w));
    const auto* tex = Premul ? reinterpret_cast<const int*>(premul) : reinterpret_cast<const int*>(texels);
    e.WalkAvx2([&](int y, int64_t lo, int64_t hi) __attribute__((target("avx2"), always_inline)) {
        u.To(e, lo, y), v.To(e, lo, y);
        __m256i ru = _mm256_add_epi32(_mm256_set1_epi32(int32_t(u.r)), su.kr);
        __m256i rv = _mm256_add_epi32(_mm256_set1_epi32(int32_t(v.r)), sv.kr);
        __m256i index = _mm256_add_epi32(_mm256_set1_epi32(int32_t((v.q - ty) * w + (u.q - tx))), kIndex);
        index = _mm256_add_epi32(_mm256_sub_epi32(index, su.Carry(ru)), _mm256_and_si256(sv.Carry(rv), wv));
        const int64_t n = hi - lo + 1;
        Span8(reinterpret_cast<uint32_t*>(base + size_t(y) * targetPitch) + lo, n, Whole(lo, n, room),
              [&](__m256i d, int64_t m) __attribute__((target("avx2"), always_inline)) {
                  // Lanes past the span read no texel.
                  const __m256i texel = m >= 8 ? _mm256_i32gather_epi32(tex, index, 4)
                                               : _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), tex, index,
                                                                             FirstLanes(m), 4);
                  ru = _mm256_add_epi32(ru, su.r8), rv = _mm256_add_epi32(rv, sv.r8);
                  index = _mm256_add_epi32(index, index8);
                  index = _mm256_add_epi32(_mm256_sub_epi32(index, su.Carry(ru)), _mm256_and_si256(sv.Carry(rv), wv));
                  if constexpr (Premul) return Premultiplied8<Add>(texel, d);
                  else return Textured8<Modulate, Add>(texel, d, mod);
              });
    });
}
#endif

// SDL_BlitTriangle_Slow for an ABGR8888 picture over a 32-bit XRGB target: the texel at the
// interpolated source point, tinted by the corners' colours, blended per pixel.
// `premul`, where not null, the same texels premultiplied (Premultiply).
void BlitTriangle(const uint8_t* texels, const uint32_t* premul, int pitch, int tx, int ty, SDL_Surface* dst,
                  const SDL_Rect& clip, Fixed d0, Fixed d1, Fixed d2, SDL_Point s0, SDL_Point s1, SDL_Point s2,
                  SDL_BlendMode blend, SDL_Color c0, SDL_Color c1, SDL_Color c2) {
    Edges e;
    if (!e.Set(dst, clip, d0, d1, d2)) return;
    ++g_triangles;
    const SDL_Rect& box = e.box;
    const SDL_Color cs[3] = {c0, c1, c2};
    bool modColour = false, modAlpha = false;
    for (const SDL_Color& c : cs) modColour |= c.r != 255 || c.g != 255 || c.b != 255, modAlpha |= c.a != 255;
    const Corners cn(c0, c1, c2);
    const auto& corner = cn.v;
    const bool* constant = cn.constant;
    // Source point: (w0*s0 + w1*s1 + w2*s2) / area, as SDL's (w0*(s0-s2) + w1*(s1-s2) + s2*area).
    Lead u, v, lead[4];
    u.Set(e, s0.x, s1.x, s2.x), v.Set(e, s0.y, s1.y, s2.y);
    const bool add = blend == SDL_BLENDMODE_ADD;
    uint8_t* base = static_cast<uint8_t*>(dst->pixels) + size_t(box.y) * dst->pitch + size_t(box.x) * 4;
#if defined(__SSE2__)
    if (cn.Constant()) {
        const __m128i mod = _mm_set_epi16(short(corner[3][0]), short(corner[2][0]), short(corner[1][0]),
                                          short(corner[0][0]), short(corner[3][0]), short(corner[2][0]),
                                          short(corner[1][0]), short(corner[0][0]));
        const bool modulate = modColour || modAlpha;
        auto spans = modulate ? (add ? TexturedSpans<true, true> : TexturedSpans<true, false>)
                              : (add ? TexturedSpans<false, true> : TexturedSpans<false, false>);
#if defined(ENG_AVX2)
        if (HasAvx2())
            spans = modulate ? (add ? TexturedSpansAvx2<true, true> : TexturedSpansAvx2<true, false>)
                    : premul ? (add ? TexturedSpansAvx2<false, true, true> : TexturedSpansAvx2<false, false, true>)
                             : (add ? TexturedSpansAvx2<false, true> : TexturedSpansAvx2<false, false>);
        g_premultiplied += HasAvx2() && !modulate && premul;
#endif
        spans(e, u, v, texels, premul, pitch, tx, ty, base, dst->pitch, dst->w - box.x, mod);
        return;
    }
#endif
    for (int k = 0; k < 4; ++k)
        if (!constant[k]) lead[k].Set(e, corner[k][0], corner[k][1], corner[k][2]);
    e.Walk([&](int y, int64_t lo, int64_t hi) {
        Channel ch[4], cu, cv;
        cn.Start(ch, lead, e, lo, y);
        u.To(e, lo, y), v.To(e, lo, y);
        cu.Start(u), cv.Start(v);
        uint32_t* p = reinterpret_cast<uint32_t*>(base + size_t(y) * dst->pitch) + lo;
        for (int64_t x = lo; x <= hi; ++x, ++p) {
            uint32_t m[4];
            cn.Take(ch, m);
            uint32_t t;
            std::memcpy(&t, texels + (cv.q - ty) * pitch + (cu.q - tx) * 4, 4);
            cu.Next(), cv.Next();
            uint32_t sr = t & 0xff, sg = (t >> 8) & 0xff, sb = (t >> 16) & 0xff, sa = t >> 24;
            const uint32_t d = *p;
            uint32_t dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
            if (modColour) sr = sr * m[0] / 255, sg = sg * m[1] / 255, sb = sb * m[2] / 255;
            if (modAlpha) sa = sa * m[3] / 255;
            if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
            if (add) {
                dr = std::min(255u, sr + dr), dg = std::min(255u, sg + dg), db = std::min(255u, sb + db);
            } else {
                dr = sr + ((255 - sa) * dr) / 255, dg = sg + ((255 - sa) * dg) / 255, db = sb + ((255 - sa) * db) / 255;
            }
            *p = (dr << 16) | (dg << 8) | db;
        }
    });
}

const float* XY(const SDL_Vertex* v, int k) { return &v[k].position.x; }

// SDL_SW_RenderGeometryRaw's test: triangle k after triangle prev, sharing two corners, makes
// an upright rectangle of one colour (top-left corner A, bottom-right B), which SDL draws as a
// rectangle instead.
bool RectQuad(const SDL_Vertex* v, const int* prev, int k0, int k1, int k2, int& A, int& B) {
    int shared = 0;
    for (int j = 0; j < 3; ++j) shared += prev[j] == k0 || prev[j] == k1 || prev[j] == k2;
    if (shared != 2) return false;
    float x0 = XY(v, k0)[0], y0 = XY(v, k0)[1], x1 = XY(v, k1)[0], y1 = XY(v, k1)[1];
    float x2 = XY(v, k2)[0], y2 = XY(v, k2)[1];
    if (x0 <= x1 && y0 <= y1) A = (x0 <= x2 && y0 <= y2) ? k0 : k2;
    else A = (x1 <= x2 && y1 <= y2) ? k1 : k2;
    if (x0 >= x1 && y0 >= y1) B = (x0 >= x2 && y0 >= y2) ? k0 : k2;
    else B = (x1 >= x2 && y1 >= y2) ? k1 : k2;
    const int C = (k0 != A && k0 != B) ? k0 : (k1 != A && k1 != B) ? k1 : k2;
    const int C2 = (prev[0] != A && prev[0] != B) ? prev[0] : (prev[1] != A && prev[1] != B) ? prev[1] : prev[2];
    x0 = XY(v, A)[0], y0 = XY(v, A)[1], x1 = XY(v, B)[0], y1 = XY(v, B)[1];
    for (int c : {C, C2}) {
        x2 = XY(v, c)[0], y2 = XY(v, c)[1];
        if (!((x0 == x2 && y1 == y2) || (y0 == y2 && x1 == x2))) return false;
    }
    int ca, cb, cc, cd;
    std::memcpy(&ca, &v[A].color, 4), std::memcpy(&cb, &v[B].color, 4);
    std::memcpy(&cc, &v[C].color, 4), std::memcpy(&cd, &v[C2].color, 4);
    return ca == cb && ca == cc && ca == cd;
}

// What SDL_RenderGeometryRaw checks before drawing, and what SoftGeometry needs: whole
// triangles, indices in range, a plain software target, coordinates well inside SDL's integers.
bool Suitable(SDL_Renderer* r, SDL_Surface* target, SDL_BlendMode blend, const SDL_Vertex* v, int vertexCount,
              const int* indices, int indexCount, SDL_Rect& clip) {
    if (!r || !target || !target->format || target->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(target))
        return false;
    if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) return false;
    if (indexCount <= 0 || indexCount % 3 != 0 || vertexCount < 3) return false;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    for (int i = 0; i < vertexCount; ++i)
        if (!(std::fabs(v[i].position.x) < 4096.0f) || !(std::fabs(v[i].position.y) < 4096.0f)) return false;
    return SoftGeometry::TargetClip(r, target, clip);
}

Fixed ToFixed(const SDL_Vertex& v) { return Fixed{int(v.position.x) * 2, int(v.position.y) * 2}; }

// RGBA texels premultiplied for an untinted blend or add over an XRGB target: c * a / 255 (as
// SDL_BlitTriangle_Slow has it) for b, g and r in the target's byte order, 255 - a in the top byte.
void Premultiply(const uint8_t* rgba, uint32_t* out, size_t n) {
    const auto div255 = [](uint32_t x) { return ((x + 1) * 257) >> 16; };  // x / 255 for x <= 65280
    for (size_t i = 0; i < n; ++i, rgba += 4) {
        const uint32_t a = rgba[3];
        out[i] = div255(rgba[2] * a) | (div255(rgba[1] * a) << 8) | (div255(rgba[0] * a) << 16) | ((255 - a) << 24);
    }
}

// Pictures' pixels read back from the renderer's own copies (exact: an unscaled, unblended copy),
// a part of a picture at a time, kept while used. A streaming picture of the software renderer is
// read where the renderer holds it, without a copy.
class Texels {
public:
    // The pixels of `rect` of `tex`, or null (kept ones up to a budget; `pitch` that of the rows).
    // Where `extents` is asked for, the rows' extents too (once the pixels were used in an earlier
    // frame: pictures made and copied once, stretched ones, are not worth finding them), with `at`
    // where `rect` lies in them; null before.
    // Where `premul` is asked for, also the kept rows premultiplied (Premultiply; found at a use in
    // a later frame than the read, where their own budget has room), at the same place; null else.
    const uint8_t* Get(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version, const SDL_Rect& rect,
                       int& pitch, const TexelExtents** extents = nullptr, SDL_Point* at = nullptr,
                       const uint32_t** premul = nullptr) {
        const Key key{r, generation, tex, version};
        const int64_t now = Time::frameCount();
        if (extents) *extents = nullptr;
        if (premul) *premul = nullptr;
        if (auto it = map_.find(key); it != map_.end())
            for (Entry& e : it->second)
                if (e.rect.x <= rect.x && e.rect.y <= rect.y && e.rect.x + e.rect.w >= rect.x + rect.w &&
                    e.rect.y + e.rect.h >= rect.y + rect.h) {
                    pitch = e.rect.w * 4;
                    e.used = ++clock_;
                    if (extents) {
                        if (!e.extents.found() && e.frame < now) {
                            e.extents.Find(e.data(), e.rect.w, e.rect.h, size_t(pitch));
                            bytes_ += e.extents.bytes();
                        }
                        if (e.extents.found()) *extents = &e.extents, *at = {rect.x - e.rect.x, rect.y - e.rect.y};
                    }
                    const size_t offset = size_t(rect.y - e.rect.y) * size_t(e.rect.w) + size_t(rect.x - e.rect.x);
                    if (premul) {
                        if (e.premul.empty() && e.frame < now && PremulRoom(e.size(), now)) {
                            e.premul.resize(e.size() / 4);
                            Premultiply(e.data(), e.premul.data(), e.premul.size());
                            premulBytes_ += e.size();
                        }
                        if (!e.premul.empty()) *premul = e.premul.data() + offset;
                    }
                    e.frame = now;
                    return e.data() + offset * 4;
                }
        // A whole picture that fits is read at once, so that other parts of it (the particles of
        // an atlas) are read no more; a bigger one a part at a time.
        int tw = 0, th = 0, access = 0;
        Uint32 format = 0;
        SDL_QueryTexture(tex, &format, &access, &tw, &th);
        const SDL_Rect whole{0, 0, tw, th};
        if (access == SDL_TEXTUREACCESS_STREAMING && format == SDL_PIXELFORMAT_ABGR8888 && Holds(r)) {
            void* held = nullptr;
            int heldPitch = 0;
            if (SDL_LockTexture(tex, nullptr, &held, &heldPitch) == 0) {
                SDL_UnlockTexture(tex);  // the software renderer's lock is its picture's own pixels
                if (held && heldPitch == tw * 4 && MakeRoom(kHeldCost, now)) {
                    Entry e{whole, {}, {}, ++clock_, now};
                    e.held = static_cast<const uint8_t*>(held);
                    const Entry& kept = Add(key, std::move(e));
                    pitch = kept.rect.w * 4;
                    return kept.data() + size_t(rect.y) * pitch + size_t(rect.x) * 4;
                }
            }
        }
        const SDL_Rect read = size_t(tw) * size_t(th) * 4 <= kWhole ? whole : rect;
        if (size_t(read.w) * size_t(read.h) * 4 > kWhole) return nullptr;
        if (!MakeRoom(size_t(read.w) * size_t(read.h) * 4, now)) return nullptr;
        Entry e{read, {}, {}, ++clock_, now};
        if (!Read(r, tex, read, e.pixels)) return nullptr;
        const Entry& kept = Add(key, std::move(e));
        pitch = kept.rect.w * 4;
        return kept.pixels.data() + size_t(rect.y - kept.rect.y) * pitch + size_t(rect.x - kept.rect.x) * 4;
    }

    // Keeps `pixels`, all of `tex` (w x h), where there is room.
    void Keep(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version, int w, int h,
              std::vector<uint8_t>&& pixels) {
        const int64_t now = Time::frameCount();
        if (pixels.size() != size_t(w) * size_t(h) * 4 || pixels.size() > kWhole || !MakeRoom(pixels.size(), now)) return;
        Add({r, generation, tex, version}, Entry{{0, 0, w, h}, std::move(pixels), {}, ++clock_, now});
    }

    bool Kept(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version) const {
        return map_.count({r, generation, tex, version}) != 0;
    }

    // Drops every entry of `tex`, which is about to be destroyed: a picture made later at its
    // address, for the same version (a copy let go and uploaded again), must not find pixels
    // that went with it.
    void Forget(const SDL_Texture* tex) {
        for (auto it = map_.begin(); it != map_.end();) {
            if (it->first.tex != tex) {
                ++it;
                continue;
            }
            for (const Entry& e : it->second) {
                bytes_ -= e.cost() + e.extents.bytes();
                premulBytes_ -= e.premul.size() * 4;
            }
            it = map_.erase(it);
        }
    }

private:
    // The premultiplied copies have a budget of their own: they do not push pixels out.
    static constexpr size_t kBudget = 3 << 20, kWhole = 512 << 10, kPremulBudget = 1 << 20;
    // What an entry of pixels the renderer holds counts against the budget (so that those of
    // pictures gone are dropped in time).
    static constexpr size_t kHeldCost = 4 << 10;
    struct Key {
        SDL_Renderer* renderer;
        uint64_t generation;
        SDL_Texture* tex;
        uint64_t version;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.tex) ^ (std::hash<uint64_t>()(k.version) * 1000003u) ^
                   (std::hash<uint64_t>()(k.generation) * 31u) ^ std::hash<const void*>()(k.renderer);
        }
    };
    struct Entry {
        SDL_Rect rect;
        std::vector<uint8_t> pixels;
        TexelExtents extents;  // found at a use in a later frame than the read
        uint64_t used;
        int64_t frame;  // of the last use
        std::vector<uint32_t> premul = {};  // the pixels premultiplied (Premultiply), once used again
        const uint8_t* held = nullptr;       // the renderer's own pixels (rows of rect.w), `pixels` empty
        const uint8_t* data() const { return held ? held : pixels.data(); }
        size_t size() const { return held ? size_t(rect.w) * size_t(rect.h) * 4 : pixels.size(); }
        size_t cost() const { return held ? kHeldCost : pixels.size(); }
    };
    // The software renderer's streaming pictures are its own surfaces, in the format asked for.
    static bool Holds(SDL_Renderer* r) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return false;
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888) return true;
        return false;
    }
    // Room is made from pictures not used in this frame or the last; where that is not enough
    // the picture stays SDL's (a frame using more than the budget would read its pictures again
    // every frame).
    bool MakeRoom(size_t bytes, int64_t now) {
        while (bytes_ + bytes > kBudget) {
            Entry* oldest = nullptr;
            decltype(map_)::iterator at = map_.end();
            for (auto it = map_.begin(); it != map_.end(); ++it)
                for (Entry& e : it->second)
                    if (e.frame < now - 1 && (!oldest || e.used < oldest->used)) oldest = &e, at = it;
            if (!oldest) return false;
            bytes_ -= oldest->cost() + oldest->extents.bytes();
            premulBytes_ -= oldest->premul.size() * 4;
            auto& list = at->second;
            list.erase(list.begin() + (oldest - list.data()));
            if (list.empty()) map_.erase(at);
        }
        return true;
    }
    // Room for a premultiplied copy of `bytes`, made from the copies of pictures not used in this
    // frame or the last.
    bool PremulRoom(size_t bytes, int64_t now) {
        if (bytes > kPremulBudget) return false;
        for (auto it = map_.begin(); it != map_.end() && premulBytes_ + bytes > kPremulBudget; ++it)
            for (Entry& e : it->second)
                if (!e.premul.empty() && e.frame < now - 1) {
                    premulBytes_ -= e.premul.size() * 4;
                    std::vector<uint32_t>().swap(e.premul);
                }
        return premulBytes_ + bytes <= kPremulBudget;
    }
    const Entry& Add(const Key& key, Entry&& e) {
        bytes_ += e.cost();
        auto& list = map_[key];
        list.push_back(std::move(e));
        return list.back();
    }
    static bool Read(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect& rect, std::vector<uint8_t>& out) {
        SDL_Texture* copy = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, rect.w, rect.h);
        if (!copy) return false;
        bool ok = false;
        SoftGeometry::DrawPlain(r, tex, copy, [&] {
            ok = SDL_RenderCopy(r, tex, &rect, nullptr) == 0;
            out.resize(size_t(rect.w) * size_t(rect.h) * 4);
            ok = ok && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(), rect.w * 4) == 0;
        });
        SDL_DestroyTexture(copy);
        return ok;
    }
    std::unordered_map<Key, std::vector<Entry>, KeyHash> map_;
    size_t bytes_ = 0, premulBytes_ = 0;
    uint64_t clock_ = 0;
};

Texels& TheTexels() {
    static Texels* t = new Texels;
    return *t;
}
}  // namespace

bool SoftGeometry::TargetClip(SDL_Renderer* r, SDL_Surface* target, SDL_Rect& clip) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    SDL_Rect vp{};
    SDL_RenderGetViewport(r, &vp);
    if (sx != 1.0f || sy != 1.0f || vp.x != 0 || vp.y != 0 || vp.w != target->w || vp.h != target->h) return false;
    clip = vp;
    if (SDL_RenderIsClipEnabled(r)) {
        SDL_Rect c{};
        SDL_RenderGetClipRect(r, &c);
        SDL_IntersectRect(&vp, &c, &clip);
    }
    const SDL_Rect whole{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&clip, &whole, &clip)) clip = {0, 0, 0, 0};
    return true;
}

int64_t SoftGeometry::triangles() { return g_triangles; }
int64_t SoftGeometry::premultipliedTriangles() { return g_premultiplied; }

bool SoftGeometry::Kept(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version) {
    return TheTexels().Kept(r, generation, tex, version);
}

void SoftGeometry::Forget(const SDL_Texture* tex) { TheTexels().Forget(tex); }

bool SoftGeometry::IsSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void SoftGeometry::Keep(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version, int w, int h,
                        std::vector<uint8_t>&& pixels) {
    TheTexels().Keep(r, generation, tex, version, w, h, std::move(pixels));
}

const uint8_t* SoftGeometry::Texels(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version,
                                    const SDL_Rect& rect, int& pitch, const TexelExtents** extents, SDL_Point* at) {
    return TheTexels().Get(r, generation, tex, version, rect, pitch, extents, at);
}

bool SoftGeometry::Draw(SDL_Renderer* r, SDL_Surface* target, const SDL_Vertex* v, int vertexCount, const int* indices,
                        int indexCount) {
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;  // untextured triangles take the draw blend
    SDL_GetRenderDrawBlendMode(r, &blend);
    SDL_Rect clip;
    if (!Suitable(r, target, blend, v, vertexCount, indices, indexCount, clip)) return false;
    SDL_RenderFlush(r);  // what SDL has queued goes down first
    SDL_BlendMode savedMode = SDL_BLENDMODE_NONE;
    Uint8 sr = 0, sg = 0, sb = 0, sa = 0;
    SDL_GetRenderDrawBlendMode(r, &savedMode);
    SDL_GetRenderDrawColor(r, &sr, &sg, &sb, &sa);
    bool changedState = false;
    auto triangle = [&](const int* k) {
        FillTriangle(target, clip, ToFixed(v[k[0]]), ToFixed(v[k[1]]), ToFixed(v[k[2]]), blend, v[k[0]].color,
                     v[k[1]].color, v[k[2]].color);
    };
    // SDL_SW_RenderGeometryRaw's walk: a rectangle of two triangles is a blended rectangle fill,
    // which also leaves the draw blend at "blend" for the triangles after it in the call.
    int prev[3] = {-1, -1, -1};
    for (int i = 0; i < indexCount; i += 3) {
        const int k0 = indices[i], k1 = indices[i + 1], k2 = indices[i + 2];
        if (prev[0] == -1) {
            prev[0] = k0, prev[1] = k1, prev[2] = k2;
            continue;
        }
        int A = -1, B = -1;
        if (RectQuad(v, prev, k0, k1, k2, A, B)) {
            const SDL_Color col = v[k0].color;
            const SDL_FRect d{XY(v, A)[0], XY(v, A)[1], XY(v, B)[0] - XY(v, A)[0], XY(v, B)[1] - XY(v, A)[1]};
            if (d.w != 0.0f && d.h != 0.0f) {
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
                SDL_RenderFillRectF(r, &d);
                SDL_RenderFlush(r);
                blend = SDL_BLENDMODE_BLEND;
                changedState = true;
            }
            prev[0] = -1;
        } else {
            triangle(prev);
            prev[0] = k0, prev[1] = k1, prev[2] = k2;
        }
    }
    if (prev[0] != -1) triangle(prev);
    if (changedState) {
        SDL_SetRenderDrawBlendMode(r, savedMode);
        SDL_SetRenderDrawColor(r, sr, sg, sb, sa);
    }
    return true;
}

bool SoftGeometry::DrawTextured(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex,
                                uint64_t version, const SDL_Vertex* v, int vertexCount, const int* indices,
                                int indexCount) {
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;  // textured triangles take the picture's blend
    if (!tex || SDL_GetTextureBlendMode(tex, &blend) != 0) return false;
    SDL_Rect clip;
    if (!Suitable(r, target, blend, v, vertexCount, indices, indexCount, clip)) return false;
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(tex, &format, nullptr, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ABGR8888) return false;
    for (int i = 0; i < vertexCount; ++i) {
        const float u = v[i].tex_coord.x, w = v[i].tex_coord.y;
        if (u < 0.0f || w < 0.0f || u > 1.0f || w > 1.0f) return false;  // SDL refuses them
    }
    // Where SDL would copy a rectangle instead, it is SDL's (its copies also leave the picture's tint).
    int prev[3] = {-1, -1, -1};
    for (int i = 0; i < indexCount; i += 3) {
        const int k0 = indices[i], k1 = indices[i + 1], k2 = indices[i + 2];
        int A, B;
        if (prev[0] != -1 && RectQuad(v, prev, k0, k1, k2, A, B)) return false;
        prev[0] = k0, prev[1] = k1, prev[2] = k2;
    }
    // Source points as SDL makes them, each triangle's corners at its right and bottom edges
    // moved in by one (SDL's interpolation reaches them), and the texels they span.
    struct Tri {
        int k[3];
        SDL_Point s[3];
    };
    static std::vector<Tri> tris;  // (kept for its capacity)
    tris.clear();
    int x0 = tw, y0 = th, x1 = -1, y1 = -1;
    for (int i = 0; i < indexCount; i += 3) {
        Tri t{{indices[i], indices[i + 1], indices[i + 2]}, {}};
        for (int n = 0; n < 3; ++n)
            t.s[n] = {int(v[t.k[n]].tex_coord.x * float(tw)), int(v[t.k[n]].tex_coord.y * float(th))};
        const int minx = std::min({t.s[0].x, t.s[1].x, t.s[2].x}), maxx = std::max({t.s[0].x, t.s[1].x, t.s[2].x});
        const int miny = std::min({t.s[0].y, t.s[1].y, t.s[2].y}), maxy = std::max({t.s[0].y, t.s[1].y, t.s[2].y});
        for (int n = 0; n < 3; ++n) {
            if (maxx > minx && t.s[n].x == maxx) --t.s[n].x;
            if (maxy > miny && t.s[n].y == maxy) --t.s[n].y;
            x0 = std::min(x0, t.s[n].x), y0 = std::min(y0, t.s[n].y);
            x1 = std::max(x1, t.s[n].x), y1 = std::max(y1, t.s[n].y);
        }
        tris.push_back(t);
    }
    if (x1 < x0 || y1 < y0 || x1 >= tw || y1 >= th) return false;
    const SDL_Rect span{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    int pitch = 0;
    SDL_RenderFlush(r);  // what SDL has queued goes down first (and before a read-back)
    // Untinted triangles blend premultiplied texels where the processor has AVX2 (made once a
    // picture's version, where it is drawn again in a later frame).
    bool plain = HasAvx2();
    for (int i = 0; i < indexCount && plain; ++i) {
        const SDL_Color c = v[indices[i]].color;
        plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    }
    const uint32_t* premul = nullptr;
    const uint8_t* texels = TheTexels().Get(r, generation, tex, version, span, pitch, nullptr, nullptr,
                                            plain ? &premul : nullptr);
    if (!texels) return false;
    for (const Tri& t : tris)
        BlitTriangle(texels, premul, pitch, x0, y0, target, clip, ToFixed(v[t.k[0]]), ToFixed(v[t.k[1]]), ToFixed(v[t.k[2]]),
                     t.s[0], t.s[1], t.s[2], blend, v[t.k[0]].color, v[t.k[1]].color, v[t.k[2]].color);
    return true;
}

}  // namespace eng
