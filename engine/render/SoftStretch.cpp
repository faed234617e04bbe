#include "engine/render/SoftStretch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "engine/core/Time.h"
#include "engine/render/Avx2.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/SoftGeometry.h"
#include "engine/render/UseOrderTable.h"

namespace eng {

namespace {
int64_t g_pixels = 0;

// Where one output pixel samples the source along one axis: the two source pixels and the
// second one's weight in 128ths (the first weighs 128 - f).
struct Tap {
    int a, b, f;
};

// SDL_SoftStretchLinear's sampling of `dst` pixels from `src` (its get_scaler_datas): 16.16
// fixed point, the first centre at (step + 1) / 2 - 0.5 with step = (src << 16) / dst; positions
// before the first pixel take it whole, those past the last pair take the last pixel whole.
// Only the taps of the `count` pixels from `first` are made.
void Taps(int src, int dst, int first, int count, std::vector<Tap>& out) {
    const int step = int((uint32_t(src) << 16) / uint32_t(dst));
    const int x0 = int((int64_t(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    out.resize(size_t(count));
    for (int k = 0; k < count; ++k) {
        const int fp = x0 + (first + k) * step;
        if (fp < 0) {
            out[size_t(k)] = {0, 0, 0};
            continue;
        }
        const int index = int(uint32_t(fp) >> 16);
        if (index > src - 2)
            out[size_t(k)] = {src - 1, src - 1, 0};
        else
            out[size_t(k)] = {index, index + 1, int(uint32_t(fp >> 9) & 127)};
    }
}

// Column taps as pairs of neighbours, so that each reads two adjacent pixels at once: a tap
// taking one pixel whole (before the first pair or past the last) becomes the pair it ends,
// weighing 128 on that pixel, the same products. Needs a source at least two pixels wide.
void PairTaps(std::vector<Tap>& taps) {
    for (Tap& t : taps)
        if (t.a == t.b) t = t.a == 0 ? Tap{0, 1, 0} : Tap{t.a - 1, t.a, 128};
}

// A tap's weights as the horizontal mix multiplies a pair: 128 - f for the first pixel (low
// half), f for the second.
inline uint32_t Weights(const Tap& t) { return (uint32_t(t.f) << 16) | uint32_t(128 - t.f); }

#if defined(ENG_AVX2)
#define SOFTSTRETCH_AVX2 1
bool g_avx2 = HasAvx2();  // tests turn it off (UseAvx2)

// Four output pixels' paired column taps as the AVX2 stretch reads them. Where the four pairs
// lie within the eight source pixels from `base` (inside the row), one load and a permute by
// `idx` fetch them; else each pair is loaded from `a`. `fw` holds the pixels'
// Weights four times each, as the mix takes them: pixels 0 | 2, then 1 | 3.
struct alignas(32) Group {
    int32_t idx[8];
    uint32_t fw[16];
    int32_t a[4];
    int32_t base;
};
#endif

// Whether the column groups are made (and read) with AVX2.
inline bool Avx2() {
#if defined(SOFTSTRETCH_AVX2)
    return g_avx2;
#else
    return false;
#endif
}

// A picture's column taps, made once and used for each of its rows.
struct Columns {
    std::vector<Tap> taps;
    bool paired = false;
#if defined(SOFTSTRETCH_AVX2)
    // With AVX2: a group for each four pixels (taps past the last repeat it, so each row
    // writes up to three pixels past its end), the first `windowed` of them read by windows.
    std::vector<Group> groups;
    int windowed = 0;
#endif
};

#if defined(SOFTSTRETCH_AVX2)
// The groups of `count` output pixels from `first` stretched from `src` >= 2 pixels to `dst`:
// Taps then PairTaps, four at a time (the same integers), the last tap repeated past `count`.
__attribute__((target("avx2"))) void MakeGroups(int src, int dst, int first, int count, Columns& c) {
    const int step = int((uint32_t(src) << 16) / uint32_t(dst));
    const int x0 = int((int64_t(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    const int groups = (count + 3) / 4;
    c.groups.resize(size_t(groups));
    c.windowed = 0;
    const __m128i last = _mm_set1_epi32(count - 1), iota = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i steps = _mm_set1_epi32(step), origin = _mm_set1_epi32(x0 + first * step);
    const __m128i lastPair = _mm_set1_epi32(src - 2), f127 = _mm_set1_epi32(127), f128 = _mm_set1_epi32(128);
    const __m256i even = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2), odd = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    bool windows = true;
    for (int g = 0; g < groups; ++g) {
        Group& out = c.groups[size_t(g)];
        const __m128i k = _mm_min_epi32(_mm_add_epi32(_mm_set1_epi32(4 * g), iota), last);
        const __m128i fp = _mm_add_epi32(origin, _mm_mullo_epi32(k, steps));
        const __m128i before = _mm_cmpgt_epi32(_mm_setzero_si128(), fp);  // takes the first pixel whole
        const __m128i index = _mm_srai_epi32(fp, 16);
        const __m128i past = _mm_cmpgt_epi32(index, lastPair);            // takes the last pixel whole
        const __m128i a = _mm_andnot_si128(before, _mm_blendv_epi8(index, lastPair, past));
        const __m128i f = _mm_andnot_si128(before, _mm_blendv_epi8(_mm_and_si128(_mm_srli_epi32(fp, 9), f127), f128, past));
        const __m128i weights = _mm_or_si128(_mm_slli_epi32(f, 16), _mm_sub_epi32(f128, f));
        // The window from the first pair, or at the row's end the last eight pixels; the pairs
        // within it (unsigned: none before it).
        const int base = std::min(_mm_cvtsi128_si32(a), src - 8);
        const __m128i at = _mm_sub_epi32(a, _mm_set1_epi32(base));
        windows = windows && base >= 0 &&
                  _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_min_epu32(at, _mm_set1_epi32(6)), at)) == 0xffff;
        const __m128i next = _mm_add_epi32(at, _mm_set1_epi32(1));
        _mm256_store_si256(reinterpret_cast<__m256i*>(out.idx),
                           _mm256_set_m128i(_mm_unpackhi_epi32(at, next), _mm_unpacklo_epi32(at, next)));
        const __m256i w = _mm256_broadcastsi128_si256(weights);
        _mm256_store_si256(reinterpret_cast<__m256i*>(out.fw), _mm256_permutevar8x32_epi32(w, even));
        _mm256_store_si256(reinterpret_cast<__m256i*>(out.fw + 8), _mm256_permutevar8x32_epi32(w, odd));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.a), a);
        out.base = base;
        if (windows) c.windowed = g + 1;
    }
}

// The pairs of a group (low lane: pixels 0, 1; high lane: 2, 3) of a source row, one by one.
__attribute__((target("avx2"))) inline __m256i PairsAvx2(const uint32_t* row, const int32_t* a) {
    auto two = [row](int x, int y) {
        const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x));
        return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double*>(row + y)));
    };
    return _mm256_inserti128_si256(_mm256_castsi128_si256(two(a[0], a[1])), two(a[2], a[3]), 1);
}

