#pragma once
#include <cstdint>
#include <memory>

namespace eng {

class Node;

// Base of everything attached to a node. Lifetime is the node's: a destroyed node destroys its
// components at the end of the frame, and Ref<T> handles to them test as null from then on.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its node active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Enabled and not destroyed: isActiveAndEnabled() for a walk that knows the node is active.
    bool enabledNotDestroyed() const { return enabled_ && !destroyed_; }

    // What the frame's collection asks of every component, known without a cast.
    enum Kind : uint8_t { kPlain = 0, kDrawable = 1, kMeshModifier = 2, kRectTransform = 4 };
    bool is(Kind k) const { return (kinds_ & k) != 0; }
    bool destroyed() const { return destroyed_; }
    // What this component's node draws may have changed (Node::MarkChanged; without a node, the
    // whole scene: Redraw::Mark).
    void MarkChanged();

protected:
    explicit Component(Kind kind) : kinds_(kind) {}
    // Called once right after the component is attached (before OnEnable).
    virtual void OnAttach() {}
    // Called when the component becomes active-and-enabled, and when it stops being so.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Called once when the node (or the component) is destroyed.
    virtual void OnDestroy() {}
    // Called when the node, or one of its ancestors, gets a new parent.
    virtual void OnHierarchyChanged() {}

private:
    friend class Node;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;       // OnEnable was called without a matching OnDisable
    bool destroyed_ = false;
    uint8_t kinds_ = kPlain;
};

}  // namespace eng
