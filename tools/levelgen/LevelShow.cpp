// A level drawn for the terminal: one symbol per main item, its sub items marked beside it.
#include <algorithm>
#include <map>
#include <string>

#include "core/Fmt.h"
#include "tools/levelgen/LevelDesign.h"

namespace levelgen {

namespace {

// Turns a built level into plain text for a terminal: rules and weight tables first, then the
// board row by row, then a legend. ShowLevel appends each section to one string; while it draws
// the cells, Legend hands out symbols and a map collects what each one stands for and how often it
// occurs. The legend can therefore be written only after the whole board. The array below pairs
// with PocketConfig by index, so its order decides which booster name each weight gets.
constexpr ItemType kPocketBoosters[] = {ItemType::BubbleBomb,   ItemType::PropHorizon, ItemType::MagicBottle,
                                        ItemType::PaintBottle,  ItemType::LightingPlus, ItemType::RocketPlus,
                                        ItemType::BubbleDirLeft};

// Symbols by kind: the colours and random bubbles keep theirs; other main items take a capital
// (their initial when it is free), sub items a small letter.
class Legend {
public:
    // A plain bubble's enum value indexes the string directly, so value 1 gives 'R'; values must
    // stay within 0 to 7. The seven numbered random kinds must stay consecutive in the enum to map
    // to '1' through '7'.
    char Main(ItemType kind) {
        if (IsPlainBubble(kind)) return "?RYBGPKC"[static_cast<int>(kind)];
        if (kind >= ItemType::BubbleRandom1 && kind <= ItemType::BubbleRandom7)
            return static_cast<char>('1' + (static_cast<int>(kind) - static_cast<int>(ItemType::BubbleRandom1)));
        if (kind == ItemType::BubbleRandom) return '?';
        return Assign(kind, static_cast<char>(ToString(kind)[0]), "ADEFHIJLMNOQSTUVWXZ#@$%&*!^~<>{}[]|/", "RYBGPKC");
    }
    char Sub(ItemType kind) {
        // The shift to lower case relies on the kind's name starting with a capital letter.
        char initial = static_cast<char>(ToString(kind)[0] - 'A' + 'a');
        return Assign(kind, initial, "abcdefghijklmnopqrstuvwxyz890", "");
    }

private:
    std::map<ItemType, char> _of;
    std::string _taken;

