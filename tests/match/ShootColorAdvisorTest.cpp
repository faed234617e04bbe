#include <gtest/gtest.h>

#include <map>

#include "board/BubbleCellView.h"
#include "core/PlayerDataMgr.h"
#include "core/RandomUtil.h"
#include "core/RoutineTask.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "match/ShootColorAdvisor.h"
#include "tests/match/ShooterTestKit.h"

using namespace shootertest;

namespace {

// The advisor on fixture boards laid out as in play, with the queue's colours set by the test.
class ShootColorAdvisorTest : public ShooterTest {
protected:
    ShootColorAdvisor& Advisor() { return ShootColorAdvisor::Instance(); }

    void Start(const LevelData& level) {
        Play(level);
        WaitQueue();
        BoardCamera::Instance().UpdateShooterAnchor();
    }
    // The queue holds bubbles of exactly these colours, launch slot first.
    static void SetQueue(const std::vector<BubbleColor>& colors) {
        LoadColor(BubbleColor::None);
        std::vector<Item*>& queue = ShootManager::Instance().GetQueue();
        for (BubbleColor c : colors) queue.push_back(ItemMgr::CreateItemInCell(GameUtil::ToBubbleType(static_cast<int>(c)), nullptr));
    }
    std::vector<ItemType> BoardColors() {
        std::vector<ItemType> colors;
        MatchLogic::Instance().Grid()->CollectBoardColors(&colors);
        return colors;
    }
    // One advice, run over its two frames.
    BubbleColor Advise(ShootColorMode mode) {
        ItemType answer = ItemType::Alien;
        RoutineTask::Get()->Run(Advisor().ChooseNextColor(mode, {}, BoardColors(), 2, &answer));
        EXPECT_EQ(MatchLogic::Instance().Grid()->GetLockCount(), 1);
        testenv::Step(1);
        EXPECT_EQ(MatchLogic::Instance().Grid()->GetLockCount(), 0);
        EXPECT_NE(answer, ItemType::Alien) << "the advice took more than two frames";
        return static_cast<BubbleColor>(GameUtil::ToColorIndex(static_cast<int>(answer)));
    }
    int ClusterCells(BubbleColor color) const {
        int n = -1;
        for (const auto& c : ShootColorAdvisor::Instance().Clusters())
            if (c.color == color) n = std::max(n, static_cast<int>(c.cells.size()));
        return n;
    }

    // Under two full rows of red, six blue, three green and two purple bubbles face the shooter.
    static LevelData ThreeGroups() {
        return boardtest::MakeLevel(11, true, {"RRRRRRRRRRR", "RRRRRRRRRR", "BBBBBBGGGPP", "", "", "", "", "", ""});
    }
};

TEST_F(ShootColorAdvisorTest, TheSurveyFindsTheGroupsFacingTheShooter) {
    Start(ThreeGroups());
    SetQueue({BubbleColor::Red, BubbleColor::Red});
    EXPECT_EQ(Advise(ShootColorMode::Easy), BubbleColor::Blue);
    // Every landing spot lies under the bottom row, reached straight or off a wall.
    ASSERT_FALSE(Advisor().Spots().empty());
    for (const auto& spot : Advisor().Spots()) {
        EXPECT_EQ(spot.cell->Row, 3);
        EXPECT_TRUE(spot.bounces == 1 || spot.bounces == 2);
    }
    // The red rows are out of reach; the three groups are whole.
    EXPECT_EQ(ClusterCells(BubbleColor::Red), -1);
    EXPECT_EQ(ClusterCells(BubbleColor::Blue), 6);
    EXPECT_EQ(ClusterCells(BubbleColor::Green), 3);
    EXPECT_EQ(ClusterCells(BubbleColor::Purple), 2);
    const auto& scores = Advisor().Scores();
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores[0].color, BubbleColor::Blue);
    EXPECT_EQ(scores[2].color, BubbleColor::Purple);
    // A direct shot at six cells: (6 + 0 drops) x 100 - 10000 + 20000.
    EXPECT_EQ(scores[0].score, 10600);
}

