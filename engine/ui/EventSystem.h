#pragma once
// Pointer events of the UI. The mouse is the single touch; its positions are design points.
//
// A press goes to the topmost raycast target under the pointer (highest canvas sorting layer,
// then order, then the latest in hierarchy order) among the graphics of enabled raycasters.
// Each event is delivered to the nearest node, from the hit graphic's node up, that has an
// enabled component handling it:
//   down        -> IPointerDownHandler    (press target: the down handler, else the click one)
//   move        -> IBeginDragHandler once the pointer moved dragThreshold from the press, then
//                  IDragHandler; when the drag target is not the press target the press target
//                  gets its pointer-up at once and the click is swallowed
//   up          -> IPointerUpHandler on the press target; IPointerClickHandler when the pointer
//                  is still over it and no drag took the press; IEndDragHandler if dragging
//   wheel       -> IScrollHandler
// The selected object (an input field being edited) gets text and key events and is
// deselected by a press anywhere else.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

namespace eng {
class Node;
}

namespace eng::ui {

class Graphic;

struct PointerEventData {
    Vec2 position;       // design points
    Vec2 delta;          // since the previous event of this press
    Vec2 pressPosition;  // where the press began
    Vec2 scrollDelta;    // wheel: notches (y away from the user)
    MouseButton button = MouseButton::Left;
    Ref<Node> pointerPress, rawPointerPress, pointerDrag;
    Ref<Node> hit;             // node of the topmost graphic under the pointer (may be null)
    Graphic* hitGraphic = nullptr;  // valid for the current event only
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;  // unscaled seconds of the last click
    bool used = false;

    // The position in window pixels (top-left origin), as Camera::WorldToScreen gives.
    Vec2 screenPosition() const;
    void Use() { used = true; }
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };
// The selected object: gets focus changes, typed text and keys.
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; virtual void OnDeselect() = 0; };
struct ITextInputHandler {
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKeyInput(Key key) = 0;
};

class EventSystem {
public:
    // Pointer movement (design points) before a press becomes a drag.
    static float dragThreshold();
    static void setDragThreshold(float points);

    // Topmost raycast target at a design point (null: none). Allocates nothing.
    static Graphic* RaycastTop(Vec2 design);
    // Whether the pointer (or a given point) is over a UI raycast target.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(Vec2 design);

    // The object that receives text and keys (an input field being edited).
    static Node* selected();
    static void SetSelected(Node* n);

    // The data of the current (or last) press.
    static const PointerEventData& pointer();
    // Feeds one input event (the Input listener calls it).
    static void Process(const InputEvent& e);

    // The nearest node from n upwards with an enabled component implementing H.
    template <class H>
    static Node* GetEventHandler(Node* n);
    // Calls f on every enabled component of n implementing H; true when there was one.
    template <class H, class F>
    static bool Execute(Node* n, F&& f);
};

// Callbacks per pointer event, set from code: the base of components that turn pointer events
// into plain callbacks (the game's ZEventListener). It handles every pointer event, so it is
// both the press and the drag target of its subtree.
class EventTrigger : public UIBehaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
public:
    enum class Type : int { PointerDown, PointerUp, PointerClick, InitializePotentialDrag, BeginDrag, Drag, EndDrag, Scroll, Count };
    Event<PointerEventData&>& trigger(Type t) { return triggers_[static_cast<int>(t)]; }

    void OnPointerDown(PointerEventData& d) override { trigger(Type::PointerDown).Invoke(d); }
    void OnPointerUp(PointerEventData& d) override { trigger(Type::PointerUp).Invoke(d); }
    void OnPointerClick(PointerEventData& d) override { trigger(Type::PointerClick).Invoke(d); }
    void OnInitializePotentialDrag(PointerEventData& d) override { trigger(Type::InitializePotentialDrag).Invoke(d); }
    void OnBeginDrag(PointerEventData& d) override { trigger(Type::BeginDrag).Invoke(d); }
    void OnDrag(PointerEventData& d) override { trigger(Type::Drag).Invoke(d); }
    void OnEndDrag(PointerEventData& d) override { trigger(Type::EndDrag).Invoke(d); }
    void OnScroll(PointerEventData& d) override { trigger(Type::Scroll).Invoke(d); }

private:
    Event<PointerEventData&> triggers_[static_cast<int>(Type::Count)];
};

}  // namespace eng::ui

#include "engine/core/Node.h"

namespace eng::ui {

template <class H>
Node* EventSystem::GetEventHandler(Node* n) {
    for (; n; n = n->parent()) {
        if (!n->activeInHierarchy()) continue;
        for (auto& c : n->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return n;
    }
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(Node* n, F&& f) {
    if (!n) return false;
    auto keep = n->shared_from_this();
    auto comps = n->components();  // a handler may add or remove components
    bool any = false;
    for (auto& c : comps) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) {
            any = true;
            try {
                f(*h);
            } catch (const std::exception& e) {
                ReportException("EventSystem.Execute", &e);
            }
        }
    }
    return any;
}

}  // namespace eng::ui
