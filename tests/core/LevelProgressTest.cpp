#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Settings.h"
#include "platform/DeviceStandIn.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/LevelIndexFile.h"
#include "tests/support/TestEnv.h"

namespace {

class LevelProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        // The clock is fixed because today's pass count depends on the date; a real clock could
        // cross midnight during a test.
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 5, 6, 10, 0, 0));
        device = &DeviceStandIn::Install();
    }
    PlayerDataMgr& pd() { return PlayerDataMgr::Instance(); }
    // Reads the store directly instead of asking PlayerDataMgr, so a test sees what was written
    // and not a cached value.
    std::string Stored(PlayerDataKey key) { return eng::PrefStore::Get().GetString(ToString(key)); }
    // The native reports of one method, as "a,b" per call.
    std::vector<std::string> Reports(const char* method) {
        std::vector<std::string> out;
        for (const auto& c : device->CallsOf(method)) {
            std::string s;
            for (const auto& a : c.Args) s += (s.empty() ? "" : ",") + std::to_string(std::get<int>(a));
            out.push_back(s);
        }
        return out;
    }
    void PassLevels(int n, int stars) {
        for (int level = 1; level <= n; ++level) pd().SetLevelStars(level, stars);
    }

    testenv::AnalyticsFile analytics;
    DeviceStandIn* device = nullptr;
};

TEST_F(LevelProgressTest, AFreshStoreUnlocksLevelOne) {
    EXPECT_EQ(pd().GetMaxLevel(), 1);
    EXPECT_EQ(pd().GetLevelStars(1), 0);
    EXPECT_EQ(pd().GetLevelStars(0), 0);
    EXPECT_EQ(pd().GetLevelEnterCount(1), 0);
    EXPECT_EQ(pd().GetLevelFailedTimes(-3), 0);
}

TEST_F(LevelProgressTest, PassesKeepTheBestStarsAndCountNewLevelsAndRaisedStars) {
    struct Step {
        int level, stars;
        const char* list;  // LevelStars after the pass
        int maxLevel, todayPass, starCollect;
    };
    // Stars count toward the star box only once the highest level is above 5.
    const Step steps[] = {
        {1, 2, "2", 2, 1, 0},
        {2, 1, "2_1", 3, 2, 0},
        {3, 3, "2_1_3", 4, 3, 0},
        {4, 3, "2_1_3_3", 5, 4, 0},
        {5, 1, "2_1_3_3_1", 6, 5, 1},      // max level 6 after the extension: counted
        {6, 3, "2_1_3_3_1_3", 7, 6, 4},
        {6, 3, "2_1_3_3_1_3", 7, 6, 4},    // an equal replay changes nothing
        {6, 1, "2_1_3_3_1_3", 7, 6, 4},    // a worse one neither
        {2, 3, "2_3_3_3_1_3", 7, 6, 6},    // a better replay raises the entry and the box by 2
        {10, 0, "2_3_3_3_1_3_0_0_0_0", 11, 10, 6},  // skipping ahead adds 0 entries
    };
    for (const auto& s : steps) {
        pd().SetLevelStars(s.level, s.stars);
        SCOPED_TRACE(testing::Message() << "level " << s.level << " stars " << s.stars);
        EXPECT_EQ(Stored(PlayerDataKey::LevelStars), s.list);
        EXPECT_EQ(pd().GetMaxLevel(), s.maxLevel);
        EXPECT_EQ(pd().GetTodayLevelPass(), s.todayPass);
        EXPECT_EQ(pd().GetStarCollect(), s.starCollect);
    }
    EXPECT_EQ(pd().GetLevelStars(2), 3);
    // Level 11 is unlocked but not passed, so it has no entry and reads as 0.
    EXPECT_EQ(pd().GetLevelStars(11), 0);
}

TEST_F(LevelProgressTest, EveryPassIsReportedAndEmptiesTheUsedSeeds) {
    pd().AddUsedSeed(17);
    pd().AddUsedSeed(17);
    pd().AddUsedSeed(4);
    // A repeated seed is stored once, and seeds keep the order in which they were added.
    EXPECT_EQ(Stored(PlayerDataKey::UsedSeed), "17_4");
    pd().SetLevelStars(1, 3);
    EXPECT_FALSE(pd().IsSeedUsed(17));
    EXPECT_EQ(Stored(PlayerDataKey::UsedSeed), "");

    pd().AddUsedSeed(9);
    pd().SetLevelStars(1, 1);  // a replay too
    EXPECT_FALSE(pd().IsSeedUsed(9));

    // The second number is 1 for a pass and not the stars: passes with 3 stars and with 1 star
    // give the same report. SetLevel carries the highest level, still 2 after the replay.
    EXPECT_EQ(Reports("SetUmengWin"), (std::vector<std::string>{"1,1", "1,1"}));
    EXPECT_EQ(Reports("SetLevel"), (std::vector<std::string>{"2", "2"}));
    std::vector<int> dungeons;
    for (auto& l : analytics.Lines())
        if (l["properties"].contains("current_dungeon")) dungeons.push_back(l["properties"]["current_dungeon"]);
    EXPECT_EQ(dungeons, (std::vector<int>{2, 2}));
}

