// levelgen: builds the shipped level set from the design file tools/levels/levels.txt.
//
//   build/levelgen write            writes data/Levels/: ktv_<n>.txt (enciphered), the level
//                                   index ktv_baseinfo.txt and the seed policy ktv_seed.json
//   build/levelgen check            exits 1 when data/Levels/ differs from the design
//   build/levelgen show <n>         prints the board of level n
//   build/levelgen plain <n>        prints the plain JSON of level n
//   build/levelgen tune [<n>] [--runs R]
//                                   plays every level (or level n) many times with a careful
//                                   and a casual bot and suggests moves and MaxScore
//   --design FILE and --out DIR replace the default paths.
//
// A design names a board shape, a colour fill and the level's numbers; the generator turns it
// into a level record and enciphers it with the game's own cipher. Hand tuning happens in the
// design file: `tune` reports how the bots fare with the current moves and MaxScore.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BuildSettings.h"
#include "board/LevelData.h"
#include "board/LevelJson.h"
#include "core/DESUtil.h"
#include "core/Fmt.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- random numbers
// Our own generator and range mapping, so the levels come out the same with any library.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Range(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Gauss() {
        double u = std::max(Unit(), 1e-12), v = Unit();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }
};

// ---------------------------------------------------------------- the design file

const char* kColorNames[] = {"none", "red", "yellow", "blue", "green", "purple", "pink", "cyan"};
const char kColorLetters[] = ".rybgpkc";

struct Design {
    int number = 0;
    int line = 0;
    std::vector<int> colors;  // plain kinds 1..7, the default table in this order
    std::vector<int> weights;
    int width = 11;
    int rows = 0;
    bool parity = true;
    std::string shape = "full";
    int band = -1;  // full rows above the shape; -1: the shape's own default
    std::string fill = "vstripes";
    double fillArg = 2;
    int noise = 0;       // percent of cells that become BubbleRandom
    bool fixed = false;  // plain colours instead of the random groups
    std::vector<std::pair<int, int>> script;  // (serial, kind)
    int moves = 0;
    int maxScore = 0;
    int rate = 0;
    int guide = 0;
    LevelDifficulty difficulty = LevelDifficulty::Normal;
};

[[noreturn]] void Die(const std::string& msg) {
    std::cerr << "levelgen: " << msg << "\n";
    std::exit(2);
}

int ColorByName(const std::string& s, int line) {
    for (int i = 1; i <= 7; ++i)
        if (s == kColorNames[i]) return i;
    Die(Fmt("line {0}: unknown colour \"{1}\"", line, s));
}

int ToInt(const std::string& s, int line) {
    try {
        size_t used = 0;
        int v = std::stoi(s, &used);
        if (used == s.size()) return v;
    } catch (...) {
    }
    Die(Fmt("line {0}: \"{1}\" is not a number", line, s));
}

