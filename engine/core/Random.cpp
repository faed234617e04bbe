/*
 * Draws numbers from one shared xorshift state, so each draw, whatever its type, moves the same
 * sequence on one step.
 */
#include "engine/core/Random.h"

namespace eng {

void Random::Seed(uint32_t seed) {
    // Spread the seed with a multiplicative congruence so nearby seeds differ.
    s_x = seed;
    s_y = s_x * 1812433253u + 1;
    s_z = s_y * 1812433253u + 1;
    s_w = s_z * 1812433253u + 1;
    if ((s_x | s_y | s_z | s_w) == 0) s_w = 88675123;
}

uint32_t Random::NextU32() {
    uint32_t t = s_x ^ (s_x << 11);
    s_x = s_y; s_y = s_z; s_z = s_w;
    s_w = s_w ^ (s_w >> 19) ^ (t ^ (t >> 8));
    return s_w;
}

float Random::Value() { return static_cast<float>(NextU32() & 0x7FFFFF) / static_cast<float>(0x7FFFFF); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

int Random::Range(int lo, int hi) {
    // An empty range draws nothing, so the sequence stays where it was.
    if (hi <= lo) return lo;
    uint32_t span = static_cast<uint32_t>(hi - lo);
    // For Range(2, 5), a draw of 7 gives 2 + 7 % 3 = 3.
    return lo + static_cast<int>(NextU32() % span);
}

}  // namespace eng
