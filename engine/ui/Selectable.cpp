/*
 * Turns presses, releases and enable changes into one of three looks, painted on a target graphic,
 * the node's scale and the children's positions. The handlers change a flag first and then call
 * ApplyState, which works the state out afresh from IsInteractable and pressed_. Button and Toggle
 * add the reaction to a click and ask again whether the control is active and interactable before
 * they act.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

// --- Selectable

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) pressed_ = false;
    ApplyState(false);
}

// Walks from the node to the root, so the nearest group speaks first. A group that is off wins
// even when it also ignores its parents, because that flag is read second.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (const Node* n = node(); n; n = n->parent()) {
        for (auto& c : n->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return node() ? node()->GetComponent<Graphic>() : nullptr;
}

void Selectable::RefreshLook() { ApplyState(true); }

void Selectable::OnAttach() { node()->GetOrAddComponent<RectTransform>(); }

void Selectable::OnEnable() {
    UIBehaviour::OnEnable();
    pressed_ = false;
    ApplyState(true);
}

// pressed_ is cleared before the look is applied, so a control disabled in mid-press gets its
// scale and its children's places back.
void Selectable::OnDisable() {
    pressed_ = false;
    ApplyState(false);
    UIBehaviour::OnDisable();
}

void Selectable::OnPointerDown(PointerEventData& d) {
    if (!IsInteractable()) {
        ApplyState(false);
        return;
    }
    pressed_ = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& d) {
    pressed_ = false;
    ApplyState(false);
}

void Selectable::ApplyState(bool force) {
    State s = !IsInteractable() ? State::Disabled : pressed_ ? State::Pressed : State::Normal;
    if (s == state_ && !force) return;
    state_ = s;
    Graphic* g = target();
    if (g) {
        Color tint = Color::White();
        if (transition == Transition::ColorTint)
            tint = s == State::Pressed ? pressedColor : s == State::Disabled ? disabledColor : normalColor;
        g->setTint(tint);
        if (auto* img = dynamic_cast<Image*>(g)) {
            // A sprite that is neither swap sprite counts as the normal one. Code may thus change
            // the image at any time, and the pressed look is not mistaken for the face to return
            // to.
            if (!haveNormalSprite_ || (img->sprite() != pressedSprite && img->sprite() != disabledSprite)) {
                normalSprite_ = img->sprite();
                haveNormalSprite_ = true;
            }
            SpritePtr want = normalSprite_;
            if (transition == Transition::SpriteSwap) {
                if (s == State::Pressed && pressedSprite) want = pressedSprite;
                if (s == State::Disabled && disabledSprite) want = disabledSprite;
            }
            img->setSprite(want);
        }
    }
    if (node()) {
        bool shrink = transition == Transition::Scale && s == State::Pressed;
        // scaled_ keeps a forced refresh during a press from shrinking twice: 0.94 of 0.94 would
        // leave 0.88 and lose the true scale.
        if (shrink && !scaled_) {
            normalScale_ = node()->localScale();
            node()->setLocalScale(normalScale_ * pressedScale);
            scaled_ = true;
        } else if (!shrink && scaled_) {
            node()->setLocalScale(normalScale_);
            scaled_ = false;
        }
        Vec2 want = s == State::Pressed ? pressedOffset : Vec2{};
        if (want != appliedOffset_) {
            // Moves by the difference: with an offset of (0, -4) a press adds -4 and a release +4,
            // which keeps shifts made by others in between.
            Vec2 d = want - appliedOffset_;
            appliedOffset_ = want;
            for (auto& ch : node()->children())
                if (RectTransform* rt = RectTransform::Of(ch.get())) rt->setAnchoredPosition(rt->anchoredPosition() + d);
        }
    }
    OnStateChanged(s);
}

// --- Button

void Button::OnPointerClick(PointerEventData& d) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// --- Toggle

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    // Value and graphic change before the event, so listeners see the new state.
    isOn_ = on;
    ShowGraphic();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& d) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->setAlpha(isOn_ ? 1.0f : 0.0f);
}

}  // namespace eng::ui
