#pragma once
#include "board/HexDir.h"
#include "board/Item.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Node;
}

// The direction bubbles: an arrow that points to one of the six directions and turns one step
// clockwise after every shot. Touched by a landing bubble or hit by an effect, the bubble fires
// a line of blasts in the arrow's direction, cell by cell from its own cell to the board's edge
// (upwards no further than the first visible row). The six kinds differ only in the direction
// the arrow starts with.
class BubbleDirLeftItem : public Item, public ITurnStepItem {
public:
    // The line starts this long after the trigger and blasts one cell every kStepDelay.
    static constexpr float kOpeningDelay = 0.2f;
    static constexpr float kStepDelay = 0.005f;

    void OnClear() override;
    void CreateView() override;
    void Show() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    ItemType GetItemType() const override { return ItemType::BubbleDirLeft; }
    void RefreshView() override;
    virtual HexDir GetStartDir() const { return HexDir::Left; }
    void OnTurnStep() override;

    void Fire();
    HexDir Direction() const { return _dir; }
    bool IsFiring() const { return _firing; }
    // The arrow art points left: these turn it (mirrored for the right-hand directions) and the
    // right-pointing shot effect onto a direction; 0 for a value outside the six.
    static float GetArrowRotation(HexDir dir);
    static bool IsArrowMirrored(HexDir dir);
    static float GetShotRotation(HexDir dir);
    // The direction one clockwise step on.
    static HexDir NextClockwise(HexDir dir);

private:
    static eng::Routine _shootRoutine(ItemToken self);

    HexDir _dir = HexDir::Left;
    eng::Ref<eng::Node> _arrow;
    bool _firing = false;
};

class BubbleDirLeftUpItem : public BubbleDirLeftItem {
public:
    ItemType GetItemType() const override { return ItemType::BubbleDirLeftUp; }
    HexDir GetStartDir() const override { return HexDir::LeftUp; }
};

class BubbleDirRightUpItem : public BubbleDirLeftItem {
public:
    ItemType GetItemType() const override { return ItemType::BubbleDirRightUp; }
    HexDir GetStartDir() const override { return HexDir::RightUp; }
};

class BubbleDirRightItem : public BubbleDirLeftItem {
public:
    ItemType GetItemType() const override { return ItemType::BubbleDirRight; }
    HexDir GetStartDir() const override { return HexDir::Right; }
};

class BubbleDirRightDownItem : public BubbleDirLeftItem {
public:
    ItemType GetItemType() const override { return ItemType::BubbleDirRightDown; }
    HexDir GetStartDir() const override { return HexDir::RightDown; }
};

class BubbleDirLeftDownItem : public BubbleDirLeftItem {
public:
    ItemType GetItemType() const override { return ItemType::BubbleDirLeftDown; }
    HexDir GetStartDir() const override { return HexDir::LeftDown; }
};