// The same pairs from eight source pixels from the group's base.
__attribute__((target("avx2"))) inline __m256i WindowAvx2(const uint32_t* row, const Group& g) {
    const __m256i idx = _mm256_load_si256(reinterpret_cast<const __m256i*>(g.idx));
    return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + g.base)), idx);
}

// Four stretched pixels from a group's pairs in the top and bottom rows, a channel a 16-bit
// lane (pixels 0, 1 | 2, 3). Each pair's bytes are put channel by channel (a.r b.r a.g b.g ...),
// so that the rows mix in one multiply-add of bytes by `wv` (128 - fh, fh: each channel's sum
// at most 255 * 128, as SDL's 16-bit products) and each pixel's pair in one of words by its
// weights; rounded as SDL does at the end. With one row (`kOne`: fh 0) the rows' mix is the
// row's bytes times 128, so the pairs are mixed from the bytes themselves and shifted by 7.
template <bool kOne>
__attribute__((target("avx2"), always_inline)) inline __m256i FourAvx2(__m256i top, __m256i bottom, __m256i wv,
                                                                      __m256i channels, const Group& g) {
    top = _mm256_shuffle_epi8(top, channels);
    __m256i lo, hi;
    if constexpr (kOne) {
        (void)bottom, (void)wv;
        lo = _mm256_unpacklo_epi8(top, _mm256_setzero_si256());
        hi = _mm256_unpackhi_epi8(top, _mm256_setzero_si256());
    } else {
        bottom = _mm256_shuffle_epi8(bottom, channels);
        lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(top, bottom), wv);
        hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(top, bottom), wv);
    }
    constexpr int kShift = kOne ? 7 : 14;
    const __m256i v02 = _mm256_srli_epi32(_mm256_madd_epi16(lo, _mm256_load_si256(reinterpret_cast<const __m256i*>(g.fw))), kShift);
    const __m256i v13 = _mm256_srli_epi32(_mm256_madd_epi16(hi, _mm256_load_si256(reinterpret_cast<const __m256i*>(g.fw + 8))), kShift);
    return _mm256_packs_epi32(v02, v13);
}

