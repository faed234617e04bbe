#pragma once
#include <vector>

#include "board/Item.h"
#include "engine/core/Math.h"

class BubbleCell;

// The colourless bubble that shots fly through: not solid for the aim, it pops as a shot passes
// close by. The shooter asks it which cells a flight passes.
class PureBubbleItem : public Item {
public:
    // A shot passing a pure bubble's centre closer than this pops it.
    static constexpr float kPathReach = 0.58875f;

    ItemType GetItemType() const override { return ItemType::PureBubble; }
    // Solid only while it carries a sub item that blocks events (a chain, mud).
    bool BlocksShot() const override { return HasBlockingSubItem(); }

    // Appends, in board order, every cell holding a pure bubble whose centre lies within
    // kPathReach of a segment of the path, each once; false for a null list or without a board.
    // A path of fewer than two points lists nothing.
    static bool CollectOnPath(std::vector<BubbleCell*>* cells, const std::vector<eng::Vec2>& path);
};
