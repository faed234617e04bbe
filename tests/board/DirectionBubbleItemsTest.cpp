// The direction bubbles on a real board: the arrow's turn, the line it fires (which cells, when,
// where it stops) and that the board is given back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "engine/core/Node.h"
#include "items/DirectionBubbleItems.h"
#include "match/BoardCamera.h"
#include "tests/board/LightningKit.h"

namespace {

using boardtest::KindLevel;
using lightningtest::T;

constexpr float kDt = 1.0f / 60.0f;

class DirectionBubbleTest : public lightningtest::LightsTest {
protected:
    void TearDown() override {
        BoardCamera::Instance().FirstVisibleRow = 0;
        LightsTest::TearDown();
    }
    BubbleDirLeftItem* Dir(int c, int r) const { return dynamic_cast<BubbleDirLeftItem*>(Cell(c, r)->GetItem()); }
    // A probe on the cell that notes its blasts; the frame of its first blast is kept by name.
    void ProbeAt(int c, int r) {
        boardtest::Probe* p = MakeProbe(std::to_string(c) + "," + std::to_string(r));
        p->SetCell(Cell(c, r));
    }
    // Steps `frames` frames and answers, per probe name, the time of its first blast.
    std::vector<std::pair<std::string, float>> BlastTimes(int frames) {
        std::vector<std::pair<std::string, float>> out;
        size_t seen = 0;
        for (int frame = 1; frame <= frames; ++frame) {
            testenv::Step(1, kDt);
            for (; seen < trace.size(); ++seen) {
                const std::string& t = trace[seen];
                if (t.size() > 6 && t.substr(t.size() - 6) == ":blast")
                    out.push_back({t.substr(0, t.size() - 6), static_cast<float>(frame) * kDt});
            }
        }
        return out;
    }
};

// Each kind starts at its direction at every show; a turn step turns it one step clockwise, and
// the arrow (drawn pointing left) is turned and mirrored to point along it.
TEST_F(DirectionBubbleTest, TheArrowStartsAtItsKindsDirectionAndTurnsClockwise) {
    Build(boardtest::EmptyLevel(7, 3, true));
    struct Start {
        T kind;
        HexDir dir;
    } starts[] = {{T::BubbleDirLeft, HexDir::Left},       {T::BubbleDirLeftUp, HexDir::LeftUp},
                  {T::BubbleDirRightUp, HexDir::RightUp}, {T::BubbleDirRight, HexDir::Right},
                  {T::BubbleDirRightDown, HexDir::RightDown}, {T::BubbleDirLeftDown, HexDir::LeftDown}};
    for (const Start& s : starts) {
        auto* item = dynamic_cast<BubbleDirLeftItem*>(ItemMgr::CreateItemInCell(s.kind, Cell(0, 0)));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Direction(), s.dir) << ToString(s.kind);
        item->Eliminate(false, true);
    }

    auto* left = dynamic_cast<BubbleDirLeftItem*>(ItemMgr::CreateItemInCell(T::BubbleDirLeft, Cell(3, 0)));
    ASSERT_NE(left, nullptr);
    eng::Node* arrow = left->GetShowPart()->Find("arrow");
    ASSERT_NE(arrow, nullptr);
    struct Step {
        int steps;
        HexDir dir;
        float rotation, scaleX;
    } steps[] = {{0, HexDir::Left, 0, 1},        {1, HexDir::LeftUp, -60, 1},   {2, HexDir::RightUp, 60, -1},
                 {3, HexDir::Right, 0, -1},      {4, HexDir::RightDown, -60, -1}, {5, HexDir::LeftDown, 60, 1},
                 {6, HexDir::Left, 0, 1}};
    int done = 0;
    for (const Step& s : steps) {
        for (; done < s.steps; ++done) left->OnTurnStep();
        SCOPED_TRACE(s.steps);
        EXPECT_EQ(left->Direction(), s.dir);
        EXPECT_FLOAT_EQ(arrow->localRotationZ(), s.rotation);
        EXPECT_FLOAT_EQ(arrow->localScale().x, s.scaleX);
    }
    EXPECT_FLOAT_EQ(BubbleDirLeftItem::GetShotRotation(HexDir::RightDown), 300);
    EXPECT_FLOAT_EQ(BubbleDirLeftItem::GetShotRotation(HexDir::None), 0);

    // Shown again from its pool, it starts from its kind's direction.
    left->OnTurnStep();
    left->Eliminate(false, true);
    Item* again = ItemMgr::CreateItemInCell(T::BubbleDirLeft, Cell(3, 0));
    ASSERT_EQ(again, left);
    EXPECT_EQ(left->Direction(), HexDir::Left);
}

