// The in-level booster items on a real board: what each reaches, in which order it blasts or
// hits, and that every effect gives the board back (lock and fall counts 0) once it is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "items/BoosterItems.h"
#include "match/CellGroup.h"
#include "tests/board/BoardTestKit.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// A probe of a colour that notes the colour it is hit with.
class ColourProbe : public boardtest::Probe {
public:
    ColourProbe(std::string name, std::vector<std::string>* trace, BubbleColor colour)
        : Probe(std::move(name), trace), colour(colour) {}
    BubbleColor GetColor() const override { return colour; }
    bool OnHit(BubbleColor c) override {
        trace->push_back(name + ":hit:" + ToString(c));
        return false;
    }
    BubbleColor colour;
};

class BoosterItemsTest : public boardtest::BoardTest {
protected:
    void TearDown() override {
        for (auto& p : colourProbes) p->SetCell(nullptr);
        BoardTest::TearDown();
    }
    BubbleCell* Cell(int c, int r) const { return MatchLogic::Instance().Grid()->GetCell(c, r); }
    Cells Coords(const std::vector<BubbleCell*>& cells) const {
        Cells out;
        for (BubbleCell* c : cells) out.emplace_back(c->Column, c->Row);
        return out;
    }
    boardtest::Probe* ProbeAt(const std::string& name, int c, int r) {
        boardtest::Probe* p = MakeProbe(name);
        p->SetCell(Cell(c, r));
        return p;
    }
    ColourProbe* ColourAt(const std::string& name, int c, int r, BubbleColor colour) {
        colourProbes.push_back(std::make_unique<ColourProbe>(name, &trace, colour));
        colourProbes.back()->SetCell(Cell(c, r));
        return colourProbes.back().get();
    }
    // The trace's entries that are blasts or hits, in order.
    std::vector<std::string> BlastsAndHits() const {
        std::vector<std::string> out;
        for (const std::string& t : trace)
            if (t.find(":blast") != std::string::npos || t.find(":hit") != std::string::npos) out.push_back(t);
        return out;
    }
    // Steps frames until the board is free again (at most three seconds); false if it is not.
    bool Settle() {
        BubbleGrid* grid = MatchLogic::Instance().Grid();
        for (int i = 0; i < 180; ++i) {
            if (grid->GetLockCount() == 0 && grid->GetFallCount() == 0) return true;
            testenv::Step(1);
        }
        return false;
    }
    // A booster item dropped into the cell as the shooter's flight places it, and landed.
    Item* Land(ItemType kind, int c, int r) {
        Item* item = ItemMgr::PutItem(ItemMgr::CreateItemInCell(kind, nullptr), Cell(c, r));
        if (item) item->OnAttached({0, 1});
        return item;
    }

    std::vector<std::unique_ptr<ColourProbe>> colourProbes;
};

