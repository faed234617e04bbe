#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

// The winding path of a map section, drawn through the section's own level markers (the
// children of its "pos" node), so the path and the level positions come from one source. It
// enters at the bottom edge at entryX and leaves at the top edge at exitX, so sections join
// whatever their order. A ribbon of `sprite` (its picture across the width) follows a smooth
// curve through the markers, with a row of `dotSprite` stones along its middle between them.
// The mesh is built once, when the section is first drawn.
class MapPathGraphic : public eng::ui::Graphic {
public:
    static void DescribeFields(eng::ui::FieldSet<MapPathGraphic>& f);

    eng::SpritePtr sprite, dotSprite;
    eng::Ref<eng::Node> markers;
    float width = 64;
    float dotSize = 16, dotSpacing = 34;
    // No stones this close to a marker (the level node covers it).
    float dotClearance = 52;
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
