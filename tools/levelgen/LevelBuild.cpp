// Building a level's record from its design: the shape and fill, the board lines, the checks of
// the mode and the goal, and the files of data/Levels/.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>

#include "board/ItemTraits.h"
#include "board/LevelFiles.h"
#include "board/LevelJson.h"
#include "core/DESUtil.h"
#include "core/Fmt.h"
#include "engine/core/Json.h"
#include "tools/levelgen/LevelDesign.h"
#include "tools/levelgen/LevelGeometry.h"

namespace levelgen {

namespace {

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
bool InShape(const std::string& shape, const Spot& s, int w, int h) {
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
    return false;  // the reader knows every shape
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
        else v = 0;  // the reader knows every fill
        g[i] = floorMod(v);
    }
    return g;
}


std::string Where(int c, int r) { return Fmt("({0}, {1})", c, r); }

std::string StackName(const Stack& stack) {
    std::string out;
    for (ItemType k : stack) out += (out.empty() ? "" : "+") + std::string(ToString(k));
    return out;
}

// A main item put by a board line; `exact` for the cell lines, which no other line overrides.
struct Placed {
    Stack stack;
    int line = 0;
    bool exact = false;
};

// Sub items to put onto the main item of a cell once the board is filled.
struct SubAdd {
    int c = 0, r = 0;
    Stack kinds;
    int line = 0;
    bool exact = false;
    size_t order = 0;  // the board line's position, so they go on in file order
};

struct Signal {
    LevelMode mode;
    int line;
    std::string what;
};

}  // namespace

namespace {

// Chains as the editor checks them: every group of links of one family must touch a lock of its
// family (it could never open otherwise), and there must be a key for every gold lock.
template <class Err>
void CheckChains(const Design& d, const std::vector<Stack>& cells, const std::vector<int>& chainLine,
                 const std::vector<int>& lineOf, int rows, Err&& err) {
    auto rowLen = [&](int r) { return RowCellCount(d.width, r, d.parity); };
    auto at = [&](int c, int r) { return static_cast<size_t>(r * d.width + c); };
    auto pieceOf = [&](size_t i) {
        for (size_t k = 1; k < cells[i].size(); ++k)
            if (TraitsOf(cells[i][k]).Chain != ChainPart::None) return cells[i][k];
        return ItemType::None;
    };
    auto lineAt = [&](size_t i) { return chainLine[i] > 0 ? chainLine[i] : lineOf[i]; };
    std::vector<bool> seen(cells.size(), false);
    int keys = 0, goldLocks = 0, firstGoldLock = -1;
    std::array<std::pair<int, int>, 6> nb;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < rowLen(r); ++c) {
            const size_t i = at(c, r);
            if (!cells[i].empty() && cells[i][0] == ItemType::ChainKey) ++keys;
            const ItemType piece = pieceOf(i);
            if (piece == ItemType::ChainLock && goldLocks++ == 0) firstGoldLock = static_cast<int>(i);
            if (piece == ItemType::None || TraitsOf(piece).IsChainLock() || seen[i]) continue;
            // The links of this family joined to (c, r), and whether one of them touches its lock.
            const bool gold = TraitsOf(piece).IsGoldChain();
            bool locked = false;
            std::vector<std::pair<int, int>> stack{{c, r}};
            seen[i] = true;
            while (!stack.empty()) {
                auto [sc, sr] = stack.back();
                stack.pop_back();
                NeighbourCoords(sc, sr, d.parity, nb);
                for (auto [nc, nr] : nb) {
                    if (nr < 0 || nr >= rows || nc < 0 || nc >= rowLen(nr)) continue;
                    const size_t o = at(nc, nr);
                    const ItemType other = pieceOf(o);
                    if (other == ItemType::None || TraitsOf(other).IsGoldChain() != gold) continue;
                    if (TraitsOf(other).IsChainLock()) {
                        locked = true;
                    } else if (!seen[o]) {
                        seen[o] = true;
                        stack.push_back({nc, nr});
                    }
                }
            }
            if (!locked)
                err(lineAt(i), Fmt("the {0} chain at {1} reaches no {2}: nothing could ever open it", gold ? "gold" : "normal",
                                   Where(c, r), gold ? "ChainLock" : "ChainLockNormal"));
        }
    if (keys < goldLocks)
        err(lineAt(static_cast<size_t>(firstGoldLock)),
            Fmt("level {0}: {1} gold locks but {2} keys: every ChainLock needs a ChainKey to open it", d.number, goldLocks, keys));
}


