#pragma once
#include "board/Item.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class BubbleCell;
namespace eng {
class SpriteRenderer;
}

// The walking goal of a Ghost level. It stands on a cell of its own (never registered in the
// board's cells, so board events never reach it), climbs through empty cells to the highest one
// it can reach after the start and after every turn, and flies to the exit marker at the win.
// Every row it climbs counts toward the goal; its climb drags the bottom line, the camera and
// the shooter up.
class AlienItem : public Item {
public:
    static constexpr float kStepSeconds = 0.1f;
    static constexpr float kTiltPerSecond = 400.0f;
    static constexpr float kMaxTilt = 20.0f;
    static constexpr float kFlySpeed = 5.0f;
    static constexpr int kFlySamples = 1000;
    // The goal row below which the bottom line is pulled up behind it.
    static constexpr int kLineRowsBelow = 7;

    void OnClear() override;
    void CreateView() override;
    ItemType GetItemType() const override { return ItemType::Alien; }

    // The cell it stands on (its view may still be walking there).
    BubbleCell* PathCell = nullptr;

    // Puts it on `cell` at once (ignored for null).
    void SetPathCell(BubbleCell* cell);
    // Walking: the light and the moving body; at rest: the idle glow and the standing body.
    void SetWalking(bool walking);
    bool IsWalking() const { return _walking; }
    // Walks to the highest empty cell it can reach, holding the board meanwhile.
    void StartWalk();
    // Flies along a curve to the exit marker's "root/fly_pos", holding the board meanwhile.
    void FlyToGoal();
    float Tilt() const { return _tilt; }

private:
    static eng::Routine _walkRoutine(ItemToken alien);
    static eng::Routine _flyRoutine(ItemToken alien);

    eng::Ref<eng::SpriteRenderer> _bodySprite;
    eng::Ref<eng::Node> _idleEffect;
    eng::Ref<eng::Node> _lightEffect;
    float _tilt = 0;
    bool _walking = false;
};
