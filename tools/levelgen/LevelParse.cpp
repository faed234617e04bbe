// Reading a design file into Design records; every mistake names its line.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

#include "core/Fmt.h"
#include "tools/levelgen/LevelDesign.h"

namespace levelgen {

// Built on the first call and shared afterwards. ShapeName checks both the shape key and stamp
// lines against this list, by exact spelling, and prints it in list order when a name is unknown.
const std::vector<std::string>& ShapeNames() {
    static const std::vector<std::string> names = {"full",  "vee",   "pyramid", "hourglass", "diamond", "heart",
                                                   "ring",  "pillars", "waves", "arches",    "tree",    "cross"};
    return names;
}

const std::vector<std::string>& FillNames() {
    static const std::vector<std::string> names = {"vstripes", "hstripes", "diag",    "antidiag", "checker",
                                                   "rings",    "chevron",  "clusters", "outline"};
    return names;
}

namespace {

// The seven boosters a pocket can yield, in the order of the pocket weights.
constexpr ItemType kPocketBoosters[] = {ItemType::BubbleBomb,   ItemType::PropHorizon, ItemType::MagicBottle,
                                        ItemType::PaintBottle,  ItemType::LightingPlus, ItemType::RocketPlus,
                                        ItemType::BubbleDirLeft};

// A mistake on the current line: thrown inside the parser only, caught per line.
struct LineError {
    // Holds the text only; ParseDesigns adds the line number when it catches the error.
    std::string message;
};

// Being noreturn, it can serve as a guard with no return after it. The throw drops the rest of the
// line, but what a handler has already stored in the Design stays there.
[[noreturn]] void Fail(std::string message) { throw LineError{std::move(message)}; }

// Levenshtein distance, ignoring case, kept in a single row instead of a full table: "ful" to
// "full" is 1, "Red" to "red" is 0.
int EditDistance(std::string_view a, std::string_view b) {
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        // The value up and to the left of the current cell. It has to be saved before row[0] is
        // overwritten for the new row.
        int diag = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            // Still the previous row's value here; it becomes diag for the next column once row[j]
            // is replaced.
            int up = row[j];
            // The casts matter: tolower on a negative char is undefined, and the design text may
            // hold bytes above 127.
            int same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// " (did you mean X?)" when one known name is close to the text.
std::string Suggest(std::string_view text, const std::vector<std::string>& names) {
    std::string best;
    // Larger than any real distance, so the first name is taken at once; with no names it stays,
    // and nothing is suggested.
    int bestDistance = 1 << 30;
    for (const std::string& n : names) {
        int d = EditDistance(text, n);
        // Strictly less, so on a tie the earlier name wins.
        if (d < bestDistance) bestDistance = d, best = n;
    }
    // Two edits are allowed up to 11 characters, then a quarter of the length: 12 characters allow
    // 3. Beyond that a hint would mislead more than help.
    int allowed = std::max(2, static_cast<int>(text.size()) / 4);
    return bestDistance <= allowed ? Fmt(" (did you mean {0}?)", best) : std::string();
}

// Candidates for the "did you mean" hint only; ParseKind decides what is accepted. The short
// colour names are added by hand before the item type names.
const std::vector<std::string>& KindNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out = {"red", "yellow", "blue", "green", "purple", "pink", "cyan"};
        for (const auto& row : ItemTypeNames()) out.emplace_back(row.name);
        return out;
    }();
    return names;
}

// from_chars takes no leading space and no plus sign. A value too large for int sets ec, so it
// gets the same message as text that is no number.
int Number(const std::string& text, const char* what) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses trailing characters: "12x" reads 12 but stops at the x.
    if (ec != std::errc() || end != text.data() + text.size())
        Fail(Fmt("{0}: \"{1}\" is not a whole number", what, text));
    return v;
}

// Both bounds are included. The handlers rely on it to keep zero out where CheckLevel takes zero
// to mean "not given".
int NumberIn(const std::string& text, const char* what, int lo, int hi) {
    int v = Number(text, what);
    if (v < lo || v > hi) Fail(Fmt("{0} {1} is outside {2}..{3}", what, v, lo, hi));
    return v;
}

double Decimal(const std::string& text, const char* what) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", so the finite check is what refuses them.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        Fail(Fmt("{0}: \"{1}\" is not a number", what, text));
    return v;
}

