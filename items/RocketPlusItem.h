#pragma once
#include <array>

#include "board/CellUse.h"
#include "board/EffectUse.h"
#include "board/Item.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class BubbleCell;

// The rocket plus: set off by a shot landing beside it or by a blast, it launches three homing
// rockets from the launch nodes of its view and leaves. Each rocket picks a random occupied
// cell (never one of a falling group, an anchor, a busy cell or its own), speeds up towards it
// and blasts it. The rockets are effects that live on after the item is recycled: each flight
// keeps its state, its target's busy mark and one count of the board lock in its own routine.
class RocketPlusItem : public Item {
public:
    // The fastest a rocket flies, in units a second; it gains as much speed every second.
    static constexpr float kMaxSpeed = 20.0f;
    // Closer than this to its target a rocket turns straight at it.
    static constexpr float kTurnStraightDistance = 0.5f;

    ItemType GetItemType() const override { return ItemType::RocketPlus; }
    void CreateView() override;
    bool OnNeighbourAttached(Item* shot) override;
    bool OnBlast() override;
    virtual int GetRocketCount() const { return 3; }

    void LaunchRockets();
    // A cell a rocket of this item may pick.
    bool IsRocketTarget(BubbleCell* cell) const;
    // The rotation about z (degrees) that turns the up axis onto v: the unsigned angle between
    // them, positive when v points left.
    static float HeadingToAngle(eng::Vec3 v);

    // One rocket in flight.
    struct Flight {
        eng::Vec2 position{0, 0};
        eng::Vec2 heading{0, 1};
        float speed = 0;
    };
    // One frame of a flight towards `target`: the heading bends towards it (by the speed the
    // rocket had at the frame's start, straight at it when close), the speed grows, and the
    // rocket moves along its new heading. True when it arrives this frame (it is then placed on
    // the target).
    static bool SteerRocket(Flight& flight, eng::Vec2 target, float dt);

private:
    static eng::Routine _rocketRoutine(EffectUse rocket, CellUse target, eng::Vec3 slotPosition, float slotRotation);

    std::array<eng::Ref<eng::Node>, 3> _rocketSlots;
};
