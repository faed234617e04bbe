// The greedy player's trial of a shot: on a board of each goal kind the aim that collects goal
// items beats the one with the largest group, which wins when no goal is weighed; the fall is
// judged as the game's floating drop judges it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "match/PlayWithoutStart.h"
#include "tests/board/BoardTestKit.h"
#include "tools/GreedyTrial.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;
using C = BubbleColor;
using CT = CollectType;

// A sub item that keeps its group from falling, as a web does.
class HoldingProbe : public boardtest::Probe {
public:
    using Probe::Probe;
    bool HoldsGroup() const override { return true; }
};

class GreedyTrialTest : public boardtest::BoardTest {
protected:
    BubbleCell* Cell(int c, int r) const { return MatchLogic::Instance().Grid()->GetCell(c, r); }
    BubbleGrid* BuildGoal(CollectType goal, const std::vector<std::vector<ItemType>>& rows) {
        LevelData level = KindLevel(11, rows);
        level.CollectType = goal;
        return Build(level);
    }
};

struct Aim {
    int c, r;
    BubbleColor color;
};

struct GoalCase {
    const char* what;
    CollectType goal;
    std::vector<std::vector<ItemType>> rows;
    Aim goalAim, groupAim;
};

TEST_F(GreedyTrialTest, TheAimThatCollectsGoalItemsBeatsTheLargestGroup) {
    const T R = T::BubbleRed, Y = T::BubbleYellow, B = T::BubbleBlue, N = T::None;
    // Touch collectors sit at (8,0), reached from (8,1); the reds of (0,0)..(2,0) make a group of
    // four with a shot at (3,0). Fall collectors hang at (3,2) from the yellow stem that a yellow
    // at (4,0) pops; five reds wait at (6,0)..(9,0) for a shot at (10,0).
    auto touch = [&](const char* what, CollectType goal, ItemType kind) {
        return GoalCase{what, goal, {{R, R, R, N, N, N, N, N, kind}, {}}, {8, 1, C::Blue}, {3, 0, C::Red}};
    };
    auto hang = [&](const char* what, CollectType goal, ItemType kind) {
        return GoalCase{what, goal, {{N, N, Y, Y, N, N, R, R, R, R}, {N, N, Y}, {N, N, N, kind}}, {4, 0, C::Yellow},
                        {10, 0, C::Red}};
    };
    const GoalCase cases[] = {
        touch("a rabbit beside the landing cell", CT::Role, T::Role),
        touch("a diamond beside it", CT::Diamond, T::Diamond),
        touch("a lightning beside it", CT::CollectLighting, T::CollectLighting),
        touch("a gold coin beside it", CT::Gold, T::Gold),
        touch("a dragon's first touch", CT::Antenna, T::Dragon),
        hang("a parrot in the part that falls", CT::Bird, T::ParrotCell),
        hang("a caged rabbit in the part that falls", CT::Antenna, T::RoleCaged),
        {"a gem in the popped group", CT::Gem, {{B, T::GemBlue, N, N, N, R, R, R, R}, {}}, {2, 0, C::Blue}, {9, 0, C::Red}},
    };
    for (const GoalCase& c : cases) {
        SCOPED_TRACE(c.what);
        BuildGoal(c.goal, c.rows);
        const auto at = [&](const Aim& a, CollectType goal) { return greedy::Evaluate(Cell(a.c, a.r), a.color, goal); };
        const greedy::Trial goalShot = at(c.goalAim, c.goal), groupShot = at(c.groupAim, c.goal);
        EXPECT_GT(goalShot.goal, 0);
        EXPECT_EQ(groupShot.goal, 0);
        EXPECT_GT(groupShot.group, goalShot.group);
        EXPECT_TRUE(greedy::Better(goalShot, groupShot));
        // Without the goal the largest group is the better aim.
        EXPECT_TRUE(greedy::Better(at(c.groupAim, CT::None), at(c.goalAim, CT::None)));
        // The other goal kinds weigh nothing here.
        EXPECT_EQ(at(c.goalAim, CT::Bubble).goal, 0);
        MatchLogic::Instance().ClearMatch(false);
    }
}

