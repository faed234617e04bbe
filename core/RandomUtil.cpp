/*
 * Keeps both random streams in one shared state, seeded from the clock on first use and replaced
 * by SetSeed.
 */
#include "core/RandomUtil.h"

#include <memory>

#include "core/SubtractiveRandom.h"
#include "engine/core/DateTime.h"
#include "engine/core/ResetHooks.h"

namespace {
struct Streams {
    int32_t seed = 0;
    std::unique_ptr<SubtractiveRandom> stream1, stream2;
};

// Until the first SetSeed both streams start from the clock, as nothing asked for a replay.
void SeedFromClock(Streams& s) {
    // The mask keeps the low 31 bits, so the seed is never negative.
    auto clockSeed = static_cast<int32_t>(eng::DeviceClock::Now().Ticks() & 0x7fffffff);
    s.seed = 0;
    s.stream1 = std::make_unique<SubtractiveRandom>(clockSeed);
    s.stream2 = std::make_unique<SubtractiveRandom>(clockSeed + 10);
}

Streams& S() {
    static Streams s = [] {
        Streams fresh;
        SeedFromClock(fresh);
        // The hook calls S() only when it runs, after s has been built.
        eng::RegisterResetHook([] { SeedFromClock(S()); });
        return fresh;
    }();
    return s;
}
}  // namespace

void RandomUtil::SetSeed(int32_t seed) {
    Streams& s = S();
    // Drawn before stream1 is replaced below.
    if (seed <= 0) seed = s.stream1->NextRaw();
    s.seed = seed;
    s.stream1 = std::make_unique<SubtractiveRandom>(seed);
    // Added in 64 bits because a seed near the int32 maximum would overflow: 2147483647 gives
    // -2147483639.
    s.stream2 = std::make_unique<SubtractiveRandom>(static_cast<int32_t>(static_cast<int64_t>(seed) + 10));
}

int32_t RandomUtil::GetSeed() { return S().seed; }
int32_t RandomUtil::Range(int32_t min, int32_t max) { return S().stream1->Range(min, max); }
int32_t RandomUtil::Range2(int32_t min, int32_t max) { return S().stream2->Range(min, max); }
