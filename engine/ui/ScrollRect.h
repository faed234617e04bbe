#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

namespace eng::ui {

class RectTransform;

// Scrolls a content rect inside a viewport rect by drags and the wheel.
//   Unrestricted - the content goes anywhere;
//   Elastic      - it may be pulled past the edges (with growing resistance) and springs back
//                  in about `elasticity` seconds when released;
//   Clamped      - it never leaves the viewport.
// With inertia the content keeps moving after a release and slows down by decelerationRate
// per second. The wheel jumps scrollSensitivity units a notch, or, with a wheelStep, glides a
// share of the view's size a notch over wheelEaseTime (notches in quick succession add up,
// never past an edge). Child controls that take drags themselves (list items with a ZEventListener)
// forward them to OnBeginDrag / OnDrag / OnEndDrag so a drag anywhere scrolls the list.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    static void DescribeFields(FieldSet<ScrollRect>& f);
    enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this node's rect
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40;  // units per wheel notch
    float wheelStep = 0;           // > 0: share of the view's size a notch glides
    float wheelEaseTime = 0.15f;   // seconds of a notch's glide
    Event<Vec2> onValueChanged;    // the normalized position

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }
    // A wheel glide is under way.
    bool wheelGliding() const { return wheelActive_; }
    // Stops the inertia, the spring and a wheel glide at once.
    void StopMovement();
    // 0 = left / bottom edge of the content in view, 1 = right / top.
    Vec2 normalizedPosition();
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float v);
    void setVerticalNormalizedPosition(float v);
    // Moves the content (its anchored position) without any spring or event.
    void SetContentAnchoredPosition(Vec2 p);
    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& d) override;
    void OnBeginDrag(PointerEventData& d) override;
    void OnDrag(PointerEventData& d) override;
    void OnEndDrag(PointerEventData& d) override;
    void OnScroll(PointerEventData& d) override;

    // One frame of spring and inertia (the toolkit ticks it in the Late phase).
    void LateTick(float dt) override;

protected:
    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        Vec2 center() const { return (min + max) * 0.5f; }
    };
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    bool LocalCursor(const PointerEventData& d, Vec2& out);
    void SetNormalizedAxis(int axis, float v);
    void UpdatePrevData();

    Bounds view_, content_;
    Vec2 velocity_{};
    bool dragging_ = false;
    bool wheelActive_ = false;
    Vec2 wheelFrom_{}, wheelTo_{};
    float wheelElapsed_ = 0;
    Vec2 pointerStart_{}, contentStart_{};
    Vec2 prevPosition_{};
    Bounds prevView_, prevContent_;
    bool havePrev_ = false;
};

}  // namespace eng::ui
