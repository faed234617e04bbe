#pragma once
#include "board/Item.h"
#include "core/ResIds.h"

// The goal of bird levels: a parrot sitting on the board across its footprint (seven cells, four,
// three or one). Nothing hurts it; once the group it sits in comes loose it is collected where it
// is instead of falling, counted once with its variant (the picture the goal flight shows).
class ParrotCircleItem : public Item {
public:
    ItemType GetItemType() const override { return ItemType::ParrotCircle; }
    void CreateView() override;
    // Collected in place: reported with its variant, eliminated as a match, never falls.
    bool OnBeforeDrop() override;

    // The variant a footprint reports: Circle 0, Diamond 1, Triangle 2, Cell 3; -1 for any other.
    static int VariantOf(ItemShape shape);

protected:
    // The glow that sits on the bird, from its kind's effect template.
    virtual PrefabName EffectTemplate() const { return PrefabName::KTV_EFFECT_PARROT_CIRCLE; }
};

class ParrotDiamondItem final : public ParrotCircleItem {
public:
    ItemType GetItemType() const override { return ItemType::ParrotDiamond; }

protected:
    PrefabName EffectTemplate() const override { return PrefabName::KTV_EFFECT_PARROT_DIAMOND; }
};

class ParrotTriangleItem final : public ParrotCircleItem {
public:
    ItemType GetItemType() const override { return ItemType::ParrotTriangle; }

protected:
    PrefabName EffectTemplate() const override { return PrefabName::KTV_EFFECT_PARROT_TRIANGLE; }
};

class ParrotCellItem final : public ParrotCircleItem {
public:
    ItemType GetItemType() const override { return ItemType::ParrotCell; }

protected:
    PrefabName EffectTemplate() const override { return PrefabName::KTV_EFFECT_PARROT_CELL; }
};
