/*
 * Pins the random numbers to fixed sequences, so that a given seed gives the same draws on every
 * platform. RandomUtil keeps two static streams, both seeded by SetSeed; Range draws from the
 * first and Range2 from the second. Because that state is shared, a test must call SetSeed right
 * before the draws it compares.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "core/RandomUtil.h"
#include "core/SubtractiveRandom.h"
#include "tests/support/TestEnv.h"

namespace {

class RandomUtilTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
    // Takes the range function as a pointer, so the same loop can draw from either stream. Values
    // run from 0 up to but not including max.
    static std::vector<int> Draw(int n, int (*range)(int, int) = &RandomUtil::Range, int max = 100) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(range(0, max));
        return out;
    }
};

TEST_F(RandomUtilTest, FirstRawValuesMatchTheReferenceGenerator) {
    // Each line builds its own generator, so both numbers are the first draw after seeding. They
    // check the algorithm itself, before any scaling to a range.
    EXPECT_EQ(SubtractiveRandom(0).NextRaw(), 1559595546);
    EXPECT_EQ(SubtractiveRandom(1).NextRaw(), 534011718);
}

TEST_F(RandomUtilTest, GoldenDrawsOfBothStreams) {
    struct Case {
        int seed;
        std::vector<int> stream1;
    };
    const Case cases[] = {
        {5, {33, 28, 26, 62, 46, 92, 14, 95}},
        {42, {66, 14, 12, 52, 16, 26, 72, 51}},
        {12345, {6, 7, 77, 51, 79, 82, 16, 73}},
        {INT_MAX, {72, 81, 76, 55, 20, 55, 90, 44}},
    };
    for (const auto& tc : cases) {
        // Seeding starts the sequence over, so a row does not depend on how many numbers the row
        // before used up.
        RandomUtil::SetSeed(tc.seed);
        EXPECT_EQ(RandomUtil::GetSeed(), tc.seed);
        EXPECT_EQ(Draw(8), tc.stream1) << "seed " << tc.seed;
    }
    RandomUtil::SetSeed(5);  // stream 2 is seeded with 15
    EXPECT_EQ(Draw(6, &RandomUtil::Range2), (std::vector<int>{56, 21, 25, 75, 97, 66}));
    RandomUtil::SetSeed(INT_MAX);  // seed + 10 wraps around
    EXPECT_EQ(Draw(4, &RandomUtil::Range2), (std::vector<int>{54, 46, 17, 85}));
    RandomUtil::SetSeed(5);  // a range wider than 31 bits draws twice per value
    EXPECT_EQ(RandomUtil::Range(INT_MIN, INT_MAX), 726643699);
    EXPECT_EQ(RandomUtil::Range(INT_MIN, INT_MAX), 564707972);
    EXPECT_EQ(RandomUtil::Range(INT_MIN, INT_MAX), -995276752);
}

TEST_F(RandomUtilTest, TheSecondStreamNeverShiftsTheFirst) {
    RandomUtil::SetSeed(5);
    std::vector<int> alone = Draw(20);
    RandomUtil::SetSeed(5);
    std::vector<int> mixed;
    // Two extra draws from the second stream follow every draw from the first. With one shared
    // state, the mixed list would leave the other after its first number.
    for (int i = 0; i < 20; ++i) {
        mixed.push_back(RandomUtil::Range(0, 100));
        RandomUtil::Range2(0, 100);
        RandomUtil::Range2(0, 7);
    }
    EXPECT_EQ(mixed, alone);
}

TEST_F(RandomUtilTest, EdgesOfRangesAndSeeds) {
    RandomUtil::SetSeed(9);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(RandomUtil::Range(3, 3), 3);
        // The upper bound is exclusive, so 0 is the only result of Range(0, 1). The one exception
        // is an empty range, where Range(3, 3) gives back 3.
        EXPECT_EQ(RandomUtil::Range(0, 1), 0);
    }
    // Zero and negative seeds are not kept as given when negative: GetSeed must report a value of
    // 0 or more for both, so -5 cannot come back as -5.
    for (int seed : {0, -5}) {
        RandomUtil::SetSeed(seed);
        EXPECT_GE(RandomUtil::GetSeed(), 0) << seed;
    }
    PlayerDataMgr::Instance().SetShowLogType(4);
    testenv::LogCapture log;
    // A reversed range does not throw or swap its ends; it logs an error and returns min.
    EXPECT_EQ(RandomUtil::Range(5, 2), 5);
    EXPECT_TRUE(log.Contains("RandomUtil.Range failed, min 5 is greater than max 2"));
}

}  // namespace
