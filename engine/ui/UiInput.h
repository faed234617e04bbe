#pragma once
// Pointer injection for tests and tools, by node or by point (design points). The events go
// into the input queue and are dispatched at the next Input phase, like real ones:
//   ui::TapNode("UIRoot/Front/GuideOk/show_rect/ok_btn");  testenv::Step();
#include <string_view>

#include "engine/core/Math.h"

namespace eng {
class Node;
}

namespace eng::ui {

// A node by its full path from a scene root ("Root/a/b"), active or surviving scene; null if none.
Node* FindNodeByPath(std::string_view path);
// The centre of a node's rect in design points (its world position for nodes without a rect).
Vec2 NodeCenter(Node* n);
// Press and release at a point / at a node's centre (false when the node is missing).
void TapPoint(Vec2 design);
bool TapNode(Node* n);
bool TapNode(std::string_view path);
// Press at `from`, move in `steps` moves to `to`, release there (all in one frame).
void DragPoints(Vec2 from, Vec2 to, int steps = 8);

}  // namespace eng::ui
