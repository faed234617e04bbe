// levelgen: builds the shipped level set from the design file tools/levels/levels.txt.
//
//   build/levelgen write            writes data/Levels/: ktv_<n>.txt (enciphered), the level
//                                   index ktv_baseinfo.txt and the seed policy ktv_seed.json
//   build/levelgen check            exits 1 when data/Levels/ differs from the design
//   build/levelgen show [<n>]       draws level n (or every level): board, legend, goal, mode
//   build/levelgen plain <n>        prints the plain JSON of level n
//   build/levelgen tune [<n>] [--runs R]
//                                   plays every level (or level n) many times with a careful
//                                   and a casual bot and suggests moves and MaxScore
//   --design FILE and --out DIR replace the default paths. --first ID makes write and check
//   handle a fixture set instead: the levels as plain "ktv_<id>.json" files numbered from ID
//   (drill levels from 30001), no index and no seed policy.
//
// The language itself (tools/levelgen/LevelDesign.h, reference in the header of levels.txt)
// turns each design into a level record; a mistake in the design names its line, and the tool
// then exits with 2 before it writes anything. Hand tuning happens in the design file: `tune`
// reports how the bots fare with the current moves and MaxScore.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BuildSettings.h"
#include "board/LevelData.h"
#include "board/LevelFiles.h"
#include "board/LevelJson.h"
#include "core/Fmt.h"
#include "engine/core/Files.h"
#include "tools/levelgen/LevelDesign.h"
#include "tools/levelgen/LevelGeometry.h"

namespace fs = std::filesystem;
using namespace levelgen;

namespace {

[[noreturn]] void Die(const std::string& msg) {
    std::cerr << "levelgen: " << msg << "\n";
    std::exit(2);
}

// ---------------------------------------------------------------- the play simulator
// A rough model of a match, for tuning only: the shooter below the lowest row, direct and
// one-bounce shots tested like the game's colour advisor surveys them, the landing match,
// floating drops, combo scoring and the moves bonus. It ignores the advisor itself.

struct Sim {
    int w;
    bool parity;
    std::vector<std::vector<int8_t>> rows;  // colour 1..7, 0 empty

    int RowLen(int r) const { return RowCellCount(w, r, parity); }
    bool Exists(int c, int r) const { return r >= 0 && r < static_cast<int>(rows.size()) && c >= 0 && c < RowLen(r); }
    int8_t At(int c, int r) const { return Exists(c, r) ? rows[r][c] : 0; }
    Vec Pos(int c, int r) const {
        double s = IsShortRow(r, parity) ? 0.5 : 0.0;
        return {(c + 0.5 + s) * kCell - w * kCell / 2, -(r * kRowStep + 0.5) * kCell};
    }
    void AddRow() { rows.emplace_back(static_cast<size_t>(RowLen(static_cast<int>(rows.size()))), 0); }
    int Lowest() const {
        for (int r = static_cast<int>(rows.size()) - 1; r >= 0; --r)
            for (int8_t v : rows[r])
                if (v) return r;
        return -1;
    }
    bool Empty() const { return Lowest() < 0; }
    std::vector<int> Colors() const {
        std::vector<int> out;
        for (auto& row : rows)
            for (int8_t v : row)
                if (v && std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
        return out;
    }

    // Same-coloured group reached from (c, r).
    std::vector<std::pair<int, int>> Group(int c, int r) const {
        int8_t col = At(c, r);
        std::vector<std::pair<int, int>> out, stack = {{c, r}};
        std::set<std::pair<int, int>> seen = {{c, r}};
        std::array<std::pair<int, int>, 6> nb;
        while (!stack.empty()) {
            auto p = stack.back();
            stack.pop_back();
            out.push_back(p);
            NeighbourCoords(p.first, p.second, parity, nb);
            for (auto q : nb)
                if (At(q.first, q.second) == col && seen.insert(q).second) stack.push_back(q);
        }
        return out;
    }

    // Removes everything that no longer hangs from the top row; returns how many fell.
    int DropFloating() {
        std::vector<std::vector<bool>> held(rows.size());
        std::vector<std::pair<int, int>> stack;
        for (size_t r = 0; r < rows.size(); ++r) held[r].assign(rows[r].size(), false);
        for (int c = 0; c < RowLen(0) && !rows.empty(); ++c)
            if (rows[0][c]) held[0][c] = true, stack.push_back({c, 0});
        std::array<std::pair<int, int>, 6> nb;
        while (!stack.empty()) {
            auto [c, r] = stack.back();
            stack.pop_back();
            NeighbourCoords(c, r, parity, nb);
            for (auto [qc, qr] : nb)
                if (At(qc, qr) && !held[qr][qc]) held[qr][qc] = true, stack.push_back({qc, qr});
        }
        int fell = 0;
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] && !held[r][c]) rows[r][c] = 0, ++fell;
        return fell;
    }

