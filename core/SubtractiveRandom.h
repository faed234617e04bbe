#pragma once
#include <cstdint>

// Knuth's subtractive generator in its Numerical Recipes "ran3" form with the seeding of the
// platform library the game was first written on, so recorded seeds replay the same levels.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int32_t seed);

    // The next raw value in [0, 2147483647).
    int32_t NextRaw();
    // A double in [0, 1).
    double Sample();
    // An integer in [min, max): min when min == max. Min above max is a caller's error: it is
    // logged and min is returned.
    int32_t Range(int32_t min, int32_t max);

private:
    double _sampleForLargeRange();

    int32_t _seedArray[56] = {};
    int _inext = 0;
    int _inextp = 21;
};
