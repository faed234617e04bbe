#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

// The winding path of a map section: a trail of stones laid along a smooth curve through the
// section's own level markers (the children of its "pos" node), so the path and the level
// positions come from one source. The curve enters at the bottom seam at entryX and leaves at
// the top seam at exitX, running straight up there, so sections join whatever their order.
// Stones are drawn at their pictures' own size (alternating `stone` and `stoneAlt`), every
// `spacing` units, none under a level node. The mesh is built once, when the section is first
// drawn.
class MapPathGraphic : public eng::ui::Graphic {
public:
    static void DescribeFields(eng::ui::FieldSet<MapPathGraphic>& f);

    eng::SpritePtr stone, stoneAlt;
    eng::Ref<eng::Node> markers;
    float spacing = 30;
    // No stones this close to a marker (its level node covers them).
    float clearance = 44;
    float entryX = 0, exitX = 0;
    // The top seam lies this far below the rect's top (sections overlap by it).
    float topInset = 3;

    // The curve's points in this graphic's space, bottom to top (built with the mesh).
    const std::vector<eng::Vec2>& CurvePoints() const { return _curve; }

protected:
    void OnPopulateMesh(std::vector<eng::ui::UiMesh>& out, eng::Rect rect) override;

private:
    std::vector<eng::Vec2> _curve;
};
