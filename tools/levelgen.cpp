// levelgen: builds the shipped level set from the design file tools/levels/levels.txt.
//
//   build/levelgen write            writes data/Levels/: ktv_<n>.txt (enciphered), the level
//                                   index ktv_baseinfo.txt and the seed policy ktv_seed.json
//   build/levelgen check            exits 1 when data/Levels/ differs from the design
//   build/levelgen show [<n>]       draws level n (or every level): board, legend, goal, mode
//   build/levelgen plain <n>        prints the plain JSON of level n
//   build/levelgen tune [<n>] --greedy FILE [--random FILE] [--apply]
//                                   reads build/simulate's result lines of both players
//                                   (played on the design as it stands) and suggests, for every
//                                   level (or level n), the moves that meet the difficulty curve
//                                   and the MaxScore of the stars at those moves; --apply writes
//                                   them into the design's moves and maxscore lines
//   build/levelgen report --greedy FILE --random FILE [--doc FILE] [--chart FILE] [--jobs J]
//                                   writes the difficulty report docs/levels.md and its chart
//                                   docs/levels.png from those lines
//   --design FILE and --out DIR replace the default paths. --first ID makes write and check
//   handle a fixture set instead: the levels as plain "ktv_<id>.json" files numbered from ID
//   (drill levels from 30001), no index and no seed policy.
//
// The language itself (tools/levelgen/LevelDesign.h, reference in the header of levels.txt)
// turns each design into a level record; a mistake in the design names its line, and the tool
// then exits with 2 before it writes anything. The measure (docs/levels.md names its commands):
//   build/simulate --level 1-N --player greedy --runs 50 --jobs J > build/greedy.lines
//   build/simulate --level 1-N --player random --runs 50 --jobs J > build/random.lines
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "board/LevelData.h"
#include "board/LevelFiles.h"
#include "board/LevelJson.h"
#include "core/Fmt.h"
#include "engine/core/Files.h"
#include "tools/levelgen/LevelDesign.h"
#include "tools/levelgen/LevelMeasure.h"

namespace fs = std::filesystem;
using namespace levelgen;

