/*
 * Checks the way from an edited board to the files on disk and back: validation, the level file,
 * the index, the seed list, and the test play that follows a save. Tests enter the editor, change
 * the board or its settings, call Save and then compare the file contents with the editor's record
 * or with bytes read earlier. Files go to the fixture's work folder under Levels. Where a kind may
 * have no class yet, a probe takes its place on the board, and it has to come off before the match
 * is cleared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "board/LevelFiles.h"
#include "board/LevelJson.h"
#include "core/Fmt.h"
#include "core/ResRef.h"
#include "platform/RandomSeedData.h"
#include "platform/SDKInterface.h"
#include "tests/editor/EditorTestKit.h"

namespace fs = std::filesystem;
using editortest::EditorTest;
using editortest::EventCounter;

namespace {

// Binary mode keeps line ends as they are, so files can be compared byte for byte. A file that
// cannot be opened reads as an empty string, so a test that cares must check that it exists.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the parent folders first, because an output stream does not create them. The temporary
// stream closes at the end of its statement, so the text is on disk when the function returns.
void WriteAll(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Adds probes to the editor fixture, so a validation rule can be tested against a kind before that
// kind can be painted.
class EditorSaveTest : public EditorTest {
public:
    // A probe of a kind that may have no class yet, as a main item of the cell or a sub item
    // of its main item.
    boardtest::Probe* Put(ItemType kind, int c, int r, int layer = 0, ItemShape shape = ItemShape::Cell) {
        // Kind and shape are set before the probe is placed, so the cell takes it with its real
        // footprint. Layer 0 makes it the main item; a higher layer attaches it to the cell's main
        // item, which must therefore have been put there first.
        boardtest::Probe* p = MakeProbe(ToString(kind), layer);
        p->kind = kind;
        p->shape = shape;
        if (layer == 0) p->SetCell(Cell(c, r));
        else Cell(c, r)->GetItem()->AddSubItem(p);
        return p;
    }
    // The probes off the board before it is cleared.
    void DropProbes() {
        // The qualified name runs BoardTest's own TearDown and no override. It comes before the
        // clear so that the probes still exist while the board lets go of them.
        BoardTest::TearDown();
        probes.clear();
    }
    // Counts line ends, so a last line without one is not included.
    int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
};

TEST_F(EditorSaveTest, TheFirstFailingRuleShowsItsMessageAndNothingIsWritten) {
    using Setup = std::function<void(EditorSaveTest*)>;
    struct Case {
        const char* what;
        Setup setup;
        const char* message;  // null: the board passes
    };
    // The bubble goes first: a sub item painted on an empty cell is dropped.
    auto bubbleWith = [](EditorSaveTest* t, int c, int r, EditorTool sub) {
        t->Paint(EditorTool::BubbleRed, c, r);
        t->Paint(sub, c, r);
    };
    // Each case breaks one rule or sits just on the permitted side of it; the last one breaks two,
    // to show which is reported. Messages are compared as whole texts, so rewording one means
    // changing it here.
    const Case cases[] = {
        {"a chain that reaches no lock", [&](EditorSaveTest* t) { bubbleWith(t, 1, 1, EditorTool::Chain); }, "有非法的锁链组"},
        {"a chain that reaches a normal lock",
         [&](EditorSaveTest* t) {
             // The chain at (1, 1) reaches the lock at (3, 1) through the one at (2, 1), so the
             // rule must follow links and not look at direct neighbours alone.
             bubbleWith(t, 1, 1, EditorTool::ChainNormal);
             bubbleWith(t, 2, 1, EditorTool::ChainNormal);
             bubbleWith(t, 3, 1, EditorTool::ChainLockNormal);
         },
         nullptr},
        {"two antennas, one a sub item",
         [](EditorSaveTest* t) {
             // The second antenna hangs on a bubble as a sub item. Counting main items alone would
             // find one and let the board pass.
             t->Put(ItemType::Antenna, 1, 1);
             t->Paint(EditorTool::BubbleRed, 3, 1);
             t->Put(ItemType::Antenna, 3, 1, 2);
         },
         "天线怪物数量不能超过1个"},
        {"a wheel among bubbles and gaps",
         [](EditorSaveTest* t) {
             // Bubbles at both sides and empty cells elsewhere in the ring are allowed around a
             // wheel.
             t->Put(ItemType::Wheel, 2, 1);
             t->Paint(EditorTool::BubbleRed, 1, 1);
             t->Paint(EditorTool::BubbleBlue, 3, 1);
         },
         nullptr},
        {"a wall beside a wheel",
         [](EditorSaveTest* t) {
             t->Put(ItemType::Wheel, 2, 1);
             t->Put(ItemType::ReboundHexagon, 3, 1);
         },
         "转盘周围有非法元素"},
        {"a two-cell item beside a wheel",
         [](EditorSaveTest* t) {
             // The item's own cell (0, 1) does not touch the wheel; its second cell (1, 1) does.
             // The check has to see items through the cells they cover.
             t->Put(ItemType::Wheel, 2, 1);
             t->Put(ItemType::Slate, 0, 1, 0, ItemShape::Line);  // over (0, 1) and (1, 1)
         },
         "转盘周围有非法元素"},
        {"two wheels side by side",
         [](EditorSaveTest* t) {
             t->Put(ItemType::Wheel, 2, 1);
             t->Put(ItemType::Wheel, 3, 1);
         },
         "转盘周围有非法元素"},
        {"a big web on a wheel",
         [](EditorSaveTest* t) {
             // The web is a sub item of the wheel itself, so this is caught by a rule of its own
             // and not by the one about the ring around it.
             t->Put(ItemType::Wheel, 2, 1);
             t->Put(ItemType::BigWeb, 2, 1, 3);
         },
         "转盘上不能有大蜘蛛网"},
        {"a wall carrying a sub item",
         [](EditorSaveTest* t) {
             t->Put(ItemType::ReboundDiamond30, 2, 1);
             t->Put(ItemType::Rope, 2, 1, 1);
         },
         "反弹元素上不能有子元素"},
        {"two gold locks and one key",
         [&](EditorSaveTest* t) {
             // Two locks against one key: the keys are counted against the locks, and having some
             // key is not enough.
             bubbleWith(t, 1, 1, EditorTool::ChainLock);
             bubbleWith(t, 3, 1, EditorTool::ChainLock);
             t->Paint(EditorTool::ChainKey, 1, 2);
         },
         "钥匙不足"},
        {"two normal locks and no key",
         [&](EditorSaveTest* t) {
             // Normal locks do not enter that count, so no key at all is fine here.
             bubbleWith(t, 1, 1, EditorTool::ChainLockNormal);
             bubbleWith(t, 3, 1, EditorTool::ChainLockNormal);
         },
         nullptr},
        {"two antennas and a missing key: the antennas' message only",
         [&](EditorSaveTest* t) {
             // Both the antenna rule and the key rule fail on this board. The antenna rule comes
             // first, and its message must be the only one.
             t->Put(ItemType::Antenna, 0, 0);
             t->Put(ItemType::Antenna, 4, 0);
             bubbleWith(t, 2, 2, EditorTool::ChainLock);
         },
         "天线怪物数量不能超过1个"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorMgr& editor = EnterEmpty(6, 4);
        c.setup(this);
        // Capture starts after the setup, so lines logged while painting do not count.
        testenv::LogCapture log;
        EXPECT_EQ(editor.Validate(), c.message == nullptr);
        // Counted straight after Validate, before the Save below can add lines to the same log.
        EXPECT_EQ(log.Count("EditorMgr.Validate failed"), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_TRUE(log.Contains(Fmt("EditorMgr.Validate failed, {0}", c.message)));
            EXPECT_FALSE(editor.Save());
            // Neither the level nor the index may appear: a refused board must stop the save
            // before its first write.
            EXPECT_FALSE(fs::exists(Desktop("ktv_9000.json")));
            EXPECT_FALSE(fs::exists(Desktop(LevelFiles::kIndexFile)));
        }
        DropProbes();
        MatchLogic::Instance().ClearMatch(false);
        // Leaves the next case an empty folder, so its checks for missing files cannot be upset by
        // an earlier one. Removing a folder that does not exist is no error.
        fs::remove_all(work / "Levels");
    }
}

TEST_F(EditorSaveTest, ASaveWritesTheNextVersionOnlyWhenTheLevelChanged) {
    PlayerDataMgr::Instance().SetAuthorName("dev");
    EditorMgr& editor = Enter(7);
    // The save takes the next number, 2 + 1 = 3, and builds the name from the level in four
    // digits, the version in two and the author: 0007_v03_dev.
    editor.Version = 2;
    Paint(EditorTool::Stone, 0, 0);
    EventCounter events{EventType::OnEditorSave};
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(events[EventType::OnEditorSave], 1);
    EXPECT_EQ(editor.Version, 3);
    EXPECT_EQ(editor.LevelName, "0007_v03_dev");
    auto written = ResRef::ParseLevelText(ReadAll(Desktop("ktv_7.json")));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Name, "0007_v03_dev");
    // The file must match the text of the record the editor keeps, since that record decides
    // whether the next save has changes to write.
    EXPECT_EQ(ReadAll(Desktop("ktv_7.json")), LevelFiles::LevelText(*editor.LevelData));

    // Unchanged: no level file, the same version; the index is written all the same.
    const auto stamp = fs::last_write_time(Desktop("ktv_7.json"));
    // With the old index gone, finding one after the save proves that it was written anew.
    fs::remove(Desktop(LevelFiles::kIndexFile));
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(editor.Version, 3);
    EXPECT_EQ(fs::last_write_time(Desktop("ktv_7.json")), stamp);
    EXPECT_TRUE(fs::exists(Desktop(LevelFiles::kIndexFile)));
    // The event reports a successful save, not a changed level, so the second save sends it too.
    EXPECT_EQ(events[EventType::OnEditorSave], 2);

    // Reopened, the level reads its version back.
    MatchLogic::Instance().ClearMatch(false);
    // The version has no other source after the match is cleared: it comes from the name stored in
    // the level file.
    EXPECT_EQ(Enter(7).Version, 3);
}

TEST_F(EditorSaveTest, TheEditorsRecordComesBackFromTheFileWithZeroWeightsLeftOut) {
    PlayerDataMgr::Instance().SetAuthorName("dev");
    EditorMgr& editor = EnterEmpty(8, 5);
    Paint(EditorTool::BubbleRed, 0, 0);
    Paint(EditorTool::Stone, 3, 1);
    Paint(EditorTool::ChainLock, 3, 1);
    Paint(EditorTool::ChainKey, 5, 2);
    editor.Move = 17;
    editor.MaxScore = 4200;
    editor.Guide = 3;
    editor.DifficultyRate = 4;
    editor.Difficulty = LevelDifficulty::Hard;
    editor.PocketWeights = {1, 2, 3, 4, 5, 6, 7};
    // A weight of zero means the colour is not shot. It is dropped from the record, which leaves
    // red and blue from the three defaults.
    editor.Configs[0].Set(ItemType::BubbleYellow, 0);
    EditorShootWeight zero;
    zero.Serial = 2;
    zero.Set(ItemType::BubbleGreen, 0);
    editor.Configs.push_back(zero);
    ASSERT_TRUE(editor.Save());

    const LevelData& record = *editor.LevelData;
    // The second entry stays in the list although its only weight was zero; just its weights are
    // empty. Removing the entry would shift those after it.
    ASSERT_EQ(record.Config.size(), 2u);
    EXPECT_EQ(record.Config[0].Weights, (std::vector<ShootWeight>{{ItemType::BubbleRed, 1}, {ItemType::BubbleBlue, 1}}));
    EXPECT_TRUE(record.Config[1].Weights.empty());
    EXPECT_EQ(record.Grid->W, 8);
    EXPECT_EQ(record.Grid->H, 5);
    // Three rows left the top: row 0 is a short row now.
    EXPECT_FALSE(record.Grid->Parity);
    // With a short first row the rows hold 7, 8, 7, 8 and 7 cells, 37 in total.
    EXPECT_EQ(static_cast<int>(record.Grid->Cells.size()), GridCellCount(8, 5, false));
    EXPECT_EQ(record.Grid->Cells[0].I, std::vector<ItemType>{ItemType::BubbleRed});
    // Cells are stored row by row. Row 0 has 7, so column 3 of row 1 is at index 10. The main item
    // comes first in the list, followed by its sub item.
    EXPECT_EQ(record.Grid->Cells[7 + 3].I, (std::vector<ItemType>{ItemType::StoneItem, ItemType::ChainLock}));

    auto read = ResRef::LoadLevelData(9000, true);
    ASSERT_TRUE(read);
    // Compares the whole record, so a field that is written but not read back, or the reverse,
    // fails here.
    EXPECT_EQ(*read, record);
    // The index covers the shipped levels without a gap; level 9000 lies past the first gap.
    const std::string index = ReadAll(Desktop(LevelFiles::kIndexFile));
    EXPECT_EQ(index.substr(0, 2), "1,");
}

TEST_F(EditorSaveTest, TheIndexStopsAtTheFirstGap) {
    const fs::path oldData = eng::Resources::Root();
    // Points the resources at an empty folder, so no shipped level can fill the gap at 41 or add
    // lines.
    eng::Resources::SetRoot(testenv::TempDir("nodata"));
    LevelData level;
    level.Move = 10;
    level.CollectType = CollectType::Bubble;
    // Two by one with a full row needs exactly two cells; both are empty.
    level.Grid = GridData{2, 1, true, {{}, {}}};
    const fs::path folder = work / "Levels";
    for (int n = 1; n <= 42; ++n) {
        if (n == 41) continue;
        // Gives each level its own guide number, which ends its index line and shows that the line
        // was built from that level's file.
        level.Guide = n;
        ASSERT_TRUE(LevelFiles::Write(folder, LevelFiles::LevelFileName(n, LevelFiles::Naming::Desktop), LevelFiles::LevelText(level)));
    }
    EXPECT_TRUE(EditorMgr::Instance().SaveBaseInfo());
    const std::string index = ReadAll(Desktop(LevelFiles::kIndexFile));
    // Level 42 exists but comes after the gap at 41, so the index ends with 40 lines.
    EXPECT_EQ(LineCount(index), 40);
    EXPECT_EQ(index.substr(0, 8), "1,0,1,1\n");
    EXPECT_NE(index.find("\n40,0,1,40\n"), std::string::npos);
    // The root is a static setting, so it is put back for the tests that run later in the same
    // process.
    eng::Resources::SetRoot(oldData);
}

TEST_F(EditorSaveTest, SeedListsGroupByTimesAndEmptiedLevelsArePruned) {
    // Two countries share level 9000, and cn also has level 12, which is never opened here and
    // must survive the save.
    WriteAll(Desktop(LevelFiles::kSeedFile),
             R"({"country":[{"country":"cn","data":[{"level":9000,"data":[{"times":5,"seeds":[1]}]},)"
             R"({"level":12,"data":[{"times":0,"seeds":[7]}]}]},)"
             R"({"country":"us","data":[{"level":9000,"data":[{"times":0,"seeds":[4,5]}]}]}]})");
    // The policy has to be loaded from the file before Enter, because the editor takes its seed
    // lists from it.
    SDKInterface::GetLocalRandomSeedPolocyData();
    ASSERT_NE(SDKInterface::GetSeedPolicy(), nullptr);
    EditorMgr& editor = Enter(9000);
    EXPECT_EQ(editor.SeedsOf("cn"), (std::vector<EditorSeedEntry>{{5, 1}}));
    // The nested groups come out flat, one entry for each seed with its times value: times 0 with
    // seeds 4 and 5 gives two entries.
    EXPECT_EQ(editor.SeedsOf("us"), (std::vector<EditorSeedEntry>{{0, 4}, {0, 5}}));

    // SeedsOf hands out the list itself, so assigning to it edits what the save will write.
    editor.SeedsOf("cn") = {{0, 11}, {0, 12}, {3, 13}};
    editor.SeedsOf("us").clear();
    ASSERT_TRUE(editor.Save());
    const RandomSeedData& policy = *SDKInterface::GetSeedPolicy();
    ASSERT_EQ(policy.country.size(), 2u);
    ASSERT_EQ(policy.country[0].data.size(), 2u);
    EXPECT_EQ(policy.country[0].data[0].level, 9000);
    // Entries with equal times are gathered again and keep their order: 11 and 12 share the group
    // 0, and 13 gets the group 3.
    EXPECT_EQ(policy.country[0].data[0].data,
              (std::vector<RandomSeedLevelTimesData>{{0, {11, 12}}, {3, {13}}}));
    EXPECT_EQ(policy.country[0].data[1].level, 12);
    // With its seeds cleared the level is dropped, but the country stays with an empty list.
    EXPECT_TRUE(policy.country[1].data.empty());
    EXPECT_EQ(ReadAll(Desktop(LevelFiles::kSeedFile)), policy.ToJson() + "\n");
}

TEST_F(EditorSaveTest, AFailedWriteKeepsTheOldFilesAndTheSaveAnswersFalse) {
    WriteAll(Desktop(LevelFiles::kSeedFile), R"({"country":[{"country":"cn","data":[]}]})");
    SDKInterface::GetLocalRandomSeedPolocyData();
    PlayerDataMgr::Instance().SetAuthorName("dev");
    EditorMgr& editor = EnterEmpty(6, 4);
    ASSERT_TRUE(editor.Save());
    // The first save succeeds and provides the contents that must survive the failed one.
    const std::string index = ReadAll(Desktop(LevelFiles::kIndexFile));
    const std::string seeds = ReadAll(Desktop(LevelFiles::kSeedFile));
    const std::string level = ReadAll(Desktop("ktv_9000.json"));
    const int version = editor.Version;

    // Each write goes through a temporary file beside its target: where that cannot be made,
    // the write fails.
    for (const char* name : {"ktv_baseinfo.txt.tmp", "ktv_seed.json.tmp", "ktv_9000.json.tmp"})
        fs::create_directories(Desktop(name) / "blocked");
    // Seeds and board are both changed, so the seed file and the level file really have something
    // new to write.
    editor.SeedsOf("cn").push_back({0, 99});
    Paint(EditorTool::BubbleRed, 1, 1);
    testenv::LogCapture log;
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(ReadAll(Desktop(LevelFiles::kIndexFile)), index);
    EXPECT_EQ(ReadAll(Desktop(LevelFiles::kSeedFile)), seeds);
    EXPECT_EQ(ReadAll(Desktop("ktv_9000.json")), level);
    // Three failures are logged, so one failed write does not keep the others from being tried,
    // and any of them makes the save answer false.
    EXPECT_EQ(log.Count("LevelFiles.Write failed, cannot write"), 3);
    EXPECT_TRUE(log.Contains("ktv_seed.json; the old file is kept"));
    // The version is taken only by a written file.
    EXPECT_EQ(editor.Version, version);

    // The test play of a save that failed stays in the editor.
    editor.TestPlay(0, 0);
    EXPECT_TRUE(MatchLogic::Instance().IsEditorMode());
}

TEST_F(EditorSaveTest, ADamagedDesktopFileOpensAsANewLevelAndIsMovedAsideBeforeTheSave) {
    LevelData huge;
    huge.Move = 5;
    huge.Grid = GridData{5, 100000, true, {}};
    // One text cannot be parsed at all. The other is proper level text, but its height of 100000
    // is far beyond the limit of 300 and it has no cells.
    for (const std::string& damaged : {std::string("not a level"), LevelJson::Write(huge)}) {
        WriteAll(Desktop("ktv_9000.json"), damaged);
        EditorMgr& editor = Enter(9000);
        // The defaults of a new level, not values picked from the damaged file.
        EXPECT_EQ(editor.Grid->W, 11);
        EXPECT_EQ(editor.MaxScore, 3500);
        testenv::LogCapture log;
        ASSERT_TRUE(editor.Save());
        EXPECT_TRUE(log.Contains("EditorMgr.SaveLevelJson failed, "));
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(work / "Levels"))
            if (e.path().filename().string().starts_with("ktv_9000.json.damaged-")) aside.push_back(e.path());
        // The damaged file is moved and not copied over, so its bytes can still be recovered from
        // the file set aside.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), damaged);
        // The name is free again and now holds a level that loads.
        EXPECT_TRUE(ResRef::LoadLevelData(9000, true));
        // Removed so that the second round finds exactly one such file again.
        fs::remove(aside[0]);
        MatchLogic::Instance().ClearMatch(false);
    }
}

TEST_F(EditorSaveTest, ATestPlayStartsAnOrdinaryMatchOfTheSavedLevel) {
    EditorMgr& editor = EnterEmpty(6, 4);
    Paint(EditorTool::BubbleRed, 1, 0);
    Paint(EditorTool::BubbleRed, 2, 0);
    editor.Move = 9;
    // Saves, leaves the editor and starts the match in one call; the second argument becomes the
    // fixed seed.
    editor.TestPlay(1, 77);
    MatchLogic& match = MatchLogic::Instance();
    EXPECT_FALSE(match.IsEditorMode());
    // The editor has given up its grid, so the board checked below belongs to the match and was
    // built from the saved level.
    EXPECT_EQ(editor.Grid, nullptr);
    EXPECT_FALSE(editor.IsRegistered());
    ASSERT_NE(match.Grid(), nullptr);
    EXPECT_EQ(match.Level(), 9000);
    EXPECT_TRUE(match.UseFixedSeed);
    EXPECT_EQ(match.FixedSeed, 77);
    EXPECT_EQ(match.Grid()->GetCell(1, 0)->GetItem()->GetItemType(), ItemType::BubbleRed);
    EXPECT_TRUE(fs::exists(Desktop("ktv_9000.json")));
}

}  // namespace
