/*
 * Lays out n equal items on a scrolling content rect and gives nodes to the indices that need
 * them. Init checks the template, builds the mask, content and ScrollRect if they are missing,
 * sizes the content and calls _refreshNodes. After that, content moves reach _checkMoved from the
 * scroll listener and from LateTick, and a real move refreshes again. _nodes and _shown run in
 * parallel, so record r shows index _shown[r]; any change to one has to keep the other in step.
 * Released nodes are hidden and reused, not destroyed.
 */
#include "ui/ScrollRectView.h"

#include <algorithm>
#include <cmath>

#include "core/RoutineTask.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/ScrollRectNode.h"
#include "core/ZEventListener.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(ScrollRectView, "ScrollRectView");

void ScrollRectView::DescribeFields(eng::ui::FieldSet<ScrollRectView>& f) {
    f.Field("NodeTemplate", &ScrollRectView::NodeTemplate)
        .Field("Direction", &ScrollRectView::Direction)
        .Field("LineMaxCnt", &ScrollRectView::LineMaxCnt)
        .Field("Space", &ScrollRectView::Space)
        .Field("ReUseNode", &ScrollRectView::ReUseNode);
}

void ScrollRectView::OnEnable() {
    ui::UIBehaviour::OnEnable();
    SetTicking(true);
}

void ScrollRectView::OnDestroy() {
    // The listener captures this, so it must not outlive the component.
    if (_scroll && _scrollListener) _scroll->onValueChanged.RemoveListener(_scrollListener);
    _scrollListener = 0;
    ui::UIBehaviour::OnDestroy();
}

void ScrollRectView::Init(int n) { _initComponent(n); }

bool ScrollRectView::_hasNodeTemplate() const {
    // A template whose root cannot show an item counts as none: no node would ever fill in.
    const ui::TemplateNode* root = NodeTemplate ? NodeTemplate.root() : nullptr;
    if (!root) return false;
    for (const ui::TemplateComponent& c : root->components)
        if (c.type && c.type->Is(ui::Kind<ScrollRectNode>())) return true;
    return false;
}

void ScrollRectView::_initComponent(int n) {
    if (!_hasNodeTemplate()) {
        ZLog::Error("ScrollRectView._initComponent failed, 参数不全");
        return;
    }
    // LineMaxCnt divides in the layout sums below, so zero has to be stopped here.
    if (LineMaxCnt < 1) {
        ZLog::Error("ScrollRectView._initComponent failed, LineMaxCnt 不能小于1");
        return;
    }
    _ownRect.Reset(ui::RectTransform::Of(node()));
    if (!_ownRect) _ownRect.Reset(node()->AddComponent<ui::RectTransform>());
    // Each part is built only when missing, so a later Init keeps the objects and just resizes
    // them.
    if (!_mask) {
        eng::Node* mask = eng::Node::Create("mask", node());
        auto* rt = mask->AddComponent<ui::RectTransform>();
        mask->setLocalScale(1.0f);
        rt->setAnchoredPosition({0, 0});
        mask->GetOrAddComponent<ui::Image>();
        mask->GetOrAddComponent<ui::RectMask>()->setShowMaskGraphic(false);
        _mask.Reset(rt);
    }
    const eng::Rect own = _ownRect->rect();
    _mask->setSizeDelta({own.w, own.h});
    if (!_content) {
        eng::Node* content = eng::Node::Create("content", _mask->node());
        auto* rt = content->AddComponent<ui::RectTransform>();
        content->setLocalScale(1.0f);
        rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        _content.Reset(rt);
    }
    if (!_scroll) {
        auto* scroll = node()->GetOrAddComponent<ui::ScrollRect>();
        scroll->content = eng::Ref<ui::RectTransform>(_content.get());
        scroll->viewport = eng::Ref<ui::RectTransform>(_mask.get());
        // The axes are set only when the scroll view is first wired, so Direction has to be chosen
        // before the first Init.
        scroll->horizontal = Direction;
        scroll->vertical = !Direction;
        _scroll.Reset(scroll);
        // Placed in the same frame the scroll view moved the content, not one later.
        _scrollListener = scroll->onValueChanged.AddListener([this](eng::Vec2) { _checkMoved(); });
    }
    _nodeSize = NodeTemplate.root()->sizeDelta;
    _viewSize = _mask->sizeDelta();
    if (n < 1) {
        ZLog::Error("ScrollRectView._initComponent failed, n至少为1");
        return;
    }
    _itemCount = n;
    // Division rounded up: 10 items in lines of 3 give 9 / 3 + 1 = 4 lines.
    const int lines = (n - 1) / LineMaxCnt + 1;
    const int columns = Direction ? lines : LineMaxCnt;
    const int rows = Direction ? LineMaxCnt : lines;
    const eng::Vec2 space{std::round(Space.x), std::round(Space.y)};
    const float width = std::max(_nodeSize.x * columns + space.x * (columns + 1), _viewSize.x);
    // Space also goes before the first and after the last row: 4 rows of 100 with space 8 need 400
    // + 5 * 8 = 440. The content is never smaller than the view.
    const float height = std::max(_nodeSize.y * rows + space.y * (rows + 1), _viewSize.y);
    _contentSize = {width, height};
    _content->setSizeDelta(_contentSize);
    // Past the far edge; clamping on the scroll view's next update pulls the first items into view.
    _content->setAnchoredPosition(Direction ? eng::Vec2{width - _viewSize.x, 0} : eng::Vec2{0, _viewSize.y - height});
    // For a view 400 high and content 1000 high the position is now -600, while the top edges meet
    // at -300. Clamped movement snaps it there, where Elastic would spring back visibly.
    _scroll->movementType = ui::ScrollRect::MovementType::Clamped;
    _refreshNodes();
    RoutineTask::Get()->Run(_elasticNextFrame(_scroll));
}

