/*
 * Checks font choice, glyph lookup, layout, best fit and drawn text against the fonts installed on
 * the machine, and skips where a needed font is absent. Expected sizes mostly come from
 * MeasureText instead of fixed pixel counts, and BestFitSize, LayoutText and CheckTextFit have to
 * agree with it. The fixture resets the engine before a test body, so font families made by one
 * test do not reach the next. Drawn text is checked by collecting a frame without and then with a
 * mesh modifier and comparing the vertices.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/render/Draw.h"
#include "engine/render/Text.h"
#include "tests/support/TestEnv.h"

using namespace eng;

class TextTest : public ::testing::Test {
protected:
    // The reset comes first because the font check already makes the English family in the fresh
    // registry. A skip here also keeps the test body from running, so the tests use that font
    // without checking it again.
    void SetUp() override {
        testenv::ResetEngine();
        if (!Font::ForLanguage("en")->valid()) GTEST_SKIP() << "no font installed";
    }
    // Union of the glyph rectangles, grown from an inside-out start so that the first glyph sets
    // all four edges. Callers need at least one glyph: with none, the width comes out as -2e9 and
    // the edges mean nothing.
    static Rect Ink(const TextLayout& l) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& g : l.glyphs) {
            x0 = std::min(x0, g.rect.x);
            y0 = std::min(y0, g.rect.y);
            x1 = std::max(x1, g.rect.xMax());
            y1 = std::max(y1, g.rect.yMax());
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(TextTest, EachLanguageGetsItsFontFace) {
    struct Case { const char* lang; const char* family; } cases[] = {
        {"en", "DejaVu Sans"}, {"ru", "DejaVu Sans"}, {"zh-Hans", "Noto Sans CJK SC"},
        {"TraditionalChinese", "Noto Sans CJK TC"}, {"ja", "Noto Sans CJK JP"}, {"ko", "Noto Sans CJK KR"}};
    for (const Case& c : cases) {
        FontPtr f = Font::ForLanguage(c.lang);
        // rfind with position 0 can match at the start alone, so this means "starts with". Another
        // face answering for a Noto family shows that the CJK fonts are absent, and the skip then
        // ends the whole test, fallback checks included.
        if (std::string(c.family).rfind("Noto", 0) == 0 && f->name().rfind("Noto", 0) != 0)
            GTEST_SKIP() << "fonts-noto-cjk not installed";
        EXPECT_EQ(f->name(), c.family) << c.lang;
    }
    // Latin text keeps its face; a CJK character in it comes from the fallback face.
    FontPtr en = Font::ForLanguage("en");
    // Face 0 is the family's own face, which has Cyrillic as well as Latin; face 1 is the fallback
    // that lends the Chinese character.
    EXPECT_EQ(en->Glyph(U'Ж', 32, false).faceIndex, 0);
    const GlyphInfo& han = en->Glyph(U'泡', 32, true);
    EXPECT_EQ(han.faceIndex, 1);
    EXPECT_GT(han.w, 10);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    struct Case { const char* text; const char* lang; Vec2 box; bool wrap; } cases[] = {
        {"Pop all the bubbles before you run out of moves!", "en", {300, 120}, true},
        {"Лопай все пузыри, пока не кончились ходы!", "ru", {260, 160}, true},
        {"バブルを全部割ろう！もう一度挑戦しますか？", "ja", {200, 90}, true},
        {"Score 123456", "en", {180, 60}, false},
    };
    for (const Case& c : cases) {
        TextStyle s;
        s.font = Font::ForLanguage(c.lang);
        s.wrap = c.wrap;
        s.bestFit = true;
        s.minSize = 8;
        s.maxSize = 80;
        int best = BestFitSize(c.text, s, c.box);
        // The answer has to lie strictly between the limits, so that the box decided it and not a
        // clamp. At maxSize the probe of best + 1 below would say nothing about the search.
        ASSERT_GT(best, s.minSize) << c.text;
        ASSERT_LT(best, s.maxSize) << c.text;
        // Measures apart from the search under test. A wrap width of 0 leaves the line unbroken,
        // so the score text is held against the box by its full width.
        auto fits = [&](int px) {
            Vec2 m = MeasureText(c.text, *s.font, px, c.wrap ? c.box.x : 0);
            return m.x <= c.box.x && m.y <= c.box.y;
        };
        EXPECT_TRUE(fits(best)) << c.text;
        // Fitting at best and failing one pixel above it pins the boundary: an answer of 24 would
        // need 24 to fit and 25 not to.
        EXPECT_FALSE(fits(best + 1)) << c.text;
        TextLayout l = LayoutText(c.text, s, {0, 0, c.box.x, c.box.y});
        EXPECT_EQ(l.size, best);
        EXPECT_TRUE(l.fits);
    }
    // Nothing fits: the smallest size, reported as not fitting.
    TextStyle s;
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 20;
    // A box 5 high is lower than a line of size 10, so even minSize spills and the search has to
    // fall back to it.
    TextLayout l = LayoutText("A long line that cannot fit", s, {0, 0, 20, 5});
    EXPECT_EQ(l.size, 10);
    EXPECT_FALSE(l.fits);
}

TEST_F(TextTest, WrapsAtWordsAndBetweenChineseCharactersWithinTheWidth) {
    TextStyle s;
    s.size = 30;
    s.alignment = TextAnchor::UpperLeft;
    // At size 30 a full-width character advances about 30, so 130 holds four (120) but not five
    // (150), and eight characters make two lines. The 1000 wide case has room to spare, so its
    // second line comes from the newline alone.
    struct Case { const char* text; const char* lang; float width; int lines; } cases[] = {
        {"one two three", "en", 90, 3},
        {"first line\nsecond", "en", 1000, 2},
        {"泡泡泡泡泡泡泡泡", "zh-Hans", 130, 2},
    };
    for (const Case& c : cases) {
        s.font = Font::ForLanguage(c.lang);
        TextLayout l = LayoutText(c.text, s, {0, 0, c.width, 400});
        EXPECT_EQ(l.lineCount, c.lines) << c.text;
        // Half a pixel is allowed for rounding of glyph edges.
        EXPECT_LE(Ink(l).xMax(), c.width + 0.5f) << c.text;
    }
    // Korean breaks at spaces only: a box that ends inside a word moves the whole word down.
    s.font = Font::ForLanguage("ko");
    float width = MeasureText("같은 색 버", *s.font, s.size).x + 1;
    TextLayout ko = LayoutText("같은 색 버블을", s, {0, 0, width, 400});
    ASSERT_EQ(ko.lineCount, 2);
    for (const TextGlyph& g : ko.glyphs)
        if (g.line == 1) {
            EXPECT_EQ(g.ch, U'버');
            break;
        }
}

TEST_F(TextTest, AlignmentPlacesTheBlockAtTheAnchor) {
    TextStyle s;
    s.size = 24;
    s.wrap = false;
    Rect box{-100, -50, 200, 100};
    // The nine anchors run row by row from the upper left, so a % 3 is the column and a / 3 the
    // row. For a = 5 that gives h = 2 and v = 1: right edge, middle row.
    for (int a = 0; a < 9; ++a) {
        s.alignment = static_cast<TextAnchor>(a);
        TextLayout l = LayoutText("Hello", s, box);
        Rect ink = Ink(l);
        int h = a % 3, v = a / 3;
        float tol = 4;
        if (h == 0) { EXPECT_NEAR(ink.x, box.x, tol) << a; }
        if (h == 1) { EXPECT_NEAR(ink.center().x, box.center().x, tol) << a; }
        if (h == 2) { EXPECT_NEAR(ink.xMax(), box.xMax(), tol) << a; }
        // Lines are placed by their line box (ascent and descent), not by ink.
        if (v == 0) { EXPECT_GT(ink.yMax(), box.yMax() - 12) << a; }
        // Y grows upwards here: the top row is compared with yMax and the bottom row with y. The
        // slack is wider than for x because the ink of "Hello" does not fill the ascent and
        // descent of its line box.
        if (v == 1) { EXPECT_NEAR(ink.center().y, box.center().y, 8) << a; }
        if (v == 2) { EXPECT_LT(ink.y, box.y + 12) << a; }
        EXPECT_LE(ink.yMax(), box.yMax() + 0.5f) << a;
        EXPECT_GE(ink.y, box.y - 0.5f) << a;
    }
}

namespace {
// Shifts every vertex: stands for an outline or shadow effect.
class Shift : public MeshModifier {
public:
    // Shows that the modifier was really run; equal vertex counts alone would not.
    int calls = 0;
    void ModifyMesh(Mesh& m) override {
        ++calls;
        for (Vertex& v : m.vertices) v.pos.x += 100;
    }
};
}  // namespace

TEST_F(TextTest, TextIsGlyphQuadsThatMeshModifiersCanEdit) {
    Node* n = Node::Create("label");
    auto* t = n->AddComponent<TextRenderer>();
    t->designSpace = true;
    t->unitsPerPixel = 1;
    t->size = {300, 60};
    t->text = "Hi 泡";
    DrawList plain;
    // This frame is collected before Shift is added, so it is the baseline for the vertices of the
    // second one.
    CollectFrame(plain);
    size_t quads = 0;
    // A quad is two triangles, hence six indices. The count is summed over commands because glyphs
    // may be spread over several of them.
    for (auto& c : plain.commands()) quads += c.indexCount / 6;
    EXPECT_EQ(quads, 3u);  // the blank has no quad
    auto* shift = n->AddComponent<Shift>();
    DrawList shifted;
    CollectFrame(shifted);
    EXPECT_GE(shift->calls, 1);
    // Must hold before the first vertices are compared, and shows that the modifier moved vertices
    // without adding or dropping any.
    ASSERT_EQ(shifted.vertices().size(), plain.vertices().size());
    // 100 design points are 100 screen pixels at the default output size.
    EXPECT_NEAR(shifted.vertices()[0].pos.x - plain.vertices()[0].pos.x, 100.0f, 0.01f);
}

namespace {
// Open files of this process whose path holds the fragment.
int OpenFilesNamed(const std::string& fragment) {
    int n = 0;
    std::error_code ec;
    // Linux lists a process's open descriptors here as symbolic links to their files. If the
    // directory cannot be opened, the error code makes the loop empty and the count 0.
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code link;
        // A link that can no longer be read gives an empty path, which does not match the fragment
        // and is not counted.
        if (std::filesystem::read_symlink(fd.path(), link).string().find(fragment) != std::string::npos) ++n;
    }
    return n;
}
}  // namespace

TEST_F(TextTest, ACjkFamilyOpensItsCollectionAtItsFirstUse) {
    const std::string collection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!std::filesystem::exists(collection)) GTEST_SKIP() << "fonts-noto-cjk not installed";
    // Compared as a difference, because the collection may already be open in this process for
    // another reason.
    const int before = OpenFilesNamed("NotoSansCJK");
    FontPtr ja = Font::ForLanguage("ja");
    EXPECT_EQ(OpenFilesNamed("NotoSansCJK"), before) << "named by a screen, not yet used";
    // First used: the same face, metrics and glyphs as the collection's face opened at once.
    const int height = ja->LineHeight(28);
    EXPECT_EQ(ja->name(), "Noto Sans CJK JP");
    FontPtr direct = Font::Open(ja->path(), ja->faceIndex());
    ASSERT_TRUE(direct);
    EXPECT_EQ(height, direct->LineHeight(28));
    EXPECT_EQ(ja->Glyph(U'泡', 28, false).advance, direct->Glyph(U'泡', 28, false).advance);
    EXPECT_EQ(ja->Glyph(U'A', 28, false).faceIndex, 0) << "the collection has Latin letters";

    // A collection that does not open: the family is its Latin font, with one logged error.
    const std::filesystem::path broken = std::filesystem::temp_directory_path() / "TextTest-broken.ttc";
    { std::ofstream(broken) << "not a font"; }
    // The path has to be set before the next ForLanguage makes its family, and the reset is needed
    // because the registry would otherwise return the one already made.
    Settings::Set("font_cjk", broken.string());
    testenv::ResetEngine();  // the registry forgets the families made so far
    testenv::LogCapture log;
    FontPtr ko = Font::ForLanguage("ko");
    FontPtr en = Font::ForLanguage("en");
    EXPECT_TRUE(ko->valid());
    EXPECT_EQ(ko->name(), en->name());
    EXPECT_EQ(ko->LineHeight(28), en->LineHeight(28));
    EXPECT_EQ(ko->Glyph(U'W', 28, false).advance, en->Glyph(U'W', 28, false).advance);
    // One error for several uses of the family: the failed open is remembered and not tried again
    // at every call.
    EXPECT_EQ(log.Count("Font.Open failed"), 1);
    // The setting outlives ResetEngine, as the steps above rely on, so it is pointed at the real
    // collection again for later tests.
    Settings::Set("font_cjk", collection);
    std::filesystem::remove(broken);
}

TEST_F(TextTest, FitCheckTakesTheSmallestSizeAndNamesWhatSpills) {
    FontPtr en = Font::ForLanguage("en");
    // Measured at 20, the size the cut case is forced to by its floor, so half of it is too narrow
    // for the word whatever the font.
    float word = MeasureText("Einstellungen", *en, 20).x;
    struct Case {
        const char* name;
        const char* text;
        bool wrap, bestFit;
        Vec2 box;
        // With best fit the checked size is the larger of minSize 10 and the floor, capped at
        // maxSize 20: floor 0 gives 10, 16 gives 16, 90 gives 20. Without best fit the style's own
        // size counts, here the default of 32.
        int floor, size;
        bool x, y, cut;
    } cases[] = {
        {"fits at its minimum", "Play", true, true, {120, 40}, 0, 10, false, false, false},
        {"one line too long", "A long line that cannot fit", false, true, {60, 40}, 0, 10, true, false, false},
        {"wrapped too tall", "one two three four five six seven", true, true, {70, 20}, 0, 10, false, true, false},
        {"a word cut", "Einstellungen", true, true, {word * 0.5f, 200}, 20, 20, false, false, true},
        {"fixed size checked as it is", "Play", true, false, {30, 400}, 0, 32, false, false, true},
        {"floor above the minimum", "Play", true, true, {120, 40}, 16, 16, false, false, false},
        {"floor capped at the maximum", "Play", true, true, {120, 40}, 90, 20, false, false, false},
    };
    for (const Case& c : cases) {
        TextStyle s;
        s.font = en;
        s.wrap = c.wrap;
        s.bestFit = c.bestFit;
        s.minSize = 10;
        s.maxSize = 20;
        TextFit fit = CheckTextFit(c.text, s, c.box, 1.0f, c.floor);
        EXPECT_EQ(fit.size, c.size) << c.name;
        EXPECT_EQ(fit.overflowX, c.x) << c.name;
        EXPECT_EQ(fit.overflowY, c.y) << c.name;
        // Too much width is reported in one of two ways: an unwrapped line overflows in x, while a
        // wrapped word wider than the box counts as cut.
        EXPECT_EQ(fit.cutWord, c.cut) << c.name;
        EXPECT_EQ(fit.ok(), !c.x && !c.y && !c.cut) << c.name;
    }
    // Chinese lines break between characters: no word is cut.
    TextStyle zh;
    zh.font = Font::ForLanguage("zh-Hans");
    zh.size = 30;
    EXPECT_TRUE(CheckTextFit("泡泡泡泡泡泡泡泡", zh, {130, 200}).ok());
}

TEST_F(TextTest, BestFitShrinksALongWordRatherThanCutIt) {
    TextStyle s;
    s.font = Font::ForLanguage("en");
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    // Tall enough for the word cut in two at a large size: best fit keeps it on one line.
    Vec2 box{200, 300};
    // The height of 300 leaves room for two lines, so the width of the unbroken word has to be
    // what limits the size. The measurements at best and best + 1 pass no wrap width for that
    // reason.
    int best = BestFitSize("Spielfortschritt", s, box);
    EXPECT_LE(MeasureText("Spielfortschritt", *s.font, best).x, box.x);
    EXPECT_GT(MeasureText("Spielfortschritt", *s.font, best + 1).x, box.x);
    EXPECT_EQ(LayoutText("Spielfortschritt", s, {0, 0, box.x, box.y}).lineCount, 1);
}