    bool Clear(Vec a, Vec b) const {
        Vec ab = b - a;
        double len2 = std::max(Dot(ab, ab), 1e-9);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                if (!rows[r][c]) continue;
                Vec p = Pos(static_cast<int>(c), static_cast<int>(r));
                double t = std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0);
                Vec q = a + ab * t - p;
                if (Dot(q, q) < 0.5125 * 0.5125) return false;
            }
        return true;
    }

    // Whether a shot reaching t from a stops in cell (c, r): something solid lies ahead.
    bool Stops(int c, int r, Vec t, Vec a) const {
        static const double kAngles[6] = {2.0943952, 1.0471976, 0, 5.235988, 4.1887903, 3.1415927};
        auto angle = [](Vec v) {
            double u = std::atan2(v.y, v.x);
            return u < 0 ? u + 6.283185307179586 : u;
        };
        double u = angle(t - a);
        Vec centre = Pos(c, r);
        std::array<std::pair<int, int>, 6> nb;
        NeighbourCoords(c, r, parity, nb);
        for (int i = 0; i < 6; ++i) {
            Vec n = centre + Vec{std::cos(kAngles[i]), std::sin(kAngles[i])} * kCell;
            Vec v = n - t;
            double v2 = Dot(v, v);
            double half = std::acos(std::sqrt(std::max(0.0, (v2 - 0.15405626) / v2)));
            double phi = angle(v);
            double lo = phi - half, hi = phi + half;
            if (lo < 0) lo += 6.283185307179586;
            if (hi < 0) hi += 6.283185307179586;
            if (hi >= 6.283185307179586) hi -= 6.283185307179586;
            bool ahead = lo <= hi ? (lo <= u && u < hi) : (u >= lo || u < hi);
            if (!ahead) continue;
            auto [qc, qr] = nb[i];
            bool edge = qr < 0 || qc < 0 || qc >= RowLen(qr);  // the ceiling or a side
            if (edge || At(qc, qr)) return true;
        }
        return false;
    }

    // 1 direct, 2 after a wall bounce, 0 unreachable.
    int Reach(int c, int r, Vec launch) const {
        static const Vec kOffsets[] = {{0, 0}, {-0.19625, 0}, {0.19625, 0}, {0, 0.19625}, {0, -0.19625}, {-0.35325, 0}, {0.35325, 0}};
        const double e = w * kCell / 2 - 0.3925;
        for (Vec off : kOffsets) {
            Vec t = Pos(c, r) + off;
            if (Clear(t, launch) && Stops(c, r, t, launch)) return 1;
            for (int side : {-1, 1}) {
                Vec mirror{side * 2 * e - t.x, t.y};
                double k = (side * e - launch.x) / (mirror.x - launch.x);
                if (k <= 0 || k >= 1) continue;
                Vec p{side * e, launch.y + (mirror.y - launch.y) * k};
                if (p.y - launch.y < 1.0) continue;
                if (Clear(t, p) && Clear(p, launch) && Stops(c, r, t, p)) return 2;
            }
        }
        return 0;
    }
};

struct Bot {
    double noise;  // how far a player's judgement of a shot wanders
    bool swaps;
};

struct RunResult {
    bool won = false;
    int used = 0;
    int score = 0;  // without the moves bonus
};

int PickWeighted(const std::vector<ShootWeight>& weights, const std::vector<int>& allowed, Rng& rng) {
    std::vector<ShootWeight> ws;
    for (auto& w : weights)
        if (allowed.empty() || std::find(allowed.begin(), allowed.end(), static_cast<int>(w.T)) != allowed.end()) ws.push_back(w);
    if (ws.empty() && !allowed.empty()) return allowed[rng.Range(static_cast<int>(allowed.size()))];
    if (ws.empty()) ws = weights;
    int sum = 0;
    for (auto& w : ws) sum += std::max(0, w.W);
    if (sum <= 0) return 0;
    int x = rng.Range(sum);
    for (auto& w : ws) {
        if (x < w.W) return static_cast<int>(w.T);
        x -= w.W;
    }
    return 0;
}

