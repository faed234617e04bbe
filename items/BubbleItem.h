#pragma once
#include "board/Item.h"
#include "core/ResIds.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
}

// The coloured bubble: the kind the shooter fires and the level files fill the board with. It
// owns the rule of the game: a landed bubble that joins a group of its colour of three or more
// pops the group. Its view is the template KTV_ITEM_BUBBLE; the sprite of "show/sp" shows the
// colour. The colour kinds below only name their kind: colour, goal kind and replaceability come
// from their rows.
class BubbleItem : public Item {
public:
    static constexpr int kMatchSize = 3;

    // The extra value sent with the goal report of an elimination (gems: their colour index).
    virtual int GetCollectExtra() const { return 0; }
    virtual AudioName GetEliminateSound() const { return AudioName::KTV_SOUND_BUBBLE_ELIMINATE; }

    void CreateView() override;
    void Show() override;
    // The landing match: the group of the shot's colour around it pops at three or more.
    void OnAttached(eng::Vec2 shotDirection) override;
    bool OnHit(BubbleColor color) override;
    bool OnBlast() override;
    // A falling bubble counts for the goal when its fall starts.
    bool OnBeforeDrop() override;
    void Eliminate(bool isDrop, bool recycle) override;
    void RefreshView() override;

    // The landing match's filter: no blocking sub item, and the colour is the item's colour or
    // one of its half colours. The colour None matches nothing.
    static bool MatchesColor(const Item* item, BubbleColor color);
    // The same for the board n shots from now (the next-colour advisor).
    static bool MatchesColorAhead(const Item* item, BubbleColor color, int n);
    // The pop effect of the bubble's colour; None outside Red..Cyan.
    PrefabName GetColorEffect() const { return ColorEffect(GetColor()); }
    static PrefabName ColorEffect(BubbleColor color);
    // The sprite of a colour; the "random" sprite for None and anything outside Red..Cyan.
    static SpriteName ColorSprite(BubbleColor color);

protected:
    eng::Ref<eng::SpriteRenderer> _sprite;
};

#define BG_BUBBLE_COLOUR_KIND(Colour)                                             \
    class Bubble##Colour##Item final : public BubbleItem {                         \
    public:                                                                         \
        ItemType GetItemType() const override { return ItemType::Bubble##Colour; } \
    };

BG_BUBBLE_COLOUR_KIND(Red)
BG_BUBBLE_COLOUR_KIND(Yellow)
BG_BUBBLE_COLOUR_KIND(Blue)
BG_BUBBLE_COLOUR_KIND(Green)
BG_BUBBLE_COLOUR_KIND(Purple)
BG_BUBBLE_COLOUR_KIND(Pink)
BG_BUBBLE_COLOUR_KIND(Cyan)
BG_BUBBLE_COLOUR_KIND(None)

#undef BG_BUBBLE_COLOUR_KIND
