/*
 * Builds boards of both staggers and checks their shape, neighbour links, positions and colliders,
 * then their behaviour in rotating and editor mode and after being cleared. Two helpers carry the
 * link checks: one compares a single neighbour with an expected place, the other walks the whole
 * board and demands that each link can be followed back. Most tests build a level through the
 * fixture and query the resulting grid, while the refusal test calls Init directly on loose
 * objects and reads the log.
 */
#include <gtest/gtest.h>

#include "board/BubbleCellView.h"
#include "core/SortingLayers.h"
#include "editor/EditorMgr.h"
#include "editor/EditorTouchReceiver.h"
#include "core/GameUtil.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/board/BoardTestKit.h"

using boardtest::BoardTest;
using boardtest::EmptyLevel;

namespace {

// A place on the board, column first, in the same order as GetCell takes it.
struct At {
    int c, r;
};

// Pass null as expected to demand that the cell has no neighbour in that direction.
void ExpectNeighbour(BubbleGrid* g, At cell, HexDir dir, const At* expected) {
    BubbleCell* from = g->GetCell(cell.c, cell.r);
    // A failed ASSERT leaves only this helper, so the calling test goes on with its next link.
    ASSERT_NE(from, nullptr);
    BubbleCell* n = from->GetNeighbour(dir);
    if (!expected) {
        EXPECT_EQ(n, nullptr) << ToString(dir) << " of (" << cell.c << "," << cell.r << ")";
    } else {
        EXPECT_EQ(n, g->GetCell(expected->c, expected->r)) << ToString(dir) << " of (" << cell.c << "," << cell.r << ")";
    }
}

// Every link has its way back, and a cell's links name cells of the board.
void ExpectSymmetricLinks(BubbleGrid* g) {
    // Counted so that a board without cells fails instead of passing with nothing checked.
    int cells = 0;
    g->ForEachCell([&](BubbleCell* cell) {
        ++cells;
        for (HexDir d : kHexDirs)
            if (BubbleCell* n = cell->GetNeighbour(d)) {
                EXPECT_EQ(n->GetNeighbour(GameUtil::OppositeDir(d)), cell);
                // GetDirTo must be the inverse of GetNeighbour: the direction that led to n is the
                // one reported for n.
                EXPECT_EQ(cell->GetDirTo(n), d);
            }
    });
    EXPECT_GT(cells, 0);
}

}  // namespace

class BubbleGridTest : public BoardTest {};

