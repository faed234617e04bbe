// The ladybug and the spider on a real board: where they hop after a shot, at what speed, what
// they leave behind, and when they stay; lock and fall counts back to 0 after each hop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "items/InsectItems.h"
#include "match/BoardCamera.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;

// One frame at 60 per second; the time margins below are given in multiples of it.
constexpr float kDt = 1.0f / 60.0f;

class InsectItemsTest : public matchtest::TurnTest {
protected:
    // The seconds the hop held the board (from the turn step to the landing).
    float HopSeconds(LadyBugItem* insect) {
        // Called directly, without a shot, so that only this insect moves and the grid's lock
        // count measures its hop alone.
        insect->OnTurnStep();
        int frames = 0;
        // The limit of 600 frames, 10 seconds, ends the loop if the lock is never released; the
        // time check then fails instead of the test hanging.
        while (Match().Grid()->GetLockCount() > 0 && frames < 600) {
            testenv::Step(1, kDt);
            ++frames;
        }
        return static_cast<float>(frames) * kDt;
    }
};

struct HopCase {
    T insect;
    T trail;
    float speed;
};

class InsectHopTest : public InsectItemsTest, public ::testing::WithParamInterface<HopCase> {};

TEST_P(InsectHopTest, WithOneNeighbourItHopsThereAtItsSpeedAndLeavesItsTrail) {
    const HopCase& c = GetParam();
    Start(KindLevel(11, {{T::BubbleRed, T::BubbleBlue}, {}, {}}));
    // The spider is handled as a LadyBugItem too. The cast is unchecked, so a kind added to this
    // suite needs a class derived from LadyBugItem.
    auto* insect = static_cast<LadyBugItem*>(Put(c.insect, 0, 0));
    ASSERT_NE(insect, nullptr);
    Item* oldHost = At(0, 0);
    // The only neighbour, so the target is certain however the insect chooses.
    Item* newHost = At(1, 0);
    const float distance = eng::Vec2::Distance(Cell(0, 0)->GetPosition(), Cell(1, 0)->GetPosition());
    // Measured in whole frames, hence the margin of three frames (0.05 s) below.
    const float seconds = HopSeconds(insect);
    // One frame of waiting, then the flight.
    EXPECT_NEAR(seconds, kDt + distance / c.speed, 3 * kDt);
    EXPECT_EQ(insect->GetParent(), newHost);
    EXPECT_FALSE(insect->IsMoving());
    // Slot 2 is where the trail goes. The insect does not use it: the test without a target finds
    // it empty with the spider still on the bubble.
    ASSERT_NE(oldHost->GetSubItem(2), nullptr);
    EXPECT_EQ(oldHost->GetSubItem(2)->GetItemType(), c.trail);
    EXPECT_EQ(oldHost->GetSubItem(3), nullptr);
    const eng::Vec3 at = insect->GetView()->position();
    const eng::Vec2 show = newHost->GetShowPart()->position().xy();
    EXPECT_NEAR(at.x, show.x, 1e-3f);
    EXPECT_NEAR(at.y, show.y, 1e-3f);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
}

// Each run is named after its insect, so a second case for the same kind would clash, as
// GoogleTest wants unique names.
INSTANTIATE_TEST_SUITE_P(Insects, InsectHopTest,
                         ::testing::Values(HopCase{T::LadyBug, T::Grove, 2}, HopCase{T::Spider, T::Rope, 5}),
                         [](const ::testing::TestParamInfo<HopCase>& info) { return ToString(info.param.insect); });

