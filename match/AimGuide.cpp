/*
 * Declares what the aim guide's line and dot templates hold and moves those pieces about. AimLine
 * gathers the line renderers under its node once and writes a point to each of them, while AimDot
 * passes its position and sprite lookup straight to its node.
 */
#include "match/AimGuide.h"

#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Fields.h"

BG_UI_COMPONENT(AimLine, "AimLine");
BG_UI_COMPONENT(AimDot, "AimDot");
BG_UI_BINDING(AimLineBinding, "KTV_EFFECT_RAY_RED",
              {{"", eng::ui::Kind<AimLine>()}, {"dots", eng::ui::Kind<eng::LineRenderer>()}});
BG_UI_BINDING(AimDotBinding, "KTV_EFFECT_RAY_DOT_RED",
              {{"", eng::ui::Kind<AimDot>()}, {"", eng::ui::Kind<eng::SpriteRenderer>()}});

void AimLine::DescribeFields(eng::ui::FieldSet<AimLine>& f) { f.Field("Sprites", &AimLine::Sprites); }

const std::vector<eng::LineRenderer*>& AimLine::Lines() {
    // Collected on first use: the template's children exist only after its root's components.
    if (!_collected && node()) {
        // Set even when the search finds nothing, so a first call made before the children exist
        // would leave the list empty for good. Without a node the flag stays clear and a later
        // call tries again.
        _collected = true;
        node()->GetComponentsInChildren<eng::LineRenderer>(_lines, true);
        // SetPoint writes index 0 or 1, so a renderer authored with fewer than two points is grown
        // first.
        for (eng::LineRenderer* line : _lines)
            if (line->positionCount() < 2) line->positions.edit().resize(2);
    }
    return _lines;
}

void AimLine::SetPoint(int index, float x, float y, float z) {
    for (eng::LineRenderer* line : Lines()) line->SetPosition(index, {x, y, z});
}

void AimDot::DescribeFields(eng::ui::FieldSet<AimDot>& f) { f.Field("Sprites", &AimDot::Sprites); }

void AimDot::SetLocalPos(float x, float y, float z) {
    // Without a node the call is dropped, not kept for later.
    if (node()) node()->setLocalPosition({x, y, z});
}

eng::SpriteRenderer* AimDot::Sprite() { return node() ? node()->GetComponentInChildren<eng::SpriteRenderer>(true) : nullptr; }
