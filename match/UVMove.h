#pragma once
#include "engine/ui/Fields.h"
#include "engine/ui/UISystem.h"

// A decoration set in templates: while Run is on, moves the texture offset of its object's
// sprite or line renderer by a fixed step every frame (per frame, not per second), on x and y
// each when switched on. An offset that has passed 2, or gone below 0, starts again from 1.
// Enabling the object clears its trail, if it has one, so a reused effect draws no streak.
//
//   "comps": [{"type": "UVMove", "horizontalSpeed": 0.002, "vertical": false}]
class UVMove : public eng::ui::UIBehaviour {
public:
    bool Run = true;
    bool horizontal = true;
    float horizontalSpeed = 0.01f;
    bool vertical = true;
    float verticalSpeed = 0.01f;
    static void DescribeFields(eng::ui::FieldSet<UVMove>& f);

    // One frame's step of one coordinate.
    static float Step(float offset, float speed) { return offset > 2 || offset < 0 ? 1.0f : offset + speed; }

protected:
    void OnEnable() override;
    void LateTick(float dt) override;
};
