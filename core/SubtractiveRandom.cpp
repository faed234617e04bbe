/*
 * Fills a table from the seed, then makes each raw value by subtracting one slot from another and
 * writing the result back. Sample and Range scale those raw values. A seed repeats its sequence
 * only while the order of the steps and the number of draws per call stay the same.
 */
#include "core/SubtractiveRandom.h"

#include <climits>

#include "core/ZLog.h"

namespace {
constexpr int32_t kMBig = INT32_MAX;
constexpr int32_t kMSeed = 161803398;

// Two's-complement wrap-around, as the original 32-bit arithmetic behaves.
int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
}  // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
    // INT32_MIN has no positive counterpart, so it counts as INT32_MAX; seeds 5 and -5 give the
    // same sequence.
    int32_t subtraction = seed == INT32_MIN ? INT32_MAX : (seed < 0 ? -seed : seed);
    int32_t mj = Sub(kMSeed, subtraction);
    _seedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1..54 reaches slots 1..54 once each (21, 42, 8, ...);
        // slot 0 stays unused.
        int ii = (21 * i) % 55;
        _seedArray[ii] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) mk = Add(mk, kMBig);
        mj = _seedArray[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            _seedArray[i] = Sub(_seedArray[i], _seedArray[1 + (i + 30) % 55]);
            if (_seedArray[i] < 0) _seedArray[i] = Add(_seedArray[i], kMBig);
        }
    }
    _inext = 0;
    _inextp = 21;
}

int32_t SubtractiveRandom::NextRaw() {
    if (++_inext >= 56) _inext = 1;
    if (++_inextp >= 56) _inextp = 1;
    int32_t v = Sub(_seedArray[_inext], _seedArray[_inextp]);
    if (v == kMBig) --v;
    if (v < 0) v = Add(v, kMBig);
    _seedArray[_inext] = v;
    return v;
}

double SubtractiveRandom::Sample() { return NextRaw() * (1.0 / kMBig); }

// Takes two draws, size and sign, and shifts -2147483646..2147483646 to 0..4294967292; dividing by
// 4294967293 keeps the result below 1.
double SubtractiveRandom::_sampleForLargeRange() {
    int32_t result = NextRaw();
    bool negative = NextRaw() % 2 == 0;
    double d = negative ? -static_cast<double>(result) : static_cast<double>(result);
    d += INT32_MAX - 1;
    d /= 2.0 * static_cast<uint32_t>(INT32_MAX) - 1;
    return d;
}

int32_t SubtractiveRandom::Range(int32_t min, int32_t max) {
    if (min > max) {
        ZLog::ErrorFormat("RandomUtil.Range failed, min {0} is greater than max {1}", min, max);
        return min;
    }
    // Needs 64 bits: from -2000000000 to 2000000000 the range is 4000000000. Equal bounds still
    // use up a draw.
    int64_t range = static_cast<int64_t>(max) - min;
    if (range <= INT32_MAX) return static_cast<int32_t>(Sample() * static_cast<double>(range)) + min;
    return static_cast<int32_t>(static_cast<int64_t>(_sampleForLargeRange() * static_cast<double>(range)) + min);
}
