#include "engine/render/SoftStretch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/core/Time.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/SoftGeometry.h"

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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SOFTSTRETCH_AVX2 1
const bool g_avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

// The pairs of taps k (low lane: k, k + 1; high lane: k + 2, k + 3) of a source row.
__attribute__((target("avx2"))) inline __m256i PairsAvx2(const uint32_t* row, const Tap* t) {
    auto two = [row](const Tap& x, const Tap& y) {
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x.a));
        return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(a), reinterpret_cast<const double*>(row + y.a)));
    };
    return _mm256_inserti128_si256(_mm256_castsi128_si256(two(t[0], t[1])), two(t[2], t[3]), 1);
}

// Rows mixed by w0, w1 (a channel a 16-bit lane, at most 255 * 128), then each pixel's pair by
// its weights `fw`, rounded as SDL does at the end.
__attribute__((target("avx2"))) inline __m256i MixAvx2(__m256i top, __m256i bottom, __m256i w0, __m256i w1, __m256i fw) {
    const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(top, w0), _mm256_mullo_epi16(bottom, w1));
    const __m256i ab = _mm256_unpacklo_epi16(v, _mm256_bsrli_epi128(v, 8));
    return _mm256_srli_epi32(_mm256_madd_epi16(ab, fw), 14);
}

// StretchRow's paired taps four output pixels a step with AVX2 (the same integers); `weights`
// are the taps' Weights. Returns how many pixels it made (a multiple of four).
__attribute__((target("avx2"))) int StretchRowAvx2(const uint32_t* r0, const uint32_t* r1, int fh, const Tap* taps,
                                                   const uint32_t* weights, int n, uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i w0 = _mm256_set1_epi16(short(128 - fh)), w1 = _mm256_set1_epi16(short(fh));
    const __m256i even = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2), odd = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256i top = PairsAvx2(r0, taps + i), bottom = PairsAvx2(r1, taps + i);
        const __m256i fw = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i)));
        // Pixels k and k + 2 from the low bytes, k + 1 and k + 3 from the high.
        const __m256i v02 = MixAvx2(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero), w0, w1,
                                    _mm256_permutevar8x32_epi32(fw, even));
        const __m256i v13 = MixAvx2(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero), w0, w1,
                                    _mm256_permutevar8x32_epi32(fw, odd));
        const __m256i v = _mm256_packs_epi32(v02, v13);  // k, k + 1 | k + 2, k + 3
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), _MM_SHUFFLE(3, 1, 2, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(bytes));
    }
    return i;
}
#endif

// The stretched pixels of one output row: rows `r0` and `r1` of the source mixed with weight
// `fh` of r1, then the columns' taps, each channel ((p00 (128 - fh) + p10 fh) (128 - fw) +
// (p01 (128 - fh) + p11 fh) fw) >> 14, as SDL's SSE2 stretch rounds (only at the end). With
// `paired` taps (PairTaps) each output pixel reads its pair at once, four (AVX2, with the taps'
// `weights`) or two pixels at a time.
void StretchRow(const uint32_t* r0, const uint32_t* r1, int fh, const Tap* taps, const uint32_t* weights, int n,
                uint32_t* out, bool paired) {
    int i = 0;
#if defined(SOFTSTRETCH_AVX2)
    if (paired && g_avx2) i = StretchRowAvx2(r0, r1, fh, taps, weights, n, out);
#endif
    (void)weights;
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
// their Weights.
bool ColumnTaps(int src, int dst, int first, int count, std::vector<Tap>& out, std::vector<uint32_t>& weights) {
    Taps(src, dst, first, count, out);
    const bool paired = src >= 2;
    if (paired) PairTaps(out);
    weights.resize(out.size());
    for (size_t k = 0; k < out.size(); ++k) weights[k] = Weights(out[k]);
    return paired;
}
// Stretched pictures kept between frames: most copies are the same pieces at the same sizes
// (panels, buttons), and a kept picture costs a blend a pixel where a stretch costs two.
class Kept {
public:
    // The stretched pixels (w x h, rows of w) of `src` of `tex`, made if need be; null when there
    // is no room for them (then the caller stretches the rows it draws).
    const uint32_t* Get(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version, const SDL_Rect& src,
                        int w, int h, const uint8_t* texels, int pitch, size_t cap) {
        if (r != renderer_ || generation != generation_) {
            map_.clear();
            renderer_ = r, generation_ = generation, bytes_ = 0;
        }
        const int64_t now = Time::frameCount();
        const Key key{tex, version, src.x, src.y, src.w, src.h, w, h};
        if (auto it = map_.find(key); it != map_.end()) {
            it->second.used = now;
            return it->second.pixels.get();
        }
        if (now - swept_ >= kSweepFrames) {
            swept_ = now;
            Evict(now - kSweepFrames);
        }
        const size_t bytes = size_t(w) * size_t(h) * 4;
        if (bytes_ + bytes > cap) Evict(now - 1);
        if (bytes_ + bytes > cap) return nullptr;
        Entry& e = map_[key];
        e.used = now;
        e.pixels.reset(new uint32_t[size_t(w) * size_t(h)]);  // every pixel written below
        e.bytes = bytes;
        bytes_ += bytes;
        const bool paired = ColumnTaps(src.w, w, 0, w, columns_, weights_);
        Taps(src.h, h, 0, h, rows_);
        for (int j = 0; j < h; ++j) {
            const Tap& t = rows_[size_t(j)];
            StretchRow(reinterpret_cast<const uint32_t*>(texels + size_t(t.a) * pitch),
                       reinterpret_cast<const uint32_t*>(texels + size_t(t.b) * pitch), t.f, columns_.data(),
                       weights_.data(), w, e.pixels.get() + size_t(j) * w, paired);
        }
        return e.pixels.get();
    }

private:
    static constexpr int64_t kSweepFrames = 120;
    struct Key {
        const SDL_Texture* tex;
        uint64_t version;
        int sx, sy, sw, sh, w, h;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.tex) ^ (std::hash<uint64_t>()(k.version) * 31);
            for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ std::hash<int>()(v);
            return h;
        }
    };
    struct Entry {
        std::unique_ptr<uint32_t[]> pixels;
        size_t bytes = 0;
        int64_t used = 0;
    };
    // Drops the pictures last used before `before`.
    void Evict(int64_t before) {
        for (auto it = map_.begin(); it != map_.end();) {
            if (it->second.used >= before) {
                ++it;
                continue;
            }
            bytes_ -= it->second.bytes;
            it = map_.erase(it);
        }
    }
    std::unordered_map<Key, Entry, KeyHash> map_;
    SDL_Renderer* renderer_ = nullptr;
    uint64_t generation_ = 0;
    size_t bytes_ = 0;
    int64_t swept_ = 0;
    std::vector<Tap> columns_, rows_;  // reused
    std::vector<uint32_t> weights_;
};

