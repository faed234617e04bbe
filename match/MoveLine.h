#pragma once
#include "engine/ui/Fields.h"
#include "engine/ui/UISystem.h"

// A decoration set in templates: slides the texture of its object's line or sprite renderer
// along x with the game clock, the offset being game time x Speed (modulo whole repeats, which
// look the same), so a band seems to flow; y stays as it is.
//
//   "comps": [{"type": "MoveLine", "Speed": -0.6}]
class MoveLine : public eng::ui::UIBehaviour {
public:
    float Speed = 0.1f;
    static void DescribeFields(eng::ui::FieldSet<MoveLine>& f);

protected:
    void OnEnable() override;
    void LateTick(float dt) override;
};
