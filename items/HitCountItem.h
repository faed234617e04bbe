#pragma once
#include "board/Item.h"
#include "core/ResIds.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class SpriteRenderer;
}

// The base of items that survive a number of hits: full when shown, one hit less per damage,
// gone at zero.
class HitCountItem : public Item {
public:
    void Show() override;
    // Takes n hits (never below zero): eliminated at zero, else told of the hit and redrawn.
    void Damage(int n);
    int HitsLeft() const { return _hits; }

    // A hit that left the item alive, with the count before it.
    virtual void OnDamaged(int previousHits) {}
    virtual int GetMaxHits() const { return 0; }

protected:
    int _hits = 0;
};

// Ice over a bubble's place: a shot landing beside it cracks it (and is consumed a frame
// later); any blast breaks it whole.
class IceBubble1Item : public HitCountItem {
public:
    ItemType GetItemType() const override { return ItemType::IceBubble1; }
    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    void RefreshView() override;
    void OnDamaged(int previousHits) override;
    int GetMaxHits() const override { return 1; }

    void Crack(Item* shot);

protected:
    eng::Ref<eng::SpriteRenderer> _sprite;

private:
    static eng::Routine _crackRoutine(ItemToken ice, ItemToken shot);
};

class IceBubble2Item : public IceBubble1Item {
public:
    ItemType GetItemType() const override { return ItemType::IceBubble2; }
    int GetMaxHits() const override { return 2; }
};

// An iron ball: shots and matches leave it alone, each blast dents it; two blasts remove it.
class IronBallItem : public HitCountItem {
public:
    ItemType GetItemType() const override { return ItemType::IronBall; }
    void CreateView() override;
    bool OnBlast() override;
    void RefreshView() override;
    void OnDamaged(int previousHits) override;
    int GetMaxHits() const override { return 2; }

protected:
    eng::Ref<eng::SpriteRenderer> _sprite;
};
