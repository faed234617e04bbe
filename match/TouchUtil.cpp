/*
 * Answers touch questions from the engine's input and turns design positions into screen pixels.
 */
#include "match/TouchUtil.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

eng::Vec2 TouchUtil::GetTouchPos() {
    // The ended touch counts too, so its position can still be read.
    if (!IsTouching() && !IsTouchEnded()) return {0, 0};
    return eng::Screen::DesignToScreen(eng::Input::touchPosition());
}

bool TouchUtil::IsTouchBegan() { return eng::Input::touchDown(); }
bool TouchUtil::IsTouching() { return eng::Input::touchHeld() || eng::Input::touchDown(); }
bool TouchUtil::IsTouchEnded() { return eng::Input::touchUp(); }
