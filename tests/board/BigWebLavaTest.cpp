// The big web and the lava on a real board. The web holds its group while a thread is
// attached, snaps its threads as neighbours go and lets its bubble fall once none is left; the
// lava drips onto the first row below with an occupied cell in reach and blasts one or two
// cells there. Lock and fall counts back to 0 after every snap and drop.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ParticleMgr.h"
#include "items/BigWebItem.h"
#include "items/LavaItem.h"
#include "match/CellGroup.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;
constexpr float kDt = 1.0f / 60.0f;

class BoardItemsTest : public matchtest::TurnTest {
protected:
    BigWebItem* WebOn(int c, int r) {
        return static_cast<BigWebItem*>(ItemMgr::CreateItemInCell(T::BigWeb, Cell(c, r)));
    }
};

// ---- Big web ----

// Row 0: red at 0; row 1: blue at 0 (below-right of the red); row 2: yellow at 0 and 1.
LevelData WebBoard() {
    return KindLevel(11, {{T::BubbleRed}, {T::BubbleBlue}, {T::BubbleYellow, T::BubbleYellow}, {}, {}, {}});
}

TEST_F(BoardItemsTest, AWebHoldsItsCutOffGroupWhileOneNeighbourIsOccupied) {
    Start(WebBoard());
    BigWebItem* web = WebOn(0, 2);
    ASSERT_NE(web, nullptr);
    testenv::Step(2, kDt);
    EXPECT_TRUE(web->IsAnchored());
    // Cut the group off from row 0: the web's bubble and its neighbour stay.
    At(0, 0)->Eliminate(false, true);
    Match().DropFloatingGroups(true);
    EXPECT_TRUE(Settle());
    EXPECT_NE(At(0, 1), nullptr);
    EXPECT_NE(At(0, 2), nullptr);
    EXPECT_NE(At(1, 2), nullptr);
    EXPECT_TRUE(web->IsAnchored());
    EXPECT_TRUE(web->HoldsGroup());
}

TEST_F(BoardItemsTest, ItsLastNeighbourPoppedTheThreadsSnapAndTheBubbleFalls) {
    Start(KindLevel(11, {{T::None, T::BubbleRed}, {T::BubbleBlue}, {}, {}}));
    // The red in row 0 is the blue's only neighbour (RightUp of it).
    BigWebItem* web = WebOn(0, 1);
    ItemToken use(web);
    Item* blue = At(0, 1);
    testenv::Step(2, kDt);
    ASSERT_TRUE(web->IsAnchored());
    std::vector<int> shown;
    for (int p = 0; p < BigWebItem::kPartCount; ++p)
        if (web->IsPartShown(p)) shown.push_back(p);
    // One neighbour: its border, its two spokes and the hub.
    EXPECT_EQ(shown, (std::vector<int>{BigWebItem::LineRu, BigWebItem::LineU, BigWebItem::BorderRu, BigWebItem::Center}));
    const int freeBefore = ParticleMgr::Instance().FreeCount(PrefabName::KTV_EFFECT_ROPE_DIE);
    int snapsPlayed = 0;
    At(1, 0)->Eliminate(false, true);
    testenv::Step(1, kDt);
    // One snap effect per part that went out; the pool had none free, so each is a new one
    // (counted as those in play once they come back).
    EXPECT_FALSE(web->IsAnchored());
    for (int p = 0; p < BigWebItem::kPartCount; ++p) EXPECT_FALSE(web->IsPartShown(p)) << BigWebItem::PartName(p);
    // The blue fell with its web.
    EXPECT_TRUE(blue->IsDropping() || blue->GetCell() == nullptr);
    EXPECT_TRUE(Settle());
    EXPECT_FALSE(use);
    EXPECT_EQ(At(0, 1), nullptr);
    for (int i = 0; i < 90; ++i) testenv::Step(1, kDt);
    snapsPlayed = ParticleMgr::Instance().FreeCount(PrefabName::KTV_EFFECT_ROPE_DIE) - freeBefore;
    EXPECT_EQ(snapsPlayed, static_cast<int>(shown.size()));
}

