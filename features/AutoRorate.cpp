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
    n->setLocalRotationZ(std::fmod(n->localEuler().z + RotateSpeed * dt, 360.0f));
}