TEST_F(LevelProgressTest, TheDebugUnlockOfLevelTenGivesNineEmptyEntries) {
    // Unlocking level 10 means recording level 9. The gap below is filled with zeros, all nine
    // entries count as passed today, and zero stars leave the star box empty.
    pd().SetLevelStars(9, 0);
    EXPECT_EQ(Stored(PlayerDataKey::LevelStars), "0_0_0_0_0_0_0_0_0");
    EXPECT_EQ(pd().GetMaxLevel(), 10);
    EXPECT_EQ(pd().GetTodayLevelPass(), 9);
    EXPECT_EQ(pd().GetStarCollect(), 0);
}

TEST_F(LevelProgressTest, PassingLevelFiftyAsTheHighestRestoresTheNeutralGrade) {
    testenv::LevelIndexFile index(60);
    // Level 50 has to be the next new level; the grade is restored only when its pass raises the
    // highest level.
    PassLevels(49, 3);
    pd().SetPlayerGrade(2);
    pd().SetChangePlayerGradeFromLevel(true);
    pd().SetLevelStars(50, 3);
    EXPECT_EQ(pd().GetPlayerGrade(), 5);
    EXPECT_EQ(pd().GetServerPlayerGrade(), 5);
    EXPECT_FALSE(pd().GetChangePlayerGradeFromLevel());

    // A replay of level 50 leaves the grade alone.
    pd().SetPlayerGrade(3);
    pd().SetChangePlayerGradeFromLevel(true);
    pd().SetLevelStars(50, 3);
    EXPECT_EQ(pd().GetPlayerGrade(), 3);
    EXPECT_TRUE(pd().GetChangePlayerGradeFromLevel());

    std::vector<int> grades;
    for (auto& l : analytics.Lines())
        if (l["properties"].contains("grade") && l["type"] == "user_set") grades.push_back(l["properties"]["grade"]);
    // 2 and 3 come from the direct sets and 5 from the first pass of level 50; the replay adds
    // none.
    EXPECT_EQ(grades, (std::vector<int>{2, 5, 3})) << "a grade is reported only when it changes";
}

TEST_F(LevelProgressTest, EntriesAndFailuresCountPerLevel) {
    pd().AddLevelFailed(3);
    // A failure on level 3 of an empty list fills levels 1 and 2 with zeros first.
    EXPECT_EQ(Stored(PlayerDataKey::LevelFailedTimes), "0_0_1");
    pd().AddLevelFailed(3);
    pd().AddLevelFailed(1);
    EXPECT_EQ(Stored(PlayerDataKey::LevelFailedTimes), "1_0_2");
    EXPECT_EQ(pd().GetLevelFailedTimes(3), 2);
    EXPECT_EQ(Reports("SetUmengWin"), (std::vector<std::string>{"3,0", "3,0", "1,0"}));

    pd().AddLevelEnter(2);
    pd().AddLevelEnter(2);
    EXPECT_EQ(Stored(PlayerDataKey::LevelEnter), "0_2");
    EXPECT_EQ(pd().GetLevelEnterCount(2), 2);
    EXPECT_EQ(pd().GetMaxLevel(), 1) << "failures and entries unlock nothing";
}