// Stores eight or four pixels from FourAvx2's words.
__attribute__((target("avx2"), always_inline)) inline void StoreEight(__m256i a, __m256i b, uint32_t*& out) {
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), _MM_SHUFFLE(3, 1, 2, 0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
    out += 8;
}
__attribute__((target("avx2"), always_inline)) inline void StoreFour(__m256i v, uint32_t*& out) {
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
    out += 4;
}

// A group's four pixels, its pairs read by a window or one by one.
template <bool kOne, bool kWindow>
__attribute__((target("avx2"), always_inline)) inline __m256i GroupAvx2(const uint32_t* r0, const uint32_t* r1, __m256i wv,
                                                                       __m256i channels, const Group& g) {
    if constexpr (kWindow)
        return FourAvx2<kOne>(WindowAvx2(r0, g), kOne ? _mm256_setzero_si256() : WindowAvx2(r1, g), wv, channels, g);
    else
        return FourAvx2<kOne>(PairsAvx2(r0, g.a), kOne ? _mm256_setzero_si256() : PairsAvx2(r1, g.a), wv, channels, g);
}

// A row of stretched pixels by the column groups, eight or four a step (up to three written
// past its end). A row weighing nothing on its second (`kOne`) reads only the first.
template <bool kOne>
__attribute__((target("avx2"), always_inline)) inline void StretchRowAvx2(const uint32_t* r0, const uint32_t* r1, int fh,
                                                                        const Columns& c, uint32_t* out) {
    const __m256i wv = _mm256_set1_epi16(short((fh << 8) | (128 - fh)));
    const __m256i channels = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,  //
                                              0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const Group* g = c.groups.data();
    const Group* const windowed = g + c.windowed;
    const Group* const end = g + c.groups.size();
    for (; g + 2 <= windowed; g += 2)
        StoreEight(GroupAvx2<kOne, true>(r0, r1, wv, channels, g[0]), GroupAvx2<kOne, true>(r0, r1, wv, channels, g[1]), out);
    if (g < windowed) StoreFour(GroupAvx2<kOne, true>(r0, r1, wv, channels, *g++), out);
    for (; g + 2 <= end; g += 2)
        StoreEight(GroupAvx2<kOne, false>(r0, r1, wv, channels, g[0]), GroupAvx2<kOne, false>(r0, r1, wv, channels, g[1]),
                  out);
    if (g < end) StoreFour(GroupAvx2<kOne, false>(r0, r1, wv, channels, *g++), out);
}

// Rows of stretched pixels by the row taps `rows` from the source rows (`pitch` bytes apart)
// into rows `stride` pixels apart, in order (a row's slack being the next one's start).
__attribute__((target("avx2"))) void StretchRowsAvx2(const uint8_t* texels, int pitch, const Tap* rows, int h,
                                                     const Columns& c, uint32_t* out, size_t stride) {
    for (int j = 0; j < h; ++j, out += stride) {
        const Tap& t = rows[j];
        const auto* r0 = reinterpret_cast<const uint32_t*>(texels + size_t(t.a) * pitch);
        if (t.f == 0)
            StretchRowAvx2<true>(r0, r0, 0, c, out);
        else
            StretchRowAvx2<false>(r0, reinterpret_cast<const uint32_t*>(texels + size_t(t.b) * pitch), t.f, c, out);
    }
}
#endif