// Wheels as the editor checks them: the wheel carries its six neighbours round, so none of them
// may cover more than its cell, be a rebound wall, the rotating board's hub or another wheel, and
// no big web may hang on the wheel itself.
template <class Err>
void CheckWheels(const Design& d, const std::vector<Stack>& cells, const std::vector<int>& anchor,
                 const std::vector<int>& lineOf, int rows, Err&& err) {
    auto rowLen = [&](int r) { return RowCellCount(d.width, r, d.parity); };
    auto at = [&](int c, int r) { return static_cast<size_t>(r * d.width + c); };
    std::array<std::pair<int, int>, 6> nb;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < rowLen(r); ++c) {
            const size_t i = at(c, r);
            if (cells[i].empty() || cells[i][0] != ItemType::Wheel) continue;
            if (std::find(cells[i].begin() + 1, cells[i].end(), ItemType::BigWeb) != cells[i].end())
                err(lineOf[i], Fmt("a BigWeb on the Wheel at {0}: the wheel cannot carry a web", Where(c, r)));
            NeighbourCoords(c, r, d.parity, nb);
            for (auto [nc, nr] : nb) {
                if (nr < 0 || nr >= rows || nc < 0 || nc >= rowLen(nr)) continue;
                const size_t o = at(nc, nr);
                ItemType kind = ItemType::None;
                if (anchor[o] >= 0) kind = cells[static_cast<size_t>(anchor[o])][0];
                else if (!cells[o].empty()) kind = cells[o][0];
                if (kind == ItemType::None) continue;
                const char* why = nullptr;
                if (anchor[o] >= 0 || KindShape(kind) != ItemShape::Cell) why = "covers more than its cell";
                else if (TraitsOf(kind).Family == ItemFamily::Rebound) why = "is a rebound wall";
                else if (kind == ItemType::Antenna) why = "is the rotating board's hub";
                else if (kind == ItemType::Wheel) why = "is another wheel";
                if (why)
                    err(lineOf[i], Fmt("the Wheel at {0} stands beside {1} at {2}, which {3}: the wheel could not carry it round",
                                       Where(c, r), ToString(kind), Where(nc, nr), why));
            }
        }
}
}  // namespace

