#pragma once
#include <array>

#include "board/HexDir.h"
#include "board/Item.h"
#include "core/ResIds.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class SpriteRenderer;
}

// Chains tie a bubble to the board from the top layer: a link chain and a gold lock absorb
// every hit, match and blast at their layer. Neighbouring pieces of one family are joined by
// the link flags the board computes once per match (BubbleGrid::UpdateChainLinks); a lock that
// opens breaks every piece reachable over set flags, wave by wave. A gold lock opens only by a
// key; a normal lock lets every event through and opens as soon as its bubble is hit, blasted
// or eliminated. A chain whose bubble starts to fall breaks at once.
class ChainItem : public Item, public IChainLinkItem {
public:
    // Seconds between the waves of a chain breaking from its lock.
    static constexpr float kWaveSeconds = 0.1f;

    ChainItem();

    ItemType GetItemType() const override { return ItemType::Chain; }
    void CreateView() override;
    // All six links shown open.
    void Show() override;
    bool OnNeighbourAttached(Item* shot) override { return true; }
    bool OnNearMatch(BubbleColor color) override { return true; }
    bool OnHit(BubbleColor color) override { return true; }
    bool OnBlast() override { return true; }
    // The chain breaks and its bubble falls.
    bool OnBeforeDrop() override;

    // The chain's axis from its kind's row: 0 horizontal, -1 left-top to right-down, +1
    // left-down to right-top.
    virtual int GetSlant() const;
    virtual bool IsAxisDir(HexDir dir) const;
    virtual PrefabName GetViewTemplate() const;
    virtual SpriteName GetCrossLinkSprite() const { return SpriteName::KTV_ITEM_CHAIN_LONG; }
    virtual SpriteName GetAxisLinkSprite() const { return SpriteName::KTV_ITEM_CHAIN_SHORT; }
    // None: an unlinked direction shows nothing.
    virtual SpriteName GetAxisOpenSprite() const { return SpriteName::KTV_ITEM_CHAIN_NONE; }

    void SetLink(HexDir dir, bool linked) override;
    bool HasLink(HexDir dir) const override;
    // Breaks this chain after `delay` seconds (a routine; nothing when it left play meanwhile).
    void RemoveAfter(float delay);
    // The sprite a direction shows now (None: nothing), for tests and pictures.
    SpriteName LinkSpriteOf(HexDir dir) const;

    // Kind sets, read from the kind table.
    static bool IsLockType(ItemType type);
    static bool IsLinkType(ItemType type);
    static bool IsGoldChainType(ItemType type);  // the gold links and the gold lock
    static bool IsGoldLinkType(ItemType type);
    static bool IsNormalLinkType(ItemType type);

protected:
    std::array<eng::Ref<eng::SpriteRenderer>, 6> _linkSprites;  // index = HexDir - 1
    std::array<bool, 6> _links{};
    std::array<SpriteName, 6> _shown{};

private:
    static eng::Routine _removeRoutine(ItemToken chain, float delay);
};

class ChainLTRDItem : public ChainItem {
public:
    ItemType GetItemType() const override { return ItemType::ChainLTRD; }
};

class ChainLDRTItem : public ChainItem {
public:
    ItemType GetItemType() const override { return ItemType::ChainLDRT; }
};

class ChainNormalItem : public ChainItem {
public:
    ItemType GetItemType() const override { return ItemType::ChainNormal; }
    SpriteName GetCrossLinkSprite() const override { return SpriteName::KTV_ITEM_CHAIN_NORMAL_LONG; }
    SpriteName GetAxisLinkSprite() const override { return SpriteName::KTV_ITEM_CHAIN_NORMAL_SHORT; }
    SpriteName GetAxisOpenSprite() const override { return SpriteName::KTV_ITEM_CHAIN_NORMAL_NONE; }
};

class ChainNormalLTRDItem : public ChainNormalItem {
public:
    ItemType GetItemType() const override { return ItemType::ChainNormalLTRD; }
};

class ChainNormalLDRTItem : public ChainNormalItem {
public:
    ItemType GetItemType() const override { return ItemType::ChainNormalLDRT; }
};

class CellGroup;

// The gold lock: every direction is on its axis, and an unlinked one shows nothing.
class ChainLockItem : public ChainItem {
public:
    ItemType GetItemType() const override { return ItemType::ChainLock; }
    bool IsAxisDir(HexDir dir) const override { return dir != HexDir::None; }
    SpriteName GetAxisOpenSprite() const override { return SpriteName::None; }

    // Opens: every piece of the lock's family reachable over set links breaks, a wave every
    // 0.1 s, the lock first; the board stays locked until the last one has gone.
    void Unlock();
    // The lock and every link of the family reachable from it over set flags, by waves (wave
    // in each item's WaveIndex). The caller releases the group.
    CellGroup* CollectLinkedChains(bool gold);

private:
    static eng::Routine _unlockRoutine(ItemToken lock);
};

// The normal lock lets every event through to its bubble and opens with it.
class ChainLockNormalItem : public ChainLockItem {
public:
    ItemType GetItemType() const override { return ItemType::ChainLockNormal; }
    SpriteName GetCrossLinkSprite() const override { return SpriteName::KTV_ITEM_CHAIN_NORMAL_LONG; }
    SpriteName GetAxisLinkSprite() const override { return SpriteName::KTV_ITEM_CHAIN_NORMAL_SHORT; }
    bool OnNeighbourAttached(Item* shot) override { return false; }
    void OnParentEliminated() override { Unlock(); }
    bool OnNearMatch(BubbleColor color) override { return false; }
    bool OnHit(BubbleColor color) override;
    bool OnBlast() override;
};

// The key, a main item: a shot landing beside it, a blast or the fall of its group uses it.
// It flies to the lowest gold lock (the leftmost of its row) and opens it; with none left, it
// is used up all the same.
class ChainKeyItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::ChainKey; }
    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    // Used instead of falling.
    bool OnBeforeDrop() override;

    void Use(Item* shot);
    // The lowest gold lock whose cell is not busy, the leftmost in its row; null for none.
    static Item* FindTargetLock(BubbleGrid* grid);

private:
    static eng::Routine _keyRoutine(ItemToken key, ItemToken shot);
};
