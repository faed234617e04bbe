#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "board/CellPathFinder.h"
#include "items/BubbleItem.h"
#include "match/CellGroup.h"
#include "tests/board/BoardTestKit.h"

using boardtest::BoardTest;
using boardtest::EmptyLevel;
using boardtest::MakeLevel;
using boardtest::Probe;

namespace {

// A probe with the answers the searches ask for.
class Piece : public Probe {
public:
    using Probe::Probe;
    bool connectable = true;
    bool holds = false;
    bool staysOnDrop = false;
    int dropAsks = 0;
    BubbleColor half1 = BubbleColor::None, half2 = BubbleColor::None;
    bool IsConnectable() const override { return connectable; }
    bool HoldsGroup() const override { return holds; }
    BubbleColor GetHalfColor1() const override { return half1; }
    BubbleColor GetHalfColor2() const override { return half2; }
    bool OnBeforeDrop() override {
        ++dropAsks;
        return staysOnDrop;
    }
};

class BoardSearchTest : public BoardTest {
protected:
    Piece* MakePiece(const std::string& name, int layer = 0) {
        probes.push_back(std::make_unique<Piece>(name, &trace, layer));
        return static_cast<Piece*>(probes.back().get());
    }
    static std::vector<std::pair<int, int>> Places(const std::vector<BubbleCell*>& cells) {
        std::vector<std::pair<int, int>> out;
        for (BubbleCell* c : cells) out.emplace_back(c->Column, c->Row);
        return out;
    }
    static std::vector<std::pair<int, int>> Places(const CellGroup* g) { return Places(g->Cells); }
};

using Cells = std::vector<std::pair<int, int>>;

TEST_F(BoardSearchTest, MatchGroupGrowsByWavesAndStopsAtABlockedBubble) {
    // Row 0 is full (parity true): R R R R R, the fourth carrying a sub item that stops events.
    BubbleGrid* g = Build(MakeLevel(5, true, {"RRRRR", "....", "....."}));
    Probe* chain = MakeProbe("chain", 3);
    chain->passes = false;
    ASSERT_TRUE(g->GetCell(3, 0)->GetItem()->AddSubItem(chain));

    Item* start = g->GetCell(0, 0)->GetItem();
    CellGroup* group = g->GetMatchGroup(start, [](Item* it) { return BubbleItem::MatchesColor(it, BubbleColor::Red); });
    ASSERT_EQ(group->Items.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(group->Items[k], g->GetCell(k, 0)->GetItem());
        EXPECT_EQ(group->Items[k]->WaveIndex(), k);
    }
    // The blocked bubble is visited, not taken, and the fill does not go through it to (4, 0).
    EXPECT_TRUE(group->Cells.empty());
    CellGroup::Release(group);

    // A start that fails its own filter gives nothing, and nothing else is asked.
    int asked = 0;
    group = g->GetMatchGroup(start, [&](Item*) { return ++asked, false; });
    EXPECT_TRUE(group->Items.empty());
    EXPECT_EQ(asked, 1);
    CellGroup::Release(group);
    EXPECT_TRUE(g->GetMatchGroup(nullptr, nullptr)->Items.empty());
}

TEST_F(BoardSearchTest, ColourFilterTakesHalvesAndNeverMatchesNone) {
    BubbleGrid* g = Build(MakeLevel(5, true, {"R....", "....", "....."}));
    Piece* half = MakePiece("half");
    half->half1 = BubbleColor::Red;
    half->half2 = BubbleColor::Yellow;
    half->SetCell(g->GetCell(1, 0));
    Item* red = g->GetCell(0, 0)->GetItem();

    const struct {
        const Item* item;
        BubbleColor colour;
        bool matches;
    } cases[] = {
        {red, BubbleColor::Red, true},       {red, BubbleColor::Yellow, false},
        {half, BubbleColor::Red, true},      {half, BubbleColor::Yellow, true},
        {half, BubbleColor::None, false},    {red, BubbleColor::None, false},
        {nullptr, BubbleColor::Red, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BubbleItem::MatchesColor(c.item, c.colour), c.matches) << ToString(c.colour);
        EXPECT_EQ(BubbleItem::MatchesColorAhead(c.item, c.colour, 0), c.matches) << ToString(c.colour);
    }
    // Half colours count for the board's colour list, in the order met.
    half->SetCell(nullptr);
    Build(MakeLevel(5, true, {"BB...", "....", "....."}));
    g = MatchLogic::Instance().Grid();
    half->SetCell(g->GetCell(2, 0));
    std::vector<ItemType> colours;
    g->CollectBoardColors(&colours);
    EXPECT_EQ(colours, (std::vector<ItemType>{ItemType::BubbleBlue, ItemType::BubbleRed, ItemType::BubbleYellow}));
}

TEST_F(BoardSearchTest, ConnectedGroupsAreSplitByItemsThatDoNotConnect) {
    BubbleGrid* g = Build(MakeLevel(3, true, {"R.R"}));
    Piece* wall = MakePiece("wall");
    wall->connectable = false;
    wall->SetCell(g->GetCell(1, 0));
    std::vector<CellGroup*> groups;
    g->GetConnectedGroups(&groups);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(Places(groups[0]), (Cells{{0, 0}}));
    EXPECT_EQ(Places(groups[1]), (Cells{{2, 0}}));
    for (CellGroup* c : groups) CellGroup::Release(c);
    wall->SetCell(nullptr);

    // Groups follow the depth-first fill: a bend is walked before the row goes on.
    g = Build(MakeLevel(4, true, {"RRR.", "R.."}));
    groups.clear();
    g->GetConnectedGroups(&groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(Places(groups[0]), (Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}}));
    CellGroup::Release(groups[0]);
}