bool BuildLevel(const Design& d, Built& b, std::vector<DesignError>& errors) {
    const size_t errorsBefore = errors.size();
    auto err = [&](int line, std::string message) { errors.push_back({line, std::move(message)}); };
    const int band = d.band >= 0 ? d.band : DefaultBand(d.shape);
    const int shapeRows = d.rows - band;
    const int n = d.palette.empty() ? static_cast<int>(d.colors.size()) : static_cast<int>(d.palette.size());
    auto rowLen = [&](int r) { return RowCellCount(d.width, r, d.parity); };
    auto inBoard = [&](int c, int r) { return r >= 0 && r < d.rows && c >= 0 && c < rowLen(r); };
    auto at = [&](int c, int r) { return static_cast<size_t>(r * d.width + c); };
    auto outside = [&](int c, int r) {
        if (r < 0 || r >= d.rows) return Fmt("cell {0} is outside the board: its rows are 0..{1}", Where(c, r), d.rows - 1);
        return Fmt("cell {0} is outside the board: row {1} has the columns 0..{2}", Where(c, r), r, rowLen(r) - 1);
    };
    const size_t area = static_cast<size_t>(d.rows * d.width);

    // The board lines' main items and sub items, in file order; the cell lines win over the rows
    // and stamps, and a later row or stamp over an earlier one.
    std::vector<std::optional<Placed>> placed(area);
    std::vector<SubAdd> subs;
    for (size_t order = 0; order < d.ops.size(); ++order) {
        const BoardOp& op = d.ops[order];
        auto apply = [&](int c, int r, bool exact) {
            if (KindLayer(op.stack[0]) > 0) {
                subs.push_back({c, r, op.stack, op.line, exact, order});
                return;
            }
            std::optional<Placed>& p = placed[at(c, r)];
            if (p && p->exact) {
                if (!exact) return;
                if (p->stack[0] != ItemType::None && op.stack[0] != ItemType::None)
                    err(op.line, Fmt("two main items in cell {0}: {1} (line {2}) and {3}", Where(c, r), StackName(p->stack), p->line, StackName(op.stack)));
                else
                    err(op.line, Fmt("cell {0} is given twice (first on line {1})", Where(c, r), p->line));
                return;
            }
            p = Placed{op.stack, op.line, exact};
        };
        switch (op.what) {
        case BoardOp::What::Cell:
            for (auto [c, r] : op.cells) {
                if (!inBoard(c, r)) {
                    err(op.line, outside(c, r));
                    break;
                }
                apply(c, r, true);
            }
            break;
        case BoardOp::What::Row:
            for (int r : op.rows) {
                if (r >= d.rows) {
                    err(op.line, Fmt("row {0} is outside the board: its rows are 0..{1}", r, d.rows - 1));
                    break;
                }
                for (int c = 0; c < rowLen(r); ++c) apply(c, r, false);
            }
            break;
        case BoardOp::What::Stamp:
            for (int r = 0; r < d.rows; ++r)
                for (int c = 0; c < rowLen(r); ++c)
                    if (InShape(op.shape, Spot{c, r, c + (IsShortRow(r, d.parity) ? 0.5 : 0.0), r}, d.width, d.rows)) apply(c, r, false);
            break;
        case BoardOp::What::Noise: break;  // drawn over the filled cells below
        }
    }
    auto placedMain = [&](size_t i) { return placed[i] && placed[i]->stack[0] != ItemType::None; };
    auto emptied = [&](size_t i) { return placed[i] && placed[i]->stack[0] == ItemType::None; };

    // The shape's cells; a cell emptied by a board line is none of them.
    std::vector<Spot> spots;
    std::vector<int> index(area, -1);
    std::vector<int> all;  // cell order -> spot or -1
    for (int r = 0; r < d.rows; ++r) {
        for (int c = 0; c < rowLen(r); ++c) {
            Spot s{c, r, c + (IsShortRow(r, d.parity) ? 0.5 : 0.0), r - band};
            bool on = !emptied(at(c, r)) && (r < band || InShape(d.shape, s, d.width, shapeRows));
            if (on) {
                index[at(c, r)] = static_cast<int>(spots.size());
                all.push_back(static_cast<int>(spots.size()));
                spots.push_back(s);
            } else {
                all.push_back(-1);
            }
        }
    }
    // The cells the placed main items take, footprints included.
    std::vector<bool> solid(area, false);
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < rowLen(r); ++c)
            if (placedMain(at(c, r)))
                for (auto [fc, fr] : Footprint(KindShape(placed[at(c, r)]->stack[0]), c, r, d.parity))
                    if (inBoard(fc, fr)) solid[at(fc, fr)] = true;
    // Every bubble must hang from the top row (or from a rotating board's hub), or the level
    // would start by dropping it: cells of a shape that hang from nothing are left out. Placed
    // items stay where the design puts them and hold what hangs from them.
    {
        std::vector<bool> held(spots.size(), false), heldSolid(area, false);
        std::vector<std::pair<int, int>> stack;
        // A rotating board hangs from its hub alone: its top row holds nothing.
        bool rotating = false;
        for (int r = 0; r < d.rows; ++r)
            for (int c = 0; c < rowLen(r); ++c)
                rotating = rotating || (placedMain(at(c, r)) && placed[at(c, r)]->stack[0] == ItemType::Antenna);
        for (size_t i = 0; i < spots.size(); ++i)
            if (spots[i].r == 0 && !rotating) held[i] = true, stack.push_back({spots[i].c, spots[i].r});
        for (int r = 0; r < d.rows; ++r)
            for (int c = 0; c < rowLen(r); ++c) {
                size_t i = at(c, r);
                bool hub = placedMain(i) && placed[i]->stack[0] == ItemType::Antenna;
                if (solid[i] && ((r == 0 && !rotating) || hub)) heldSolid[i] = true, stack.push_back({c, r});
            }
        std::array<std::pair<int, int>, 6> nb;
        while (!stack.empty()) {
            auto [sc, sr] = stack.back();
            stack.pop_back();
            NeighbourCoords(sc, sr, d.parity, nb);
            for (auto [c, r] : nb) {
                if (!inBoard(c, r)) continue;
                int o = index[at(c, r)];
                if (o >= 0 && !held[o]) held[o] = true, stack.push_back({c, r});
                if (solid[at(c, r)] && !heldSolid[at(c, r)]) heldSolid[at(c, r)] = true, stack.push_back({c, r});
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
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < rowLen(r); ++c)
            if (solid[at(c, r)]) usedRows = std::max(usedRows, r + 1);
    if (usedRows == 0) {
        err(d.line, Fmt("level {0}: the board is empty", d.number));
        return false;
    }
    Design trimmed = d;
    trimmed.rows = usedRows;
    std::vector<int> groups = FillGroups(trimmed, spots, index, n);

    // What the fill puts on each of the shape's cells, then the sprinkles.
    std::vector<Stack> spotStack(spots.size());
    std::vector<int> spotLine(spots.size(), d.Line(d.palette.empty() ? "fill" : "palette"));
    for (size_t i = 0; i < spots.size(); ++i) {
        int g = groups[i];
        if (!d.palette.empty()) spotStack[i] = d.palette[static_cast<size_t>(g)];
        else spotStack[i] = {static_cast<ItemType>(d.fixed ? d.colors[static_cast<size_t>(g)] : static_cast<int>(ItemType::BubbleRandom1) + g)};
    }
    for (size_t order = 0, noiseIndex = 0; order < d.ops.size(); ++order) {
        const BoardOp& op = d.ops[order];
        if (op.what != BoardOp::What::Noise) continue;
        // The first noise line keeps the stream the shipped levels were made with.
        Rng noise(static_cast<uint64_t>(d.number) * 104729u + 3u + noiseIndex++ * 7919u);
        if (op.percent <= 0) continue;
        for (size_t i = 0; i < spots.size(); ++i) {
            if (noise.Range(100) >= op.percent) continue;
            if (KindLayer(op.stack[0]) > 0) {
                // Sprinkles dress the fill's own items, not the ones the design placed.
                if (placedMain(at(spots[i].c, spots[i].r))) continue;
                subs.push_back({spots[i].c, spots[i].r, op.stack, op.line, false, order});
            } else {
                spotStack[i] = op.stack;
                spotLine[i] = op.line;
            }
        }
    }

    // The cells over the design's rows: placed items over the fill.
    std::vector<Stack> cells(area);
    std::vector<int> lineOf(area, d.line);
    std::vector<bool> exactAt(area, false);
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < rowLen(r); ++c) {
            size_t i = at(c, r);
            if (placedMain(i)) {
                cells[i] = placed[i]->stack;
                lineOf[i] = placed[i]->line;
                exactAt[i] = placed[i]->exact;
                if (cells[i].size() > 1 && TraitsOf(cells[i][0]).Group == ItemGroup::Wall) {
                    err(lineOf[i], Fmt("sub item {0} on the rebound wall {1} in cell {2}: a wall carries no sub item",
                                       ToString(cells[i][1]), ToString(cells[i][0]), Where(c, r)));
                    cells[i].resize(1);
                }
            } else if (r < usedRows && index[i] >= 0) {
                cells[i] = spotStack[static_cast<size_t>(index[i])];
                lineOf[i] = spotLine[static_cast<size_t>(index[i])];
            }
        }
    // Items that cover more than their cell are stored once, in their anchor cell; the other cells
    // of the footprint stay empty.
    std::vector<int> anchor(area, -1);
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < rowLen(r); ++c) {
            size_t i = at(c, r);
            if (cells[i].empty() || KindShape(cells[i][0]) == ItemShape::Cell) continue;
            const char* kind = ToString(cells[i][0]);
            auto fp = Footprint(KindShape(cells[i][0]), c, r, d.parity);
            for (size_t k = 1; k < fp.size(); ++k) {
                auto [fc, fr] = fp[k];
                if (!inBoard(fc, fr)) {
                    err(lineOf[i], Fmt("{0} at {1} needs the cell {2}, which is outside the board", kind, Where(c, r), Where(fc, fr)));
                    break;
                }
                size_t o = at(fc, fr);
                if (anchor[o] >= 0) {
                    int ac = static_cast<int>(anchor[o] % d.width), ar = static_cast<int>(anchor[o] / d.width);
                    err(lineOf[i], Fmt("two main items in cell {0}: {1} at {2} and {3} at {4} both cover it", Where(fc, fr),
                                       ToString(cells[static_cast<size_t>(anchor[o])][0]), Where(ac, ar), kind, Where(c, r)));
                    continue;
                }
                if (!cells[o].empty() && (exactAt[o] || KindShape(cells[o][0]) != ItemShape::Cell)) {
                    err(lineOf[i], Fmt("two main items in cell {0}: {1} at {2} covers it and {3} (line {4}) stands there", Where(fc, fr),
                                       kind, Where(c, r), ToString(cells[o][0]), lineOf[o]));
                    continue;
                }
                cells[o].clear();
                anchor[o] = static_cast<int>(i);
            }
        }
    // Sub items onto their main items, in file order.
    std::vector<int> chainLine(area, 0);  // the line that put a chain piece on the cell
    std::stable_sort(subs.begin(), subs.end(), [](const SubAdd& x, const SubAdd& y) { return x.order < y.order; });
    for (const SubAdd& s : subs) {
        size_t i = at(s.c, s.r);
        for (ItemType kind : s.kinds) {
            if (cells[i].empty()) {
                if (s.exact) err(s.line, Fmt("sub item {0} on an empty cell {1}", ToString(kind), Where(s.c, s.r)));
                break;
            }
            if (TraitsOf(cells[i][0]).Group == ItemGroup::Wall) {
                if (s.exact)
                    err(s.line, Fmt("sub item {0} on the rebound wall {1} in cell {2}: a wall carries no sub item", ToString(kind),
                                    ToString(cells[i][0]), Where(s.c, s.r)));
                break;
            }
            auto same = std::find_if(cells[i].begin() + 1, cells[i].end(), [&](ItemType k) { return KindLayer(k) == KindLayer(kind); });
            if (same != cells[i].end()) {
                if (s.exact)
                    err(s.line, Fmt("two sub items of layer {0} in cell {1}: {2} and {3}", KindLayer(kind), Where(s.c, s.r), ToString(*same), ToString(kind)));
                continue;
            }
            auto pos = std::find_if(cells[i].begin() + 1, cells[i].end(), [&](ItemType k) { return KindLayer(k) > KindLayer(kind); });
            cells[i].insert(pos, kind);
            if (TraitsOf(kind).Chain != ChainPart::None) chainLine[i] = s.line;
        }
    }
    // The board's rows: down to the last row that holds or covers anything.
    int H = 0;
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < rowLen(r); ++c)
            if (!cells[at(c, r)].empty() || anchor[at(c, r)] >= 0) H = r + 1;

    // The mode: the record says it through the time, the goal and the hub.
    const CollectType goal = d.goal.value_or(d.mode == LevelMode::Ghost ? CollectType::Alien : CollectType::Bubble);
    std::vector<Signal> signals;
    if (d.time > 0) signals.push_back({LevelMode::Drill, d.Line("time"), "time"});
    if (goal == CollectType::Alien) signals.push_back({LevelMode::Ghost, d.Line(d.goal ? "goal" : "mode"), "the Alien goal"});
    std::vector<std::pair<int, int>> hubs;
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < rowLen(r); ++c)
            for (ItemType k : cells[at(c, r)])
                if (k == ItemType::Antenna) hubs.push_back({c, r});
    if (!hubs.empty()) {
        auto [c, r] = hubs[0];
        signals.push_back({LevelMode::Rotate, lineOf[at(c, r)], Fmt("the Antenna at {0}", Where(c, r))});
        if (hubs.size() > 1)
            err(lineOf[at(hubs[1].first, hubs[1].second)],
                Fmt("a second Antenna at {0}: a rotating board turns about one hub (the first is at {1})", Where(hubs[1].first, hubs[1].second), Where(c, r)));
    }
    if (signals.size() > 1)
        err(signals[1].line, Fmt("level {0}: {1} makes a {2} level, but {3} (line {4}) makes a {5} level", d.number, signals[1].what,
                                 ToString(signals[1].mode), signals[0].what, signals[0].line, ToString(signals[0].mode)));
    const LevelMode derived = signals.empty() ? LevelMode::Scroll : signals[0].mode;
    if (d.mode && *d.mode != derived && signals.size() <= 1) {
        const int line = d.Line("mode");
        if (!signals.empty())
            err(line, Fmt("mode {0}, but {1} (line {2}) makes a {3} level", ToString(*d.mode), signals[0].what, signals[0].line, ToString(derived)));
        else if (*d.mode == LevelMode::Drill)
            err(line, "mode Drill needs time S, the seconds the level runs");
        else if (*d.mode == LevelMode::Rotate)
            err(line, "mode Rotate needs an Antenna on the board, the hub it turns about");
        else if (*d.mode == LevelMode::Ghost)
            err(line, Fmt("mode Ghost needs the Alien goal, not {0} (line {1})", ToString(goal), d.Line("goal")));
    }

    // The goal as the match counts it at the start.
    int count = 0;
    if (goal == CollectType::Alien) {
        count = H;
    } else {
        for (const Stack& s : cells)
            for (ItemType k : s)
                if (CollectTypeOf(k) == goal && TraitsOf(k).CountsOnBoard) ++count;
        // A goal level without its items would be won at the first shot (a gold level too: it
        // is won once no gold is left). The Gold goal itself still counts up from 0.
        if (count == 0) err(d.Line("goal"), Fmt("goal {0}: no item on the board counts for it", ToString(goal)));
        if (goal == CollectType::Gold) count = 0;
    }
    if (d.goalCount) {
        if (goal == CollectType::Gold) err(d.Line("goal"), "the Gold goal counts up from 0: give it no count");
        else if (goal == CollectType::Alien && *d.goalCount != count)
            err(d.Line("goal"), Fmt("goal Alien {0}, but the alien climbs the board's {1} rows", *d.goalCount, count));
        else if (goal != CollectType::Alien && *d.goalCount != count)
            err(d.Line("goal"), Fmt("goal {0} {1}, but the board holds {2}", ToString(goal), *d.goalCount, count));
    }
    CheckChains(d, cells, chainLine, lineOf, H, err);
    CheckWheels(d, cells, anchor, lineOf, H, err);
    if (errors.size() > errorsBefore) return false;

    b = Built{};
    LevelData& L = b.level;
    L.Name = Fmt("{0:D4}_v{1:D2}_{2}", d.number, d.version, d.author);
    L.Move = d.time > 0 ? -d.time : d.moves;
    L.CollectType = goal;
    L.MaxScore = d.maxScore;
    L.Difficulty = d.difficulty;
    L.DifficultyRate = d.rate;
    L.Guide = d.guide;
    ShootWeightConfig def;
    for (size_t i = 0; i < d.colors.size(); ++i) def.Weights.push_back({static_cast<ItemType>(d.colors[i]), d.weights[i]});
    L.Config.push_back(def);
    for (const auto& [serial, table] : d.script) L.Config.push_back({serial, table});
    GridData grid;
    grid.W = d.width;
    grid.H = H;
    grid.Parity = d.parity;
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < rowLen(r); ++c) {
            size_t i = at(c, r);
            grid.Cells.push_back(CellData{cells[i]});
            b.kinds.push_back(cells[i].empty() ? 0 : static_cast<int>(cells[i][0]));
            b.anchor.push_back(-1);
            if (anchor[i] >= 0) {
                // Renumber the anchor from the design's cell key to the cell order.
                int ac = anchor[i] % d.width, ar = anchor[i] / d.width;
                int ordinal = 0;
                for (int rr = 0; rr < ar; ++rr) ordinal += rowLen(rr);
                b.anchor.back() = ordinal + ac;
            }
        }
    L.Grid = grid;
    L.PocketConfig = d.pockets.value_or(std::vector<int>(7, 1));
    b.mode = LevelModeOf(L);
    b.goalCount = count;
    b.plain = b.mode == LevelMode::Scroll && goal == CollectType::Bubble;
    for (const CellData& cell : grid.Cells)
        for (ItemType k : cell.I)
            if (!IsPlainBubble(k) && !(k >= ItemType::BubbleRandom && k <= ItemType::BubbleRandom7)) b.plain = false;
    for (const ShootWeightConfig& c : L.Config)
        for (const ShootWeight& w : c.Weights)
            if (!IsPlainBubble(w.T)) b.plain = false;
    return true;
}