// The bomb's area in blast order: ring 1 in HexDir order, ring 2 from the neighbours of the
// last ring-1 cell back, the centre last; empty cells included, missing ones skipped.
TEST_F(BoosterItemsTest, TheBombAreaIsTwoRingsAndTheCentreLast) {
    struct Case {
        const char* what;
        int rows;
        std::pair<int, int> centre;
        Cells want;
    } cases[] = {
        {"middle of the board", 9, {5, 4},
         {{4, 3}, {5, 3}, {6, 4}, {5, 5}, {4, 5}, {4, 4}, {3, 3}, {3, 5}, {3, 4}, {5, 6}, {4, 6}, {6, 5}, {6, 6},
          {6, 3}, {7, 4}, {5, 2}, {6, 2}, {4, 2}, {5, 4}}},
        {"last row", 5, {5, 4},
         {{4, 3}, {5, 3}, {6, 4}, {4, 4}, {3, 3}, {3, 4}, {6, 3}, {7, 4}, {5, 2}, {6, 2}, {4, 2}, {5, 4}}},
        {"left edge", 9, {0, 4},
         {{0, 3}, {1, 4}, {0, 5}, {1, 5}, {1, 6}, {0, 6}, {1, 3}, {2, 4}, {0, 2}, {1, 2}, {0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchLogic::Instance().ClearMatch(false);
        Build(boardtest::EmptyLevel(11, c.rows, true));
        std::vector<BubbleCell*> area;
        ASSERT_TRUE(PropBombItem::CollectArea(&area, Cell(c.centre.first, c.centre.second)));
        EXPECT_EQ(Coords(area), c.want);
    }
    std::vector<BubbleCell*> area;
    EXPECT_FALSE(PropBombItem::CollectArea(&area, nullptr));
    EXPECT_FALSE(PropBombItem::CollectArea(nullptr, Cell(1, 1)));
    EXPECT_TRUE(area.empty());
}

// A landed bomb blasts its area in that order, its own cell last (which removes it), shakes the
// camera and holds the board 0.2 s more.
TEST_F(BoosterItemsTest, ALandedBombBlastsItsAreaAndItselfLast) {
    Build(boardtest::MakeLevel(11, true, {"RRRRRRRRRRR", "RRRRRRRRRR", "", "", "", "", "", ""}));
    // Probes in the area note their blasts and stay; they and the bubbles beside them hang from
    // the top rows whatever the blast removes.
    ProbeAt("a", 4, 3);   // ring 1, LeftUp
    ProbeAt("a2", 4, 2);  // ring 2, a neighbour of the first ring-1 cell
    ProbeAt("b", 3, 4);   // ring 2, a neighbour of the Left one
    ProbeAt("c", 6, 4);   // ring 1, Right
    ProbeAt("c2", 6, 3);  // ring 2
    for (auto [c, r] : Cells{{2, 3}, {2, 2}, {7, 2}}) ItemMgr::CreateItemInCell(ItemType::BubbleYellow, Cell(c, r));
    ItemMgr::CreateItemInCell(ItemType::BubbleYellow, Cell(5, 2));
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    Item* bomb = Land(ItemType::PropBomb, 5, 4);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(Cell(5, 4)->GetItem(), nullptr);  // its own blast came last and took it
    EXPECT_EQ(BlastsAndHits(), (std::vector<std::string>{"a:blast", "c:blast", "b:blast", "c2:blast", "a2:blast"}));
    EXPECT_EQ(Cell(5, 2)->GetItem(), nullptr);
    EXPECT_NE(Cell(7, 2)->GetItem(), nullptr);  // three steps away
    EXPECT_NE(Cell(2, 3)->GetItem(), nullptr);
    EXPECT_GT(grid->GetLockCount(), 0);
    testenv::Step(6);
    EXPECT_GT(grid->GetLockCount(), 0);  // 0.2 s
    EXPECT_TRUE(Settle());
}

// The line fired at another row blasts that row, every cell from column 0 (short rows up to
// their last column, empty cells included); touched by a landing bubble it goes at once, the
// bubble a frame later, and its own row is blasted.
TEST_F(BoosterItemsTest, TheLineBlastsTheAimedRowFromColumnZero) {
    Build(boardtest::MakeLevel(11, true, {"YYYYYYYYYYY", "", "YYYYYYYYYYY", "", ""}));
    std::vector<BubbleCell*> row;
    ASSERT_TRUE(PropHorizonItem::CollectRow(&row, Cell(4, 1)));
    EXPECT_EQ(row.size(), 10u);  // the short row, empty as it is
    EXPECT_EQ(Coords(row).front(), std::make_pair(0, 1));
    EXPECT_FALSE(PropHorizonItem::CollectRow(&row, nullptr));
    EXPECT_FALSE(PropHorizonItem::CollectRow(nullptr, Cell(4, 1)));

    ProbeAt("p9", 9, 1);
    ProbeAt("p0", 0, 1);
    ProbeAt("p3", 3, 1);
    Item* yellow = ItemMgr::CreateItemInCell(ItemType::BubbleYellow, Cell(5, 3));
    ASSERT_NE(yellow, nullptr);
    auto* line = static_cast<PropHorizonItem*>(ItemMgr::CreateItemInCell(ItemType::PropHorizon, nullptr));
    ASSERT_NE(line, nullptr);
    line->SetRowCell(Cell(6, 1));
    ASSERT_NE(ItemMgr::PutItem(line, Cell(4, 3)), nullptr);
    const ItemToken lineUse(line);
    line->OnAttached({0, 1});
    EXPECT_FALSE(lineUse);
    EXPECT_EQ(BlastsAndHits(), (std::vector<std::string>{"p0:blast", "p3:blast", "p9:blast"}));
    EXPECT_NE(Cell(5, 3)->GetItem(), nullptr);  // its own row stays
    EXPECT_NE(Cell(6, 2)->GetItem(), nullptr);
    EXPECT_TRUE(Settle());

    // Touched: a bubble lands beside a line on the board.
    trace.clear();
    Item* standing = ItemMgr::CreateItemInCell(ItemType::PropHorizon, Cell(7, 3));
    const ItemToken standingUse(standing);
    Item* shot = ItemMgr::PutItem(ItemMgr::CreateItemInCell(ItemType::BubbleRed, nullptr), Cell(8, 3));
    const ItemToken shotUse(shot);
    shot->OnAttached({0, 1});
    EXPECT_FALSE(standingUse);
    EXPECT_TRUE(shotUse);
    EXPECT_NE(Cell(5, 3)->GetItem(), nullptr);
    testenv::Step(1);
    EXPECT_FALSE(shotUse);
    EXPECT_EQ(Cell(5, 3)->GetItem(), nullptr);  // row 3 blasted after the shot went
    EXPECT_TRUE(Settle());
}

// The same-colour booster beside two neighbours of one red area and a colourless item: the three
// neighbours are blasted, the rest of the area is hit with red once each, nothing else.
TEST_F(BoosterItemsTest, TheSameColourBoosterBlastsItsNeighboursAndHitsTheirAreas) {
    Build(boardtest::EmptyLevel(11, 6, true));
    ColourAt("r40", 4, 0, BubbleColor::Red);
    ColourAt("r50", 5, 0, BubbleColor::Red);
    ColourAt("r60", 6, 0, BubbleColor::Red);
    ColourAt("r70", 7, 0, BubbleColor::Red);
    ColourAt("apart", 10, 0, BubbleColor::Red);
    ColourAt("yellow", 9, 0, BubbleColor::Yellow);
    ProbeAt("stone", 6, 1);

    std::vector<CellGroup*> groups;
    ASSERT_TRUE(PropSameItem::CollectColorGroups(&groups, Cell(5, 1)));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(Coords(groups[0]->Cells), (Cells{{5, 0}, {6, 0}, {4, 0}, {7, 0}}));
    // The second neighbour's group is the same area, itself first.
    EXPECT_EQ(Coords(groups[1]->Cells), (Cells{{6, 0}, {5, 0}, {4, 0}, {7, 0}}));
    EXPECT_EQ(Coords(groups[2]->Cells), (Cells{{6, 1}}));
    EXPECT_EQ(Cell(7, 0)->GetMatchColor(), BubbleColor::Red);
    EXPECT_EQ(Cell(7, 0)->GetItem()->WaveIndex(), 2);
    for (CellGroup* g : groups) CellGroup::Release(g);
    EXPECT_FALSE(PropSameItem::CollectColorGroups(nullptr, Cell(5, 1)));
    EXPECT_FALSE(PropSameItem::CollectColorGroups(&groups, nullptr));

    Item* same = Land(ItemType::PropSame, 5, 1);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(Cell(5, 1)->GetItem(), nullptr);  // it goes once its groups are found
    EXPECT_EQ(BlastsAndHits(), (std::vector<std::string>{"r50:blast", "r60:blast", "stone:blast", "r40:hit:Red",
                                                        "r70:hit:Red"}));
    testenv::Step(25);
    EXPECT_GT(MatchLogic::Instance().Grid()->GetLockCount(), 0);  // 0.5 s
    EXPECT_TRUE(Settle());
}

}  // namespace
