/*
 * Checks ZLog's line format and the bit mask that decides which levels print. The mask is stored
 * through PlayerDataMgr, but a ShowLogType setting can take its place, so the fixture clears the
 * settings before and after each test. A faked device clock makes the time in each line
 * predictable, and LogCapture collects what is printed.
 */
#include <gtest/gtest.h>

#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/DateTime.h"
#include "engine/core/Settings.h"
#include "tests/support/TestEnv.h"

namespace {

class ZLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        eng::Settings::Clear();
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 3, 4, 5, 6, 7, 89));
    }
    void TearDown() override { eng::Settings::Clear(); }
    void WriteOneOfEach() {
        ZLog::Log("plain");
        ZLog::Warn("careful");
        // D3 pads to three digits, so 7 prints as 007.
        ZLog::ErrorFormat("Thing.Do failed, value {0:D3}", 7);
    }
};

TEST_F(ZLogTest, LineFormatIsExact) {
    // Milliseconds are padded to three digits as well: 89 becomes 089.
    EXPECT_EQ(ZLog::FormatLine(eng::DateTime::Make(2026, 3, 4, 5, 6, 7, 89), ZLogLevel::Error, "x"),
              "2026-03-04 | 05:06:07.089 | ktv_ | Error | x");
    EXPECT_EQ(ZLog::FormatLine(eng::DateTime::Make(1999, 12, 31, 23, 59, 59, 999), ZLogLevel::Log, "y"),
              "1999-12-31 | 23:59:59.999 | ktv_ | Log | y");
}

TEST_F(ZLogTest, TheMaskDecidesWhatPrints) {
    struct Case {
        uint32_t mask;
        std::vector<eng::LogLevel> printed;
    };
    // The masks add up bits: 4 is Error, 6 is Error plus Warn's 2, and 0xF turns on every level.
    const Case cases[] = {
        {0, {}},
        {4, {eng::LogLevel::Error}},
        {6, {eng::LogLevel::Warning, eng::LogLevel::Error}},
        {0xF, {eng::LogLevel::Info, eng::LogLevel::Warning, eng::LogLevel::Error}},
    };
    for (const auto& tc : cases) {
        PlayerDataMgr::Instance().SetShowLogType(tc.mask);
        // Made anew for each mask, so lines from the case before are not counted.
        testenv::LogCapture log;
        WriteOneOfEach();
        ASSERT_EQ(log.lines().size(), tc.printed.size()) << "mask " << tc.mask;
        for (size_t i = 0; i < tc.printed.size(); ++i) EXPECT_EQ(log.lines()[i].level, tc.printed[i]);
    }
    // The last mask of the loop, 0xF, is still in force, and the error is written last, so back()
    // is that line.
    testenv::LogCapture log;
    WriteOneOfEach();
    EXPECT_EQ(log.lines().back().text, "2026-03-04 | 05:06:07.089 | ktv_ | Error | Thing.Do failed, value 007");
}

TEST_F(ZLogTest, SwitchesAreStoredInTheMask) {
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    ZLog::SetLevelEnabled(ZLogLevel::Warn, true);
    ZLog::SetLevelEnabled(ZLogLevel::Warn, false);
    // Warn went on and off again, taking the mask from 4 to 6 and back; Error's bit is untouched.
    EXPECT_EQ(PlayerDataMgr::Instance().GetShowLogType(), 4u);
    EXPECT_TRUE(ZLog::IsLevelEnabled(ZLogLevel::Error));
    EXPECT_FALSE(ZLog::IsLevelEnabled(ZLogLevel::Warn));
    EXPECT_STREQ(ZLog::GetLevelName(3), "Exception");
    // Names exist for 0 to 3; a number on either side gives an empty string, not null.
    EXPECT_STREQ(ZLog::GetLevelName(4), "");
    EXPECT_STREQ(ZLog::GetLevelName(-1), "");
}

TEST_F(ZLogTest, TheSettingOverridesTheStoredMaskForTheRun) {
    eng::Settings::LoadText("ShowLogType=4\n");
    testenv::LogCapture log;
    WriteOneOfEach();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Error);

    ZLog::SetLevelEnabled(ZLogLevel::Warn, true);  // the debug switch still acts
    EXPECT_TRUE(ZLog::IsLevelEnabled(ZLogLevel::Warn));
    // The switch builds on the setting's mask, 4 | 2 = 6, and stores the result.
    EXPECT_EQ(PlayerDataMgr::Instance().GetShowLogType(), 6u);
}

TEST_F(ZLogTest, EngineExceptionsAddNothingToTheGameLog) {
    // With every level on, a missing game line cannot be put down to the mask.
    PlayerDataMgr::Instance().SetShowLogType(0xF);
    ZLog::InstallEngineListener();
    testenv::LogCapture log;
    eng::Log::Exception("engine boom", "  at somewhere");
    ASSERT_EQ(log.lines().size(), 1u);  // only the engine's own line
    EXPECT_EQ(log.lines()[0].text, "engine boom");
    // Calls the listener's callback directly, to show that it adds nothing even when it surely
    // runs.
    ZLog::_onEngineLog(eng::LogLevel::Exception, "direct", "stack");
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
