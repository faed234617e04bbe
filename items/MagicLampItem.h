#pragma once
#include "board/Item.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class SkeletonAnimation;
}

// A lamp standing high above its neighbours that opens and closes after every shot, each time
// in a puff of fog. Its state is only its animation: a shot landing beside it or any effect
// that hits it takes it away.
class MagicLampItem : public Item, public ITurnStepItem {
public:
    ItemType GetItemType() const override { return ItemType::MagicLamp; }
    void CreateView() override;
    void Show() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    void OnTurnStep() override;
    virtual bool StartsOpen() const { return true; }

    // Open: the opening, then its loop; closed: the closing.
    void PlayStateAnim(bool open);
    bool IsOpen() const { return _open; }
    eng::SkeletonAnimation* Skeleton() const;

protected:
    bool _open = true;
    eng::Ref<eng::Node> _skeleton;  // the node of "show/lamp" carrying the skeleton

private:
    static eng::Routine _toggleRoutine(ItemToken self);
};

class MagicLampCloseItem : public MagicLampItem {
public:
    ItemType GetItemType() const override { return ItemType::MagicLampClose; }
    bool StartsOpen() const override { return false; }
};