std::vector<Design> ReadDesigns(const fs::path& file) {
    std::ifstream in(file);
    if (!in) Die("cannot read " + file.string());
    std::vector<Design> out;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream ss(text);
        std::vector<std::string> w;
        for (std::string t; ss >> t;) w.push_back(t);
        if (w.empty()) continue;
        const std::string& key = w[0];
        auto need = [&](size_t n) {
            if (w.size() < n + 1) Die(Fmt("line {0}: \"{1}\" needs {2} value(s)", line, key, static_cast<int>(n)));
        };
        if (key == "level") {
            need(1);
            Design d;
            d.number = ToInt(w[1], line);
            d.line = line;
            if (d.number != static_cast<int>(out.size()) + 1) Die(Fmt("line {0}: levels must be numbered 1, 2, 3 ...", line));
            out.push_back(d);
            continue;
        }
        if (out.empty()) Die(Fmt("line {0}: \"{1}\" before the first level", line, key));
        Design& d = out.back();
        if (key == "colors") {
            need(1);
            d.colors.clear();
            for (size_t i = 1; i < w.size(); ++i) d.colors.push_back(ColorByName(w[i], line));
        } else if (key == "weights") {
            need(1);
            d.weights.clear();
            for (size_t i = 1; i < w.size(); ++i) d.weights.push_back(ToInt(w[i], line));
        } else if (key == "rows") {
            need(1), d.rows = ToInt(w[1], line);
        } else if (key == "width") {
            need(1), d.width = ToInt(w[1], line);
        } else if (key == "parity") {
            need(1), d.parity = w[1] == "true";
        } else if (key == "shape") {
            need(1), d.shape = w[1];
        } else if (key == "band") {
            need(1), d.band = ToInt(w[1], line);
        } else if (key == "fill") {
            need(1);
            d.fill = w[1];
            d.fillArg = w.size() > 2 ? std::stod(w[2]) : 1;
        } else if (key == "noise") {
            need(1), d.noise = ToInt(w[1], line);
        } else if (key == "fixed") {
            d.fixed = true;
        } else if (key == "script") {
            need(1);
            for (size_t i = 1; i < w.size(); ++i) {
                auto eq = w[i].find('=');
                if (eq == std::string::npos) Die(Fmt("line {0}: script entries read serial=colour", line));
                d.script.emplace_back(ToInt(w[i].substr(0, eq), line), ColorByName(w[i].substr(eq + 1), line));
            }
        } else if (key == "moves") {
            need(1), d.moves = ToInt(w[1], line);
        } else if (key == "maxscore") {
            need(1), d.maxScore = ToInt(w[1], line);
        } else if (key == "rate") {
            need(1), d.rate = ToInt(w[1], line);
        } else if (key == "guide") {
            need(1), d.guide = ToInt(w[1], line);
        } else if (key == "difficulty") {
            need(1);
            if (!TryParse(w[1], d.difficulty)) Die(Fmt("line {0}: difficulty is Normal, Hard or VeryHard", line));
        } else {
            Die(Fmt("line {0}: unknown key \"{1}\"", line, key));
        }
    }
    for (Design& d : out) {
        if (d.colors.size() < 3 || d.colors.size() > 7) Die(Fmt("level {0}: 3 to 7 colours", d.number));
        if (d.weights.empty()) d.weights.assign(d.colors.size(), 10);
        if (d.weights.size() != d.colors.size()) Die(Fmt("level {0}: one weight per colour", d.number));
        if (d.rows < 1 || d.width < 3) Die(Fmt("level {0}: rows and width", d.number));
        if (d.moves <= 0 || d.maxScore <= 0) Die(Fmt("level {0}: moves and maxscore must be positive", d.number));
    }
    return out;
}

// ---------------------------------------------------------------- board geometry

constexpr double kCell = 0.785;
constexpr double kRowStep = 0.8660254;

