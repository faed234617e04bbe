// The kind facts the design language checks placements with: names, cell layers, footprints.
#include <array>

#include "board/ItemTraits.h"
#include "tools/levelgen/LevelDesign.h"
#include "tools/levelgen/LevelGeometry.h"

namespace levelgen {

namespace {

// A colour word and the plain bubble it stands for.
struct ColorName {
    const char* name;
    ItemType kind;
};
constexpr ColorName kColorNames[] = {
    {"red", ItemType::BubbleRed},     {"yellow", ItemType::BubbleYellow}, {"blue", ItemType::BubbleBlue},
    {"green", ItemType::BubbleGreen}, {"purple", ItemType::BubblePurple}, {"pink", ItemType::BubblePink},
    {"cyan", ItemType::BubbleCyan},
};

}  // namespace

// The colour words are tried first and must match exactly, in lower case; any other name is left
// to TryParse, whose result is returned.
bool ParseKind(std::string_view name, ItemType& out) {
    for (const ColorName& c : kColorNames)
        if (name == c.name) {
            out = c.kind;
            return true;
        }
    return TryParse(name, out);
}

int KindLayer(ItemType kind) { return TraitsOf(kind).Layer; }

ItemShape KindShape(ItemType kind) { return TraitsOf(kind).Shape; }

// Nothing is clipped to the board: a Circle at (0, 0) of a long row includes (-1, -1), so bounds
// have to be checked on the result.
std::vector<std::pair<int, int>> Footprint(ItemShape shape, int c, int r, bool parity) {
    // Neighbours in HexDir order: LeftUp 0, RightUp 1, Right 2, RightDown 3, LeftDown 4, Left 5.
    std::array<std::pair<int, int>, 6> nb;
    NeighbourCoords(c, r, parity, nb);
    std::vector<std::pair<int, int>> out = {{c, r}};
    switch (shape) {
    case ItemShape::Cell: break;
    case ItemShape::Triangle: out.insert(out.end(), {nb[4], nb[3]}); break;
    case ItemShape::Diamond: {
        // The fourth cell lies two rows under the anchor, so it is found as the RightDown
        // neighbour of the LeftDown cell. From (4, 2) on a long row with a short row below:
        // LeftDown is (3, 3), its RightDown (4, 4).
        std::array<std::pair<int, int>, 6> below;
        NeighbourCoords(nb[4].first, nb[4].second, parity, below);
        out.insert(out.end(), {nb[4], below[3], nb[3]});
        break;
    }
    case ItemShape::Circle: out.insert(out.end(), nb.begin(), nb.end()); break;
    case ItemShape::Line: out.insert(out.end(), {nb[5], nb[2]}); break;
    case ItemShape::Line1: out.insert(out.end(), {nb[4], nb[1]}); break;
    case ItemShape::Line2: out.insert(out.end(), {nb[0], nb[3]}); break;
    }
    return out;
}

}  // namespace levelgen
