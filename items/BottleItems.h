#pragma once
#include <memory>

#include "board/BubbleColor.h"
#include "board/CellUse.h"
#include "board/EffectUse.h"
#include "board/Item.h"
#include "engine/core/Routine.h"

// The three bottles a level places on the board. Each goes off once, when a landing bubble
// touches it or an effect hits it, and is removed.

// The magic bottle takes a colour (the touching shot's, the shooter's override, else a random
// coloured item's) and throws a projectile at every bubble of that colour, one after the other.
// It leaves its cell at once and holds the board until its last projectile has landed.
class MagicBottleItem : public Item {
public:
    // Projectile k leaves k times this after the first.
    static constexpr float kProjectileInterval = 0.05f;
    // Projectiles fly at this many units a second.
    static constexpr float kProjectileSpeed = 8.0f;

    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    ItemType GetItemType() const override { return ItemType::MagicBottle; }

    void Fire(Item* shot);
    // The colour the bottle throws: see the class comment; None when the board has no colour.
    static BubbleColor PickColor(Item* shot);
    // The projectile of a colour; None for a colour without one.
    static PrefabName GetProjectileEffect(BubbleColor color);

private:
    static eng::Routine _fireRoutine(ItemToken self, ItemToken shot);
    static eng::Routine _projectileRoutine(EffectUse projectile, CellUse target, float delay,
                                           std::shared_ptr<int> inFlight);
};

// The paint bottle repaints the coloured bubbles within two rings of it, one frame after it
// was set off, in the colour of the shot (or the shooter's override, its current bubble, a
// weighted draw of the level's table).
class PaintBottleItem : public Item {
public:
    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    ItemType GetItemType() const override { return ItemType::PaintBottle; }

    void Fire(Item* shot);
    static BubbleColor PickColor(Item* shot);

private:
    static eng::Routine _paintRoutine(ItemToken self, ItemToken shot);
};

// The bubble bottle turns the coloured bubbles within two rings of it into pure bubbles, at once.
// A shot that touched it is still landing (its own landing hook is running): it stays as it is.
class BubbleBottleItem : public Item {
public:
    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    ItemType GetItemType() const override { return ItemType::BubbleBottle; }

    void Fire(Item* shot = nullptr);
};
