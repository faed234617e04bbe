/*
 * Turns paths and nodes into design points and injects pointer events there. A path is resolved to
 * a node, the node to a point after a layout flush, and the point to a press, optional moves and a
 * release. The toolkit is installed before injecting, so its input listener is in place when the
 * events are dispatched.
 */
#include "engine/ui/UiInput.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng::ui {

// "Root/a/b" splits into "Root" and "a/b". Roots that share the name are tried in turn until one
// holds the rest of the path.
Node* FindNodeByPath(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* s : {&SceneManager::Active(), &SceneManager::Persistent()})
        for (auto& r : s->roots()) {
            if (r->isDestroyed() || r->name() != rootName) continue;
            if (Node* n = rest.empty() ? r.get() : r->Find(rest)) return n;
        }
    return nullptr;
}

Vec2 NodeCenter(Node* n) {
    UISystem::FlushLayout();
    RectTransform* rt = RectTransform::Of(n);
    Vec2 world = rt ? n->TransformPoint(rt->rect().center()) : n->position().xy();
    // Nodes of a world-space canvas go through its camera.
    Canvas* root = nullptr;
    // Climbs to the top without stopping, so the outermost active canvas decides, not the nearest.
    for (Node* p = n; p; p = p->parent())
        if (Canvas* c = p->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    if (root && root->renderMode == RenderMode::WorldSpace)
        if (const Camera* cam = root->eventCamera()) return cam->WorldToDesign(world);
    return world;
}

void TapPoint(Vec2 design) {
    UISystem::Install();
    Input::InjectPress(design);
    Input::InjectRelease(design);
}

bool TapNode(Node* n) {
    if (!n) return false;
    TapPoint(NodeCenter(n));
    return true;
}

bool TapNode(std::string_view path) {
    Node* n = FindNodeByPath(path);
    if (!n) Log::Error("ui.TapNode failed, no node " + std::string(path));
    return TapNode(n);
}

void DragPoints(Vec2 from, Vec2 to, int steps) {
    UISystem::Install();
    Input::InjectPress(from);
    if (steps < 1) steps = 1;
    // Four steps from x 0 to 100 move to 25, 50, 75 and 100, so the last move lands on the release
    // point.
    for (int i = 1; i <= steps; ++i) Input::InjectMove(Vec2::Lerp(from, to, float(i) / steps));
    Input::InjectRelease(to);
}

}  // namespace eng::ui
