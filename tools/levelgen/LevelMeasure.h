#pragma once
// The measured level set: build/simulate's result lines read back, the moves and MaxScore they
// suggest (levelgen tune) and the difficulty report with its chart (levelgen report).
#include <string>
#include <string_view>
#include <vector>

#include "tools/levelgen/LevelDesign.h"

namespace levelgen {

// One run as build/simulate prints it (the fields the measure uses).
struct RunLine {
    int level = 0, seed = 0;
    std::string player, result, wait, firstError;
    int shots = 0, movesLeft = 0, score = 0, stars = 0, errors = 0;
    bool Won() const { return result == "win"; }
    // Ended without a result of its own (a crash or a hang): a loss that the report names.
    bool Broken() const { return result != "win" && result != "lose"; }
};

// Reads the result lines of `text` (blank lines skipped); a line that does not read adds an
// error naming `file` and its line, and is left out.
std::vector<RunLine> ReadRunLines(std::string_view text, const std::string& file, std::vector<std::string>& errors);

// One player's runs of one level.
struct LevelRuns {
    std::vector<RunLine> runs;
    int Wins() const;
    double WinRate() const;
    // Moves spent on each win with a budget of `moves` (the budget the runs were played with).
    std::vector<int> UsedOnWins(int moves) const;
    // The winning scores had the budget been `budget` instead: each move less left is 500 less.
    std::vector<int> WinScoresAt(int moves, int budget) const;
    std::vector<const RunLine*> BrokenRuns() const;
};
// The runs of `player` on `level` among `lines`.
LevelRuns RunsOf(const std::vector<RunLine>& lines, int level);

// Stars of winning scores against a MaxScore, as the game gives them.
struct StarSpread {
    int count[4] = {0, 0, 0, 0};  // wins with 0, 1, 2, 3 stars
    int Wins() const { return count[0] + count[1] + count[2] + count[3]; }
    double Mean() const;
    int Kinds() const;  // how many star counts the wins spread over
};
StarSpread StarsOf(const std::vector<int>& winScores, int maxScore);

// The MaxScore for these winning scores (moves bonus included): about a third of the greedy
// wins earn 3 stars, the rest fewer, and no win of either player earns none. A multiple of 100.
int ChooseMaxScore(const std::vector<int>& greedyWins, const std::vector<int>& randomWins);

// The greedy win rate the curve asks of level `number` of `count`: above 90 % at first, falling
// along the map; a Hard level well below its neighbours, a VeryHard one at 30-50 %.
double TargetWinRate(int number, int count, LevelDifficulty difficulty);
// The budget at which the share of the runs that would have won (wins spent `used` moves) comes
// closest to `target` without falling far below it; -1 when even every win is not enough.
int MovesFor(const std::vector<int>& used, int runs, double target);
// The fewest moves a shipped level may have: one for every sixteen occupied cells of its board
// (the shipped levels' check holds every level to it).
int MovesFloor(const LevelData& level);
int CountCells(const LevelData& level);  // the occupied cells
// Moves the first levels keep beyond the most the greedy player ever needed: it aims better
// than a new player, who should not meet a tight budget at once.
int HumanMargin(int number);

// What the measure says against the curve and the star rules for one level: empty when within.
struct LevelMarks {
    std::vector<std::string> marks;
};
// The marks of every level, in design order. `greedy` and `random` hold the runs of both players.
std::vector<LevelMarks> MarkLevels(const std::vector<Design>& designs, const std::vector<RunLine>& greedy,
                                   const std::vector<RunLine>& random);

// docs/levels.md: the commands at its top, a row per level, the kinds table, the exceptions.
std::string ReportText(const std::vector<Design>& designs, const std::vector<Built>& built,
                       const std::vector<RunLine>& greedy, const std::vector<RunLine>& random,
                       const std::vector<std::string>& commands, const std::string& chartName);
// docs/levels.png: both win rates along the map, the bounds, marks for the levels outside them.
bool DrawChart(const std::string& file, const std::vector<Design>& designs, const std::vector<RunLine>& greedy,
               const std::vector<RunLine>& random);

}  // namespace levelgen
