/*
 * Arranges child rects in a row or column. SetDirty only puts the group in the LayoutQueue; Apply
 * does the whole layout in one pass. It collects the children with their wanted sizes, may fit the
 * group to them, shares out spare room, and then writes each child's anchors, size and position.
 * The order matters, since each step uses the sizes left by the one before.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/UIState.h"

namespace eng::ui {

void LayoutElement::SetDirty() {
    // The element's sizes are read by the groups on its parent, so those are the ones to lay out
    // again.
    if (node() && node()->parent()) LayoutGroup::MarkDirtyOn(node()->parent());
}

void LayoutGroup::MarkDirtyOn(Node* n) {
    if (!n) return;
    for (auto& c : n->components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get())) g->SetDirty();
}

void LayoutGroup::SetDirty() { LayoutQueue::Add(this); }

void LayoutGroup::OnAttach() { node()->GetOrAddComponent<RectTransform>(); }

void LayoutGroup::OnEnable() {
    UIBehaviour::OnEnable();
    SetDirty();
}

void LayoutGroup::OnDisable() { UIBehaviour::OnDisable(); }

namespace {
struct Item {
    RectTransform* rt;
    float size[2];      // current or preferred
    float flexible[2];  // 0 when not flexible
};
}  // namespace

void LayoutGroup::Apply() {
    RectTransform* self = RectTransform::Of(node());
    if (!self) return;
    // Index 0 is x and width, 1 is y and height, in all the two-element arrays below; this lets
    // one code path serve rows and columns.
    const int main = static_cast<int>(axis_), cross = 1 - main;
    std::vector<Item> items;
    for (auto& ch : node()->children()) {
        // Skipped children take up no room or spacing, and their rects are left as they are.
        if (!ch->activeSelf() || ch->isDestroyed()) continue;
        RectTransform* rt = RectTransform::Of(ch.get());
        if (!rt || !rt->isActiveAndEnabled()) continue;
        auto* le = ch->GetComponent<LayoutElement>();
        // A disabled LayoutElement counts as absent: neither its ignoreLayout nor its sizes apply.
        if (le && le->isActiveAndEnabled() && le->ignoreLayout) continue;
        Item it{rt, {0, 0}, {0, 0}};
        Vec2 cur = rt->size();
        it.size[0] = cur.x;
        it.size[1] = cur.y;
        if (le && le->isActiveAndEnabled()) {
            // A negative value means not set, which leaves the current size. The minimum is
            // applied last and wins: preferred 50 with minimum 80 gives 80.
            if (le->preferredWidth >= 0) it.size[0] = le->preferredWidth;
            if (le->preferredHeight >= 0) it.size[1] = le->preferredHeight;
            if (le->minWidth >= 0) it.size[0] = std::max(it.size[0], le->minWidth);
            if (le->minHeight >= 0) it.size[1] = std::max(it.size[1], le->minHeight);
            it.flexible[0] = std::max(0.0f, le->flexibleWidth);
            it.flexible[1] = std::max(0.0f, le->flexibleHeight);
        }
        items.push_back(it);
    }
    const float padStart[2] = {padding.left, padding.top};  // x from the left, y from the top
    const float padSum[2] = {padding.left + padding.right, padding.top + padding.bottom};
    bool control[2] = {controlChildWidth, controlChildHeight};
    bool expand[2] = {forceExpandWidth, forceExpandHeight};

    float total = padSum[main];
    // Spacing goes only between children. Three of 50 with spacing 5 and padding 10 on both ends
    // total 180.
    for (size_t i = 0; i < items.size(); ++i) total += items[i].size[main] + (i ? spacing : 0);
    if (fitToContent) {
        Vec2 s = self->sizeDelta();
        Vec2 span = self->size() - s;  // what the anchors give
        (main == 0 ? s.x : s.y) = total - (main == 0 ? span.x : span.y);
        self->setSizeDelta(s);
    }
    // Read after the fit, so that it holds the group's new size.
    Rect r = self->rect();
    float avail[2] = {r.w, r.h};
    // Spare room along the axis goes to flexible children, or to all when expanding.
    float spare = avail[main] - total;
    // Children only grow here; when they overflow they keep their sizes. With 120 to spare,
    // flexible values 1 and 2 receive 40 and 80. Equal shares are used only if no child is
    // flexible.
    if (control[main] && spare > 0 && !fitToContent) {
        float flex = 0;
        for (auto& it : items) flex += it.flexible[main];
        if (flex > 0) {
            for (auto& it : items) it.size[main] += spare * it.flexible[main] / flex;
            spare = 0;
        } else if (expand[main] && !items.empty()) {
            for (auto& it : items) it.size[main] += spare / items.size();
            spare = 0;
        }
    }
    int a = static_cast<int>(childAlignment);
    // The alignment counts row by row in threes: 5 gives horizontal 2 and vertical 1, right and
    // middle.
    int hAlign = a % 3, vAlign = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float alignMain = main == 0 ? hAlign * 0.5f : vAlign * 0.5f;
    float alignCross = cross == 0 ? hAlign * 0.5f : vAlign * 0.5f;
    float used = 0;
    // Summed again because the sharing above may have changed the sizes.
    for (size_t i = 0; i < items.size(); ++i) used += items[i].size[main] + (i ? spacing : 0);
    // Overflowing content starts at the padding and runs out at the far end, whatever the
    // alignment.
    float pos = padStart[main] + std::max(0.0f, avail[main] - padSum[main] - used) * alignMain;
    float crossRoom = avail[cross] - padSum[cross];
    for (Item& it : items) {
        float crossSize = it.size[cross];
        // A controlled child fills the cross room when expanding or flexible, and otherwise is
        // just capped to it; an uncontrolled one keeps its size even if it sticks out.
        if (control[cross]) crossSize = expand[cross] || it.flexible[cross] > 0 ? crossRoom : std::min(crossSize, crossRoom);
        float crossPos = padStart[cross] + (crossRoom - crossSize) * alignCross;
        RectTransform* rt = it.rt;
        // Anchored at the top-left corner of the group; positions measured right and down.
        rt->setAnchors({0, 1}, {0, 1});
        Vec2 size = main == 0 ? Vec2{it.size[main], crossSize} : Vec2{crossSize, it.size[main]};
        // Point anchors: the size is the size delta (a stretched child keeps its size).
        rt->setSizeDelta(size);
        float x = main == 0 ? pos : crossPos, y = main == 0 ? crossPos : pos;
        Vec2 p = rt->pivot();
        // The position is that of the pivot, with y up, so the downward distance is negated. A
        // 50x20 child at 10, 10 with a centred pivot lands at (35, -20).
        rt->setAnchoredPosition({x + p.x * size.x, -(y + (1 - p.y) * size.y)});
        pos += it.size[main] + spacing;
    }
}

}  // namespace eng::ui
