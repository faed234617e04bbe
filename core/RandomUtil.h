#pragma once
#include <cstdint>

// The game's two seeded random streams. The match seeds them once per level; the same seed
// gives the same draws in the same order. The first stream serves the board and the items; the
// second serves the next-colour advisor, so its draws never shift those of the first.
//   RandomUtil::SetSeed(seed);   int i = RandomUtil::Range(0, 6);   int j = RandomUtil::Range2(0, 6);
class RandomUtil {
public:
    // Seeds stream 1 with seed and stream 2 with seed + 10. A seed of 0 or below draws a fresh
    // non-negative seed from the current first stream first.
    static void SetSeed(int32_t seed);
    static int32_t GetSeed();
    // An integer in [min, max) from the first stream (min when min == max).
    static int32_t Range(int32_t min, int32_t max);
    // An integer in [min, max) from the second stream.
    static int32_t Range2(int32_t min, int32_t max);
};
