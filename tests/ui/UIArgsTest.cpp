// The open arguments of a screen read by position: the conversions callers rely on, and a
// wrong-typed box answering the default with one error line that names the screen, the index
// and both types.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/LevelDifficulty.h"
#include "match/MatchState.h"
#include "core/ZLog.h"
#include "tests/support/TestEnv.h"
#include "tests/ui/PopupFixture.h"
#include "ui/UIArgs.h"
#include "ui/UILevelView.h"
#include "ui/UIMgr.h"

namespace {

class UIArgsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    }
    // The error lines of UIArg in the capture.
    static std::vector<std::string> ArgErrors(const testenv::LogCapture& log) {
        std::vector<std::string> lines;
        for (const auto& line : log.lines())
            if (line.level == eng::LogLevel::Error && line.text.find("UIArg failed") != std::string::npos)
                lines.push_back(line.text);
        return lines;
    }
};

TEST_F(UIArgsTest, AWrongTypeAnswersTheDefaultWithOneErrorNamingScreenIndexAndTypes) {
    struct Case {
        const char* name;
        std::function<bool()> read;  // true when the default came back
        const char* error;
    };
    const UIArgs level = MakeUIArgs(std::string("12"), 1, LevelDifficulty::Hard);
    const UIArgs empty = {std::any()};
    const Case cases[] = {
        {"a text for the level number", [&] { return UIArg<int>(UIId::Level, level, 0, 1) == 1; },
         "ui Level argument 0 wants int, got string"},
        {"a number for a flag", [&] { return UIArg<bool>(UIId::Level, level, 1, false) == false; },
         "ui Level argument 1 wants bool, got int"},
        {"an enumeration for a number", [&] { return UIArg<int>(UIId::Victory, level, 2, 7) == 7; },
         "ui Victory argument 2 wants int, got LevelDifficulty"},
        {"a list of numbers for the boosters",
         [] {
             const UIArgs sw = MakeUIArgs(false, 3, std::vector<int>{1});
             return UIArg<std::vector<PreGameProp>>("scene Game", sw, 2, {}).empty();
         },
         "scene Game argument 2 wants vector<PreGameProp>, got vector<int>"},
        {"an empty box", [&] { return UIArg<LevelDifficulty>(UIId::Fail, empty, 0) == LevelDifficulty::Normal; },
         "ui Fail argument 0 wants LevelDifficulty, got nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::LogCapture log;
        EXPECT_TRUE(c.read());
        const auto errors = ArgErrors(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("UIArg failed, ") + c.error), std::string::npos) << errors[0];
    }
}

TEST_F(UIArgsTest, ConversionsAndMissingPositionsAreSilent) {
    testenv::LogCapture log;
    const UIArgs args = MakeUIArgs(2, 2.5, 7.9f, std::string("G0"));
    EXPECT_EQ(UIArg<LevelDifficulty>(UIId::Goal, args, 0), LevelDifficulty::VeryHard);  // an int as an enumeration
    EXPECT_FLOAT_EQ(UIArg<float>(UIId::Goal, args, 0), 2.0f);                           // an int as a float
    EXPECT_FLOAT_EQ(UIArg<float>(UIId::Goal, args, 1), 2.5f);                           // a double is boxed as a float
    EXPECT_EQ(UIArg<int>(UIId::Goal, args, 2), 7);                                      // a float as an int
    EXPECT_EQ(UIArg<std::string>(UIId::Goal, args, 3), "G0");
    EXPECT_EQ(UIArg<int>(UIId::Goal, args, 4, 9), 9);  // past the end: the default
    EXPECT_EQ(UIArg<bool>(UIId::Goal, {}, 0, true), true);
    EXPECT_TRUE(ArgErrors(log).empty());
}

// Through the view manager: the short form inside SetArgs names the screen being opened.
class UIArgsOpenTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        Play();
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    }
};

TEST_F(UIArgsOpenTest, AScreenOpenedWithAWrongBoxLogsItAndShowsTheDefault) {
    {
        testenv::LogCapture log;
        ASSERT_TRUE(Mgr().Open(UIId::Level, MakeUIArgs(std::string("12"), false)));
        EXPECT_TRUE(log.Contains("UIArg failed, ui Level argument 0 wants int, got string"));
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
        auto* view = dynamic_cast<UILevelView*>(Mgr().GetCtrl(UIId::Level)->GetView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Level(), 1);
        Mgr().CloseImmediately(UIId::Level);
    }
    testenv::LogCapture log;
    ASSERT_TRUE(Mgr().Open(UIId::Fail, MakeUIArgs(std::string("Hard"))));
    EXPECT_TRUE(log.Contains("UIArg failed, ui Fail argument 0 wants LevelDifficulty, got string"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    // Outside an open the short form has no screen to name.
    log.Clear();
    EXPECT_EQ(UIArg<int>(MakeUIArgs(false), 0, 4), 4);
    EXPECT_TRUE(log.Contains("UIArg failed, ui None argument 0 wants int, got bool"));
}

}  // namespace
