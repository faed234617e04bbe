#pragma once
#include "board/Item.h"
#include "core/ResIds.h"
#include "engine/core/Ref.h"
#include "items/BubbleItem.h"

// A bubble that wears the colour of the shooter's bubble ready to fire, so that the shot that
// painted it can match it. A booster in the shooter has no colour: while one is loaded every
// chameleon is colourless and matches nothing. Outside the colour-bubble set. Its view shows
// the chameleon sprite of its colour ("show/sp") and, for a second at each change, the clone
// sparkle under "show/effect".
class ChameleonItem : public BubbleItem, public IShooterBubbleItem {
public:
    static constexpr float kEffectSeconds = 1.0f;

    ItemType GetItemType() const override { return ItemType::Chameleon; }
    BubbleColor GetColor() const override { return _color; }
    // The colour a chameleon of the kind starts with (None for the plain kind).
    virtual BubbleColor GetInitialColor() const;

    void CreateView() override;
    void Show() override;
    void RefreshView() override;
    // Takes the colour of the shooter's current bubble (none given: nothing), with the change
    // sound and the sparkle; nothing when it already wears that colour.
    void OnShooterBubbleChanged(Item* current) override;

    // The chameleon sprite of a colour; the colourless one for None and any other value.
    static SpriteName ChameleonSprite(BubbleColor color);

private:
    static eng::Routine _effectRoutine(ItemToken token);

    BubbleColor _color = BubbleColor::None;
    eng::Ref<eng::Node> _effect;
};

#define BG_CHAMELEON_KIND(Colour)                                                      \
    class Chameleon##Colour##Item final : public ChameleonItem {                       \
    public:                                                                            \
        ItemType GetItemType() const override { return ItemType::Chameleon##Colour; } \
    };

BG_CHAMELEON_KIND(Red)
BG_CHAMELEON_KIND(Yellow)
BG_CHAMELEON_KIND(Blue)
BG_CHAMELEON_KIND(Green)
BG_CHAMELEON_KIND(Purple)
BG_CHAMELEON_KIND(Pink)
BG_CHAMELEON_KIND(Cyan)

#undef BG_CHAMELEON_KIND

// A colourless bubble that copies the colour of the first colour group popping beside it: it
// becomes a plain bubble of that colour (keeping its sub items), which then has to be collected.
// It is never part of a colour group, does not react to hits and reports no goal itself.
class BubbleCloneItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::BubbleClone; }
    void CreateView() override;
    bool OnNearMatch(BubbleColor color) override;
    bool OnBlast() override;
};
