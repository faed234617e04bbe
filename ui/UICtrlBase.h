#pragma once

// STAND-IN until the view manager lands: only what the foundation reads of a screen's
// controller. The view manager's own controller base replaces this file.
class UICtrlBase {
public:
    virtual ~UICtrlBase() = default;

    // True from the start of the view's opening until the end of its closing (an animated
    // close keeps it true until the animation ends).
    bool IsOpen = false;
};