// The stretched pixels of one output row: rows `r0` and `r1` of the source mixed with weight
// `fh` of r1, then the columns' taps, each channel ((p00 (128 - fh) + p10 fh) (128 - fw) +
// (p01 (128 - fh) + p11 fh) fw) >> 14, as SDL's SSE2 stretch rounds (only at the end). With
// paired taps (PairTaps) each output pixel reads its pair at once, four pixels at a time by the
// groups (AVX2: then `out` has room for three pixels more) or two.
void StretchRow(const uint32_t* r0, const uint32_t* r1, int fh, const Columns& columns, int n, uint32_t* out) {
#if defined(SOFTSTRETCH_AVX2)
    if (!columns.groups.empty()) {
        const Tap t{0, 1, fh};
        StretchRowsAvx2(reinterpret_cast<const uint8_t*>(r0), int(reinterpret_cast<const uint8_t*>(r1) -
                        reinterpret_cast<const uint8_t*>(r0)), &t, 1, columns, out, 0);
        return;
    }
#endif
    const Tap* taps = columns.taps.data();
    const bool paired = columns.paired;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i w0 = _mm_set1_epi16(short(128 - fh)), w1 = _mm_set1_epi16(short(fh));
    // mixed: the pair's two source pixels, rows mixed (at most 255 * 128), a channel a lane (a0..a3, b0..b3).
    auto horizontal = [](const Tap& t, __m128i mixed) {
        const __m128i pairs = _mm_unpacklo_epi16(mixed, _mm_srli_si128(mixed, 8));  // (a, b) of each channel
        const __m128i fw = _mm_set1_epi32(int(Weights(t)));
        return _mm_srli_epi32(_mm_madd_epi16(pairs, fw), 14);
    };
    if (paired) {
        auto load = [](const uint32_t* row, const Tap& t) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + t.a)); };
        auto vertical = [&](__m128i top, __m128i bottom) {
            return _mm_add_epi16(_mm_mullo_epi16(top, w0), _mm_mullo_epi16(bottom, w1));
        };
        for (; i + 2 <= n; i += 2) {
            const Tap &t0 = taps[i], &t1 = taps[i + 1];
            const __m128i top = _mm_unpacklo_epi64(load(r0, t0), load(r0, t1));
            const __m128i bottom = _mm_unpacklo_epi64(load(r1, t0), load(r1, t1));
            const __m128i v0 = horizontal(t0, vertical(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero)));
            const __m128i v1 = horizontal(t1, vertical(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero)));
            const __m128i v = _mm_packs_epi32(v0, v1);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(v, v));
        }
    }
    for (; i < n; ++i) {
        const Tap& t = taps[i];
        const __m128i top = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(r0[t.a])), _mm_cvtsi32_si128(int(r0[t.b])));
        const __m128i bottom = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(r1[t.a])), _mm_cvtsi32_si128(int(r1[t.b])));
        const __m128i k = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), w0),
                                        _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), w1));
        const __m128i v = horizontal(t, k);
        out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(v, v), zero)));
    }
#endif
    (void)paired;
    for (; i < n; ++i) {
        const Tap& t = taps[i];
        const uint32_t p00 = r0[t.a], p01 = r0[t.b], p10 = r1[t.a], p11 = r1[t.b];
        uint32_t px = 0;
        for (int c = 0; c < 32; c += 8) {
            const uint32_t ka = ((p00 >> c) & 0xff) * uint32_t(128 - fh) + ((p10 >> c) & 0xff) * uint32_t(fh);
            const uint32_t kb = ((p01 >> c) & 0xff) * uint32_t(128 - fh) + ((p11 >> c) & 0xff) * uint32_t(fh);
            px |= ((ka * uint32_t(128 - t.f) + kb * uint32_t(t.f)) >> 14) << c;
        }
        out[i] = px;
    }
}

// The column taps of `count` output pixels from `first`, paired where the source allows, and
// with AVX2 their groups.
void ColumnTaps(int src, int dst, int first, int count, Columns& c) {
    c.paired = src >= 2;
#if defined(SOFTSTRETCH_AVX2)
    c.groups.clear();
    if (c.paired && g_avx2) {
        MakeGroups(src, dst, first, count, c);
        return;
    }
#endif
    Taps(src, dst, first, count, c.taps);
    if (c.paired) PairTaps(c.taps);
}

// Room a row of `n` stretched pixels needs (the AVX2 groups write up to three past it).
constexpr size_t kSlack = 3;
// Pixels stretched at a time for a copy drawn without keeping its picture: rows in the cache.
constexpr int kBandPixels = 8192;

// `h` rows of `n` stretched pixels by the row taps `rows` from the source rows (`pitch` bytes
// apart) into rows of `n` pixels from `out` (room for kSlack more), in order: a row's slack is
// the next row's start.
void StretchRows(const uint8_t* texels, int pitch, const Tap* rows, int h, const Columns& columns, int n, uint32_t* out) {
#if defined(SOFTSTRETCH_AVX2)
    if (!columns.groups.empty()) {
        StretchRowsAvx2(texels, pitch, rows, h, columns, out, size_t(n));
        return;
    }
#endif
    for (int j = 0; j < h; ++j) {
        const Tap& t = rows[j];
        StretchRow(reinterpret_cast<const uint32_t*>(texels + size_t(t.a) * pitch),
                   reinterpret_cast<const uint32_t*>(texels + size_t(t.b) * pitch), t.f, columns, n,
                   out + size_t(j) * n);
    }
}
// Whether each of the `h` rows of `w` pixels from `texels` (rows `pitch` bytes apart) is one colour.
bool RowsOneColour(const uint8_t* texels, int pitch, int w, int h) {
    for (int j = 0; j < h; ++j) {
        const auto* row = reinterpret_cast<const uint32_t*>(texels + size_t(j) * pitch);
        const uint32_t p = row[0];
        uint32_t a = 0, b = 0, c = 0, d = 0;  // four at a time, tested once a row
        int i = 0;
        for (; i + 4 <= w; i += 4) a |= row[i] ^ p, b |= row[i + 1] ^ p, c |= row[i + 2] ^ p, d |= row[i + 3] ^ p;
        for (; i < w; ++i) a |= row[i] ^ p;
        if (a | b | c | d) return false;
    }
    return true;
}