struct Vec {
    double x, y;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// The six neighbours in HexDir order: LeftUp, RightUp, Right, RightDown, LeftDown, Left.
void NeighbourCoords(int c, int r, bool parity, std::array<std::pair<int, int>, 6>& out) {
    if (IsShortRow(r, parity))
        out = {{{c, r - 1}, {c + 1, r - 1}, {c + 1, r}, {c + 1, r + 1}, {c, r + 1}, {c - 1, r}}};
    else
        out = {{{c - 1, r - 1}, {c, r - 1}, {c + 1, r}, {c, r + 1}, {c - 1, r + 1}, {c - 1, r}}};
}

// ---------------------------------------------------------------- shapes and fills

// A cell of the board in design units: x in columns (short rows shifted by half a cell),
// row index r, and the shape-local row sr (rows below the ceiling band).
struct Spot {
    int c, r;
    double x;
    int sr;
};

int DefaultBand(const std::string& shape) {
    static const std::set<std::string> hanging = {"heart", "diamond", "ring", "pyramid", "tree", "cross"};
    return hanging.count(shape) ? 1 : 0;
}

// Whether the shape has a cell at spot s; w = board width, h = rows of the shape.
bool InShape(const std::string& shape, const Spot& s, int w, int h, int line) {
    const double cx = (w - 1) / 2.0;
    const double dx = s.x - cx;
    const double half = w / 2.0;
    const double t = h > 1 ? static_cast<double>(s.sr) / (h - 1) : 0.0;  // 0 at the top, 1 at the bottom
    if (shape == "full") return true;
    if (shape == "vee") return std::abs(dx) <= half * (1.0 - t) + 0.6;
    if (shape == "pyramid") return std::abs(dx) <= 0.6 + t * (half - 0.6);
    if (shape == "hourglass") return std::abs(dx) <= 1.1 + std::abs(2 * t - 1) * (half - 1.1);
    if (shape == "diamond") return std::abs(dx) / (half + 0.3) + std::abs(2 * t - 1) * 0.85 <= 1.0;
    if (shape == "heart") {
        double X = dx / (half - 0.2) * 1.2;
        double Y = 1.15 - t * 2.35;  // the first row shows the two lobes
        double a = X * X + Y * Y - 1;
        return a * a * a - X * X * Y * Y * Y <= 0;
    }
    if (shape == "ring") {
        double dy = (s.sr - (h - 1) / 2.0) * kRowStep;
        double d = std::sqrt(dx * dx + dy * dy);
        double outer = std::min(half, (h / 2.0) * kRowStep + 0.4);
        return d <= outer && d >= outer * 0.42;
    }
    if (shape == "pillars") {
        // Curtains of two columns with one open between them, hanging to different lengths.
        int col = static_cast<int>(std::floor(s.x + 0.25));
        if (col % 3 == 2) return s.sr < 2;
        int pillar = col / 3;
        int len = h - (pillar % 2 == 0 ? 0 : 2);
        return s.sr < len;
    }
    if (shape == "waves") {
        double edge = (h - 1) - 2.2 * (1 + std::sin(s.x * 6.283185307179586 / 5.5)) / 2;
        return s.sr <= edge;
    }
    if (shape == "arches") {
        // Three arched openings along the bottom, three rows high, with pillars between.
        for (double ac : {1.5, 5.0, 8.5}) {
            double ax = (s.x - ac) / 1.2, ay = (s.sr - (h - 0.5)) * kRowStep / 2.6;
            if (ax * ax + ay * ay < 1) return false;
        }
        return true;
    }
    if (shape == "tree") {
        int tier = std::min(2, s.sr * 3 / std::max(1, h));
        int tierStart = tier * h / 3;
        double lt = static_cast<double>(s.sr - tierStart) / std::max(1, h / 3);
        return std::abs(dx) <= 0.6 + (1.6 + tier * 1.0) * lt + tier * 0.5;
    }
    if (shape == "cross") return std::abs(dx) <= 1.6 || std::abs(s.sr - (h - 1) / 2.0) <= 1.1;
    Die(Fmt("line {0}: unknown shape \"{1}\"", line, shape));
}

// Colour groups 0..n-1 for the cells, by fill pattern.
std::vector<int> FillGroups(const Design& d, const std::vector<Spot>& spots, const std::vector<int>& index, int n) {
    std::vector<int> g(spots.size(), 0);
    const double k = std::max(0.5, d.fillArg);
    const double cx = (d.width - 1) / 2.0;
    auto floorMod = [n](double v) { return ((static_cast<int>(std::floor(v)) % n) + n) % n; };
    if (d.fill == "clusters") {
        // Blobs of about fillArg cells; neighbouring blobs never share a colour.
        Rng rng(static_cast<uint64_t>(d.number) * 7919u + 17u);
        std::vector<int> region(spots.size(), -1);
        std::vector<int> order(spots.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng.Range(static_cast<int>(i))]);
        int regions = 0;
        std::array<std::pair<int, int>, 6> nb;
        auto cellAt = [&](int c, int r) -> int {
            if (r < 0 || r >= d.rows || c < 0 || c >= RowCellCount(d.width, r, d.parity)) return -1;
            return index[static_cast<size_t>(r * d.width + c)];
        };
        for (int start : order) {
            if (region[start] >= 0) continue;
            int target = std::max(1, static_cast<int>(k) - 1 + rng.Range(3));
            std::vector<int> frontier = {start};
            int size = 0;
            while (!frontier.empty() && size < target) {
                int pick = rng.Range(static_cast<int>(frontier.size()));
                int cell = frontier[pick];
                frontier.erase(frontier.begin() + pick);
                if (region[cell] >= 0) continue;
                region[cell] = regions;
                ++size;
                NeighbourCoords(spots[cell].c, spots[cell].r, d.parity, nb);
                for (auto [c, r] : nb) {
                    int o = cellAt(c, r);
                    if (o >= 0 && region[o] < 0) frontier.push_back(o);
                }
            }
            ++regions;
        }
        std::vector<std::set<int>> adj(regions);
        for (size_t i = 0; i < spots.size(); ++i) {
            NeighbourCoords(spots[i].c, spots[i].r, d.parity, nb);
            for (auto [c, r] : nb) {
                int o = cellAt(c, r);
                if (o >= 0 && region[o] != region[i]) adj[region[i]].insert(region[o]);
            }
        }
        std::vector<int> colorOf(regions, -1), used(n, 0);
        for (int reg = 0; reg < regions; ++reg) {
            std::vector<bool> banned(n, false);
            for (int o : adj[reg])
                if (colorOf[o] >= 0) banned[colorOf[o]] = true;
            int best = -1;
            for (int pass = 0; pass < 2 && best < 0; ++pass)
                for (int c0 = 0, off = rng.Range(n); c0 < n; ++c0) {
                    int c = (c0 + off) % n;
                    if (pass == 0 && banned[c]) continue;
                    if (best < 0 || used[c] < used[best]) best = c;
                }
            colorOf[reg] = best;
            ++used[best];
        }
        for (size_t i = 0; i < spots.size(); ++i) g[i] = colorOf[region[i]];
        return g;
    }
    std::array<std::pair<int, int>, 6> nb;
    for (size_t i = 0; i < spots.size(); ++i) {
        const Spot& s = spots[i];
        double v;
        if (d.fill == "outline") {
            // The shape's rim in the first colour, the inside in stripes of the others.
            bool rim = false;
            NeighbourCoords(s.c, s.r, d.parity, nb);
            for (auto [c, r] : nb) {
                if (r < 0) continue;  // the ceiling is no rim
                bool inBoard = r < d.rows && c >= 0 && c < RowCellCount(d.width, r, d.parity);
                if (!inBoard || index[static_cast<size_t>(r * d.width + c)] < 0) rim = true;
            }
            g[i] = rim || n < 2 ? 0 : 1 + ((static_cast<int>(std::floor(s.r / k)) % (n - 1)) + (n - 1)) % (n - 1);
            continue;
        }
        if (d.fill == "vstripes") v = (s.x + 0.25) / k;
        else if (d.fill == "hstripes") v = s.r / k;
        else if (d.fill == "diag") v = (s.x + s.r * 0.5) / k;
        else if (d.fill == "antidiag") v = (s.x - s.r * 0.5 + 100) / k;
        else if (d.fill == "checker") v = std::floor((s.x + 0.25) / k) + std::floor(s.r / k);
        else if (d.fill == "rings") {
            double cy = (d.rows - 1) / 2.0;
            double dx = s.x - cx, dy = (s.r - cy) * kRowStep;
            v = std::sqrt(dx * dx + dy * dy) / k;
        } else if (d.fill == "chevron") v = (std::abs(s.x - cx) + s.r) / k;
        else Die(Fmt("line {0}: unknown fill \"{1}\"", d.line, d.fill));
        g[i] = floorMod(v);
    }
    return g;
}

