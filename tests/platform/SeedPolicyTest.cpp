/*
 * Checks how a level's random seed is chosen from a JSON policy keyed by country, level and
 * failure count. A local policy is read from the work folder, a remote one from the settings is
 * merged over it, and GetLevelSeed then combines the result with the player's progress, failures
 * and used seeds. A seed of 0 means that the policy has nothing to offer. Device country and
 * remote policy both live in eng::Settings, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include "core/ResRef.h"
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "platform/SDKInterface.h"
#include "tests/platform/PlatformRig.h"

namespace {

// Level 12 of every country: seeds 5 and 6 from the first attempt on, 9 from three failures on;
// level 20 of every country: seed 4; Brazil's own level 12: seed 77.
constexpr const char* kPolicy =
    R"({"country":[{"country":"other","data":[{"level":12,"data":[{"times":0,"seeds":[5,6]},{"times":3,"seeds":[9]}]},)"
    R"({"level":20,"data":[{"times":0,"seeds":[4]}]}]},)"
    R"({"country":"br","data":[{"level":12,"data":[{"times":0,"seeds":[77]}]}]},)"
    R"({"country":"DE","data":[{"level":12,"data":[{"times":0,"seeds":[88]}]}]}]})";

class SeedPolicyTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    // The root must be redirected and the Levels folder created before LocalPolicy writes its file
    // there.
    void SetUp() override {
        Boot(false);
        eng::Settings::Clear();
        auto work = testenv::TempDir("seed");
        eng::WorkFolder::SetRoot(work);
        eng::WorkFolder::CreateFolder("Levels");
    }
    void TearDown() override { eng::Settings::Clear(); }
    // Goes through the real file and loader, so a second call exercises reloading over a policy
    // already held. A failed write is recorded as fatal but, as with any gtest ASSERT in a helper,
    // returns only from here.
    void LocalPolicy(const std::string& text) {
        ASSERT_TRUE(eng::WorkFolder::WriteTextAtomic("Levels/ktv_seed.json", text));
        SDKInterface::GetLocalRandomSeedPolocyData();
    }
    PlayerDataMgr& pd() { return PlayerDataMgr::Instance(); }
    int Seed(int level) { return SDKInterface::GetLevelSeed(level); }
};

TEST_F(SeedPolicyTest, EachAttemptAtTheHighestLevelTakesTheNextUnusedSeedOfItsFailureCount) {
    LocalPolicy(kPolicy);
    UnlockTo(12);
    EXPECT_EQ(Seed(12), 5);
    // Asking for a seed does not use it up; only AddUsedSeed does. With 5 used the entry for 0
    // failures yields 6, and with both used it yields 0.
    pd().AddUsedSeed(5);
    EXPECT_EQ(Seed(12), 6);
    pd().AddUsedSeed(6);
    EXPECT_EQ(Seed(12), 0);
    // Three failures reach the entry with times 3, whose seed 9 is still unused.
    for (int i = 0; i < 3; ++i) pd().AddLevelFailed(12);
    EXPECT_EQ(Seed(12), 9);
    EXPECT_EQ(Seed(11), 0);  // passed already
    EXPECT_EQ(Seed(20), 0);  // not reached yet
}

TEST_F(SeedPolicyTest, TheOwnCountryWinsOverOtherAndMatchesExactly) {
    LocalPolicy(kPolicy);
    UnlockTo(12);
    struct Case {
        const char* country;
        int seed;
    };
    // The device's code is matched in lower case against the policy's code as written: "BR" finds
    // "br" and gets 77, while "de" misses "DE" and falls back to the 5 of "other" instead of 88.
    for (const Case& c : {Case{"BR", 77}, Case{"us", 5}, Case{"de", 5}}) {
        eng::Settings::Set("DeviceCountry", c.country);
        EXPECT_EQ(Seed(12), c.seed) << c.country;
    }
    // Without an "other" entry a country of its own is needed.
    LocalPolicy(R"({"country":[{"country":"br","data":[{"level":12,"data":[{"times":0,"seeds":[77]}]}]}]})");
    eng::Settings::Set("DeviceCountry", "us");
    EXPECT_EQ(Seed(12), 0);
}

TEST_F(SeedPolicyTest, TheRemotePolicyAddsAndReplacesLevelsAndMergingAgainChangesNothing) {
    LocalPolicy(kPolicy);
    eng::Settings::Set("DeviceOnlineParam.random_seed_polocy",
                       R"({"country":[{"country":"other","data":[{"level":12,"data":[{"times":1,"seeds":[31]}]}]},)"
                       R"({"country":"fr","data":[{"level":3,"data":[{"times":0,"seeds":[8]}]}]}]})");
    SDKInterface::GetRandomSeedPolocyData();
    // A copy, not a reference, since the second merge works on the held policy and the comparison
    // needs its earlier state.
    RandomSeedData once = *SDKInterface::GetSeedPolicy();
    SDKInterface::GetRandomSeedPolocyData();
    EXPECT_EQ(*SDKInterface::GetSeedPolicy(), once);

    const auto& other = once.country[0];
    ASSERT_EQ(other.country, "other");
    ASSERT_EQ(other.data.size(), 2u);
    // Merging works per level: both old entries of level 12, times 0 and times 3, give way to the
    // single remote one.
    EXPECT_EQ(other.data[0].data, (std::vector<RandomSeedLevelTimesData>{{1, {31}}}));  // replaced whole
    EXPECT_EQ(other.data[1].level, 20);                                                // untouched
    EXPECT_EQ(other.data[1].data, (std::vector<RandomSeedLevelTimesData>{{0, {4}}}));
    // other, br and DE keep their places and the new fr is appended as the fourth.
    ASSERT_EQ(once.country.size(), 4u);
    EXPECT_EQ(once.country[3].country, "fr");

    // With no local policy the remote one becomes the policy.
    Boot(false);
    eng::Settings::Set("DeviceOnlineParam.random_seed_polocy", kPolicy);
    // Boot has dropped the earlier policy, and the setting alone loads nothing until it is asked
    // for.
    EXPECT_EQ(SDKInterface::GetSeedPolicy(), nullptr);
    SDKInterface::GetRandomSeedPolocyData();
    ASSERT_NE(SDKInterface::GetSeedPolicy(), nullptr);
    EXPECT_EQ(*SDKInterface::GetSeedPolicy(), *RandomSeedData::Parse(kPolicy));
}

TEST_F(SeedPolicyTest, UnreadablePoliciesAreLoggedAndChangeNothing) {
    testenv::LogCapture log;
    LocalPolicy(kPolicy);
    // The level is a string here, not an integer. The whole text is refused and the message names
    // the path to the bad value.
    LocalPolicy(R"({"country":[{"country":"other","data":[{"level":"12"}]}]})");
    EXPECT_TRUE(log.Contains("GetLocalRandomSeedPolocyData failed, msg:policy.country[0].data[0].level is no integer"));
    eng::Settings::Set("DeviceOnlineParam.random_seed_polocy", "{\"country\":[");
    SDKInterface::GetRandomSeedPolocyData();
    EXPECT_TRUE(log.Contains("GetRandomSeedPolocyData failed, msg:the text is no JSON"));
    // Neither the bad local file nor the cut-off remote text has disturbed the policy loaded
    // first.
    EXPECT_EQ(*SDKInterface::GetSeedPolicy(), *RandomSeedData::Parse(kPolicy));

    // Missing arrays and null entries read as empty.
    auto sparse = RandomSeedData::Parse(R"({"country":[null,{"country":"other"},{"country":"x","data":[{"level":3}]}]})");
    ASSERT_TRUE(sparse);
    // Three entries go in and two come out: the null one is dropped, not kept as an empty country.
    ASSERT_EQ(sparse->country.size(), 2u);
    EXPECT_TRUE(sparse->country[0].data.empty());
    EXPECT_TRUE(sparse->country[1].data[0].data.empty());
}

TEST_F(SeedPolicyTest, TheWrittenFormReadsBackAndTheShippedPolicyLoads) {
    auto policy = RandomSeedData::Parse(kPolicy);
    ASSERT_TRUE(policy);
    // An exact text comparison, so kPolicy has to stay in the writer's own form, with its key
    // order and no spaces.
    EXPECT_EQ(policy->ToJson(), kPolicy);

    // With no file in the work folder the loader falls back to the shipped text. That text ends in
    // a newline which ToJson does not write, hence the one added below.
    eng::WorkFolder::Remove("Levels/ktv_seed.json");
    SDKInterface::GetLocalRandomSeedPolocyData();
    ASSERT_NE(SDKInterface::GetSeedPolicy(), nullptr);
    EXPECT_EQ(SDKInterface::GetSeedPolicy()->ToJson() + "\n", ResRef::LoadSeedText(false));
}

}  // namespace