// The colour of every pixel stretched from two source rows of one colour each, `ca` and `cb`,
// the second weighing `f`: a channel, each column pair mixes k = ca * (128 - f) + cb * f with
// itself, (k * (128 - fx) + k * fx) >> 14 = k >> 7 whatever the column's weight fx.
inline uint32_t RowColour(uint32_t ca, uint32_t cb, int f) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(ca)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(cb)), zero);
    const __m128i k = _mm_add_epi16(_mm_mullo_epi16(a, _mm_set1_epi16(short(128 - f))), _mm_mullo_epi16(b, _mm_set1_epi16(short(f))));
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_srli_epi16(k, 7), zero)));
#else
    uint32_t px = 0;
    for (int c = 0; c < 32; c += 8)
        px |= ((((ca >> c) & 0xff) * uint32_t(128 - f) + ((cb >> c) & 0xff) * uint32_t(f)) >> 7) << c;
    return px;
#endif
}

// Stretched pictures kept between frames: most copies are the same pieces at the same sizes
// (panels, buttons), and a kept picture costs a blend a pixel where a stretch costs two.
class Kept {
public:
    // Forgets every picture when the renderer or its generation changes.
    void Use(SDL_Renderer* r, uint64_t generation) {
        if (r != renderer_ || generation != generation_) {
            table_.Clear();
            renderer_ = r, generation_ = generation, bytes_ = 0;
            for (Uniformity& u : uniform_) u = Uniformity{};
        }
    }
    // Whether each row of `src` of the picture (its pixels `texels`, rows `pitch` bytes apart)
    // is one colour, as a nine-slice's middle pieces often are: every pixel stretched from such
    // rows is then its row's colour (see RowColour), whatever the columns. Found once a picture.
    bool UniformRows(SDL_Texture* tex, uint64_t version, const SDL_Rect& src, const uint8_t* texels, int pitch) {
        const size_t hash = Hash(Key{tex, version, src.x, src.y, src.w, src.h, 0, 0});
        Uniformity& u = uniform_[hash % kUniform];
        if (u.tex == tex && u.version == version && u.x == src.x && u.y == src.y && u.w == src.w && u.h == src.h)
            return u.uniform;
        u = Uniformity{tex, version, src.x, src.y, src.w, src.h, RowsOneColour(texels, pitch, src.w, src.h)};
        return u.uniform;
    }
    // The kept stretched pixels (w x h, rows of w) of `src` of `tex` at `version`, or null; a
    // use of them. (Use first.)
    const uint32_t* Find(SDL_Texture* tex, uint64_t version, const SDL_Rect& src, int w, int h) {
        const Key key{tex, version, src.x, src.y, src.w, src.h, w, h};
        const int32_t i = table_.Lookup(key, Hash(key)).second;
        if (i == kNone) return nullptr;
        Entry& e = table_[i];
        e.used = Time::frameCount();
        table_.MakeNewest(i);
        return e.pixels.get();
    }
    // Stretches them from the source pixels `texels` (rows `pitch` bytes apart) and keeps them;
    // null when there is no room within `cap` bytes (then the caller stretches the rows it
    // draws). Only for a picture Find did not find.
    const uint32_t* Make(SDL_Texture* tex, uint64_t version, const SDL_Rect& src, int w, int h, const uint8_t* texels,
                         int pitch, size_t cap) {
        const int64_t now = Time::frameCount();
        const Key key{tex, version, src.x, src.y, src.w, src.h, w, h};
        if (now - swept_ >= kSweepFrames) {
            swept_ = now;
            Evict(now - kSweepFrames, SIZE_MAX);
        }
        const size_t bytes = size_t(w) * size_t(h) * 4;
        if (bytes_ + bytes > cap) Evict(now - 1, bytes_ + bytes - cap);
        while (table_.size() >= kPictures && table_.oldest() != kNone && table_[table_.oldest()].used < now - 1)
            Erase(table_.oldest());
        if (bytes_ + bytes > cap || table_.size() >= kPictures) return nullptr;
        const int32_t i = table_.Insert(key, Hash(key));
        Entry& e = table_[i];
        e.used = now;
        e.pixels.reset(new uint32_t[size_t(w) * size_t(h) + kSlack]);  // every pixel written below
        e.bytes = bytes;
        bytes_ += bytes;
        StretchRows(texels, pitch, RowsFor(src.h, h).data(), h, ColumnsFor(src.w, w), w, e.pixels.get());
        return e.pixels.get();
    }

private:
    static constexpr int64_t kSweepFrames = 120;
    static constexpr int32_t kNone = -1;
    // At most so many pictures, however small (the table's own memory stays small).
    static constexpr size_t kPictures = 4096;
    struct Key {
        const SDL_Texture* tex;
        uint64_t version;
        int sx, sy, sw, sh, w, h;
        bool operator==(const Key&) const = default;
    };
    static size_t Hash(const Key& k) {
        uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(k.tex)) * 0x9e3779b97f4a7c15u ^ k.version;
        h = (h ^ (uint64_t(uint32_t(k.sx)) << 32 | uint32_t(k.sy))) * 0xff51afd7ed558ccdu;
        h = (h ^ (uint64_t(uint32_t(k.sw)) << 32 | uint32_t(k.sh))) * 0xc4ceb9fe1a85ec53u;
        h = (h ^ (uint64_t(uint32_t(k.w)) << 32 | uint32_t(k.h))) * 0x9e3779b97f4a7c15u;
        return size_t(h ^ (h >> 31));
    }
    struct Entry {
        Key key{};
        size_t hash = 0;
        std::unique_ptr<uint32_t[]> pixels;  // null for a free entry
        size_t bytes = 0;
        int64_t used = 0;
        int32_t older = kNone, newer = kNone;  // in the order of use
    };
    void Erase(int32_t i) { bytes_ -= table_.Remove(i).bytes; }
    // Drops the pictures least recently used, of those last used before `before`, until `bytes`
    // are freed. Only as many as needed: a pulse's sizes come back, and dropping every picture
    // not drawn in the last frame when full (as once) left none for them.
    void Evict(int64_t before, size_t bytes) {
        size_t freed = 0;
        while (freed < bytes && table_.oldest() != kNone && table_[table_.oldest()].used < before) {
            freed += table_[table_.oldest()].bytes;
            Erase(table_.oldest());
        }
    }
    // What UniformRows found of a picture's part, a slot a hash.
    struct Uniformity {
        const SDL_Texture* tex = nullptr;
        uint64_t version = 0;
        int x = 0, y = 0, w = 0, h = 0;
        bool uniform = false;
    };
    static constexpr size_t kUniform = 2048;  // a glyph atlas alone has hundreds of parts
    Uniformity uniform_[kUniform];
    UseOrderTable<Key, Entry> table_;
    SDL_Renderer* renderer_ = nullptr;
    uint64_t generation_ = 0;
    size_t bytes_ = 0;
    int64_t swept_ = 0;
    // The taps of the last sizes made: a nine-slice's pieces share their column's widths and
    // their row's heights, a pulse changes them all at once, and the particles shrinking at
    // the same time come in a few sizes.
    template <typename T>
    struct Sized {
        int src = 0, dst = 0;
        bool avx2 = false;
        T taps;
    };
    static constexpr size_t kSizes = 16;
    const Columns& ColumnsFor(int src, int dst) {
        const bool avx2 = Avx2();
        for (const auto& c : columns_)
            if (c.src == src && c.dst == dst && c.avx2 == avx2) return c.taps;
        auto& c = columns_[nextColumns_++ % kSizes];
        c.src = src, c.dst = dst, c.avx2 = avx2;
        ColumnTaps(src, dst, 0, dst, c.taps);
        return c.taps;
    }
    const std::vector<Tap>& RowsFor(int src, int dst) {
        for (const auto& r : rows_)
            if (r.src == src && r.dst == dst) return r.taps;
        auto& r = rows_[nextRows_++ % kSizes];
        r.src = src, r.dst = dst;
        Taps(src, dst, 0, dst, r.taps);
        return r.taps;
    }
    Sized<Columns> columns_[kSizes];
    Sized<std::vector<Tap>> rows_[kSizes];
    size_t nextColumns_ = 0, nextRows_ = 0;
};

