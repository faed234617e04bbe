/*
 * Checks ExtensionUtil's static helpers for dates, prefixes, lists, node paths, layers, masks,
 * positions and colours. Each test starts on a reset engine. The date and prefix checks run over
 * tables of input and expected output, while the node tests build a small tree, call a helper on
 * one node and read the result back from the nodes and renderers themselves. Several checks hand
 * in null, empty or out-of-range input, because callers get a defined result for those too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ExtensionUtil.h"
#include "core/SortingLayers.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "tests/support/TestEnv.h"

using eng::DateTime;

namespace {

class ExtensionUtilTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
};

// Parts left out are 0, so D(2024, 3, 10) is midnight at the start of that day, and the tables can
// write day and month starts without a time.
DateTime D(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime::Make(y, mo, d, h, mi, s); }

}  // namespace

TEST_F(ExtensionUtilTest, DayAndMonthBoundsAcrossMonthAndYearEnds) {
    // The calendar date decides, not the time between: two minutes across midnight are different
    // days, while nearly 24 hours within one date are the same day. The year counts as well.
    EXPECT_FALSE(ExtensionUtil::IsSameDay(D(2024, 3, 9, 23, 59), D(2024, 3, 10, 0, 1)));
    EXPECT_TRUE(ExtensionUtil::IsSameDay(D(2024, 3, 10, 0, 0), D(2024, 3, 10, 23, 59, 59)));
    EXPECT_FALSE(ExtensionUtil::IsSameDay(D(2023, 3, 10), D(2024, 3, 10)));

    // The first field is the input and the rest are the expected results. An end is the last whole
    // second, 23:59:59, not the midnight that follows.
    struct Case {
        DateTime date;
        DateTime dayStart, dayEnd, monthStart, nextMonthStart, nextMondayEnd;
    };
    // The days added to reach the Monday are 5 from the Wednesday, 4 from the Thursday, 6 from a
    // Tuesday and 0 from a Monday.
    const Case cases[] = {
        // A month end on a Wednesday.
        {D(2024, 1, 31, 18, 30, 5), D(2024, 1, 31), D(2024, 1, 31, 23, 59, 59), D(2024, 1, 1), D(2024, 2, 1),
         D(2024, 2, 5, 23, 59, 59)},
        // The last day of a leap February, a Thursday.
        {D(2024, 2, 29, 12), D(2024, 2, 29), D(2024, 2, 29, 23, 59, 59), D(2024, 2, 1), D(2024, 3, 1),
         D(2024, 3, 4, 23, 59, 59)},
        // A year end on a Tuesday: the next month and the next Monday are in the next year.
        {D(2024, 12, 31, 23, 59, 59), D(2024, 12, 31), D(2024, 12, 31, 23, 59, 59), D(2024, 12, 1), D(2025, 1, 1),
         D(2025, 1, 6, 23, 59, 59)},
        // A Monday at 10:00 ends that day; a Tuesday waits six days.
        {D(2024, 7, 1, 10), D(2024, 7, 1), D(2024, 7, 1, 23, 59, 59), D(2024, 7, 1), D(2024, 8, 1),
         D(2024, 7, 1, 23, 59, 59)},
        {D(2024, 7, 2, 10), D(2024, 7, 2), D(2024, 7, 2, 23, 59, 59), D(2024, 7, 1), D(2024, 8, 1),
         D(2024, 7, 8, 23, 59, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.ToText());
        EXPECT_EQ(ExtensionUtil::DayStart(c.date), c.dayStart);
        EXPECT_EQ(ExtensionUtil::DayEnd(c.date), c.dayEnd);
        EXPECT_EQ(ExtensionUtil::MonthStart(c.date), c.monthStart);
        EXPECT_EQ(ExtensionUtil::NextMonthStart(c.date), c.nextMonthStart);
        EXPECT_EQ(ExtensionUtil::NextMondayEnd(c.date), c.nextMondayEnd);
    }
    EXPECT_EQ(ExtensionUtil::ToTimeString(D(2025, 1, 6, 7, 8, 9)), "2025-01-06 07:08:09");
}

TEST_F(ExtensionUtilTest, TextAndListHelpers) {
    struct Prefix {
        const char *text, *oldPrefix, *newPrefix, *want;
    };
    // A matching prefix is swapped and a text without it stays as it is, so a second swap of "xbc"
    // changes nothing. An empty old prefix matches at the front, which puts the new one before the
    // text; an empty new prefix just strips the old.
    const Prefix prefixes[] = {{"abc", "a", "x", "xbc"}, {"xbc", "a", "x", "xbc"}, {"abc", "", "x", "xabc"},
                               {"abc", "q", "x", "abc"}, {"abc", "a", "", "bc"}};
    for (const Prefix& p : prefixes)
        EXPECT_EQ(ExtensionUtil::ReplacePrefix(p.text, p.oldPrefix, p.newPrefix), p.want) << p.text << " " << p.oldPrefix;

    std::vector<int> list = {9};
    // The bounds may come in either order and both are included: 5 and 3 append 3, 4, 5. Equal
    // bounds append one value.
    ExtensionUtil::AddRange(list, 5, 3);
    ExtensionUtil::AddRange(list, -1, -1);
    EXPECT_EQ(list, (std::vector<int>{9, 3, 4, 5, -1}));
    // 4 is already in the list, so only the 7 is appended, at the end.
    ExtensionUtil::AddUniqueInt(list, 4);
    ExtensionUtil::AddUniqueInt(list, 7);
    EXPECT_EQ(list, (std::vector<int>{9, 3, 4, 5, -1, 7}));

    EXPECT_EQ(ExtensionUtil::CountIf<int>(list, [](const int& v) { return v > 4; }), 3);
    // Without a predicate the count is 0, not the size of the list.
    EXPECT_EQ(ExtensionUtil::CountIf<int>(list, {}), 0);

    const std::vector<int> three = {10, 20, 30};
    // Index 7 is pulled back to the last element and -2 up to the first.
    EXPECT_EQ(ExtensionUtil::GetClamped(three, 7), 30);
    EXPECT_EQ(ExtensionUtil::GetClamped(three, -2), 10);
    EXPECT_EQ(ExtensionUtil::GetClamped(three, 1), 20);
    // An empty list has no index to clamp to, so a default value comes back: a null pointer here,
    // (0, 0) for vectors.
    EXPECT_EQ(ExtensionUtil::GetClamped(std::vector<const char*>{}, 0), nullptr);
    EXPECT_EQ(ExtensionUtil::GetClampedVector({}, 3), eng::Vec2(0, 0));
    EXPECT_EQ(ExtensionUtil::GetClampedVector({{1, 2}, {3, 4}}, 3), eng::Vec2(3, 4));
}

TEST_F(ExtensionUtilTest, PathsLayersAndMasksOverATree) {
    eng::Node* root = eng::Node::Create("Root");
    eng::Node* first = eng::Node::Create("First", root);
    eng::Node* panel = eng::Node::Create("Panel", root);
    eng::Node* ok = eng::Node::Create("Ok", panel);
    auto* hidden = eng::Node::Create("Hidden", ok)->AddComponent<eng::SpriteRenderer>();
    // Switched off before the layer and mask calls, so those have to reach inactive nodes below
    // the one they are given.
    hidden->node()->SetActive(false);
    auto* shown = panel->AddComponent<eng::SpriteRenderer>();
    EXPECT_EQ(ExtensionUtil::GetPath(ok), "Root\\Panel\\Ok");
    // The root's own index is read, not written as a number, because it depends on what else is at
    // the top level. Panel is its second child and Ok is Panel's first, hence "-1-0".
    EXPECT_EQ(ExtensionUtil::GetSiblingPath(ok), std::to_string(root->siblingIndex()) + "-1-0");
    EXPECT_EQ(ExtensionUtil::GetPath(root), "Root");

    // The layer goes to the node and everything below it: Panel and Hidden change, while Panel's
    // sibling First keeps layer 0.
    ExtensionUtil::SetLayer(panel, "Game");
    EXPECT_EQ(panel->layer(), SortingLayers::GetGame());
    EXPECT_EQ(hidden->node()->layer(), SortingLayers::GetGame());
    EXPECT_EQ(first->layer(), 0);
    ExtensionUtil::SetLayerIndex(root, 5);
    EXPECT_EQ(hidden->node()->layer(), 5);
    // A null node is ignored; returning without a crash is all this call has to show.
    ExtensionUtil::SetLayerIndex(nullptr, 5);

    ExtensionUtil::SetMaskInteraction(panel, true);
    EXPECT_EQ(hidden->maskInteraction, eng::MaskInteraction::VisibleOutsideMask);  // inactive ones too
    EXPECT_EQ(shown->maskInteraction, eng::MaskInteraction::VisibleOutsideMask);
    ExtensionUtil::SetMaskInteraction(panel, false);
    EXPECT_EQ(hidden->maskInteraction, eng::MaskInteraction::None);
}

TEST_F(ExtensionUtilTest, PositionsAlphaAndComponents) {
    eng::Node* parent = eng::Node::Create("Parent");
    // The parent's offset makes the child's world and local coordinates differ.
    parent->setLocalPosition({5, 5, 0});
    eng::Node* n = eng::Node::Create("N", parent);
    n->setLocalPosition({1, 2, 3});
    ExtensionUtil::SetPosition2D(n, 7, 8);
    EXPECT_EQ(ExtensionUtil::GetPosition2D(n), eng::Vec2(7, 8));
    // Only x and y were written, so z keeps its 3.
    EXPECT_FLOAT_EQ(n->position().z, 3);
    // Each setter writes one axis: the -4 must still be there after y is set.
    ExtensionUtil::SetAnchoredX(n, -4);
    ExtensionUtil::SetAnchoredY(n, 9);
    EXPECT_EQ(ExtensionUtil::GetAnchoredPos(n), eng::Vec2(-4, 9));

    auto* text = n->AddComponent<eng::TextRenderer>();
    text->style.edit().color = {0.2f, 0.4f, 0.6f, 1};
    // Alpha is clamped to 0..1, so 1.7 ends as 1. The three distinct colour channels would show
    // any change beyond alpha.
    ExtensionUtil::SetTextAlpha(text, 1.7f);
    EXPECT_EQ(text->style->color, eng::Color(0.2f, 0.4f, 0.6f, 1));
    ExtensionUtil::SetTextAlpha(text, 0.25f);
    EXPECT_EQ(text->style->color, eng::Color(0.2f, 0.4f, 0.6f, 0.25f));
    auto* sprite = ExtensionUtil::GetOrAddComponent<eng::SpriteRenderer>(n);
    // Finds the renderer added by the call above and returns the same pointer, so the node does
    // not get a second one.
    EXPECT_EQ(ExtensionUtil::GetOrAddComponentFromTransform<eng::SpriteRenderer>(n), sprite);
    ExtensionUtil::SetAlpha(sprite, -1.0f);
    EXPECT_EQ(sprite->color, eng::Color(1, 1, 1, 0));
    EXPECT_EQ(ExtensionUtil::GetOrAddComponent<eng::SpriteRenderer>(nullptr), nullptr);
    EXPECT_EQ(ExtensionUtil::WithAlpha(eng::Color::Black(), 0.5f), eng::Color(0, 0, 0, 0.5f));

    eng::TextStyle style;
    style.size = 36;
    // The size set just before comes back as the upper limit, 36, with 2 as the lower one.
    ExtensionUtil::EnableBestFit(style);
    EXPECT_TRUE(style.bestFit);
    EXPECT_EQ(style.minSize, 2);
    EXPECT_EQ(style.maxSize, 36);
}
