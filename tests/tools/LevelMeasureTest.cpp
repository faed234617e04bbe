/*
 * Checks the arithmetic that turns simulator result lines into judgements on a level: win rates,
 * moves needed, a star scale, target rates and marks. Line() writes a result as JSON text,
 * ReadRunLines parses it into RunLine records, and RunsOf gathers those of one level to answer
 * questions about them. MarkLevels compares the runs with Design objects, which Level() makes. The
 * results are made up by hand, so the expected numbers can be worked out on paper.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levelgen/LevelMeasure.h"

using namespace levelgen;

namespace {

// The two strings are pasted in without escaping, so they must contain no quotes. There is no
// newline at the end; callers that join several results add one. Fields without a parameter, such
// as the ten shots, are constant and play no part in the expectations.
std::string Line(int level, int seed, const std::string& player, const std::string& result, int movesLeft, int score,
                 int stars) {
    return "{\"level\":" + std::to_string(level) + ",\"seed\":" + std::to_string(seed) + ",\"player\":\"" + player +
           "\",\"result\":\"" + result + "\",\"shots\":10,\"moves_left\":" + std::to_string(movesLeft) +
           ",\"score\":" + std::to_string(score) + ",\"stars\":" + std::to_string(stars) +
           ",\"revives\":0,\"frames\":100,\"errors\":0,\"lock_count\":0,\"fall_count\":0,\"screens\":[]}";
}

Design Level(int number, LevelDifficulty difficulty = LevelDifficulty::Normal) {
    Design d;
    d.number = number;
    d.moves = 20;
    d.difficulty = difficulty;
    return d;
}

TEST(LevelMeasureTest, ReadsResultLinesAndNamesTheOnesThatDoNotRead) {
    // ReadRunLines sees five lines: a win, a blank, a crash that lacks most fields, a message that
    // is not JSON, and a result whose level is text instead of a number.
    const std::string text = Line(1, 1, "greedy", "win", 5, 9000, 3) + "\n\n" +
                             "{\"level\":1,\"seed\":2,\"player\":\"greedy\",\"result\":\"crash\",\"wait\":\"signal 11\"}\n"
                             "simulate: level 1 seed 3: no result\n" +
                             "{\"level\":\"one\",\"seed\":4,\"result\":\"win\"}\n";
    std::vector<std::string> errors;
    const std::vector<RunLine> lines = ReadRunLines(text, "g.lines", errors);
    // The win and the crash are read. The blank line is skipped without an error.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].movesLeft, 5);
    EXPECT_EQ(lines[0].score, 9000);
    // A crash is a run without a win: a loss, and named.
    EXPECT_TRUE(lines[1].Broken());
    EXPECT_EQ(lines[1].wait, "signal 11");
    const LevelRuns runs = RunsOf(lines, 1);
    // One win in two runs. The crash stays in the divisor; leaving it out would give 1.0.
    EXPECT_DOUBLE_EQ(runs.WinRate(), 0.5);
    ASSERT_EQ(runs.BrokenRuns().size(), 1u);
    EXPECT_EQ(runs.BrokenRuns()[0]->seed, 2);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "g.lines:4: not a result line of build/simulate");
    EXPECT_EQ(errors[1], "g.lines:5: not a result line of build/simulate");
}

// A smaller budget: the wins that spent no more moves stay wins, each with 500 a move less.
TEST(LevelMeasureTest, PredictsWinsAndScoresAtAnotherBudget) {
    std::vector<RunLine> lines;
    std::vector<std::string> errors;
    for (const std::string& l : {Line(3, 1, "greedy", "win", 10, 12000, 3), Line(3, 2, "greedy", "win", 4, 8000, 2),
                                 Line(3, 3, "greedy", "lose", 0, 3000, 0), Line(3, 4, "greedy", "win", 1, 5000, 1)})
        for (const RunLine& r : ReadRunLines(l, "x", errors)) lines.push_back(r);
    const LevelRuns runs = RunsOf(lines, 3);
    // Moves used are the budget less the moves left: 20 - 10, 20 - 4 and 20 - 1. The loss on seed
    // 3 contributes nothing.
    EXPECT_EQ(runs.UsedOnWins(20), (std::vector<int>{10, 16, 19}));
    // At 16 moves the win that used exactly 16 still counts and the one that used 19 is gone. Four
    // moves fewer cost 4 * 500 = 2000 points: 12000 becomes 10000 and 8000 becomes 6000.
    EXPECT_EQ(runs.WinScoresAt(20, 16), (std::vector<int>{10000, 6000}));
    // Three quarters need 19 moves, half 16; more than the wins give: none.
    EXPECT_EQ(MovesFor(runs.UsedOnWins(20), 4, 0.75), 19);
    // The 4 is the number of runs including the loss. Half of them is two wins, and the second
    // cheapest win took 16 moves.
    EXPECT_EQ(MovesFor(runs.UsedOnWins(20), 4, 0.5), 16);
    // 0.9 of four runs is 3.6, so four wins would be needed, but there are three.
    EXPECT_EQ(MovesFor(runs.UsedOnWins(20), 4, 0.9), -1);
}

// Checks properties of the chosen score instead of exact values, so the choice may be tuned as
// long as these rules hold.
TEST(LevelMeasureTest, MaxScoreSpreadsTheGreedyStarsAndLeavesNoWinWithout) {
    struct Case {
        std::vector<int> greedy, random;
    };
    const Case cases[] = {
        {{9000, 9500, 10000, 11000, 12000, 12500, 13000, 14000, 15000}, {6000, 7000, 8000}},
        {{20000, 20500, 21000, 40000}, {}},
        {{5000, 30000, 31000, 32000}, {2000}},  // the lowest win caps it
        {{8000, 8000, 8000, 9000}, {}},         // ties
    };
    for (const Case& c : cases) {
        const int maxScore = ChooseMaxScore(c.greedy, c.random);
        SCOPED_TRACE(maxScore);
        // The result is a whole number of hundreds.
        EXPECT_EQ(maxScore % 100, 0);
        const StarSpread g = StarsOf(c.greedy, maxScore), r = StarsOf(c.random, maxScore);
        // count is indexed by stars, 0 to 3. No win of either player may end up with none, so the
        // lowest win limits the scale.
        EXPECT_EQ(g.count[0] + r.count[0], 0);
        // The greedy wins must fall into at least two different star counts, and some must reach
        // three.
        EXPECT_GE(g.Kinds(), 2);
        EXPECT_GT(g.count[3], 0);
        // Without random wins there is no mean to compare, as in the cases with an empty second
        // list.
        if (r.Wins()) {
            EXPECT_LT(r.Mean(), g.Mean());
        }
    }
    // With no wins at all there is nothing to scale by, and the answer is 0.
    EXPECT_EQ(ChooseMaxScore({}, {}), 0);
}

TEST(LevelMeasureTest, TheCurveFallsWithPeaksAndMarksWhatLeavesIt) {
    EXPECT_GT(TargetWinRate(1, 70, LevelDifficulty::Normal), 0.9);
    EXPECT_LT(TargetWinRate(70, 70, LevelDifficulty::Normal), TargetWinRate(10, 70, LevelDifficulty::Normal));
    const double veryHard = TargetWinRate(30, 70, LevelDifficulty::VeryHard);
    EXPECT_GE(veryHard, 0.3);
    EXPECT_LE(veryHard, 0.5);
    // The curve falls with the level number, yet the earlier level has the lower target here:
    // being marked Hard outweighs one step along the curve.
    EXPECT_LT(TargetWinRate(20, 70, LevelDifficulty::Hard), TargetWinRate(21, 70, LevelDifficulty::Normal));

    // Level 1 at 50 %, level 2 a peak at 25 %, level 3 after it no easier and with 0-star wins;
    // level 4 marked Hard but won on three seeds of four, level 5 marked Normal and won on one.
    const std::vector<Design> designs = {Level(1), Level(2, LevelDifficulty::VeryHard), Level(3),
                                         Level(4, LevelDifficulty::Hard), Level(5)};
    std::vector<RunLine> greedy, random;
    std::vector<std::string> errors;
    std::string text;
    // Over four seeds the levels win 2, 1, 1, 3 and 1 times, which is 50, 25, 25, 75 and 25
    // percent. The marks below follow from these rates.
    for (int seed = 1; seed <= 4; ++seed) {
        text += Line(1, seed, "greedy", seed <= 2 ? "win" : "lose", 3, seed == 1 ? 9000 : 5000, seed == 1 ? 3 : 2) + "\n";
        text += Line(2, seed, "greedy", seed == 1 ? "win" : "lose", 3, 5000, 2) + "\n";
        text += Line(3, seed, "greedy", seed == 1 ? "win" : seed == 2 ? "hang" : "lose", 3, 100, 0) + "\n";
        text += Line(4, seed, "greedy", seed <= 3 ? "win" : "lose", 3, 5000, seed == 1 ? 3 : 2) + "\n";
        text += Line(5, seed, "greedy", seed == 1 ? "win" : "lose", 3, 5000, 3) + "\n";
    }
    greedy = ReadRunLines(text, "g", errors);
    const std::vector<LevelMarks> marks = MarkLevels(designs, greedy, random);
    // The first argument is an index, so 0 means level 1. The mark must match in full, not in
    // part.
    auto has = [&](size_t level, const std::string& mark) {
        for (const std::string& m : marks[level].marks)
            if (m == mark) return true;
        return false;
    };
    EXPECT_TRUE(has(0, "level 1 not above 90 %"));
    // Level 1 has two wins with 3 and 2 stars, which is enough to count as spread. Level 2 has a
    // single win and gets the mark.
    EXPECT_FALSE(has(0, "greedy stars not spread"));
    EXPECT_TRUE(has(1, "below 30 %"));
    EXPECT_TRUE(has(1, "greedy stars not spread"));
    // Level 3 wins 25 percent, the same as the peak at level 2. An equal rate already counts as
    // not easier.
    EXPECT_TRUE(has(2, "not easier than the peak before"));
    EXPECT_TRUE(has(2, "greedy hang seed 2"));
    EXPECT_TRUE(has(2, "1 wins without a star"));
    // Three wins in four are 75 percent, over the limit of 65 for a Hard level.
    EXPECT_TRUE(has(3, "Hard above 65 %"));
    EXPECT_TRUE(has(4, "Normal at 50 % or below"));
}

// A budget never under one move per sixteen occupied cells.
TEST(LevelMeasureTest, TheMovesFloorIsAMovePerSixteenBubbles) {
    LevelData level;
    EXPECT_EQ(MovesFloor(level), 1);  // no board
    level.Grid = GridData{};
    // 120 cells leave room for the largest case, 100 occupied ones.
    level.Grid->Cells.resize(120);
    // The values sit around the step: 16 bubbles need 1 move, 17 need 2, and 100 need (100 + 15) /
    // 16 = 7. An empty board still gets 1.
    for (int n : {0, 1, 16, 17, 100}) {
        // The cells past n are emptied explicitly because the same level is used again for the
        // next n.
        for (size_t i = 0; i < level.Grid->Cells.size(); ++i)
            level.Grid->Cells[i].I = i < static_cast<size_t>(n) ? std::vector<ItemType>{ItemType::BubbleRed}
                                                               : std::vector<ItemType>{};
        EXPECT_EQ(MovesFloor(level), n == 0 ? 1 : (n + 15) / 16) << n;
    }
}

}  // namespace
