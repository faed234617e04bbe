// The kind facts the design language checks placements with: names, cell layers, footprints.
#include <array>

#include "tools/levelgen/LevelDesign.h"
#include "tools/levelgen/LevelGeometry.h"

namespace levelgen {

namespace {

struct ColorName {
    const char* name;
    ItemType kind;
};
constexpr ColorName kColorNames[] = {
    {"red", ItemType::BubbleRed},     {"yellow", ItemType::BubbleYellow}, {"blue", ItemType::BubbleBlue},
    {"green", ItemType::BubbleGreen}, {"purple", ItemType::BubblePurple}, {"pink", ItemType::BubblePink},
    {"cyan", ItemType::BubbleCyan},
};

struct LayerRow {
    ItemType kind;
    int layer;
};
// Sub items, by the layer they take on their main item; every other kind is a main item.
constexpr LayerRow kSubItems[] = {
    {ItemType::Lighting, 1},        {ItemType::LightingColor, 1},   {ItemType::Rope, 2},
    {ItemType::Grove, 2},           {ItemType::Mud, 2},             {ItemType::Monkey, 2},
    {ItemType::PiranhaOpen, 2},     {ItemType::PiranhaClose, 2},    {ItemType::LadyBug, 3},
    {ItemType::Spider, 3},          {ItemType::BigWeb, 3},          {ItemType::Chain, 4},
    {ItemType::ChainLock, 4},       {ItemType::ChainNormal, 4},     {ItemType::ChainLockNormal, 4},
    {ItemType::ChainLTRD, 4},       {ItemType::ChainLDRT, 4},       {ItemType::ChainNormalLTRD, 4},
    {ItemType::ChainNormalLDRT, 4}, {ItemType::Alien, 4},
};

struct ShapeRow {
    ItemType kind;
    ItemShape shape;
};
// Main items that cover more than their own cell.
constexpr ShapeRow kShapes[] = {
    {ItemType::ParrotCircle, ItemShape::Circle}, {ItemType::ParrotDiamond, ItemShape::Diamond},
    {ItemType::ParrotTriangle, ItemShape::Triangle}, {ItemType::Slate, ItemShape::Line},
    {ItemType::Slate1, ItemShape::Line1},           {ItemType::Slate2, ItemShape::Line2},
};

}  // namespace

bool ParseKind(std::string_view name, ItemType& out) {
    for (const ColorName& c : kColorNames)
        if (name == c.name) {
            out = c.kind;
            return true;
        }
    return TryParse(name, out);
}

int KindLayer(ItemType kind) {
    for (const LayerRow& row : kSubItems)
        if (row.kind == kind) return row.layer;
    return 0;
}

ItemShape KindShape(ItemType kind) {
    for (const ShapeRow& row : kShapes)
        if (row.kind == kind) return row.shape;
    return ItemShape::Cell;
}

std::vector<std::pair<int, int>> Footprint(ItemShape shape, int c, int r, bool parity) {
    // Neighbours in HexDir order: LeftUp 0, RightUp 1, Right 2, RightDown 3, LeftDown 4, Left 5.
    std::array<std::pair<int, int>, 6> nb;
    NeighbourCoords(c, r, parity, nb);
    std::vector<std::pair<int, int>> out = {{c, r}};
    switch (shape) {
    case ItemShape::Cell: break;
    case ItemShape::Triangle: out.insert(out.end(), {nb[4], nb[3]}); break;
    case ItemShape::Diamond: {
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
