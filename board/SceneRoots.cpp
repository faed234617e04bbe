/*
 * Builds the game scene's fixed tree of named nodes and finds those nodes again on request. A
 * getter answers from its cached reference while the object lives; otherwise the origin is
 * searched for in the scene and the other nodes among the origin's direct children. The camera and
 * the touch receiver are components taken from nodes found this way. CreateOrigin fills no cache,
 * so its nodes too are first found by name.
 */
#include "board/SceneRoots.h"

#include "core/ZLog.h"
#include "editor/EditorTouchReceiver.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

eng::Node* SceneRoots::CreateOrigin(eng::Node* parent) {
    eng::Node* origin = eng::Node::Create(kOrigin, parent);
    eng::Node* camera = eng::Node::Create(kCamera, origin);
    camera->setTag("MainCamera");
    camera->AddComponent<eng::Camera>();
    // Each name here is one that a getter looks up; a root left out would make its getter log an
    // error and return null.
    for (const char* name : {kGridRoot, kWallRoot, kGhostBottomLineRoot, kItemRoot, kAimLineRoot, kParticleRoot})
        eng::Node::Create(name, origin);
    eng::Node* touch = eng::Node::Create(kEditorTouchReceiver, origin);
    touch->AddComponent<EditorTouchReceiverView>();
    touch->SetActive(false);
    return origin;
}

eng::Node* SceneRoots::GetOrigin() {
    // A cached reference is kept while its object lives; one destroyed with its scene is
    // looked up again instead of being handed out.
    if (!_origin) {
        _origin.Reset(eng::SceneManager::FindNode(kOrigin));
        if (!_origin) ZLog::ErrorFormat("SceneRoots.GetOrigin failed, no {0} in the scene", kOrigin);
    }
    return _origin.get();
}

// A miss is not remembered: every further call searches and logs again until the node exists.
eng::Node* SceneRoots::_child(eng::Ref<eng::Node>& cache, const char* name) {
    if (!cache) {
        eng::Node* origin = GetOrigin();
        // No error line of its own, since GetOrigin has just logged the missing origin.
        if (!origin) return nullptr;
        for (const auto& child : origin->children()) {
            // A destroyed node can still stand among the children; skipping it lets a live one of
            // the same name be found.
            if (child->name() == name && !child->isDestroyed()) {
                cache.Reset(child.get());
                break;
            }
        }
        if (!cache) ZLog::ErrorFormat("SceneRoots failed, no {0} under {1}", name, kOrigin);
    }
    return cache.get();
}

eng::Node* SceneRoots::GetCameraTransform() { return _child(_cameraTransform, kCamera); }
eng::Node* SceneRoots::GetGridRoot() { return _child(_gridRoot, kGridRoot); }
eng::Node* SceneRoots::GetWallRoot() { return _child(_wallRoot, kWallRoot); }
eng::Node* SceneRoots::GetGhostBottomLineRoot() { return _child(_ghostBottomLineRoot, kGhostBottomLineRoot); }
eng::Node* SceneRoots::GetItemRoot() { return _child(_itemRoot, kItemRoot); }
eng::Node* SceneRoots::GetAimLineRoot() { return _child(_aimLineRoot, kAimLineRoot); }
eng::Node* SceneRoots::GetParticleRoot() { return _child(_particleRoot, kParticleRoot); }

eng::Camera* SceneRoots::GetCamera() {
    if (!_camera)
        if (eng::Node* n = GetCameraTransform()) _camera.Reset(n->GetComponent<eng::Camera>());
    return _camera.get();
}

EditorTouchReceiverView* SceneRoots::GetEditorTouchReceiver() {
    if (!_editorTouchReceiver) {
        // A throwaway cache: only the component is kept, so the node is searched for again
        // whenever that reference is empty.
        eng::Ref<eng::Node> node;
        if (eng::Node* n = _child(node, kEditorTouchReceiver))
            _editorTouchReceiver.Reset(n->GetComponent<EditorTouchReceiverView>());
    }
    return _editorTouchReceiver.get();
}

// Only references are dropped; the nodes stay in the scene. A new cached field must be reset here
// too, or its getter could go on returning a node of the previous scene while that node lives.
void SceneRoots::Clear() {
    _origin = nullptr;
    _cameraTransform = nullptr;
    _camera = nullptr;
    _gridRoot = nullptr;
    _wallRoot = nullptr;
    _ghostBottomLineRoot = nullptr;
    _itemRoot = nullptr;
    _aimLineRoot = nullptr;
    _particleRoot = nullptr;
    _editorTouchReceiver = nullptr;
}
