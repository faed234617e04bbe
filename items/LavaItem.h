#pragma once
#include "board/Item.h"
#include "engine/core/Routine.h"
#include "items/BoosterItems.h"

class CellGroup;
class ParticleObject;

// Lava drips after every shot: a drop falls straight down onto the first row below with an
// occupied cell within reach and blasts the one or two cells there. A blast removes the lava.
class LavaItem : public Item, public ITurnStepItem {
public:
    // Cells of a lower row count when their x lies closer than one pitch to the lava's. The
    // margin keeps rounding from taking in the cells a full pitch away.
    static constexpr float kReach = 0.785f - 0.01f;
    static constexpr float kDropSpeed = 5.0f;

    void CreateView() override;
    void Show() override;
    bool OnBlast() override;
    ItemType GetItemType() const override { return ItemType::Lava; }
    void OnTurnStep() override;

    // The cells the drop from `cell` hits (occupied or not), in row order; the caller releases
    // the group. Empty when no lower row has an occupied cell in reach.
    static CellGroup* FindTargetsBelow(BubbleCell* cell);

private:
    static eng::Routine _dropRoutine(ItemToken lava);

    // The glow under "show", lent by the effect pool for as long as the view lives.
    LentEffect _idleEffect;
};
