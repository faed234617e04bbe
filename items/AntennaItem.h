#pragma once
#include <limits>

#include "board/Item.h"
#include "engine/core/Math.h"

class BubbleCell;

// The hub of a Rotate level: the board turns about it. Every landing shot gives it a spin
// impulse (stronger the more the shot passes beside the hub), each frame it turns every cell
// about itself with the items that turn with the board, and whatever turns out of the playing
// area falls. It is the level's goal: collected once no item is left around it.
//
// It ticks at priority 1 only, so the board turns once per frame before the items' ticks, on a
// first attempt and on a retry alike.
class AntennaItem : public Item, public ITurnStepItem {
public:
    static constexpr float kMaxSpeed = 2.2f;        // radians per second, either way
    static constexpr float kBaseImpulse = 0.5f;     // a shot straight at the hub
    static constexpr float kSideImpulse = 1.7f;     // added for a tangential one
    static constexpr float kApproachRate = 70.0f;   // times the gap, per second
    static constexpr float kMinApproachGap = 0.3f;
    static constexpr float kDecayRate = 1.5f;       // times the speed, per second
    static constexpr float kMinDecay = 0.1f;        // radians per second per second
    // Half a cell in from the outer columns and row 0's centre: a cell beyond falls.
    static constexpr float kAreaInset = 0.3925f;

    void OnClear() override;
    void OnUpdate() override;
    void CreateView() override;
    void Show() override;
    void Eliminate(bool isDrop, bool recycle) override;
    bool OnBeforeDrop() override;
    ItemType GetItemType() const override { return ItemType::Antenna; }
    // Collected when every existing neighbour cell is empty.
    void OnTurnStep() override;

    // After a shot that landed at `landing` moving along `direction` (unit, z 0).
    void AddSpinImpulse(eng::Vec3 landing, eng::Vec3 direction);

    float SpinSpeed() const { return _spinSpeed; }
    float TargetSpeed() const { return _targetSpeed; }
    // Still turning, or an impulse is pending.
    bool IsTurning() const { return _spinSpeed != 0 || _targetSpeed != 0; }
    // This hub turns the board (the first of a level; a second one only stands).
    bool TurnsBoard() const { return _turnsBoard; }
    float MinX() const { return _minX; }
    float MaxX() const { return _maxX; }
    float MaxY() const { return _maxY; }

    // One tick of the speed: towards a pending target (which is cleared once reached), else
    // decaying towards rest.
    static void StepSpeed(float& speed, float& target, float dt);
    // The target an impulse gives: the shot `direction` landing at `landing` about `hub`.
    static float ImpulseTarget(float speed, eng::Vec2 hub, eng::Vec2 landing, eng::Vec2 direction);

    // Turns the board by `angle` radians about the hub now (the per-frame turn without its
    // speed update); the count of items made to fall.
    int TurnBoard(float angle);

private:
    float _spinSpeed = 0;
    float _targetSpeed = 0;
    float _minX = std::numeric_limits<float>::lowest();
    float _maxX = std::numeric_limits<float>::lowest();
    float _maxY = std::numeric_limits<float>::lowest();
    bool _turnsBoard = false;
};
