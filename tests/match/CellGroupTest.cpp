/*
 * Takes a pooled cell group through one full cycle: fetched, filled, released twice and fetched
 * again. The small board only supplies real items and cells to fill it with.
 */
#include <gtest/gtest.h>

#include "match/CellGroup.h"
#include "tests/board/BoardTestKit.h"

namespace {

class CellGroupTest : public boardtest::BoardTest {};

TEST_F(CellGroupTest, AddsEachItemOnceAndComesBackEmpty) {
    BubbleGrid* grid = Build(boardtest::MakeLevel(4, true, {"RYBG"}));
    Item* red = grid->GetCell(0, 0)->GetItem();
    Item* yellow = grid->GetCell(1, 0)->GetItem();

    CellGroup* group = CellGroup::Get();
    ASSERT_NE(group, nullptr);
    group->AddItem(red);
    // Neither the null nor the second red may leave an entry: four calls give two items, in the
    // order first added.
    group->AddItem(nullptr);
    group->AddItem(yellow);
    group->AddItem(red);
    EXPECT_EQ(group->Items, (std::vector<Item*>{red, yellow}));
    EXPECT_TRUE(group->ContainsItem(yellow));
    EXPECT_FALSE(group->ContainsItem(grid->GetCell(2, 0)->GetItem()));
    // Gives the release a non-empty Cells list to clear as well.
    group->Cells.push_back(grid->GetCell(0, 0));

    CellGroup::Release(group);
    CellGroup::Release(group);  // a second release changes nothing
    EXPECT_TRUE(group->IsInPool);
    EXPECT_TRUE(group->Items.empty());
    EXPECT_TRUE(group->Cells.empty());

    // The pool hands the same record out again, empty, and a fresh one when it has none free.
    CellGroup* again = CellGroup::Get();
    EXPECT_EQ(again, group);
    EXPECT_FALSE(again->IsInPool);
    // Had the double release pooled the record twice, this call could return it while again still
    // holds it.
    CellGroup* other = CellGroup::Get();
    EXPECT_NE(other, again);
    EXPECT_TRUE(other->Items.empty() && other->Cells.empty());
    CellGroup::Release(again);
    CellGroup::Release(other);
}

}  // namespace
