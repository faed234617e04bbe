#include "features/AutoRorate.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/ComponentRegistry.h"

BG_UI_COMPONENT(AutoRorate, "AutoRorate");

void AutoRorate::DescribeFields(eng::ui::FieldSet<AutoRorate>& f) { f.Field("RotateSpeed", &AutoRorate::RotateSpeed); }

void AutoRorate::OnAttach() {
    eng::Component::OnAttach();
    _transform.Reset(node());
}

void AutoRorate::OnEnable() {
    eng::ui::UIBehaviour::OnEnable();
    SetTicking(true);
}

void AutoRorate::LateTick(float) {
    // Game time, so an ad or the store sheet holding the clock holds the turn too.
    const float dt = eng::Time::deltaTime();
    eng::Node* n = _transform.get();
    if (!n || RotateSpeed == 0 || dt <= 0) return;
    const bool parked = n->parkedInHierarchy();
    // The same steps as on the node itself, so a screen shown again turns on from the angle it
    // would have had.
    if (!_parked) _angle = n->localEuler().z;
    _angle = std::fmod(_angle + RotateSpeed * dt, 360.0f);
    _parked = parked;
    if (!parked) n->setLocalRotationZ(_angle);
}
