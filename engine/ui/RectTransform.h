#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class Node;
}  // namespace eng

namespace eng::ui {

enum class Axis : int { Horizontal = 0, Vertical = 1 };

// The rectangle of a UI node, placed relative to its parent's rectangle:
//   anchor rect = parent rect at anchorMin .. anchorMax (0..1 of the parent's size)
//   own size    = anchor rect size + sizeDelta
//   pivot point = anchor rect at `pivot` + anchoredPosition   (the node's local position)
// rect() is the rectangle in the node's own space, relative to its pivot. A node whose parent
// has no rect transform sees a zero-size parent rect at the parent's origin.
//
// Layout is lazy and incremental: setters only mark the rect dirty; the toolkit's flush (Late
// and Render phases, before pointer dispatch) recomputes the dirty rects, and a rect whose
// size changed marks its children. Every getter brings its own rect up to date first, so game
// code always reads current values. The node's local position stays the source of truth for
// movement: moving the node (a tween, UIMgr parking a view at x 9999) moves the anchored
// position by the same amount.
class RectTransform : public Component {
public:
    RectTransform() : Component(kRectTransform) {}
    static RectTransform* Of(const Node* n);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p);
    Vec2 anchoredPosition();
    void setAnchoredPosition(Vec2 p);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s);
    // Corner offsets from the anchor rect: offsetMin = lower-left, offsetMax = upper-right.
    Vec2 offsetMin();
    Vec2 offsetMax();
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Own rectangle, relative to the pivot, in local units.
    Rect rect();
    Vec2 size() { Rect r = rect(); return {r.w, r.h}; }
    // Bumped every time rect() changes (graphics rebuild their meshes on it).
    uint64_t rectVersion() { EnsureUpdated(); return rectVersion_; }

    // World corners: bottom-left, top-left, top-right, bottom-right (as the engine draws them).
    void GetWorldCorners(Vec2 out[4]);
    // Axis-aligned bounds of the world corners.
    Rect worldBounds();
    // Brings this rect (and its ancestors) up to date now.
    void EnsureUpdated();
    void MarkDirty();

protected:
    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnHierarchyChanged() override;

private:
    friend struct LayoutQueue;
    void SyncFromNode();
    void Recompute();
    void NotifyParentLayout();

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 anchoredPos_{}, sizeDelta_{100, 100};
    Rect rect_{-50, -50, 100, 100};
    Vec2 lastPos_{};   // the local position this rect last wrote
    bool dirty_ = true, queued_ = false, placed_ = false;
    uint64_t rectVersion_ = 1;
    Ref<Node> lastParent_;
};

// Axis-aligned bounds of points.
Rect BoundsOf(const Vec2* points, int count);

// --- coordinate conversions. Screen points are window pixels (origin top-left, y down, as the
// input device and Camera report them). A null camera means design space: the world units of
// screen-space canvases are design points.
Vec2 WorldToScreenPoint(const Camera* cam, Vec2 world);
Vec2 ScreenToWorldPoint(const Camera* cam, Vec2 screen);
// The screen point in the rect's local space (relative to its pivot); false when the rect's
// transform cannot be inverted.
bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vec2 screen, const Camera* cam, Vec2& local);
bool RectangleContainsScreenPoint(RectTransform& rect, Vec2 screen, const Camera* cam);
// A point of the rect's local space on screen.
Vec2 LocalToScreenPoint(RectTransform& rect, Vec2 local, const Camera* cam);

}  // namespace eng::ui