LevelSet LoadDesign(std::string_view text) {
    LevelSet set;
    set.designs = ParseDesigns(text, set.errors);
    if (!set.errors.empty()) return set;
    for (const Design& d : set.designs) {
        Built b;
        BuildLevel(d, b, set.errors);
        set.built.push_back(std::move(b));
    }
    if (!set.errors.empty()) set.built.clear();
    return set;
}

RandomSeedData SeedPolicy(const std::vector<Design>& designs) {
    std::vector<std::string> countries = {RandomSeedCountryData::kOther};
    for (const Design& d : designs)
        for (const SeedList& s : d.seeds)
            if (std::find(countries.begin(), countries.end(), s.country) == countries.end()) countries.push_back(s.country);
    RandomSeedData policy;
    for (const std::string& country : countries) {
        RandomSeedCountryData entry{country, {}};
        for (const Design& d : designs) {
            RandomSeedLevelData level{d.number, {}};
            for (const SeedList& s : d.seeds)
                if (s.country == country) level.data.push_back({s.times, s.seeds});
            if (!level.data.empty()) entry.data.push_back(std::move(level));
        }
        policy.country.push_back(std::move(entry));
    }
    return policy;
}

std::map<std::string, std::string> FixtureFiles(const LevelSet& set, int firstId) {
    std::map<std::string, std::string> files;
    for (size_t i = 0; i < set.built.size(); ++i) {
        const int id = firstId + static_cast<int>(i);
        LevelData level = set.built[i].level;
        level.Name = Fmt("{0:D4}_v{1:D2}_{2}", id, set.designs[i].version, set.designs[i].author);
        files[LevelFiles::LevelFileName(id, LevelFiles::Naming::Desktop)] = LevelJson::Write(level) + "\n";
    }
    return files;
}

}  // namespace levelgen