    // A kind keeps the first symbol it is given, so repeated calls agree across the board and
    // legend. The initial wins if it is in the pool and unused; otherwise the first free pool
    // character is taken. A main item starting with 'B' finds that letter reserved and gets 'A',
    // or 'D' if 'A' is gone.
    char Assign(ItemType kind, char initial, const char* pool, const char* reserved) {
        if (auto it = _of.find(kind); it != _of.end()) return it->second;
        auto free = [&](char ch) {
            return std::string(pool).find(ch) != std::string::npos && std::string(reserved).find(ch) == std::string::npos &&
                   _taken.find(ch) == std::string::npos;
        };
        char ch = free(initial) ? initial : 0;
        for (const char* p = pool; !ch && *p; ++p)
            if (free(*p)) ch = *p;
        // With the pool used up, further kinds share this symbol.
        if (!ch) ch = '%';
        _taken += ch;
        return _of[kind] = ch;
    }
};

std::string Table(const std::vector<ShootWeight>& weights) {
    std::string out;
    for (const ShootWeight& w : weights) out += Fmt("{0}{1} {2}", out.empty() ? "" : ", ", ToString(w.T), w.W);
    return out;
}

}  // namespace

std::string ShowLevel(const Design& d, const Built& b) {
    // Grid is dereferenced unchecked, so the level must already have its grid.
    const LevelData& L = b.level;
    const GridData& g = *L.Grid;
    std::string out;
    std::string goal = Fmt("goal {0} {1}", ToString(L.CollectType), b.goalCount);
    if (L.CollectType == CollectType::Alien) goal += " (the rows the alien climbs)";
    if (L.CollectType == CollectType::Gold) goal = "goal Gold (counted up from 0)";
    out += Fmt("level {0} ({1}): mode {2}, {3}\n", d.number, L.Name, ToString(b.mode), goal);
    // A negative Move holds a time limit: -90 prints as "time 90 s".
    out += Fmt("  {0}, MaxScore {1}, difficulty {2}, rate {3}, guide {4}\n",
               L.Move < 0 ? Fmt("time {0} s", -L.Move) : Fmt("moves {0}", L.Move), L.MaxScore, ToString(L.Difficulty),
               L.DifficultyRate, L.Guide);
    out += Fmt("  shooter: {0}\n", L.Config.empty() ? std::string("no table") : Table(L.Config[0].Weights));
    for (size_t i = 1; i < L.Config.size(); ++i)
        out += Fmt("  shooter bubble {0}: {1}\n", L.Config[i].Serial, Table(L.Config[i].Weights));
    int pocketSum = 0;
    // Negative weights count as 0, so they cannot cancel positive ones: -1 and 1 sum to 1 and the
    // table is printed.
    for (int w : L.PocketConfig) pocketSum += std::max(0, w);
    if (pocketSum <= 0) {
        out += "  pockets: an even draw over the seven boosters\n";
    } else {
        std::string p;
        for (size_t i = 0; i < L.PocketConfig.size() && i < std::size(kPocketBoosters); ++i)
            p += Fmt("{0}{1} {2}", p.empty() ? "" : ", ", ToString(kPocketBoosters[i]), L.PocketConfig[i]);
        out += Fmt("  pockets: {0}\n", p);
    }
    for (const SeedList& s : d.seeds) {
        std::string seeds;
        for (int v : s.seeds) seeds += Fmt("{0}{1}", seeds.empty() ? "" : " ", v);
        out += Fmt("  seeds from {0} failures ({1}): {2}\n", s.times, s.country, seeds);
    }
    out += Fmt("  board: {0} wide, {1} rows, parity {2}; shape {3}, fill {4} {5}\n", g.W, g.H, g.Parity ? "true" : "false", d.shape,
               d.fill, FormatNumber(d.fillArg));

    Legend legend;
    std::map<char, std::pair<std::string, int>> keys;  // symbol -> (meaning, count)
    auto note = [&](char ch, std::string meaning) {
        auto& k = keys[ch];
        k.first = std::move(meaning);
        ++k.second;
    };
    // Seven spaces match the row prefix of two spaces, a three-wide row number and two more
    // spaces.
    std::string header = "       ";
    for (int c = 0; c < g.W; ++c) header += Fmt("{0} ", c % 10);
    header.pop_back();
    out += header + "\n";
    std::vector<std::string> stacked;
    size_t at = 0;
    for (int r = 0; r < g.H; ++r) {
        // A short row starts one character further right, half of a two-character cell, which
        // gives the staggered look.
        std::string line = Fmt("  {0,3}  {1}", r, IsShortRow(r, g.Parity) ? " " : "");
        // Cells is flat with no padding for short rows, so the index runs on across rows: after a
        // first row of 11 cells, the second starts at 11.
        for (int c = 0; c < RowCellCount(g.W, r, g.Parity); ++c, ++at) {
            const std::vector<ItemType>& items = g.Cells[at].I;
            char main = '.', mark = ' ';
            if (!items.empty()) {
                main = legend.Main(items[0]);
                note(main, ToString(items[0]));
                for (size_t k = 1; k < items.size(); ++k) {
                    char s = legend.Sub(items[k]);
                    note(s, Fmt("{0} (sub item, layer {1})", ToString(items[k]), KindLayer(items[k])));
                }
                // A single sub item shows its own letter; two or more show '+' and are spelled out
                // below the board as (column, row).
                if (items.size() == 2) mark = legend.Sub(items[1]);
                if (items.size() > 2) {
                    mark = '+';
                    std::string all;
                    for (ItemType k : items) all += (all.empty() ? "" : "+") + std::string(ToString(k));
                    stacked.push_back(Fmt("({0}, {1}) {2}", c, r, all));
                }
            } else if (b.anchor[at] >= 0) {
                // An anchor of 0 or more on an empty cell means that another cell's item covers
                // it.
                main = '=';
            }
            line += main;
            line += mark;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    if (!stacked.empty()) {
        out += "  + several sub items:\n";
        for (const std::string& s : stacked) out += "      " + s + "\n";
    }
    out += "  legend:\n";
    // Capitals and digits (main items) first, then the sub items.
    std::vector<char> order;
    for (auto& [ch, _] : keys) order.push_back(ch);
    // The comparison only separates small letters from the rest; being stable, the sort keeps the
    // map's character order within both groups.
    std::stable_sort(order.begin(), order.end(), [](char a, char b) { return (a >= 'a' && a <= 'z') < (b >= 'a' && b <= 'z'); });
    for (char ch : order) out += Fmt("    {0}  {1,-40} {2,4}\n", std::string(1, ch), keys[ch].first, keys[ch].second);
    // '=' and '.' never pass through note, so their legend lines are added by hand and carry no
    // count.
    bool covered = std::any_of(b.anchor.begin(), b.anchor.end(), [](int a) { return a >= 0; });
    if (covered) out += "    =  covered by the item of a neighbouring cell\n";
    out += "    .  empty\n";
    return out;
}

}  // namespace levelgen