TEST_F(BoardItemsTest, AReleasedWebInRowZeroKeepsAskingForTheDropAndItsBubbleStays) {
    Start(KindLevel(11, {{T::BubbleRed, T::None, T::None, T::BubbleBlue}, {}, {}}));
    BigWebItem* web = WebOn(3, 0);
    for (int i = 0; i < 30; ++i) testenv::Step(1, kDt);
    EXPECT_FALSE(web->IsAnchored());
    EXPECT_FALSE(web->HoldsGroup());
    EXPECT_NE(At(3, 0), nullptr);
    EXPECT_EQ(web->GetParent(), At(3, 0));
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
    EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
}

TEST_F(BoardItemsTest, DuringStartTheWebIsDrawnOnceWithoutSnaps) {
    Build(WebBoard());
    ASSERT_EQ(Match().State(), MatchState::Start);
    BigWebItem* web = WebOn(0, 2);
    testenv::Step(2, kDt);
    EXPECT_TRUE(web->IsPartShown(BigWebItem::Center));
    EXPECT_TRUE(web->IsPartShown(BigWebItem::BorderR));
    // Its neighbours go, but the start state draws nothing again.
    At(1, 2)->Eliminate(false, true);
    testenv::Step(2, kDt);
    EXPECT_TRUE(web->IsPartShown(BigWebItem::BorderR));
}

TEST_F(BoardItemsTest, InTheEditorEveryPartShows) {
    Start(WebBoard());
    BigWebItem* web = WebOn(1, 2);
    Match().EnterEditor();
    web->UpdateWeb(false);
    for (int p = 0; p < BigWebItem::kPartCount; ++p) EXPECT_TRUE(web->IsPartShown(p)) << BigWebItem::PartName(p);
}

// Walls are no thread's anchor: a web whose bubble has only walls around it draws nothing,
// holds nothing, and its bubble falls.
TEST_F(BoardItemsTest, AWebBesideWallsOnlyHoldsNothing) {
    // The blue at (3, 1) touches walls up left, up right, left and right; nothing else.
    const T W = T::ReboundHexagon, N = T::None;
    Start(KindLevel(11, {{N, N, N, W, W}, {N, N, W, T::BubbleBlue, W}, {}, {}}));
    ItemToken blue(At(3, 1));
    BigWebItem* web = WebOn(3, 1);
    ASSERT_NE(web, nullptr);
    ItemToken use(web);
    testenv::Step(2, kDt);
    ASSERT_TRUE(use) << "on its way down with its bubble";
    for (int p = 0; p < BigWebItem::kPartCount; ++p) EXPECT_FALSE(web->IsPartShown(p)) << BigWebItem::PartName(p);
    EXPECT_FALSE(web->IsAnchored());
    EXPECT_FALSE(web->HoldsGroup());
    EXPECT_TRUE(Settle());
    EXPECT_EQ(At(3, 1), nullptr) << "the web's bubble fell";
    EXPECT_FALSE(blue);
    EXPECT_FALSE(use) << "and the web with it";
    for (auto [c, r] : {std::pair{3, 0}, {4, 0}, {2, 1}, {4, 1}}) {
        ASSERT_NE(At(c, r), nullptr);
        EXPECT_TRUE(Item::IsRebound(At(c, r))) << c << "," << r;
    }
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
    EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
}

// ---- Lava ----

// The lava at column `c` of row 0 over an empty board of eleven columns and `rows` rows.
struct LavaCase {
    const char* name;
    int lavaColumn;
    std::vector<std::pair<int, int>> bubbles;  // column, row
    std::vector<std::pair<int, int>> targets;
};