TEST_F(BubbleGridTest, RowsAndLinksAtTheEdgesForBothParities) {
    struct Link {
        At cell;
        HexDir dir;
        bool exists;
        // Read only when exists is true; the missing links leave it at its default.
        At to;
    };
    struct Case {
        bool parity;
        int shortRowCells, fullRowCells;
        std::vector<Link> links;
    } cases[] = {
        // Parity true: odd rows are short (shifted right by half a cell).
        {true, 10, 11,
         {{{0, 1}, HexDir::LeftUp, true, {0, 0}},
          {{0, 1}, HexDir::RightUp, true, {1, 0}},
          {{0, 1}, HexDir::Left, false, {}},
          {{0, 2}, HexDir::LeftUp, false, {}},
          {{0, 2}, HexDir::RightUp, true, {0, 1}},
          {{10, 0}, HexDir::RightDown, false, {}},
          {{10, 0}, HexDir::LeftDown, true, {9, 1}},
          {{9, 1}, HexDir::RightUp, true, {10, 0}},
          {{9, 1}, HexDir::Right, false, {}},
          {{0, 0}, HexDir::LeftUp, false, {}},
          {{5, 10}, HexDir::LeftDown, false, {}}}},
        // Parity false: even rows are short, so row 0 starts half a cell in.
        {false, 10, 11,
         {{{0, 1}, HexDir::LeftUp, false, {}},
          {{0, 1}, HexDir::RightUp, true, {0, 0}},
          {{0, 0}, HexDir::LeftDown, true, {0, 1}},
          {{0, 0}, HexDir::RightDown, true, {1, 1}},
          {{9, 0}, HexDir::RightDown, true, {10, 1}},
          {{10, 1}, HexDir::LeftUp, true, {9, 0}},
          {{10, 1}, HexDir::RightUp, false, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parity ? "parity true" : "parity false");
        BubbleGrid* g = Build(EmptyLevel(11, 11, c.parity));
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->RowCount(), 11);
        for (int r = 0; r < 11; ++r) {
            // With parity true, row 1 gives true == true and is short. With parity false, row 0
            // gives false == false and is short.
            bool isShort = (r % 2 == 1) == c.parity;
            EXPECT_EQ(g->RowLength(r), isShort ? c.shortRowCells : c.fullRowCells) << "row " << r;
        }
        for (const Link& l : c.links) ExpectNeighbour(g, l.cell, l.dir, l.exists ? &l.to : nullptr);
        ExpectSymmetricLinks(g);
    }
}

TEST_F(BubbleGridTest, LookupsOutsideTheBoardAndBetweenNonNeighbours) {
    BubbleGrid* g = Build(EmptyLevel(11, 11, true));
    EXPECT_EQ(g->GetCell(5, -1), nullptr);
    EXPECT_EQ(g->GetCell(-1, 0), nullptr);
    EXPECT_EQ(g->GetCell(10, 1), nullptr);  // row 1 has columns 0..9
    EXPECT_EQ(g->GetCell(0, 11), nullptr);
    EXPECT_NE(g->GetCell(10, 0), nullptr);
    // Columns 0 and 2 of one row are two steps apart, so no single direction joins them.
    EXPECT_EQ(g->GetCell(0, 0)->GetDirTo(g->GetCell(2, 0)), HexDir::None);
    EXPECT_EQ(g->GetCell(0, 0)->GetDirTo(nullptr), HexDir::None);
    EXPECT_EQ(g->GetCell(0, 0)->GetNeighbour(HexDir::None), nullptr);
    // A value outside the enum's directions must yield null, just as None does.
    EXPECT_EQ(g->GetCell(0, 0)->GetNeighbour(static_cast<HexDir>(9)), nullptr);
    // 2 * 11 + 3 = 25: the index steps by the full width for each row, although row 1 has only 10
    // cells.
    EXPECT_EQ(g->GetCellIndex(3, 2), 25);
}

TEST_F(BubbleGridTest, CellsSitAtTheirPositionsAndTheBoardMeasuresItsRows) {
    BubbleGrid* g = Build(EmptyLevel(11, 11, true));
    // Cells are 0.785 wide and the board is centred on x = 0, so column 0 sits at 0.5 * 0.785 - 11
    // * 0.3925 = -3.925. Row 1 is short and starts half a cell further right, at -3.5325. Each row
    // lies 0.8660254 of a cell below the last: -0.3925 - 0.67983 = -1.07233.
    struct Case {
        int c, r;
        float x, y;
    } cases[] = {
        {0, 0, -3.925f, -0.3925f},
        {0, 1, -3.5325f, -1.0723299f},
        {10, 0, 3.925f, -0.3925f},
        {9, 1, 3.5325f, -1.0723299f},
    };
    for (const Case& c : cases) {
        eng::Vec2 p = g->GetCell(c.c, c.r)->GetPosition();
        EXPECT_NEAR(p.x, c.x, 1e-5f) << c.c << "," << c.r;
        EXPECT_NEAR(p.y, c.y, 1e-5f) << c.c << "," << c.r;
        // The computed position must agree with the one the cell was actually given.
        eng::Vec2 q = g->GetCellPosition(c.c, c.r);
        EXPECT_NEAR(q.x, p.x, 1e-6f);
        EXPECT_NEAR(q.y, p.y, 1e-6f);
    }
    EXPECT_NEAR(g->GetWidth(), 8.635f, 1e-5f);
    // Eleven rows make ten row steps, plus one full cell for the upper half of the first row and
    // the lower half of the last.
    EXPECT_NEAR(g->GetHeight(), (10 * 0.8660254f + 1) * 0.785f, 1e-5f);
    // The cell views are named after their place and sit under the grid root.
    BubbleCellView* view = g->GetCell(3, 2)->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->node()->name(), "Cell_3_2");
    EXPECT_EQ(view->node()->parent(), SceneRoots::Instance().GetGridRoot());
    EXPECT_EQ(view->GetCell(), g->GetCell(3, 2));
}

