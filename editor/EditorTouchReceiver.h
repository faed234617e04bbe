#pragma once
#include "engine/core/Component.h"

// The level editor's pointer input over the board, on the game scene's object
// "editor_touch_receiver"; shown while the editor runs. Painting arrives with the editor.
class EditorTouchReceiver : public eng::Component {};
