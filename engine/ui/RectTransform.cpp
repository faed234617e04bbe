/*
 * Computes each UI rect from its parent's rect, its anchors, pivot, size delta and anchored
 * position, and writes the resulting pivot point to the node. Setters store a value and call
 * MarkDirty, which queues the rect; getters that depend on layout go through EnsureUpdated, which
 * runs Recompute when needed. lastPos_ holds the position last written or seen, so SyncFromNode
 * can tell when the node was moved from outside and shift the anchored position to match. A
 * changed rect marks its children and the layout groups concerned. The functions at the end
 * convert points between screen, world and local space on top of this.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Redraw.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIState.h"

namespace eng::ui {

RectTransform* RectTransform::Of(const Node* n) {
    // GetComponent's first live match, found by its kind instead of a cast of every component.
    if (!n || !n->hasComponentOf(kRectTransform)) return nullptr;
    for (auto& c : n->components())
        if (!c->destroyed() && c->is(kRectTransform)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

// Takes the node's present local position as the anchored position. placed_ is false until the
// first Recompute, and SyncFromNode does nothing before that.
void RectTransform::OnAttach() {
    Vec3 p = node()->localPosition();
    anchoredPos_ = {p.x, p.y};
    lastPos_ = anchoredPos_;
    lastParent_ = node()->parent();
    MarkDirty();
}

void RectTransform::OnEnable() {
    UISystem::Install();
    MarkDirty();
    NotifyParentLayout();
}

void RectTransform::OnDisable() { NotifyParentLayout(); }
void RectTransform::OnDestroy() { NotifyParentLayout(); }

// Both parents' layout groups must hear of the move: the old one has lost a child and the new one
// has gained one. lastParent_ is therefore replaced after the old parent has been told.
void RectTransform::OnHierarchyChanged() {
    if (Node* old = lastParent_.get(); old && old != node()->parent()) LayoutGroup::MarkDirtyOn(old);
    lastParent_ = node()->parent();
    NotifyParentLayout();
    MarkDirty();
}

void RectTransform::NotifyParentLayout() {
    if (node() && node()->parent()) LayoutGroup::MarkDirtyOn(node()->parent());
}

void RectTransform::MarkDirty() {
    dirty_ = true;
    MarkChanged();
    LayoutQueue::Add(this);
}

void RectTransform::setAnchorMin(Vec2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    MarkDirty();
}

void RectTransform::setAnchorMax(Vec2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    MarkDirty();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    setAnchorMin(min);
    setAnchorMax(max);
}

void RectTransform::setPivot(Vec2 p) {
    if (p == pivot_) return;
    pivot_ = p;
    MarkDirty();
}

Vec2 RectTransform::anchoredPosition() {
    SyncFromNode();
    return anchoredPos_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    // Folds in a direct move of the node first, so the comparison and the difference below start
    // from where the node really is.
    SyncFromNode();
    if (p == anchoredPos_) return;
    Vec2 d = p - anchoredPos_;
    anchoredPos_ = p;
    if (!dirty_ && placed_) {
        // Only the position moves: no need to wait for the flush.
        Vec3 lp = node()->localPosition();
        // rect_ is relative to the pivot, so a pure move leaves it and the children's rects valid.
        // lastPos_ moves along with the node, otherwise SyncFromNode would count the same shift
        // again.
        lastPos_ = lastPos_ + d;
        node()->setLocalPosition({lastPos_.x, lastPos_.y, lp.z});
    } else {
        MarkDirty();
    }
}

void RectTransform::setSizeDelta(Vec2 s) {
    if (s == sizeDelta_) return;
    sizeDelta_ = s;
    MarkDirty();
}

Vec2 RectTransform::offsetMin() {
    return anchoredPosition() - Vec2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() {
    return anchoredPosition() + Vec2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
}

// Moves the lower-left corner and keeps the upper-right one in place. With size delta 100, pivot
// 0.5 and position 0 the offsets are -50 and 50; setting the minimum to -30 gives size delta 80
// and position 10, so the maximum is still 50.
void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 off = v - offsetMin();
    setSizeDelta(sizeDelta_ - off);
    setAnchoredPosition(anchoredPosition() + Vec2{off.x * (1 - pivot_.x), off.y * (1 - pivot_.y)});
}

// The mirror case of setOffsetMin: the size grows by the shift and the position follows by the
// pivot's share of it, which holds the lower-left corner still.
void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 off = v - offsetMax();
    setSizeDelta(sizeDelta_ + off);
    setAnchoredPosition(anchoredPosition() + Vec2{off.x * pivot_.x, off.y * pivot_.y});
}

namespace {
// An empty rect for a missing parent rect makes the anchor span zero, so the size is then
// sizeDelta alone.
Rect ParentRect(const Node* n) {
    RectTransform* p = n->parent() ? RectTransform::Of(n->parent()) : nullptr;
    return p ? p->rect() : Rect{};
}
}  // namespace

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    EnsureUpdated();
    Rect pr = ParentRect(node());
    int i = static_cast<int>(axis);
    float parentSize = i == 0 ? pr.w : pr.h;
    float anchorSpan = i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
    Vec2 s = sizeDelta_;
    (i == 0 ? s.x : s.y) = size - parentSize * anchorSpan;
    setSizeDelta(s);
}

Rect RectTransform::rect() {
    EnsureUpdated();
    return rect_;
}

void RectTransform::SyncFromNode() {
    if (!node() || !placed_) return;
    Vec3 p = node()->localPosition();
    if (p.x != lastPos_.x || p.y != lastPos_.y) {
        // The node was moved directly: the anchored position follows.
        anchoredPos_ = anchoredPos_ + (Vec2{p.x, p.y} - lastPos_);
        // Recording the seen position makes each outside move count once.
        lastPos_ = {p.x, p.y};
    }
}

void RectTransform::EnsureUpdated() {
    if (!node()) return;
    // Nothing anywhere waits for layout: only a direct move of the node can have happened.
    if (!dirty_ && State().dirtyRects.empty()) {
        SyncFromNode();
        return;
    }
    // The parent goes first because its Recompute may mark this rect dirty; dirty_ is tested after
    // that.
    if (Node* parent = node()->parent())
        if (RectTransform* pr = RectTransform::Of(parent); pr && pr->dirty_) pr->EnsureUpdated();
    SyncFromNode();
    if (dirty_) Recompute();
}

// Example along x: a parent rect from -360 with width 720, anchors 0 and 1, size delta -40, pivot
// 0.5 and position 0 give a span of 720, a size of 680, a pivot point at 0 and a rect from -340 to
// 340.
void RectTransform::Recompute() {
    dirty_ = false;
    Rect pr = ParentRect(node());
    Vec2 aMin{pr.x + anchorMin_.x * pr.w, pr.y + anchorMin_.y * pr.h};
    Vec2 aMax{pr.x + anchorMax_.x * pr.w, pr.y + anchorMax_.y * pr.h};
    Vec2 span = aMax - aMin;
    Vec2 size = span + sizeDelta_;
    Vec2 pos{aMin.x + span.x * pivot_.x + anchoredPos_.x, aMin.y + span.y * pivot_.y + anchoredPos_.y};
    Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    Vec3 lp = node()->localPosition();
    // Set to the value the node is about to hold, so SyncFromNode does not take this write for an
    // outside move.
    lastPos_ = pos;
    placed_ = true;
    if (lp.x != pos.x || lp.y != pos.y) node()->setLocalPosition({pos.x, pos.y, lp.z});
    // An unchanged rect stops the spread here: children are placed relative to it and need no new
    // layout when just the node's position moved.
    if (r != rect_) {
        bool sized = r.w != rect_.w || r.h != rect_.h;
        rect_ = r;
        ++rectVersion_;
        MarkChanged();
        // Children hang off this rect; a pivot-only change moves them too.
        for (auto& ch : node()->children())
            if (RectTransform* c = RectTransform::Of(ch.get())) c->MarkDirty();
        LayoutGroup::MarkDirtyOn(node());
        // The parent's group is told of a new size but not of a change of pivot alone.
        if (sized) NotifyParentLayout();
    }
}

void RectTransform::GetWorldCorners(Vec2 out[4]) {
    // Must come before worldMatrix(), because bringing the rect up to date can move the node.
    Rect r = rect();
    const Affine& m = node()->worldMatrix();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.yMax()});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.xMax(), r.y});
}

Rect BoundsOf(const Vec2* p, int n) {
    if (n <= 0) return {};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::worldBounds() {
    Vec2 c[4];
    GetWorldCorners(c);
    return BoundsOf(c, 4);
}

// --- conversions

namespace {
Projection ProjectionOf(const Camera* cam) { return cam ? cam->projection() : Projection::Design(); }
}  // namespace

Vec2 WorldToScreenPoint(const Camera* cam, Vec2 world) {
    return Screen::DesignToScreen(ProjectionOf(cam).WorldToDesign(world));
}

Vec2 ScreenToWorldPoint(const Camera* cam, Vec2 screen) {
    return ProjectionOf(cam).DesignToWorld(Screen::ScreenToDesign(screen));
}

bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vec2 screen, const Camera* cam, Vec2& local) {
    rect.EnsureUpdated();
    const Affine& m = rect.node()->worldMatrix();
    // A transform squashed flat, such as one with zero scale, has no inverse. `local` is then left
    // untouched, so callers must check the result before reading it.
    if (std::fabs(m.Determinant()) < 1e-20f) return false;
    local = m.Inverse().Apply(ScreenToWorldPoint(cam, screen));
    return true;
}

bool RectangleContainsScreenPoint(RectTransform& rect, Vec2 screen, const Camera* cam) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, cam, local) && rect.rect().Contains(local);
}

Vec2 LocalToScreenPoint(RectTransform& rect, Vec2 local, const Camera* cam) {
    rect.EnsureUpdated();
    return WorldToScreenPoint(cam, rect.node()->TransformPoint(local));
}

}  // namespace eng::ui
