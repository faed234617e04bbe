/*
 * Follows the left button through an input listener that lives while the component is enabled, and
 * keeps the result in MouseDown for others to read.
 */
#include "editor/EditorTouchReceiver.h"

#include <algorithm>
#include <vector>

#include "board/SceneRoots.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

bool EditorTouchReceiverView::IsPointerOverUI(eng::Vec2 design) { return eng::ui::EventSystem::IsPointerOverUI(design); }

void EditorTouchReceiverView::OnAttach() {
    if (!node()->GetComponent<eng::BoxCollider>())
        node()->AddComponent<eng::BoxCollider>()->setSize({kColliderSize, kColliderSize});
}

void EditorTouchReceiverView::OnEnable() {
    // A listener id of 0 means not listening; this check keeps a second enable from registering
    // twice.
    if (_listener) return;
    _listener = eng::Input::AddListener([this](const eng::InputEvent& e) {
        if (e.button != eng::MouseButton::Left) return;
        // Handled before the UI and collider tests, so a release over a button or off the board
        // still ends the press.
        if (e.type == eng::InputEvent::Type::PointerUp) {
            MouseDown = false;
            return;
        }
        if (e.type != eng::InputEvent::Type::PointerDown) return;
        eng::Camera* camera = SceneRoots::Instance().GetCamera();
        auto* own = node()->GetComponent<eng::BoxCollider>();
        if (!camera || !own || IsPointerOverUI(e.position)) return;
        std::vector<eng::Collider*> hits;
        eng::Physics::OverlapPointAll(camera->DesignToWorld(e.position), hits);
        if (std::find(hits.begin(), hits.end(), own) != hits.end()) MouseDown = true;
    });
}

void EditorTouchReceiverView::OnDisable() {
    _stopListening();
    // The release can no longer be heard once the listener is gone, so a press under way must end
    // here.
    MouseDown = false;
}

void EditorTouchReceiverView::OnDestroy() { _stopListening(); }

void EditorTouchReceiverView::_stopListening() {
    if (_listener) eng::Input::RemoveListener(_listener);
    _listener = 0;
}