TEST_F(GreedyTrialTest, OnAGhostBoardTheAlienClimbWeighsAboveTheLargestGroup) {
    // The alien starts below the board at (0,5) and climbs only the channel of column 0: stones
    // close rows 3 and 4 elsewhere. Reds at (0,2),(1,2) block the channel's top; three yellows
    // on the right, beyond the stones, wait for a fourth.
    const T R = T::BubbleRed, B = T::BubbleBlue, Y = T::BubbleYellow, S = T::StoneItem, N = T::None;
    LevelData level = KindLevel(11, {std::vector<T>(11, B),
                                     std::vector<T>(10, B),
                                     {R, R, B, B, B, B, B, B, Y, Y, Y},
                                     {N, S, S, S, S, S, S, S, N, S},
                                     {N, S, S, S, S, S, S, S, S, S, S}});
    level.CollectType = CT::Alien;
    Build(level);
    if (!MatchLogic::Instance().AlienCell()) PlayWithoutStartSequence();
    BubbleCell* alien = MatchLogic::Instance().AlienCell();
    ASSERT_NE(alien, nullptr);
    ASSERT_EQ(alien->Row, 5);
    const greedy::Trial red = greedy::Evaluate(Cell(0, 3), C::Red, CT::Alien);
    const greedy::Trial yellow = greedy::Evaluate(Cell(8, 3), C::Yellow, CT::Alien);
    EXPECT_EQ(red.group, 3);
    EXPECT_EQ(yellow.group, 4);
    EXPECT_EQ(red.goal, 2);  // one row higher: row 2 instead of row 3
    EXPECT_EQ(yellow.goal, 0);
    EXPECT_TRUE(greedy::Better(red, yellow));
    EXPECT_TRUE(greedy::Better(greedy::Evaluate(Cell(8, 3), C::Yellow, CT::None),
                               greedy::Evaluate(Cell(0, 3), C::Red, CT::None)));
    // A blue that stays in the channel's mouth costs the alien a row.
    EXPECT_EQ(greedy::Evaluate(Cell(0, 3), C::Blue, CT::Alien).goal, -2);
}

TEST_F(GreedyTrialTest, AnUntouchedDragonCountsHalfAFreedOne) {
    BuildGoal(CT::Antenna, {{T::Dragon, T::None, T::None, T::None, T::None, T::None, T::None, T::None, T::Diamond}, {}});
    const greedy::Trial first = greedy::Evaluate(Cell(0, 1), C::Red, CT::Antenna);
    EXPECT_EQ(first.goal, 1);
    auto* dragon = static_cast<HitCountItem*>(Cell(0, 0)->GetItem());
    dragon->Damage(1);
    const greedy::Trial second = greedy::Evaluate(Cell(0, 1), C::Red, CT::Antenna);
    EXPECT_EQ(second.goal, 2);
    // A diamond counts only on a diamond level.
    EXPECT_EQ(greedy::Evaluate(Cell(8, 1), C::Red, CT::Antenna).goal, 0);
}

TEST_F(GreedyTrialTest, TheFallHoldsAsTheGamesDropHolds) {
    // A red hangs at (3,2) from the yellow stem; a yellow at (4,0) pops the stem.
    const T Y = T::BubbleYellow, N = T::None;
    enum class Hold { Nothing, Chain, Busy, SubItem };
    struct Case {
        const char* what;
        Hold hold;
        int drops;
    } cases[] = {
        {"nothing holds it", Hold::Nothing, 1},
        // A gold chain anchors its bubble for the targets, but does not hold a group.
        {"a chain on it", Hold::Chain, 1},
        {"its cell busy", Hold::Busy, 0},
        {"a holding sub item on it", Hold::SubItem, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildGoal(CT::Bubble, {{N, N, Y, Y}, {N, N, Y}, {N, N, N, T::BubbleRed}});
        BubbleCell* red = Cell(3, 2);
        HoldingProbe web("web", &trace, 3);
        if (c.hold == Hold::Chain) {
            ASSERT_NE(ItemMgr::CreateItemInCell(T::Chain, red), nullptr);
            EXPECT_TRUE(red->IsAnchor());
        }
        if (c.hold == Hold::Busy) red->IsBusy = true;
        if (c.hold == Hold::SubItem) {
            ASSERT_TRUE(red->GetItem()->AddSubItem(&web));
        }
        const greedy::Trial t = greedy::Evaluate(Cell(4, 0), C::Yellow, CT::Bubble);
        EXPECT_EQ(t.group, 4);
        EXPECT_EQ(t.drops, c.drops);
        red->IsBusy = false;
        if (c.hold == Hold::SubItem) red->GetItem()->RemoveSubItem(&web);
        MatchLogic::Instance().ClearMatch(false);
    }
}

}  // namespace
