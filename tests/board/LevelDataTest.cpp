/*
 * Checks level records on their way to and from JSON text, and the rules computed from a level:
 * how many cells a staggered grid holds and which mode the level plays in. One sample record is
 * written, compared with a fixed text and parsed back, so a change on either side of the round
 * trip shows up. Further texts separate what the parser forgives (missing, null and unknown keys)
 * from what it refuses with a reason. The grid and mode cases are tables of inputs with their
 * expected results, and they share no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/LevelData.h"
#include "board/LevelJson.h"
#include "tests/support/EnumTableCheck.h"

namespace {

// Sets each field to something other than its default, so a key dropped in writing or reading
// breaks the comparison. The grid is 3 wide and 2 high with Parity true, so its rows hold 3 and 2
// cells: five entries, two of them empty, and one that stacks a chain on a red bubble.
LevelData SampleLevel() {
    LevelData l;
    l.Name = "0012_v03_X";
    l.Move = 25;
    l.CollectType = CollectType::Bubble;
    l.MaxScore = 12000;
    l.Difficulty = LevelDifficulty::Hard;
    l.DifficultyRate = 7;
    l.Guide = 2;
    l.Config = {{0, {{ItemType::BubbleRed, 10}, {ItemType::BubbleBlue, 5}}}, {3, {{ItemType::BubbleGreen, 1}}}};
    l.Grid = GridData{3, 2, true, {{{ItemType::BubbleRed}}, {{ItemType::BubbleRed, ItemType::Chain}}, {}, {{ItemType::BubbleRandom2}}, {}}};
    l.PocketConfig = {1, 2, 3, 4, 5, 6, 7};
    return l;
}

// The comparison is on the exact text, so key order, spacing and enum numbers all count: Chain is
// written as 113 and BubbleRandom2 as 15. Renumbering an enum value or reordering the keys fails
// here even if the record still reads back equal.
TEST(LevelJsonTest, WritesEveryKeyInRecordOrderAndReadsItBack) {
    const std::string expected =
        R"({"Name":"0012_v03_X","Move":25,"CollectType":1,"MaxScore":12000,"Difficulty":1,"DifficultyRate":7,"Guide":2,)"
        R"("Config":[{"Serial":0,"Weights":[{"T":1,"W":10},{"T":3,"W":5}]},{"Serial":3,"Weights":[{"T":4,"W":1}]}],)"
        R"("Grid":{"W":3,"H":2,"Parity":true,"Cells":[{"I":[1]},{"I":[1,113]},{"I":[]},{"I":[15]},{"I":[]}]},)"
        R"("PocketConfig":[1,2,3,4,5,6,7]})";
    EXPECT_EQ(LevelJson::Write(SampleLevel()), expected);
    auto back = LevelJson::Parse(expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, SampleLevel());
    EXPECT_EQ(LevelJson::Write(*back), expected);

    // A level without a board writes no "Grid" and reads back without one.
    LevelData noGrid = SampleLevel();
    noGrid.Grid.reset();
    auto again = LevelJson::Parse(LevelJson::Write(noGrid));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->Grid);
}

TEST(LevelJsonTest, MissingNullAndUnknownKeysAreLenient) {
    // The cell list is kept as given, not fitted to the size: a 2 by 1 grid without Parity has a
    // single place, yet all four entries survive. A null cell, a cell without "I" and a null "I"
    // each become an empty cell and keep their position.
    auto l = LevelJson::Parse(
        R"({"Move":7,"Extra":{"x":[1,2]},"Name":null,"Config":[{"Weights":[{"T":-4,"W":2},{"W":1}]}],)"
        R"("Grid":{"W":2,"H":1,"Cells":[null,{},{"I":null},{"I":[2]}]}})");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Name, "");
    EXPECT_EQ(l->Move, 7);
    EXPECT_EQ(l->CollectType, CollectType::None);
    EXPECT_EQ(l->Difficulty, LevelDifficulty::Normal);
    EXPECT_TRUE(l->PocketConfig.empty());
    ASSERT_EQ(l->Config.size(), 1u);
    EXPECT_EQ(l->Config[0].Serial, 0);
    // A negative kind is None; a missing one too.
    EXPECT_EQ(l->Config[0].Weights, (std::vector<ShootWeight>{{ItemType::None, 2}, {ItemType::None, 1}}));
    ASSERT_TRUE(l->Grid);
    EXPECT_FALSE(l->Grid->Parity);
    ASSERT_EQ(l->Grid->Cells.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(l->Grid->Cells[i].I.empty()) << i;
    EXPECT_EQ(l->Grid->Cells[3].I, std::vector<ItemType>{ItemType::BubbleYellow});

    auto empty = LevelJson::Parse("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, LevelData{});
}

// A value of the wrong type is refused, not converted: 2.5 is not cut to 2, and 1 does not pass
// for true. The reason gives the full path with array indices, as in Grid.Cells[0].I[1]. The two
// range cases lie one step beyond the limits of a 32-bit int.
TEST(LevelJsonTest, WrongTypesFailTheReadWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"Move":"ten"})", "Move is not an int"},
        {R"({"Move":2.5})", "Move is not an int"},
        {R"({"MaxScore":2147483648})", "MaxScore is out of range"},
        {R"({"Move":-2147483649})", "Move is out of range"},
        {R"({"Name":5})", "Name is not a text"},
        {R"({"Config":{}})", "Config is not an array"},
        {R"({"Config":[null]})", "Config[0] is not an object"},
        {R"({"Config":[{"Weights":[null]}]})", "Config[0].Weights[0] is not an object"},
        {R"({"Config":[{"Weights":[{"T":"red","W":1}]}]})", "Config[0].Weights[0].T is not an int"},
        {R"({"Grid":[]})", "Grid is not an object"},
        {R"({"Grid":{"W":1,"H":1,"Parity":1,"Cells":[]}})", "Grid.Parity is not a bool"},
        {R"({"Grid":{"W":1,"H":1,"Cells":{}}})", "Grid.Cells is not an array"},
        {R"({"Grid":{"Cells":[{"I":[1,"a"]}]}})", "Grid.Cells[0].I[1] is not an int"},
        {R"({"Grid":{"Cells":[7]}})", "Grid.Cells[0] is not an object"},
        {R"({"PocketConfig":[1,true]})", "PocketConfig[1] is not an int"},
        {R"([1,2])", "level is not an object"},
        {R"({"Move":1)", "not JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelJson::Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.reason) << c.text;
    }
}

TEST(LevelGridTest, CellCountsFollowTheShortRows) {
    // With true, six rows of 11 and five of 10 give 66 + 50 = 116; with false the short rows are
    // the six, so 55 + 60 = 115.
    EXPECT_EQ(GridCellCount(11, 11, true), 116);
    EXPECT_EQ(GridCellCount(11, 11, false), 115);
    // At width 1 a short row holds nothing, so three rows starting with a short one have 1 cell.
    // Zero width gives 0, not a negative sum from the short rows.
    struct Case {
        int w, h;
        bool parity;
        int cells;
    } cases[] = {{11, 1, true, 11}, {11, 1, false, 10}, {11, 2, true, 21}, {1, 3, false, 1}, {0, 5, true, 0}, {5, 0, true, 0}};
    for (const Case& c : cases) EXPECT_EQ(GridCellCount(c.w, c.h, c.parity), c.cells) << c.w << "x" << c.h;

    // The count is the sum of the row lengths: true makes rows 1, 3, ... short.
    for (bool parity : {true, false}) {
        int sum = 0;
        for (int r = 0; r < 11; ++r) sum += RowCellCount(11, r, parity);
        EXPECT_EQ(sum, GridCellCount(11, 11, parity));
    }
    EXPECT_EQ(RowCellCount(11, 0, true), 11);
    EXPECT_EQ(RowCellCount(11, 1, true), 10);
    EXPECT_EQ(RowCellCount(11, 0, false), 10);
    EXPECT_TRUE(IsShortRow(-1, true));  // margin rows above the level alternate the same way
}

TEST(LevelModeTest, ModeFollowsMovesGoalAndHub) {
    auto level = [](int move, CollectType goal, std::vector<ItemType> cell, bool grid = true) {
        LevelData l;
        l.Move = move;
        l.CollectType = goal;
        if (grid) l.Grid = GridData{2, 1, true, {{{ItemType::BubbleRed}}, {cell}}};
        return l;
    };
    // The order of precedence shows in the overlaps: negative moves win over an Alien goal, and
    // that goal wins over an antenna on the board. The antenna counts anywhere in a cell's stack,
    // but as a goal alone it leaves the level in Scroll. Zero moves is not Drill, and a level
    // without a grid is still given a mode.
    struct Case {
        LevelData level;
        LevelMode mode;
    } cases[] = {
        {level(-60, CollectType::Alien, {ItemType::Antenna}), LevelMode::Drill},
        {level(20, CollectType::Alien, {ItemType::Antenna}), LevelMode::Ghost},
        {level(20, CollectType::Bubble, {ItemType::Antenna}), LevelMode::Rotate},
        {level(20, CollectType::Bubble, {ItemType::BubbleRed, ItemType::Antenna}), LevelMode::Rotate},
        {level(20, CollectType::Antenna, {ItemType::BubbleBlue}), LevelMode::Scroll},
        {level(0, CollectType::Bubble, {}), LevelMode::Scroll},
        {level(20, CollectType::Bubble, {}, false), LevelMode::Scroll},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelModeOf(c.level), c.mode) << LevelJson::Write(c.level);
}

TEST(LevelEnumTest, DifficultyAndModeNames) {
    testenv::ExpectEnumTable(LevelDifficultyNames(), {0, 1, 2});
    testenv::ExpectEnumTable(LevelModeNames(), {0, 1, 2, 3, 4});
    EXPECT_STREQ(ToString(LevelDifficulty::VeryHard), "VeryHard");
    EXPECT_STREQ(ToString(LevelMode::Drill), "Drill");
}

}  // namespace
