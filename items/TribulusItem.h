#pragma once
#include "board/Item.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class SpriteRenderer;
}

// A spiked ball that swallows a coloured bubble landing beside it while its spikes are out: the
// bubble shrinks away a frame later, counted for a bubble goal but not scored and not matched.
// Blasts, matches and neighbours leave it alone; only a fall removes it.
class IronTribulusItem : public Item {
public:
    static constexpr float kShrinkSeconds = 0.23f;

    ItemType GetItemType() const override { return ItemType::IronTribulus; }
    void CreateView() override;
    // Takes the shot when armed; always absorbs the touch.
    bool OnNeighbourAttached(Item* shot) override;
    // The spikes are out.
    virtual bool IsOpen() const { return true; }

private:
    static eng::Routine _pierceRoutine(ItemToken tribulus, ItemToken shot);
};

// The wooden tribulus draws its spikes in and out on every turn step.
class WoodenTribulusItem : public IronTribulusItem, public ITurnStepItem {
public:
    ItemType GetItemType() const override { return ItemType::WoodenTribulusOpen; }
    void CreateView() override;
    void Show() override;
    void RefreshView() override;
    bool IsOpen() const override { return _open; }
    void OnTurnStep() override;
    // The state it enters the board in.
    virtual bool StartsOpen() const { return true; }

protected:
    bool _open = true;
    eng::Ref<eng::SpriteRenderer> _sprite;
};

class WoodenTribulusCloseItem : public WoodenTribulusItem {
public:
    ItemType GetItemType() const override { return ItemType::WoodenTribulusClose; }
    bool StartsOpen() const override { return false; }
};

// Stone: only effects remove it.
class StoneItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::StoneItem; }
    void CreateView() override;
    bool OnBlast() override;
};

// Rock: nothing but a fall removes it.
class RockItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::Rock; }
    void CreateView() override;
};
