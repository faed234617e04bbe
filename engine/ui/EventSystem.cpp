/*
 * Turns input events into handler calls on nodes. A left press picks its targets once and stores
 * them in a shared press record; moves and the release then work on that record and do nothing
 * without a press before them. The wheel has a record of its own, so scrolling during a press
 * leaves the press intact. Text and keys skip the pointer path and go to the selected node.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIState.h"

namespace eng::ui {

namespace {
struct EventState {
    PointerEventData press;
    PointerEventData scroll;
    bool pressed = false;
    float dragThreshold = 10;
    Ref<Node> selected;
    // Negative until the first click.
    double lastClickTime = -1;
};
EventState& ES() { return ResettableState<EventState>(); }

int SceneRank(const Node* root) {
    // Roots of the active scene draw before the surviving ones.
    return root->scene() == &SceneManager::Persistent() ? 1 : 0;
}

int Depth(const Node* n) {
    int d = 0;
    for (; n; n = n->parent()) ++d;
    return d;
}

// Whether a comes after b in the depth-first drawing order.
bool TreeAfter(const Node* a, const Node* b) {
    if (a == b) return false;
    // Both nodes are brought to the same depth, then climb together until they are siblings, whose
    // order decides. For A/B/C against A/D, C climbs to B, and B is compared with D.
    int da = Depth(a), db = Depth(b);
    const Node* x = a;
    const Node* y = b;
    while (da > db) { x = x->parent(); --da; }
    while (db > da) { y = y->parent(); --db; }
    // When a is itself the ancestor, a equals x and the answer is false: parents draw before their
    // children.
    if (x == y) return a != x;  // b is an ancestor of a: a after b
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    // Different roots also end the loop, as both parents are null. Scene rank comes first, because
    // sibling indices of roots only compare within one scene.
    if (!x->parent()) {
        int rx = SceneRank(x), ry = SceneRank(y);
        if (rx != ry) return rx > ry;
    }
    return x->siblingIndex() > y->siblingIndex();
}

int ComponentIndex(const Graphic* g) {
    const auto& cs = g->node()->components();
    for (size_t i = 0; i < cs.size(); ++i)
        if (cs[i].get() == g) return static_cast<int>(i);
    return 0;
}

// The first difference decides: layer value, order, then hierarchy, with component position for
// two graphics on one node. Order 5 beats order 0 in the same layer wherever the nodes sit in the
// tree.
bool Above(Graphic* a, Graphic* b) {
    SortKey ka = a->sortKeyAt(0), kb = b->sortKeyAt(0);
    int la = SortingLayer::GetLayerValue(ka.layer), lb = SortingLayer::GetLayerValue(kb.layer);
    if (la != lb) return la > lb;
    if (ka.order != kb.order) return ka.order > kb.order;
    if (a->node() == b->node()) return ComponentIndex(a) > ComponentIndex(b);
    return TreeAfter(a->node(), b->node());
}

// Finds the nearest handling node and runs only that one, so the event does not bubble further.
// The node is returned so the caller can remember it as the target.
template <class H, class F>
Node* ExecuteHierarchy(Node* n, F&& f) {
    Node* h = EventSystem::GetEventHandler<H>(n);
    if (h) EventSystem::Execute<H>(h, f);
    return h;
}

void Hit(PointerEventData& d, Vec2 p) {
    Graphic* g = EventSystem::RaycastTop(p);
    d.hitGraphic = g;
    d.hit = g ? g->node() : nullptr;
}

void Down(const InputEvent& e) {
    EventState& s = ES();
    PointerEventData& d = s.press;
    d = PointerEventData{};
    d.position = d.pressPosition = e.position;
    d.button = e.button;
    d.eligibleForClick = true;
    Hit(d, e.position);
    Node* target = d.hit.get();
    // Runs before the press handlers, so a control that selects itself in OnPointerDown is not
    // deselected again by the same press.
    if (Node* sel = s.selected.get(); sel && !(target && target->IsChildOf(sel))) EventSystem::SetSelected(nullptr);
    Node* press = ExecuteHierarchy<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Without a down handler the click handler becomes the press target, since Up clicks only a
    // node recorded here.
    if (!press) press = EventSystem::GetEventHandler<IPointerClickHandler>(target);
    d.pointerPress = press;
    d.rawPointerPress = target;
    d.pointerDrag = EventSystem::GetEventHandler<IDragHandler>(target);
    s.pressed = true;
    // Lets the drag target prepare before any movement, for example by clearing useDragThreshold
    // so that the first move starts the drag.
    if (Node* drag = d.pointerDrag.get())
        EventSystem::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void Move(const InputEvent& e) {
    EventState& s = ES();
    if (!s.pressed) return;
    PointerEventData& d = s.press;
    // The delta is taken from the last event, before position is overwritten; the threshold below
    // measures from pressPosition, so slow movement still adds up to a drag.
    d.delta = e.position - d.position;
    d.position = e.position;
    if (d.delta.x == 0 && d.delta.y == 0) return;
    Node* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        float t = s.dragThreshold;
        // Squared lengths are compared: with a threshold of 10, a move of (6, 7) gives 85 < 100
        // and waits, while (6, 8) gives 100 and starts the drag.
        if (d.useDragThreshold && (d.position - d.pressPosition).SqrLength() < t * t) return;
        Hit(d, e.position);
        EventSystem::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // Set after the call, so OnBeginDrag still sees dragging as false.
        d.dragging = true;
    }
    Node* press = d.pointerPress.get();
    if (press != drag) {
        // The drag took the press: the pressed control lets go and will not click.
        if (press) EventSystem::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        // With the press target cleared, later moves of this drag send no second pointer-up.
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again, because the handlers above get the record by reference and may have changed
    // pointerDrag.
    if (Node* dr = d.pointerDrag.get()) EventSystem::Execute<IDragHandler>(dr, [&](IDragHandler& h) { h.OnDrag(d); });
}

void Up(const InputEvent& e) {
    EventState& s = ES();
    if (!s.pressed) return;
    // Cleared before any handler runs, so a move or release fed in from one of them is ignored.
    s.pressed = false;
    PointerEventData& d = s.press;
    d.delta = e.position - d.position;
    d.position = e.position;
    Hit(d, e.position);
    Node* press = d.pointerPress.get();
    if (press) EventSystem::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    Node* clickHandler = EventSystem::GetEventHandler<IPointerClickHandler>(d.hit.get());
    // Read again, as OnPointerUp may have cleared the press target to cancel the click.
    press = d.pointerPress.get();
    // The click handler under the release point must be the press target itself. A child with only
    // a down handler inside a clickable parent takes the press, so releasing there clicks neither.
    if (press && press == clickHandler && d.eligibleForClick) {
        double now = Time::unscaledTime();
        d.clickCount = s.lastClickTime >= 0 && now - s.lastClickTime < 0.3 ? d.clickCount + 1 : 1;
        d.clickTime = s.lastClickTime = now;
        EventSystem::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (Node* drag = d.pointerDrag.get(); drag && d.dragging)
        EventSystem::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Only the drag flag and targets are cleared; position and hit stay readable through
    // pointer().
    d.dragging = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
}

void Wheel(const InputEvent& e) {
    PointerEventData& d = ES().scroll;
    d = PointerEventData{};
    d.position = e.position;
    d.scrollDelta = {0, e.wheel};
    Hit(d, e.position);
    ExecuteHierarchy<IScrollHandler>(d.hit.get(), [&](IScrollHandler& h) { h.OnScroll(d); });
}
}  // namespace

Vec2 PointerEventData::screenPosition() const { return Screen::DesignToScreen(position); }

float EventSystem::dragThreshold() { return ES().dragThreshold; }
// Negative values become 0, where any movement at all starts a drag.
void EventSystem::setDragThreshold(float points) { ES().dragThreshold = points < 0 ? 0 : points; }

Graphic* EventSystem::RaycastTop(Vec2 design) {
    // Hit tests need current rects, so pending layout is applied first.
    UISystem::FlushLayout();
    Graphic* best = nullptr;
    for (Graphic* g : State().raycastables) {
        if (!g->HitTest(design)) continue;
        if (!best || Above(g, best)) best = g;
    }
    return best;
}

bool EventSystem::IsPointerOverUI() { return IsPointerOverUI(Input::mousePosition()); }
bool EventSystem::IsPointerOverUI(Vec2 design) { return RaycastTop(design) != nullptr; }

Node* EventSystem::selected() { return ES().selected.get(); }

void EventSystem::SetSelected(Node* n) {
    EventState& s = ES();
    Node* old = s.selected.get();
    if (old == n) return;
    // Stored before the callbacks, so they already see the new selection. If OnDeselect selects
    // something else, the check below keeps n from getting an OnSelect that no longer holds.
    s.selected = n;
    if (old) Execute<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
    if (n && s.selected.get() == n) Execute<ISelectHandler>(n, [](ISelectHandler& h) { h.OnSelect(); });
}

const PointerEventData& EventSystem::pointer() { return ES().press; }

void EventSystem::Process(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            if (e.button == MouseButton::Left) Down(e);
            break;
        case InputEvent::Type::PointerMove: Move(e); break;
        case InputEvent::Type::PointerUp:
            if (e.button == MouseButton::Left) Up(e);
            break;
        case InputEvent::Type::Wheel: Wheel(e); break;
        case InputEvent::Type::Text:
            if (Node* sel = selected())
                Execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnTextInput(e.text); });
            break;
        case InputEvent::Type::KeyDown:
            if (Node* sel = selected()) Execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnKeyInput(e.key); });
            break;
        case InputEvent::Type::KeyUp: break;
    }
}

}  // namespace eng::ui