TEST_F(BoardSearchTest, ConnectedGroupsFollowItemsRowsAndEditsOfTheBoard) {
    // The groups as the recursive fill over the cells' own links finds them, asking the items.
    auto reference = [](BubbleGrid* g) {
        std::vector<Cells> out;
        std::set<BubbleCell*> seen;
        std::function<void(BubbleCell*, Cells&)> fill = [&](BubbleCell* c, Cells& group) {
            if (!c || !seen.insert(c).second) return;
            if (!c->GetItem() || !c->GetItem()->IsConnectable()) return;
            group.emplace_back(c->Column, c->Row);
            for (HexDir d : kHexDirs) fill(c->GetNeighbour(d), group);
        };
        g->ForEachCell([&](BubbleCell* c) {
            if (seen.count(c) || !c->GetItem() || !c->GetItem()->IsConnectable()) return;
            Cells group;
            fill(c, group);
            out.push_back(group);
        });
        return out;
    };
    auto groups = [](BubbleGrid* g) {
        std::vector<CellGroup*> found;
        g->GetConnectedGroups(&found);
        std::vector<Cells> out;
        for (CellGroup* c : found) {
            out.push_back(Places(c));
            CellGroup::Release(c);
        }
        return out;
    };
    BubbleGrid* g = Build(MakeLevel(7, true, {"RR.BYY.", "Y.BB.R", "RRR..BB", ".Y.YB.", "B..RRR.", "..YY.."}));
    ASSERT_EQ(groups(g), reference(g));
    ASSERT_EQ(groups(g).size(), 2u);

    // Items moving, a wall splitting a group, a bubble leaving the board.
    Piece* wall = MakePiece("wall");
    wall->connectable = false;
    wall->SetCell(g->GetCell(1, 1));
    g->GetCell(0, 1)->GetItem()->SetCell(g->GetCell(4, 2));
    EXPECT_EQ(groups(g), reference(g));
    Piece* loose = MakePiece("loose");
    loose->SetCell(g->GetCell(2, 4));
    loose->SetCell(nullptr);
    EXPECT_EQ(groups(g), reference(g));

    // Rows added in play, and pieces in them: the new row links to the one above.
    g->_addRow(false);
    g->_addRow(false);
    Piece* low = MakePiece("low");
    low->SetCell(g->GetCell(3, 6));
    Piece* lower = MakePiece("lower");
    lower->SetCell(g->GetCell(3, 7));
    EXPECT_EQ(groups(g), reference(g));
    wall->SetCell(g->GetCell(2, 6));
    EXPECT_EQ(groups(g), reference(g));

    // The editor's resizes and relink.
    auto relink = [g] {
        g->ForEachCell([g](BubbleCell* c) { g->_unlinkNeighbours(c); });
        g->ForEachCell([g](BubbleCell* c) { g->_linkNeighbours(c); });
    };
    g->ResizeColumns(1, false);
    ++g->W;
    relink();
    EXPECT_EQ(groups(g), reference(g));
    g->ResizeRows(2, true);
    relink();
    EXPECT_EQ(groups(g), reference(g));
    g->ToggleLastColumn();
    relink();
    EXPECT_EQ(groups(g), reference(g));
}