// What each mode answers for the queue it sees.
TEST_F(ShootColorAdvisorTest, EachModeChoosesByItsRule) {
    Start(ThreeGroups());
    const BubbleColor R = BubbleColor::Red, B = BubbleColor::Blue, G = BubbleColor::Green, P = BubbleColor::Purple;
    struct Case {
        ShootColorMode mode;
        std::vector<BubbleColor> queue;
        BubbleColor answer;
    };
    // Hard finds no dead colour here (red is in the queue) and gives the least useful one.
    const Case cases[] = {
        {ShootColorMode::Easy, {R, R}, B},
        {ShootColorMode::Easy, {B, R}, G},
        {ShootColorMode::Hard, {R, R}, P},
        {ShootColorMode::Hard, {P, R}, G},
    };
    for (const Case& c : cases) {
        SetQueue(c.queue);
        EXPECT_EQ(Advise(c.mode), c.answer) << static_cast<int>(c.mode);
    }
    // Random: one of the useful colours not queued, never the least useful one.
    SetQueue({R, R});
    std::map<BubbleColor, int> picked;
    for (int i = 0; i < 40; ++i) ++picked[Advise(ShootColorMode::Random)];
    EXPECT_GT(picked[B], 0);
    EXPECT_GT(picked[G], 0);
    EXPECT_EQ(picked[B] + picked[G], 40);
}

TEST_F(ShootColorAdvisorTest, EasyNeverAnswersAQueuedColour) {
    Start(boardtest::MakeLevel(11, true, {"RRRRRRRRRRR", "RRRRRRRRRR", "BBBBBBGGGGG", "", "", "", "", ""}));
    SetQueue({BubbleColor::Blue, BubbleColor::Green});
    EXPECT_EQ(Advise(ShootColorMode::Easy), BubbleColor::None);
    // The refill then draws from the level's weights, and the advisor is not counted.
    EXPECT_EQ(MatchLogic::Instance().Counters.AdvisorPicks, 0);
}

// On a rotating board the advisor stays out: every unscripted refill is a weighted pick.
TEST_F(ShootColorAdvisorTest, ARotatingBoardGetsNoAdvice) {
    LevelData level = ThreeGroups();
    // A hub in the last row makes it a Rotate level (the mode comes from the record, whether or
    // not the hub's own kind is built).
    level.Grid->Cells.back().I.push_back(ItemType::Antenna);
    Start(level);
    ASSERT_EQ(MatchLogic::Instance().Mode(), LevelMode::Rotate);
    SetQueue({BubbleColor::Red, BubbleColor::Red});
    ItemType advised = ItemType::Alien;
    RoutineTask::Get()->Run(Advisor().ChooseNextColor(ShootColorMode::Easy, {}, BoardColors(), 2, &advised));
    EXPECT_EQ(advised, ItemType::None);
    EXPECT_EQ(MatchLogic::Instance().Grid()->GetLockCount(), 0);
    for (int i = 0; i < 10; ++i) {
        ItemType answer = ItemType::None;
        RoutineTask::Get()->Run(ShootManager::Instance()._getRefillType(BoardColors(), &answer));
        EXPECT_NE(answer, ItemType::None);
    }
    EXPECT_EQ(MatchLogic::Instance().Counters.AdvisorPicks, 0);
}

// Hard answers a colour that nothing on the board would take about one time in five, never
// three times in a row.
TEST_F(ShootColorAdvisorTest, HardGivesADeadColourRarelyAndNotThriceInARow) {
    Start(ThreeGroups());
    SetQueue({BubbleColor::Blue, BubbleColor::Blue});
    RandomUtil::SetSeed(11);
    Advisor().SetHardStreak(0);
    int dead = 0, run = 0, longest = 0;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        const BubbleColor c = Advise(ShootColorMode::Hard);
        if (c == BubbleColor::Red) {
            ++dead;
            longest = std::max(longest, ++run);
        } else {
            EXPECT_EQ(c, BubbleColor::Purple);
            run = 0;
        }
    }
    EXPECT_LE(longest, 2);
    EXPECT_GT(dead, n / 10);
    EXPECT_LT(dead, n * 3 / 10);
}

