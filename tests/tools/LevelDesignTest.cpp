/*
 * Feeds level designs written as text to LoadDesign and checks the LevelSet that comes back, which
 * holds either errors with a line number and a message or built levels with their record and mode.
 * Level() puts six fixed lines in front of a test's own lines, so those are numbered from 7;
 * CellAt() reads a cell of a built grid, and Errors() prints the errors when an assertion fails.
 * The cases run from single item kinds through a table of mistakes to a full record with its
 * exported files and printed view. A test asserts that errors is empty before it reads built[0],
 * since a rejected design leaves built empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ItemTraits.h"
#include "board/LevelData.h"
#include "board/LevelFiles.h"
#include "tools/levelgen/LevelDesign.h"

using namespace levelgen;

namespace {

// A small level; `extra` holds the lines under test, from line 7 on.
std::string Level(const std::string& extra) {
    return "level 1\n"
           "colors red yellow blue\n"
           "rows 6\n"
           "moves 20\n"
           "maxscore 1000\n"
           "fill vstripes 2\n" +
           extra;
}

// Grid cells lie in one flat list, row after row, and the length of a row depends on its parity,
// so the index is the sum of the rows above plus the column: (5, 2) is the counts of rows 0 and 1,
// plus 5. The level must have a Grid. at() throws only past the end of the whole list; a column
// beyond its own row would quietly read the next row. The reference points into level and lives no
// longer than it.
const CellData& CellAt(const LevelData& level, int c, int r) {
    const GridData& g = *level.Grid;
    size_t at = 0;
    for (int row = 0; row < r; ++row) at += static_cast<size_t>(RowCellCount(g.W, row, g.Parity));
    return g.Cells.at(at + static_cast<size_t>(c));
}

// Gives one "line: message" row per error and an empty string when there are none. It is streamed
// into assertions, so a design that fails unexpectedly shows its complaints in the test output.
std::string Errors(const LevelSet& set) {
    std::string out;
    for (const DesignError& e : set.errors) out += std::to_string(e.line) + ": " + e.message + "\n";
    return out;
}

// Walks the whole name table, so a kind added there is checked here without a new case. Each name
// must parse back to its own value and then either build into a cell or be refused for having no
// item class.
TEST(LevelDesignTest, EveryItemTypeNameIsAKindOfTheLanguage) {
    for (const auto& row : ItemTypeNames()) {
        SCOPED_TRACE(row.name);
        ItemType parsed{};
        ASSERT_TRUE(ParseKind(row.name, parsed));
        EXPECT_EQ(parsed, row.value);

        const ItemType kind = row.value;
        // A layer above 0 marks a sub item. Mud, for example, is then written as BubbleRed+Mud,
        // while StoneItem stands alone.
        const bool sub = KindLayer(kind) > 0;
        // A sub item needs a main item under it; a rotating board's hub and the alien's goal
        // decide the mode, which is left to the record here.
        std::string stack = sub ? "BubbleRed+" + std::string(row.name) : std::string(row.name);
        // A chain needs a lock of its family beside it, and a gold lock a key.
        std::string chained;
        // The lock goes to (4, 2), next to the tested cell (5, 2) in the same row, so that the
        // chain reaches it. The key is decided by a separate condition, because a gold kind that
        // is not itself a link needs one too. It sits at (0, 5), out of the way of both other
        // cells.
        if (TraitsOf(kind).IsChainLink())
            chained = TraitsOf(kind).IsGoldChain() ? "cell 4,2 BubbleRed+ChainLock\n" : "cell 4,2 BubbleRed+ChainLockNormal\n";
        if (TraitsOf(kind).IsGoldChain()) chained += "cell 0,5 ChainKey\n";
        LevelSet set = LoadDesign(Level("cell 5,2 " + stack + "\n" + chained));
        // Some kinds have a name but no item class. They parse, yet must give exactly one error,
        // and the loop moves on because there is no built level to look into. None has no class
        // either way, but it means an empty cell and has to load.
        if (kind != ItemType::None && !HasItemClass(kind)) {
            ASSERT_EQ(set.errors.size(), 1u) << Errors(set);
            EXPECT_EQ(set.errors[0].line, 7);
            EXPECT_NE(set.errors[0].message.find("no item class"), std::string::npos) << set.errors[0].message;
            continue;
        }
        // An ASSERT here ends the whole test at the first kind that fails, and it protects the
        // access to built[0] below.
        ASSERT_TRUE(set.errors.empty()) << Errors(set);
        const CellData& cell = CellAt(set.built[0].level, 5, 2);
        // Three outcomes are possible: None leaves the stack empty, a sub item gives two entries
        // with its main item first, and a main item is the only entry.
        if (kind == ItemType::None) EXPECT_TRUE(cell.I.empty());
        else if (sub) EXPECT_EQ(cell.I, (std::vector<ItemType>{ItemType::BubbleRed, kind}));
        else EXPECT_EQ(cell.I, std::vector<ItemType>{kind});
    }
}

// Each design holds a mistake and the first error must point at it. The designs are kept small so
// that the expected line can be counted by hand.
TEST(LevelDesignTest, MistakesNameTheirLineAndWhatIsWrong) {
    struct Case {
        // Shown through SCOPED_TRACE, so a failure tells which row of the table it came from.
        const char* what;
        std::string design;
        // The line is counted from 1 over the complete design, including the six lines that
        // Level() adds.
        int line;
        // Only a part of the message has to match, so an entry may leave out the beginning or the
        // end of the real text.
        const char* message;
    };
    const Case cases[] = {
        {"unknown kind", Level("cell 1,1 StoneItm\n"), 7, "unknown kind \"StoneItm\" (did you mean StoneItem?)"},
        {"unknown keyword", Level("colour red\n"), 7, "unknown keyword \"colour\""},
        {"bad number", Level("band two\n"), 7, "band: \"two\" is not a whole number"},
        {"number out of range", Level("guide 51\n"), 7, "guide 51 is outside 0..50"},
        {"key given twice", Level("moves 30\n"), 7, "\"moves\" is given twice in level 1 (first on line 4)"},
        {"cell outside the board", Level("cell 10,1 StoneItem\n"), 7,
         "cell (10, 1) is outside the board: row 1 has the columns 0..9"},
        {"row outside the board", Level("row 6 StoneItem\n"), 7, "row 6 is outside the board: its rows are 0..5"},
        {"two main items in one stack", Level("cell 2,2 BubbleRed+StoneItem\n"), 7, "two main items in one cell: BubbleRed and StoneItem"},
        {"two main items from two lines", Level("cell 2,2 StoneItem\ncell 2,2 BubbleBomb\n"), 8,
         "two main items in cell (2, 2): StoneItem (line 7) and BubbleBomb"},
        {"a footprint over a placed item", Level("cell 3,2 StoneItem\ncell 3,1 ParrotTriangle\n"), 8,
         "two main items in cell (3, 2): ParrotTriangle at (3, 1) covers it and StoneItem (line 7) stands there"},
        {"a footprint outside the board", Level("cell 4,5 Slate2\n"), 7, "Slate2 at (4, 5) needs the cell (5, 6), which is outside the board"},
        {"sub item on an empty cell", Level("cell 2,2 None\ncell 2,2 Chain\n"), 8, "sub item Chain on an empty cell (2, 2)"},
        {"two sub items of one layer", Level("cell 2,2 BubbleRed+Mud+Rope\n"), 7, "two sub items of layer 2 in one cell: Mud and Rope"},
        {"an insect on an empty cell", Level("cell 2,2 None\ncell 2,2 LadyBug\n"), 8, "sub item LadyBug on an empty cell (2, 2)"},
        {"a cover in a taken layer", Level("cell 2,2 BubbleRed+Rope\ncell 2,2 Grove\n"), 8,
         "two sub items of layer 2 in cell (2, 2): Rope and Grove"},
        {"a sub item before its main item", Level("cell 2,2 Chain+BubbleRed\n"), 7, "the main item BubbleRed must come first"},
        {"unknown goal", Level("goal Gems\n"), 7, "unknown goal \"Gems\""},
        {"goal count", Level("cell 1,0 2,0 GemRed\ngoal Gem 3\n"), 8, "goal Gem 3, but the board holds 2"},
        {"goal nothing counts for", Level("goal Diamond\n"), 7, "goal Diamond: no item on the board counts for it"},
        {"a gold level without gold", Level("goal Gold\n"), 7, "goal Gold: no item on the board counts for it"},
        {"Ghost with another goal", Level("mode Ghost\ncell 1,0 GemRed\ngoal Gem\n"), 7, "mode Ghost needs the Alien goal, not Gem (line 9)"},
        {"Scroll with a hub", Level("mode Scroll\ncell 5,3 Antenna\n"), 7, "mode Scroll, but the Antenna at (5, 3) (line 8) makes a Rotate level"},
        {"Rotate without a hub", Level("mode Rotate\n"), 7, "mode Rotate needs an Antenna on the board"},
        {"Drill without time", Level("mode Drill\n"), 7, "mode Drill needs time S"},
        {"time and moves", "level 1\ncolors red yellow blue\nrows 6\nmaxscore 1000\nmoves 20\ntime 60\n", 6,
         "moves and time both given"},
        {"Drill and Ghost at once", "level 1\ncolors red yellow blue\nrows 6\nmaxscore 1000\ntime 60\ngoal Alien\n", 6,
         "the Alien goal makes a Ghost level, but time (line 5) makes a Drill level"},
        {"a second hub", Level("cell 2,3 Antenna\ncell 7,3 Antenna\n"), 8, "a second Antenna at (7, 3)"},
        {"a wall with a sub item", Level("cell 2,2 ReboundHexagon+Mud\n"), 7,
         "sub item Mud on the rebound wall ReboundHexagon in cell (2, 2): a wall carries no sub item"},
        {"a sub item put on a wall", Level("cell 2,2 ReboundQuadLR\ncell 2,2 Rope\n"), 8, "sub item Rope on the rebound wall ReboundQuadLR"},
        {"a pocket booster", Level("pockets StoneItem=2\n"), 7, "a pocket yields BubbleBomb, PropHorizon"},
        {"a script of a sub item", Level("script 4=Chain\n"), 7, "Chain is a sub item: the shooter fires main items only"},
        {"board line before a level", "cell 1,1 StoneItem\n", 1, "\"cell\" before the first level"},
        {"a chain reaching no lock", Level("cell 2,2 3,2 BubbleRed+ChainLTRD\n"), 7,
         "the gold chain at (2, 2) reaches no ChainLock: nothing could ever open it"},
        {"a normal chain beside a gold lock", Level("cell 2,2 BubbleRed+ChainLock\ncell 3,2 BubbleBlue+ChainNormal\ncell 0,5 ChainKey\n"), 8,
         "the normal chain at (3, 2) reaches no ChainLockNormal"},
        {"fewer keys than gold locks", Level("cell 0,5 ChainKey\ncell 2,2 4,2 BubbleRed+ChainLock\n"), 8,
         "level 1: 2 gold locks but 1 keys: every ChainLock needs a ChainKey"},
        {"a wheel beside a multi-cell item", Level("cell 3,1 ParrotTriangle\ncell 3,3 Wheel\n"), 8,
         "the Wheel at (3, 3) stands beside ParrotTriangle"},
        {"a wheel beside a rebound wall", Level("cell 5,2 Wheel\ncell 6,2 ReboundHexagon\n"), 7,
         "the Wheel at (5, 2) stands beside ReboundHexagon at (6, 2), which is a rebound wall"},
        {"a wheel beside the hub", Level("cell 5,2 Wheel\ncell 6,2 Antenna\n"), 7,
         "stands beside Antenna at (6, 2), which is the rotating board's hub"},
        {"two wheels side by side", Level("cell 5,2 6,2 Wheel\n"), 7,
         "the Wheel at (5, 2) stands beside Wheel at (6, 2), which is another wheel"},
        {"a big web on a wheel", Level("cell 5,2 Wheel+BigWeb\n"), 7, "a BigWeb on the Wheel at (5, 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set = LoadDesign(c.design);
        // Without this guard, errors[0] would be read from an empty list when a bad design is
        // accepted.
        ASSERT_FALSE(set.errors.empty());
        // Only the first error is compared. Further errors that follow from the same mistake are
        // allowed, but they must not come before it.
        EXPECT_EQ(set.errors[0].line, c.line) << Errors(set);
        EXPECT_NE(set.errors[0].message.find(c.message), std::string::npos) << Errors(set);
        // Loading is all or nothing: a design with an error yields no level, so a caller cannot
        // pick up a half-built one.
        EXPECT_TRUE(set.built.empty());
    }
}

// One design sets many keys at once, and the test follows them into the record, the exported files
// and the printed view. The sub items, script and pockets are deliberately written out of their
// stored order or incomplete.
TEST(LevelDesignTest, BuildsEveryFieldOfTheRecord) {
    LevelSet set = LoadDesign(Level(
        "mode Ghost\n"
        "version 3\n"
        "author Ana\n"
        "difficulty Hard\n"
        "rate 4\n"
        "guide 2\n"
        "cell 2,1 8,1 StoneItem\n"
        "cell 4,2 BubbleRed+Chain+Mud\n"
        "cell 3,3 Chain\n"
        "cell 5,2 BubbleRed+ChainLock\n"
        "cell 0,5 ChainKey\n"
        "cell 5,0 ParrotTriangle\n"
        "script 1=BubbleBomb 2=red:3,blue:1\n"
        "pockets RocketPlus=2 BubbleBomb=1\n"
        "seeds 0 5 6\n"));
    ASSERT_TRUE(set.errors.empty()) << Errors(set);
    const Built& b = set.built[0];
    const LevelData& L = b.level;
    // The name is put together from three keys: level 1 padded to four digits, version 3 padded to
    // two, and the author.
    EXPECT_EQ(L.Name, "0001_v03_Ana");
    EXPECT_EQ(L.Move, 20);
    // The design has no goal line. Mode Ghost alone brings the Alien goal.
    EXPECT_EQ(L.CollectType, CollectType::Alien);
    EXPECT_EQ(b.mode, LevelMode::Ghost);
    // LevelModeOf derives the mode from the record alone. It must agree with the mode kept beside
    // the record, since the stated mode is not among the fields read here.
    EXPECT_EQ(LevelModeOf(L), LevelMode::Ghost);
    // For the Alien goal the count is the height of the grid, not a number of items on the board.
    EXPECT_EQ(b.goalCount, L.Grid->H);
    EXPECT_EQ(L.Difficulty, LevelDifficulty::Hard);
    EXPECT_EQ(L.DifficultyRate, 4);
    EXPECT_EQ(L.Guide, 2);
    // The script names shots 1 and 2, yet there are three entries, so a shot's number can serve as
    // its index. The size is asserted first because entries 1 and 2 are read next.
    ASSERT_EQ(L.Config.size(), 3u);
    EXPECT_EQ(L.Config[1].Serial, 1);
    // A kind written without a weight gets weight 1, while "red:3,blue:1" keeps its own numbers
    // and its order.
    EXPECT_EQ(L.Config[1].Weights, (std::vector<ShootWeight>{{ItemType::BubbleBomb, 1}}));
    EXPECT_EQ(L.Config[2].Weights, (std::vector<ShootWeight>{{ItemType::BubbleRed, 3}, {ItemType::BubbleBlue, 1}}));
    // The pockets have seven fixed places, whatever order the design uses: BubbleBomb=1 fills the
    // first, RocketPlus=2 the sixth, and kinds not named stay 0.
    EXPECT_EQ(L.PocketConfig, (std::vector<int>{1, 0, 0, 0, 0, 2, 0}));
    EXPECT_EQ(CellAt(L, 2, 1).I, std::vector<ItemType>{ItemType::StoneItem});
    // Sub items are stored in ascending layer, whatever order the design writes them in.
    EXPECT_EQ(CellAt(L, 4, 2).I, (std::vector<ItemType>{ItemType::BubbleRed, ItemType::Mud, ItemType::Chain}));
    // A sub item alone goes onto the bubble the fill put there.
    ASSERT_EQ(CellAt(L, 3, 3).I.size(), 2u);
    // Entry 0 is the bubble from the fill. Its colour depends on the stripes, so only the size and
    // the added Chain are checked.
    EXPECT_EQ(CellAt(L, 3, 3).I[1], ItemType::Chain);
    // A footprint is stored in its anchor; the cells it covers are empty.
    EXPECT_EQ(CellAt(L, 5, 0).I, std::vector<ItemType>{ItemType::ParrotTriangle});
    // ParrotTriangle at (5, 0) also covers (4, 1) and (5, 1). The fill would have put bubbles
    // there, so empty cells show that the footprint cleared them.
    EXPECT_TRUE(CellAt(L, 4, 1).I.empty());
    EXPECT_TRUE(CellAt(L, 5, 1).I.empty());

    // The seeds come from the designs and not from the built level, which is why both are passed.
    auto files = LevelFiles::SetFiles({b.level}, SeedPolicy(set.designs), LevelFiles::Naming::Packaged);
    EXPECT_EQ(files["ktv_baseinfo.txt"], "1,1,3,2\n");
    // The first number of "seeds 0 5 6" becomes "times" and the remaining ones become the seed
    // list.
    EXPECT_EQ(files["ktv_seed.json"],
              R"({"country":[{"country":"other","data":[{"level":1,"data":[{"times":0,"seeds":[5,6]}]}]}]})"
              "\n");

    const std::string shown = ShowLevel(set.designs[0], b);
    // The parts are searched for anywhere in the text, so the layout may change freely. "goal
    // Alien" must appear although the design never writes it, and PropHorizon is listed with 0
    // although it was not given.
    for (const char* part : {"mode Ghost", "goal Alien", "StoneItem", "Chain (sub item, layer 4)", "BubbleRed+Mud+Chain",
                             "shooter bubble 1: BubbleBomb 1", "pockets: BubbleBomb 1, PropHorizon 0", "covered by the item"})
        EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << shown;
}

TEST(LevelDesignTest, TheModeFollowsTheRecord) {
    // time makes a drill level, whose record holds the seconds as a negative Move.
    LevelSet drill = LoadDesign("level 1\ncolors red yellow blue\nrows 5\nmaxscore 900\ntime 60\nmode Drill\n");
    ASSERT_TRUE(drill.errors.empty()) << Errors(drill);
    // The sign tells the two budgets apart: 60 seconds become -60, whereas "moves 20" in the
    // record test stays 20.
    EXPECT_EQ(drill.built[0].level.Move, -60);
    EXPECT_EQ(drill.built[0].mode, LevelMode::Drill);

    // A hub holds what hangs from it: below an emptied row the board stays on a Rotate level
    // and falls away on a Scroll one.
    const std::string cut = "level 1\ncolors red yellow blue\nrows 9\nmoves 20\nmaxscore 900\nrow 3 None\n";
    // No mode is given here, and without a hub or a time the level is expected to behave as a
    // Scroll level.
    LevelSet scroll = LoadDesign(cut);
    ASSERT_TRUE(scroll.errors.empty()) << Errors(scroll);
    // Row 3 is emptied, so rows 4 to 8 have nothing to hang from and are dropped. Rows 0 to 2
    // remain, which makes a height of 3.
    EXPECT_EQ(scroll.built[0].level.Grid->H, 3);
    // The same text with a hub at (5, 6), below the gap. The Antenna alone turns the level into a
    // Rotate one.
    LevelSet rotate = LoadDesign(cut + "cell 5,6 Antenna\n");
    ASSERT_TRUE(rotate.errors.empty()) << Errors(rotate);
    EXPECT_EQ(rotate.built[0].mode, LevelMode::Rotate);
    EXPECT_EQ(rotate.built[0].level.Grid->H, 9);
    // The two cells show that the gap itself is kept, not closed up, and that the last row, 8,
    // still has its bubbles.
    EXPECT_TRUE(CellAt(rotate.built[0].level, 4, 3).I.empty());
    EXPECT_FALSE(CellAt(rotate.built[0].level, 0, 8).I.empty());
}

// Checks how a fill with a palette and a noise line combine in one cell, and that a malformed
// stamp is refused.
TEST(LevelDesignTest, FillsAndSprinklesPlaceKinds) {
    LevelSet set = LoadDesign(
        "level 1\ncolors red yellow blue\nrows 6\nmoves 20\nmaxscore 900\n"
        "fill hstripes 1\npalette red StoneItem blue+ChainLockNormal\n"
        "noise 100 Lighting\n"
        "stamp full+NOTAKIND\n");
    ASSERT_FALSE(set.errors.empty());  // a stamp names a shape and a stack
    // The stamp is the ninth line: five header lines, then fill, palette and noise.
    EXPECT_EQ(set.errors[0].line, 9);

    // The same design without the stamp line, so the rejection above cannot be blamed on the other
    // lines.
    set = LoadDesign(
        "level 1\ncolors red yellow blue\nrows 6\nmoves 20\nmaxscore 900\n"
        "fill hstripes 1\npalette red StoneItem blue+ChainLockNormal\n"
        "noise 100 Lighting\n");
    ASSERT_TRUE(set.errors.empty()) << Errors(set);
    const LevelData& L = set.built[0].level;
    // Rows take the palette's entries in turn; the sprinkled sub item sits on every main item.
    EXPECT_EQ(CellAt(L, 0, 0).I, (std::vector<ItemType>{ItemType::BubbleRed, ItemType::Lighting}));
    // StoneItem comes from the palette in place of a colour, and the noise treats it like a
    // bubble. At 100 nothing is left to chance, so single cells can be compared.
    EXPECT_EQ(CellAt(L, 0, 1).I, (std::vector<ItemType>{ItemType::StoneItem, ItemType::Lighting}));
    // The palette stack already carries ChainLockNormal when Lighting is added, yet Lighting is
    // stored in front of it: the order follows the layers, not the order of writing.
    EXPECT_EQ(CellAt(L, 0, 2).I, (std::vector<ItemType>{ItemType::BubbleBlue, ItemType::Lighting, ItemType::ChainLockNormal}));
    EXPECT_FALSE(set.built[0].plain);
}

}  // namespace
