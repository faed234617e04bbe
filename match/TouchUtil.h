#pragma once
#include "engine/core/Math.h"

// The first touch as the shooter reads it: the mouse's left button is the finger. Positions are
// screen pixels (origin top-left, y down).
class TouchUtil {
public:
    // Where the first touch is; zero without one.
    static eng::Vec2 GetTouchPos();
    // The first touch has just begun.
    static bool IsTouchBegan();
    // The first touch has begun, moved or stays down.
    static bool IsTouching();
    // The first touch has ended or was cancelled.
    static bool IsTouchEnded();
};
