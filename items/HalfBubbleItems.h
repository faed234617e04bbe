#pragma once
#include "board/Item.h"
#include "core/ResIds.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
}

// A bubble of two colours, a left and a right half. It joins a colour group of either colour
// (the landing match's filter reads its half colours), and when that group pops it does not
// pop itself: it turns into a plain bubble of its other colour, scored like a pop but not
// counted as an elimination. BubbleHalfRandom is the base and the level files' placeholder
// for a half bubble of two colours drawn by weight; the 42 kinds only name themselves, their
// colours come from their rows. Each half shows its colour with its glyph ("show/left",
// "show/right").
class BubbleHalfRandomItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::BubbleHalfRandom; }
    void CreateView() override;
    void Show() override;
    // The colour turn: hit with one of its colours, the bubble becomes the other one.
    bool OnHit(BubbleColor color) override;
    bool OnBlast() override;
    // A falling half counts for the goal when its fall starts.
    bool OnBeforeDrop() override;
    void Eliminate(bool isDrop, bool recycle) override;
    void RefreshView() override;

    // The sprites of a left and a right half: the "random" halves for None, none outside Red..Cyan.
    static SpriteName LeftSprite(BubbleColor color);
    static SpriteName RightSprite(BubbleColor color);

protected:
    eng::Ref<eng::SpriteRenderer> _leftSprite;
    eng::Ref<eng::SpriteRenderer> _rightSprite;
};

#define BG_HALF_KIND(Pair)                                                            \
    class BubbleHalf##Pair##Item final : public BubbleHalfRandomItem {                \
    public:                                                                           \
        ItemType GetItemType() const override { return ItemType::BubbleHalf##Pair; } \
    };

BG_HALF_KIND(RedYellow)
BG_HALF_KIND(RedBlue)
BG_HALF_KIND(RedGreen)
BG_HALF_KIND(RedPurple)
BG_HALF_KIND(RedPink)
BG_HALF_KIND(RedCyan)
BG_HALF_KIND(YellowRed)
BG_HALF_KIND(YellowBlue)
BG_HALF_KIND(YellowGreen)
BG_HALF_KIND(YellowPurple)
BG_HALF_KIND(YellowPink)
BG_HALF_KIND(YellowCyan)
BG_HALF_KIND(BlueRed)
BG_HALF_KIND(BlueYellow)
BG_HALF_KIND(BlueGreen)
BG_HALF_KIND(BluePurple)
BG_HALF_KIND(BluePink)
BG_HALF_KIND(BlueCyan)
BG_HALF_KIND(GreenRed)
BG_HALF_KIND(GreenYellow)
BG_HALF_KIND(GreenBlue)
BG_HALF_KIND(GreenPurple)
BG_HALF_KIND(GreenPink)
BG_HALF_KIND(GreenCyan)
BG_HALF_KIND(PurpleRed)
BG_HALF_KIND(PurpleYellow)
BG_HALF_KIND(PurpleBlue)
BG_HALF_KIND(PurpleGreen)
BG_HALF_KIND(PurplePink)
BG_HALF_KIND(PurpleCyan)
BG_HALF_KIND(PinkRed)
BG_HALF_KIND(PinkYellow)
BG_HALF_KIND(PinkBlue)
BG_HALF_KIND(PinkGreen)
BG_HALF_KIND(PinkPurple)
BG_HALF_KIND(PinkCyan)
BG_HALF_KIND(CyanRed)
BG_HALF_KIND(CyanYellow)
BG_HALF_KIND(CyanBlue)
BG_HALF_KIND(CyanGreen)
BG_HALF_KIND(CyanPurple)
BG_HALF_KIND(CyanPink)

#undef BG_HALF_KIND