// None gets through, since it stands for an empty cell. Callers that need a real item
// (ShooterKind, Palette, Noise) must refuse it themselves.
ItemType Kind(const std::string& name) {
    ItemType kind = ItemType::None;
    if (!ParseKind(name, kind)) Fail(Fmt("unknown kind \"{0}\"{1}", name, Suggest(name, KindNames())));
    if (kind != ItemType::None && !HasItemClass(kind)) Fail(Fmt("{0} has no item class: it can never be created", name));
    return kind;
}

// A single kind the shooter can produce (the default table, the scripted tables).
ItemType ShooterKind(const std::string& name) {
    ItemType kind = Kind(name);
    if (kind == ItemType::None) Fail("None is no kind the shooter can produce");
    if (KindLayer(kind) > 0) Fail(Fmt("{0} is a sub item: the shooter fires main items only", name));
    return kind;
}

// Empty parts are kept, so "a++b" gives three parts and an empty text gives one empty part. The
// result therefore has at least one element, which ParseStack needs to read stack[0].
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// "BubbleRed+Mud+Chain": a main kind then sub items, or sub items alone, or None alone. The sub
// items come back in ascending layer.
Stack ParseStack(const std::string& text) {
    Stack stack;
    for (const std::string& part : Split(text, '+')) {
        if (part.empty()) Fail(Fmt("\"{0}\" has an empty kind between its +", text));
        stack.push_back(Kind(part));
    }
    if (std::find(stack.begin(), stack.end(), ItemType::None) != stack.end() && stack.size() > 1)
        Fail(Fmt("\"{0}\": None stands alone (an empty cell)", text));
    // The first item decides how the rest is judged: after a main item or a sub item alike, only
    // sub items may follow. It also picks which of the two messages a misplaced main item gets.
    bool subsOnly = KindLayer(stack[0]) > 0;
    for (size_t i = 1; i < stack.size(); ++i) {
        if (KindLayer(stack[i]) == 0) {
            if (subsOnly) Fail(Fmt("\"{0}\": the main item {1} must come first", text, ToString(stack[i])));
            Fail(Fmt("two main items in one cell: {0} and {1}", ToString(stack[0]), ToString(stack[i])));
        }
    }
    // The main item, if there is one, stays in front and out of the sort.
    auto first = stack.begin() + (subsOnly ? 0 : 1);
    // Sorting brings equal layers side by side, so the check below need only compare neighbours.
    // The stable sort keeps equal ones in written order, so the message names them as typed.
    std::stable_sort(first, stack.end(), [](ItemType a, ItemType b) { return KindLayer(a) < KindLayer(b); });
    for (auto it = first; it + 1 < stack.end(); ++it)
        if (KindLayer(*it) == KindLayer(*(it + 1)))
            Fail(Fmt("two sub items of layer {0} in one cell: {1} and {2}", KindLayer(*it), ToString(*it), ToString(*(it + 1))));
    return stack;
}

