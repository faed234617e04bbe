/*
 * Checks how JSON recipes become sprites: inheritance, variables, numbered names, placeholders for
 * what cannot be resolved, and the look of the shipped bubbles. Geometry is asked for before any
 * pixel is read, because reading a pixel makes the texture draw itself. Pixels are compared as
 * 32-bit values with red in the top byte and alpha in the lowest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Art.h"
#include "tests/support/TestEnv.h"

using namespace eng;

class ArtTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
};

TEST_F(ArtTest, RecipesDeriveExpandAndKnowTheirGeometryBeforeRasterising) {
    Art::Clear();
    // The derived recipe keeps the base's layers and changes only the variable they use, so the
    // inherited rectangle turns blue; "add" puts a layer on top instead of replacing the list.
    ASSERT_TRUE(Art::AddRecipes(R"({
        // comments are allowed
        "base": {"size": [60, 40], "pivot": [0.5, 0], "ppu": 50, "border": [4, 5, 6, 7],
                 "vars": {"c": "#ff0000"}, "layers": [{"shape": "rect", "fill": "$c"}]},
        "Derived One": {"like": "base", "vars": {"c": "#0000ff"}, "add": [{"shape": "rect", "w": 10, "fill": "#00ff00"}]},
        "num_{1..3}": {"like": "base", "size": "$n"}
    })", "test"));
    SpritePtr s = Art::GetSprite("DERIVED_ONE");  // case and blanks do not matter
    ASSERT_FALSE(s->placeholder);
    // 60 pixels at 50 pixels per unit give a width of 1.2 units.
    EXPECT_EQ(s->size().x, 60 / 50.0f);
    EXPECT_EQ(s->pivot().y, 0.0f);
    // The top border is the fourth number of the list.
    EXPECT_EQ(s->border().top, 7.0f);
    // Must stay ahead of the PixelAt calls, which need the drawn picture.
    EXPECT_FALSE(s->texture()->rasterized());
    EXPECT_EQ(s->texture()->PixelAt(30, 20), 0x0000ffffu);  // derived colour
    // The added layer is 10 wide, so x = 5 falls on it while x = 30 above still shows the
    // inherited layer.
    EXPECT_EQ(s->texture()->PixelAt(5, 20), 0x00ff00ffu);   // added layer on top
    EXPECT_TRUE(Art::Has("num_3"));
    // The range includes both ends: 1 to 3 makes three names and no fourth.
    EXPECT_FALSE(Art::Has("num_4"));
    // "size": "$n" is not a number before substitution: the geometry comes from the parent.
    EXPECT_EQ(Art::GetSprite("num_2")->texture()->width(), 60);
}

TEST_F(ArtTest, UnknownNamesGiveAMarkedPlaceholderAndOneWarning) {
    testenv::LogCapture log;
    SpritePtr a = Art::GetSprite("no_such_sprite");
    SpritePtr b = Art::GetSprite("no_such_sprite");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->placeholder);
    EXPECT_EQ(a, b);
    // Two requests, one warning: the second gets the placeholder made by the first.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_GT(a->texture()->PixelAt(2, 2) & 0xff, 0u);  // drawn, not empty

    log.Clear();
    EXPECT_FALSE(Art::AddRecipes("{ \"broken\": ", "bad.json"));
    EXPECT_TRUE(log.Contains("bad.json"));
    // Adding succeeds even with an absent parent and a cycle; these show up as placeholders when
    // the sprites are asked for, and the cycle must not recurse without end.
    ASSERT_TRUE(Art::AddRecipes(R"({"orphan": {"like": "nobody"}, "loop_a": {"like": "loop_b"},
                                    "loop_b": {"like": "loop_a"}})", "t"));
    EXPECT_TRUE(Art::GetSprite("orphan")->placeholder);
    EXPECT_TRUE(Art::GetSprite("loop_a")->placeholder);
    // Counted since the last clear, so the broken JSON above is part of the total.
    EXPECT_GE(log.Count(LogLevel::Error), 3);
}

TEST_F(ArtTest, ShippedBubblesAreGlossyAndClearlyDistinct) {
    const char* names[] = {"KTV_ITEM_BUBBLE_RED",    "KTV_ITEM_BUBBLE_YELLOW", "KTV_ITEM_BUBBLE_BLUE",
                           "KTV_ITEM_BUBBLE_GREEN",  "KTV_ITEM_BUBBLE_PURPLE", "KTV_ITEM_BUBBLE_PINK",
                           "KTV_ITEM_BUBBLE_CYAN"};
    std::vector<uint32_t> body;
    for (const char* n : names) {
        SpritePtr s = Art::GetSprite(n);
        ASSERT_FALSE(s->placeholder) << n;
        EXPECT_NEAR(s->size().x, 0.8f, 1e-4f) << n;
        auto& tex = *s->texture();
        // The same point is sampled in each bubble, so the colours can be compared pair by pair at
        // the end.
        body.push_back(tex.PixelAt(40, 68));  // below the mark, inside the sphere
        EXPECT_EQ(tex.PixelAt(0, 0) & 0xff, 0u) << n << ": corners stay transparent";
        // Anti-aliased rim: partly covered pixels along the edge.
        uint32_t edge = tex.PixelAt(40, 0) & 0xff;
        // The edge may fall in either of the top two rows, so one partly covered pixel in row 0 or
        // row 1 is enough.
        uint32_t rim = tex.PixelAt(40, 1) & 0xff;
        EXPECT_TRUE((edge > 0 && edge < 255) || (rim > 0 && rim < 255)) << n;
        // The highlight is lighter than the body.
        uint32_t hl = tex.PixelAt(30, 20);
        // A plain sum of red, green and blue from 0 to 765, with alpha left out; enough to order
        // two shades of one bubble.
        auto lum = [](uint32_t p) { return int(p >> 24) + int((p >> 16) & 255) + int((p >> 8) & 255); };
        EXPECT_GT(lum(hl), lum(body.back())) << n;
    }
    for (size_t i = 0; i < body.size(); ++i)
        for (size_t j = i + 1; j < body.size(); ++j) {
            int d = 0;
            // Adds up the differences per channel: pure red against pure green would give 255 +
            // 255 + 0 = 510, far over the limit of 90.
            for (int sh : {24, 16, 8}) d += std::abs(int((body[i] >> sh) & 255) - int((body[j] >> sh) & 255));
            EXPECT_GT(d, 90) << names[i] << " vs " << names[j];
        }
    for (const char* n : {"ktv_item_cell_bg", "ui_panel", "ui_button_primary", "ui_button_primary_pressed",
                          "ui_button_secondary", "ui_button_secondary_pressed"})
        EXPECT_FALSE(Art::GetSprite(n)->placeholder) << n;
    EXPECT_TRUE(Art::GetSprite("ui_panel")->border().any());
}
