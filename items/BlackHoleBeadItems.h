#pragma once
#include "board/Item.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "items/BoosterItems.h"

class BubbleCell;

// The black hole: a coloured bubble landing beside it shrinks into it and is gone, counted for
// a bubble goal but scoring nothing. Nothing removes the hole but a fall.
class BlackHoleItem : public Item {
public:
    static constexpr float kSwallowTime = 0.23f;

    ItemType GetItemType() const override { return ItemType::BlackHole; }
    void CreateView() override;
    void Show() override;
    bool OnNeighbourAttached(Item* shot) override;

    // The swirl under "show", lent for good.
    ParticleObject* IdleEffect() const { return _idleEffect.Get(); }

private:
    static eng::Routine _swallowRoutine(ItemToken self, ItemToken shot);

    eng::Ref<eng::Node> _sprite;  // "show/sp"
    LentEffect _idleEffect;
};

// The bead: a shot landing beside it, or a blast, bursts it into projectiles that fly to random
// occupied cells and blast them.
class BeadItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::Bead; }
    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    virtual int GetShotCount() const { return 3; }

    // Throws the projectiles from the bead's cell; the shot (held by its token, empty for a
    // blast) goes a frame later if it is still on the board.
    void Burst(ItemToken shot);
    // A projectile's target: an occupied cell that is not busy and not an anchor.
    static bool IsTarget(BubbleCell* cell);

private:
    static eng::Routine _burstRoutine(ItemToken self, ItemToken shot);
};