TEST_F(BoardSearchTest, SmallQueriesOfTheBoard) {
    // Rings stop at gaps: an isolated bubble has no occupied cells around it.
    BubbleGrid* g = Build(MakeLevel(5, true, {".....", "....", "..R..", "....", ".....", "....", ".....", "..G."}));
    CellGroup* ring = CellGroup::Get();
    g->GetCell(2, 2)->GetCellsInRange(ring, 2, false, true);
    EXPECT_TRUE(ring->Cells.empty());
    g->GetCell(2, 2)->GetCellsInRange(ring, 2, true, true);
    EXPECT_EQ(Places(ring), (Cells{{2, 2}}));
    ring->Cells.clear();
    // Without the occupied rule ring 1 is the six neighbours in HexDir order.
    g->GetCell(2, 2)->GetCellsInRange(ring, 1, false, false);
    EXPECT_EQ(Places(ring), (Cells{{1, 1}, {2, 1}, {3, 2}, {2, 3}, {1, 3}, {1, 2}}));
    CellGroup::Release(ring);

    EXPECT_EQ(g->GetUsedRows(), 8);
    EXPECT_EQ(g->CountGoalItems(CollectType::Bubble), 2);
    EXPECT_EQ(g->CountGoalItems(CollectType::Alien), 8);
    EXPECT_EQ(Build(EmptyLevel(4, 3, true))->GetUsedRows(), 0);

    g = Build(MakeLevel(5, true, {"RBRBR"}));
    CellGroup* reds = g->GetCellsOfColor(BubbleColor::Red);
    EXPECT_EQ(Places(reds), (Cells{{0, 0}, {2, 0}, {4, 0}}));
    CellGroup::Release(reds);
    g->GetCell(2, 0)->IsBusy = true;
    for (int i = 0; i < 20; ++i) {
        BubbleCell* pick = g->GetRandomBubbleCell();
        ASSERT_NE(pick, nullptr);
        EXPECT_NE(pick, g->GetCell(2, 0));
    }
}