// Static, with its own Ref, so the wait does not depend on this view still existing when it ends.
eng::Routine ScrollRectView::_elasticNextFrame(eng::Ref<eng::ui::ScrollRect> scroll) {
    // Past a whole frame, so the scroll view's update has clamped the content, wherever Init ran.
    co_await eng::NextFrame();
    co_await eng::NextFrame();
    if (scroll) scroll->movementType = ui::ScrollRect::MovementType::Elastic;
}

void ScrollRectView::_releaseNode(NodeRecord& record) {
    record.inUse = false;
    if (record.rect) record.rect->node()->SetActive(false);
}

// Hands out the first hidden record, or makes a node when none is free. The caller must write the
// index into _shown, as the node comes back without one.
ui::RectTransform* ScrollRectView::_takeNode() {
    for (NodeRecord& record : _nodes) {
        if (record.inUse || !record.rect) continue;
        record.inUse = true;
        record.rect->node()->SetActive(true);
        return record.rect.get();
    }
    eng::Node* n = NodeTemplate.Instantiate(_content.get() ? _content->node() : node());
    if (!n) return nullptr;
    ui::RectTransform* rt = ui::RectTransform::Of(n);
    if (!rt) rt = n->AddComponent<ui::RectTransform>();
    // Drags that start on a node scroll the list.
    ZEventListener* listener = ZEventListener::Get(n);
    // The handlers hold a Ref to the scroll view and not this, and check it on each drag.
    eng::Ref<ui::ScrollRect> scroll = _scroll;
    listener->OnStartDrag = [scroll](ZEventListener::Data& d) {
        if (scroll) scroll->OnBeginDrag(d);
    };
    listener->OnDraging = [scroll](ZEventListener::Data& d) {
        if (scroll) scroll->OnDrag(d);
    };
    listener->OnStopDrag = [scroll](ZEventListener::Data& d) {
        if (scroll) scroll->OnEndDrag(d);
    };
    _nodes.push_back({eng::Ref<ui::RectTransform>(rt), true});
    _shown.push_back(-1);
    return rt;
}