RunResult PlayOnce(const Built& b, const Bot& bot, uint64_t seed, int cap) {
    Rng rng(seed);
    const LevelData& L = b.level;
    const GridData& g = *L.Grid;
    const auto& def = L.Config[0].Weights;
    // The random groups: the table's kinds shuffled, topped up by weighted draws.
    std::vector<int> group;
    for (auto& w : def) group.push_back(static_cast<int>(w.T));
    for (size_t i = group.size(); i > 1; --i) std::swap(group[i - 1], group[rng.Range(static_cast<int>(i))]);
    while (group.size() < 7) group.push_back(PickWeighted(def, {}, rng));

    Sim sim{g.W, g.Parity, {}};
    size_t at = 0;
    for (int r = 0; r < g.H; ++r) {
        sim.AddRow();
        for (int c = 0; c < sim.RowLen(r); ++c, ++at) {
            int k = b.kinds[at];
            if (k >= 14 && k <= 20) k = group[k - 14];
            else if (k == 13) k = PickWeighted(def, {}, rng);
            sim.rows[r][c] = static_cast<int8_t>(k);
        }
    }
    int serial = 0;
    auto refill = [&]() {
        ++serial;
        for (size_t i = 1; i < L.Config.size(); ++i)
            if (L.Config[i].Serial == serial) return PickWeighted(L.Config[i].Weights, {}, rng);
        return PickWeighted(def, sim.Colors(), rng);
    };
    std::vector<int> queue;
    RunResult res;
    int combo = 1;
    int moves = cap;
    while (static_cast<int>(queue.size()) < std::min(2, moves)) queue.push_back(refill());
    std::array<std::pair<int, int>, 6> nb;
    while (moves > 0) {
        int lowest = sim.Lowest();
        if (lowest < 0) break;
        if (lowest == static_cast<int>(sim.rows.size()) - 1) sim.AddRow();
        Vec launch{0, sim.Pos(0, lowest).y - 6.0};
        // Landing spots, as the advisor surveys them.
        std::set<std::pair<int, int>> cands;
        int first = std::max(0, lowest - 14);
        for (int r = first; r < static_cast<int>(sim.rows.size()); ++r)
            for (int c = 0; c < sim.RowLen(r); ++c) {
                if (sim.rows[r][c]) {
                    NeighbourCoords(c, r, sim.parity, nb);
                    for (auto [qc, qr] : nb)
                        if (sim.Exists(qc, qr) && !sim.At(qc, qr) && qr >= first) cands.insert({qc, qr});
                } else if (r == 0) {
                    cands.insert({c, r});
                }
            }
        double best = -1e9;
        int bestQ = 0;
        std::pair<int, int> bestCell{-1, -1};
        int choices = bot.swaps ? std::min<int>(2, static_cast<int>(queue.size())) : 1;
        for (auto cell : cands) {
            int reach = sim.Reach(cell.first, cell.second, launch);
            if (!reach) continue;
            for (int q = 0; q < choices; ++q) {
                Sim trial = sim;
                trial.rows[cell.second][cell.first] = static_cast<int8_t>(queue[q]);
                auto grp = trial.Group(cell.first, cell.second);
                double v;
                if (grp.size() >= 3) {
                    for (auto [gc, gr] : grp) trial.rows[gr][gc] = 0;
                    int fell = trial.DropFloating();
                    v = 1.0 + static_cast<double>(grp.size()) + 2.0 * fell;
                } else {
                    v = -1.0 + 0.6 * static_cast<double>(grp.size() - 1) - 0.4 * std::max(0, cell.second - lowest);
                }
                v -= 0.15 * (reach - 1);
                v += bot.noise * rng.Gauss();
                if (v > best) best = v, bestQ = q, bestCell = cell;
            }
        }
        --moves;
        ++res.used;
        int shot = queue[bestQ];
        queue.erase(queue.begin() + bestQ);
        int eliminated = 0;
        if (bestCell.first >= 0) {
            sim.rows[bestCell.second][bestCell.first] = static_cast<int8_t>(shot);
            auto grp = sim.Group(bestCell.first, bestCell.second);
            if (grp.size() >= 3) {
                for (auto [gc, gr] : grp) sim.rows[gr][gc] = 0;
                int fell = sim.DropFloating();
                res.score += combo * (10 * static_cast<int>(grp.size()) + 20 * fell);
                eliminated = static_cast<int>(grp.size()) + fell;
            }
        }
        combo = eliminated > 0 ? combo + 1 : 1;
        if (sim.Empty()) {
            res.won = true;
            break;
        }
        // Queued colours that left the board are replaced, then the queue is refilled.
        auto colors = sim.Colors();
        for (int& q : queue)
            if (std::find(colors.begin(), colors.end(), q) == colors.end()) q = PickWeighted(def, colors, rng);
        while (static_cast<int>(queue.size()) < std::min(2, moves)) queue.push_back(refill());
    }
    return res;
}

struct Stats {
    std::vector<int> used;  // moves to clear, for the runs that cleared within the cap
    std::vector<int> scores;
    int runs = 0;
    double Quantile(double q) const {
        if (used.empty()) return 0;
        std::vector<int> u = used;
        std::sort(u.begin(), u.end());
        size_t i = std::min(u.size() - 1, static_cast<size_t>(q * static_cast<double>(u.size())));
        return u[i];
    }
};

