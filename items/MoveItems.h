#pragma once
#include "board/Item.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
}

// The move items: a bubble worth one move that flips between plus and minus after every shot.
// Touched by a landing bubble or hit by an effect it changes the remaining moves by its current
// value (never below 0; nothing while a recorded game replays) and disappears. AddMove shows
// plus first, SubMove minus.
class AddMoveItem : public Item, public ITurnStepItem {
public:
    void CreateView() override;
    void Show() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    ItemType GetItemType() const override { return ItemType::AddMove; }
    void RefreshView() override;
    virtual int GetStartValue() const { return 1; }
    void OnTurnStep() override;

    void ApplyMoves();
    int Value() const { return _value; }

private:
    // Moves once and leaves; a second trigger of the same use finds it gone.
    void _consume();

    int _value = 1;
    eng::Ref<eng::SpriteRenderer> _sprite;
};

class SubMoveItem : public AddMoveItem {
public:
    ItemType GetItemType() const override { return ItemType::SubMove; }
    int GetStartValue() const override { return -1; }
};
