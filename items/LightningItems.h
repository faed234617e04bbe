#pragma once
#include <memory>

#include "board/CellUse.h"
#include "board/EffectUse.h"
#include "board/Item.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class BubbleCell;
class CellGroup;

// The lightning family: lights that fly to random coloured bubbles.
//
// Every firing keeps its fireflies, targets and the count of fireflies still on their way in
// its own routine: the item is recycled at once (the firefly with its host, the booster by
// itself), and the pool may hand the same object out again while the first firing still runs.
// The fire routine holds one count of the board lock until its last firefly has found its
// group; each flight holds one more until its group is hit.

// The firefly: a sub item of a coloured bubble. When its host pops or is blasted one firefly
// flies to a random coloured bubble and pops that bubble's whole colour group.
class LightingItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::Lighting; }
    void CreateView() override;
    void Show() override;
    bool OnHit(BubbleColor color) override;
    bool OnBlast() override;
    virtual int GetFireflyCount() const { return 1; }

    // Fires from the item's cell, or its host's; nothing off the board.
    void Fire();

    // Where firefly k of n waits before it flies: a triangle around the cell for three.
    static eng::Vec2 GetFireflyOffset(int k, int n);
    // A coloured bubble a firefly may pick: not falling, busy or anchored, nothing blocking on
    // it and no sub item but fireflies.
    static bool IsFireflyTarget(BubbleCell* cell);
    // The group of `color` reached from the item (an item's colour or either half counts); the
    // caller releases it. Null without a board.
    static CellGroup* GetColorGroup(Item* item, BubbleColor color);
    static void SetCellsBusy(CellGroup* group, bool busy);

    // The lift of the idle glow and the firefly's own pause before they fly.
    static constexpr float kSpreadSeconds = 0.2f;
    static constexpr float kHoverSeconds = 0.3f;

protected:
    void _loadView(PrefabName view, PrefabName idleEffect);

private:
    static eng::Routine _fireRoutine(CellUse source, int count);
    static eng::Routine _fireflyRoutine(EffectUse firefly, CellUse target, std::shared_ptr<int> pending);
    static eng::Routine _flightRoutine(EffectUse firefly, CellUse target, ItemToken item, CellGroup* group,
                                       BubbleColor color);
};

// The lightning booster: a main item that sends three fireflies when a landing bubble touches
// it or an effect hits it.
class LightingPlusItem : public LightingItem {
public:
    ItemType GetItemType() const override { return ItemType::LightingPlus; }
    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnHit(BubbleColor color) override;
    bool OnBlast() override;
    int GetFireflyCount() const override { return 3; }

    // Fires from its cell and leaves.
    void Fire();

private:
    static eng::Routine _boosterRoutine(ItemToken self);
};

// The coloured lightning: a sub item that, when its host pops or is blasted, sends a light to
// a random coloured bubble without sub items and repaints the coloured bubbles in two rings
// around it in that bubble's colour.
class LightingColorItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::LightingColor; }
    void CreateView() override;
    bool OnHit(BubbleColor color) override;
    bool OnBlast() override;

    void Fire();
    static bool IsTarget(BubbleCell* cell);

    // How long the light gathers over its host before it flies.
    static constexpr float kGatherSeconds = 0.5f;
    static constexpr int kRepaintRings = 2;

private:
    static eng::Routine _fireRoutine(ItemToken self, CellUse host);
};
