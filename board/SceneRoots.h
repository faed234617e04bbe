#pragma once
#include "core/Singleton.h"
#include "engine/core/Ref.h"

namespace eng {
class Node;
class Camera;
}  // namespace eng

class EditorTouchReceiverView;

// The game scene's named roots under "GameOrigin": found by name on first use and kept. The
// grid, wall, item and particle roots carry no offset (identity transforms under an identity
// origin), so cell positions, item views and effects share one space.
//
//   eng::Node* cells = SceneRoots::Instance().GetGridRoot();
class SceneRoots : public Singleton<SceneRoots> {
public:
    static constexpr const char* kOrigin = "GameOrigin";
    static constexpr const char* kCamera = "GameCamera";
    static constexpr const char* kGridRoot = "GridRoot";
    static constexpr const char* kWallRoot = "WallRoot";
    static constexpr const char* kGhostBottomLineRoot = "GhostBottomLineRoot";
    static constexpr const char* kItemRoot = "ItemRoot";
    static constexpr const char* kAimLineRoot = "AimLineRoot";
    static constexpr const char* kParticleRoot = "ParticleRoot";
    static constexpr const char* kEditorTouchReceiver = "editor_touch_receiver";

    // Builds the origin and its eight children (the camera tagged as the main camera, the editor's
    // touch receiver inactive) under `parent`, or as a root of the active scene.
    static eng::Node* CreateOrigin(eng::Node* parent = nullptr);

    // Null (with an error line) while the scene lacks the object.
    eng::Node* GetOrigin();
    eng::Node* GetCameraTransform();
    eng::Camera* GetCamera();
    eng::Node* GetGridRoot();
    eng::Node* GetWallRoot();
    eng::Node* GetGhostBottomLineRoot();
    eng::Node* GetItemRoot();
    eng::Node* GetAimLineRoot();
    eng::Node* GetParticleRoot();
    EditorTouchReceiverView* GetEditorTouchReceiver();
    // Forgets every reference; the next getter searches again.
    void Clear();

private:
    friend class Singleton<SceneRoots>;
    SceneRoots() = default;
    eng::Node* _child(eng::Ref<eng::Node>& cache, const char* name);

    eng::Ref<eng::Node> _origin;
    eng::Ref<eng::Node> _cameraTransform;
    eng::Ref<eng::Camera> _camera;
    eng::Ref<eng::Node> _gridRoot;
    eng::Ref<eng::Node> _wallRoot;
    eng::Ref<eng::Node> _ghostBottomLineRoot;
    eng::Ref<eng::Node> _itemRoot;
    eng::Ref<eng::Node> _aimLineRoot;
    eng::Ref<eng::Node> _particleRoot;
    eng::Ref<EditorTouchReceiverView> _editorTouchReceiver;
};