Kept& TheKept() {
    static Kept* k = new Kept;
    return *k;
}

#if defined(SOFTSTRETCH_AVX2)
// w x h pixels from `out` (rows `pitch` bytes apart) set to `value`, eight a store; a row's last
// few by a store that overlaps pixels already set (the same value), from eight pixels up.
__attribute__((target("avx2"))) void FillAvx2(uint8_t* out, size_t pitch, int w, int h, uint32_t value) {
    const __m256i v8 = _mm256_set1_epi32(int(value));
    const __m128i v4 = _mm_set1_epi32(int(value));
    for (int j = 0; j < h; ++j, out += pitch) {
        auto* d = reinterpret_cast<uint32_t*>(out);
        if (w < 8) {
            int i = 0;
            if (w >= 4) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v4);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + w - 4), v4);
                continue;
            }
            for (; i < w; ++i) d[i] = value;
            continue;
        }
        int i = 0;
        for (; i + 32 <= w; i += 32) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), v8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 16), v8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 24), v8);
        }
        for (; i + 8 <= w; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v8);
        if (i < w) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + w - 8), v8);
    }
}
#endif

// `n` pixels from `d` set to `value`.
inline void FillSpan(uint32_t* d, int n, uint32_t value) {
#if defined(SOFTSTRETCH_AVX2)
    if (g_avx2) {
        FillAvx2(reinterpret_cast<uint8_t*>(d), 0, n, 1, value);
        return;
    }
#endif
    std::fill_n(d, n, value);
}

