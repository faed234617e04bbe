#pragma once
#include <cstdint>
#include <vector>

#include "board/Item.h"
#include "core/ResIds.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Animated;
}  // namespace eng

class BubbleCell;
class CellGroup;
class ParticleObject;

// An effect lent to an item view for good (its idle glow). The effect pools are dropped when the
// match leaves the game scene, freeing every lent instance with them; the item then takes a new
// one on its next show.
class LentEffect {
public:
    // The effect while its pool lives; null before Take and after the pools were dropped.
    ParticleObject* Get() const;
    // Takes an instance of the effect, parented under `parent` at `at`; an instance taken before
    // and still alive is kept (and moved there).
    ParticleObject* Take(PrefabName id, eng::Node* parent, eng::Vec3 at);
    // The effect on the shooter's particle layer with the orders of its id.
    void ToShooterLayer();
    // The effect on a sorting layer with the orders of its id.
    void ToLayer(int layerId);

private:
    ParticleObject* _effect = nullptr;
    eng::Ref<eng::Node> _root;
    uint64_t _epoch = 0;
    PrefabName _id = PrefabName::None;
};

// The in-level boosters, fired from the shooter in place of a bubble (ShootManager::UseProp
// makes them; the flight places bomb, line and same-colour booster in their landing cell, the
// rocket never lands). They add no score of their own: what they hit reacts itself. Each effect
// is a routine holding the board lock from its first step to its last; the item itself may be
// gone after the first step (the bomb blasts its own cell, the others remove themselves), so a
// routine keeps its lists in its own frame and its item only as a token.

// The bomb: blasts its two rings and its own cell.
class PropBombItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::PropBomb; }
    void CreateView() override;
    void Show() override;
    void OnAttached(eng::Vec2 shotDirection) override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;

    // The blast's cells in blast order (BoosterAreas::CollectBombArea); false for a null list
    // or centre, the list unchanged.
    static bool CollectArea(std::vector<BubbleCell*>* out, BubbleCell* centre);
    // The fuse's idle animation; off also puts the sprite back at its place (the flight).
    void SetIdleAnimation(bool on);
    void Fire();

    // The explosion: shake, sound, effect, every cell of the area blasted in one step (its own
    // cell last, which removes it), the floating drop, and the lock for 0.2 s more.
    static constexpr float kHoldSeconds = 0.2f;

private:
    static eng::Routine _explodeRoutine(ItemToken self);
    // Takes the fuse effect under "show" and finds its animated child.
    void _lightFuse();

    eng::Ref<eng::Node> _sprite;
    LentEffect _idleEffect;
    eng::Ref<eng::Animated> _idleAnimator;
};

// The line: blasts a whole row. Fired from the shooter it clears the row the player aimed at
// (its _rowCell), else its own row. The horizon bubble builds on it.
class PropHorizonItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::PropHorizon; }
    void OnClear() override;
    void CreateView() override;
    void Show() override;
    void OnAttached(eng::Vec2 shotDirection) override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    // Loads its template and finds "show".
    virtual void LoadHorizonView();
    // Its idle glow under "show/effect", on the shooter's particle layer.
    virtual void ShowIdleEffect();

    // Every cell of the cell's row from column 0 up to the first missing one, empty cells
    // included; false for a null list or cell, or a cell off a board.
    static bool CollectRow(std::vector<BubbleCell*>* out, BubbleCell* cell);
    // The line's effect: with a shot (a bubble landing beside it) that shot goes a frame after
    // the line; the row of rowCell, else of the line's own cell, is blasted.
    void Fire(Item* shot, BubbleCell* rowCell);
    // The aimed row's cell, set by the shooter's flight at every launch.
    void SetRowCell(BubbleCell* cell) { _rowCell = cell; }
    BubbleCell* RowCell() const { return _rowCell; }

    static constexpr float kHoldSeconds = 0.4f;

protected:
    BubbleCell* _rowCell = nullptr;
    LentEffect _idleEffect;

private:
    static eng::Routine _lineRoutine(ItemToken self, ItemToken shot, BubbleCell* rowCell);
};

// The same-colour booster: blasts its occupied neighbours and hits every cell connected to
// them by colour with that colour.
class PropSameItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::PropSame; }
    void CreateView() override;
    void Show() override;
    void OnAttached(eng::Vec2 shotDirection) override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnHit(BubbleColor color) override;
    bool OnBlast() override;

    // One pooled group per occupied neighbour (BoosterAreas::CollectColorGroups); the caller
    // releases them. False for a null list or centre, the list unchanged.
    static bool CollectColorGroups(std::vector<CellGroup*>* out, BubbleCell* centre);
    void Fire();

    static constexpr float kHoldSeconds = 0.5f;

private:
    static eng::Routine _sameRoutine(ItemToken self);

    LentEffect _idleEffect;
};

// The rocket: it never lands. The shooter burns a laser along the aim instead and blasts the
// cells of CollectCellsOnPath (ShootManager::_rocketRoutine); the item only stands in the
// shooter, turned towards the aim.
class PropRocketItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::PropRocket; }
    void OnClear() override;
    void CreateView() override;
    void Show() override;

    // Every cell with a main item, row by row from the first visible row, whose centre lies
    // within BoosterAreas::kRocketReach of the line through the two points (beyond both of
    // them too); false for a null list or without a board.
    static bool CollectCellsOnPath(std::vector<BubbleCell*>* out, eng::Vec2 from, eng::Vec2 to);

private:
    eng::Ref<eng::Node> _sprite;
    LentEffect _idleEffect;
};
