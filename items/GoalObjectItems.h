#pragma once
#include "board/Item.h"
#include "core/ResIds.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "items/HitCountItem.h"

namespace eng {
class SkeletonAnimation;
}

// The one-cell goal objects: a character to rescue (free or caged), the diamond, the collectable
// lightning, the gold coin and the dragon. Each is collected by a touch, an effect or a fall;
// their touch routines take the landed shot off the board a frame later (its own landing match
// has run by then), unless the shot's cell turned busy meanwhile.

// The character to rescue: any shot landing beside it takes it (and itself) off the board.
class RoleItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::Role; }
    void CreateView() override;
    // Starts the touch routine; always handled.
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    void Eliminate(bool isDrop, bool recycle) override;
    // Collected in place; never falls.
    bool OnBeforeDrop() override;

    void CollectOnTouch(Item* shot);
};

// The character in a cage: a shot beside it does nothing; an effect or a fall frees it with the
// bird's call. It counts for the antenna goal.
class RoleCagedItem final : public RoleItem {
public:
    ItemType GetItemType() const override { return ItemType::RoleCaged; }
    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    void Eliminate(bool isDrop, bool recycle) override;

private:
    eng::Ref<eng::SkeletonAnimation> _skeleton;
};

// A diamond: collected at the first touch, with its sound and sparkle.
class DiamondItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::Diamond; }
    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    void Eliminate(bool isDrop, bool recycle) override;
    bool OnBeforeDrop() override;

    // The sound of a collection; None plays nothing.
    virtual AudioName GetCollectSound() const { return AudioName::KTV_SOUND_ITEM_DIAMOND; }
    void CollectOnTouch(Item* shot);
};

// A lightning bolt to collect: a diamond in all but its look, its sound and its goal.
class CollectLightingItem final : public DiamondItem {
public:
    ItemType GetItemType() const override { return ItemType::CollectLighting; }
    void CreateView() override;
    AudioName GetCollectSound() const override { return AudioName::KTV_SOUND_GEM; }
};

// The coin of gold levels: every one collected raises the match's gold count by one. A coin
// whose group falls is counted in place with its sound, but without effect, combo or score.
class GoldItem final : public Item {
public:
    ItemType GetItemType() const override { return ItemType::Gold; }
    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    void Eliminate(bool isDrop, bool recycle) override;
    bool OnBeforeDrop() override;

    void CollectOnTouch(Item* shot);
};

// A dragon in its wooden cage, two touches from free: the first cracks the cage (second stage),
// the second lets it out. An effect or a fall frees it at once. It counts for the antenna goal.
class DragonItem final : public HitCountItem {
public:
    ItemType GetItemType() const override { return ItemType::Dragon; }
    void CreateView() override;
    void Show() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    void Eliminate(bool isDrop, bool recycle) override;
    bool OnBeforeDrop() override;
    void RefreshView() override {}
    void OnDamaged(int previousHits) override;
    int GetMaxHits() const override { return 2; }

    void HitOnTouch(Item* shot);
    // The skeleton's animation for a stage: 1 the caged idle, any other the breaking out.
    void PlayStage(int stage);

private:
    eng::Ref<eng::SkeletonAnimation> _skeleton;
};