TEST_F(LevelProgressTest, LevelsOutsideOneToTheBoundAreNotRecorded) {
    testenv::LogCapture logs;
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    testenv::LevelIndexFile index(40);
    ASSERT_EQ(PlayerDataMgr::MaxRecordableLevel(), 41) << "the level after the last one";
    // 0 and -4 are dropped silently. The other three numbers are above 41 and are refused by three
    // calls each, which makes the 9 errors. No key is created, not even for an empty list.
    for (int level : {0, -4, 42, PlayerDataMgr::kMaxLevelNumber + 1, 2000000000}) {
        pd().SetLevelStars(level, 3);
        pd().AddLevelEnter(level);
        pd().AddLevelFailed(level);
    }
    EXPECT_EQ(pd().GetMaxLevel(), 1);
    EXPECT_FALSE(pd().HasKey(PlayerDataKey::LevelStars));
    EXPECT_FALSE(pd().HasKey(PlayerDataKey::LevelEnter));
    EXPECT_FALSE(pd().HasKey(PlayerDataKey::LevelFailedTimes));
    EXPECT_TRUE(device->CallsOf("SetUmengWin").empty());
    EXPECT_TRUE(logs.Contains("PlayerDataMgr.SetLevelStars failed, level 2000000000 is above 41"));
    EXPECT_EQ(logs.Count(eng::LogLevel::Error), 9) << "only the numbers past the bound are logged";

    // The bound itself is a level like any other.
    pd().AddLevelEnter(41);
    EXPECT_EQ(pd().GetLevelEnterCount(41), 1);

    // A gold- or drill-level id counts only while its file exists, and never as a pass.
    const std::pair<int, const char*> files[] = {{20001, "gold"}, {30001, "drill"}};
    for (auto [id, kind] : files) {
        SCOPED_TRACE(id);
        logs.Clear();
        pd().AddLevelEnter(id);
        pd().AddLevelFailed(id);
        EXPECT_EQ(pd().GetLevelEnterCount(id), 0);
        EXPECT_TRUE(logs.Contains(Fmt("PlayerDataMgr.AddLevelFailed failed, {0} level {1} has no level file", kind, id)));
        std::filesystem::create_directories(eng::WorkFolder::Root() / "Levels");
        std::ofstream(eng::WorkFolder::Root() / "Levels" / Fmt("ktv_{0}.json", id)) << "{}";
        // The refusals above were logged as errors, so the capture is emptied before checking that
        // the accepted entry logs none.
        logs.Clear();
        pd().AddLevelEnter(id);
        EXPECT_EQ(pd().GetLevelEnterCount(id), 1);
        EXPECT_EQ(logs.Count(eng::LogLevel::Error), 0);
        pd().SetLevelStars(id, 3);
        EXPECT_TRUE(logs.Contains(Fmt("PlayerDataMgr.SetLevelStars failed, level {0} is above 41", id)));
        EXPECT_EQ(pd().GetMaxLevel(), 1);
    }
}

TEST_F(LevelProgressTest, GoldAndDrillLevelsAreKeptOnce) {
    pd().MarkGoldLevel(20001, 350);
    pd().MarkGoldLevel(20001, 0);  // no coins keep the waiting ones
    pd().MarkGoldLevel(0, 99);     // ignored
    EXPECT_TRUE(pd().IsGoldLevelDone(20001));
    EXPECT_EQ(Stored(PlayerDataKey::GoldLevel), "20001");
    EXPECT_EQ(pd().GetGoldLevelGold(), 350);

    pd().AddGameLevel(7);
    pd().AddGameLevel(7);
    pd().AddGameLevel(0);
    EXPECT_TRUE(pd().HasGameLevel(7));
    EXPECT_EQ(Stored(PlayerDataKey::GameLevel), "7");
}

// The store commits every set: a process killed right after a level result keeps it.
TEST_F(LevelProgressTest, AResultSurvivesAKillRightAfterIt) {
    // The child records results and kills itself, then the parent opens the same file as a new run
    // would.
    auto file = testenv::TempDir("kill") / "prefs.db";
    eng::PrefStore::CloseProcessStore();  // no open database crosses the fork
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        eng::PrefStore::OpenAt(file);
        auto& data = PlayerDataMgr::Instance();
        data.AddLevelEnter(1);
        data.SetLevelStars(1, 3);
        data.AddLevelEnter(2);
        data.AddLevelFailed(2);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to write anything late:
        // what the parent finds was committed by the calls themselves.
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Makes sure the child died by its own SIGKILL. Had it crashed or exited earlier, the values
    // below would describe an unfinished run.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    testenv::ResetEngine();  // a new run: fresh caches over the killed run's file
    eng::PrefStore::OpenAt(file);
    // The pass of level 1 unlocked level 2, and the failure there unlocked nothing more.
    EXPECT_EQ(pd().GetMaxLevel(), 2);
    EXPECT_EQ(pd().GetLevelStars(1), 3);
    EXPECT_EQ(pd().GetTodayLevelPass(), 1);
    EXPECT_EQ(pd().GetLevelEnterCount(2), 1);
    EXPECT_EQ(pd().GetLevelFailedTimes(2), 1);
}

}  // namespace
