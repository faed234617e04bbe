/*
 * Tests ResRef's loaders of level, index and seed texts. One fixture gives them a packaged store
 * and a desktop working folder, both temporary, and checks which copy wins, that cipher and plain
 * text give the same record, and that a damaged or refused level is a missing one with one error
 * line. The other runs the loaders over the project's own data directory and holds each level in
 * the index against rules on goal, colours, items and moves. Its AllHang check floods the board
 * from its anchors to find floating bubbles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "BuildSettings.h"
#include "board/ItemTraits.h"
#include "board/LevelJson.h"
#include "board/LevelLimits.h"
#include "core/DESUtil.h"
#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Replaces any earlier file of that name, so a loop can reuse one level number for case after
// case. Binary mode keeps the line endings as given.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The table at serial 0 has weights 5, 0 and 3 for kinds 1, 2 and 3; a loaded level keeps the
// first and the third. Move 20 tells this text from the edited copies.
const char* kPlain =
    R"({"Name":"0007_v01_t","Move":20,"CollectType":1,"MaxScore":900,"Difficulty":0,"DifficultyRate":0,"Guide":0,)"
    R"("Config":[{"Serial":0,"Weights":[{"T":1,"W":5},{"T":2,"W":0},{"T":3,"W":3}]},{"Serial":4,"Weights":[{"T":4,"W":2}]}],)"
    R"("Grid":{"W":2,"H":1,"Parity":true,"Cells":[{"I":[1]},{"I":[3]}]},"PocketConfig":[]})";

// The loaders over a packaged store and a working folder of their own.
class ResRefTextTest : public ::testing::Test {
protected:
    fs::path data, work;
    fs::path oldData, oldWork;

    void SetUp() override {
        testenv::ResetEngine();
        PlayerDataMgr::Instance().SetShowLogType(4);  // error lines print
        oldData = eng::Resources::Root();
        oldWork = eng::WorkFolder::Root();
        data = testenv::TempDir("data");
        work = testenv::TempDir("work");
        eng::Resources::SetRoot(data);
        eng::WorkFolder::SetRoot(work);
    }
    void TearDown() override {
        eng::Resources::SetRoot(oldData);
        eng::WorkFolder::SetRoot(oldWork);
    }
    void Packaged(const std::string& name, const std::string& text) { WriteFile(data / "Levels" / name, text); }
    fs::path Desktop(const std::string& name) { return work / "Levels" / name; }
};

TEST_F(ResRefTextTest, DesktopFileOverridesThePackagedLevelUntilRemoved) {
    LevelData packaged = *LevelJson::Parse(kPlain);
    // The two copies differ in Move alone, 11 packaged and 99 on the desktop, so the number read
    // back tells which file was used.
    packaged.Move = 11;
    Packaged("ktv_7.txt", DESUtil::Encrypt(LevelJson::Write(packaged)) + "\n");
    LevelData desktop = packaged;
    desktop.Move = 99;

    auto before = ResRef::LoadLevelData(7, true);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->Move, 11);
    EXPECT_TRUE(fs::is_directory(work / "Levels"));  // made for the editor to write into

    WriteFile(Desktop("ktv_7.json"), LevelJson::Write(desktop));
    EXPECT_EQ(ResRef::LoadLevelData(7, true)->Move, 99);
    EXPECT_EQ(ResRef::LoadLevelText(7, true), LevelJson::Write(desktop));
    EXPECT_EQ(ResRef::LoadLevelData(7, false)->Move, 11);  // the packaged level only

    fs::remove(Desktop("ktv_7.json"));
    // Same call, same level, other answer: the desktop file is looked up on each load, not
    // remembered from the last one.
    EXPECT_EQ(ResRef::LoadLevelData(7, true)->Move, 11);
    EXPECT_EQ(ResRef::LoadLevelText(8, true), "");
    EXPECT_FALSE(ResRef::LoadLevelData(8, true));
}

TEST_F(ResRefTextTest, CipherAndPlainTextGiveTheSameRecordWithoutZeroWeights) {
    Packaged("ktv_1.json", kPlain);
    Packaged("ktv_2.txt", DESUtil::Encrypt(kPlain));
    auto plain = ResRef::LoadLevelData(1, false);
    auto cipher = ResRef::LoadLevelData(2, false);
    ASSERT_TRUE(plain);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(*plain, *cipher);
    EXPECT_EQ(plain->Config[0].Weights, (std::vector<ShootWeight>{{ItemType::BubbleRed, 5}, {ItemType::BubbleBlue, 3}}));
    EXPECT_EQ(plain->Config[1].Weights.size(), 1u);

    LevelData allZero;
    allZero.Config = {{0, {{ItemType::BubbleRed, 0}, {ItemType::BubbleBlue, -2}}}};
    // Calls the step directly to show that negative weights go too, and that a table that loses
    // all its entries stays in Config, empty.
    ResRef::_dropZeroWeights(allZero);
    EXPECT_TRUE(allZero.Config[0].Weights.empty());
}

TEST_F(ResRefTextTest, DamagedLevelTextsAreMissingLevelsWithOneErrorLine) {
    const std::string cipher = DESUtil::Encrypt(kPlain);
    struct Case {
        const char* what;
        // A std::string, as the binary case holds a zero byte and is built with its length of 4; a
        // plain C string would end at that byte.
        std::string text;
    } cases[] = {
        {"truncated JSON", std::string(kPlain).substr(0, 60)},
        {"wrong type", R"({"Move":"twenty","Config":[]})"},
        {"null table", R"({"Config":[null]})"},
        {"not an object", "[1,2,3]"},
        {"garbage hex", "ZZ" + cipher.substr(2)},
        {"truncated cipher", cipher.substr(0, cipher.size() - 6)},
        {"wrong key", DESUtil::Encrypt(kPlain, "otherKey")},
        {"cipher of no level", DESUtil::Encrypt("[\"not a level\"]")},
        {"binary", std::string("\x01\xFF\x00\x7F", 4)},
    };
    // No packaged level 40 exists yet, so nothing can stand in for the bad file and the load must
    // come back empty. The packaged copy is written only after this loop; moved ahead of it, the
    // loads would succeed.
    for (const Case& c : cases) {
        WriteFile(Desktop("ktv_40.json"), c.text);
        testenv::LogCapture log;
        EXPECT_FALSE(ResRef::LoadLevelData(40, true)) << c.what;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(log.Contains("ResRef.LoadLevelData failed, level 40")) << c.what;
        // The error line may name the level but must not give away the cipher key.
        EXPECT_FALSE(log.Contains(eng::build::kLevelCipherKey)) << c.what;
    }

    // A damaged desktop file gives way to the packaged level, and says so.
    Packaged("ktv_40.txt", cipher);
    WriteFile(Desktop("ktv_40.json"), "{\"Move\":");
    testenv::LogCapture log;
    auto level = ResRef::LoadLevelData(40, true);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Move, 20);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);

    // White space around a cipher text is no damage.
    WriteFile(Desktop("ktv_40.json"), "\n" + cipher + "\r\n");
    EXPECT_TRUE(ResRef::LoadLevelData(40, true));
}

TEST_F(ResRefTextTest, RecordsThatWouldLeaveALevelStuckOrCrawlingAreMissingLevels) {
    LevelData base = *LevelJson::Parse(kPlain);
    struct Case {
        const char* what;
        std::function<void(LevelData&)> edit;
        const char* why;  // empty: the level loads
    };
    // Move carries two meanings by its sign, moves when positive and drill seconds when negative,
    // so 0 is neither. The drill limit is tried from both sides: 601 s is refused and the longest
    // allowed length loads. A level without a Grid is accepted, while a Grid with sizes out of
    // range is not.
    const Case cases[] = {
        {"W 0", [](LevelData& l) { l.Grid->W = 0; }, "Grid.W 0 is outside 1..20"},
        {"W past the bound", [](LevelData& l) { l.Grid->W = 100000; }, "Grid.W 100000 is outside 1..20"},
        {"H negative", [](LevelData& l) { l.Grid->H = -3; }, "Grid.H -3 is outside 1..300"},
        {"H of a million", [](LevelData& l) { l.Grid->H = 1000000; }, "Grid.H 1000000 is outside 1..300"},
        {"Move 0", [](LevelData& l) { l.Move = 0; }, "Move 0 leaves no move to play"},
        {"an overlong drill", [](LevelData& l) { l.Move = -601; }, "Move -601 is a drill over 600 s"},
        {"the longest drill", [](LevelData& l) { l.Move = -LevelLimits::kMaxDrillSeconds; }, ""},
        {"the largest board", [](LevelData& l) { l.Grid->W = LevelLimits::kMaxGridWidth, l.Grid->H = LevelLimits::kMaxGridHeight; }, ""},
        {"no board", [](LevelData& l) { l.Grid.reset(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelData level = base;
        c.edit(level);
        WriteFile(Desktop("ktv_41.json"), LevelJson::Write(level));
        testenv::LogCapture log;
        auto loaded = ResRef::LoadLevelData(41, true);
        if (*c.why == 0) {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(Fmt("ResRef.LoadLevelData failed, level 41 file is refused, {0}", c.why)));
    }

    // A drill of 60 s; a table of weights 0 and 3 is the second kind alone; an empty table loads.
    LevelData drill = base;
    drill.Move = -60;
    drill.Config = {{0, {{ItemType::BubbleRed, 0}, {ItemType::BubbleBlue, 3}}}};
    WriteFile(Desktop("ktv_42.json"), LevelJson::Write(drill));
    auto loaded = ResRef::LoadLevelData(42, true);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(LevelModeOf(*loaded), LevelMode::Drill);
    EXPECT_EQ(-loaded->Move, 60);
    EXPECT_EQ(loaded->Config[0].Weights, (std::vector<ShootWeight>{{ItemType::BubbleBlue, 3}}));
    for (int gold = 20001; gold <= 20004; ++gold) {
        // Copies the fixture into the working folder, as LoadLevelData takes its desktop files
        // from there. The environment variable BG_TEST_FIXTURES has to name the fixture folder
        // before the run.
        auto text = eng::ReadFileText(fs::path(std::getenv("BG_TEST_FIXTURES")) / "goldlevels/Levels" / Fmt("ktv_{0}.json", gold));
        ASSERT_TRUE(text);
        WriteFile(Desktop(Fmt("ktv_{0}.json", gold)), *text);
        auto fixture = ResRef::LoadLevelData(gold, true);
        ASSERT_TRUE(fixture) << gold;
        // The last one is the playable gold level: coins on the board and a shooter table.
        EXPECT_EQ(fixture->Config.empty(), gold != 20004);
    }
}

TEST_F(ResRefTextTest, IndexAndSeedTextsPreferTheDesktopFile) {
    testenv::LogCapture log;
    EXPECT_EQ(ResRef::LoadSeedText(true), "");
    EXPECT_EQ(ResRef::LoadBaseInfoText(true), "");
    // One error over both calls: an absent seed text is normal and silent, an absent index is
    // reported.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);  // the index ships with every build
    EXPECT_TRUE(log.Contains("ResRef.LoadBaseInfoText failed"));

    Packaged("ktv_baseinfo.txt", "1,0,1,1\n");
    Packaged("ktv_seed.json", R"({"country":[]})");
    // With a packaged copy alone, asking for the desktop file falls back to it; once both exist,
    // true gives the desktop text and false the packaged one.
    EXPECT_EQ(ResRef::LoadBaseInfoText(true), "1,0,1,1\n");
    EXPECT_EQ(ResRef::LoadSeedText(true), R"({"country":[]})");

    WriteFile(Desktop("ktv_baseinfo.txt"), "1,2,1,0\n2,0,1,0\n");
    WriteFile(Desktop("ktv_seed.json"), R"({"country":[{"country":"other","data":[]}]})");
    EXPECT_EQ(ResRef::LoadBaseInfoText(true), "1,2,1,0\n2,0,1,0\n");
    EXPECT_EQ(ResRef::LoadSeedText(true), R"({"country":[{"country":"other","data":[]}]})");
    EXPECT_EQ(ResRef::LoadBaseInfoText(false), "1,0,1,1\n");
    EXPECT_EQ(ResRef::LoadSeedText(false), R"({"country":[]})");
}

// The shipped level set, read through the game's own loader from data/.
class ShippedLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        eng::Resources::SetRoot(eng::build::kDataDir);
        eng::WorkFolder::SetRoot(testenv::TempDir("work"));  // no desktop overrides
    }
};

// The neighbours of a cell: left up, right up, left, right, left down, right down.
std::array<std::pair<int, int>, 6> Neighbours(const GridData& g, int c, int r) {
    // Rows alternate between full and short, and a short row is shifted half a cell to the right:
    // in a full row cell 3 touches cells 2 and 3 above, in a short row cells 3 and 4. The rows
    // above and below have the same layout, so one offset serves both. The results may lie off the
    // board; callers filter them.
    const int up = IsShortRow(r, g.Parity) ? c : c - 1;  // the left one of the two cells above and below
    return {{{up, r - 1}, {up + 1, r - 1}, {c - 1, r}, {c + 1, r}, {up, r + 1}, {up + 1, r + 1}}};
}

// Whether every bubble hangs from the top row (on a rotating board: from its hub). An item that
// covers more than its cell (stored in its anchor) takes its whole footprint.
bool AllHang(const GridData& g, bool rotating = false) {
    std::vector<std::vector<bool>> on(g.H), held(g.H);
    // Cells is one flat list in row order, and because the rows differ in length its index can't
    // be had from r times W. Instead this counter walks along with the loops and is set back to 0
    // before each pass over Cells.
    size_t at = 0;
    for (int r = 0; r < g.H; ++r)
        for (int c = 0; c < RowCellCount(g.W, r, g.Parity); ++c, ++at) {
            on[r].push_back(!g.Cells[at].I.empty());
            held[r].push_back(false);
        }
    auto inBoard = [&](int c, int r) { return r >= 0 && r < g.H && c >= 0 && c < RowCellCount(g.W, r, g.Parity); };
    at = 0;
    for (int r = 0; r < g.H; ++r)
        for (int c = 0; c < RowCellCount(g.W, r, g.Parity); ++c, ++at) {
            if (g.Cells[at].I.empty()) continue;
            const auto nb = Neighbours(g, c, r);
            std::vector<std::pair<int, int>> covered;
            // The cell's first item decides the footprint, given through indices into nb, where 0
            // and 1 are above, 2 and 3 beside, 4 and 5 below. Circle takes the whole ring, Line
            // the row, Line1 and Line2 the two diagonals.
            switch (TraitsOf(g.Cells[at].I[0]).Shape) {
                case ItemShape::Circle: covered.assign(nb.begin(), nb.end()); break;
                case ItemShape::Triangle: covered = {nb[4], nb[5]}; break;
                // The last cell is the right lower neighbour of the left lower one, which is
                // straight below the anchor: from cell 3 of full row 0 to cell 2 of row 1, then to
                // cell 3 of row 2.
                case ItemShape::Diamond: covered = {nb[4], nb[5], Neighbours(g, nb[4].first, nb[4].second)[5]}; break;
                case ItemShape::Line: covered = {nb[2], nb[3]}; break;
                case ItemShape::Line1: covered = {nb[4], nb[1]}; break;
                case ItemShape::Line2: covered = {nb[0], nb[5]}; break;
                default: break;
            }
            for (auto [qc, qr] : covered)
                if (inBoard(qc, qr)) on[qr][qc] = true;
        }
    std::vector<std::pair<int, int>> stack;
    // The flood starts from the occupied top row, or on a rotating board from the Antenna cells;
    // the flag in the loop conditions lets only one of the two run.
    for (int c = 0; c < g.W && !rotating; ++c)
        if (on[0][c]) held[0][c] = true, stack.push_back({c, 0});
    at = 0;
    for (int r = 0; r < g.H && rotating; ++r)
        for (int c = 0; c < RowCellCount(g.W, r, g.Parity); ++c, ++at)
            if (!g.Cells[at].I.empty() && g.Cells[at].I[0] == ItemType::Antenna) held[r][c] = true, stack.push_back({c, r});
    while (!stack.empty()) {
        auto [c, r] = stack.back();
        stack.pop_back();
        for (auto [qc, qr] : Neighbours(g, c, r)) {
            if (!inBoard(qc, qr)) continue;
            // Marking a cell when it is pushed, not when it is popped, puts it on the stack at
            // most once, so the flood ends even though neighbours point back at each other.
            if (on[qr][qc] && !held[qr][qc]) held[qr][qc] = true, stack.push_back({qc, qr});
        }
    }
    // An occupied cell the flood missed is a floating bubble. A board without bubbles passes,
    // which the level test covers with its own bubble count.
    for (int r = 0; r < g.H; ++r)
        for (size_t c = 0; c < on[r].size(); ++c)
            if (on[r][c] && !held[r][c]) return false;
    return true;
}

TEST_F(ShippedLevelsTest, EveryIndexedLevelLoadsAsAPlayableScrollGhostOrRotateLevel) {
    std::string index = ResRef::LoadBaseInfoText(false);
    std::vector<std::array<int, 4>> lines;
    for (size_t start = 0; start < index.size();) {
        size_t end = index.find('\n', start);
        // On a last line without a newline the end is npos: substr then takes the rest, and start
        // jumps to the size to end the loop.
        std::string line = index.substr(start, end - start);
        start = end == std::string::npos ? index.size() : end + 1;
        if (line.empty()) continue;
        std::array<int, 4> f{};
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%d,%d", &f[0], &f[1], &f[2], &f[3]), 4) << line;
        lines.push_back(f);
    }
    ASSERT_GE(lines.size(), 30u);

    size_t firstColors = 0, mostColors = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Line i describes level i + 1, so the index has to be in order and without gaps.
        const int n = static_cast<int>(i + 1);
        SCOPED_TRACE("level " + std::to_string(n));
        EXPECT_EQ(lines[i][0], n);
        std::string text = ResRef::LoadLevelText(n, false);
        // The raw text must not parse as JSON, while the loader below gets a record out of it;
        // together they show the file is enciphered and not just broken.
        EXPECT_FALSE(LevelJson::Parse(text)) << "shipped enciphered";
        auto level = ResRef::LoadLevelData(n, false);
        ASSERT_TRUE(level);
        // Scroll levels, the hub's Rotate levels, and Ghost levels, whose goal is the alien's climb.
        // The antenna goal without a hub (dragons and caged rabbits) is a Scroll level.
        const CollectType goal = level->CollectType;
        bool hub = false;
        if (level->Grid)
            for (const CellData& c : level->Grid->Cells) hub = hub || (!c.I.empty() && c.I[0] == ItemType::Antenna);
        const LevelMode mode = hub                         ? LevelMode::Rotate
                               : goal == CollectType::Alien ? LevelMode::Ghost
                                                            : LevelMode::Scroll;
        EXPECT_EQ(LevelModeOf(*level), mode);
        // Bubble levels, and levels of a goal that some kind on the board counts for (gems).
        EXPECT_NE(goal, CollectType::None);
        int goalItems = 0;
        EXPECT_EQ(lines[i][1], static_cast<int>(level->Difficulty));
        EXPECT_EQ(lines[i][2], static_cast<int>(level->CollectType));
        EXPECT_EQ(lines[i][3], level->Guide);
        EXPECT_GT(level->Move, 0);
        EXPECT_GT(level->MaxScore, 0);
        // Six characters: level 7 must start with 0007_v.
        EXPECT_EQ(level->Name.substr(0, 6), Fmt("{0:D4}_v", n));

        ASSERT_FALSE(level->Config.empty());
        std::set<ItemType> colors;
        for (const ShootWeight& w : level->Config[0].Weights) {
            EXPECT_GE(static_cast<int>(w.T), 1);
            EXPECT_LE(static_cast<int>(w.T), 7);
            colors.insert(w.T);
        }
        EXPECT_EQ(colors.size(), level->Config[0].Weights.size());
        EXPECT_GE(colors.size(), 3u);
        EXPECT_LE(colors.size(), 7u);
        if (i == 0) firstColors = colors.size();
        mostColors = std::max(mostColors, colors.size());

        ASSERT_TRUE(level->Grid);
        const GridData& g = *level->Grid;
        EXPECT_EQ(g.W, 11);
        // Asserted because AllHang reads Cells by a running index without a bounds check of its
        // own.
        ASSERT_EQ(static_cast<int>(g.Cells.size()), GridCellCount(g));
        int bubbles = 0;
        for (const CellData& c : g.Cells) {
            if (c.I.empty()) continue;
            // After the main item only sub items that can be made, each layer once.
            std::set<int> layers;
            for (size_t s = 1; s < c.I.size(); ++s) {
                const ItemTraits& sub = TraitsOf(c.I[s]);
                EXPECT_GT(sub.Layer, 0) << ToString(c.I[s]);
                EXPECT_TRUE(sub.HasClass) << ToString(c.I[s]);
                EXPECT_TRUE(layers.insert(sub.Layer).second) << ToString(c.I[s]);
            }
            ++bubbles;
            int k = static_cast<int>(c.I[0]);
            bool plain = colors.count(c.I[0]) > 0;
            // Random group kinds start at 14, one per shooter colour: three colours allow 14 to
            // 16, seven allow 14 to 20.
            bool randomGroup = k >= 14 && k < 14 + static_cast<int>(colors.size());  // distinct colours
            // Beyond the colours: a main item kind that can be made or that the factory resolves.
            const ItemTraits& row = TraitsOf(c.I[0]);
            // Ordinary colours are excluded, so a bubble colour that the shooter table lacks is
            // not let through as a special item and fails the check below.
            bool special = row.Layer == 0 && (row.HasClass || row.Resolve != KindResolve::None) && !plain &&
                           !IsPlainBubble(c.I[0]);
            EXPECT_TRUE(plain || randomGroup || k == static_cast<int>(ItemType::BubbleRandom) || special) << k;
            if (CollectTypeOf(c.I[0]) == goal && row.CountsOnBoard) ++goalItems;
        }
        if (goal != CollectType::Bubble && goal != CollectType::Alien) {
            EXPECT_GT(goalItems, 0) << ToString(goal);
        }
        EXPECT_GT(bubbles, 0);
        EXPECT_TRUE(AllHang(g, mode == LevelMode::Rotate));
        // The budgets are measured (docs/levels.md: greedy shots clear whole boards by drops);
        // this only catches one far off: never fewer moves than a sixteenth of the bubbles.
        EXPECT_GE(level->Move * 16, bubbles);
    }
    EXPECT_EQ(firstColors, 3u);
    EXPECT_EQ(mostColors, 7u);  // one board of all seven, for the seventh random group
    auto first = ResRef::LoadLevelData(1, false);
    EXPECT_LE(first->Grid->H, 5);  // a short first board

    auto seed = eng::ParseJson(ResRef::LoadSeedText(false));
    ASSERT_TRUE(seed);
    EXPECT_TRUE((*seed)["country"].is_array());
}

}  // namespace
