/*
 * Steps a texture offset by a fixed amount per frame, whatever the frame time, and clears the
 * trail on every enable.
 */
#include "match/UVMove.h"

#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/TextureWrap.h"
#include "engine/ui/ComponentRegistry.h"

BG_UI_COMPONENT(UVMove, "UVMove");

void UVMove::DescribeFields(eng::ui::FieldSet<UVMove>& f) {
    f.Field("Run", &UVMove::Run)
        .Field("horizontal", &UVMove::horizontal)
        .Field("horizontalSpeed", &UVMove::horizontalSpeed)
        .Field("vertical", &UVMove::vertical)
        .Field("verticalSpeed", &UVMove::verticalSpeed);
}

void UVMove::OnEnable() {
    eng::ui::UIBehaviour::OnEnable();
    SetTicking(true);
    if (auto* trail = node()->GetComponent<eng::TrailRenderer>()) trail->Clear();
}

void UVMove::LateTick(float) {
    if (!Run) return;
    auto* wrap = node()->GetComponent<eng::TextureWrap>();
    if (!wrap) return;
    eng::Vec2 offset = wrap->textureOffset;
    // Step tests the offset before adding: at speed 0.01 a value of 2.005 is kept for one frame
    // and becomes 1 in the next.
    if (horizontal) offset.x = Step(offset.x, horizontalSpeed);
    if (vertical) offset.y = Step(offset.y, verticalSpeed);
    wrap->textureOffset = offset;
}
