#pragma once
#include "engine/ui/Selectable.h"

namespace eng::ui {

class RectTransform;

// A value in minValue..maxValue picked by tapping or dragging along the slider. The fill rect
// stretches from the start to the value, the handle rect stands at the value; both are placed
// by their anchors inside their parents (the track).
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    static void DescribeFields(FieldSet<Slider>& f);
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    Ref<RectTransform> fillRect, handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // Re-places fill and handle (after changing the range or the rects from code).
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& d) override;
    void OnInitializePotentialDrag(PointerEventData& d) override;
    void OnDrag(PointerEventData& d) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& d);
    RectTransform* Track() const;
    float value_ = 0;
};

}  // namespace eng::ui