// The drop simulation counts what would fall with a group gone and leaves the board exactly as
// it was: items in their cells, colliders, the floating marks.
TEST_F(ShootColorAdvisorTest, TheDropSimulationRestoresTheBoard) {
    // Two yellow bubbles hang below the blue group at the left; nothing else holds them.
    Start(boardtest::MakeLevel(11, true, {"BBRRRRRRRRR", "B.........", "YY.........", "", "", "", "", "", ""}));
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    struct CellState {
        BubbleCell* cell;
        Item* item;
        bool collider;
        bool floating;
    };
    auto snapshot = [grid] {
        std::vector<CellState> cells;
        grid->ForEachCell([&cells](BubbleCell* c) {
            eng::Collider* col = c->GetView() ? c->GetView()->GetCollider() : nullptr;
            cells.push_back({c, c->GetItem(), col && col->enabled(), c->IsFloating()});
        });
        return cells;
    };
    MatchLogic::Instance().DropFloatingGroups(false);
    const std::vector<CellState> before = snapshot();

    ShootColorAdvisor::ColorCluster cluster;
    cluster.color = BubbleColor::Blue;
    cluster.cells = {Cell(0, 0), Cell(1, 0), Cell(0, 1)};
    Advisor()._simDrop(grid, cluster);
    EXPECT_EQ(cluster.drops, 2);

    const std::vector<CellState> after = snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].item, before[i].item) << i;
        EXPECT_EQ(after[i].collider, before[i].collider) << i;
        EXPECT_EQ(after[i].floating, before[i].floating) << i;
        if (after[i].item) {
            EXPECT_EQ(after[i].item->GetCell(), after[i].cell) << i;
        }
    }

    // A single coloured cell does not simulate anything.
    ShootColorAdvisor::ColorCluster one;
    one.color = BubbleColor::Blue;
    one.cells = {Cell(0, 1)};
    Advisor()._simDrop(grid, one);
    EXPECT_EQ(one.drops, 0);
}

// Blue and green pairs sit in the top corners; a yellow bubble in row 4 hides the blue pair from
// a straight shot, so only a bounce off the left wall reaches it, and that costs it 10000 (100
// in the easy scoring) against the green pair, which is in plain sight.
TEST_F(ShootColorAdvisorTest, AGroupReachedOnlyOffAWallScoresLower) {
    Start(boardtest::MakeLevel(11, true, {"BBRRRRRRRGG", "", "", "", "..Y", "", "", "", ""}));
    SetQueue({BubbleColor::Red, BubbleColor::Red});
    EXPECT_EQ(Advise(ShootColorMode::Easy), BubbleColor::Green);
    auto bouncesOf = [this](BubbleColor color) {
        for (const auto& c : Advisor().Clusters())
            if (c.color == color) return c.bounces;
        return -1;
    };
    EXPECT_EQ(bouncesOf(BubbleColor::Blue), 2);
    EXPECT_EQ(bouncesOf(BubbleColor::Green), 1);
    auto scoreOf = [this](BubbleColor color) {
        for (const auto& s : Advisor().Scores())
            if (s.color == color) return s.score;
        return 0;
    };
    EXPECT_EQ(scoreOf(BubbleColor::Green) - scoreOf(BubbleColor::Blue), 10000);
    Advisor()._scoreColors(true);
    EXPECT_EQ(scoreOf(BubbleColor::Green) - scoreOf(BubbleColor::Blue), 100);
}

// The advisor's pick feeds the refill, and is counted.
TEST_F(ShootColorAdvisorTest, TheRefillTakesTheAdvisorsPick) {
    Start(ThreeGroups());
    SetQueue({BubbleColor::Red});
    ASSERT_EQ(MatchLogic::Instance().Grade(), 5);
    ItemType answer = ItemType::None;
    // Grade 5: Hard in five of ten refills, Random otherwise; both answer a colour here.
    RoutineTask::Get()->Run(ShootManager::Instance()._getRefillType(BoardColors(), &answer));
    testenv::Step(2);
    EXPECT_NE(answer, ItemType::None);
    EXPECT_EQ(MatchLogic::Instance().Counters.AdvisorPicks, 1);
}

// The grade decides how often a refill asks the advisor in Hard mode: in g of ten. With blue
// queued, Easy answers green (the best colour not queued); Hard the least useful purple, or
// now and then red, which nothing on the board takes.
struct GradeCase {
    int grade;
    int minHard, maxHard;  // of 40 refills
};

class AdvisorGradeTest : public ShootColorAdvisorTest, public testing::WithParamInterface<GradeCase> {};