TEST_F(InsectItemsTest, CoveredBubblesOnlyWhenNothingElseQualifiesAndNeverOneWithAWebOrInsect) {
    //   (0,0) host, (1,0) roped, row 1 below: (0,1) a ladybug's, the rest empty.
    Start(KindLevel(11, {{T::BubbleRed, T::BubbleBlue, T::BubbleYellow}, {T::BubbleRed}, {}}));
    auto* bug = static_cast<LadyBugItem*>(Put(T::LadyBug, 0, 0));
    Put(T::Rope, 1, 0);
    Put(T::LadyBug, 0, 1);
    const bool belowIsNeighbour = Cell(0, 0)->GetDirTo(Cell(0, 1)) != HexDir::None;
    ASSERT_TRUE(belowIsNeighbour);
    for (int i = 0; i < 20; ++i) {
        // With true only uncovered bubbles qualify, with false covered ones do too. The bubble at
        // (0, 1) is refused both times because it carries an insect. The repeats would expose a
        // choice that varies from call to call.
        EXPECT_EQ(bug->FindHopTarget(Cell(0, 0), true), nullptr);
        EXPECT_EQ(bug->FindHopTarget(Cell(0, 0), false), Cell(1, 0));
    }
    // With a free neighbour the covered one is passed over.
    Put(T::Grove, 1, 0);  // layer taken: no second cover
    Item* free = Put(T::BubbleGreen, 1, 1);
    // Whether (1, 1) touches (0, 0) depends on how the rows are staggered, so this part runs only
    // when it does.
    if (free && Cell(0, 0)->GetDirTo(Cell(1, 1)) != HexDir::None) {
        for (int i = 0; i < 20; ++i) EXPECT_EQ(bug->FindHopTarget(Cell(0, 0), true), Cell(1, 1));
    }
    EXPECT_TRUE(Settle());
}

TEST_F(InsectItemsTest, WithNoTargetItStaysAndHoldsTheBoardOneFrame) {
    Start(KindLevel(11, {{T::BubbleRed}, {}, {}}));
    auto* spider = static_cast<LadyBugItem*>(Put(T::Spider, 0, 0));
    Item* host = At(0, 0);
    // Half a frame of margin means exactly one frame: 0 or 2 would fail.
    EXPECT_NEAR(HopSeconds(spider), kDt, 0.5f * kDt);
    EXPECT_EQ(spider->GetParent(), host);
    EXPECT_EQ(host->GetSubItem(2), nullptr);
}

TEST_F(InsectItemsTest, NothingAboveTheFirstShownRowMoves) {
    Start(KindLevel(11, {{T::BubbleRed, T::BubbleBlue}, {T::BubbleRed, T::BubbleBlue}, {}}));
    auto* top = static_cast<LadyBugItem*>(Put(T::LadyBug, 0, 0));
    // Puts row 0 above the view. The bug has a neighbour at (1, 0), so it stays because of its row
    // and not for want of a target.
    BoardCamera::Instance().FirstVisibleRow = 1;
    top->OnTurnStep();
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
    testenv::Step(60, kDt);
    EXPECT_EQ(top->GetParent(), At(0, 0));
}

TEST_F(InsectItemsTest, AnInsectWhoseBubblePopsBeforeItsHopDoesNotHop) {
    Start(KindLevel(11, {{T::BubbleRed, T::BubbleBlue}, {}, {}}));
    auto* bug = static_cast<LadyBugItem*>(Put(T::LadyBug, 0, 0));
    // The token turns false once the insect is gone; the raw pointer must not be used after that.
    ItemToken use(bug);
    bug->OnTurnStep();
    // Popped before any frame has run, while the hop is still waiting to start.
    At(0, 0)->Eliminate(false, true);
    EXPECT_TRUE(Settle());
    EXPECT_FALSE(use);
    EXPECT_FALSE(At(1, 0)->HasSubItems());
}

TEST_F(InsectItemsTest, AHitOrABlastKillsTheInsectAndGoesOnToTheBubble) {
    Start(KindLevel(11, {{T::BubbleRed, T::BubbleBlue}, {}, {}}));
    ItemToken bug(Put(T::LadyBug, 0, 0));
    Cell(0, 0)->Blast();
    EXPECT_FALSE(bug);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_TRUE(Settle());
}

TEST_F(InsectItemsTest, InsectsCrawlAfterEveryShotOfTheMatch) {
    Start(KindLevel(11, {{T::BubbleRed, T::BubbleBlue, T::BubbleYellow, T::BubbleBlue}, {}, {}}));
    auto* bug = static_cast<LadyBugItem*>(Put(T::LadyBug, 0, 0));
    Item* first = bug->GetParent();
    // Lands clear of the row, which ends at column 3, so no group forms and the bug moves only
    // because a turn has passed.
    Turn(T::BubbleGreen, 6, 0);
    EXPECT_NE(bug->GetParent(), first);
    // An empty slot reads as None, so a missing trail is reported without dereferencing null.
    EXPECT_EQ(first->GetSubItem(2) ? first->GetSubItem(2)->GetItemType() : T::None, T::Grove);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
    EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
}

}  // namespace
