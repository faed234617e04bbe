#pragma once
#include "engine/render/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng::ui {

// Per-child layout settings read by layout groups. Negative values mean "not set".
class LayoutElement : public Component {
public:
    static void DescribeFields(FieldSet<LayoutElement>& f);
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    // Call after changing a field from code.
    void SetDirty();

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children (with a rect transform and not ignoring layout) in a row or a
// column, in sibling order, inside the padding with `spacing` between them. A child's size
// along the axis is its preferred size (LayoutElement), else its current size; with
// controlChildWidth / controlChildHeight the group sets it, and forceExpand shares the free
// space out (flexible sizes first). childAlignment places the block when it is smaller than
// the group. fitToContent makes the group's own size along the axis fit the children (a
// scroll list's content). Relaid out only when a child, a setting or the group's size changes.
class LayoutGroup : public UIBehaviour {
public:
    static void DescribeFields(FieldSet<LayoutGroup>& f);
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false, controlChildHeight = false;
    bool forceExpandWidth = false, forceExpandHeight = false;
    bool fitToContent = false;

    // Call after changing a field from code.
    void SetDirty();
    // Lays the children out now.
    void Apply();
    static void MarkDirtyOn(Node* n);

protected:
    explicit LayoutGroup(Axis axis) : axis_(axis) {}
    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct LayoutQueue;
    Axis axis_;
    bool queued_ = false;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    static void DescribeFields(FieldSet<HorizontalLayoutGroup>& f);
    HorizontalLayoutGroup() : LayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    static void DescribeFields(FieldSet<VerticalLayoutGroup>& f);
    VerticalLayoutGroup() : LayoutGroup(Axis::Vertical) {}
};

}  // namespace eng::ui