struct Built {
    LevelData level;
    std::vector<int> kinds;  // per cell in cell order, 0 for empty
};

Built BuildLevel(const Design& d) {
    const int band = d.band >= 0 ? d.band : DefaultBand(d.shape);
    const int shapeRows = d.rows - band;
    const int n = static_cast<int>(d.colors.size());
    std::vector<Spot> spots;
    std::vector<int> index(static_cast<size_t>(d.rows * d.width), -1);
    std::vector<int> all;  // cell order -> spot or -1
    for (int r = 0; r < d.rows; ++r) {
        for (int c = 0; c < RowCellCount(d.width, r, d.parity); ++c) {
            Spot s{c, r, c + (IsShortRow(r, d.parity) ? 0.5 : 0.0), r - band};
            bool on = r < band || InShape(d.shape, s, d.width, shapeRows, d.line);
            if (on) {
                index[static_cast<size_t>(r * d.width + c)] = static_cast<int>(spots.size());
                all.push_back(static_cast<int>(spots.size()));
                spots.push_back(s);
            } else {
                all.push_back(-1);
            }
        }
    }
    // Every bubble must hang from the top row, or the level would start by dropping it: cells
    // of a shape that hang from nothing are left out.
    {
        std::vector<bool> held(spots.size(), false);
        std::vector<int> stack;
        for (size_t i = 0; i < spots.size(); ++i)
            if (spots[i].r == 0) held[i] = true, stack.push_back(static_cast<int>(i));
        std::array<std::pair<int, int>, 6> nb;
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            NeighbourCoords(spots[i].c, spots[i].r, d.parity, nb);
            for (auto [c, r] : nb) {
                if (r < 0 || r >= d.rows || c < 0 || c >= RowCellCount(d.width, r, d.parity)) continue;
                int o = index[static_cast<size_t>(r * d.width + c)];
                if (o >= 0 && !held[o]) held[o] = true, stack.push_back(o);
            }
        }
        std::vector<Spot> kept;
        std::vector<int> renumber(spots.size(), -1);
        for (size_t i = 0; i < spots.size(); ++i)
            if (held[i]) renumber[i] = static_cast<int>(kept.size()), kept.push_back(spots[i]);
        for (int& v : index)
            if (v >= 0) v = renumber[v];
        for (int& v : all)
            if (v >= 0) v = renumber[v];
        spots = std::move(kept);
    }
    // Rows the shape leaves empty at the bottom are not part of the level.
    int usedRows = 0;
    for (const Spot& s : spots) usedRows = std::max(usedRows, s.r + 1);
    all.resize(static_cast<size_t>(GridCellCount(d.width, usedRows, d.parity)));
    Design trimmed = d;
    trimmed.rows = usedRows;
    std::vector<int> groups = FillGroups(trimmed, spots, index, n);
    Rng noise(static_cast<uint64_t>(d.number) * 104729u + 3u);

    Built b;
    LevelData& L = b.level;
    L.Name = Fmt("{0:D4}_v{1:D2}_{2}", d.number, 1, "levelgen");
    L.Move = d.moves;
    L.CollectType = CollectType::Bubble;
    L.MaxScore = d.maxScore;
    L.Difficulty = d.difficulty;
    L.DifficultyRate = d.rate;
    L.Guide = d.guide;
    ShootWeightConfig def;
    for (int i = 0; i < n; ++i) def.Weights.push_back({static_cast<ItemType>(d.colors[i]), d.weights[i]});
    L.Config.push_back(def);
    for (auto [serial, kind] : d.script) L.Config.push_back({serial, {{static_cast<ItemType>(kind), 1}}});
    GridData grid;
    grid.W = d.width;
    grid.H = usedRows;
    grid.Parity = d.parity;
    for (int spot : all) {
        CellData cell;
        int kind = 0;
        if (spot >= 0) {
            int g = groups[spot];
            kind = d.fixed ? d.colors[g] : static_cast<int>(ItemType::BubbleRandom1) + g;
            if (d.noise > 0 && noise.Range(100) < d.noise) kind = static_cast<int>(ItemType::BubbleRandom);
            cell.I.push_back(static_cast<ItemType>(kind));
        }
        b.kinds.push_back(kind);
        grid.Cells.push_back(cell);
    }
    L.Grid = grid;
    L.PocketConfig.assign(7, 1);

    if (spots.empty()) Die(Fmt("level {0}: empty board", d.number));
    return b;
}

