#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "engine/ui/UISystem.h"

namespace eng::ui {
class RectTransform;
class ScrollRect;
}  // namespace eng::ui
class ScrollRectNode;

// Turns a plain rect of a screen into a scrolling list or grid of n items of one size. Init
// builds, once, a viewport "mask" (clipping, the rect's size) with a "content" under it and the
// toolkit's ScrollRect on the rect, sizes the content for n items in lines of LineMaxCnt (rows
// of a vertical list, columns of a horizontal one; Space between the items and around them)
// and places the nodes, instances of NodeTemplate (whose root's ScrollRectNode shows an item).
// With ReUseNode only the items whose centre lies within half a node of the viewport get a
// node, and the nodes are placed again in every frame in which the content moved, so a list of
// thousands holds a screenful of nodes. Drags on a node scroll the list.
//
//   "comps": [{"type": "ScrollRectView", "NodeTemplate": "pf:KTV_UI_RANK_NODE", "LineMaxCnt": 1,
//              "Space": [0, 8]}]
//   list->Init(5000);
class ScrollRectView : public eng::ui::UIBehaviour {
public:
    // One node object: its rect and whether it shows an item now.
    struct NodeRecord {
        eng::Ref<eng::ui::RectTransform> rect;
        bool inUse = false;
    };

    eng::ui::TemplateRef NodeTemplate;
    bool Direction = false;  // false: vertical (lines are rows); true: horizontal (columns)
    int LineMaxCnt = 1;
    eng::Vec2 Space{};       // whole points, x and y
    bool ReUseNode = true;
    static void DescribeFields(eng::ui::FieldSet<ScrollRectView>& f);

    // Builds on first use, sizes the content for n items and places the nodes. A missing node
    // template, LineMaxCnt below 1 or n below 1 is logged and changes no layout.
    void Init(int n);
    // Every node made, in order of making; a reusing list logs that this cannot be the whole
    // list and answers none.
    std::vector<eng::ui::RectTransform*> GetAllNodes();

    eng::ui::RectTransform* Mask() const { return _mask.get(); }
    eng::ui::RectTransform* Content() const { return _content.get(); }
    eng::ui::ScrollRect* Scroll() const { return _scroll.get(); }
    int ItemCount() const { return _itemCount; }
    eng::Vec2 NodeSize() const { return _nodeSize; }
    const std::vector<NodeRecord>& NodeRecords() const { return _nodes; }
    // How many times the nodes were placed (benchmarks, tests).
    int RefreshCount() const { return _refreshes; }
    // The node showing an index now, or null.
    eng::ui::RectTransform* NodeAt(int index) const;

protected:
    void OnEnable() override;
    void LateTick(float dt) override;
    void OnDestroy() override;

private:
    void _initComponent(int n);
    bool _hasNodeTemplate() const;
    void _refreshNodes();
    void _checkMoved();
    void _releaseNode(NodeRecord& record);
    eng::ui::RectTransform* _takeNode();
    static eng::Routine _elasticNextFrame(eng::Ref<eng::ui::ScrollRect> scroll);

    eng::Ref<eng::ui::RectTransform> _ownRect, _mask, _content;
    eng::Ref<eng::ui::ScrollRect> _scroll;
    int _scrollListener = 0;
    eng::Vec2 _nodeSize{}, _viewSize{}, _contentSize{};
    int _itemCount = 0;
    std::vector<NodeRecord> _nodes;
    std::vector<int> _shown;  // the index each record shows (-1: none)
    std::vector<int> _want;   // refresh scratch: the indices to show, ascending
    std::vector<eng::ui::RectTransform*> _placed;  // refresh scratch: their nodes kept
    eng::Vec2 _lastContentPos{};
    int _refreshes = 0;
};