TEST_P(AdvisorGradeTest, HardPlaysInGradeOfTenRefills) {
    const GradeCase c = GetParam();
    PlayerDataMgr::Instance().SetPlayerGrade(c.grade);
    Start(ThreeGroups());
    ASSERT_EQ(MatchLogic::Instance().Grade(), c.grade);
    SetQueue({BubbleColor::Blue, BubbleColor::Blue});
    eng::Random::Seed(5);
    int hard = 0;
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        ItemType answer = ItemType::None;
        RoutineTask::Get()->Run(ShootManager::Instance()._getRefillType(BoardColors(), &answer));
        testenv::Step(2);
        const BubbleColor color = static_cast<BubbleColor>(GameUtil::ToColorIndex(static_cast<int>(answer)));
        if (color == BubbleColor::Purple || color == BubbleColor::Red)
            ++hard;
        else
            EXPECT_EQ(color, BubbleColor::Green);
    }
    EXPECT_GE(hard, c.minHard);
    EXPECT_LE(hard, c.maxHard);
    EXPECT_EQ(MatchLogic::Instance().Counters.AdvisorPicks, n);
}

INSTANTIATE_TEST_SUITE_P(Grades, AdvisorGradeTest,
                         testing::Values(GradeCase{0, 0, 0}, GradeCase{2, 2, 16}, GradeCase{10, 40, 40}));

}  // namespace

// Recorded boards: the survey's broad phase gives the same spots, scores and answers as testing
// every cell (straight shots, shots off a wall, blocked lanes, deep and shallow boards).
TEST_F(ShootColorAdvisorTest, TheBroadPhaseAnswersAsTheCellByCellTest) {
    const BubbleColor R = BubbleColor::Red, B = BubbleColor::Blue, G = BubbleColor::Green, P = BubbleColor::Purple;
    const std::vector<std::vector<std::string>> boards = {
        {"RRRRRRRRRRR", "RRRRRRRRRR", "BBBBBBGGGPP", "", "", "", "", "", ""},
        {"RGBPRGBPRGB", "GBPRGBPRGB", "BPRGBPRGBPR", "PRGBPRGBPR", "RG     PRGB", "", "", "", ""},
        {"RRRRRRRRRRR", "B         G", "B         G", "PPP    GGGG", "  B     R  ", "", "", "", "", ""},
        {"GGGGGRRRRRR", "GGGG  RRRRR", "BBB    PPPP", "B       PP", "", "P", "", "", ""},
        {"RBGPRBGPRBG", "RBGPRBGPRB", "RBGPRBGPRBG", "RBGPRBGPRB", "RBGPRBGPRBG", "RBGPRBGPRB", "BB", "", "", ""},
    };
    const std::vector<std::vector<BubbleColor>> queues = {{R, R}, {B, G}, {P, R}};
    int compared = 0;
    for (const auto& rows : boards) {
        Start(boardtest::MakeLevel(11, true, rows));
        for (const auto& queue : queues)
            for (ShootColorMode mode : {ShootColorMode::Easy, ShootColorMode::Hard}) {
                SetQueue(queue);
                Advisor().SetBroadPhase(false);
                const BubbleColor cellByCell = Advise(mode);
                std::vector<std::pair<BubbleCell*, int>> spots;
                for (const auto& s : Advisor().Spots()) spots.emplace_back(s.cell, s.bounces);
                std::vector<std::pair<BubbleColor, int>> scores;
                for (const auto& s : Advisor().Scores()) scores.emplace_back(s.color, s.score);
                Advisor().SetBroadPhase(true);
                const BubbleColor broad = Advise(mode);
                // Hard draws from the engine's random and keeps a streak: only Easy answers alike twice.
                if (mode == ShootColorMode::Easy) {
                    EXPECT_EQ(broad, cellByCell) << rows[0];
                }
                std::vector<std::pair<BubbleCell*, int>> spots2;
                for (const auto& s : Advisor().Spots()) spots2.emplace_back(s.cell, s.bounces);
                std::vector<std::pair<BubbleColor, int>> scores2;
                for (const auto& s : Advisor().Scores()) scores2.emplace_back(s.color, s.score);
                EXPECT_EQ(spots2, spots) << rows[0];
                EXPECT_EQ(scores2, scores) << rows[0];
                compared += !spots.empty();
            }
    }
    EXPECT_GT(compared, 20);
}
