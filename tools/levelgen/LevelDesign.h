#pragma once
// The level design language of tools/levels/levels.txt (its header is the reference): reading a
// design file, building each level's record from it, drawing a level in the terminal and the
// files of data/Levels/. Used by build/levelgen and its tests.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/CollectType.h"
#include "board/ItemShape.h"
#include "board/ItemType.h"
#include "board/LevelData.h"
#include "board/LevelDifficulty.h"
#include "board/LevelMode.h"
#include "platform/RandomSeedData.h"

namespace levelgen {

// A mistake in a design: the line it is on and what is wrong.
struct DesignError {
    int line = 0;
    std::string message;
};

// The kinds of one cell as a design writes them ("BubbleRed+Mud+Chain"): a main kind, then its
// sub items in ascending layer; or sub items alone, which go onto the cell's main item; or None
// alone, which leaves the cell empty.
using Stack = std::vector<ItemType>;

// One board line of a design, applied in file order.
struct BoardOp {
    enum class What { Cell, Row, Stamp, Noise };
    What what = What::Cell;
    int line = 0;
    Stack stack;
    std::vector<std::pair<int, int>> cells;  // Cell: (column, row)
    std::vector<int> rows;                   // Row
    std::string shape;                       // Stamp
    int percent = 0;                         // Noise
};

// A seed list of the seed policy: from `times` failures on, the attempts use these seeds.
struct SeedList {
    std::string country = "other";
    int times = 0;
    std::vector<int> seeds;
    int line = 0;
};

struct Design {
    int number = 0;
    int line = 0;
    std::map<std::string, int> keyLine;  // the line of each key the level gives

    int version = 1;
    std::string author = "levelgen";
    std::optional<LevelMode> mode;
    std::optional<CollectType> goal;
    std::optional<int> goalCount;
    int moves = 0;
    int time = 0;  // seconds of a drill level
    int maxScore = 0;
    int rate = 0;
    int guide = 0;
    LevelDifficulty difficulty = LevelDifficulty::Normal;

    std::vector<int> colors;  // the default table's kinds, in this order
    std::vector<int> weights;
    std::vector<std::pair<int, std::vector<ShootWeight>>> script;  // (serial, table)
    std::optional<std::vector<int>> pockets;                       // unset: 1 for each of the seven

    int width = 11;
    int rows = 0;
    bool parity = true;
    std::string shape = "full";
    int band = -1;  // full rows above the shape; -1: the shape's own default
    std::string fill = "vstripes";
    double fillArg = 2;
    bool fixed = false;          // plain colours instead of the random groups
    std::vector<Stack> palette;  // what the fill's groups become, when given
    std::vector<BoardOp> ops;
    std::vector<SeedList> seeds;

    int Line(const std::string& key) const {
        auto it = keyLine.find(key);
        return it == keyLine.end() ? line : it->second;
    }
};

struct Built {
    LevelData level;
    LevelMode mode = LevelMode::Scroll;
    int goalCount = 0;        // what the match counts for the goal at the start
    std::vector<int> kinds;   // main kind per cell in cell order, 0 for empty
    std::vector<int> anchor;  // per cell: the cell whose footprint covers it, or -1
    // Only colours and random bubbles on a Scroll board with the Bubble goal: what the tuning
    // bots can play.
    bool plain = true;
};

struct LevelSet {
    std::vector<Design> designs;
    std::vector<Built> built;
    std::vector<DesignError> errors;  // empty when every level was built
};

// Reads a design text and builds every level of it. Mistakes are collected, one per line at most.
LevelSet LoadDesign(std::string_view text);
// The two steps of LoadDesign: the levels as written, and one level's record.
std::vector<Design> ParseDesigns(std::string_view text, std::vector<DesignError>& errors);
bool BuildLevel(const Design& design, Built& out, std::vector<DesignError>& errors);

// The level drawn for a terminal: its settings, the board with a legend of the kinds, sub items
// marked, the goal, the mode and the pockets.
std::string ShowLevel(const Design& design, const Built& built);

// The seed policy of the designs: one entry per country ("other" first, for every country
// without its own), each with the levels whose first attempts play on fixed seeds. The files
// of data/Levels/ are LevelFiles::SetFiles of the built records and this policy.
RandomSeedData SeedPolicy(const std::vector<Design>& designs);
// A fixture set of level files numbered from firstId (gold levels from 20001, drill levels from
// 30001): each level as the plain desktop file "ktv_<id>.json", named after its id, with no index
// and no seed policy, so that a fixture folder put in the place of "./Levels/" leaves the shipped
// index alone.
std::map<std::string, std::string> FixtureFiles(const LevelSet& set, int firstId);

// The kind a design names: an ItemType name as the game spells it, or a colour (red yellow blue
// green purple pink cyan) for its plain bubble.
bool ParseKind(std::string_view name, ItemType& out);
// The cell layer a kind takes (0 for a main item) and a main item's footprint.
int KindLayer(ItemType kind);
ItemShape KindShape(ItemType kind);
// The cells of a footprint anchored at (c, r), the anchor first.
std::vector<std::pair<int, int>> Footprint(ItemShape shape, int c, int r, bool parity);

// The names of the shapes and fills.
const std::vector<std::string>& ShapeNames();
const std::vector<std::string>& FillNames();

}  // namespace levelgen