TEST_F(BoardSearchTest, EmptyPathWalksAroundAndLeavesTheListAloneWhenCutOff) {
    BubbleGrid* g = Build(MakeLevel(5, true, {".....", "RRRR", "....."}));
    BubbleCell* sentinel = g->GetCell(4, 2);
    std::vector<BubbleCell*> path{sentinel};
    // Row 1 is full: nothing from row 0 reaches row 2.
    EXPECT_FALSE(g->FindEmptyPath(path, g->GetCell(0, 0), g->GetCell(0, 2)));
    EXPECT_EQ(path, std::vector<BubbleCell*>{sentinel});
    path.clear();
    EXPECT_TRUE(g->FindEmptyPath(path, g->GetCell(0, 0), g->GetCell(2, 0)));
    EXPECT_EQ(Places(path), (Cells{{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(BoardSearchTest, PathFinderCutsLongPathsAndBreaksTiesByInsertion) {
    BubbleGrid* g = Build(EmptyLevel(40, 1, true));
    CellPathFinder& finder = CellPathFinder::Instance();
    std::vector<BubbleCell*> path;
    finder.FindPath(path, g->GetCell(0, 0), g->GetCell(0, 0));
    EXPECT_TRUE(path.empty());
    finder.FindPath(path, g->GetCell(0, 0), g->GetCell(2, 0));
    EXPECT_EQ(Places(path), (Cells{{0, 0}, {1, 0}, {2, 0}}));

    // 35 cells: the last 30 arrive, in front of what the list held.
    BubbleCell* kept = g->GetCell(39, 0);
    path = {kept};
    finder.FindPath(path, g->GetCell(0, 0), g->GetCell(34, 0));
    ASSERT_EQ(path.size(), 31u);
    EXPECT_EQ(path.front(), g->GetCell(5, 0));
    EXPECT_EQ(path[29], g->GetCell(34, 0));
    EXPECT_EQ(path.back(), kept);

    // Two equal ways from (2, 0) down to (2, 2): the one through the cell met first (RightDown
    // before LeftDown) wins.
    g = Build(EmptyLevel(5, 3, true));
    path.clear();
    finder.FindPath(path, g->GetCell(2, 0), g->GetCell(2, 2));
    EXPECT_EQ(Places(path), (Cells{{2, 0}, {2, 1}, {2, 2}}));

    // An occupied goal is never reached.
    g = Build(MakeLevel(5, true, {".....", "....", "..R.."}));
    path.clear();
    finder.FindPath(path, g->GetCell(2, 0), g->GetCell(2, 2));
    EXPECT_TRUE(path.empty());

    // The alien climbs to the highest empty cell it can reach.
    g = Build(MakeLevel(5, true, {"RR...", "R...", "....."}));
    CellGroup* walk = g->GetAlienPath(g->GetCell(0, 2));
    ASSERT_FALSE(walk->Cells.empty());
    EXPECT_EQ(walk->Cells.front(), g->GetCell(0, 2));
    EXPECT_EQ(walk->Cells.back()->Row, 0);
    CellGroup::Release(walk);
}

// ---- The floating drop ----

class FloatingDropTest : public BoardSearchTest {
protected:
    // Row 0 holds a column of two red bubbles; a blue one floats apart in row 2.
    BubbleGrid* BuildIsland() { return Build(MakeLevel(5, true, {"R....", "R...", "...B.", "....", "....."})); }
};

TEST_F(FloatingDropTest, OnlyUnheldGroupsFallAndOnlyWithDrop) {
    BubbleGrid* g = BuildIsland();
    BubbleCell* island = g->GetCell(3, 2);
    MatchLogic& match = MatchLogic::Instance();
    match.DropFloatingGroups(false);
    EXPECT_TRUE(island->IsFloating());
    EXPECT_FALSE(g->GetCell(0, 1)->IsFloating());
    EXPECT_NE(island->GetItem(), nullptr);

    // Held: a busy cell (only while dropping), a holding sub item.
    island->IsBusy = true;
    match.DropFloatingGroups(true);
    EXPECT_FALSE(island->IsFloating());
    EXPECT_NE(island->GetItem(), nullptr);
    island->IsBusy = false;
    Piece* hook = MakePiece("hook", 2);
    hook->holds = true;
    ASSERT_TRUE(island->GetItem()->AddSubItem(hook));
    match.DropFloatingGroups(true);
    EXPECT_FALSE(island->IsFloating());
    EXPECT_NE(island->GetItem(), nullptr);
    island->GetItem()->RemoveSubItem(hook);

    match.DropFloatingGroups(true);
    EXPECT_TRUE(island->IsFloating());
    EXPECT_EQ(island->GetItem(), nullptr);
    EXPECT_EQ(g->GetFallCount(), 1);
    EXPECT_EQ(g->GetLockCount(), 1);
    EXPECT_NE(g->GetCell(0, 1)->GetItem(), nullptr);
}

TEST_F(FloatingDropTest, AMultiCellItemIsOfferedTheFallOnce) {
    BubbleGrid* g = Build(EmptyLevel(5, 5, true));
    Piece* big = MakePiece("big");
    big->shape = ItemShape::Triangle;
    big->staysOnDrop = true;
    big->SetCell(g->GetCell(2, 2));
    ASSERT_EQ(g->GetCell(1, 3)->GetItem(), big);
    MatchLogic::Instance().DropFloatingGroups(true);
    EXPECT_EQ(big->dropAsks, 1);
    EXPECT_EQ(big->GetCell(), g->GetCell(2, 2));
}

}  // namespace

namespace {

TEST_F(BoardSearchTest, AChainGroupIsALockAndTheLinksOfItsFamilyThatTouchIt) {
    // Row 0: a gold lock, a gold link, a normal link, then apart a normal lock with its link.
    BubbleGrid* g = Build(MakeLevel(7, true, {"RRRR.RR"}));
    const ItemType kinds[] = {ItemType::ChainLock, ItemType::Chain, ItemType::ChainNormal, ItemType::None,
                              ItemType::None, ItemType::ChainLockNormal, ItemType::ChainNormalLTRD};
    std::vector<Probe*> pieces(7, nullptr);
    for (int c = 0; c < 7; ++c) {
        if (kinds[c] == ItemType::None) continue;
        pieces[c] = MakeProbe("chain" + std::to_string(c), 2);
        pieces[c]->kind = kinds[c];
        ASSERT_TRUE(g->GetCell(c, 0)->GetItem()->AddSubItem(pieces[c]));
    }
    std::vector<CellGroup*> groups;
    g->GetChainGroups(&groups);
    ASSERT_EQ(groups.size(), 2u);
    // The gold family stops at the normal link; the normal lock takes its own link.
    EXPECT_EQ(groups[0]->Items, (std::vector<Item*>{pieces[0], pieces[1]}));
    EXPECT_EQ(Places(groups[0]), (Cells{{0, 0}, {1, 0}}));
    EXPECT_EQ(groups[1]->Items, (std::vector<Item*>{pieces[5], pieces[6]}));
    for (CellGroup* c : groups) CellGroup::Release(c);
}

}  // namespace
