#include "engine/render/Draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Texture.h"

static_assert(sizeof(eng::Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(eng::Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(eng::Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace eng {

namespace {
// world -> screen pixels for a projection and the current letterbox.
Affine ToScreen(const Projection& proj) {
    const Letterbox& lb = Screen::letterbox();
    float k = proj.pointsPerUnit();
    Affine p{k, 0, 0, k, kDesignWidth * 0.5f - k * proj.center.x, kDesignHeight * 0.5f - k * proj.center.y};
    float s = lb.scale;
    Affine sc{s, 0, 0, -s, lb.offsetX, lb.offsetY + kDesignHeight * s};
    return sc * p;
}

Rect DesignRectToScreen(const Rect& d) {
    const Letterbox& lb = Screen::letterbox();
    Vec2 tl = lb.DesignToScreen({d.x, d.yMax()});
    return {tl.x, tl.y, d.w * lb.scale, d.h * lb.scale};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

// --- Drawable

void Drawable::SetSortingLayer(std::string_view name) { sortingLayerID = SortingLayer::NameToID(name); }

Projection Drawable::projection(const DrawContext& ctx) const {
    if (designSpace) return Projection::Design();
    if (Camera* c = camera.get()) return c->projection();
    return ctx.mainProjection;
}

void Drawable::Submit(DrawContext& ctx, Mesh& localMesh, Texture* texture, BlendMode blend) {
    SubmitWith(ctx, sortKey(ctx), localMesh, texture, blend, false);
}

void Drawable::SubmitWith(DrawContext& ctx, const SortKey& key, Mesh& mesh, Texture* texture, BlendMode blend,
                          bool worldSpace) {
    if (node()) {
        for (auto& c : node()->components()) {
            auto* m = dynamic_cast<MeshModifier*>(c.get());
            if (m && m->isActiveAndEnabled()) m->ModifyMesh(mesh);
        }
    }
    if (mesh.empty()) return;
    Projection proj = projection(ctx);
    std::optional<Rect> clip = clipRect;
    if (maskInteraction == MaskInteraction::VisibleInsideMask) {
        Rect m;
        if (SpriteMask::ClipFor(*this, key, proj, m)) clip = clip ? Intersect(*clip, m) : m;
    }
    Affine toWorld = worldSpace || !node() ? Affine{} : node()->worldMatrix();
    ctx.list.Add(key, texture, blend, proj, toWorld, mesh, clip ? &*clip : nullptr, this);
}

// --- DrawList

void DrawList::Add(const SortKey& key, Texture* texture, BlendMode blend, const Projection& proj,
                   const Affine& toWorld, const Mesh& mesh, const Rect* clipDesign, const Drawable* source) {
    if (mesh.indices.empty()) return;
    Command c;
    c.key = key;
    c.texture = texture;
    c.blend = blend;
    c.source = source;
    c.seq = static_cast<uint32_t>(commands_.size());
    if (clipDesign) {
        c.clipped = true;
        c.clip = DesignRectToScreen(*clipDesign);
    }
    Affine m = ToScreen(proj) * toWorld;
    c.firstVertex = static_cast<uint32_t>(vertices_.size());
    c.vertexCount = static_cast<uint32_t>(mesh.vertices.size());
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    c.indexCount = static_cast<uint32_t>(mesh.indices.size());
    for (const Vertex& v : mesh.vertices) vertices_.push_back({m.Apply(v.pos), v.color, v.uv});
    indices_.insert(indices_.end(), mesh.indices.begin(), mesh.indices.end());
    commands_.push_back(c);
}

void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void DrawList::Sort() {
    std::stable_sort(commands_.begin(), commands_.end(), [](const Command& a, const Command& b) {
        int la = SortingLayer::GetLayerValue(a.key.layer), lb = SortingLayer::GetLayerValue(b.key.layer);
        if (la != lb) return la < lb;
        if (a.key.order != b.key.order) return a.key.order < b.key.order;
        if (a.key.hierarchy != b.key.hierarchy) return a.key.hierarchy < b.key.hierarchy;
        return a.seq < b.seq;
    });
}

int DrawList::Execute(void* sdlRenderer, uint64_t generation) {
    auto* r = static_cast<SDL_Renderer*>(sdlRenderer);
    if (!r) return 0;
    int batches = 0;
    size_t i = 0;
    while (i < commands_.size()) {
        const Command& first = commands_[i];
        auto sameBatch = [&](const Command& c) {
            if (c.texture != first.texture || c.blend != first.blend || c.clipped != first.clipped) return false;
            return !c.clipped || c.clip == first.clip;
        };
        batchV_.clear();
        batchI_.clear();
        size_t j = i;
        for (; j < commands_.size() && sameBatch(commands_[j]); ++j) {
            const Command& c = commands_[j];
            int base = static_cast<int>(batchV_.size());
            batchV_.insert(batchV_.end(), vertices_.begin() + c.firstVertex,
                           vertices_.begin() + c.firstVertex + c.vertexCount);
            for (uint32_t k = 0; k < c.indexCount; ++k) {
                int idx = indices_[c.firstIndex + k];
                if (idx < 0 || idx >= static_cast<int>(c.vertexCount)) idx = 0;  // a bad modifier must not crash SDL
                batchI_.push_back(base + idx);
            }
        }
        i = j;
        SDL_BlendMode bm = first.blend == BlendMode::Additive   ? SDL_BLENDMODE_ADD
                           : first.blend == BlendMode::Multiply ? SDL_BLENDMODE_MUL
                                                                : SDL_BLENDMODE_BLEND;
        SDL_Texture* tex = nullptr;
        if (first.texture) {
            tex = static_cast<SDL_Texture*>(first.texture->gpuHandle(r, generation));
            if (!tex) continue;
            SDL_SetTextureBlendMode(tex, bm);
        }
        SDL_SetRenderDrawBlendMode(r, bm);
        if (first.clipped) {
            if (first.clip.w <= 0 || first.clip.h <= 0) continue;
            SDL_Rect cr{int(std::floor(first.clip.x)), int(std::floor(first.clip.y)),
                        int(std::ceil(first.clip.xMax()) - std::floor(first.clip.x)),
                        int(std::ceil(first.clip.yMax()) - std::floor(first.clip.y))};
            SDL_RenderSetClipRect(r, &cr);
        } else {
            SDL_RenderSetClipRect(r, nullptr);
        }
        SDL_RenderGeometry(r, tex, reinterpret_cast<const SDL_Vertex*>(batchV_.data()),
                           static_cast<int>(batchV_.size()), batchI_.data(), static_cast<int>(batchI_.size()));
        ++batches;
    }
    SDL_RenderSetClipRect(r, nullptr);
    return batches;
}

// --- collection

namespace {
void Walk(Node* n, DrawContext& ctx) {
    if (!n->activeSelf() || n->isDestroyed()) return;
    ctx.hierarchy++;
    for (auto& c : n->components()) {
        auto* d = dynamic_cast<Drawable*>(c.get());
        if (d && d->isActiveAndEnabled()) d->Draw(ctx);
    }
    for (size_t i = 0; i < n->childCount(); ++i) Walk(n->child(i), ctx);
}
}  // namespace

void CollectFrame(DrawList& list) {
    list.Clear();
    DrawContext ctx(list);
    ctx.mainProjection = Camera::MainProjection();
    for (Scene* s : {&SceneManager::Active(), &SceneManager::Persistent()}) {
        auto roots = s->roots();  // a drawable must not invalidate the walk
        for (auto& r : roots) Walk(r.get(), ctx);
    }
    list.Sort();
}

}  // namespace eng