std::string IndexText(const std::vector<Built>& levels) {
    std::string out;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelData& L = levels[i].level;
        out += Fmt("{0},{1},{2},{3}\n", static_cast<int>(i + 1), static_cast<int>(L.Difficulty),
                   static_cast<int>(L.CollectType), L.Guide);
    }
    return out;
}

// The seed policy: one entry for every country, with no level fixed yet.
std::string SeedText() {
    eng::OrderedJson other = eng::OrderedJson::object();
    other["country"] = "other";
    other["data"] = eng::OrderedJson::array();
    eng::OrderedJson root = eng::OrderedJson::object();
    root["country"] = eng::OrderedJson::array({other});
    return root.dump() + "\n";
}

std::map<std::string, std::string> OutputFiles(const std::vector<Built>& levels) {
    std::map<std::string, std::string> files;
    for (size_t i = 0; i < levels.size(); ++i)
        files[Fmt("ktv_{0}.txt", static_cast<int>(i + 1))] = DESUtil::Encrypt(LevelJson::Write(levels[i].level)) + "\n";
    files["ktv_baseinfo.txt"] = IndexText(levels);
    files["ktv_seed.json"] = SeedText();
    return files;
}

void PrintBoard(const Design& d, const Built& b) {
    const int rows = b.level.Grid->H;
    std::printf("level %d: %d rows, %s / %s, moves %d, MaxScore %d\n", d.number, rows, d.shape.c_str(), d.fill.c_str(),
                d.moves, d.maxScore);
    size_t at = 0;
    for (int r = 0; r < rows; ++r) {
        std::string line = IsShortRow(r, d.parity) ? " " : "";
        for (int c = 0; c < RowCellCount(d.width, r, d.parity); ++c) {
            int k = b.kinds[at++];
            char ch = '.';
            if (k >= 1 && k <= 7) ch = static_cast<char>(kColorLetters[k] - 32);
            else if (k >= 14 && k <= 20) ch = static_cast<char>('1' + (k - 14));
            else if (k == 13) ch = '?';
            line += ch;
            line += ' ';
        }
        std::printf("  %s\n", line.c_str());
    }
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
                if (only && designs[i].number != only) continue;
                rows[i].careful = Measure(built[i], careful, runs, 11 + i);
                rows[i].casual = Measure(built[i], casual, runs, 977 + i);
            }
        });
    for (auto& t : pool) t.join();
    std::printf("level bubbles moves | careful: win  p50 p90 score | casual: win  p50 p90 p97 score | MaxScore now | suggested moves MaxScore\n");
    for (size_t i = 0; i < designs.size(); ++i) {
        if (only && designs[i].number != only) continue;
        const Design& d = designs[i];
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
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--design" && i + 1 < argc) design = argv[++i];
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else args.push_back(a);
    }
    if (args.empty()) {
        std::cerr << "usage: levelgen write|check|show <n>|plain <n>|tune [<n>] [--runs R] [--design FILE] [--out DIR]\n";
        return 2;
    }
    std::vector<Design> designs = ReadDesigns(design);
    std::vector<Built> built;
    for (const Design& d : designs) built.push_back(BuildLevel(d));

    const std::string& cmd = args[0];
    if (cmd == "write") {
        std::error_code ec;
        fs::create_directories(out, ec);
        for (auto& e : fs::directory_iterator(out, ec)) {
            std::string name = e.path().filename().string();
            if (name.rfind("ktv_", 0) == 0) fs::remove(e.path(), ec);  // levels that left the design
        }
        for (auto& [name, text] : OutputFiles(built))
            if (!eng::WriteFileAtomic(out / name, text)) Die("cannot write " + (out / name).string());
        std::printf("wrote %d levels, the index and the seed policy to %s\n", static_cast<int>(built.size()), out.c_str());
        return 0;
    }
    if (cmd == "check") {
        int bad = 0;
        auto files = OutputFiles(built);
        std::set<std::string> expected;
        for (auto& [name, text] : files) {
            expected.insert(name);
            auto have = eng::ReadFileText(out / name);
            if (!have || *have != text) {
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
        for (size_t i = 0; i < designs.size(); ++i)
            if (args.size() < 2 || designs[i].number == std::atoi(args[1].c_str())) PrintBoard(designs[i], built[i]);
        return 0;
    }
    if (cmd == "plain") {
        int n = args.size() > 1 ? std::atoi(args[1].c_str()) : 0;
        if (n < 1 || n > static_cast<int>(built.size())) Die("plain needs a level number of the design");
        std::printf("%s\n", LevelJson::Write(built[static_cast<size_t>(n - 1)].level).c_str());
        return 0;
    }
    if (cmd == "tune") {
        Tune(designs, built, args.size() > 1 ? std::atoi(args[1].c_str()) : 0, runs);
        return 0;
    }
    std::cerr << "levelgen: unknown command " << cmd << "\n";
    return 2;
}
