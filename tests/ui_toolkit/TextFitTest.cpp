/*
 * Builds one UI tree with a label for each case, runs the misfit search over it once, and checks
 * which labels are reported, in what order and why. The fixture makes the labels alike, with best
 * fit from 20 to 30, so a case differs in its text, rect or a setting changed afterwards. A second
 * search with a smaller share shows that the share decides the tiny label's case.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextFit.h"
#include "engine/ui/Text.h"
#include "tests/ui_toolkit/UiFixture.h"

using namespace eng;
using namespace eng::ui;

class TextFitTest : public uitest::UiTest {
protected:
    void SetUp() override {
        // Must come first: it creates the root that MakeRect falls back on when no parent is
        // given.
        UiTest::SetUp();
        // Skipping here keeps the test body from running, since the expected sizes need real glyph
        // measurements.
        if (!Font::ForLanguage("en")->valid()) GTEST_SKIP() << "no font installed";
    }
    Text* Label(const std::string& name, const char* text, Vec2 pos, Vec2 size, eng::Node* parent = nullptr) {
        auto* t = MakeRect(name, pos, size, parent)->AddComponent<Text>();
        t->setFont(Font::ForLanguage("en"));
        t->setText(text);
        t->setFontSize(30);
        t->setBestFitRange(20, 30);
        t->setBestFit(true);
        return t;
    }
};

TEST_F(TextFitTest, ReportsOnlyTheShownTextsThatDoNotFit) {
    eng::Node* panel = MakeRect("panel", {0, 0}, {600, 600});
    Label("fits", "Play", {0, 200}, {200, 60}, panel);
    Label("spills", "Continue playing now", {0, 100}, {120, 40}, panel)->setWrap(false);
    Label("inactive", "Continue playing now", {0, 0}, {120, 40}, panel)->node()->SetActive(false);
    Label("clear", "Continue playing now", {0, -100}, {120, 40}, panel)->setAlpha(0);
    Label("empty", "", {0, -150}, {10, 10}, panel);
    // A hidden view waits off its screen.
    Label("away", "Continue playing now", {9999, 0}, {120, 40});
    // Best fit from 2 is checked from the readable share of its largest size.
    Text* tiny = Label("tiny", "Continue playing now", {0, -200}, {100, 12}, panel);
    tiny->setBestFitRange(2, 30);
    // Fits its rect, but the rect reaches past the screen's right edge.
    Label("edge", "Play", {350, 300}, {100, 60}, panel);

    std::vector<TextMisfit> misfits = FindTextMisfits();
    // An assert, because the checks below index three entries.
    ASSERT_EQ(misfits.size(), 3u);
    EXPECT_EQ(misfits[0].path, "UI/panel/spills");
    EXPECT_TRUE(misfits[0].overflowX);
    // The share gives 0.4 * 30 = 12, below this label's own minimum, so 20 stands.
    EXPECT_EQ(misfits[0].size, 20);
    EXPECT_EQ(misfits[1].path, "UI/panel/tiny");
    // Here 12 is above the minimum of 2, so the check stops at 12.
    EXPECT_EQ(misfits[1].size, 12);
    EXPECT_EQ(misfits[2].path, "UI/panel/edge");
    EXPECT_TRUE(misfits[2].offScreen);
    EXPECT_FALSE(misfits[2].overflowX || misfits[2].overflowY || misfits[2].cutWord);
    std::string line = DescribeMisfit(misfits[0]);
    EXPECT_NE(line.find("UI/panel/spills\ttoo wide at size 20"), std::string::npos) << line;
    EXPECT_NE(line.find("\"Continue playing now\""), std::string::npos) << line;

    // A smaller share lets the tiny text shrink to fit.
    EXPECT_EQ(FindTextMisfits({0.05f}).size(), 2u);
}