TEST_F(BubbleGridTest, RotatingBoardHasMarginsThatKeepTheStagger) {
    LevelData level = EmptyLevel(11, 11, false);
    level.Grid->Cells[0].I = {ItemType::Antenna};  // the hub makes it a rotating board
    ASSERT_EQ(LevelModeOf(level), LevelMode::Rotate);
    BubbleGrid* g = Build(level);
    ASSERT_EQ(MatchLogic::Instance().Mode(), LevelMode::Rotate);
    // 11 level rows plus a margin of 10 above and below give 31, while H keeps the level's own
    // count.
    EXPECT_EQ(g->RowCount(), 31);
    EXPECT_EQ(g->H, 11);
    EXPECT_EQ(g->Margin(), 10);

    // With parity false, board row 10 (level row 0) is short; the margin rows alternate alike.
    EXPECT_EQ(g->RowLength(10), 30);
    EXPECT_EQ(g->RowLength(9), 31);  // level row -1: full, no half-cell shift
    EXPECT_EQ(g->RowLength(8), 30);  // level row -2: short, shifted
    // Column 0 lies 10 cells left of the level's first column, hence 0 - 10. A full row adds 0.5
    // to reach the cell's centre, and a short row adds 1.0 because of its half-cell shift.
    EXPECT_NEAR(g->GetCell(0, 9)->GetPosition().x, (0 - 10 + 0.5f) * 0.785f - 11 * 0.3925f, 1e-5f);
    EXPECT_NEAR(g->GetCell(0, 8)->GetPosition().x, (0 - 10 + 1.0f) * 0.785f - 11 * 0.3925f, 1e-5f);

    // The level's cell (0, 0) is the board's (10, 10), where the plain board has it.
    eng::Vec2 p = g->GetCell(10, 10)->GetPosition();
    // GetCellPosition counts from the level's corner, whereas GetCell counts from the board's
    // corner with the margin included. The two must not be mixed on a rotating board.
    eng::Vec2 plain = g->GetCellPosition(0, 0);
    EXPECT_NEAR(p.x, plain.x, 1e-5f);
    EXPECT_NEAR(p.y, plain.y, 1e-5f);
    ExpectSymmetricLinks(g);
}

TEST_F(BubbleGridTest, InitRefusesMissingOrEmptyGrids) {
    testenv::LogCapture log;
    BubbleGrid grid;
    grid.Init(nullptr);
    EXPECT_TRUE(log.Contains("BubbleGrid.Init failed, data is null"));
    GridData bad;
    // One bad dimension is enough for refusal: the height of 4 is valid here.
    bad.W = 0;
    bad.H = 4;
    grid.Init(&bad);
    EXPECT_TRUE(log.Contains("BubbleGrid.Init failed, invalid w 0 or h 4"));
    // A refused Init leaves the grid without rows.
    EXPECT_EQ(grid.RowCount(), 0);

    BubbleCell loose;
    loose.Init(nullptr, 0, 0);
    EXPECT_TRUE(log.Contains("BubbleCell Init failed, grid is null"));
    // The cell gets no view when its grid is missing, so a caller has to expect null here.
    EXPECT_EQ(loose.GetView(), nullptr);
}

TEST_F(BubbleGridTest, ColliderIsOnInRowZeroAndUnderShotBlockers) {
    BubbleGrid* g = Build(EmptyLevel(5, 3, true));
    // Asks for the view and collider anew on each call, so it reports the state after the latest
    // placement.
    auto colliderOn = [&](int c, int r) { return g->GetCell(c, r)->GetView()->GetCollider()->enabled(); };
    // Row 0 has its colliders on even when empty; an empty cell further down has its collider off.
    EXPECT_TRUE(colliderOn(0, 0));
    EXPECT_FALSE(colliderOn(0, 1));
    EXPECT_FALSE(colliderOn(2, 2));
    // Placing and removing a main item refreshes its cell's collider.
    boardtest::Probe* solid = MakeProbe("solid");
    solid->SetCell(g->GetCell(2, 2));
    EXPECT_TRUE(colliderOn(2, 2));
    boardtest::Probe* ghost = MakeProbe("ghost");
    // Set before the probe is placed, because placing it is what refreshes the collider.
    ghost->blocks = false;
    ghost->SetCell(g->GetCell(1, 1));
    EXPECT_FALSE(colliderOn(1, 1));
    solid->SetCell(nullptr);
    EXPECT_FALSE(colliderOn(2, 2));
    // The cell colliders are on the layer the shooter's casts test.
    EXPECT_EQ(g->GetCell(0, 0)->GetView()->node()->layer(), SortingLayers::GetGame());
}

