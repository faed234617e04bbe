/*
 * Remembers when and where the pointer went down, and uses that for the repeating long press in
 * LateTick and for telling a click from a drag. Ticking runs from pointer down to pointer up. The
 * pointer overrides call the EventTrigger base first and then the plain callback, if one is set.
 */
#include "core/ZEventListener.h"

#include "engine/core/Node.h"
#include "engine/ui/ScrollRect.h"
#include "engine/core/Time.h"

ZEventListener* ZEventListener::Get(eng::Node* go) {
    if (!go) return nullptr;
    return go->GetOrAddComponent<ZEventListener>();
}

void ZEventListener::OnPointerDown(Data& d) {
    EventTrigger::OnPointerDown(d);
    if (OnMouseDown) OnMouseDown();
    _pressTime = static_cast<float>(eng::Time::time());
    _pressPosition = d.screenPosition();
    SetTicking(true);
}

void ZEventListener::OnPointerUp(Data& d) {
    EventTrigger::OnPointerUp(d);
    _pressTime = -1;
    SetTicking(false);
}

void ZEventListener::OnBeginDrag(Data& d) {
    EventTrigger::OnBeginDrag(d);
    // Moves the reference point, so after a drag OnPointerClick measures from where the drag
    // began.
    _pressPosition = d.screenPosition();
    if (OnStartDrag) OnStartDrag(d);
}

void ZEventListener::OnDrag(Data& d) {
    EventTrigger::OnDrag(d);
    if (OnDraging) OnDraging(d);
}

void ZEventListener::OnEndDrag(Data& d) {
    EventTrigger::OnEndDrag(d);
    if (OnStopDrag) OnStopDrag(d);
}

void ZEventListener::OnPointerClick(Data& d) {
    EventTrigger::OnPointerClick(d);
    // The distance counts only with all three drag callbacks set: 10 pixels away is still a click,
    // 11 is not.
    bool dragListener = OnStartDrag && OnDraging && OnStopDrag;
    if (dragListener && eng::Vec2::Distance(d.screenPosition(), _pressPosition) > kClickSlop) return;
    if (OnClick) OnClick();
}

void ZEventListener::LateTick(float) {
    // A negative press time means that no press is held.
    if (!OnLongPress || _pressTime < 0) return;
    float now = static_cast<float>(eng::Time::time());
    // For a press at 10.0 s the first call comes at 11.0 s, the next on the first frame later than
    // 11.1 s.
    if (now - _pressTime >= kLongPressDelay && now - _lastLongPressTime > kLongPressRepeat) {
        _lastLongPressTime = now;
        OnLongPress();
    }
}

// Replaces the node's three drag callbacks, which also turns on the distance test in
// OnPointerClick. The scroll view is fetched at each event, and a null one is skipped.
void ZEventListener::ForwardDrag(eng::Node* go, eng::Ref<eng::ui::ScrollRect> scroll) {
    ZEventListener* listener = Get(go);
    if (!listener) return;
    listener->OnStartDrag = [scroll](Data& d) {
        if (eng::ui::ScrollRect* s = scroll.get()) s->OnBeginDrag(d);
    };
    listener->OnDraging = [scroll](Data& d) {
        if (eng::ui::ScrollRect* s = scroll.get()) s->OnDrag(d);
    };
    listener->OnStopDrag = [scroll](Data& d) {
        if (eng::ui::ScrollRect* s = scroll.get()) s->OnEndDrag(d);
    };
    listener->trigger(eng::ui::EventTrigger::Type::InitializePotentialDrag).AddListener([scroll](Data& d) {
        if (eng::ui::ScrollRect* s = scroll.get()) s->OnInitializePotentialDrag(d);
    });
    listener->trigger(eng::ui::EventTrigger::Type::Scroll).AddListener([scroll](Data& d) {
        if (eng::ui::ScrollRect* s = scroll.get()) s->OnScroll(d);
    });
}