namespace {

[[noreturn]] void Die(const std::string& msg) {
    std::cerr << "levelgen: " << msg << "\n";
    std::exit(2);
}

// ---------------------------------------------------------------- tuning from the measure
// build/simulate's lines played with the design as it stands: a win that spent u moves would
// also be won with any budget of u or more, and its score falls by the moves bonus of each move
// taken away; a lost run stays lost with fewer moves. So one measure at generous budgets tells
// the budget that meets the curve and the MaxScore at that budget.

// The seeds of the simulate_levels_* groups in ctest: each level must be won on one of them,
// level 1 on the first.
constexpr int kCheckSeeds[] = {1, 2, 3};

std::vector<RunLine> ReadLinesFile(const std::string& file) {
    if (file.empty()) return {};
    auto text = eng::ReadFileText(file);
    if (!text) Die("cannot read " + file);
    std::vector<std::string> errors;
    std::vector<RunLine> lines = ReadRunLines(*text, file, errors);
    for (const std::string& e : errors) std::cerr << "levelgen: " << e << "\n";
    if (!errors.empty()) std::exit(2);
    return lines;
}

struct Suggestion {
    int moves = 0, maxScore = 0;
    double rate = 0;  // the greedy win rate the measure predicts at `moves`
    std::string note;
};

Suggestion Suggest(const Design& d, const Built& b, int count, const LevelRuns& greedy, const LevelRuns& random) {
    Suggestion s{d.moves, d.maxScore, greedy.WinRate(), {}};
    if (greedy.runs.empty() || d.moves <= 0) {
        s.note = "not measured";
        return s;
    }
    const int runs = static_cast<int>(greedy.runs.size());
    const double target = TargetWinRate(d.number, count, d.difficulty);
    const std::vector<int> used = greedy.UsedOnWins(d.moves);
    int moves = MovesFor(used, runs, target);
    if (moves < 0) {
        // Too hard even as it stands: a few moves more, then measure again.
        if (greedy.WinRate() < target - 0.08) {
            moves = d.moves + std::max(1, d.moves / 8);
            s.note = "raised: measure again";
        } else {
            moves = d.moves;
        }
    }
    if (!used.empty() && HumanMargin(d.number) > 0 && d.difficulty == LevelDifficulty::Normal)
        moves = std::max(moves, std::min(d.moves, *std::max_element(used.begin(), used.end()) + HumanMargin(d.number)));
    // The ctest groups must still win the level on one of their seeds (level 1 on the first).
    int needed = -1;
    for (const RunLine& r : greedy.runs) {
        const bool checked = d.number == 1 ? r.seed == kCheckSeeds[0]
                                           : std::find(std::begin(kCheckSeeds), std::end(kCheckSeeds), r.seed) !=
                                                 std::end(kCheckSeeds);
        if (checked && r.Won()) needed = needed < 0 ? d.moves - r.movesLeft : std::min(needed, d.moves - r.movesLeft);
    }
    if (needed < 0) s.note += (s.note.empty() ? "" : "; ") + std::string("no check seed won");
    else moves = std::max(moves, needed);
    // Never under the shipped levels' floor, whatever the greedy player manages with.
    const int floor = MovesFloor(b.level);
    if (moves < floor) {
        moves = floor;
        s.note += (s.note.empty() ? "" : "; ") + Fmt("the floor of {0} bubbles", CountCells(b.level));
    }
    s.moves = moves;
    if (s.moves <= d.moves) {
        s.rate = static_cast<double>(std::count_if(used.begin(), used.end(), [&](int u) { return u <= s.moves; })) / runs;
        const int maxScore = ChooseMaxScore(greedy.WinScoresAt(d.moves, s.moves), random.WinScoresAt(d.moves, s.moves));
        if (maxScore > 0) s.maxScore = maxScore;
    }
    return s;
}

// Writes the suggested moves and MaxScore into the design's own lines of those keys.
void Apply(const std::string& designFile, const std::string& text, const std::vector<Design>& designs,
           const std::map<int, Suggestion>& suggestions) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    int changed = 0;
    for (const Design& d : designs) {
        auto it = suggestions.find(d.number);
        if (it == suggestions.end()) continue;
        for (auto [key, value] : {std::pair<std::string, int>{"moves", it->second.moves}, {"maxscore", it->second.maxScore}}) {
            auto line = d.keyLine.find(key);
            if (line == d.keyLine.end()) {
                std::fprintf(stderr, "levelgen tune: level %d gives no %s line; left as it is\n", d.number, key.c_str());
                continue;
            }
            std::string& l = lines[static_cast<size_t>(line->second - 1)];
            const std::string now = key + " " + std::to_string(value);
            if (l != now) l = now, ++changed;
        }
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    if (!eng::WriteFileAtomic(designFile, out)) Die("cannot write " + designFile);
    std::printf("levelgen tune: %d lines changed in %s (now run build/levelgen write and measure again)\n", changed,
                designFile.c_str());
}

void Tune(const std::string& designFile, const std::string& text, const std::vector<Design>& designs,
          const std::vector<Built>& built, int only, const std::vector<RunLine>& greedy,
          const std::vector<RunLine>& random, bool apply) {
    const int count = static_cast<int>(designs.size());
    std::map<int, Suggestion> suggestions;
    std::printf("level difficulty | moves maxscore | greedy random | target | used p50 p90 | suggested moves maxscore "
                "greedy stars 1/2/3 | note\n");
    for (size_t i = 0; i < designs.size(); ++i) {
        const Design& d = designs[i];
        if (only && d.number != only) continue;
        const LevelRuns g = RunsOf(greedy, d.number), r = RunsOf(random, d.number);
        const Suggestion s = Suggest(d, built[i], count, g, r);
        std::vector<int> used = g.UsedOnWins(d.moves);
        std::sort(used.begin(), used.end());
        auto q = [&](double f) { return used.empty() ? 0 : used[static_cast<size_t>(f * static_cast<double>(used.size() - 1))]; };
        const StarSpread stars = StarsOf(g.WinScoresAt(d.moves, s.moves), s.maxScore);
        std::printf("%5d %-10s | %5d %8d | %5.0f%% %5.0f%% | %5.0f%% | %8d %3d | %15d %8d %5.0f%% %3d/%d/%d | %s\n", d.number,
                    ToString(d.difficulty), d.moves, d.maxScore, g.WinRate() * 100, r.WinRate() * 100,
                    TargetWinRate(d.number, count, d.difficulty) * 100, q(0.5), q(0.9), s.moves, s.maxScore, s.rate * 100,
                    stars.count[1], stars.count[2], stars.count[3], s.note.c_str());
        if (!g.runs.empty() && d.moves > 0) suggestions[d.number] = s;
    }
    if (apply) Apply(designFile, text, designs, suggestions);
}
}  // namespace

