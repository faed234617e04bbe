#pragma once
#include "board/Item.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "items/HitCountItem.h"

class BubbleCell;

// A light cover: it passes every event, and leaves when a shot lands beside its bubble or a
// coloured bubble beside it pops. It never shields its bubble.
class GroveItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::Grove; }
    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnNeighbourEliminated() override;
    // Always recycled; the rustle only when it is cleared, not when it falls.
    void Eliminate(bool isDrop, bool recycle) override;
};

// Binds its bubble: hits and blasts break the rope instead of reaching the bubble; a landing
// shot breaks it only on a touch-activated host, a near match only on a clone.
class RopeItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::Rope; }
    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnNearMatch(BubbleColor color) override;
    bool OnHit(BubbleColor color) override;
    bool OnBlast() override;
    void Eliminate(bool isDrop, bool recycle) override;
};

// The octopus: two hits, shields its bubble from everything. A shot beside its bubble or an
// effect on its cell hurts it; a hurt octopus jumps, as ink, onto a free coloured bubble.
class MudItem : public HitCountItem {
public:
    static constexpr float kHurtWaitSeconds = 0.25f;
    static constexpr float kJumpUnitsPerSecond = 8.0f;

    ItemType GetItemType() const override { return ItemType::Mud; }
    void CreateView() override;
    void Show() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnHit(BubbleColor color) override;
    bool OnBlast() override;

    int GetMaxHits() const override { return 2; }
    // A coloured bubble without sub items, in a free cell other than `from`.
    static bool CanJumpTo(BubbleCell* cell, BubbleCell* from);
    // The ink is shown (after the first hurt) or the octopus.
    bool ShowsInk() const;

    void _hurt();

protected:
    eng::Ref<eng::Node> _ink;
    eng::Ref<eng::Node> _octopus;
    eng::Ref<eng::Node> _flyEffect;

private:
    static eng::Routine _jumpRoutine(ItemToken mud, BubbleCell* from);
};
