#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// The level editor's pointer over the board, on the game scene's object
// "editor_touch_receiver" (shown while the editor runs), with a collider wider than any board.
// MouseDown is true from a left press that starts on that collider while no UI element is under
// the pointer, until the press ends; the editor paints while it is true.
class EditorTouchReceiverView : public eng::Component {
public:
    // The collider's side in world units.
    static constexpr float kColliderSize = 2000;

    bool MouseDown = false;

    // Whether a UI raycast target of any screen lies under the design point.
    static bool IsPointerOverUI(eng::Vec2 design);

protected:
    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void _stopListening();
    int _listener = 0;
};
