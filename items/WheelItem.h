#pragma once
#include <array>
#include <vector>

#include "board/Item.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class BubbleCell;

// An item carried by the wheel and the cell it goes to.
struct ItemAndCellPair {
    ItemToken item;
    BubbleCell* cell = nullptr;
};

// A fixed wheel with a fan of blades: at the end of every turn it carries the items of its six
// neighbour cells one step around itself, clockwise, in half a second. No board event removes
// it; it leaves only by falling with its group.
class WheelItem : public Item, public ITurnEndItem {
public:
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kTurnAngle = -60.0f;

    ItemType GetItemType() const override { return ItemType::Wheel; }
    void OnClear() override;
    void CreateView() override;
    void OnTurnEnd() override;

    // Where the item of neighbour k (HexDir order from LeftUp, 0-based) goes: the next existing
    // neighbour clockwise, or k itself when no other exists.
    static int NextSide(const std::array<bool, 6>& exists, int k);
    // The carried items keep upright while the fan turns under them.
    static void CounterRotate(eng::Node* fans, const std::vector<ItemAndCellPair>& moving);
    eng::Node* Fans() const { return _fans.get(); }

private:
    static eng::Routine _turnRoutine(ItemToken self);

    eng::Ref<eng::Node> _fans;  // "show/sp/fans_pos/fans", pivoting on the wheel's centre
};