TEST_F(BoardItemsTest, LavaFindsTheFirstRowBelowWithAnOccupiedCellInReach) {
    const LavaCase cases[] = {
        {"the two cells right below, one of them empty", 4, {{4, 1}}, {{3, 1}, {4, 1}}},
        {"the two cells right below, both full", 4, {{3, 1}, {4, 1}}, {{3, 1}, {4, 1}}},
        {"the row after: only the cell straight below", 4, {{4, 2}, {3, 2}, {5, 2}}, {{4, 2}}},
        {"empty rows passed", 6, {{6, 4}}, {{6, 4}}},
        {"left edge: one cell right below", 0, {{0, 1}}, {{0, 1}}},
        {"nothing below", 5, {}, {}},
    };
    for (const LavaCase& lc : cases) {
        SCOPED_TRACE(lc.name);
        std::vector<std::vector<T>> rows(6);
        rows[0].assign(11, T::None);
        rows[0][static_cast<size_t>(lc.lavaColumn)] = T::Lava;
        for (auto [c, r] : lc.bubbles) {
            if (rows[static_cast<size_t>(r)].size() <= static_cast<size_t>(c)) rows[static_cast<size_t>(r)].resize(c + 1, T::None);
            rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = T::BubbleBlue;
        }
        Start(KindLevel(11, rows));
        CellGroup* group = LavaItem::FindTargetsBelow(Cell(lc.lavaColumn, 0));
        std::vector<std::pair<int, int>> got;
        for (BubbleCell* c : group->Cells) got.push_back({c->Column, c->Row});
        CellGroup::Release(group);
        EXPECT_EQ(got, lc.targets);
        Match().ClearMatch(false);
    }
}

TEST_F(BoardItemsTest, EveryColumnOfBothParitiesReachesOnlyTheCellStraightBelowTwoRowsDown) {
    for (int lavaRow : {0, 1}) {
        const int columns = lavaRow == 0 ? 11 : 10;
        for (int c = 0; c < columns; ++c) {
            SCOPED_TRACE(testing::Message() << "lava at " << c << "," << lavaRow);
            std::vector<std::vector<T>> rows(6);
            rows[static_cast<size_t>(lavaRow)].assign(static_cast<size_t>(c + 1), T::None);
            rows[static_cast<size_t>(lavaRow)][static_cast<size_t>(c)] = T::Lava;
            // The whole row two below full.
            rows[static_cast<size_t>(lavaRow + 2)].assign(11, T::BubbleBlue);
            Start(KindLevel(11, rows));
            CellGroup* group = LavaItem::FindTargetsBelow(Cell(c, lavaRow));
            ASSERT_EQ(group->Cells.size(), 1u);
            EXPECT_EQ(group->Cells[0]->Column, c);
            EXPECT_NEAR(group->Cells[0]->GetPosition().x, Cell(c, lavaRow)->GetPosition().x, 1e-4f);
            CellGroup::Release(group);
            Match().ClearMatch(false);
        }
    }
}

TEST_F(BoardItemsTest, ADropBlastsItsTargetsAtTheirMidpointAndUnlocks) {
    Start(KindLevel(11, {{T::None, T::None, T::None, T::None, T::Lava}, {T::None, T::None, T::None, T::None, T::BubbleBlue},
                         {T::BubbleRed}, {}, {}}));
    Item* lava = At(4, 0);
    ItemToken blue(At(4, 1));
    static_cast<LavaItem*>(lava)->OnTurnStep();
    testenv::Step(1, kDt);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 1);
    EXPECT_TRUE(Settle());
    EXPECT_FALSE(blue);
    EXPECT_EQ(At(4, 1), nullptr);
    EXPECT_NE(At(4, 0), nullptr);  // the lava stays
    EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
}

TEST_F(BoardItemsTest, LavaWithNothingBelowTakesNoLockAndABlastRemovesIt) {
    Start(KindLevel(11, {{T::None, T::None, T::Lava, T::BubbleRed}, {}, {}}));
    Item* lava = At(2, 0);
    ItemToken use(lava);
    static_cast<LavaItem*>(lava)->OnTurnStep();
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
    testenv::Step(2, kDt);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
    Cell(2, 0)->Blast();
    EXPECT_FALSE(use);
    EXPECT_EQ(At(2, 0), nullptr);
    EXPECT_TRUE(Settle());
}

}  // namespace