// `h` rows of `n` pixels of a copy stretched by the row taps `rows` from source rows of one
// colour each (`pitch` bytes apart), put into the target's rows from `out` (`opitch` bytes apart)
// with the tint `mod` and a blend or an add: each row's pixels are its RowColour. Under a plain
// blend an opaque row is copied as the blend copies an opaque pixel (red and blue swapped, the
// padding byte 255) and a clear one leaves the target as it is; the other rows are filled into
// `band` (room for `bandRows` rows of `n`) and blended a run at a time.
void UniformCopy(const uint8_t* texels, int pitch, const Tap* rows, int h, int n, uint8_t* out, size_t opitch,
                 uint32_t* band, int bandRows, const uint8_t mod[4], bool add) {
    const bool plain = !add && (mod[0] & mod[1] & mod[2] & mod[3]) == 255;
    int run = 0;  // rows filled into the band, ending before row j
    const auto flush = [&](int j) {
        if (run)
            SoftBlit::Rows(band, size_t(n) * 4, reinterpret_cast<uint32_t*>(out + size_t(j - run) * opitch), opitch, n,
                           run, mod, add);
        run = 0;
    };
    for (int j = 0; j < h; ++j) {
        const Tap& t = rows[j];
        const uint32_t value = RowColour(*reinterpret_cast<const uint32_t*>(texels + size_t(t.a) * pitch),
                                         *reinterpret_cast<const uint32_t*>(texels + size_t(t.b) * pitch), t.f);
        if (plain && (value >> 24 == 255 || value >> 24 == 0)) {
            flush(j);
            if (value >> 24)
                FillSpan(reinterpret_cast<uint32_t*>(out + size_t(j) * opitch), n,
                         0xff000000u | (value & 0xff) << 16 | (value & 0xff00) | (value >> 16 & 0xff));
            continue;
        }
        FillSpan(band + size_t(run) * n, n, value);
        if (++run == bandRows) flush(j + 1);
    }
    flush(h);
}
}  // namespace

void SoftStretch::UseAvx2(bool on) {
#if defined(SOFTSTRETCH_AVX2)
    g_avx2 = on && HasAvx2();
#else
    (void)on;
#endif
}

int64_t SoftStretch::pixels() { return g_pixels; }

bool SoftStretch::FillPixels(const SDL_FRect& rect, SDL_Rect& out) {
    // As SDL's software renderer queues it: truncated, at least a pixel a side.
    if (!(std::fabs(rect.x) < 1e8f) || !(std::fabs(rect.y) < 1e8f) || !(rect.w < 1e8f) || !(rect.h < 1e8f)) return false;
    out = {int(rect.x), int(rect.y), std::max(int(rect.w), 1), std::max(int(rect.h), 1)};
    return true;
}

bool SoftStretch::Fill(SDL_Renderer* r, SDL_Surface* target, const SDL_FRect& rect, SDL_Color colour) {
    if (!r || !target || !target->format || target->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(target))
        return false;
    SDL_Rect to;
    if (!FillPixels(rect, to)) return false;
    SDL_Rect clip;
    if (!SoftGeometry::TargetClip(r, target, clip)) return false;
    SDL_RenderFlush(r);
    if (!SDL_IntersectRect(&to, &clip, &to)) return true;
    const uint32_t value = SDL_MapRGBA(target->format, colour.r, colour.g, colour.b, colour.a);
    g_pixels += int64_t(to.w) * to.h;
    uint8_t* out = static_cast<uint8_t*>(target->pixels) + size_t(to.y) * target->pitch + size_t(to.x) * 4;
#if defined(SOFTSTRETCH_AVX2)
    if (g_avx2) {
        FillAvx2(out, size_t(target->pitch), to.w, to.h, value);
        return true;
    }
#endif
    for (int j = 0; j < to.h; ++j, out += target->pitch) {
        auto* d = reinterpret_cast<uint32_t*>(out);
        int i = 0;
#if defined(__SSE2__)
        const __m128i v = _mm_set1_epi32(int(value));
        for (; i + 16 <= to.w; i += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 8), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 12), v);
        }
        for (; i + 4 <= to.w; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
#endif
        for (; i < to.w; ++i) d[i] = value;
    }
    return true;
}