// Exact match, case included, unlike the comparison behind the hints.
bool IsName(const std::string& name, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Names(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

// Line runs once per non-blank line. It opens a level or passes the words to the handler of their
// key, which fills the last level. Mistakes leave as LineError, so the parser stays usable for the
// next line.
class Parser {
public:
    std::vector<Design> levels;
    // Filled by ParseDesigns from the caught LineErrors, not by the handlers.
    std::vector<DesignError> errors;

    void Line(int line, const std::vector<std::string>& w) {
        // Set before anything can fail or dispatch, because Count, Op and the handlers read the
        // line and its words from these members.
        _line = line;
        _w = &w;
        const std::string& key = w[0];
        if (key == "level") {
            Count(1, 1);
            Design d;
            d.number = Number(w[1], "level");
            d.line = line;
            // Compared before the push changes the size. After levels 1 and 2, "level 4" is
            // reported but still becomes the third entry, so the next number expected is 4.
            const bool inOrder = d.number == static_cast<int>(levels.size()) + 1;
            levels.push_back(d);  // even out of order, so that its keys do not fall to the level before
            if (!inOrder) Fail("levels must be numbered 1, 2, 3 ...");
            return;
        }
        if (levels.empty()) Fail(Fmt("\"{0}\" before the first level", key));
        // This reference into the vector holds for the whole call, as no handler adds a level.
        Design& d = levels.back();
        // Built once and shared by all parsers, hence the Parser passed in at the call. A new key
        // needs an entry here, and one in repeatable below if it may occur more than once.
        static const std::map<std::string, std::function<void(Parser&, Design&)>> handlers = {
            {"version", &Parser::Version},   {"author", &Parser::Author},       {"mode", &Parser::Mode},
            {"goal", &Parser::Goal},         {"moves", &Parser::Moves},         {"time", &Parser::Time},
            {"maxscore", &Parser::MaxScore}, {"rate", &Parser::Rate},           {"guide", &Parser::Guide},
            {"difficulty", &Parser::Difficulty}, {"colors", &Parser::Colors},   {"weights", &Parser::Weights},
            {"script", &Parser::Script},     {"pockets", &Parser::Pockets},     {"rows", &Parser::Rows},
            {"width", &Parser::Width},       {"parity", &Parser::Parity},       {"shape", &Parser::Shape},
            {"band", &Parser::Band},         {"fill", &Parser::Fill},           {"fixed", &Parser::Fixed},
            {"palette", &Parser::Palette},   {"noise", &Parser::Noise},         {"stamp", &Parser::Stamp},
            {"row", &Parser::Row},           {"cell", &Parser::Cell},           {"seeds", &Parser::Seeds},
        };
        auto it = handlers.find(key);
        if (it == handlers.end()) {
            // "level" is handled above and is not in the map, so it is added by hand to be
            // suggested too.
            std::vector<std::string> keys = {"level"};
            for (auto& [k, _] : handlers) keys.push_back(k);
            Fail(Fmt("unknown keyword \"{0}\"{1}", key, Suggest(key, keys)));
        }
        // Board lines and seed lists add up; every other key is given once.
        static const std::set<std::string> repeatable = {"noise", "stamp", "row", "cell", "seeds", "script"};
        if (!repeatable.count(key)) {
            // emplace leaves an existing entry alone, so at->second is the first line. The key is
            // recorded before its handler runs, so a faulty first line counts as given as well.
            auto [at, fresh] = d.keyLine.emplace(key, line);
            if (!fresh) Fail(Fmt("\"{0}\" is given twice in level {1} (first on line {2})", key, d.number, at->second));
        } else {
            // Later lines of the same key change nothing here: the first line is the one kept.
            d.keyLine.emplace(key, line);
        }
        it->second(*this, d);
    }

private:
    int _line = 0;
    // Borrowed from the caller of Line and valid only while that call runs.
    const std::vector<std::string>* _w = nullptr;

    const std::vector<std::string>& W() const { return *_w; }

    // The key takes from `lo` to `hi` values.
    void Count(size_t lo, size_t hi) const {
        // The key itself is not counted. Line gets at least one word, so the subtraction cannot
        // wrap.
        size_t n = W().size() - 1;
        if (n >= lo && n <= hi) return;
        const std::string& key = W()[0];
        if (lo == hi) Fail(Fmt("\"{0}\" takes {1} value{2}, not {3}", key, static_cast<int>(lo), lo == 1 ? "" : "s", static_cast<int>(n)));
        if (n < lo) Fail(Fmt("\"{0}\" needs at least {1} value{2}", key, static_cast<int>(lo), lo == 1 ? "" : "s"));
        Fail(Fmt("\"{0}\" takes at most {1} values, not {2}", key, static_cast<int>(hi), static_cast<int>(n)));
    }

    // The comma makes Count run first, so W()[1] is known to exist when it is read. The other
    // one-line handlers depend on the same order.
    void Version(Design& d) { Count(1, 1), d.version = NumberIn(W()[1], "version", 0, 99); }
    void Author(Design& d) {
        Count(1, 1);
        if (W()[1].find('_') != std::string::npos) Fail("the author's name has no \"_\" (the level name is split at it)");
        d.author = W()[1];
    }
    void Mode(Design& d) {
        Count(1, 1);
        LevelMode m{};
        // Parsed into a local, so a bad mode leaves the design as it was. None does parse as a
        // mode and has to be refused separately.
        if (!TryParse(W()[1], m) || m == LevelMode::None)
            Fail(Fmt("unknown mode \"{0}\": Scroll, Ghost, Rotate or Drill", W()[1]));
        d.mode = m;
    }
    void Goal(Design& d) {
        Count(1, 2);
        CollectType g{};
        std::vector<std::string> goals;
        // Only collect types valued 1 to 10 may be goals. A name can parse and still be outside
        // this list, so the check below needs both tests.
        for (const auto& row : CollectTypeNames())
            if (static_cast<int>(row.value) >= 1 && static_cast<int>(row.value) <= 10) goals.emplace_back(row.name);
        if (!TryParse(W()[1], g) || !IsName(W()[1], goals))
            Fail(Fmt("unknown goal \"{0}\": one of {1}", W()[1], Names(goals)));
        d.goal = g;
        if (W().size() > 2) d.goalCount = NumberIn(W()[2], "goal count", 0, 100000);
    }
    void Moves(Design& d) { Count(1, 1), d.moves = NumberIn(W()[1], "moves", 1, 9998); }
    void Time(Design& d) { Count(1, 1), d.time = NumberIn(W()[1], "time", 1, 3600); }
    void MaxScore(Design& d) { Count(1, 1), d.maxScore = NumberIn(W()[1], "maxscore", 1, 100000000); }
    void Rate(Design& d) { Count(1, 1), d.rate = NumberIn(W()[1], "rate", -100, 100); }
    void Guide(Design& d) { Count(1, 1), d.guide = NumberIn(W()[1], "guide", 0, 50); }
    void Difficulty(Design& d) {
        Count(1, 1);
        if (!TryParse(W()[1], d.difficulty)) Fail("difficulty is Normal, Hard or VeryHard");
    }
    void Colors(Design& d) {
        Count(1, 7);
        for (size_t i = 1; i < W().size(); ++i) d.colors.push_back(static_cast<int>(ShooterKind(W()[i])));
    }
    // Only the range is checked here. The match with colors waits for CheckLevel, since the two
    // keys may come in either order.
    void Weights(Design& d) {
        Count(1, 7);
        for (size_t i = 1; i < W().size(); ++i) d.weights.push_back(NumberIn(W()[i], "weight", 1, 1000000));
    }
    // script 1=red 2=BubbleBomb 3=red:3,blue:1
    void Script(Design& d) {
        Count(1, 1000);
        for (size_t i = 1; i < W().size(); ++i) {
            const std::string& entry = W()[i];
            auto eq = entry.find('=');
            if (eq == std::string::npos) Fail(Fmt("script entry \"{0}\" reads SERIAL=KIND or SERIAL=KIND:W,KIND:W", entry));
            int serial = NumberIn(entry.substr(0, eq), "script serial", 1, 100000);
            // d.script grows with each entry, so this finds repeats within the line as well as on
            // earlier script lines.
            for (auto& [s, _] : d.script)
                if (s == serial) Fail(Fmt("script serial {0} is given twice", serial));
            std::vector<ShootWeight> table;
            for (const std::string& part : Split(entry.substr(eq + 1), ',')) {
                auto colon = part.find(':');
                ShootWeight w;
                w.T = ShooterKind(part.substr(0, colon));
                // A kind without a colon weighs 1. "3=red:3,blue:1" gives serial 3 a table of red
                // 3 and blue 1; "1=red" gives serial 1 red alone.
                w.W = colon == std::string::npos ? 1 : NumberIn(part.substr(colon + 1), "script weight", 1, 1000000);
                table.push_back(w);
            }
            d.script.emplace_back(serial, std::move(table));
        }
    }
    // pockets 1 1 1 1 1 1 1 | pockets RocketPlus=3 BubbleBomb=1 | pockets none
    void Pockets(Design& d) {
        // The first value picks the form: none, by name, or seven plain weights in the order of
        // kPocketBoosters.
        Count(1, 7);
        std::vector<int> weights;
        if (W()[1] == "none") {
            Count(1, 1);
        } else if (W()[1].find('=') != std::string::npos) {
            // Boosters not named keep 0: "RocketPlus=3 BubbleBomb=1" becomes 1 0 0 0 0 3 0.
            weights.assign(7, 0);
            for (size_t i = 1; i < W().size(); ++i) {
                auto eq = W()[i].find('=');
                if (eq == std::string::npos) Fail(Fmt("pocket entry \"{0}\" reads BOOSTER=WEIGHT", W()[i]));
                ItemType kind = Kind(W()[i].substr(0, eq));
                auto at = std::find(std::begin(kPocketBoosters), std::end(kPocketBoosters), kind);
                if (at == std::end(kPocketBoosters))
                    Fail(Fmt("a pocket yields BubbleBomb, PropHorizon, MagicBottle, PaintBottle, LightingPlus, RocketPlus or BubbleDirLeft, not {0}", W()[i].substr(0, eq)));
                weights[static_cast<size_t>(at - std::begin(kPocketBoosters))] = NumberIn(W()[i].substr(eq + 1), "pocket weight", 0, 1000000);
            }
        } else {
            Count(7, 7);
            for (size_t i = 1; i < W().size(); ++i) weights.push_back(NumberIn(W()[i], "pocket weight", 0, 1000000));
        }
        // Stored only once the whole line has read, so a mistake leaves no half-filled weights.
        // For "none" the list is empty.
        d.pockets = weights;
    }
    void Rows(Design& d) { Count(1, 1), d.rows = NumberIn(W()[1], "rows", 1, 500); }
    void Width(Design& d) { Count(1, 1), d.width = NumberIn(W()[1], "width", 3, 30); }
    void Parity(Design& d) {
        Count(1, 1);
        if (W()[1] != "true" && W()[1] != "false") Fail(Fmt("parity is true or false, not \"{0}\"", W()[1]));
        d.parity = W()[1] == "true";
    }
    // Returns the name it checked, so that shape and stamp can validate and assign in one step.
    std::string ShapeName(const std::string& name) const {
        if (!IsName(name, ShapeNames())) Fail(Fmt("unknown shape \"{0}\": one of {1}", name, Names(ShapeNames())));
        return name;
    }
    void Shape(Design& d) { Count(1, 1), d.shape = ShapeName(W()[1]); }
    void Band(Design& d) { Count(1, 1), d.band = NumberIn(W()[1], "band", 0, 500); }
    void Fill(Design& d) {
        Count(1, 2);
        if (!IsName(W()[1], FillNames())) Fail(Fmt("unknown fill \"{0}\": one of {1}", W()[1], Names(FillNames())));
        d.fill = W()[1];
        d.fillArg = W().size() > 2 ? Decimal(W()[2], "fill size") : 1;
        // Decimal has already refused nan, which would slip through both comparisons.
        if (d.fillArg <= 0 || d.fillArg > 100) Fail("fill size is above 0 and at most 100");
    }
    void Fixed(Design& d) { Count(0, 0), d.fixed = true; }
    void Palette(Design& d) {
        Count(1, 20);
        for (size_t i = 1; i < W().size(); ++i) {
            Stack s = ParseStack(W()[i]);
            if (s[0] == ItemType::None || KindLayer(s[0]) > 0)
                Fail(Fmt("palette entry \"{0}\" needs a main item first", W()[i]));
            d.palette.push_back(std::move(s));
        }
    }
    // Starts a board operation with the line it came from. The handlers append these to d.ops,
    // which keeps them in file order.
    BoardOp Op(BoardOp::What what) const {
        BoardOp op;
        op.what = what;
        op.line = _line;
        return op;
    }
    void Noise(Design& d) {
        Count(1, 2);
        BoardOp op = Op(BoardOp::What::Noise);
        op.percent = NumberIn(W()[1], "noise", 0, 100);
        op.stack = W().size() > 2 ? ParseStack(W()[2]) : Stack{ItemType::BubbleRandom};
        // Looking at the first item is enough, as ParseStack lets None through only when it stands
        // alone.
        if (op.stack[0] == ItemType::None) Fail("noise of None: leave cells out with the shape or with cell ... None");
        d.ops.push_back(std::move(op));
    }
    void Stamp(Design& d) {
        Count(2, 2);
        BoardOp op = Op(BoardOp::What::Stamp);
        op.shape = ShapeName(W()[1]);
        op.stack = ParseStack(W()[2]);
        d.ops.push_back(std::move(op));
    }
    // row R [R ...] STACK
    void Row(Design& d) {
        Count(2, 500);
        BoardOp op = Op(BoardOp::What::Row);
        // The last word is the stack, so the loop stops one short of it. Rows count from 0, hence
        // 499 against the 500 that the rows key allows.
        for (size_t i = 1; i + 1 < W().size(); ++i) op.rows.push_back(NumberIn(W()[i], "row", 0, 499));
        op.stack = ParseStack(W().back());
        d.ops.push_back(std::move(op));
    }
    // cell C,R [C,R ...] STACK
    void Cell(Design& d) {
        Count(2, 1000);
        BoardOp op = Op(BoardOp::What::Cell);
        for (size_t i = 1; i + 1 < W().size(); ++i) {
            auto parts = Split(W()[i], ',');
            // Split keeps empty parts, so "3," passes this count and is then refused as a row
            // number.
            if (parts.size() != 2) Fail(Fmt("cell \"{0}\" reads COLUMN,ROW", W()[i]));
            op.cells.emplace_back(NumberIn(parts[0], "column", 0, 99), NumberIn(parts[1], "row", 0, 499));
        }
        op.stack = ParseStack(W().back());
        d.ops.push_back(std::move(op));
    }
    // seeds TIMES SEED [SEED ...] [country CC]
    void Seeds(Design& d) {
        Count(2, 100);
        SeedList list;
        list.line = _line;
        size_t end = W().size();
        // The country pair is optional and read from the end; four words are the least that can
        // hold the key, the failures and the pair.
        if (end >= 4 && W()[end - 2] == "country") {
            list.country = W()[end - 1];
            bool lower = !list.country.empty() && std::all_of(list.country.begin(), list.country.end(), [](char ch) {
                return std::islower(static_cast<unsigned char>(ch));
            });
            if (!lower) Fail(Fmt("country \"{0}\" is a lower-case code (or other)", list.country));
            // Cuts the pair off, so that the loop below does not read it as seeds.
            end -= 2;
        }
        list.times = NumberIn(W()[1], "seeds: failures", 0, 1000);
        // Count cannot catch this case: "seeds 3 country us" has enough words, but with the pair
        // removed end is 2 and no seed is left.
        if (end < 3) Fail("seeds needs the failures and at least one seed");
        for (size_t i = 2; i < end; ++i) list.seeds.push_back(NumberIn(W()[i], "seed", 1, 2147483647));
        // Country and failures together identify a list; the same number of failures may be given
        // again for another country.
        for (const SeedList& s : d.seeds)
            if (s.country == list.country && s.times == list.times)
                Fail(Fmt("seeds from {0} failures for {1} are given twice (first on line {2})", list.times, list.country, s.line));
        d.seeds.push_back(std::move(list));
    }
};

// Checks of a level as a whole, reported on its "level" line or on the key at fault.
void CheckLevel(Design& d, std::vector<DesignError>& errors) {
    // Unlike Fail this does not throw, so one level can collect several messages.
    auto err = [&](int line, std::string message) { errors.push_back({line, Fmt("level {0}: {1}", d.number, message)}); };
    if (d.colors.empty()) err(d.line, "colors is missing (the shooter's default table)");
    // Without weights each colour gets 10, so all are equally likely. This must come before the
    // size check, which would otherwise report the omitted key.
    if (d.weights.empty()) d.weights.assign(d.colors.size(), 10);
    if (d.weights.size() != d.colors.size()) err(d.Line("weights"), "one weight per colour");
    if (d.rows < 1) err(d.line, "rows is missing");
    if (d.time > 0 && d.moves > 0) err(d.Line("time"), "moves and time both given: a Drill level runs on time");
    // With the check above, this asks for exactly one of moves and time. Their handlers accept
    // nothing below 1, so a value above zero means the key was given.
    if (d.time == 0 && d.moves <= 0) err(d.line, "moves is missing (or time, for a Drill level)");
    if (d.maxScore <= 0) err(d.line, "maxscore is missing");
    if (d.fixed && !d.palette.empty()) err(d.Line("fixed"), "fixed and palette both given: the palette says what the fill puts");
}

}  // namespace

// Levels with mistakes are returned too, so the caller must look at errors before using them. Line
// mistakes are added first and whole-level ones after, so the list is not sorted by line.
std::vector<Design> ParseDesigns(std::string_view text, std::vector<DesignError>& errors) {
    Parser p;
    std::istringstream in{std::string(text)};
    std::string raw;
    int line = 0;
    // Indices into p.levels of the levels that had a bad line.
    std::set<size_t> faulty;
    while (std::getline(in, raw)) {
        ++line;
        // A # starts a comment anywhere, even inside a word. Lines left empty were already counted
        // above, so the numbers still match the file.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream ss(raw);
        std::vector<std::string> w;
        for (std::string t; ss >> t;) w.push_back(t);
        if (w.empty()) continue;
        // Caught per line, so one mistake does not hide those on later lines.
        try {
            p.Line(line, w);
        } catch (const LineError& e) {
            p.errors.push_back({line, e.message});
            // The last level is the one at fault, including a level line out of order, which was
            // added before it failed. Mistakes before the first level mark none.
            if (!p.levels.empty()) faulty.insert(p.levels.size() - 1);
        }
    }
    errors.insert(errors.end(), p.errors.begin(), p.errors.end());
    if (p.levels.empty() && p.errors.empty()) errors.push_back({0, "the design has no level"});
    // A level with a mistake on one of its lines is not judged as a whole as well.
    for (size_t i = 0; i < p.levels.size(); ++i)
        if (!faulty.count(i)) CheckLevel(p.levels[i], errors);
    // The move is needed: levels is a member of p, not a local variable, so a plain return would
    // copy it.
    return std::move(p.levels);
}

}  // namespace levelgen
