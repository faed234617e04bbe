#pragma once
#include <vector>

#include "engine/ui/Graphic.h"

namespace eng::ui {

class MaskHole;

// A dark layer over its rect with holes cut out where its MaskHole descendants lie (tutorial
// highlights). Taps on the layer are blocked; taps in a hole pass to what lies below, unless
// the hole itself is a raycast target (then the hole takes them). Holes are drawn as the union
// of their shapes as long as they do not overlap each other.
class InverseMask : public Graphic {
public:
    static void DescribeFields(FieldSet<InverseMask>& f);
    InverseMask();
    bool IsRaycastLocationValid(Vec2 local) override;
    // The holes' shapes in this mask's local space, as of now.
    struct HoleShape {
        Rect box;
        bool circle = false;
    };
    const std::vector<HoleShape>& CollectHoles();

protected:
    void OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) override;

private:
    std::vector<MaskHole*> found_;
    std::vector<HoleShape> holes_;
};

// A hole of the nearest InverseMask above it: its rect, as a rectangle or the ellipse inside
// it. Draws nothing. Not a raycast target by default (taps pass through the hole).
class MaskHole : public Graphic {
public:
    static void DescribeFields(FieldSet<MaskHole>& f);
    enum class Shape : int { Circle = 0, Quad = 1 };
    MaskHole();
    Shape shape() const { return shape_; }
    void setShape(Shape s) { shape_ = s; }
    bool IsRaycastLocationValid(Vec2 local) override;

protected:
    void OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) override {}

private:
    Shape shape_ = Shape::Circle;
};

// Catches every tap on the screen while active (whatever its rect), drawing nothing: put it
// on a canvas above everything to block input during animations.
class InputBlocker : public Graphic {
public:
    static void DescribeFields(FieldSet<InputBlocker>& f);
    bool IsRaycastLocationValid(Vec2) override { return true; }

protected:
    void OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) override {}
};

}  // namespace eng::ui