Kept& TheKept() {
    static Kept* k = new Kept;
    return *k;
}
}  // namespace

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
    // SDL stretches up to 65535 pixels a side; a kept picture is far smaller.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || (src.w == w && src.h == h)) return false;
    if (src.w > 16384 || src.h > 16384) return false;  // the 16.16 steps must not overflow
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    if (!tex || SDL_GetTextureScaleMode(tex, &scale) != 0 || scale != SDL_ScaleModeLinear) return false;
    SoftBlit::Copying c;
    if (!SoftBlit::Takes(r, generation, target, tex, version, src, c)) return false;
    return Copy(r, generation, target, tex, version, src, x, y, w, h, c);
}

bool SoftStretch::Copy(SDL_Renderer* r, uint64_t generation, SDL_Surface* target, SDL_Texture* tex, uint64_t version,
                       const SDL_Rect& src, int x, int y, int w, int h, SoftBlit::Copying& c) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || (src.w == w && src.h == h)) return false;
    if (src.w > 16384 || src.h > 16384) return false;
    if (!SoftBlit::Takes(r, generation, tex, version, src, c)) return false;
    const SDL_Rect& clip = c.clip;
    const uint8_t* mod = c.mod;
    const bool add = c.add;
    SDL_Rect to{x, y, w, h};
    SDL_RenderFlush(r);  // what SDL has queued goes down first
    if (!SDL_IntersectRect(&to, &clip, &to)) return true;
    int pitch = 0;
    const uint8_t* texels = SoftGeometry::Texels(r, generation, tex, version, src, pitch);
    if (!texels) return false;
    g_pixels += int64_t(to.w) * to.h;
    uint8_t* out = static_cast<uint8_t*>(target->pixels) + size_t(to.y) * target->pitch + size_t(to.x) * 4;
    // Kept up to half the target's bytes, when most of the picture is drawn.
    const uint32_t* kept = nullptr;
    if (int64_t(w) * h <= 4 * int64_t(to.w) * to.h)
        kept = TheKept().Get(r, generation, tex, version, src, w, h, texels, pitch, size_t(target->w) * target->h * 2);
    if (kept) {
        SoftBlit::Rows(kept + size_t(to.y - y) * w + (to.x - x), size_t(w) * 4, reinterpret_cast<uint32_t*>(out),
                       size_t(target->pitch), to.w, to.h, mod, add);
        return true;
    }
    static std::vector<Tap> columns, rows;
    static std::vector<uint32_t> line, weights;
    const bool paired = ColumnTaps(src.w, w, to.x - x, to.w, columns, weights);
    Taps(src.h, h, to.y - y, to.h, rows);
    line.resize(size_t(to.w));
    for (int j = 0; j < to.h; ++j, out += target->pitch) {
        const Tap& t = rows[size_t(j)];
        const auto* r0 = reinterpret_cast<const uint32_t*>(texels + size_t(t.a) * pitch);
        const auto* r1 = reinterpret_cast<const uint32_t*>(texels + size_t(t.b) * pitch);
        StretchRow(r0, r1, t.f, columns.data(), weights.data(), to.w, line.data(), paired);
        SoftBlit::Row(line.data(), reinterpret_cast<uint32_t*>(out), to.w, mod, add);
    }
    return true;
}

}  // namespace eng