// Works in three passes: list the wanted indices, release nodes whose index is no longer wanted,
// then place the kept nodes and take others for the gaps. Releasing comes before taking, so a node
// that scrolled out can serve an index that scrolled in.
void ScrollRectView::_refreshNodes() {
    ++_refreshes;
    if (!_content) return;
    const float W = _nodeSize.x, H = _nodeSize.y;
    const eng::Vec2 space{std::round(Space.x), std::round(Space.y)};
    const eng::Vec2 cs = _content->sizeDelta(), p = _content->anchoredPosition();
    const float VW = _viewSize.x, VH = _viewSize.y;
    auto columnOf = [&](int i) { return Direction ? i / LineMaxCnt : i % LineMaxCnt; };
    auto rowOf = [&](int i) { return Direction ? i % LineMaxCnt : i / LineMaxCnt; };
    // Positions are node centres measured from the content's centre. With height 100, space 8 and
    // content height 440, row 0 is at -8 - 50 + 220 = 162 and row 1 at 54.
    auto xOf = [&](int column) { return space.x + column * (W + space.x) + W / 2 - cs.x / 2; };
    auto yOf = [&](int row) { return -space.y - row * (H + space.y) - H / 2 + cs.y / 2; };
    auto visible = [&](float x, float y) {
        return -VW / 2 - W / 2 <= x + p.x && x + p.x <= VW / 2 + W / 2 && -VH / 2 - H / 2 <= y + p.y &&
               y + p.y <= VH / 2 + H / 2;
    };

    // The indices that get a node: all of them, or, reusing, the lines near the view (a line
    // more on each side; the exact test below decides).
    int first = 0, last = _itemCount - 1;
    if (ReUseNode && _itemCount > 0) {
        const int lines = (_itemCount - 1) / LineMaxCnt + 1;
        const float step = Direction ? W + space.x : H + space.y;
        int lo = 0, hi = lines - 1;
        // With no positive step the lines cannot be found by division, so the full range stays and
        // the exact test decides.
        if (step > 0) {
            float from, to;
            if (Direction) {
                // x + p.x within +-(VW + W) / 2, x = xOf(column) growing with the column.
                const float x0 = space.x + W / 2 - cs.x / 2 + p.x;
                from = (-VW / 2 - W / 2 - x0) / step;
                to = (VW / 2 + W / 2 - x0) / step;
            } else {
                // y + p.y within +-(VH + H) / 2, y = yOf(row) falling with the row.
                const float y0 = -space.y - H / 2 + cs.y / 2 + p.y;
                from = (y0 - VH / 2 - H / 2) / step;
                to = (y0 + VH / 2 + H / 2) / step;
            }
            // With a view of 400, height 100, space 8 and the first row's centre at 142, from is
            // -1 and to about 3.6. That gives lines -2 to 5, clamped to start at 0, and the exact
            // test keeps rows 0 to 3.
            lo = static_cast<int>(std::floor(from)) - 1;
            hi = static_cast<int>(std::ceil(to)) + 1;
        }
        lo = std::clamp(lo, 0, lines - 1);
        hi = std::clamp(hi, 0, lines - 1);
        first = lo * LineMaxCnt;
        last = std::min(_itemCount - 1, hi * LineMaxCnt + LineMaxCnt - 1);
    }

    std::vector<int>& want = _want;
    want.clear();
    // Ascending order matters: the binary searches below rely on it.
    for (int i = first; i <= last; ++i) {
        const float x = xOf(columnOf(i)), y = yOf(rowOf(i));
        if (!ReUseNode || visible(x, y)) want.push_back(i);
    }

    // A node that keeps showing its index stays where it is; the others are released and
    // taken again for the indices that came into view.
    for (size_t r = 0; r < _nodes.size(); ++r) {
        if (!_nodes[r].inUse) continue;
        if (_shown[r] < 0 || !std::binary_search(want.begin(), want.end(), _shown[r])) {
            _releaseNode(_nodes[r]);
            _shown[r] = -1;
        }
    }
    // Slot k belongs to want[k]; a slot left null needs a node taken for it.
    _placed.assign(want.size(), nullptr);
    for (size_t r = 0; r < _nodes.size(); ++r) {
        if (!_nodes[r].inUse || _shown[r] < 0) continue;
        const auto it = std::lower_bound(want.begin(), want.end(), _shown[r]);
        _placed[it - want.begin()] = _nodes[r].rect.get();
    }
    for (size_t k = 0; k < want.size(); ++k) {
        const int i = want[k];
        ui::RectTransform* rt = _placed[k];
        if (!rt) {
            rt = _takeNode();
            if (!rt) return;
            for (size_t r = 0; r < _nodes.size(); ++r)
                if (_nodes[r].rect.get() == rt) _shown[r] = i;
        }
        rt->setAnchoredPosition({xOf(columnOf(i)), yOf(rowOf(i))});
        // Kept nodes are told their index again too, so another Init also refreshes what they
        // show.
        if (auto* shower = rt->node()->GetComponent<ScrollRectNode>()) shower->ShowIndex(i);
    }
}

void ScrollRectView::_checkMoved() {
    if (!_content) return;
    const eng::Vec2 pos = _content->anchoredPosition();
    const eng::Vec2 d = pos - _lastContentPos;
    // Compares squared length, so moves under about 0.00001 are ignored. The last position is not
    // updated then, so tiny moves add up until they count.
    if (d.x * d.x + d.y * d.y < 9.9999994e-11f) return;
    _lastContentPos = pos;
    _refreshNodes();
}

// Catches moves the listener did not report; if it already handled this one, the distance is zero
// and nothing is placed twice.
void ScrollRectView::LateTick(float) { _checkMoved(); }

std::vector<eng::ui::RectTransform*> ScrollRectView::GetAllNodes() {
    std::vector<ui::RectTransform*> out;
    if (ReUseNode) {
        ZLog::Error("ReUseNode is checked for ScrollRectView, GetAllNodes may not return all correct node");
        return out;
    }
    // Hidden nodes count too: without reuse, Init(10) followed by Init(4) still answers ten.
    for (const NodeRecord& record : _nodes)
        if (record.rect) out.push_back(record.rect.get());
    return out;
}

// The answer holds only until the next refresh, which may give the node another index.
eng::ui::RectTransform* ScrollRectView::NodeAt(int index) const {
    for (size_t r = 0; r < _nodes.size(); ++r)
        if (_nodes[r].inUse && _shown[r] == index) return _nodes[r].rect.get();
    return nullptr;
}
