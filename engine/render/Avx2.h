#pragma once
// AVX2 where the compiler can build it and the processor has it: the software renderer's rows,
// stretches and spans take eight pixels a step then, the same integers as their SSE2 paths.
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ENG_AVX2 1
#endif

namespace eng {

// Whether the processor has AVX2 (asked once: the answer does not change while the program runs).
inline bool HasAvx2() {
#if defined(ENG_AVX2)
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

#if defined(ENG_AVX2)
namespace avx2 {

// The lanes of the first `n` (0..8) of eight pixels.
__attribute__((target("avx2"))) inline __m256i FirstLanes(int64_t n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(int(n)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The first `n` (1..8) of eight pixels at `p`, the lanes past them zero and not read.
__attribute__((target("avx2"))) inline __m256i LoadFirst(const uint32_t* p, int64_t n) {
    if (n >= 8) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), FirstLanes(n));
}

// Stores the first `n` (0..8) of the eight pixels `v` at `p`, in pieces: a masked store is slow
// on some processors.
__attribute__((target("avx2"))) inline void StoreFirst(uint32_t* p, __m256i v, int64_t n) {
    if (n >= 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
        return;
    }
    __m128i part = _mm256_castsi256_si128(v);
    if (n & 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), part);
        part = _mm256_extracti128_si256(v, 1);
        p += 4;
    }
    if (n & 2) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), part);
        part = _mm_srli_si128(part, 8);
        p += 2;
    }
    if (n & 1) *p = uint32_t(_mm_cvtsi128_si32(part));
}

}  // namespace avx2
#endif

}  // namespace eng
