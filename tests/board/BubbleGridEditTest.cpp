/*
 * Edits a built board by columns, by rows or by swapping full and short rows, then checks that
 * what remains still forms a consistent staggered grid. The fixture reads the row lengths and
 * compares each cell's own indices and view name with the slot it sits in. After that come the
 * fate of items on removed cells and, once W has been set by hand, the repositioning of cells and
 * items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BubbleCellView.h"
#include "engine/core/Node.h"
#include "tests/board/BoardTestKit.h"

using boardtest::BoardTest;
using boardtest::EmptyLevel;

namespace {

class BubbleGridEditTest : public BoardTest {
protected:
    std::vector<int> RowLengths(const BubbleGrid* g) {
        std::vector<int> lengths;
        for (int r = 0; r < g->RowCount(); ++r) lengths.push_back(g->RowLength(r));
        return lengths;
    }
    // Every cell knows its place and its view carries its name.
    void ExpectBound(const BubbleGrid* g) {
        // Bounds are read per row, since staggered rows differ in length. Rows cut down to zero
        // cells pass without a check.
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->RowLength(r); ++c) {
                BubbleCell* cell = g->GetCell(c, r);
                EXPECT_EQ(cell->Column, c);
                EXPECT_EQ(cell->Row, r);
                EXPECT_EQ(cell->GetView()->node()->name(), "Cell_" + std::to_string(c) + "_" + std::to_string(r));
            }
    }
};

TEST_F(BubbleGridEditTest, ColumnsAndRowsChangeAtTheAskedSideAndRebindTheCells) {
    struct Case {
        const char* what;
        int w, h;
        bool parity;
        void (*edit)(BubbleGrid*);
        // Expected length per row, top to bottom. With w 11 and parity true the rows hold 11, 10,
        // 11, so taking two columns off leaves 9, 8, 9. A row added on top of a full row must be
        // short to keep the alternation, hence 4, 5, 4.
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {"two columns off the left", 11, 3, true, [](BubbleGrid* g) { g->ResizeColumns(-2, true); }, {9, 8, 9}},
        {"three columns on the right", 5, 2, false, [](BubbleGrid* g) { g->ResizeColumns(3, false); }, {7, 8}},
        {"more columns off than a row has", 3, 3, true, [](BubbleGrid* g) { g->ResizeColumns(-5, false); }, {0, 0, 0}},
        {"nothing", 4, 2, true, [](BubbleGrid* g) { g->ResizeColumns(0, true); }, {4, 3}},
        {"a row on top of a full row 0", 5, 2, true, [](BubbleGrid* g) { g->ResizeRows(1, true); }, {4, 5, 4}},
        {"two rows at the bottom go on staggering", 5, 2, true, [](BubbleGrid* g) { g->ResizeRows(2, false); }, {5, 4, 5, 4}},
        {"two rows off the top", 5, 4, true, [](BubbleGrid* g) { g->ResizeRows(-2, true); }, {5, 4}},
        {"one row off the bottom", 5, 3, false, [](BubbleGrid* g) { g->ResizeRows(-1, false); }, {4, 5}},
        {"full and short rows swap", 5, 3, true, [](BubbleGrid* g) { g->ToggleLastColumn(); }, {4, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BubbleGrid* g = Build(EmptyLevel(c.w, c.h, c.parity));
        c.edit(g);
        EXPECT_EQ(RowLengths(g), c.lengths);
        ExpectBound(g);
        // Ends this case's match before the next Build, so no edit carries over.
        MatchLogic::Instance().ClearMatch(false);
    }
}

TEST_F(BubbleGridEditTest, RemovedCellsTakeTheirItemsAndToggledRowsComeBackFresh) {
    BubbleGrid* g = Build(boardtest::MakeLevel(4, true, {"RYBG", "BBB"}));
    Item* red = g->GetCell(0, 0)->GetItem();
    Item* yellow = g->GetCell(1, 0)->GetItem();
    ASSERT_NE(red, nullptr);
    g->ResizeColumns(-1, true);
    EXPECT_TRUE(red->IsInPool);
    EXPECT_FALSE(yellow->IsInPool);
    EXPECT_EQ(g->GetCell(0, 0)->GetItem(), yellow);
    g->W = 3;  // the editor's follow-up

    // Twice restores every row's length; the cell at a full row's end is a fresh, empty one.
    g->ToggleLastColumn();
    // The rows hold 3 and 2 cells here. The first toggle makes them 2 and 3, dropping the cell
    // with G at (2, 0), and the second makes them 3 and 2 again with a new cell there.
    g->ToggleLastColumn();
    EXPECT_EQ(RowLengths(g), (std::vector<int>{3, 2}));
    EXPECT_EQ(g->GetCell(2, 0)->GetItem(), nullptr);
}

TEST_F(BubbleGridEditTest, RelayoutMovesEveryCellAndItsItemToItsPlace) {
    BubbleGrid* g = Build(boardtest::MakeLevel(4, true, {"RYBG", "BBB"}));
    g->ResizeColumns(2, true);
    // Width and horizontal centring follow W, so it has to match the new column count before
    // Relayout runs.
    g->W = 6;
    g->Relayout();
    for (int r = 0; r < g->RowCount(); ++r)
        for (int c = 0; c < g->RowLength(r); ++c) {
            BubbleCell* cell = g->GetCell(c, r);
            const eng::Vec2 want = g->GetCellPosition(c, r);
            EXPECT_NEAR(cell->GetPosition().x, want.x, 1e-4);
            EXPECT_NEAR(cell->GetPosition().y, want.y, 1e-4);
            // The two added columns hold no items, so only the shifted cells have one to compare.
            if (Item* item = cell->GetItem()) {
                EXPECT_NEAR(item->GetView()->localPosition().x, want.x, 1e-4);
            }
        }
    EXPECT_FLOAT_EQ(g->GetWidth(), 6 * BubbleGrid::kCellSize);
}

}  // namespace
