// Numbers read from settings, templates and art recipes: "nan", "inf" and values past the
// field's range are refused with one error naming where they stand, and the default holds.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Settings.h"
#include "engine/render/Art.h"
#include "engine/ui/Template.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {

// Settings are shared static state, so they are emptied before and after each test; otherwise a
// "Speed" left here could answer a read in a later test.
class BadNumbersTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        Settings::Clear();
    }
    void TearDown() override { Settings::Clear(); }
};

TEST_F(BadNumbersTest, SettingsRefuseNonNumbersWithOneErrorAndTheDefault) {
    struct Case {
        const char* value;
        bool isFloat;
        double want;  // the default (-7) when refused
    };
    // Values sit on both sides of each type's edge. As floats, 1e39 is past the largest float
    // (about 3.4e38) yet fits a double, 1e999 fits neither, and -1e38 is still accepted. As ints,
    // 2147483647 is the last one taken and 2147483648 the first refused.
    const Case cases[] = {
        {"nan", true, -7},      {"-inf", true, -7},      {"inf", true, -7},   {"1e39", true, -7},
        {"1e999", true, -7},    {"2.5", true, 2.5},      {"-1e38", true, -1e38},
        {"2147483648", false, -7}, {"-2147483649", false, -7}, {"99999999999999999999", false, -7},
        {"nan", false, -7},     {"2147483647", false, 2147483647}, {"-12", false, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Settings::Clear();
        Settings::LoadText(std::string("Speed=") + c.value + "\n", "GameSettings.ini");
        // Capturing starts after the text is loaded, so the one error expected below has to come
        // from the reads. It spans both reads, which makes the count a total for the pair.
        testenv::LogCapture log;
        for (int read = 0; read < 2; ++read) {  // a setting read again logs no more
            if (c.isFloat) {
                EXPECT_FLOAT_EQ(Settings::GetFloat("Speed", -7), static_cast<float>(c.want));
            } else {
                EXPECT_EQ(Settings::GetInt("Speed", -7), static_cast<int>(c.want));
            }
        }
        // The default doubles as the mark of a refusal, so a case whose valid value is -7 cannot
        // be listed here: it would be expected to log an error.
        bool refused = c.want == -7;
        EXPECT_EQ(log.Count(LogLevel::Error), refused ? 1 : 0);
        if (refused) {
            EXPECT_TRUE(log.Contains(std::string("Settings failed, GameSettings.ini: Speed=") + c.value));
        }
    }
    // A flag names the command line.
    char arg0[] = "game", arg1[] = "--ShooterFromGridStardard=nan";
    // Writable arrays are needed because argv holds char*, which a string literal does not convert
    // to.
    char* argv[] = {arg0, arg1};
    Settings::ParseArgs(2, argv);
    testenv::LogCapture log;
    EXPECT_EQ(Settings::GetFloat("ShooterFromGridStardard", 4.5f), 4.5f);
    EXPECT_TRUE(log.Contains("Settings failed, the command line: ShooterFromGridStardard=nan is no number"));
}

TEST_F(BadNumbersTest, TemplateFieldsRefuseNumbersPastTheirType) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Two different refusals meet here. 3000000000 is a whole number but too big for a 32-bit int,
    // so it is out of range; 1e300 and -9.3e18 lie outside even 64-bit integers (the lowest is
    // about -9.22e18) and are reported as not whole.
    const Case cases[] = {
        {R"({"text": {"size": 1e300}})", "text.size: expected a whole number, got 1e+300"},
        {R"({"text": {"size": 3000000000}})", "text.size: the number 3000000000 is out of range"},
        {R"({"text": {"size": -9.3e18}})", "text.size: expected a whole number"},
        {R"({"group": {"alpha": 1e300}})", "group.alpha: the number 1e+300 is out of range"},
        {R"({"size": [1e300, 5]})", "\"size\" must be 2 numbers in range, got [1e+300,5]"},
        {R"({"scale": -1e39})", "\"scale\" must be 2 numbers in range, got -1e+39"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ui::Templates::LoadResult r = ui::Templates::LoadText("T", c.json);
        EXPECT_FALSE(r.ok());
        std::string all;
        // The errors are joined so that a fragment is found whichever entry holds it, and a
        // failure prints them all.
        for (const std::string& e : r.errors) all += e + "\n";
        EXPECT_NE(all.find(c.fragment), std::string::npos) << all;
    }
}

TEST_F(BadNumbersTest, ArtRecipesRefuseSizesAndFieldsOutOfRangeAndKeepTheDefaults) {
    Art::Clear();
    testenv::LogCapture log;
    // Loading succeeds although several recipes hold bad values: each refusal costs only the field
    // concerned. The range recipe spans eight names and ends at the largest signed 64-bit number,
    // where a counter stepped once more after the last name would overflow.
    ASSERT_TRUE(Art::AddRecipes(R"({
        "huge": {"size": 1e30, "layers": []},
        "wide": {"size": [3000000000, 8], "layers": []},
        "zero": {"size": 0, "layers": []},
        "pivot": {"size": 8, "pivot": [1e300, 0], "ppu": 1e300, "border": [1, 2, 3, 1e39], "layers": []},
        "star": {"size": 8, "layers": [{"shape": "star", "points": 1e300}, {"shape": "poly", "sides": -1e300}]},
        "range_{9223372036854775800..9223372036854775807}": {"size": 4, "layers": []}
    })", "bad.json"));
    for (const char* name : {"huge", "wide", "zero"}) {
        SCOPED_TRACE(name);
        SpritePtr s = Art::GetSprite(name);
        // The recipe itself survives its bad size, so the sprite is a real one and not the
        // placeholder.
        EXPECT_FALSE(s->placeholder);
        EXPECT_EQ(s->texture()->width(), 64);  // the default size
    }
    SpritePtr p = Art::GetSprite("pivot");
    EXPECT_EQ(p->pivot().x, 0.5f);
    EXPECT_EQ(p->border().top, 0.0f);
    EXPECT_TRUE(log.Contains("Art: recipe \"huge\" (bad.json): size 1e+30 must be a number or [w, h] of 1..4096"));
    EXPECT_TRUE(log.Contains("Art: recipe \"pivot\" (bad.json): ppu 1e+300 must be"));
    EXPECT_EQ(Art::GetSprite("star")->texture()->PixelAt(0, 0) & 0xff, 0u);  // drawn, nothing overflowed
    EXPECT_TRUE(Art::Has("range_9223372036854775807"));
}

}  // namespace