// A RightUp line from row 5 with the first visible row 2: after the 0.2 s opening it blasts its
// own (empty) cell, then rows 4, 3 and 2, one every 0.005 s (a frame each), and unlocks.
TEST_F(DirectionBubbleTest, ALineUpwardsStopsAtTheFirstVisibleRow) {
    Build(boardtest::EmptyLevel(11, 7, true));
    MatchLogic::Instance().SkipStartSequence();
    BoardCamera::Instance().FirstVisibleRow = 2;
    // Row 5 is short: RightUp of (3,5) is (4,4), then (4,3), (5,2), (5,1).
    ItemMgr::CreateItemInCell(T::BubbleDirRightUp, Cell(3, 5));
    for (auto [c, r] : std::vector<std::pair<int, int>>{{4, 4}, {4, 3}, {5, 2}, {5, 1}}) ProbeAt(c, r);
    BubbleDirLeftItem* dir = Dir(3, 5);
    ASSERT_NE(dir, nullptr);
    const ItemToken use(dir);
    EXPECT_TRUE(dir->OnNeighbourAttached(nullptr));
    EXPECT_FALSE(use);  // gone at once
    EXPECT_EQ(Grid()->GetLockCount(), 1);
    const auto blasts = BlastTimes(40);
    ASSERT_EQ(blasts.size(), 3u);
    const char* want[] = {"4,4", "4,3", "5,2"};
    for (size_t i = 0; i < blasts.size(); ++i) {
        EXPECT_EQ(blasts[i].first, want[i]);
        // The own cell is blasted at 0.2 s, each next cell a frame later.
        EXPECT_NEAR(blasts[i].second, BubbleDirLeftItem::kOpeningDelay + static_cast<float>(i + 1) * kDt, kDt * 1.01f);
    }
    EXPECT_EQ(Grid()->GetLockCount(), 0);
}

// A horizontal line runs to the first missing neighbour: a short row ends one cell earlier.
TEST_F(DirectionBubbleTest, AHorizontalLineStopsAtItsRowsEnd) {
    struct Case {
        const char* what;
        int row, blasted;
    } cases[] = {{"a full row", 2, 4}, {"a short row", 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The probes leave before the board goes: no pool takes them back.
        for (auto& p : probes) p->SetCell(nullptr);
        MatchLogic::Instance().ClearMatch(false);
        trace.clear();
        Build(boardtest::EmptyLevel(11, 4, true));
        ItemMgr::CreateItemInCell(T::BubbleDirRight, Cell(6, c.row));
        for (int col = 7; col < 11; ++col)
            if (Cell(col, c.row)) ProbeAt(col, c.row);
        Dir(6, c.row)->OnBlast();
        EXPECT_EQ(BlastTimes(40).size(), static_cast<size_t>(c.blasted));
        EXPECT_EQ(Grid()->GetLockCount(), 0);
    }
}

// The object of a fired bubble is handed out again while its line still runs (as a direction
// pocket opened by that line would take it): it is a new bubble and fires its own line.
TEST_F(DirectionBubbleTest, ABubbleTakenAgainWhileItsOldLineRunsFiresAgain) {
    Build(boardtest::EmptyLevel(11, 6, true));
    MatchLogic::Instance().SkipStartSequence();
    ItemMgr::CreateItemInCell(T::BubbleDirLeft, Cell(10, 0));
    BubbleDirLeftItem* first = Dir(10, 0);
    first->OnBlast();
    ASSERT_TRUE(first->IsInPool);
    Item* again = ItemMgr::CreateItemInCell(T::BubbleDirLeft, Cell(10, 4));
    ASSERT_EQ(again, first);
    EXPECT_FALSE(first->IsFiring());
    ProbeAt(5, 4);
    again->OnBlast();
    EXPECT_EQ(Grid()->GetLockCount(), 2);
    const auto blasts = BlastTimes(60);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0].first, "5,4");
    EXPECT_EQ(Grid()->GetLockCount(), 0);
}

// Two triggers in one frame fire one line; a line blasting a second direction bubble fires that
// one's line too, and the board comes back once both have ended.
TEST_F(DirectionBubbleTest, ADirectionBubbleFiresOnceAndSetsOffTheNextOnItsLine) {
    Build(KindLevel(9, {{T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow,
                         T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow},
                        {},
                        {T::BubbleDirRight, T::None, T::None, T::BubbleDirLeftUp}}));
    BubbleDirLeftItem* first = Dir(0, 2);
    first->OnBlast();
    first->OnBlast();
    EXPECT_EQ(Grid()->GetLockCount(), 1);
    EXPECT_TRUE(Settle());
    // The second line went up-left from (3,2): (2,1), then (2,0).
    EXPECT_EQ(KindAt(3, 2), T::None);
    EXPECT_EQ(KindAt(2, 0), T::None);
    EXPECT_EQ(KindAt(4, 0), T::BubbleYellow);
    EXPECT_EQ(Grid()->GetLockCount(), 0);
    EXPECT_EQ(Grid()->GetFallCount(), 0);
}

}  // namespace