TEST_F(BubbleGridTest, EditorBoardHasEveryColliderOnAndOutlinesFollowTheSwitch) {
    MatchLogic& match = MatchLogic::Instance();
    BubbleGrid* played = Build(EmptyLevel(5, 3, true));
    EXPECT_FALSE(played->GetCell(1, 1)->GetView()->GetOutline()->enabled());
    // The played match is ended before the editor is entered, which brings its own grid. The
    // played pointer is not used from here on.
    match.ClearMatch(false);
    match.EnterEditor();
    EditorMgr& editor = EditorMgr::Instance();
    BubbleGrid* g = editor.Grid.get();
    ASSERT_NE(g, nullptr);
    // A loaded level shows its marks; the switch hides and shows them on every cell.
    g->ForEachCell([](BubbleCell* cell) { EXPECT_TRUE(cell->GetView()->GetOutline()->enabled()); });
    editor.ToggleCellMarks();
    g->ForEachCell([](BubbleCell* cell) { EXPECT_FALSE(cell->GetView()->GetOutline()->enabled()); });
    // A cell taken into a board in editor mode gets its collider and the switch's outline.
    BubbleCell* cell = g->GetCell(1, 1);
    // Running Init again on a cell already in the grid takes it through the same setup as a newly
    // added one, now with the marks switched off.
    cell->Init(g, 1, 1);
    EXPECT_TRUE(cell->GetView()->GetCollider()->enabled());
    EXPECT_FALSE(cell->GetView()->GetOutline()->enabled());
    editor.ToggleCellMarks();
    EXPECT_TRUE(cell->GetView()->GetOutline()->enabled());
    // The editor's touch receiver shows while the editor ticks.
    EXPECT_TRUE(SceneRoots::Instance().GetEditorTouchReceiver()->node()->activeSelf());
    match.ClearMatch(false);
    EXPECT_FALSE(SceneRoots::Instance().GetEditorTouchReceiver()->node()->activeSelf());
    // The editor's grid is gone once the match is cleared, so g must not be used past this point.
    EXPECT_EQ(editor.Grid, nullptr);
}

TEST_F(BubbleGridTest, ClearedBoardReturnsItsCellsAndEndsItsGeneration) {
    BubbleGrid* g = Build(boardtest::MakeLevel(5, true, {"RRYYB", "BB"}));
    BubbleCell* cell = g->GetCell(0, 0);
    Item* red = cell->GetItem();
    ASSERT_NE(red, nullptr);
    // Cell, item and view are picked up before Clear, since afterwards the cell no longer leads to
    // its item. They can still be inspected because clearing returns them to their pools.
    BubbleCellView* view = cell->GetView();
    const uint64_t generation = g->Generation();
    EXPECT_EQ(BubbleGrid::FromGeneration(generation), g);
    // Both counters are raised to 1 and deliberately not lowered, so the zeros below can come only
    // from Clear.
    g->Lock();
    g->BeginFall();
    g->Clear(false);
    EXPECT_EQ(g->GetLockCount(), 0);
    EXPECT_EQ(g->GetFallCount(), 0);
    EXPECT_TRUE(cell->IsInPool);
    EXPECT_EQ(cell->GetItem(), nullptr);
    EXPECT_EQ(cell->GetNeighbour(HexDir::Right), nullptr);
    EXPECT_TRUE(red->IsInPool);  // the cell reset recycled its item
    EXPECT_FALSE(view->node()->activeSelf());
    EXPECT_EQ(view->GetCell(), nullptr);
    // The number stops resolving once the board is cleared, which lets a holder of the number find
    // out that its board has ended. Zero names no board.
    EXPECT_EQ(BubbleGrid::FromGeneration(generation), nullptr);
    EXPECT_EQ(BubbleGrid::FromGeneration(0), nullptr);
}