int main(int argc, char** argv) {
    fs::path dataDir = eng::build::kDataDir;
    fs::path design = dataDir.parent_path() / "tools" / "levels" / "levels.txt";
    fs::path out = dataDir / "Levels";
    std::vector<std::string> args;
    std::string greedyLines, randomLines, doc, chart;
    bool apply = false;
    int jobs = 8;
    int first = 0;  // > 0: a fixture set numbered from this id
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--design" && i + 1 < argc) design = argv[++i];
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--greedy" && i + 1 < argc) greedyLines = argv[++i];
        else if (a == "--random" && i + 1 < argc) randomLines = argv[++i];
        else if (a == "--doc" && i + 1 < argc) doc = argv[++i];
        else if (a == "--chart" && i + 1 < argc) chart = argv[++i];
        else if (a == "--jobs" && i + 1 < argc) jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--apply") apply = true;
        else if (a == "--first" && i + 1 < argc) first = std::atoi(argv[++i]);
        else args.push_back(a);
    }
    if (args.empty()) {
        std::cerr << "usage: levelgen write|check|show [<n>]|plain <n>|tune [<n>] --greedy FILE [--random FILE] [--apply]|"
                     "report --greedy FILE --random FILE [--doc FILE] [--chart FILE] [--jobs J] [--design FILE] "
                     "[--out DIR] [--first ID]\n";
        return 2;
    }
    if (first < 0 || first > 90000) Die("--first needs a level file id, 1..90000");
    auto text = eng::ReadFileText(design);
    if (!text) Die("cannot read " + design.string());
    LevelSet set = LoadDesign(*text);
    if (!set.errors.empty()) {
        for (const DesignError& e : set.errors)
            std::cerr << "levelgen: " << design.string() << ":" << e.line << ": " << e.message << "\n";
        std::cerr << "levelgen: " << set.errors.size() << " mistake" << (set.errors.size() == 1 ? "" : "s") << " in the design\n";
        return 2;
    }
    const std::vector<Design>& designs = set.designs;
    const std::vector<Built>& built = set.built;
    auto levelArg = [&](size_t i) {
        int n = args.size() > i ? std::atoi(args[i].c_str()) : 0;
        if (args.size() > i && (n < 1 || n > static_cast<int>(built.size())))
            Die(Fmt("{0} needs a level number of the design, 1..{1}", args[0], static_cast<int>(built.size())));
        return n;
    };

    auto files = [&] {
        if (first > 0) return FixtureFiles(set, first);
        std::vector<LevelData> levels;
        for (const Built& b : set.built) levels.push_back(b.level);
        return LevelFiles::SetFiles(levels, SeedPolicy(set.designs), LevelFiles::Naming::Packaged);
    };
    const std::string& cmd = args[0];
    if (cmd == "write") {
        std::error_code ec;
        fs::create_directories(out, ec);
        for (auto& e : fs::directory_iterator(out, ec)) {
            std::string name = e.path().filename().string();
            if (name.rfind("ktv_", 0) == 0) fs::remove(e.path(), ec);  // levels that left the design
        }
        for (auto& [name, file] : files())
            if (!LevelFiles::Write(out, name, file)) Die("cannot write " + (out / name).string());
        if (first > 0) std::printf("wrote %d fixture levels from %d to %s\n", static_cast<int>(built.size()), first, out.c_str());
        else std::printf("wrote %d levels, the index and the seed policy to %s\n", static_cast<int>(built.size()), out.c_str());
        return 0;
    }
    if (cmd == "check") {
        int bad = 0;
        std::set<std::string> expected;
        for (auto& [name, file] : files()) {
            expected.insert(name);
            auto have = eng::ReadFileText(out / name);
            if (!have || *have != file) {
                std::cerr << "levelgen check: " << name << " differs from the design (run: build/levelgen write)\n";
                ++bad;
            }
        }
        std::error_code ec;
        for (auto& e : fs::directory_iterator(out, ec)) {
            std::string name = e.path().filename().string();
            if (name.rfind("ktv_", 0) == 0 && !expected.count(name)) {
                std::cerr << "levelgen check: " << name << " is not in the design\n";
                ++bad;
            }
        }
        if (bad) return 1;
        std::printf("levelgen check: %d levels match the design\n", static_cast<int>(built.size()));
        return 0;
    }
    if (cmd == "show") {
        int n = levelArg(1);
        for (size_t i = 0; i < designs.size(); ++i)
            if (!n || designs[i].number == n) std::fputs(ShowLevel(designs[i], built[i]).c_str(), stdout);
        return 0;
    }
    if (cmd == "plain") {
        int n = levelArg(1);
        if (!n) Die("plain needs a level number of the design");
        std::printf("%s\n", LevelJson::Write(built[static_cast<size_t>(n - 1)].level).c_str());
        return 0;
    }
    if (cmd == "tune") {
        if (greedyLines.empty()) Die("tune needs --greedy FILE: build/simulate's lines of the greedy player");
        Tune(design.string(), *text, designs, built, levelArg(1), ReadLinesFile(greedyLines), ReadLinesFile(randomLines),
             apply);
        return 0;
    }
    if (cmd == "report") {
        if (greedyLines.empty() || randomLines.empty()) Die("report needs --greedy FILE and --random FILE");
        const std::vector<RunLine> greedy = ReadLinesFile(greedyLines), random = ReadLinesFile(randomLines);
        const fs::path docs = dataDir.parent_path() / "docs";
        if (doc.empty()) doc = (docs / "levels.md").string();
        if (chart.empty()) chart = (docs / "levels.png").string();
        // The commands that made the lines, as they are run from the checkout.
        int last = 0;
        std::set<int> seeds;
        for (const std::vector<RunLine>* lines : {&greedy, &random})
            for (const RunLine& r : *lines) last = std::max(last, r.level), seeds.insert(r.seed);
        const int runs = static_cast<int>(seeds.size());
        std::vector<std::string> commands;
        for (auto [player, file] : {std::pair{"greedy", greedyLines}, {"random", randomLines}})
            commands.push_back(Fmt("build/simulate --level 1-{0} --player {1} --runs {2} --jobs {3} > {4}", last, player,
                                   runs, jobs, file));
        commands.push_back(Fmt("build/levelgen report --greedy {0} --random {1}", greedyLines, randomLines));
        const std::string chartName = fs::path(chart).filename().string();
        if (!eng::WriteFileAtomic(doc, ReportText(designs, built, greedy, random, commands, chartName)))
            Die("cannot write " + doc);
        if (!DrawChart(chart, designs, greedy, random)) Die("cannot write " + chart);
        const std::vector<LevelMarks> marks = MarkLevels(designs, greedy, random);
        for (size_t i = 0; i < designs.size(); ++i) {
            if (marks[i].marks.empty()) continue;
            std::string line;
            for (const std::string& m : marks[i].marks) line += (line.empty() ? "" : "; ") + m;
            std::printf("level %d: %s\n", designs[i].number, line.c_str());
        }
        std::printf("wrote %s and %s from %zu greedy and %zu random runs\n", doc.c_str(), chart.c_str(), greedy.size(),
                    random.size());
        return 0;
    }
    std::cerr << "levelgen: unknown command " << cmd << "\n";
    return 2;
}
