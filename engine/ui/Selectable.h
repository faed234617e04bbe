#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"

namespace eng::ui {

class Graphic;
class Image;

// Base of the controls: interactable state and the pressed / disabled look on a target
// graphic (the graphic on the control's node unless set):
//   ColorTint  - the target's tint becomes pressedColor / disabledColor;
//   SpriteSwap - an Image target shows pressedSprite / disabledSprite;
//   Scale      - the control's node scales to pressedScale while pressed.
// pressedOffset moves the control's children while pressed (a label riding down with the face
// of a raised button sprite).
// A control is interactable when its own flag is set and no canvas group above says otherwise
// (the look follows a group's change at the next press or RefreshLook).
class Selectable : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    static void DescribeFields(FieldSet<Selectable>& f);
    enum class Transition : int { None = 0, ColorTint = 1, SpriteSwap = 2, Scale = 3 };
    enum class State : int { Normal = 0, Pressed = 1, Disabled = 2 };

    Transition transition = Transition::ColorTint;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    SpritePtr pressedSprite, disabledSprite;
    float pressedScale = 0.94f;
    Vec2 pressedOffset{};
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool IsInteractable() const;
    State state() const { return state_; }
    bool isPressed() const { return pressed_; }
    Graphic* target() const;
    // Re-applies the look for the current state (after changing the transition settings).
    void RefreshLook();

    void OnPointerDown(PointerEventData& d) override;
    void OnPointerUp(PointerEventData& d) override;

protected:
    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnStateChanged(State s) {}

private:
    void ApplyState(bool force);
    bool interactable_ = true;
    bool pressed_ = false;
    State state_ = State::Normal;
    SpritePtr normalSprite_;
    bool haveNormalSprite_ = false;
    Vec3 normalScale_{1, 1, 1};
    bool scaled_ = false;
    Vec2 appliedOffset_{};
};

// A control that fires onClick when tapped while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    static void DescribeFields(FieldSet<Button>& f);
    Event<> onClick;
    void OnPointerClick(PointerEventData& d) override;
    // Clicks as a tap would (tools, keyboard).
    void Press();
};

// An on/off control: a tap flips isOn; `graphic` (a checkmark) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    static void DescribeFields(FieldSet<Toggle>& f);
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // Without the event.
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& d) override;

protected:
    void OnEnable() override;

private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace eng::ui
