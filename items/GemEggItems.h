#pragma once
#include "board/Item.h"
#include "core/ResIds.h"
#include "engine/core/Ref.h"
#include "items/BubbleItem.h"

namespace eng {
class SpriteRenderer;
}

// The goal of gem levels: a faceted stone that matches and pops like a bubble of its colour and
// counts for the Gem goal with its colour index, which tells the goal display which gem was
// won. A gem whose group falls is collected where it is (popped in place, elimination score).
// Never replaced without force. GemRandom is the level files' placeholder, resolved into a
// colour by weight.
class GemRandomItem : public BubbleItem {
public:
    ItemType GetItemType() const override { return ItemType::GemRandom; }
    // The colour index: Red 0, Yellow 1 ... Cyan 6 (0 for the placeholder).
    int GetCollectExtra() const override;
    void CreateView() override;
    // Popped in place instead of falling.
    bool OnBeforeDrop() override;
    void RefreshView() override;

    // The gem of a colour; the placeholder's for None, none outside Red..Cyan.
    static SpriteName GemSprite(BubbleColor color);
};

#define BG_GEM_KIND(Colour)                                                      \
    class Gem##Colour##Item final : public GemRandomItem {                       \
    public:                                                                      \
        ItemType GetItemType() const override { return ItemType::Gem##Colour; } \
    };

BG_GEM_KIND(Red)
BG_GEM_KIND(Yellow)
BG_GEM_KIND(Blue)
BG_GEM_KIND(Green)
BG_GEM_KIND(Purple)
BG_GEM_KIND(Pink)
BG_GEM_KIND(Cyan)

#undef BG_GEM_KIND

// A coloured egg that breaks only when a shot of its own colour lands beside it, a frame
// later, taking that shot with it. Its colour joins colour groups (it counts toward their
// three members), but a group's hit leaves it standing; effects break it too. It counts for no
// goal. EasterEggRandom is the placeholder, resolved into a colour by weight.
class EasterEggRandomItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::EasterEggRandom; }
    virtual BubbleColor GetEggColor() const;
    BubbleColor GetColor() const override { return GetEggColor(); }

    void CreateView() override;
    void Show() override;
    // Starts the egg-break routine with the shot; always handled.
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    bool OnBeforeDrop() override;
    void Eliminate(bool isDrop, bool recycle) override;
    void RefreshView() override;

    // The egg of a colour; the placeholder's for None, none outside Red..Cyan.
    static SpriteName EggSprite(BubbleColor color);

protected:
    eng::Ref<eng::SpriteRenderer> _sprite;

private:
    // A frame after the shot landed (its own landing match has run by then): the shot, when it
    // is still there, and the egg leave together.
    static eng::Routine _breakRoutine(ItemToken egg, ItemToken shot);
};

#define BG_EGG_KIND(Colour)                                                            \
    class EasterEgg##Colour##Item final : public EasterEggRandomItem {                 \
    public:                                                                            \
        ItemType GetItemType() const override { return ItemType::EasterEgg##Colour; } \
    };

BG_EGG_KIND(Red)
BG_EGG_KIND(Yellow)
BG_EGG_KIND(Blue)
BG_EGG_KIND(Green)
BG_EGG_KIND(Purple)
BG_EGG_KIND(Pink)
BG_EGG_KIND(Cyan)

#undef BG_EGG_KIND
