#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Fields.h"
#include "engine/ui/UISystem.h"

namespace eng {
class Node;
}

// A decoration set in templates: turns its object about its own z axis by RotateSpeed degrees a
// second of game time, whatever the frame rate (rays behind a prize, a spinning glow). In a
// closed screen (Node::parkedInHierarchy) the turn goes on in `_angle` alone, step for step, so
// the screen shown again has the angle it would have had: moving the node would ask for a redraw
// every frame of a picture nobody sees.
//
//   "comps": [{"type": "AutoRorate", "RotateSpeed": 30}]
class AutoRorate : public eng::ui::UIBehaviour {
public:
    float RotateSpeed = 0;
    static void DescribeFields(eng::ui::FieldSet<AutoRorate>& f);

protected:
    void OnAttach() override;
    void OnEnable() override;
    void LateTick(float dt) override;

private:
    eng::Ref<eng::Node> _transform;
    float _angle = 0;
    bool _parked = false;
};
