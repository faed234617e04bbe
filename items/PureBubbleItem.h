#pragma once
#include <vector>

#include "board/Item.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class BubbleCell;

// The colourless bubble that shots fly through: not solid for the aim, it pops as a shot passes
// close by, and when an effect hits it. It holds its neighbours up like any bubble and can carry
// sub items; one that blocks events (a chain, mud) makes it solid. It takes no part in colour
// matches, and its pop is no elimination of the turn. The shooter asks it which cells a flight
// passes.
class PureBubbleItem : public Item, public ITurnStepItem {
public:
    // A shot passing a pure bubble's centre closer than this pops it.
    static constexpr float kPathReach = 0.58875f;

    void CreateView() override;
    void Show() override;
    bool OnBlast() override;
    ItemType GetItemType() const override { return ItemType::PureBubble; }
    // Solid only while it carries a sub item that blocks events.
    bool BlocksShot() const override { return HasBlockingSubItem(); }
    // Sub items may have come or gone during the turn: the cell's collider follows.
    void OnTurnStep() override;

    // Appends, in board order, every cell holding a pure bubble whose centre lies within
    // kPathReach of a segment of the path, each once; false for a null list or without a board.
    // A path of fewer than two points lists nothing.
    static bool CollectOnPath(std::vector<BubbleCell*>* cells, const std::vector<eng::Vec2>& path);

private:
    // A frame after the show, when the level's sub items are on: the collider of its cell.
    static eng::Routine _refreshColliderRoutine(ItemToken self);
};
