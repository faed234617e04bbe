/*
 * Keeps the scene tree: moves nodes between parents and scene roots, tells components when their
 * effective activity changes, computes world transforms on demand and takes destroyed things out
 * later. Transform setters only mark a subtree dirty; worldMatrix rebuilds on the next read,
 * parent before child. Visible changes also leave draw marks that climb to the ancestors. Destroy
 * and RemoveComponent queue their target, and FlushDestroyed later runs the callbacks and unlinks
 * it. Ownership sits in a parent's children_ or a scene's roots_, while parent_ and scene_ are raw
 * back pointers that must be updated together with those lists.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"

namespace eng {

namespace {
// The queue holds weak pointers, so waiting here keeps no node alive; one that dies before the
// flush is skipped.
std::vector<std::weak_ptr<Node>>& PendingDestroy() {
    static std::vector<std::weak_ptr<Node>> v;
    return v;
}
struct PendingComponent {
    std::weak_ptr<Node> node;
    // Compared by address with the node's current components before it is used, so a stale pointer
    // is not followed.
    Component* comp;
};
std::vector<PendingComponent>& PendingComponents() {
    static std::vector<PendingComponent> v;
    return v;
}
}  // namespace

// --- Component

void Component::setEnabled(bool on) {
    // live_ records that OnEnable ran without its OnDisable yet. It is changed before the
    // callback, so a nested call sees the new state and does not repeat it. Enabling a component
    // under an inactive node calls nothing now; NotifyActiveChanged calls OnEnable once the node
    // becomes active.
    if (enabled_ == on) return;
    enabled_ = on;
    MarkChanged();
    if (!node_ || destroyed_) return;
    bool shouldLive = on && node_->activeInHierarchy();
    if (shouldLive && !live_) { live_ = true; OnEnable(); }
    else if (!shouldLive && live_) { live_ = false; OnDisable(); }
}

void Component::MarkChanged() {
    if (node_) node_->MarkChanged();
    else Redraw::Mark();
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy(); }

// --- Node

Node::Node(std::string_view name) : name_(name) {}

Node::~Node() {
    // A child that outlives its parent (kept by a shared pointer) must not climb to it (marks do).
    for (auto& ch : children_) ch->parent_ = nullptr;
}

std::shared_ptr<Node> Node::NewDetached(std::string_view name) {
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<Node>(new Node(name));
}

// The returned pointer does not own the node; the parent's list or the active scene's roots do.
// parent_ is set before MarkChanged so that the marks can climb.
Node* Node::Create(std::string_view name, Node* parent) {
    auto n = NewDetached(name);
    Node* raw = n.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(n));
        raw->MarkChanged();
    } else {
        SceneManager::Active().AddRoot(std::move(n));
    }
    return raw;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Only a root carries scene_, so the climb comes first. A detached tree gives null.
    return n->scene_;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

void Node::NotifyActiveChanged(bool wasActive) {
    // Called on a subtree root whose effective activity may have changed.
    bool now = activeInHierarchy();
    // wasActive must be the effective state from before the change. Switching on a node below an
    // inactive parent gives false both times, so nothing is called.
    if (now == wasActive) return;
    // Children that are themselves inactive do not change.
    for (auto& c : components_) {
        if (c->destroyed_ || !c->enabled_) continue;
        if (now && !c->live_) { c->live_ = true; c->OnEnable(); }
        else if (!now && c->live_) { c->live_ = false; c->OnDisable(); }
    }
    // OnEnable and OnDisable may alter the children, hence the size read anew on each turn and the
    // shared pointer held during the call. A child active in itself had the same effective state
    // as this node, so wasActive holds for it too.
    for (size_t i = 0; i < children_.size(); ++i) {
        auto keep = children_[i];
        if (keep->activeSelf_) keep->NotifyActiveChanged(wasActive);
    }
}

bool Node::parkedInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->parked_) return true;
    return false;
}

void Node::SetParked(bool on) {
    if (parked_ == on) return;
    MarkChanged();
    parked_ = on;
}

void Node::SetActive(bool on) {
    if (activeSelf_ == on) return;
    MarkChanged();
    // Must be read before activeSelf_ flips, or NotifyActiveChanged would see no difference.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    // A callback may take this node out of the tree, so it is kept alive until the notification
    // ends.
    auto keep = shared_from_this();
    NotifyActiveChanged(was);
}

void Node::SetSurviveScene(bool on) {
    // The whole tree moves, not just this node. Switching on leaves a root that belongs to no
    // scene where it is; switching off moves only a root held by the persistent scene.
    Node* r = root();
    Scene& persistent = SceneManager::Persistent();
    Scene& active = SceneManager::Active();
    if (on && r->scene_ != &persistent) {
        if (r->scene_) {
            auto owned = r->scene_->RemoveRoot(r);
            persistent.AddRoot(std::move(owned));
        }
    } else if (!on && r->scene_ == &persistent) {
        auto owned = persistent.RemoveRoot(r);
        active.AddRoot(std::move(owned));
    }
}

bool Node::surviveScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->scene_ == &SceneManager::Persistent();
}

void Node::Detach() {
    // Caller keeps a shared_ptr alive.
    if (parent_) {
        // Marked while parent_ still leads to the ancestors that must learn of the loss.
        parent_->MarkBelow();
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
        if (it != sib.end()) sib.erase(it);
        parent_ = nullptr;
    } else if (scene_) {
        scene_->RemoveRoot(this);
    }
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    // A null parent is a no-op only for a node that is already a scene root. A detached node goes
    // on and becomes a root.
    if (newParent == parent_ && (newParent || scene_)) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Node.SetParent failed, a node cannot become a child of its own subtree");
        return;
    }
    // World values, activity and home scene all depend on the old parent chain, so they are read
    // before Detach cuts it.
    Vec3 wpos = position();
    float wrot = rotationZ();
    Vec2 wscale = lossyScale();
    bool wasActive = activeInHierarchy();
    // Between leaving the old list and entering the new one, this may be the only owner.
    auto self = shared_from_this();
    Scene* home = scene();
    Detach();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(self);
    } else {
        Scene* target = home ? home : &SceneManager::Active();
        target->AddRoot(self);
    }
    MarkDirty();
    if (worldPositionStays) {
        setPosition(wpos);
        setRotationZ(wrot);
        // Divides the new parent's scale out: a world scale of 6 under a parent scale of 2 gives a
        // local 3. A parent axis of 0 gives 0 instead of a division by zero. Z scale stays as it
        // was.
        Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        setLocalScale({ps.x != 0 ? wscale.x / ps.x : 0, ps.y != 0 ? wscale.y / ps.y : 0, scale_.z});
    }
    NotifyHierarchyChanged();
    NotifyActiveChanged(wasActive);
}

void Node::NotifyHierarchyChanged() {
    for (auto& c : components_)
        if (!c->destroyed_) c->OnHierarchyChanged();
    for (auto& ch : children_) ch->NotifyHierarchyChanged();
}

int Node::siblingIndex() const {
    const std::vector<std::shared_ptr<Node>>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    // A detached node also answers 0, so 0 alone does not prove a first place.
    return 0;
}

void Node::SetSiblingIndex(int index) {
    std::vector<std::shared_ptr<Node>>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    if (parent_) parent_->MarkBelow();
    else Redraw::Mark();
    int cur = siblingIndex();
    // This copy keeps the node alive across the erase.
    auto self = (*list)[cur];
    list->erase(list->begin() + cur);
    // The index counts places after the node has been taken out. With four siblings, a request for
    // 4 is clamped to 3, the end of the remaining three; SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, self);
}

void Node::SetAsLastSibling() {
    std::vector<std::shared_ptr<Node>>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (list) SetSiblingIndex(static_cast<int>(list->size()));
}

Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    // For "a/b" the first turn takes "a" and leaves "b"; the second finds no slash and takes the
    // rest. Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this node.
    // The first child with a matching name is followed, with no return to a later namesake.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part) { next = ch.get(); break; }
        cur = next;
    }
    return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view name) const {
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child wins over a direct second child.
    for (auto& ch : children_) {
        if (ch->name_ == name) return ch.get();
        if (Node* n = ch->FindDeep(name)) return n;
    }
    return nullptr;
}

std::string Node::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

// --- transform

void Node::MarkChanged() {
    // Its ancestors are climbed whatever its own marks (the walk clears them top down, and a
    // mark made during it must climb past the cleared ones).
    drawMarks_ |= kDrawSelf | kDrawBelow;
    if (parent_) parent_->MarkBelow();
    else Redraw::MarkLocal();
}

void Node::MarkBelow() {
    Redraw::MarkLocal();
    // An ancestor already marked below has its own ancestors marked.
    for (Node* p = this; p && !(p->drawMarks_ & kDrawBelow); p = p->parent_) p->drawMarks_ |= kDrawBelow;
}

void Node::MarkDirty() {
    // Counts even when this node is already dirty, as its local values may have changed again.
    ++s_transformEpoch;
    MarkChanged();
    // A dirty node has a dirty subtree, because worldMatrix cleans parents before children; the
    // descent can stop here. The watch hook thus fires once per change from clean to dirty, not
    // once per setter call.
    if (dirty_) return;
    dirty_ = true;
    if (watchCount_ > 0 && s_onWatchedMoved) s_onWatchedMoved(this);
    for (auto& ch : children_) ch->MarkDirty();
}

void Node::setLocalPosition(Vec3 p) {
    if (p == pos_) return;
    pos_ = p;
    MarkDirty();
}

void Node::setLocalEuler(Vec3 e) {
    if (e == euler_) return;
    euler_ = e;
    MarkDirty();
}

void Node::setLocalScale(Vec3 s) {
    if (s == scale_) return;
    scale_ = s;
    MarkDirty();
}

const Affine& Node::worldMatrix() const {
    if (!dirty_) return world_;
    // Rotations about X and Y fold into the 2D scale as their projections (a flip at 180).
    float sx = scale_.x * std::cos(euler_.y * kDeg2Rad);
    float sy = scale_.y * std::cos(euler_.x * kDeg2Rad);
    // With euler_.y at 180 the cosine is -1, so a scale of 2 enters the matrix as -2, a mirror
    // image.
    Affine local = Affine::TRS({pos_.x, pos_.y}, euler_.z, {sx, sy});
    if (parent_) {
        // This call also refreshes the parent's worldZ_, which the next line reads.
        world_ = parent_->worldMatrix() * local;
        worldZ_ = parent_->worldZ_ + pos_.z;
    } else {
        world_ = local;
        worldZ_ = pos_.z;
    }
    dirty_ = false;
    // Rises on recomputation, so several moves between two reads count as one.
    ++worldVersion_;
    return world_;
}

Vec3 Node::position() const {
    const Affine& m = worldMatrix();
    return {m.tx, m.ty, worldZ_};
}

void Node::setPosition(Vec3 world) {
    if (parent_) {
        const Affine& pm = parent_->worldMatrix();
        Vec2 local = pm.Inverse().Apply({world.x, world.y});
        parent_->worldMatrix();
        // Z is a plain offset: world 5 under a parent at 2 is stored as 3.
        setLocalPosition({local.x, local.y, world.z - parent_->worldZ_});
    } else {
        setLocalPosition(world);
    }
}

float Node::rotationZ() const {
    float r = 0;
    // A plain sum without wrapping: 350 under 20 gives 370.
    for (const Node* n = this; n; n = n->parent_) r += n->euler_.z;
    return r;
}

void Node::setRotationZ(float deg) {
    float parentRot = parent_ ? parent_->rotationZ() : 0;
    setLocalEuler({euler_.x, euler_.y, deg - parentRot});
}

Vec2 Node::lossyScale() const {
    Vec2 s{1, 1};
    // Multiplies the factors up the chain and leaves Z rotation out: x scales of 2 and 3 give 6.
    for (const Node* n = this; n; n = n->parent_) {
        s.x *= n->scale_.x * std::cos(n->euler_.y * kDeg2Rad);
        s.y *= n->scale_.y * std::cos(n->euler_.x * kDeg2Rad);
    }
    return s;
}

// --- components

void Node::Attach(std::shared_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    MarkChanged();
    componentKinds_ |= raw->kinds_;
    components_.push_back(std::move(c));
    // Holds the component through its callbacks, whatever they do to the list.
    auto keep = components_.back();
    raw->OnAttach();
    // OnAttach runs before OnEnable. The live_ test prevents a second OnEnable when OnAttach
    // already caused one.
    if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy() && !raw->live_) {
        raw->live_ = true;
        raw->OnEnable();
    }
}

void Node::RemoveComponent(Component* c) {
    if (!c || c->destroyed_) return;
    MarkChanged();
    // destroyed_ stays false until the flush, so GetComponent still finds the component. A
    // duplicate request finds it gone from the list and is skipped.
    PendingComponents().push_back({weak_from_this(), c});
}

void Node::DestroyComponents() {
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        // OnDisable comes before OnDestroy, and only for a live component. This node's components
        // are finished before those of its children.
        if (c->live_) { c->live_ = false; c->OnDisable(); }
        c->destroyed_ = true;
        c->OnDestroy();
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        auto keep = children_[i];
        keep->destroyed_ = true;
        keep->DestroyComponents();
    }
}

void Node::Destroy(Node* node) {
    if (!node || node->destroyed_) return;
    // Set at once, while the node stays in the tree until the flush; a second Destroy therefore
    // does nothing.
    node->destroyed_ = true;
    node->MarkChanged();
    PendingDestroy().push_back(node->weak_from_this());
}

void Node::DestroyImmediate(Node* node) {
    if (!node) return;
    // Detach needs an outside owner, since it may erase the tree's last reference. A node already
    // queued by Destroy is accepted too, and components already destroyed are not called again.
    auto keep = node->shared_from_this();
    node->destroyed_ = true;
    node->DestroyComponents();
    node->Detach();
}

void Node::FlushDestroyed() {
    // Components first, then nodes; destroying can queue more, so loop until stable.
    for (int guard = 0; guard < 16; ++guard) {
        // Taking the queue into a local lets callbacks add requests without disturbing this loop;
        // those are handled in the next round. After 16 rounds the rest waits for another flush.
        auto comps = std::move(PendingComponents());
        PendingComponents().clear();
        for (auto& pc : comps) {
            auto n = pc.node.lock();
            if (!n) continue;
            auto it = std::find_if(n->components_.begin(), n->components_.end(),
                                   [&](auto& p) { return p.get() == pc.comp; });
            if (it == n->components_.end()) continue;
            auto keep = *it;
            if (!keep->destroyed_) {
                if (keep->live_) { keep->live_ = false; keep->OnDisable(); }
                keep->destroyed_ = true;
                keep->OnDestroy();
            }
            // Looked up again because OnDisable or OnDestroy may have changed the vector and
            // invalidated the iterator.
            n->components_.erase(std::find(n->components_.begin(), n->components_.end(), keep));
            // Rebuilt from the remaining components, since another one may share the removed one's
            // bits.
            n->componentKinds_ = 0;
            for (auto& c : n->components_) n->componentKinds_ |= c->kinds_;
        }
        auto nodes = std::move(PendingDestroy());
        PendingDestroy().clear();
        for (auto& w : nodes) {
            auto n = w.lock();
            if (!n) continue;
            // Callbacks run while the node still has its parent and scene; only then is it
            // unlinked.
            n->DestroyComponents();
            n->Detach();
        }
        if (PendingComponents().empty() && PendingDestroy().empty()) break;
    }
}

// --- Scene

void Scene::AddRoot(std::shared_ptr<Node> n, int index) {
    Redraw::Mark();
    n->scene_ = this;
    n->parent_ = nullptr;
    // A negative or too large index appends, and 0 puts the node first.
    if (index < 0 || index > static_cast<int>(roots_.size())) roots_.push_back(std::move(n));
    else roots_.insert(roots_.begin() + index, std::move(n));
}

std::shared_ptr<Node> Scene::RemoveRoot(Node* n) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [n](auto& p) { return p.get() == n; });
    if (it == roots_.end()) return nullptr;
    Redraw::Mark();
    // Copied before the erase so that the node survives it. The caller receives this ownership;
    // dropping the result may delete the node.
    auto owned = *it;
    roots_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

Node* Scene::Find(std::string_view name) const {
    for (auto& r : roots_) {
        // A root awaiting destruction is passed over with its whole subtree.
        if (r->isDestroyed()) continue;
        if (r->name() == name) return r.get();
        if (Node* n = r->FindDeep(name)) return n;
    }
    return nullptr;
}

}  // namespace eng
