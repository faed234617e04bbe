#pragma once
#include <vector>

#include "board/Item.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class BubbleCell;

// A ladybug on a bubble: after every shot it crawls onto a neighbouring bubble and leaves a
// grove on the one it left. It does not shield its bubble; a hit or a blast kills it.
class LadyBugItem : public Item, public ITurnStepItem {
public:
    ItemType GetItemType() const override { return ItemType::LadyBug; }
    void CreateView() override;
    void Show() override;
    bool OnHit(BubbleColor color) override;
    bool OnBlast() override;
    void OnTurnStep() override;

    virtual ItemType GetTrailType() const { return ItemType::Grove; }
    virtual int GetHopSpeed() const { return 2; }
    virtual int GetHopCurve() const { return 1; }
    // Host kinds it leaves no trail on; null for none.
    virtual const std::vector<ItemType>* GetNoTrailHosts() const { return nullptr; }
    // The moving pose, or the one at rest.
    virtual void PlayMoveAnim(bool moving);

    // A random neighbour of `from` it may crawl onto: a free single-cell bubble (no rebound wall)
    // with no other web or insect; with avoidCovers, also without a rope or grove. Null if none.
    BubbleCell* FindHopTarget(BubbleCell* from, bool avoidCovers) const;
    bool IsMoving() const;

protected:
    void _loadView(PrefabName id);

    eng::Ref<eng::Node> _rest;
    eng::Ref<eng::Node> _moving;

private:
    static eng::Routine _hopRoutine(ItemToken insect);
};

// A spider: hops quicker and straight, and leaves a rope (none on a black hole).
class SpiderItem : public LadyBugItem {
public:
    ItemType GetItemType() const override { return ItemType::Spider; }
    void CreateView() override;
    ItemType GetTrailType() const override { return ItemType::Rope; }
    int GetHopSpeed() const override { return 5; }
    int GetHopCurve() const override { return 0; }
    const std::vector<ItemType>* GetNoTrailHosts() const override;
};
