/*
 * Builds, culls, draws and hit-tests the visible elements of the UI. Draw collects the canvases,
 * groups and masks above the node, rebuilds the meshes if something changed, culls in design
 * points and adds what is left to the draw list. Hit testing reads the same cached ancestry, which
 * is collected again when the shared epoch in State() moves on. Graphics that take taps sit in a
 * shared list of raw pointers, so they must leave it before they die. Mesh effects rewrite the
 * built meshes as flat triangle lists during a rebuild, so changing an effect has to mark the
 * graphic dirty.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIState.h"

namespace eng::ui {

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Edges that just touch count as overlapping, so a zero-sized rect can overlap too; Culled tests
// for an empty clip separately.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

bool SameMatrix(const Affine& x, const Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

bool SameProjection(const Projection& a, const Projection& b) {
    return a.center.x == b.center.x && a.center.y == b.center.y && a.halfHeight == b.halfHeight && a.rotation == b.rotation;
}

// Design-point bounds of a local rect under a world matrix and a projection.
Rect DesignBounds(const Rect& local, const Affine& m, const Projection& proj) {
    Vec2 c[4] = {m.Apply({local.x, local.y}), m.Apply({local.xMax(), local.y}), m.Apply({local.xMax(), local.yMax()}),
                 m.Apply({local.x, local.yMax()})};
    for (Vec2& p : c) p = proj.WorldToDesign(p);
    return BoundsOf(c, 4);
}

}  // namespace

// Compares the inputs exactly and recomputes on any difference, so no caller has to invalidate it.
// The reference returned points into the memo and changes with the next Get that recomputes.
const Rect& Graphic::BoundsMemo::Get(const Affine& m, const Rect& local, const Projection& proj) {
    if (!valid || !SameMatrix(world, m) || !(this->local == local) || !SameProjection(this->proj, proj)) {
        valid = true;
        world = m;
        this->local = local;
        this->proj = proj;
        bounds = DesignBounds(local, m, proj);
    }
    return bounds;
}

namespace {
// Graphics this far outside the design area are not drawn.
constexpr float kCullMargin = 64;
}  // namespace

Graphic::Graphic() { designSpace = true; }

Graphic::~Graphic() { Unregister(); }

void Graphic::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::setTint(Color c) {
    if (c == tint_) return;
    tint_ = c;
    SetVerticesDirty();
}

Color32 Graphic::FinalColor32() const { return Color32::From(color_ * tint_); }

void Graphic::setRaycastTarget(bool on) {
    if (raycastTarget_ == on) return;
    raycastTarget_ = on;
    if (on && isActiveAndEnabled()) Register();
    else Unregister();
}

// The transform is looked up again while the cached reference is empty; the result is null when
// there is no node or no transform on it, and callers check for that.
RectTransform* Graphic::rectTransform() {
    if (RectTransform* rt = rt_.get()) return rt;
    RectTransform* rt = node() ? RectTransform::Of(node()) : nullptr;
    rt_ = rt;
    return rt;
}

void Graphic::OnAttach() { node()->GetOrAddComponent<RectTransform>(); }

void Graphic::OnEnable() {
    UISystem::Install();
    // Zero marks the ancestry as not collected, which relies on the shared epoch being nonzero.
    ancestry_.epoch = 0;
    if (raycastTarget_) Register();
}

void Graphic::OnDisable() { Unregister(); }

void Graphic::OnHierarchyChanged() { ancestry_.epoch = 0; }

void Graphic::Register() {
    if (registered_) return;
    auto& v = State().raycastables;
    raycastSlot_ = static_cast<int>(v.size());
    v.push_back(this);
    registered_ = true;
}

// Removes in constant time by moving the last entry into the freed slot, so the order of the list
// is not kept. With slots 0, 1, 2, removing 0 puts the graphic from slot 2 into slot 0 and updates
// its raycastSlot_.
void Graphic::Unregister() {
    if (!registered_) return;
    registered_ = false;
    auto& v = State().raycastables;
    int i = raycastSlot_;
    raycastSlot_ = -1;
    if (i < 0 || i >= static_cast<int>(v.size()) || v[i] != this) return;
    v[i] = v.back();
    v[i]->raycastSlot_ = i;
    v.pop_back();
}

// Walks from the graphic's own node up to the root and skips components that are not active and
// enabled, as if they were absent. The struct returned is the cached member, so a later call in a
// new epoch refills it under any reference still held.
const Graphic::Ancestry& Graphic::ancestry() {
    Ancestry& a = ancestry_;
    const uint64_t epoch = State().epoch;  // (UISystem::ancestryEpoch, inline)
    if (a.epoch == epoch) return a;
    a.epoch = epoch;
    a.sortCanvas = a.rootCanvas = nullptr;
    a.raycaster = nullptr;
    a.groups.clear();
    a.masks.clear();
    a.hiddenByMask = false;
    Canvas* firstOverride = nullptr;
    bool groupsDone = false, raycasterFound = false;
    for (Node* n = node(); n; n = n->parent()) {
        for (auto& comp : n->components()) {
            Component* c = comp.get();
            if (!c->isActiveAndEnabled()) continue;
            if (auto* cv = dynamic_cast<Canvas*>(c)) {
                // Overwritten at each canvas on the way up, so the topmost one stays; the sorting
                // override keeps the nearest instead.
                a.rootCanvas = cv;
                if (!firstOverride && cv->overrideSorting) firstOverride = cv;
                // The raycaster comes from the nearest canvas node that has one, even a disabled
                // one; HitTest then refuses the tap rather than looking further up.
                if (!raycasterFound)
                    if (auto* gr = n->GetComponent<GraphicRaycaster>()) {
                        a.raycaster = gr;
                        raycasterFound = true;
                    }
            } else if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
                if (groupsDone) continue;
                a.groups.push_back(g);
                // The group that ignores its parents still counts itself; the ones met after it do
                // not.
                if (g->ignoreParentGroups) groupsDone = true;
            } else if (auto* m = dynamic_cast<RectMask*>(c)) {
                // A mask on the graphic's own node does not clip it, it just decides whether the
                // graphic shows. Masks higher up clip it.
                if (n == node()) a.hiddenByMask = !m->showMaskGraphic;
                else a.masks.push_back(m);
            }
        }
    }
    a.sortCanvas = firstOverride ? firstOverride : a.rootCanvas;
    return a;
}

// Nested groups multiply: 0.5 inside 0.5 gives 0.25.
float Graphic::inheritedAlpha() {
    float alpha = 1;
    for (CanvasGroup* g : ancestry().groups) alpha *= g->alpha();
    return alpha;
}

SortKey Graphic::sortKeyAt(uint32_t hierarchy) { return sortKeyFor(ancestry(), hierarchy); }

SortKey Graphic::sortKeyFor(const Ancestry& a, uint32_t hierarchy) const {
    if (Canvas* c = a.sortCanvas) return {c->sortingLayerID, c->sortingOrder, hierarchy};
    return {sortingLayerID, sortingOrder, hierarchy};
}

Projection Graphic::canvasProjection(const DrawContext* ctx) { return projectionFor(ancestry(), ctx); }

// Under a canvas the graphic's own designSpace and camera are ignored. Outside a draw ctx is null,
// and the main camera's projection is asked for directly.
Projection Graphic::projectionFor(const Ancestry& a, const DrawContext* ctx) {
    Canvas* root = a.rootCanvas;
    if (root) {
        if (root->renderMode == RenderMode::ScreenSpace) return Projection::Design();
        if (Camera* c = root->worldCamera.get()) return c->projection();
        return ctx ? ctx->mainProjection : Camera::MainProjection();
    }
    if (designSpace) return Projection::Design();
    if (Camera* c = camera.get()) return c->projection();
    return ctx ? ctx->mainProjection : Camera::MainProjection();
}

bool Graphic::NeedsRebuild() {
    RectTransform* rt = rectTransform();
    return rt && (meshesLetGo_ || dirty_ || rebuildEveryFrame_ || builtRectVersion_ != rt->rectVersion());
}

const std::vector<UiMesh>& Graphic::meshes() {
    if (NeedsRebuild()) {
        // Built again after they were let go (read outside the walk): the collection must cull
        // this graphic again to let them go, not copy what it put down.
        if (meshesLetGo_) MarkChanged();
        Rebuild();
    }
    return meshes_;
}

// Drops the geometry but keeps the entries and their textures. Meshes rebuilt each frame, or not
// flagged as made from the graphic's own fields, are kept.
void Graphic::LetMeshesGo() {
    if (!meshesFromOwnFields_ || rebuildEveryFrame_ || meshesLetGo_) return;
    for (UiMesh& m : meshes_) m.mesh = Mesh{};
    scratch_ = Mesh{};
    meshesLetGo_ = true;
}

void Graphic::Rebuild() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Entries are emptied, not removed, so MeshFor finds the one for each texture again.
    for (UiMesh& m : meshes_) m.mesh.Clear();
    OnPopulateMesh(meshes_, rt->rect());
    for (auto& comp : node()->components()) {
        // The flag stands in for a dynamic_cast, so a component that reports kMeshModifier must
        // really derive from MeshModifier. Modifiers run in component order, each on the result of
        // the one before.
        if (!comp->is(Component::kMeshModifier)) continue;
        auto* mm = static_cast<MeshModifier*>(comp.get());
        if (!mm->isActiveAndEnabled()) continue;
        for (UiMesh& m : meshes_)
            if (!m.mesh.empty()) mm->ModifyMesh(m.mesh);
    }
    dirty_ = false;
    meshesLetGo_ = false;
    builtRectVersion_ = rt->rectVersion();
}

bool Graphic::IsRaycastLocationValid(Vec2 local) {
    RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(local);
}

// Does not look at raycastTarget_; membership of the registered list stands for it. Masks are
// tested with the point in their own local space, so a rotated mask is matched exactly, where
// Culled uses its bounds.
bool Graphic::HitTest(Vec2 design) {
    const Ancestry& a = ancestry();
    if (!a.raycaster || !a.raycaster->isActiveAndEnabled()) return false;
    for (CanvasGroup* g : a.groups)
        if (!g->blocksRaycasts) return false;
    const Camera* cam = a.rootCanvas ? a.rootCanvas->eventCamera() : nullptr;
    Vec2 world = cam ? cam->DesignToWorld(design) : design;
    for (RectMask* m : a.masks) {
        RectTransform* mrt = RectTransform::Of(m->node());
        if (!mrt) continue;
        if (!mrt->rect().Contains(m->node()->InverseTransformPoint(world))) return false;
    }
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    rt->EnsureUpdated();
    return IsRaycastLocationValid(node()->InverseTransformPoint(world));
}

// Needs a RectTransform, which Draw checks first. On return clip holds clipRect cut by the bounds
// of each mask, or nothing when neither applies. The memos are matched to masks by position; if
// the masks change, the differing inputs force a recompute.
bool Graphic::Culled(const Ancestry& a, const Projection& proj, std::optional<Rect>& clip) {
    clip = clipRect;
    // Most graphics stand still: their bounds and their masks' are those of the last frame.
    maskBounds_.resize(a.masks.size());
    for (size_t i = 0; i < a.masks.size(); ++i) {
        Node* mn = a.masks[i]->node();
        RectTransform* mrt = RectTransform::Of(mn);
        if (!mrt) continue;
        const Rect& mb = maskBounds_[i].Get(mn->worldMatrix(), mrt->rect(), proj);
        clip = clip ? Intersect(*clip, mb) : mb;
    }
    const Rect& bounds = bounds_.Get(node()->worldMatrix(), cullBounds(rectTransform()->rect()), proj);
    // The origin moves out by one margin, so the size grows by two to leave a margin on the far
    // side as well.
    const Rect screen{-kCullMargin, -kCullMargin, kDesignWidth + 2 * kCullMargin, kDesignHeight + 2 * kCullMargin};
    return !Overlaps(bounds, screen) || (clip && (clip->w <= 0 || clip->h <= 0 || !Overlaps(bounds, *clip)));
}

void Graphic::Draw(DrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (ancestry().hiddenByMask) return;
    float alpha = inheritedAlpha();
    if (alpha <= 0) return;
    // A clear graphic (a tap target) only takes taps.
    if (color_.a * tint_.a <= 0) return;
    // Meshes let go while parked are what a rebuild would make again, and they drew something:
    // a parked graphic that has not changed since needs none to be culled.
    const bool letGo = ctx.parked && meshesLetGo_ && !dirty_ && builtRectVersion_ == rt->rectVersion();
    // One rebuilt every frame (a veil, a skeleton) is culled on its rect first: a parked view's
    // veil off the screen otherwise cuts its holes again every frame for nothing.
    if (rebuildEveryFrame_) {
        // This clip is thrown away: the rebuild may change the rect, so culling runs again below.
        std::optional<Rect> clip;
        const Ancestry& a = ancestry();
        if (Culled(a, projectionFor(a, &ctx), clip)) return;
    }
    if (!letGo) {
        bool any = false;
        for (const UiMesh& m : meshes()) any = any || !m.mesh.empty();
        if (!any) return;
    }
    const Ancestry& a = ancestry();  // (as it is after the rebuild)
    Projection proj = projectionFor(a, &ctx);
    const Affine& world = node()->worldMatrix();
    std::optional<Rect> clip;
    if (Culled(a, proj, clip)) {
        // Just parked graphics give up their meshes; one that is off the screen in a live view
        // keeps them.
        if (ctx.parked) LetMeshesGo();
        return;
    }
    // meshes_ is read directly in the usual case, because meshes() would rebuild a
    // rebuildEveryFrame_ graphic a second time.
    const std::vector<UiMesh>& ms = letGo ? meshes() : meshes_;  // (built again if they were let go)
    const SortKey key = sortKeyFor(a, ctx.hierarchy);
    for (const UiMesh& m : ms) {
        if (m.mesh.empty()) continue;
        const Mesh* mesh = &m.mesh;
        // Group alpha goes into a copy, so meshes_ keeps its own alpha and a fade needs no
        // rebuild. Adding 0.5 rounds: 255 * 0.5 + 0.5 gives 128. The next faded mesh overwrites
        // scratch_, so Add must be done with it on return, and likewise with the local clip.
        if (alpha < 1) {
            scratch_.vertices.assign(m.mesh.vertices.begin(), m.mesh.vertices.end());
            scratch_.indices.assign(m.mesh.indices.begin(), m.mesh.indices.end());
            for (Vertex& v : scratch_.vertices) v.color.a = static_cast<uint8_t>(v.color.a * alpha + 0.5f);
            mesh = &scratch_;
        }
        ctx.list.Add(key, m.texture, BlendMode::Alpha, proj, world, *mesh, clip ? &*clip : nullptr, this);
    }
}

// False when the graphic is rebuilt each frame or a particular camera sets its projection; the
// design and main projections count as reusable.
bool Graphic::Reusable() const {
    if (rebuildEveryFrame_) return false;
    // (the ancestry as Draw read it)
    if (const Canvas* root = ancestry_.rootCanvas)
        return root->renderMode == RenderMode::ScreenSpace || !root->worldCamera.get();
    return designSpace || !camera.get();
}

// Keeps one mesh per texture, null included. Adding an entry can move the others, so do not hold
// an earlier reference across a call with a new texture.
Mesh& Graphic::MeshFor(std::vector<UiMesh>& out, Texture* tex) {
    for (UiMesh& m : out)
        if (m.texture == tex) return m.mesh;
    out.push_back({tex, Mesh{}});
    return out.back().mesh;
}

// --- mesh effects

Graphic* BaseMeshEffect::graphic() const { return node() ? node()->GetComponent<Graphic>() : nullptr; }

// Marks each Graphic on the node, not just the one graphic() returns.
void BaseMeshEffect::SetGraphicDirty() const {
    if (node())
        for (auto& c : node()->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) g->SetVerticesDirty();
}

// Effects are applied while meshes are built, so switching one on or off shows only after a
// rebuild.
void BaseMeshEffect::OnEnable() { SetGraphicDirty(); }
void BaseMeshEffect::OnDisable() { SetGraphicDirty(); }

namespace {
bool SameVertex(const Vertex& a, const Vertex& b) { return a.pos == b.pos && a.color == b.color && a.uv == b.uv; }
}  // namespace

// Writes one vertex per index, three to a triangle; indices outside the vertex list are dropped.
void ToTriangleStream(const Mesh& mesh, std::vector<Vertex>& out) {
    out.clear();
    out.reserve(mesh.indices.size());
    for (int i : mesh.indices)
        if (i >= 0 && i < static_cast<int>(mesh.vertices.size())) out.push_back(mesh.vertices[i]);
}

// Six vertices in the pattern A B C A C D become a quad of four vertices and six indices; other
// triangles keep three vertices of their own. Triangle order is kept, and a leftover of one or two
// vertices is dropped: 8 become 6.
void FromTriangleStream(const std::vector<Vertex>& s, Mesh& mesh) {
    mesh.Clear();
    size_t n = s.size() - s.size() % 3;
    size_t i = 0;
    while (i < n) {
        int base = static_cast<int>(mesh.vertices.size());
        if (i + 6 <= n && SameVertex(s[i + 3], s[i]) && SameVertex(s[i + 4], s[i + 2])) {
            mesh.vertices.insert(mesh.vertices.end(), {s[i], s[i + 1], s[i + 2], s[i + 5]});
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            i += 6;
        } else {
            mesh.vertices.insert(mesh.vertices.end(), {s[i], s[i + 1], s[i + 2]});
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
            i += 3;
        }
    }
}

void Shadow::setEffectColor(Color c) {
    effectColor_ = c;
    SetGraphicDirty();
}

void Shadow::setEffectDistance(Vec2 d) {
    effectDistance_ = d;
    SetGraphicDirty();
}

void Shadow::setUseGraphicAlpha(bool on) {
    useGraphicAlpha_ = on;
    SetGraphicDirty();
}

// Outline shares this path and replaces just ModifyVertices. stream_ is a member so its storage is
// reused between builds.
void Shadow::ModifyMesh(Mesh& mesh) {
    if (!isActiveAndEnabled()) return;
    ToTriangleStream(mesh, stream_);
    ModifyVertices(stream_);
    FromTriangleStream(stream_, mesh);
}

void Shadow::ModifyVertices(std::vector<Vertex>& s) {
    ApplyShadow(s, Color32::From(effectColor_), 0, s.size(), effectDistance_.x, effectDistance_.y, useGraphicAlpha_);
}

// Turns start..end into the shadow in place and appends the untouched originals, so the shadow is
// drawn first and lies behind. Six vertices become twelve: 0..5 shadow, 6..11 face.
void Shadow::ApplyShadow(std::vector<Vertex>& s, Color32 color, size_t start, size_t end, float x, float y,
                         bool useGraphicAlpha) {
    end = std::min(end, s.size());
    if (start >= end) return;
    s.reserve(s.size() + (end - start));
    for (size_t i = start; i < end; ++i) {
        Vertex v = s[i];
        s.push_back(v);
        v.pos = v.pos + Vec2{x, y};
        Color32 c = color;
        // s[i] still holds the original here, as it is overwritten last. Alphas scale each other:
        // 128 * 128 / 255 gives 64.
        if (useGraphicAlpha) c.a = static_cast<uint8_t>(c.a * s[i].color.a / 255);
        v.color = c;
        s[i] = v;
    }
}

// Each pass shadows the face copy the previous pass appended, so start moves on by n. With n = 6
// the passes start at 0, 6, 12 and 18, and the face ends up at 24..29, on top of four offset
// copies; hence the room for n * 5.
void Outline::ModifyVertices(std::vector<Vertex>& s) {
    size_t n = s.size();
    s.reserve(n * 5);
    Color32 c = Color32::From(effectColor_);
    float x = effectDistance_.x, y = effectDistance_.y;
    size_t start = 0;
    for (Vec2 d : {Vec2{x, y}, Vec2{x, -y}, Vec2{-x, y}, Vec2{-x, -y}}) {
        ApplyShadow(s, c, start, start + n, d.x, d.y, useGraphicAlpha_);
        start += n;
    }
}

}  // namespace eng::ui
