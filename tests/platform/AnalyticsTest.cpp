/*
 * Checks what the SDKInterface reporting calls leave behind in two places, the game log and a file
 * of JSON lines. The fixture freezes the device clock, so time stamps can be compared as literal
 * text. Log output depends on the ZLog level, file output on the path setting of AnalyticsLog, and
 * the two are tested apart. Property order is part of the expected result in both.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/Settings.h"
#include "platform/AnalyticsLog.h"
#include "platform/SDKInterface.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/TestEnv.h"

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        // The 89 milliseconds must show up as ".089" in the expected texts, so a lost leading zero
        // would fail the tests.
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 3, 4, 5, 6, 7, 89));
    }
    // The "ad_end" properties, deliberately not in alphabetical order.
    static TAProperties AdEnd() {
        return TAProperties{{"ad_duration", 12.5f}, {"view_reason", "Spin"}, {"view_complete", true},
                            {"dungeon_id", 7},      {"grade", -1}};
    }
};

TEST_F(AnalyticsTest, PropertiesPrintAsKeyCommaValueLinesInTheirOrder) {
    EXPECT_EQ(SDKInterface::_propsToText(TAProperties{{"view_reason", "spin"}}), "view_reason,spin\n");
    // One value of each kind. The float 0.1f must print as 0.1 and not with the extra digits it
    // gets when widened to double; false prints as False, and an empty value and an empty text
    // both leave nothing after the comma.
    TAProperties mixed{{"z", 1}, {"a", 0.1f}, {"m", 2.25}, {"flag", false}, {"none", TAValue{}}, {"text", ""}};
    mixed.Set("z", 2);  // replaced in place, keeps its first position
    EXPECT_EQ(SDKInterface::_propsToText(mixed), "z,2\na,0.1\nm,2.25\nflag,False\nnone,\ntext,\n");
    EXPECT_EQ(SDKInterface::_propsToText({}), "");
}

TEST_F(AnalyticsTest, TheGameLogShowsEventsOnlyWithTheLogLevelOn) {
    testenv::LogCapture log;
    SDKInterface::TrackTA("ad_end", AdEnd());
    EXPECT_TRUE(log.lines().empty());

    ZLog::SetLevelEnabled(ZLogLevel::Log, true);
    SDKInterface::TrackTA("ad_end", AdEnd());
    SDKInterface::SetTa({{"last_pay_time", "2026-03-04 05:06:07"}});
    SDKInterface::SetTAOnce({{"first_pay_time", "2026-03-04 05:06:07"}});
    // The first TrackTA ran with the level off, so the three lines come from the three calls after
    // the switch.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].text,
              "2026-03-04 | 05:06:07.089 | ktv_ | Log | SDKInterface.TrackTA, namead_end\n"
              "ad_duration,12.5\nview_reason,Spin\nview_complete,True\ndungeon_id,7\ngrade,-1\n");
    EXPECT_NE(log.lines()[1].text.find("| SDKInterface.SetTa\nlast_pay_time,2026-03-04 05:06:07\n"), std::string::npos);
    EXPECT_NE(log.lines()[2].text.find("| SDKInterface.SetTAOnce\nfirst_pay_time,"), std::string::npos);
}

TEST_F(AnalyticsTest, TheAnalyticsFileHasOneJsonLinePerReportInSendingOrder) {
    testenv::AnalyticsFile file;
    SDKInterface::TrackTA("ad_end", AdEnd());
    SDKInterface::SetTa({{"current_gold", 300}});
    SDKInterface::SetTAOnce({{"first_pay_time", "2026-03-04 05:06:07"}});
    SDKInterface::TrackTA("ad_start", {{"view_reason", "bad \xff text"}});

    auto lines = file.Lines();
    ASSERT_EQ(lines.size(), 4u);
    // Comparing the dumped text pins the key order too: the properties stand as AdEnd lists them,
    // not sorted.
    EXPECT_EQ(lines[0].dump(),
              R"({"time":"2026-03-04 05:06:07.089","type":"track","name":"ad_end","properties":)"
              R"({"ad_duration":12.5,"view_reason":"Spin","view_complete":true,"dungeon_id":7,"grade":-1}})");
    EXPECT_EQ(lines[1].dump(), R"({"time":"2026-03-04 05:06:07.089","type":"user_set","properties":{"current_gold":300}})");
    EXPECT_EQ(lines[2]["type"], "user_set_once");
    // A broken text is written with a replacement character, never dropped or thrown.
    EXPECT_EQ(lines[3]["properties"]["view_reason"], "bad \xEF\xBF\xBD text");
}

TEST_F(AnalyticsTest, AnOffOrUnsafeFileSettingWritesNothing) {
    testenv::AnalyticsFile file;  // a fresh working folder, restored at the end
    auto dir = file.Path().parent_path();
    eng::Settings::Set(AnalyticsLog::kPathSetting, "");
    // With errors shown, the empty log below means that no error was raised, not that one was
    // hidden.
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    testenv::LogCapture log;

    SDKInterface::TrackTA("ad_start", {{"view_reason", "spin"}});  // no setting: no file, no error
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_TRUE(log.lines().empty());

    // One relative path that climbs out of the working folder and one absolute path; both are
    // refused with a logged error.
    for (const char* bad : {"../escape.jsonl", "/tmp/analytics-abs.jsonl"}) {
        eng::Settings::Set(AnalyticsLog::kPathSetting, bad);
        SDKInterface::TrackTA("ad_start", {{"view_reason", "spin"}});
        EXPECT_TRUE(log.Contains("AnalyticsLog.Append failed")) << bad;
        // Cleared so that the second path has to produce its own message.
        log.Clear();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "escape.jsonl"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/analytics-abs.jsonl"));

    eng::Settings::Set(AnalyticsLog::kPathSetting, "logs/analytics.jsonl");  // a sub-folder is made
    SDKInterface::TrackTA("ad_start", {{"view_reason", "spin"}});
    EXPECT_TRUE(std::filesystem::exists(dir / "logs" / "analytics.jsonl"));
}

}  // namespace
