#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Scene;

// A scene-graph node: a name, a transform, ordered children and components. Parents own their
// children; everything else refers to nodes through Ref<Node> (weak) or, within one frame, a
// raw pointer. Destroy is deferred to the end of the frame.
class Node : public std::enable_shared_from_this<Node> {
public:
    // Creates a node under parent, or as a root of the active scene when parent is null.
    static Node* Create(std::string_view name, Node* parent = nullptr);
    // Deferred: the node and its subtree leave the tree at the end of the frame.
    static void Destroy(Node* node);
    // Immediate destruction (tools and tests; not during a walk over the same tree).
    static void DestroyImmediate(Node* node);

    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- identity
    const std::string& name() const { return name_; }
    void setName(std::string_view n) { name_ = n; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string_view t) { tag_ = t; }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }  // 0..31, used by physics layer masks
    void setLayer(int l) { layer_ = l; }
    bool isDestroyed() const { return destroyed_; }
    Scene* scene() const;

    // --- hierarchy
    Node* parent() const { return parent_; }
    // Moves the node under a new parent (null: root of its scene). With worldPositionStays the
    // world position, rotation and scale are kept.
    void SetParent(Node* newParent, bool worldPositionStays = false);
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Node* root();
    bool IsChildOf(const Node* ancestor) const;  // true for itself too
    // Finds a descendant by "a/b/c" path relative to this node (direct children first level).
    Node* Find(std::string_view path) const;
    // Depth-first search of the whole subtree (excluding this node) by name.
    Node* FindDeep(std::string_view name) const;
    // The "a/b/c" path of this node from its root (root name included).
    std::string Path() const;

    // --- active state
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    // --- parked: a subtree kept whole and active but out of view (a closed screen); its
    // components get no enable or disable calls and tick on, so what they started (tweens,
    // routines, particle streams) goes on as it would have. The draw walk still collects it: its
    // texts' glyphs then take the same places in the glyph pages as before.
    bool parked() const { return parked_; }
    bool parkedInHierarchy() const;
    void SetParked(bool on);

    // --- survive scene changes (applies to the node's root)
    void SetSurviveScene(bool on);
    bool surviveScene() const;

    // --- transform (2D affine in x/y; z is carried for ordering only)
    Vec3 localPosition() const { return pos_; }
    void setLocalPosition(Vec3 p);
    Vec3 localEuler() const { return euler_; }  // degrees
    void setLocalEuler(Vec3 e);
    float localRotationZ() const { return euler_.z; }
    void setLocalRotationZ(float deg) { setLocalEuler({euler_.x, euler_.y, deg}); }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s);
    void setLocalScale(float s) { setLocalScale({s, s, s}); }

    Vec3 position() const;            // world
    void setPosition(Vec3 world);
    float rotationZ() const;          // world rotation about Z, degrees
    void setRotationZ(float deg);
    Vec2 lossyScale() const;
    const Affine& worldMatrix() const;
    Vec2 TransformPoint(Vec2 local) const { return worldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return worldMatrix().Inverse().Apply(world); }
    Vec2 TransformVector(Vec2 v) const { return worldMatrix().ApplyVector(v); }
    // Bumped on every change of this node's world transform.
    uint64_t transformVersion() const { worldMatrix(); return worldVersion_; }
    // Bumped on every transform change of any node: lets caches of world geometry (the
    // physics broad phase) skip their re-check while nothing moved.
    static uint64_t transformEpoch() { return s_transformEpoch; }
    // Transform watches: while a node has any, the hook hears each time its world transform
    // goes out of date (itself or an ancestor moved). The physics world watches the nodes of
    // its colliders, so a query re-bins only what moved.
    void AddTransformWatch() { ++watchCount_; }
    void RemoveTransformWatch() {
        if (watchCount_ > 0) --watchCount_;
    }
    static inline void (*s_onWatchedMoved)(Node*) = nullptr;

    // --- components
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // Some component of the node is of this kind (the frame's walk skips the components of a
    // node that has no drawable without touching them).
    bool hasComponentOf(Component::Kind k) const { return (componentKinds_ & k) != 0; }
    // Deferred like node destruction.
    void RemoveComponent(Component* c);

    // --- change marks for the frame's collection (Draw.cpp): what this node and its subtree put
    // in the draw list may differ from the last collection (its transform, activity, parking,
    // components, rect, or a drawable's own state changed). Ancestors learn that something below
    // them changed. MarkBelow: only the children (their set or order) changed.
    void MarkChanged();
    void MarkBelow();
    enum DrawMark : uint8_t { kDrawSelf = 1, kDrawBelow = 2 };
    uint8_t drawMarks() const { return drawMarks_; }
    void ClearDrawMarks() { drawMarks_ = 0; }
    // Where the subtree's commands lie among its parent's as the parent's were made (Draw.cpp).
    struct DrawRecord {
        uint64_t built = 0;        // the collection that last walked the node (made its commands)
        uint64_t parentBuilt = 0;  // the parent's `built` the places below are for; 0: none
        uint32_t number = 0;       // hierarchy number, after the parent's
        uint32_t count = 0;        // active nodes of the subtree walked
        uint32_t begin = 0, own = 0, end = 0;  // commands after the parent's first: the subtree's,
                                               // the end of its own drawables', the subtree's end
        bool parked = false;       // inside a parked subtree
        bool reusable = false, ownReusable = false;
    };
    DrawRecord& drawRecord() { return drawRecord_; }

    // Internal: used by Scene and the destroy flush.
    static void FlushDestroyed();
    static std::shared_ptr<Node> NewDetached(std::string_view name);
    void NotifyActiveChanged(bool wasActive);

private:
    explicit Node(std::string_view name);
    void Attach(std::shared_ptr<Component> c);
    void MarkDirty();
    void Detach();  // from parent or scene roots, returns ownership through the caller
    void DestroyComponents();
    void NotifyHierarchyChanged();

    std::string name_, tag_;
    int layer_ = 0;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    uint8_t componentKinds_ = 0;  // the kinds of components_, or'ed
    uint8_t drawMarks_ = kDrawSelf | kDrawBelow;  // a new node was never collected
    DrawRecord drawRecord_;
    bool activeSelf_ = true;
    bool parked_ = false;
    bool destroyed_ = false;
    Vec3 pos_{}, euler_{}, scale_{1, 1, 1};
    mutable Affine world_{};
    mutable float worldZ_ = 0;
    mutable bool dirty_ = true;
    mutable uint64_t worldVersion_ = 0;
    int watchCount_ = 0;
    static inline uint64_t s_transformEpoch = 0;

    friend class Scene;
    friend class Component;
};

}  // namespace eng
