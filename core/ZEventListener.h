#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

namespace eng {
class Node;
namespace ui {
class ScrollRect;
}
}  // namespace eng

// Turns the UI toolkit's pointer events on one UI object into plain callbacks: click, pointer
// down, drag start / drag / drag end and a repeating long press. Views set these on their
// buttons and list items:
//   ZEventListener::Get(okBtn)->OnClick = [this] { _onOk(); };
// As an event trigger it takes every pointer event of its object, drags included; list items
// hand their drags on to their scroll view through the three drag callbacks.
class ZEventListener : public eng::ui::EventTrigger {
public:
    using Data = eng::ui::PointerEventData;

    std::function<void()> OnClick;
    std::function<void(Data&)> OnStartDrag;
    std::function<void(Data&)> OnDraging;
    std::function<void(Data&)> OnStopDrag;
    std::function<void()> OnMouseDown;
    // Fires 1 s after the press and then about ten times a second while the pointer stays down.
    std::function<void()> OnLongPress;

    // The object's listener, added when it has none; null for null.
    static ZEventListener* Get(eng::Node* go);
    // Drags and wheel turns that start on the object move the scroll view instead (a button or
    // node inside a list).
    static void ForwardDrag(eng::Node* go, eng::Ref<eng::ui::ScrollRect> scroll);

    void OnPointerDown(Data& d) override;
    void OnPointerUp(Data& d) override;
    void OnPointerClick(Data& d) override;
    void OnBeginDrag(Data& d) override;
    void OnDrag(Data& d) override;
    void OnEndDrag(Data& d) override;

    static constexpr float kLongPressDelay = 1.0f;
    static constexpr float kLongPressRepeat = 0.1f;
    // A click this far (screen pixels) from the press, with all drag callbacks set, was a drag.
    static constexpr float kClickSlop = 10.0f;

protected:
    // The long-press test, every frame while a press is held on an active object.
    void LateTick(float dt) override;

private:
    float _pressTime = -1;
    float _lastLongPressTime = 0;
    eng::Vec2 _pressPosition;
};
