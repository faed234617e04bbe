/*
 * Drives the level editor through the EditorTest fixture: a test enters a level or an empty board,
 * paints with tools or calls the editor's setters, then reads the grid, the logs and the event
 * counts. The editor, the match, the player data and the scene roots are shared single instances,
 * so a test that opens several levels clears the match between them. Camera and press tests also
 * run frames with testenv::Step, because injected input and gliding take effect in the editor's
 * ticks. Expected values are spelled out as numbers, so a changed default or rounding rule shows
 * up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BubbleCellView.h"
#include "board/ItemPool.h"
#include "board/ItemTraits.h"
#include "board/LevelLimits.h"
#include "board/SceneRoots.h"
#include "editor/EditorTouchReceiver.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/editor/EditorTestKit.h"

using editortest::EditorTest;
using editortest::EventCounter;

namespace {

// Reads the length the grid gives for each row from the top, so a test can compare the pattern of
// full and short rows with a literal list.
std::vector<int> RowLengths(const BubbleGrid* g) {
    std::vector<int> lengths;
    for (int r = 0; r < g->RowCount(); ++r) lengths.push_back(g->RowLength(r));
    return lengths;
}

TEST_F(EditorTest, TheEditorOpensOnTheLastLevelEnteredAndLevelOneBelowTwo) {
    // A stored level of 0 opens level 1 and is written back as 1; 1 and 5 open as they are.
    for (auto [stored, opened] : {std::pair{0, 1}, {1, 1}, {5, 5}}) {
        SCOPED_TRACE(stored);
        EditorMgr& editor = Enter(stored);
        EXPECT_EQ(editor.Level, opened);
        EXPECT_EQ(PlayerDataMgr::Instance().GetEditorLastLevel(), opened);
        ASSERT_NE(editor.Grid, nullptr);
        EXPECT_TRUE(MatchLogic::Instance().IsEditorMode());
        // Clearing the match also tears the editor down: the level goes to 0, the grid is released
        // and the editor is no longer registered. The next round of the loop relies on this fresh
        // state.
        MatchLogic::Instance().ClearMatch(false);
        EXPECT_EQ(editor.Level, 0);
        EXPECT_EQ(editor.Grid, nullptr);
        EXPECT_FALSE(editor.IsRegistered());
    }
}

TEST_F(EditorTest, ALevelWithoutAFileStartsWithTheNewLevelDefaults) {
    // The counter has to exist before Enter, since the event is sent while the level opens.
    EventCounter events{EventType::OnEnterEditor};
    EditorMgr& editor = Enter(9000);
    EXPECT_EQ(events[EventType::OnEnterEditor], 1);
    const BubbleGrid* g = editor.Grid.get();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->W, 11);
    EXPECT_EQ(g->H, 11);
    // Parity true makes row 0 a full row, with short rows at the odd indexes.
    EXPECT_TRUE(g->Parity);
    EXPECT_EQ(g->RowLength(0), 11);
    int cells = 0, items = 0;
    g->ForEachCell([&](BubbleCell* cell) {
        ++cells;
        if (cell->GetItem()) ++items;
    });
    // Of the 11 rows, 6 are full with 11 cells and 5 are short with 10: 66 + 50 = 116.
    EXPECT_EQ(cells, 116);
    EXPECT_EQ(items, 0);
    EXPECT_EQ(editor.MaxScore, 3500);
    EXPECT_EQ(editor.Move, 5);
    EXPECT_EQ(editor.CollectType, CollectType::Bubble);
    EXPECT_EQ(editor.Difficulty, LevelDifficulty::Normal);
    EXPECT_EQ(editor.DifficultyRate, 0);
    EXPECT_EQ(editor.Guide, 0);
    ASSERT_EQ(editor.Configs.size(), 1u);
    EXPECT_EQ(editor.Configs[0].Serial, 0);
    EXPECT_EQ(editor.Configs[0].Weights, (std::vector<std::pair<ItemType, int>>{
                                             {ItemType::BubbleRed, 1}, {ItemType::BubbleYellow, 1}, {ItemType::BubbleBlue, 1}}));
    // Seven pocket weights, each starting at 1, so no pocket is favoured in a new level.
    EXPECT_EQ(editor.PocketWeights, std::vector<int>(7, 1));
    EXPECT_EQ(editor.LevelName, "");
    EXPECT_EQ(editor.Version, 0);
    EXPECT_EQ(editor.SelectedCountry, "cn");
    EXPECT_TRUE(editor.ShowCellMarks());
    EXPECT_TRUE(editor.ShowSubItems());
    EXPECT_TRUE(editor.ExpandLeft && editor.ExpandRight && editor.ExpandTop && editor.ExpandBottom);
}

// A name counts only when underscores split it into exactly three parts and the middle one is v
// with a number. The last part may be empty, so "0007_v03_" gives 3, while two parts, four parts
// or a middle without digits give 0.
TEST_F(EditorTest, TheVersionIsReadFromTheMiddleOfAThreePartName) {
    const std::pair<const char*, int> cases[] = {
        {"0007_v12_dev", 12}, {"0007_v03_", 3}, {"0007_v03", 0}, {"a_v1_b_c", 0}, {"", 0}, {"0007_vx_dev", 0}, {"0007__dev", 0},
    };
    for (auto [name, version] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(EditorMgr::ParseVersion(name), version);
    }
    // The name is parsed again under a capture of its own, so the message can be tied to this call
    // and not to another row of the table.
    testenv::LogCapture log;
    EditorMgr::ParseVersion("0007_vx_dev");
    EXPECT_TRUE(log.Contains("the name 0007_vx_dev holds no version number"));
}

TEST_F(EditorTest, EveryToolPlacesItsKindAndTheUnsupportedOnesLogTheirName) {
    // The tools named after another kind; every other painting tool places the kind of its name.
    const std::pair<EditorTool, ItemType> renamed[] = {
        {EditorTool::PureBubbleItem, ItemType::PureBubble},   {EditorTool::HorizonItem, ItemType::PropHorizon},
        {EditorTool::Stone, ItemType::StoneItem},             {EditorTool::ItemMoveAdd, ItemType::AddMove},
        {EditorTool::ItemMoveSub, ItemType::SubMove},         {EditorTool::RandomColor, ItemType::BubbleRandomColor},
        {EditorTool::RandomCyan, ItemType::BubbleRandomCyan}, {EditorTool::HalfRedYellow, ItemType::BubbleHalfRedYellow},
        {EditorTool::HalfCyanPink, ItemType::BubbleHalfCyanPink}, {EditorTool::HalfRandom, ItemType::BubbleHalfRandom},
    };
    for (auto [tool, kind] : renamed) EXPECT_EQ(EditorToolKind(tool), kind) << ToString(tool);
    // A new tool changes this count and has to be sorted into the sum for sameName below as well.
    ASSERT_EQ(EditorToolNames().size(), 195u);
    int sameName = 0;
    for (const auto& row : EditorToolNames()) {
        const std::string name = row.name;
        const ItemType kind = EditorToolKind(row.value);
        // These three rows are in the tool table but map to no kind: two of them remove items, and
        // BlackHoleClose is refused with a log line when painted, as the last part of this test
        // shows.
        if (row.value == EditorTool::Delete || row.value == EditorTool::DeleteSub || row.value == EditorTool::BlackHoleClose) {
            EXPECT_EQ(kind, ItemType::None) << name;
            continue;
        }
        ASSERT_NE(kind, ItemType::None) << name;
        // A tool whose name differs from its kind must fit one of the listed patterns. RandomColor
        // passes because "Bubble" + "RandomColor" is the name of its kind; a wrong mapping such as
        // a red tool giving a blue kind would fail.
        if (name == ToString(kind)) ++sameName;
        else EXPECT_TRUE(ToString(kind) == "Bubble" + name || name.ends_with("Item") || name.starts_with("ItemMove") || name == "Stone") << name;
    }
    // The sum comes to 136. It guards against a tool slipping from an equal name to one of the
    // looser patterns above without anyone noticing.
    EXPECT_EQ(sameName, 195 - 3 - 5 - 8 - 43);  // less Delete/DeleteSub/BlackHoleClose, 5 renamed, 8 Random, 43 Half
    // The unpaintable kinds have no tool.
    for (ItemType kind : {ItemType::BubbleOrange, ItemType::PropBomb, ItemType::PropSame, ItemType::PropRocket,
                          ItemType::BubbbleHorizon, ItemType::BlackHoleClose, ItemType::BubbleNone, ItemType::Alien})
        for (const auto& row : EditorToolNames()) EXPECT_NE(EditorToolKind(row.value), kind) << row.name;

    EditorMgr& editor = EnterEmpty(5, 3);
    EventCounter events{EventType::OnCalculateCollect};
    // The two casts make values outside the named tools. The log must then hold the number instead
    // of a name, which NameOrNumber supplies for the expected text.
    for (EditorTool tool : {EditorTool::BlackHoleClose, static_cast<EditorTool>(195), static_cast<EditorTool>(-1)}) {
        testenv::LogCapture log;
        Paint(tool, 1, 1);
        EXPECT_TRUE(log.Contains("EditorMgr._useToolOnCell failed, unsupport Tool " + NameOrNumber(tool)));
        EXPECT_EQ(Cell(1, 1)->GetItem(), nullptr);
    }
    // A refused tool leaves the collect count alone, so no recalculation is announced.
    EXPECT_EQ(events[EventType::OnCalculateCollect], 0);
    (void)editor;
}

TEST_F(EditorTest, AToolWhoseKindHasNoClassYetLeavesTheCellAloneWithThePoolsError) {
    EnterEmpty(5, 3);
    // A bubble is placed first so that a failed paint has something to lose: the tool must obtain
    // the new item before it gives up the old one.
    Paint(EditorTool::BubbleRed, 2, 1);
    Item* red = Cell(2, 1)->GetItem();
    ASSERT_NE(red, nullptr);
    EventCounter events{EventType::OnCalculateCollect};
    int missing = 0;
    for (const auto& row : EditorToolNames()) {
        const ItemType kind = EditorToolKind(row.value);
        // Skips the tools without a kind and the kinds that already have a pool. Antenna is
        // skipped too, because using it changes the goal even when nothing is placed.
        if (kind == ItemType::None || row.value == EditorTool::Antenna || ItemPool::HasPool(kind)) continue;
        // The number is recorded in the test report and not asserted, so the test keeps passing as
        // it falls, even to zero.
        ++missing;
        SCOPED_TRACE(row.name);
        testenv::LogCapture log;
        Paint(row.value, 2, 1);
        EXPECT_TRUE(log.Contains(std::string("ItemPool.Get failed, unsupport type ") + ToString(kind)));
        // Compares the pointer and not just the kind, so a bubble that was taken away and replaced
        // by an equal one would fail.
        EXPECT_EQ(Cell(2, 1)->GetItem(), red);
        EXPECT_FALSE(red->HasSubItems());
    }
    EXPECT_EQ(events[EventType::OnCalculateCollect], 0);
    // Kinds that land later start working through the kind table alone.
    RecordProperty("kinds_without_class", missing);
}

TEST_F(EditorTest, PaintingReplacesTheMainItemKeepsItsSubItemsAndRepeatsNothing) {
    // The steps below build on one another and share one running event count, so a step added in
    // the middle shifts the later expectations.
    EnterEmpty(6, 4);
    EventCounter events{EventType::OnCalculateCollect, EventType::OnEditorCollectTypeChange};
    Paint(EditorTool::Stone, 2, 1);
    Paint(EditorTool::Chain, 2, 1);
    Item* chain = Cell(2, 1)->GetItem()->GetChainPiece();
    ASSERT_NE(chain, nullptr);
    // Drops the events of the setup, so the counts below start from zero with a stone and its
    // chain on the cell.
    events.Reset();

    Paint(EditorTool::BubbleRed, 2, 1);
    Item* red = Cell(2, 1)->GetItem();
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetItemType(), ItemType::BubbleRed);
    // The very same chain object moves over to the new bubble, and its parent pointer must follow,
    // or the chain would still refer to the stone that was replaced.
    EXPECT_EQ(red->GetChainPiece(), chain);
    EXPECT_EQ(chain->GetParent(), red);
    EXPECT_EQ(events[EventType::OnCalculateCollect], 1);
    // The same kind again, or a sub item it carries, changes nothing and sends nothing.
    Paint(EditorTool::BubbleRed, 2, 1);
    Paint(EditorTool::Chain, 2, 1);
    EXPECT_EQ(Cell(2, 1)->GetItem(), red);
    EXPECT_EQ(events[EventType::OnCalculateCollect], 1);

    // A sub item on an empty cell is dropped without an event.
    Paint(EditorTool::Chain, 4, 2);
    EXPECT_EQ(Cell(4, 2)->GetItem(), nullptr);
    EXPECT_EQ(events[EventType::OnCalculateCollect], 1);

    // DeleteSub takes the chain off, Delete the bubble; an empty cell is left alone.
    Paint(EditorTool::DeleteSub, 2, 1);
    EXPECT_FALSE(red->HasSubItems());
    // A removed item goes back to its pool and is not destroyed, which is why the old pointer can
    // still be asked here.
    EXPECT_TRUE(chain->IsInPool);
    Paint(EditorTool::DeleteSub, 2, 1);
    Paint(EditorTool::Delete, 2, 1);
    EXPECT_EQ(Cell(2, 1)->GetItem(), nullptr);
    Paint(EditorTool::Delete, 2, 1);
    // One event from the red bubble, one from the first DeleteSub and one from the first Delete
    // make 3. The second DeleteSub and the second Delete find nothing to remove and send nothing.
    EXPECT_EQ(events[EventType::OnCalculateCollect], 3);

    // Antenna sets the goal each time it is used, placed or not.
    EditorMgr& editor = EditorMgr::Instance();
    // Put back to Bubble by hand so that the switch to Antenna is visible.
    editor.CollectType = CollectType::Bubble;
    Paint(EditorTool::Antenna, 0, 0);
    Paint(EditorTool::Antenna, 0, 0);
    EXPECT_EQ(editor.CollectType, CollectType::Antenna);
    EXPECT_EQ(events[EventType::OnEditorCollectTypeChange], 2);

    // Clearing takes every main item with its sub items.
    Paint(EditorTool::BubbleBlue, 1, 1);
    Paint(EditorTool::ChainLock, 1, 1);
    Paint(EditorTool::BubbleYellow, 3, 3);
    editor.ClearAllItems();
    int items = 0;
    // Both scopes are walked, so a lock left behind by its bubble would be counted as well as a
    // main item.
    editor.Grid->ForEachItem([&items](Item*) { ++items; }, ItemScope::Both);
    EXPECT_EQ(items, 0);
}

TEST_F(EditorTest, AFootprintThatDoesNotFitLeavesThePaintedCellEmpty) {
    // Without a class the tool would fail for lack of a pool and the test would pass for the wrong
    // reason, so it is skipped.
    if (!ItemPool::HasPool(ItemType::ParrotCircle)) GTEST_SKIP() << "the parrots have no class yet";
    EnterEmpty(6, 4);
    Paint(EditorTool::BubbleRed, 3, 1);
    // The circle covers the ring around its anchor: (2, 1) has a taken neighbour.
    Paint(EditorTool::ParrotCircle, 2, 1);
    EXPECT_EQ(Cell(2, 1)->GetItem(), nullptr);
    // The neighbour that blocked the circle is kept: a failed placement must not clear the cells
    // it wanted to cover.
    EXPECT_EQ(Cell(3, 1)->GetItem()->GetItemType(), ItemType::BubbleRed);
}

TEST_F(EditorTest, PaintingAChainRelinksTheBoard) {
    EnterEmpty(6, 3);
    Paint(EditorTool::BubbleRed, 1, 0);
    Paint(EditorTool::BubbleRed, 2, 0);
    Paint(EditorTool::ChainLockNormal, 1, 0);
    Paint(EditorTool::ChainNormal, 2, 0);
    // A dynamic_cast of a null pointer gives null, so the assertion below catches both a missing
    // chain piece and one that cannot link.
    auto* link = dynamic_cast<IChainLinkItem*>(Cell(2, 0)->GetItem()->GetChainPiece());
    ASSERT_NE(link, nullptr);
    // The chain at (2, 0) was painted after the lock at (1, 0), so its left link shows that
    // painting works the links out again with the neighbours already there.
    EXPECT_TRUE(link->HasLink(HexDir::Left));
}

TEST_F(EditorTest, WidthChangesFollowTheSideFlags) {
    struct Case {
        bool left, right;
        int grow;            // 11 to 14
        int addedLeft;       // of the 3 new columns
    };
    // With both flags set, 3 new columns split into 3 / 2 = 1 at the left and 2 at the right. Both
    // flags off behaves like both on; a single flag sends all 3 to its side.
    const Case cases[] = {{true, true, 3, 1}, {false, true, 3, 0}, {true, false, 3, 3}, {false, false, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << c.right);
        EditorMgr& editor = Enter(9000);
        editor.ExpandLeft = c.left;
        editor.ExpandRight = c.right;
        Paint(EditorTool::BubbleRed, 0, 0);
        // The bubble in the top left corner marks where the old column 0 ends up: its new column
        // equals the number of columns added at the left.
        Item* marker = Cell(0, 0)->GetItem();
        editor.SetWidth(11 + c.grow);
        EXPECT_EQ(editor.Grid->W, 14);
        EXPECT_EQ(RowLengths(editor.Grid.get())[0], 14);
        EXPECT_EQ(RowLengths(editor.Grid.get())[1], 13);
        EXPECT_EQ(Cell(c.addedLeft, 0)->GetItem(), marker);
        // Shrinking back removes the same share at each side.
        editor.SetWidth(11);
        // The marker is back in column 0, so growing and shrinking by the same amount cancel out.
        // Taking the odd column from the other side would cut the marker off or leave it shifted.
        EXPECT_EQ(Cell(0, 0)->GetItem(), marker);
        // Every link is rebuilt: no cell points to one that left the board.
        editor.Grid->ForEachCell([&](BubbleCell* cell) {
            for (HexDir d : {HexDir::LeftUp, HexDir::RightUp, HexDir::Right, HexDir::RightDown, HexDir::LeftDown, HexDir::Left}) {
                if (BubbleCell* n = cell->GetNeighbour(d)) {
                    EXPECT_EQ(editor.Grid->GetCell(n->Column, n->Row), n);
                }
            }
        });
        // Column 10 is the last one again, so it must have no right neighbour, while column 9 must
        // still reach it.
        EXPECT_EQ(Cell(10, 0)->GetNeighbour(HexDir::Right), nullptr);
        EXPECT_EQ(Cell(9, 0)->GetNeighbour(HexDir::Right), Cell(10, 0));
        MatchLogic::Instance().ClearMatch(false);
    }
}

TEST_F(EditorTest, HeightChangesRecomputeTheParityFromTheFirstRow) {
    struct Case {
        bool top, bottom;
        int h;
        bool parity;
        std::vector<int> firstRows;
    };
    // Existing rows keep their lengths, so Parity flips when an odd number of rows is added or
    // removed at the top and stays when the change is at the bottom.
    const Case cases[] = {
        {true, false, 12, false, {10, 11, 10}},  // a short row on top of the full row 0
        {true, true, 12, true, {11, 10, 11}},    // a rise of one goes to the bottom
        {true, true, 14, false, {10, 11, 10}},   // 1 on top, 2 at the bottom
        {true, false, 10, false, {10, 11, 10}},  // the first row off
        {false, true, 10, true, {11, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        EditorMgr& editor = Enter(9000);
        editor.ExpandTop = c.top;
        editor.ExpandBottom = c.bottom;
        editor.SetHeight(c.h);
        EXPECT_EQ(editor.Grid->H, c.h);
        EXPECT_EQ(editor.Grid->RowCount(), c.h);
        EXPECT_EQ(editor.Grid->Parity, c.parity);
        const std::vector<int> lengths = RowLengths(editor.Grid.get());
        EXPECT_EQ(std::vector<int>(lengths.begin(), lengths.begin() + 3), c.firstRows);
        // Ties the parity rule to the real rows: IsShortRow must say yes exactly where the row
        // holds 10 cells, down to the last row.
        for (int r = 0; r < editor.Grid->RowCount(); ++r) EXPECT_EQ(editor.Grid->IsShortRow(r), editor.Grid->RowLength(r) == 10);
        MatchLogic::Instance().ClearMatch(false);
    }
    EditorMgr& editor = Enter(9000);
    // The toggle turns the pattern round without a change of height: row 0 goes from 11 cells to
    // 10 and row 1 from 10 to 11.
    editor.ToggleParity();
    EXPECT_FALSE(editor.Grid->Parity);
    EXPECT_EQ(editor.Grid->RowLength(0), 10);
    EXPECT_EQ(editor.Grid->RowLength(1), 11);
}

TEST_F(EditorTest, TypedSizesAreClampedIntoTheLevelBounds) {
    EditorMgr& editor = Enter(9000);
    testenv::LogCapture log;
    // Sizes beyond the bounds are clamped and logged, not refused. The log texts fix the bounds at
    // 20 and 300, so raising a limit needs a change here too.
    editor.SetWidth(1000);
    editor.SetHeight(100000);
    EXPECT_EQ(editor.Grid->W, LevelLimits::kMaxGridWidth);
    EXPECT_EQ(editor.Grid->H, LevelLimits::kMaxGridHeight);
    EXPECT_TRUE(log.Contains("EditorMgr.SetWidth clamps the width 1000 to 20"));
    EXPECT_TRUE(log.Contains("EditorMgr.SetHeight clamps the height 100000 to 300"));
    // The lower bound is 1 for both sizes, so zero or a negative number still leaves a board with
    // one row.
    editor.SetWidth(0);
    editor.SetHeight(-5);
    EXPECT_EQ(editor.Grid->W, 1);
    EXPECT_EQ(editor.Grid->H, 1);
    EXPECT_EQ(editor.Grid->RowCount(), 1);
}

TEST_F(EditorTest, TheCameraKeepsTheBoardBetweenThePanelsAndGlidesBackAt50UnitsASecond) {
    EditorMgr& editor = Enter(9000);
    // Half the view height when a board of 11 cells of 0.785 units fills the width of 720: 8.635 *
    // 1280 / 720 / 2, about 7.68 units.
    const float s = 11 * 0.785f * (1280.0f / 720.0f) * 0.5f;
    EXPECT_NEAR(editor.OrthoSize(), s, 1e-4);
    EXPECT_NEAR(SceneRoots::Instance().GetCamera()->orthographicSize, s, 1e-4);

    // Panels of 128 and 256 over a root of 1280: the top limit puts row 0 under the top panel.
    editor.SetHeight(60);
    editor._calcCameraRange(128, 256, 1280);
    // The top panel takes 128 / 1280 = 0.1 of the view height of 2 * s, so the limit is -0.8 * s,
    // about -6.14.
    const float top = 0.1f * 2 * s - s;
    // Rows of a hex board lie 0.866 of a cell apart, so 60 rows make 59 steps plus one whole cell,
    // about 40.9 units.
    const float boardHeight = (59 * 0.8660254f + 1) * 0.785f;
    // The lower panel takes 0.2 of the view, which puts this limit at 0.6 * s minus the board
    // height, about -36.3. A taller board moves it further down.
    const float bottom = s - boardHeight - 0.2f * 2 * s;
    EXPECT_NEAR(editor.CameraTop(), top, 1e-3);
    EXPECT_NEAR(editor.CameraBottom(), bottom, 1e-3);
    ASSERT_LT(editor.CameraBottom(), editor.CameraTop());

    // Above the range the camera glides down to the top limit at 50 units a second.
    testenv::Step();  // the editor's ticks start with the next frame
    editor.SetCameraY(top + 10);
    // A tenth of a second at 50 units a second covers 5 of the 10 units.
    testenv::Step(1, 0.1f);
    EXPECT_NEAR(editor.CameraY(), top + 5, 1e-3);
    // The first of these frames covers the remaining 5 units; the second shows that the camera
    // stops at the limit and does not overshoot.
    testenv::Step(2, 0.1f);
    EXPECT_NEAR(editor.CameraY(), top, 1e-3);

    // A middle-button drag moves the board with the pointer, past the limit; released, the
    // camera glides back.
    eng::Input::InjectPress({360, 1000}, eng::MouseButton::Middle);
    // This frame takes in the press before the pointer moves, so the drag is measured from y 1000.
    testenv::Step();
    eng::Input::InjectMove({360, 600});
    testenv::Step();
    // The view of 2 * s units spans 1280 design points. The drag from 1000 to 600 is 400 points,
    // so the camera rises about 4.8 units, against the pointer's movement.
    const float worldPerPoint = 2 * s / 1280;
    EXPECT_NEAR(editor.CameraY() - top, 400 * worldPerPoint, 1e-3);
    eng::Input::InjectRelease({360, 600}, eng::MouseButton::Middle);
    // A short frame of 0.01 seconds glides just 0.5 units, which proves that the return starts on
    // release and is no jump.
    testenv::Step(1, 0.01f);
    EXPECT_NEAR(editor.CameraY() - top, 400 * worldPerPoint - 0.5f, 1e-3);
    testenv::Step(60, 0.1f);
    EXPECT_NEAR(editor.CameraY(), top, 1e-3);

    // A board shorter than the space between the panels stays at the top limit.
    editor.SetHeight(3);
    editor._calcCameraRange(128, 256, 1280);
    // For 3 rows the board is about 2.1 units high, so the bottom limit of about 2.5 lies above
    // the top limit of about -6.1. The range is upside down, and the top limit has to win.
    ASSERT_GT(editor.CameraBottom(), editor.CameraTop());
    editor.SetCameraY(editor.CameraBottom() + 1);
    testenv::Step(60, 0.1f);
    EXPECT_NEAR(editor.CameraY(), editor.CameraTop(), 1e-3);
}

TEST_F(EditorTest, APressOnTheBoardPaintsEveryFrameUntilItEnds) {
    EditorMgr& editor = EnterEmpty(6, 3);
    EditorTouchReceiverView* touch = SceneRoots::Instance().GetEditorTouchReceiver();
    ASSERT_NE(touch, nullptr);
    ASSERT_TRUE(touch->node()->activeInHierarchy());
    testenv::Step();  // the editor's ticks start with the next frame
    eng::Camera* camera = SceneRoots::Instance().GetCamera();
    // Looks the cell up anew and turns its world position into design coordinates, the space that
    // injected presses use.
    auto designOf = [&](int c, int r) { return camera->WorldToDesign(Cell(c, r)->GetPosition()); };

    // The tool is set on the editor and the paint has to come through the touch receiver, unlike
    // the tests that call the Paint helper.
    editor.Tool = EditorTool::BubbleYellow;
    eng::Input::InjectPress(designOf(1, 1));
    testenv::Step();
    EXPECT_TRUE(touch->MouseDown);
    ASSERT_NE(Cell(1, 1)->GetItem(), nullptr);
    EXPECT_EQ(Cell(1, 1)->GetItem()->GetItemType(), ItemType::BubbleYellow);
    // Dragging paints a stroke.
    eng::Input::InjectMove(designOf(3, 1));
    testenv::Step();
    ASSERT_NE(Cell(3, 1)->GetItem(), nullptr);
    eng::Input::InjectRelease(designOf(3, 1));
    testenv::Step();
    EXPECT_FALSE(touch->MouseDown);
    // The tool is still BubbleYellow here, so the cell stays empty because the press has ended and
    // not because no tool is chosen.
    eng::Input::InjectMove(designOf(4, 1));
    testenv::Step();
    EXPECT_EQ(Cell(4, 1)->GetItem(), nullptr);
    // Leaving the editor hides the receiver.
    MatchLogic::Instance().ClearMatch(false);
    EXPECT_FALSE(touch->node()->activeSelf());
}

}  // namespace
