/*
 * Scrolls a texture sideways by writing a new x offset after each frame's update.
 */
#include "match/MoveLine.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/TextureWrap.h"
#include "engine/ui/ComponentRegistry.h"

BG_UI_COMPONENT(MoveLine, "MoveLine");

void MoveLine::DescribeFields(eng::ui::FieldSet<MoveLine>& f) { f.Field("Speed", &MoveLine::Speed); }

void MoveLine::OnEnable() {
    eng::ui::UIBehaviour::OnEnable();
    SetTicking(true);
}

void MoveLine::LateTick(float) {
    auto* wrap = node()->GetComponent<eng::TextureWrap>();
    if (!wrap) return;
    // Computed in double and folded before narrowing, so long sessions keep their precision. Speed
    // -0.6 at 2 seconds gives -1.2, folded to -0.2.
    const double x = std::fmod(eng::Time::time() * static_cast<double>(Speed), 1.0);
    wrap->textureOffset = eng::Vec2{static_cast<float>(x), wrap->textureOffset->y};
}
