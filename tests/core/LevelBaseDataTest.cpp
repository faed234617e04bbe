/*
 * Checks the level index that LevelBaseData reads and what ConfigMgr answers about level counts,
 * gold and drill levels and id ranges. SetUp points the working folder and the package root at
 * fresh temporary folders, so a test begins without an index and writes what it needs. Loading
 * happens at the first lookup and the result is kept, in the fixture's data object as well as in
 * the shared ConfigMgr, so a change to files or group shows only after the matching clear call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;

// The index and gold-level files are read through the desktop working folder (a file there wins
// over the packaged one), so each test gets its own working folder.
class LevelBaseDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        _oldWork = eng::WorkFolder::Root();
        _oldRes = eng::Resources::Root();
        _work = testenv::TempDir("work");
        // An ofstream creates no folders: without Levels, WriteIndex would write nothing and the
        // index would look missing.
        fs::create_directories(_work / "Levels");
        eng::WorkFolder::SetRoot(_work);
        // No packaged index either, unless a test writes one.
        _res = testenv::TempDir("res");
        eng::Resources::SetRoot(_res);
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    }
    void TearDown() override {
        eng::WorkFolder::SetRoot(_oldWork);
        eng::Resources::SetRoot(_oldRes);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next lookup. Opening truncates, so a second call replaces the index.
    void WriteIndex(const std::string& text) { std::ofstream(_work / "Levels" / "ktv_baseinfo.txt") << text; }
    void UseGoldLevelFixtures() {
        const char* fixtures = std::getenv("BG_TEST_FIXTURES");
        ASSERT_NE(fixtures, nullptr);
        fs::copy(fs::path(fixtures) / "goldlevels", _work, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    fs::path _work, _res, _oldWork, _oldRes;
    LevelBaseData data;
};

TEST_F(LevelBaseDataTest, EntriesFollowTheNonEmptyLines) {
    // The blank line takes no level number, so the third line of text becomes entry 2, and the
    // carriage return must not spoil its last part, 5.
    WriteIndex("1,0,1,0\n\n2,1,3,5\r\n");
    testenv::LogCapture log;
    ASSERT_EQ(data.Count(), 2);
    const LevelBaseInfo* second = data.GetInfo(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Level, 2);
    EXPECT_EQ(second->Difficulty, 1);
    EXPECT_EQ(second->CollectType, 3);
    EXPECT_EQ(second->Guide, 5);
    EXPECT_EQ(data.GetInfo(0), nullptr);
    EXPECT_EQ(data.GetInfo(3), nullptr);
    EXPECT_EQ(data.GetInfo(-1), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(LevelBaseDataTest, AMalformedLineStopsTheLoadingAndKeepsEarlierEntries) {
    struct Case {
        const char* text;
        int count;
    };
    const Case cases[] = {
        {"1,0,1,0\n2,0,1,0\n3,0,x,0\n4,0,1,0\n", 2},  // a part that is not a number
        {"1,0,1,0\n2,0,1\n3,0,1,0\n", 1},              // fewer than four parts
        {"1,0,1,0\n2,0,,0\n", 1},                      // an empty part
        {"1,0,1,0\n99999999999,0,1,0\n", 1},           // out of the int range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteIndex(c.text);
        // The list from the previous case still counts as loaded; without Clear the new text would
        // not be read.
        data.Clear();
        testenv::LogCapture log;
        EXPECT_EQ(data.Count(), c.count);
        EXPECT_EQ(data.GetInfo(c.count + 1), nullptr);
        EXPECT_NE(data.GetInfo(c.count), nullptr);
        // Logged once: the list counts as loaded and is not read again.
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("LevelBaseData._checkLoadData exceptioin"));
    }
}

// Unlike a malformed index, a missing one leaves the list unloaded, so the file written after two
// empty lookups is found without Clear.
TEST_F(LevelBaseDataTest, AMissingIndexIsReadAgainOnTheNextLookup) {
    EXPECT_EQ(data.Count(), 0);
    EXPECT_EQ(data.GetInfo(1), nullptr);
    WriteIndex("1,0,1,0\n");
    EXPECT_EQ(data.Count(), 1);
    // Once loaded the list stays until cleared, even when the file changes.
    WriteIndex("1,0,1,0\n2,0,1,0\n");
    EXPECT_EQ(data.Count(), 1);
    data.Clear();
    EXPECT_EQ(data.Count(), 2);
}

TEST_F(LevelBaseDataTest, ConfigMgrForwardsAndBoundsLevelNumbers) {
    ConfigMgr& cfg = ConfigMgr::Instance();
    // No index: no bound, so nothing recorded is cut.
    EXPECT_EQ(cfg.GetLevelNumberLimit(), INT_MAX);
    WriteIndex("1,0,1,0\n2,0,3,0\n3,0,1,0\n");
    cfg.ClearLevelBaseData();
    EXPECT_EQ(cfg.GetLevelCount(), 3);
    // One above the count: winning level 3 of 3 makes 4 the highest level, and that number must
    // still fit.
    EXPECT_EQ(cfg.GetLevelNumberLimit(), 4);
    ASSERT_NE(cfg.GetLevelBaseInfo(2), nullptr);
    EXPECT_EQ(cfg.GetLevelBaseInfo(2)->CollectType, 3);
}

TEST_F(LevelBaseDataTest, TheShippedIndexDescribesEveryLevelInOrder) {
    eng::Resources::SetRoot(_oldRes);
    if (!eng::Resources::Exists("Levels/ktv_baseinfo")) GTEST_SKIP() << "no level index packaged yet";
    testenv::LogCapture log;
    int count = data.Count();
    EXPECT_GT(count, 0);
    // GetInfo goes by position, so comparing it with the number written in the line rules out
    // gaps, repeats and swapped lines.
    for (int level = 1; level <= count; ++level) EXPECT_EQ(data.GetInfo(level)->Level, level);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(LevelBaseDataTest, GoldLevelsFollowTheGroupListThenEveryFiftiethLevel) {
    UseGoldLevelFixtures();
    ConfigMgr& cfg = ConfigMgr::Instance();
    PlayerDataMgr::Instance().AbTestType = 1;
    cfg.SetRefLevelListForTest(1, {30, 80});
    // After the group's last entry the gold levels go on in steps of 50: 80, 130, 180. Ids follow
    // that order from 20001, so 180 is fourth and gets 20004; the next step, 230, already answers
    // 0.
    const std::pair<int, int> want[] = {{30, 20001}, {80, 20002}, {130, 20003}, {180, 20004},
                                        {230, 0},    {1, 0},      {79, 0}};
    for (auto [level, file] : want) EXPECT_EQ(cfg.GetRefLevelId(level), file) << level;
    EXPECT_EQ(cfg.IndexOfRefLevel(80), 1);
    // The index is a zero-based place in the group's own list, so a level reached by the 50 step
    // has an id but no place.
    EXPECT_EQ(cfg.IndexOfRefLevel(130), -1);

    // The group is read when the map is built: a change shows only after ClearLevelReference.
    PlayerDataMgr::Instance().AbTestType = 2;
    EXPECT_EQ(cfg.GetRefLevelId(30), 20001);
    cfg.ClearLevelReference();
    EXPECT_EQ(cfg.GetRefLevelId(30), 0);
}

TEST_F(LevelBaseDataTest, TheShippedConfigurationHasNoGoldOrDrillLevels) {
    UseGoldLevelFixtures();
    ConfigMgr& cfg = ConfigMgr::Instance();
    for (int group : {0, 1, 2, 7}) {
        PlayerDataMgr::Instance().AbTestType = group;
        // Without this the later groups would be answered from the map built for group 0.
        cfg.ClearLevelReference();
        for (int level : {1, 30, 80, 130}) {
            EXPECT_EQ(cfg.GetRefLevelId(level), 0);
            EXPECT_EQ(cfg.IndexOfRefLevel(level), -1);
            EXPECT_EQ(cfg.GetRefLevelId2(level), 0);
        }
    }
    EXPECT_EQ(cfg.GetRefLevelMap(), nullptr);
}

TEST_F(LevelBaseDataTest, TheTestDrillMapAnswersAndOutlivesAClear) {
    ConfigMgr& cfg = ConfigMgr::Instance();
    cfg.SetDrillLevelMapForTest({{4, 30001}, {9, 30002}});
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(cfg.GetRefLevelId2(4), 30001);
        EXPECT_EQ(cfg.GetRefLevelId2(9), 30002);
        EXPECT_EQ(cfg.GetRefLevelId2(5), 0);
        ASSERT_NE(cfg.GetRefLevelMap(), nullptr);
        EXPECT_EQ(cfg.GetRefLevelMap()->size(), 2u);
        cfg.ClearLevelReference();  // as the debug panel's group change does
    }
    // ConfigMgr is shared between tests, so the drill map has to be emptied again; an empty map is
    // reported as null.
    cfg.SetDrillLevelMapForTest({});
    EXPECT_EQ(cfg.GetRefLevelId2(4), 0);
    EXPECT_EQ(cfg.GetRefLevelMap(), nullptr);
}

// Both ends of each range are tried: 20000 is still set 1 and 20001 opens set 2. Numbers below 1
// or above 40000 give 0.
TEST(LevelSetTest, IdsFallIntoThreeSets) {
    const std::pair<int, int> cases[] = {{1, 1},     {20000, 1}, {20001, 2}, {30000, 2}, {30001, 3},
                                         {40000, 3}, {40001, 0}, {0, 0},     {-5, 0}};
    for (auto [id, set] : cases) EXPECT_EQ(ConfigMgr::GetLevelSet(id), set) << id;
}
