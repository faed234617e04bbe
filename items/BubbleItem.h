#pragma once
#include "board/Item.h"
#include "core/ResIds.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
}

// The coloured bubble: the kind the shooter fires and the level files fill the board with.
// Its view is the template KTV_ITEM_BUBBLE; the sprite of "show/sp" shows the colour. The
// seven colour kinds below only name their kind and colour.
class BubbleItem : public Item {
public:
    void CreateView() override;
    void Show() override;
    void RefreshView() override;
    CollectType GetCollectType() const override { return CollectType::Bubble; }
    bool CanBeReplaced() const override { return true; }

    // The sprite of a colour; the "random" sprite for None and anything outside Red..Cyan.
    static SpriteName ColorSprite(BubbleColor color);

protected:
    eng::Ref<eng::SpriteRenderer> _sprite;
};

#define BG_BUBBLE_COLOUR_KIND(Colour)                                                      \
    class Bubble##Colour##Item final : public BubbleItem {                                  \
    public:                                                                                  \
        ItemType GetItemType() const override { return ItemType::Bubble##Colour; }          \
        BubbleColor GetColor() const override { return BubbleColor::Colour; }               \
    };

BG_BUBBLE_COLOUR_KIND(Red)
BG_BUBBLE_COLOUR_KIND(Yellow)
BG_BUBBLE_COLOUR_KIND(Blue)
BG_BUBBLE_COLOUR_KIND(Green)
BG_BUBBLE_COLOUR_KIND(Purple)
BG_BUBBLE_COLOUR_KIND(Pink)
BG_BUBBLE_COLOUR_KIND(Cyan)

#undef BG_BUBBLE_COLOUR_KIND
