#pragma once
#include "board/Item.h"
#include "engine/core/Ref.h"
#include "items/BubbleItem.h"

namespace eng {
class SpriteRenderer;
}

// A placeholder of the level files: the factory turns it into a concrete kind when the level
// is built, so on the board it exists only in the level editor, where it shows its question
// mark (numbered for the random groups). No colour, no match, no reaction to any event.
class BubbleRandomItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::BubbleRandom; }
    void CreateView() override;
    void Show() override;
    void RefreshView() override;

    // The question mark of a random kind: plain for BubbleRandom, numbered for its groups.
    static SpriteName KindSprite(ItemType kind);

protected:
    eng::Ref<eng::SpriteRenderer> _sprite;
};

#define BG_RANDOM_GROUP_KIND(N)                                                     \
    class BubbleRandom##N##Item final : public BubbleRandomItem {                   \
    public:                                                                         \
        ItemType GetItemType() const override { return ItemType::BubbleRandom##N; } \
    };

BG_RANDOM_GROUP_KIND(1)
BG_RANDOM_GROUP_KIND(2)
BG_RANDOM_GROUP_KIND(3)
BG_RANDOM_GROUP_KIND(4)
BG_RANDOM_GROUP_KIND(5)
BG_RANDOM_GROUP_KIND(6)
BG_RANDOM_GROUP_KIND(7)

#undef BG_RANDOM_GROUP_KIND

// A coloured bubble that takes another colour after every shot. It announces its next two
// colours (Item::ColorHistory), so that the shooter's colour advisor can plan ahead. Its view
// is the plain sprite of its current colour ("show/sp") and an arrow icon ("show/icon") that
// spins while the colour changes.
class BubbleRandomColorItem : public BubbleItem, public ITurnStepItem {
public:
    static constexpr int kHistorySize = 2;
    // The change: the sprite shrinks to nothing and grows back in the new colour.
    static constexpr float kChangeHalfSeconds = 0.13f;

    ItemType GetItemType() const override { return ItemType::BubbleRandomColor; }
    BubbleColor GetColor() const override { return _color; }
    // The colour a bubble of the kind starts with (None for the uncoloured placeholder).
    virtual BubbleColor GetInitialColor() const;

    void CreateView() override;
    void Show() override;
    // The change sound, then the colour change routine (it holds the board lock for 0.26 s).
    void OnTurnStep() override;

    // The colour after `current`: any other entry of the level's first shooter table, each
    // entry equally likely (weights are not used; a colour listed twice is twice as likely).
    // When `current` is not listed the last entry never follows. None without a table or with
    // an empty one (one error line per match).
    static BubbleColor PickNextColor(BubbleColor current);
    // Tops the announced colours up to kHistorySize, each picked after the one before it.
    void FillColorHistory();

private:
    static eng::Routine _changeRoutine(ItemToken token);
    // The step of the change at u in 0..1: the first half shrinks the sprite and turns the
    // icon to 180 degrees, the second shows the new colour and grows back while the icon turns on.
    void _showChange(float u, bool& refreshed);
    void _resetChangeView();

    BubbleColor _color = BubbleColor::None;
    eng::Ref<eng::Node> _icon;
};

#define BG_RANDOM_COLOR_KIND(Colour)                                                    \
    class BubbleRandom##Colour##Item final : public BubbleRandomColorItem {             \
    public:                                                                             \
        ItemType GetItemType() const override { return ItemType::BubbleRandom##Colour; } \
    };

BG_RANDOM_COLOR_KIND(Red)
BG_RANDOM_COLOR_KIND(Yellow)
BG_RANDOM_COLOR_KIND(Blue)
BG_RANDOM_COLOR_KIND(Green)
BG_RANDOM_COLOR_KIND(Purple)
BG_RANDOM_COLOR_KIND(Pink)
BG_RANDOM_COLOR_KIND(Cyan)

#undef BG_RANDOM_COLOR_KIND
