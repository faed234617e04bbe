// Reading build/simulate's result lines and judging the level set by them.
#include "tools/levelgen/LevelMeasure.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "core/Fmt.h"

namespace levelgen {

namespace {

// WinScoresAt takes this off the score for each move a smaller budget removes, so it has to equal
// what the game pays.
constexpr int kBonusPerMove = 500;  // the moves bonus: each move left at a win

// Hard and VeryHard alike: the levels shaded in the chart, after which a Normal level has to play
// easier.
bool IsPeak(LevelDifficulty d) { return d != LevelDifficulty::Normal; }

// Rounds to a whole percent for display only. The marks compare the exact rate, so 8 wins in 27
// runs print as 30 % and are still marked as below 30 %.
std::string Percent(double rate) { return Fmt("{0} %", static_cast<int>(std::lround(rate * 100))); }

// Takes a copy because it sorts. With an even count it returns the upper of the two middle values:
// 2, 4, 6, 8 give 6.
int Median(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The kinds a level holds beyond the plain colours: its board's main and sub items and the
// shooter's tables.
std::set<ItemType> KindsOf(const Built& b, bool withColours) {
    std::set<ItemType> out;
    auto add = [&](ItemType t) {
        if (t == ItemType::None) return;
        // The range test covers the numbered random groups and relies on BubbleRandom1 to
        // BubbleRandom7 standing together in the enum.
        const bool colour = IsPlainBubble(t) || t == ItemType::BubbleRandom ||
                            (t >= ItemType::BubbleRandom1 && t <= ItemType::BubbleRandom7);
        if (withColours || !colour) out.insert(t);
    };
    if (b.level.Grid)
        for (const CellData& cell : b.level.Grid->Cells)
            for (ItemType t : cell.I) add(t);
    // Every table counts, whatever weight it gives a kind, so a kind that only the shooter brings
    // is listed too.
    for (const ShootWeightConfig& config : b.level.Config)
        for (const ShootWeight& w : config.Weights) add(w.T);
    return out;
}

// The share of 1-, 2- and 3-star wins, "-" without wins.
std::string StarShares(const LevelRuns& runs) {
    // Shares are rounded one by one and need not add up to 100: 1, 3 and 4 wins of 8 give "13 / 38
    // / 50". Wins with 0 stars stay in the divisor and are named separately at the end.
    int count[4] = {0, 0, 0, 0}, wins = 0;
    for (const RunLine& r : runs.runs)
        if (r.Won()) ++count[std::clamp(r.stars, 0, 3)], ++wins;
    if (!wins) return "-";
    std::string out;
    for (int s = 1; s <= 3; ++s)
        out += Fmt("{0}{1}", s > 1 ? " / " : "", static_cast<int>(std::lround(100.0 * count[s] / wins)));
    if (count[0]) out += Fmt(" (0 stars: {0})", count[0]);
    return out;
}

// Averages over wins only. The 0 returned without wins is no real mean, which is why MarkLevels
// asks for wins of both players before comparing.
double MeanStars(const LevelRuns& runs) {
    int sum = 0, wins = 0;
    for (const RunLine& r : runs.runs)
        if (r.Won()) sum += r.stars, ++wins;
    return wins ? static_cast<double>(sum) / wins : 0;
}

}  // namespace

// Takes one JSON object per line. A line that does not parse, or lacks an integer level, an
// integer seed or a string result, adds one message to errors and is dropped, and reading goes on
// with the next. Blank lines are skipped but still counted, so the number in a message is the
// line's place in the file.
std::vector<RunLine> ReadRunLines(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    std::vector<RunLine> out;
    size_t at = 0;
    for (int number = 1; at < text.size(); ++number) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // For a last line without a newline this steps past the end of the text, which ends the
        // loop.
        at = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        // With exceptions turned off, a syntax error comes back as a discarded value instead of a
        // throw.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        // The contains tests have to come before the type tests: j is const, and operator[] with a
        // missing key is undefined on a const object.
        if (j.is_discarded() || !j.is_object() || !j.contains("level") || !j.contains("seed") || !j.contains("result") ||
            !j["level"].is_number_integer() || !j["seed"].is_number_integer() || !j["result"].is_string()) {
            errors.push_back(Fmt("{0}:{1}: not a result line of build/simulate", file, number));
            continue;
        }
        RunLine r;
        // The other fields are optional: one that is missing or of another type reads as 0 or as
        // an empty string and does not reject the line.
        auto num = [&](const char* key) { return j.contains(key) && j[key].is_number_integer() ? j[key].get<int>() : 0; };
        auto str = [&](const char* key) { return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : ""; };
        r.level = num("level");
        r.seed = num("seed");
        r.player = str("player");
        r.result = str("result");
        r.wait = str("wait");
        r.firstError = str("first_error");
        r.shots = num("shots");
        r.movesLeft = num("moves_left");
        r.score = num("score");
        r.stars = num("stars");
        r.errors = num("errors");
        out.push_back(std::move(r));
    }
    return out;
}

int LevelRuns::Wins() const {
    return static_cast<int>(std::count_if(runs.begin(), runs.end(), [](const RunLine& r) { return r.Won(); }));
}

// Divides by every run, not just the finished ones. A level without runs also gives 0, so code
// that must tell "not measured" from "never won" looks at runs.empty() first.
double LevelRuns::WinRate() const { return runs.empty() ? 0 : static_cast<double>(Wins()) / static_cast<double>(runs.size()); }

// The moves each win needed, the input of MovesFor. `moves` must be the budget the runs were
// played with: 30 moves with 8 left give 22. A win with more moves left than the budget counts as
// 0.
std::vector<int> LevelRuns::UsedOnWins(int moves) const {
    std::vector<int> out;
    for (const RunLine& r : runs)
        if (r.Won()) out.push_back(std::max(0, moves - r.movesLeft));
    return out;
}

// Predicts the win scores under another budget without playing again. Wins that needed more moves
// than the budget drop out; the rest lose the bonus for the moves that are gone. Played with 30
// moves and 8 left, a win used 22, so at a budget of 25 it stays and its score falls by 5 * 500 =
// 2500.
std::vector<int> LevelRuns::WinScoresAt(int moves, int budget) const {
    std::vector<int> out;
    for (const RunLine& r : runs)
        if (r.Won() && moves - r.movesLeft <= budget) out.push_back(r.score - kBonusPerMove * (moves - budget));
    return out;
}

// The pointers lead into this object's own runs, so they last only while it lives and its list is
// unchanged; do not call this on a temporary and keep the result.
std::vector<const RunLine*> LevelRuns::BrokenRuns() const {
    std::vector<const RunLine*> out;
    for (const RunLine& r : runs)
        if (r.Broken()) out.push_back(&r);
    return out;
}

// Copies the level's lines in their order. A level no line belongs to gives an empty list, which
// the callers read as not measured.
LevelRuns RunsOf(const std::vector<RunLine>& lines, int level) {
    LevelRuns out;
    for (const RunLine& r : lines)
        if (r.level == level) out.runs.push_back(r);
    return out;
}

// The factors 2.0 and 3.0 make the sum a double, so the division keeps its fraction.
double StarSpread::Mean() const {
    const int wins = Wins();
    return wins ? (count[1] + 2.0 * count[2] + 3.0 * count[3]) / wins : 0;
}

// How many of the star counts 1, 2 and 3 occur at all; wins without a star do not add a kind.
int StarSpread::Kinds() const { return (count[1] > 0) + (count[2] > 0) + (count[3] > 0); }

// Sorts each score into count[0] to count[3]. A score exactly on a threshold earns the higher
// count: with a maxScore of 10000, 7100 gives 2 stars and 7099 gives 1. The ratio stays a float
// like the limits, since a double 0.71 and 0.71f differ and could tip such a score. A maxScore
// below 1 is taken as 1 to avoid dividing by zero.
StarSpread StarsOf(const std::vector<int>& winScores, int maxScore) {
    StarSpread out;
    for (int s : winScores) {
        // The game's thresholds on score / MaxScore.
        const float ratio = static_cast<float>(s) / static_cast<float>(std::max(1, maxScore));
        ++out.count[ratio < 0.32f ? 0 : ratio < 0.71f ? 1 : ratio < 0.99f ? 2 : 3];
    }
    return out;
}

// Picks the MaxScore that spreads the greedy wins over the star counts. The random wins stand in
// when the greedy player has none, and otherwise only lower the cap. Returns 0 when neither player
// won, else a multiple of 100 that is at least 100.
int ChooseMaxScore(const std::vector<int>& greedyWins, const std::vector<int>& randomWins) {
    std::vector<int> g = greedyWins.empty() ? randomWins : greedyWins;
    if (g.empty()) return 0;
    std::sort(g.begin(), g.end());
    // The lowest win of both players sets the cap, as the weakest random win is to earn a star
    // too.
    int lowest = g.front();
    for (int s : randomWins) lowest = std::min(lowest, s);
    // A third of the greedy wins at or above 99 % of MaxScore.
    const int q = g[static_cast<size_t>(std::floor(0.67 * static_cast<double>(g.size() - 1)))];
    // Rounding down keeps q at or above 99 % of the result: q = 9950 gives 10050.5, so 10000. The
    // raise below is for close scores: wins of 10000, 10000 and 10200 first give 10100, where all
    // three earn 3 stars; raised to 10300, the two lower wins earn 2 and the best still 3.
    int maxScore = static_cast<int>(std::floor(q / 0.99 / 100.0)) * 100;
    // Every greedy win 3 stars (ties): raise it so that the lowest win earns 2.
    if (g.front() >= 0.99 * maxScore && g.back() > g.front())
        maxScore = static_cast<int>(std::floor(g.back() / 0.99 / 100.0)) * 100;
    // No win without a star.
    const int cap = static_cast<int>(std::floor(lowest / 0.32 / 100.0)) * 100;
    // The cap wins over the spread: with a lowest win of 3000 it is 9300, so a maxScore of 10000
    // comes down to 9300 and that win reaches 0.323, just over the first threshold.
    return std::max(100, std::min(maxScore, cap));
}

// The Normal target falls in a straight line from 0.97 on the first level to 0.67 on the last. On
// level 51 of 101 it is 0.82, and a Hard level there aims for 0.52. VeryHard ignores the place on
// the map.
double TargetWinRate(int number, int count, LevelDifficulty difficulty) {
    const double along = std::clamp((number - 1) / static_cast<double>(std::max(1, count - 1)), 0.0, 1.0);
    const double normal = 0.97 - 0.30 * along;
    if (difficulty == LevelDifficulty::VeryHard) return 0.40;
    // (Below the 65 % a Hard level may win at most, with room for the measure's steps.)
    if (difficulty == LevelDifficulty::Hard) return std::clamp(normal - 0.30, 0.45, 0.58);
    return normal;
}

// Finds the move budget that would bring the win rate nearest to the target. `used` holds the
// moves of each win and `runs` counts all runs, losses included. With wins at 10, 12, 15 and 20
// moves in 5 runs and a target of 0.65, the rates are 0.2, 0.4, 0.6 and 0.8; the lower limit is
// 0.55, and 15 is returned. The result is -1 without wins or when no budget reaches the limit.
int MovesFor(const std::vector<int>& used, int runs, double target) {
    if (runs <= 0 || used.empty()) return -1;
    const int most = *std::max_element(used.begin(), used.end());
    auto rate = [&](int m) {
        return static_cast<double>(std::count_if(used.begin(), used.end(), [m](int u) { return u <= m; })) / runs;
    };
    // The budget whose rate comes closest to the target, never far below it nor under 30 % with
    // a margin for the measure's noise; of two rates as near, the higher; of budgets with the
    // same rate, the smallest.
    const double floor = std::max(0.34, target - 0.10);
    int best = -1;
    // Budgets beyond the slowest win are not tried, as the rate cannot rise any further there.
    for (int m = 1; m <= most; ++m) {
        const double r = rate(m);
        // The 1e-9 keeps a rate that equals the limit from being refused over a rounding
        // difference.
        if (r < floor - 1e-9) continue;
        if (best < 0) {
            best = m;
            continue;
        }
        const double d = std::abs(r - target), bestD = std::abs(rate(best) - target);
        // Budgets are tried in rising order and replace the best one only if nearer, or as near
        // with a higher rate. An equal rate therefore keeps the earlier, smaller budget.
        if (d < bestD - 1e-9 || (d <= bestD + 1e-9 && r > rate(best) + 1e-9)) best = m;
    }
    return best;
}

// Counts the cells that hold at least one kind; a level without a grid has 0.
int CountCells(const LevelData& level) {
    int cells = 0;
    if (level.Grid)
        for (const CellData& c : level.Grid->Cells) cells += !c.I.empty();
    return cells;
}

// One move per 16 filled cells, rounded up, and never less than 1: 100 cells give 115 / 16 = 7.
int MovesFloor(const LevelData& level) { return std::max(1, (CountCells(level) + 15) / 16); }

// Shrinks along the map by integer division: 7 on level 1, 6 on level 2, 1 on level 13 and 0 from
// level 14 on.
int HumanMargin(int number) { return std::max(0, (15 - number) / 2); }

// The result runs parallel to designs: entry i belongs to designs[i], and an empty list means the
// level is within the bounds. ReportText and DrawChart both index it that way.
std::vector<LevelMarks> MarkLevels(const std::vector<Design>& designs, const std::vector<RunLine>& greedy,
                                   const std::vector<RunLine>& random) {
    std::vector<LevelMarks> out(designs.size());
    for (size_t i = 0; i < designs.size(); ++i) {
        const Design& d = designs[i];
        std::vector<std::string>& m = out[i].marks;
        const LevelRuns g = RunsOf(greedy, d.number), r = RunsOf(random, d.number);
        // Without greedy runs there is no rate to judge, so this is the level's only mark, even if
        // random runs exist.
        if (g.runs.empty()) {
            m.push_back("not measured");
            continue;
        }
        for (const LevelRuns* runs : {&g, &r})
            for (const RunLine& run : runs->runs) {
                // Broken is asked first, so a broken run that also logged errors gets one mark and
                // not two.
                if (run.Broken()) m.push_back(Fmt("{0} {1} seed {2}", run.player, run.result, run.seed));
                else if (run.errors) m.push_back(Fmt("{0} error lines seed {1}", run.player, run.seed));
            }
        const double rate = g.WinRate();
        if (g.Wins() == 0) m.push_back("never won");
        // The limits differ in whether the bound itself passes: level 1 at exactly 90 % is marked,
        // a level at exactly 30 % is not.
        if (d.number == 1 && rate <= 0.90) m.push_back("level 1 not above 90 %");
        if (rate < 0.30) m.push_back("below 30 %");
        if (d.difficulty == LevelDifficulty::VeryHard && rate > 0.50) m.push_back("VeryHard above 50 %");
        // The mark a player sees on the map says how hard the level plays.
        if (d.difficulty == LevelDifficulty::Hard && rate > 0.65) m.push_back("Hard above 65 %");
        if (d.difficulty == LevelDifficulty::Normal && rate <= 0.50) m.push_back("Normal at 50 % or below");
        // Compares with the entry just before in the list, so designs must be in map order. An
        // equal rate is marked as well, while a peak that was not measured is passed over.
        if (i > 0 && IsPeak(designs[i - 1].difficulty) && !IsPeak(d.difficulty)) {
            const LevelRuns prev = RunsOf(greedy, designs[i - 1].number);
            if (!prev.runs.empty() && rate <= prev.WinRate()) m.push_back("not easier than the peak before");
        }
        int zero = 0;
        for (const LevelRuns* runs : {&g, &r})
            for (const RunLine& run : runs->runs) zero += run.Won() && run.stars == 0;
        if (zero) m.push_back(Fmt("{0} wins without a star", zero));
        // Gathered from the greedy wins for the spread test. Wins that all earn 3 stars pass if
        // every score is the same, but are marked if the scores are, say, 9000 and 9500; without
        // any 3-star win the level is marked in both cases.
        std::set<int> kinds, scores;
        bool three = false;
        for (const RunLine& run : g.runs) {
            if (!run.Won()) continue;
            scores.insert(run.score);
            three |= run.stars == 3;
            if (run.stars > 0) kinds.insert(run.stars);
        }
        // A level the greedy player wins with one game on every seed: that game earns 3 stars.
        if (g.Wins() && (!three || (kinds.size() < 2 && scores.size() > 1))) m.push_back("greedy stars not spread");
        if (r.Wins() && g.Wins() && MeanStars(r) >= MeanStars(g)) m.push_back("random wins as many stars");
    }
    return out;
}

// Builds the whole report as Markdown text and writes no file. designs and built are read with the
// same index, so built needs an entry for each design, in the same order. chartName goes into the
// image link as given.
std::string ReportText(const std::vector<Design>& designs, const std::vector<Built>& built,
                       const std::vector<RunLine>& greedy, const std::vector<RunLine>& random,
                       const std::vector<std::string>& commands, const std::string& chartName) {
    const std::vector<LevelMarks> marks = MarkLevels(designs, greedy, random);
    std::string out = "# Level difficulty\n\nWritten by these commands (every run's offers declined; the lines of a run "
                      "that crashed or hung count as a loss and are named in the marks):\n\n```\n";
    for (const std::string& c : commands) out += c + "\n";
    out += "```\n\n";

    // The curve in one sentence, the levels outside the bounds listed.
    int hardest = 0;
    // Starts above any possible rate, so the first measured level takes its place; of levels with
    // equal rates the earlier one stays. If nothing was measured, hardest remains 0 and the
    // summary is left out.
    double hardestRate = 2;
    std::vector<int> outside;
    for (size_t i = 0; i < designs.size(); ++i) {
        const LevelRuns g = RunsOf(greedy, designs[i].number);
        if (!g.runs.empty() && g.WinRate() < hardestRate) hardestRate = g.WinRate(), hardest = designs[i].number;
        if (!marks[i].marks.empty()) outside.push_back(designs[i].number);
    }
    if (!designs.empty() && hardest) {
        out += Fmt("The greedy player wins level 1 in {0} of its runs; the hardest level is {1} at {2}. Bounds: level 1 "
                   "above 90 %, no level below 30 %, the Hard levels at 65 % or below, the VeryHard levels at 30-50 %, "
                   "the Normal levels above 50 %, a Normal level after a Hard or VeryHard one easier than it; every win earns a star, the greedy wins spread over at least two "
                   "star counts with some 3-star wins (on a level where the greedy player plays the same game on "
                   "every seed, that game earns 3 stars), the random wins earn fewer stars on average. ",
                   Percent(RunsOf(greedy, 1).WinRate()), hardest, Percent(hardestRate));
        if (outside.empty()) {
            out += "Every level is within them.\n\n";
        } else {
            out += "Levels outside them:";
            for (int n : outside) out += Fmt(" {0}", n);
            out += ".\n\n";
        }
    }
    out += Fmt("![Win rates along the map]({0})\n\n", chartName);
    out += "Stars are the shares of 1, 2 and 3 stars among the wins, in percent; moves left is the median of the "
           "greedy wins.\n\n"
           "| Level | Mode | Goal | Difficulty | Moves | MaxScore | Kinds | Greedy | Random | Moves left | Greedy stars "
           "| Random stars | Marks |\n"
           "|---:|---|---|---|---:|---:|---|---:|---:|---:|---|---|---|\n";
    for (size_t i = 0; i < designs.size(); ++i) {
        const Design& d = designs[i];
        const LevelRuns g = RunsOf(greedy, d.number), r = RunsOf(random, d.number);
        std::string kinds;
        for (ItemType t : KindsOf(built[i], false)) kinds += (kinds.empty() ? "" : ", ") + std::string(ToString(t));
        std::vector<int> left;
        for (const RunLine& run : g.runs)
            if (run.Won()) left.push_back(run.movesLeft);
        // Joined with semicolons, since the marks share one table cell.
        std::string m;
        for (const std::string& s : marks[i].marks) m += (m.empty() ? "" : "; ") + s;
        out += Fmt("| {0} | {1} | {2} | {3} | {4} | {5} | {6} | {7} | {8} | {9} | {10} | {11} | {12} |\n", d.number,
                   ToString(built[i].mode), ToString(built[i].level.CollectType), ToString(d.difficulty),
                   built[i].level.Move, built[i].level.MaxScore, kinds.empty() ? "colours" : kinds,
                   g.runs.empty() ? "-" : Percent(g.WinRate()), r.runs.empty() ? "-" : Percent(r.WinRate()),
                   left.empty() ? "-" : std::to_string(Median(left)), StarShares(g), StarShares(r),
                   m.empty() ? "" : "**" + m + "**");
    }

    // Every kind: where it first shows and on how many levels.
    std::map<ItemType, std::pair<int, int>> kinds;  // first level, levels
    for (size_t i = 0; i < designs.size(); ++i)
        for (ItemType t : KindsOf(built[i], true)) {
            // try_emplace leaves an existing entry alone, so the first level in design order is
            // kept. KindsOf returns a set, which makes the count go up once per level however many
            // cells hold the kind.
            auto [it, fresh] = kinds.try_emplace(t, designs[i].number, 0);
            ++it->second.second;
        }
    std::vector<std::pair<ItemType, std::pair<int, int>>> rows(kinds.begin(), kinds.end());
    // The map hands the rows over in enum order, and the stable sort keeps that order among kinds
    // that first show on the same level.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
    out += "\n## Kinds\n\nEvery kind on a map level (on the board or in the shooter's tables), the level it first "
           "shows on and how many levels hold it.\n\n| Kind | First level | Levels |\n|---|---:|---:|\n";
    for (const auto& [t, v] : rows) out += Fmt("| {0} | {1} | {2} |\n", ToString(t), v.first, v.second);
    // Fixed text, not worked out from the designs: a level that starts using one of these kinds,
    // goals or modes needs it edited by hand.
    out += "\n## Exceptions\n\n"
           "- `BlackHoleClose` is on no level: it has no class of its own (a black hole closes itself).\n"
           "- `Gold` is on no map level, nor the `Gold` goal: both belong to gold levels, which stay test fixtures.\n"
           "- No level has the `Dragon` goal: no kind counts for it.\n"
           "- No map level is a Drill level: the drill map ships empty.\n";
    return out;
}

// Paints back to front: shaded columns, bounds, axis labels, curves, rings, legend. Later steps
// cover earlier ones, so their order matters. Returns whether the PNG was written.
bool DrawChart(const std::string& file, const std::vector<Design>& designs, const std::vector<RunLine>& greedy,
               const std::vector<RunLine>& random) {
    const int width = 1400, height = 560, left = 70, right = 30, top = 60, bottom = 60;
    const double plotW = width - left - right, plotH = height - top - bottom;
    // At least 1, as the column width is divided by it.
    const int n = std::max<int>(1, static_cast<int>(designs.size()));
    // The centre of a level's column, by its index and not its number. With 100 levels a column is
    // 13 wide and the first centre is at 76.5.
    auto x = [&](size_t i) { return left + (static_cast<double>(i) + 0.5) / n * plotW; };
    // Cairo's y grows downwards, so the rate is turned over: 1.0 lies at 60, 0.5 at 280 and 0 at
    // 500.
    auto y = [&](double rate) { return top + (1.0 - rate) * plotH; };

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // The Hard and VeryHard levels as shaded columns, the bounds as bands and lines.
    for (size_t i = 0; i < designs.size(); ++i) {
        if (!IsPeak(designs[i].difficulty)) continue;
        const double shade = designs[i].difficulty == LevelDifficulty::VeryHard ? 0.82 : 0.90;
        cairo_set_source_rgb(cr, shade, shade, shade + 0.04);
        cairo_rectangle(cr, x(i) - plotW / n / 2, top, plotW / n, plotH);
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, 0.2, 0.7, 0.3, 0.15);
    // The band a VeryHard level should fall in. It starts at y(0.50), the upper edge on screen,
    // and is translucent so that the shaded columns show through.
    cairo_rectangle(cr, left, y(0.50), plotW, y(0.30) - y(0.50));
    cairo_fill(cr);
    cairo_set_font_size(cr, 13);
    for (int pct = 0; pct <= 100; pct += 10) {
        const bool bound = pct == 30 || pct == 50 || pct == 90;
        cairo_set_source_rgb(cr, bound ? 0.45 : 0.85, bound ? 0.45 : 0.85, bound ? 0.45 : 0.85);
        cairo_set_line_width(cr, bound ? 1.5 : 1);
        if (bound) {
            const double dash[] = {6, 4};
            cairo_set_dash(cr, dash, 2, 0);
        }
        cairo_move_to(cr, left, y(pct / 100.0));
        cairo_line_to(cr, left + plotW, y(pct / 100.0));
        cairo_stroke(cr);
        // The dash pattern stays set on the context; without this reset the next grid lines and
        // the curves would be dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        const std::string label = std::to_string(pct) + " %";
        cairo_move_to(cr, left - 50, y(pct / 100.0) + 4);
        cairo_show_text(cr, label.c_str());
    }
    for (size_t i = 0; i < designs.size(); ++i) {
        const int number = designs[i].number;
        if (number != 1 && number % 5 != 0) continue;
        const std::string label = std::to_string(number);
        cairo_text_extents_t ext;
        // The label is measured first so that it can be centred under its column.
        cairo_text_extents(cr, label.c_str(), &ext);
        cairo_move_to(cr, x(i) - ext.width / 2, top + plotH + 20);
        cairo_show_text(cr, label.c_str());
    }
    cairo_move_to(cr, left + plotW / 2 - 20, height - 14);
    cairo_show_text(cr, "Level");

    // Both curves, the greedy one on top.
    const std::vector<LevelMarks> marks = MarkLevels(designs, greedy, random);
    struct Curve {
        const std::vector<RunLine>* lines;
        double r, g, b;
    };
    for (const Curve& c : {Curve{&random, 0.95, 0.55, 0.15}, Curve{&greedy, 0.15, 0.40, 0.85}}) {
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_set_line_width(cr, 2.5);
        bool started = false;
        for (size_t i = 0; i < designs.size(); ++i) {
            const LevelRuns runs = RunsOf(*c.lines, designs[i].number);
            if (runs.runs.empty()) {
                // Breaks the curve at a level without runs: the next measured one starts a new
                // piece instead of being joined across the gap.
                started = false;
                continue;
            }
            if (started) cairo_line_to(cr, x(i), y(runs.WinRate()));
            else cairo_move_to(cr, x(i), y(runs.WinRate()));
            started = true;
        }
        cairo_stroke(cr);
        // The dots are a second pass because each fill consumes the current path, which would cut
        // up the line if both were drawn together.
        for (size_t i = 0; i < designs.size(); ++i) {
            const LevelRuns runs = RunsOf(*c.lines, designs[i].number);
            if (runs.runs.empty()) continue;
            cairo_arc(cr, x(i), y(runs.WinRate()), 3.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    // A red ring around each level outside the bounds.
    cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
    cairo_set_line_width(cr, 2);
    for (size_t i = 0; i < designs.size(); ++i) {
        if (marks[i].marks.empty()) continue;
        const LevelRuns runs = RunsOf(greedy, designs[i].number);
        // Levels that were not measured carry a mark too; having no rate, they get their ring on
        // the 0 % line.
        cairo_arc(cr, x(i), y(runs.runs.empty() ? 0 : runs.WinRate()), 8, 0, 2 * M_PI);
        cairo_stroke(cr);
    }

    // Title and legend.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 18);
    cairo_move_to(cr, left, 30);
    // Distinct seeds over all the greedy lines, so the title gives the size of the whole seed set
    // even if some level ran on fewer.
    std::set<int> seeds;
    for (const RunLine& r : greedy) seeds.insert(r.seed);
    const std::string title = Fmt("Win rate per level ({0} seeds, offers declined)", static_cast<int>(seeds.size()));
    cairo_show_text(cr, title.c_str());
    cairo_set_font_size(cr, 13);
    struct Key {
        const char* text;
        double r, g, b;
        bool ring;
    };
    double kx = left + 480;
    for (const Key& k : {Key{"greedy player", 0.15, 0.40, 0.85, false}, Key{"random player", 0.95, 0.55, 0.15, false},
                         Key{"outside the bounds", 0.85, 0.1, 0.1, true}}) {
        cairo_set_source_rgb(cr, k.r, k.g, k.b);
        cairo_new_path(cr);  // the text left a current point
        cairo_arc(cr, kx, 25, k.ring ? 7 : 4, 0, 2 * M_PI);
        if (k.ring) cairo_stroke(cr);
        else cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, kx + 12, 30);
        cairo_show_text(cr, k.text);
        // After three keys kx has gone from 550 to 1060, where the swatch for the shaded columns
        // is drawn.
        kx += 170;
    }
    cairo_set_source_rgb(cr, 0.82, 0.82, 0.86);
    cairo_rectangle(cr, kx, 18, 14, 14);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_move_to(cr, kx + 20, 30);
    cairo_show_text(cr, "Hard / VeryHard level");

    // The context is released first, but the surface has to live until the PNG is written; it is
    // destroyed whether or not that worked.
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace levelgen
