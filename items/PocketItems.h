#pragma once
#include <array>
#include <vector>

#include "board/Item.h"
#include "core/ResIds.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class SpriteRenderer;
}

struct LevelData;

// The surprise pockets: a closed item that, touched by a landing bubble or hit by an effect,
// opens and becomes a power item in its cell. The plain pocket draws the power item by the
// weights of the level's PocketConfig; each fixed variant always yields the same kind (the
// direction pocket one of the six direction bubbles). Only the level editor shows what a fixed
// pocket holds.
class PocketItem : public Item {
public:
    // What a pocket can yield, in the order of PocketConfig's weights; BubbleDirLeft stands for
    // any direction bubble.
    static const std::array<ItemType, 7>& Boosters();
    // The direction bubbles a direction entry is drawn from.
    static const std::array<ItemType, 6>& DirectionBubbles();

    void CreateView() override;
    void Show() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    ItemType GetItemType() const override { return ItemType::Pocket; }
    virtual int GetFixedIndex() const { return -1; }
    virtual SpriteName GetFlagSprite() const { return SpriteName::None; }
    virtual float GetFlagScale() const { return 0.5f; }

    void Open(Item* shot);
    // The kind this pocket yields (BubbleDirLeft for any direction bubble): its fixed one, else a
    // weighted draw of the level's PocketConfig, else an even draw over the seven.
    ItemType PickBooster() const;
    // The weighted draw over `weights` (first random stream): the entry's booster, or None when
    // the weights sum to 0 or the draw lands past the seventh. A negative weight counts as 0,
    // with one error line naming the level.
    static ItemType DrawWeighted(const std::vector<int>& weights, const LevelData* level);

private:
    static eng::Routine _openRoutine(ItemToken self, ItemToken shot);

    eng::Ref<eng::SpriteRenderer> _flag;
};

class PocketBombItem : public PocketItem {
public:
    ItemType GetItemType() const override { return ItemType::PocketBomb; }
    int GetFixedIndex() const override { return 0; }
    SpriteName GetFlagSprite() const override { return SpriteName::KTV_ITEM_BUBBLE_BOMB; }
};

class PocketHorizonItem : public PocketItem {
public:
    ItemType GetItemType() const override { return ItemType::PocketHorizon; }
    int GetFixedIndex() const override { return 1; }
    SpriteName GetFlagSprite() const override { return SpriteName::KTV_ITEM_PROP_HORIZON; }
};

class PocketMagicBottleItem : public PocketItem {
public:
    ItemType GetItemType() const override { return ItemType::PocketMagicBottle; }
    int GetFixedIndex() const override { return 2; }
    SpriteName GetFlagSprite() const override { return SpriteName::KTV_ITEM_MAGIC_BOTTLE; }
};

class PocketPaintBottleItem : public PocketItem {
public:
    ItemType GetItemType() const override { return ItemType::PocketPaintBottle; }
    int GetFixedIndex() const override { return 3; }
    SpriteName GetFlagSprite() const override { return SpriteName::KTV_ITEM_PAINT_BOTTLE; }
};

class PocketLightingPlusItem : public PocketItem {
public:
    ItemType GetItemType() const override { return ItemType::PocketLightingPlus; }
    int GetFixedIndex() const override { return 4; }
    SpriteName GetFlagSprite() const override { return SpriteName::KTV_ITEM_LIGHTING; }
    float GetFlagScale() const override { return 0.8f; }
};

class PocketRocketPlusItem : public PocketItem {
public:
    ItemType GetItemType() const override { return ItemType::PocketRocketPlus; }
    int GetFixedIndex() const override { return 5; }
    SpriteName GetFlagSprite() const override { return SpriteName::KTV_ITEM_ROCKET_PLUS; }
};

class PocketDirItem : public PocketItem {
public:
    ItemType GetItemType() const override { return ItemType::PocketDir; }
    int GetFixedIndex() const override { return 6; }
    SpriteName GetFlagSprite() const override { return SpriteName::KTV_ITEM_BUBBLE_DIR_ARROW; }
};
