#pragma once
#include <cstdint>

namespace eng {

// The engine's own random source (xorshift128), seedable. Game code that needs its own
// reproducible streams keeps them itself; this one serves the engine-level draws.
class Random {
public:
    static void Seed(uint32_t seed);
    static float Value();                       // [0, 1]
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);  // min when max <= min
    static uint32_t NextU32();

private:
    static inline uint32_t s_x = 123456789, s_y = 362436069, s_z = 521288629, s_w = 88675123;
};

}  // namespace eng