bool SoftStretch::Copy(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex, uint64_t version,
                       const SDL_Rect& src, int x, int y, int w, int h) {
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    if (!tex || SDL_GetTextureScaleMode(tex, &scale) != 0 || scale != SDL_ScaleModeLinear) return false;
    SoftBlit::Copying c;
    if (!SoftBlit::Takes(r, generation, target, tex, version, src, c)) return false;
    return Copy(r, generation, target, tex, version, src, x, y, w, h, c);
}

bool SoftStretch::Copy(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex, uint64_t version,
                       const SDL_Rect& src, int x, int y, int w, int h, SoftBlit::Copying& c) {
    // SDL stretches up to 65535 pixels a side; a kept picture is far smaller.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || (src.w == w && src.h == h)) return false;
    if (src.w > 16384 || src.h > 16384) return false;  // the 16.16 steps must not overflow
    // A kept picture needs no source pixels, nor their sight: it was made from pixels found
    // readable (the source is checked, as Takes does). Any part of one is drawn from it.
    if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > c.w || src.y + src.h > c.h) return false;
    Kept& store = TheKept();
    store.Use(r, generation);
    const uint32_t* kept = store.Find(tex, version, src, w, h);
    if (!kept && !SoftBlit::Takes(r, generation, tex, version, src, c)) return false;
    const uint8_t* mod = c.mod;
    const bool add = c.add;
    SDL_RenderFlush(r);  // what SDL has queued goes down first
    // The part within the clip (as SDL_IntersectRect, without the call).
    const SDL_Rect& clip = c.clip;
    const int64_t x0 = std::max<int64_t>(x, clip.x), y0 = std::max<int64_t>(y, clip.y);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + w, int64_t(clip.x) + clip.w);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + h, int64_t(clip.y) + clip.h);
    if (x1 <= x0 || y1 <= y0) return true;
    const SDL_Rect to{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    // A new picture is kept where most of it is drawn, up to half the target's bytes.
    int pitch = 0;
    const uint8_t* texels = nullptr;
    bool uniform = false;
    if (!kept) {
        texels = SoftGeometry::Texels(r, generation, tex, version, src, pitch);
        if (!texels) return false;
        // Rows of one colour cost a fill to stretch: nothing to keep.
        uniform = store.UniformRows(tex, version, src, texels, pitch);
        if (!uniform && int64_t(w) * h <= 4 * int64_t(to.w) * to.h)
            kept = store.Make(tex, version, src, w, h, texels, pitch, size_t(target->w) * target->h * 2);
    }
    g_pixels += int64_t(to.w) * to.h;
    uint8_t* out = static_cast<uint8_t*>(target->pixels) + size_t(to.y) * target->pitch + size_t(to.x) * 4;
    if (kept) {
        SoftBlit::Rows(r, generation, SoftBlit::Source{tex, version, src, w, h}, kept, size_t(w) * 4, to.x - x, to.y - y,
                       reinterpret_cast<uint32_t*>(out), size_t(target->pitch), to.w, to.h, mod, add);
        return true;
    }
    // Else the rows drawn are stretched a band at a time and each band blended in one call.
    static Columns columns;
    static std::vector<Tap> rows;
    static std::unique_ptr<uint32_t[]> band;  // grown, never cleared: every pixel read is written first
    static size_t bandSize = 0;
    Taps(src.h, h, to.y - y, to.h, rows);
    const int bandRows = std::clamp(kBandPixels / to.w, 1, to.h);
    if (const size_t need = size_t(bandRows) * to.w + kSlack; need > bandSize) band.reset(new uint32_t[need]), bandSize = need;
    if (uniform) {
        UniformCopy(texels, pitch, rows.data(), to.h, to.w, out, size_t(target->pitch), band.get(), bandRows, mod, add);
        return true;
    }
    ColumnTaps(src.w, w, to.x - x, to.w, columns);
    for (int j = 0; j < to.h; j += bandRows) {
        const int n = std::min(bandRows, to.h - j);
        StretchRows(texels, pitch, rows.data() + j, n, columns, to.w, band.get());
        SoftBlit::Rows(band.get(), size_t(to.w) * 4, reinterpret_cast<uint32_t*>(out + size_t(j) * target->pitch),
                       size_t(target->pitch), to.w, n, mod, add);
    }
    return true;
}

}  // namespace eng
