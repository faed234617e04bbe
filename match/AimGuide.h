#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace eng {
class LineRenderer;
class SpriteRenderer;
namespace ui {
template <class T>
class FieldSet;
}
}  // namespace eng

// The root component of an aim line template (KTV_EFFECT_RAY_RED and its siblings): one
// segment of the aim guide. The template may stack several line renderers (a glow under the
// dots); every one of them is drawn through the same two points.
class AimLine : public eng::Component {
public:
    // Set in the template; the shooter picks a template per colour instead.
    std::vector<eng::SpritePtr> Sprites;
    static void DescribeFields(eng::ui::FieldSet<AimLine>& f);

    // Point 0 or 1 of every line renderer below this node.
    void SetPoint(int index, float x, float y, float z);
    const std::vector<eng::LineRenderer*>& Lines();

private:
    std::vector<eng::LineRenderer*> _lines;
    bool _collected = false;
};

// The root component of an aim dot template (KTV_EFFECT_RAY_DOT_RED and its siblings): the
// mark at the launch point and at every wall contact.
class AimDot : public eng::Component {
public:
    std::vector<eng::SpritePtr> Sprites;
    static void DescribeFields(eng::ui::FieldSet<AimDot>& f);

    void SetLocalPos(float x, float y, float z);
    eng::SpriteRenderer* Sprite();
};