Stats Measure(const Built& b, const Bot& bot, int runs, uint64_t salt) {
    Stats s;
    s.runs = runs;
    for (int i = 0; i < runs; ++i) {
        RunResult r = PlayOnce(b, bot, salt * 1000003u + static_cast<uint64_t>(i), 150);
        if (r.won) s.used.push_back(r.used), s.scores.push_back(r.score);
    }
    return s;
}

// Win rate and median score (with the moves bonus) when the budget is `moves`.
std::pair<double, double> AtBudget(const Stats& s, int moves) {
    std::vector<double> scores;
    for (size_t i = 0; i < s.used.size(); ++i)
        if (s.used[i] <= moves) scores.push_back(s.scores[i] + 500.0 * (moves - s.used[i]));
    double rate = s.runs ? static_cast<double>(scores.size()) / s.runs : 0;
    if (scores.empty()) return {rate, 0};
    std::sort(scores.begin(), scores.end());
    return {rate, scores[scores.size() / 2]};
}

void Tune(const std::vector<Design>& designs, const std::vector<Built>& built, int only, int runs) {
    const Bot careful{0.3, true}, casual{1.6, false};
    struct Row {
        Stats careful, casual;
    };
    std::vector<Row> rows(designs.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < designs.size();) {
                if ((only && designs[i].number != only) || !built[i].plain) continue;
                rows[i].careful = Measure(built[i], careful, runs, 11 + i);
                rows[i].casual = Measure(built[i], casual, runs, 977 + i);
            }
        });
    for (auto& t : pool) t.join();
    std::printf("level bubbles moves | careful: win  p50 p90 score | casual: win  p50 p90 p97 score | MaxScore now | suggested moves MaxScore\n");
    for (size_t i = 0; i < designs.size(); ++i) {
        if (only && designs[i].number != only) continue;
        const Design& d = designs[i];
        if (!built[i].plain) {
            std::printf("%5d   (the bots play Scroll levels of colours and random bubbles with the Bubble goal only)\n", d.number);
            continue;
        }
        int bubbles = 0;
        for (int k : built[i].kinds) bubbles += k != 0;
        auto [cw, cs] = AtBudget(rows[i].careful, d.moves);
        auto [kw, ks] = AtBudget(rows[i].casual, d.moves);
        // The suggestion: the budget at which the casual bot wins as often as the curve asks
        // (nearly always at first, about 60% at level 30, less on hard levels), and a MaxScore
        // that the careful bot reaches about half the time (the casual one on the first levels).
        double target = 0.98 - 0.38 * std::clamp((d.number - 5) / 25.0, 0.0, 1.0);
        if (d.difficulty == LevelDifficulty::Hard) target -= 0.1;
        if (d.difficulty == LevelDifficulty::VeryHard) target -= 0.2;
        int moves = 1;
        while (moves < 150 && AtBudget(rows[i].casual, moves).first < target) ++moves;
        moves = std::max(moves, static_cast<int>(rows[i].careful.Quantile(0.95)) + 2);
        // MaxScore for the budget the design has now: tune the moves first, then the score.
        double score = d.number <= 5 ? ks : cs;
        int maxScore = std::max(100, static_cast<int>(std::lround(score / 100.0)) * 100);
        std::printf("%5d %7d %5d |      %4.0f%% %4.0f %3.0f %5.0f |     %4.0f%% %4.0f %3.0f %3.0f %5.0f |       %6d | %15d %8d\n",
                    d.number, bubbles, d.moves, cw * 100, rows[i].careful.Quantile(0.5), rows[i].careful.Quantile(0.9), cs,
                    kw * 100, rows[i].casual.Quantile(0.5), rows[i].casual.Quantile(0.9), rows[i].casual.Quantile(0.97), ks,
                    d.maxScore, moves, maxScore);
    }
}


}  // namespace

int main(int argc, char** argv) {
    fs::path dataDir = eng::build::kDataDir;
    fs::path design = dataDir.parent_path() / "tools" / "levels" / "levels.txt";
    fs::path out = dataDir / "Levels";
    std::vector<std::string> args;
    int runs = 200;
    int first = 0;  // > 0: a fixture set numbered from this id
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--design" && i + 1 < argc) design = argv[++i];
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (a == "--first" && i + 1 < argc) first = std::atoi(argv[++i]);
        else args.push_back(a);
    }
    if (args.empty()) {
        std::cerr << "usage: levelgen write|check|show [<n>]|plain <n>|tune [<n>] [--runs R] [--design FILE] [--out DIR] "
                     "[--first ID]\n";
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
        Tune(designs, built, levelArg(1), runs);
        return 0;
    }
    std::cerr << "levelgen: unknown command " << cmd << "\n";
    return 2;
}
