#include "engine/render/Draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/PartHash.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/SoftGeometry.h"
#include "engine/render/SoftStretch.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Texture.h"

static_assert(sizeof(eng::Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(eng::Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(eng::Vertex, uv) == offsetof(SDL_Vertex, tex_coord));
static_assert(std::is_trivially_copyable_v<eng::Vertex>, "vertices are copied as bytes");
static_assert(std::is_trivially_copyable_v<eng::DrawList::Command>, "commands are copied as bytes");
static_assert(sizeof(eng::Color32) == 4, "a colour is four bytes, compared as a word");

namespace eng {

namespace {
// world -> screen pixels for a projection and the current letterbox.
Affine ToScreen(const Projection& proj) {
    const Letterbox& lb = Screen::letterbox();
    Affine p = proj.WorldToDesignMatrix();
    float s = lb.scale;
    Affine sc{s, 0, 0, -s, lb.offsetX, lb.offsetY + kDesignHeight * s};
    return sc * p;
}

Rect DesignRectToScreen(const Rect& d) {
    const Letterbox& lb = Screen::letterbox();
    Vec2 tl = lb.DesignToScreen({d.x, d.yMax()});
    return {tl.x, tl.y, d.w * lb.scale, d.h * lb.scale};
}

// memcpy of two buffers that do not overlap; an empty run may come with null pointers.
void CopyBytes(void* to, const void* from, size_t n) {
    if (n) std::memcpy(to, from, n);
}

// std::round of a float without the library call, the very value (the sign of a zero too): the
// fraction of a float under 2^23 is exact, and so is the whole part plus one.
inline float QuadRound(float x) {
    if (!(std::fabs(x) < 8388608.0f)) return std::round(x);  // whole already, or not a number
    const float t = float(int(x)), d = x - t;
    return std::copysign(d >= 0.5f ? t + 1 : d <= -0.5f ? t - 1 : t, x);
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

bool Drawable::SubmitsReusably() const {
    return (designSpace || !camera.get()) && maskInteraction == MaskInteraction::None &&
           !(node() && node()->hasComponentOf(Component::kMeshModifier));
}

void Drawable::Submit(DrawContext& ctx, Mesh& localMesh, Texture* texture, BlendMode blend) {
    SubmitWith(ctx, sortKey(ctx), localMesh, texture, blend, false);
}

void Drawable::SubmitWith(DrawContext& ctx, const SortKey& key, Mesh& mesh, Texture* texture, BlendMode blend,
                          bool worldSpace) {
    if (node()) {
        // Drawn by the frame's walk, the node is active.
        for (auto& c : node()->components())
            if (c->is(Component::kMeshModifier) && c->enabledNotDestroyed())
                static_cast<MeshModifier*>(c.get())->ModifyMesh(mesh);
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
    // Blended at alpha 0 everywhere it leaves every pixel as it was (an invisible dim or a
    // touch area): such a command is dropped, so it neither costs a blend of the whole screen
    // nor ties what lies under it to every change.
    if (blend != BlendMode::Multiply &&
        std::all_of(mesh.vertices.begin(), mesh.vertices.end(), [](const Vertex& v) { return v.color.a == 0; }))
        return;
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
    c.textureVersion = texture ? texture->version() : 0;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    Vertex* out = vertices_.Grow(mesh.vertices.size());
    for (const Vertex& v : mesh.vertices) {
        Vec2 p = m.Apply(v.pos);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        *out++ = {p, v.color, v.uv};
    }
    // A pixel of margin: edges are rounded when blitted, and filtering reaches the next texel.
    auto lo = [](float v) { return v < -1e8f ? -100000000 : int(std::floor(v)) - 1; };
    auto hi = [](float v) { return v > 1e8f ? 100000000 : int(std::ceil(v)) + 1; };
    c.bounds = {lo(x0), lo(y0), hi(x1), hi(y1)};
    auto whole = [](float v) { return std::fabs(v) > 1e8f ? (v < 0 ? -100000000 : 100000000) : int(QuadRound(v)); };
    c.rounded = {whole(x0), whole(y0), whole(x1), whole(y1)};
    if (c.clipped) {
        c.bounds.x0 = std::max(c.bounds.x0, int(std::floor(c.clip.x)));
        c.bounds.y0 = std::max(c.bounds.y0, int(std::floor(c.clip.y)));
        c.bounds.x1 = std::min(c.bounds.x1, int(std::ceil(c.clip.xMax())));
        c.bounds.y1 = std::min(c.bounds.y1, int(std::ceil(c.clip.yMax())));
    }
    CopyBytes(indices_.Grow(mesh.indices.size()), mesh.indices.data(), mesh.indices.size() * sizeof(int));
    commands_.push_back(c);
    facts_.clear();
    endsKnown_ = false;
    permuted_ = false;
    collection_ = copiedFrom_ = 0;
}

bool DrawList::SameFields(const Command& a, const DrawList& o, const Command& b) const {
    if (a.texture != b.texture || a.textureVersion != b.textureVersion || a.blend != b.blend ||
        a.clipped != b.clipped || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount || !(a.bounds == b.bounds))
        return false;
    if (a.clipped && !(a.clip == b.clip)) return false;
    if (a.vertexCount &&
        std::memcmp(&vertices_[a.firstVertex], &o.vertices_[b.firstVertex], a.vertexCount * sizeof(Vertex)) != 0)
        return false;
    return !a.indexCount ||
           std::memcmp(&indices_[a.firstIndex], &o.indices_[b.firstIndex], a.indexCount * sizeof(int)) == 0;
}

void DrawList::Swap(DrawList& o) noexcept {
    memo_.live = o.memo_.live = false;
    commands_.Swap(o.commands_);
    vertices_.Swap(o.vertices_);
    indices_.Swap(o.indices_);
    sorted_.Swap(o.sorted_);
    facts_.swap(o.facts_);
    ends_.swap(o.ends_);
    std::swap(endsKnown_, o.endsKnown_);
    std::swap(permuted_, o.permuted_);
    std::swap(collection_, o.collection_);
    std::swap(copiedFrom_, o.copiedFrom_);
}

void DrawList::Clear() {
    memo_.live = false;
    facts_.clear();
    endsKnown_ = false;
    commands_.count = 0;
    vertices_.count = 0;
    indices_.count = 0;
    permuted_ = false;
    collection_ = copiedFrom_ = 0;
}

void DrawList::CopyFrom(const DrawList& o, size_t begin, size_t end, int32_t hierarchyShift) {
    if (begin >= end) return;
    memo_.live = false;
    facts_.clear();
    endsKnown_ = false;
    permuted_ = false;
    collection_ = copiedFrom_ = 0;
    const std::span<const Command> from = o.submitted();
    const Command& first = from[begin];
    const Command& last = from[end - 1];
    // Add appends each command's vertices and indices after the last one's.
    const uint32_t v0 = first.firstVertex, v1 = last.firstVertex + last.vertexCount;
    const uint32_t i0 = first.firstIndex, i1 = last.firstIndex + last.indexCount;
    const uint32_t vAt = static_cast<uint32_t>(vertices_.size()), iAt = static_cast<uint32_t>(indices_.size());
    CopyBytes(vertices_.Grow(v1 - v0), o.vertices_.data() + v0, size_t(v1 - v0) * sizeof(Vertex));
    CopyBytes(indices_.Grow(i1 - i0), o.indices_.data() + i0, size_t(i1 - i0) * sizeof(int));
    const size_t at = commands_.size();
    CopyBytes(commands_.Grow(end - begin), from.data() + begin, (end - begin) * sizeof(Command));
    for (size_t k = begin; k < end; ++k) {
        Command& c = commands_[at + (k - begin)];
        c.firstVertex = c.firstVertex - v0 + vAt;
        c.firstIndex = c.firstIndex - i0 + iAt;
        c.key.hierarchy += static_cast<uint32_t>(hierarchyShift);
        c.seq = static_cast<uint32_t>(at + (k - begin));
        c.textureVersion = c.texture ? c.texture->version() : 0;
        c.origin = static_cast<uint32_t>(k + 1);
    }
}

void DrawList::Assign(const DrawList& o) {
    memo_.live = false;
    facts_ = o.facts_;
    ends_ = o.ends_;
    endsKnown_ = o.endsKnown_;
    commands_ = o.commands_;
    vertices_ = o.vertices_;
    indices_ = o.indices_;
    sorted_ = o.sorted_;
    permuted_ = o.permuted_;
    collection_ = o.collection_;
    copiedFrom_ = o.copiedFrom_;
}

void DrawList::Sort() {
    // Layer, order and hierarchy packed in two words, submission order last (every command's
    // `seq` differs, so a plain sort of the keys is the stable sort of the commands).
    const size_t n = commands_.size();
    keys_.resize(n);
    int layerId = 0, layerValue = SortingLayer::GetLayerValue(0);  // neighbours mostly share a layer
    for (size_t i = 0; i < n; ++i) {
        const Command& c = commands_[i];
        if (c.key.layer != layerId) layerId = c.key.layer, layerValue = SortingLayer::GetLayerValue(layerId);
        const uint64_t layer = static_cast<uint32_t>(layerValue) ^ 0x80000000u;
        const uint64_t order = static_cast<uint32_t>(c.key.order) ^ 0x80000000u;
        keys_[i] = {layer << 32 | order, uint64_t(c.key.hierarchy) << 32 | c.seq, static_cast<uint32_t>(i)};
    }
    // A list submitted with the same keys as the last one sorted (a still scene, a bubble that
    // moves) takes the same order again without sorting.
    if (keys_ != sortedFrom_) {
        sortedFrom_ = keys_;
        order_.resize(n);
        std::sort(keys_.begin(), keys_.end(),
                  [](const SortEntry& x, const SortEntry& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
        for (size_t i = 0; i < n; ++i) order_[i] = keys_[i].index;
    }
    bool inPlace = true;
    for (size_t i = 0; i < n && inPlace; ++i) inPlace = order_[i] == i;
    if (inPlace) return;
    sorted_.count = 0;
    Command* to = sorted_.Grow(n);
    for (size_t i = 0; i < n; ++i) to[i] = commands_[order_[i]];
    commands_.Swap(sorted_);
    facts_.clear();
    endsKnown_ = false;
    permuted_ = true;
}

namespace {
// A scaled copy on SDL's software renderer is a linear stretch of the source into a picture of
// the copy's size, blended unscaled (SDL makes that picture every time). Made once and kept, the
// same picture blends the same pixels, and being unscaled it puts down exactly its part when
// clipped to any rectangle, so such copies can be drawn over a changed area alone. Pictures are
// kept up to half the target's bytes; one that does not fit is made for the copy and let go.
class Stretches {
public:
    // A picture of one pixel value (tw x th) repeated over kTile x kTile pixels, made by copying
    // it unscaled and unblended, so that its tiles blend exactly as the picture's; null when the
    // picture is already that big or none can be had.
    SDL_Texture* Tiles(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version, int tw, int th) {
        if (tw <= 0 || th <= 0 || (tw >= kTile && th >= kTile)) return nullptr;
        bool temporary = false;
        SDL_Texture* t = Get(r, generation, tex, version, SDL_Rect{0, 0, tw, th}, kTile, kTile, temporary, true);
        if (t && temporary) {  // no room to keep it: the small tiles then
            SDL_DestroyTexture(t);
            return nullptr;
        }
        return t;
    }
    // The stretched picture of `src` of `tex` at w x h; `temporary` when it is not kept. `id`
    // names a kept picture's pixels (no other picture, kept or a texture, has it).
    SDL_Texture* Get(SDL_Renderer* r, uint64_t generation, SDL_Texture* tex, uint64_t version, const SDL_Rect& src,
                     int w, int h, bool& temporary, bool tiled = false, uint64_t* id = nullptr) {
        temporary = false;
        if (r != renderer_ || generation != generation_) {
            map_.clear();  // the old renderer took its textures with it
            renderer_ = r, generation_ = generation, bytes_ = 0;
        }
        const int64_t now = Time::frameCount();
        const Key key{tex, version, src.x, src.y, src.w, src.h, w, h, tiled};
        if (auto it = map_.find(key); it != map_.end()) {
            it->second.used = now;
            if (id) *id = it->second.id;
            return it->second.picture;
        }
        std::vector<uint8_t> pixels;
        SDL_Texture* picture = Make(r, tex, src, w, h, tiled, id ? &pixels : nullptr);
        if (!picture) return nullptr;
        const size_t bytes = size_t(w) * size_t(h) * 4;
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(r, &ow, &oh);
        const size_t cap = size_t(ow) * size_t(oh) * 2;
        if (bytes_ + bytes > cap) Evict(now - 1);
        if (bytes_ + bytes > cap) {
            temporary = true;
            return picture;
        }
        const uint64_t made = ++made_;
        if (id) {
            *id = made;
            // Its pixels are at hand: copies of it need not wait a frame to be read back.
            if (!pixels.empty()) SoftGeometry::Keep(r, generation, picture, made, w, h, std::move(pixels));
        }
        map_.emplace(key, Entry{picture, now, bytes, made});
        bytes_ += bytes;
        if (now - swept_ >= kSweepFrames) {
            swept_ = now;
            Evict(now - kSweepFrames);
        }
        return picture;
    }

private:
    static constexpr int64_t kSweepFrames = 120;
    static constexpr int kTile = 128;
    struct Key {
        const SDL_Texture* tex;
        uint64_t version;
        int sx, sy, sw, sh, w, h;
        bool tiled;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return PartHash(k.tex, k.version, {k.sx, k.sy, k.sw, k.sh, k.w, k.h, int(k.tiled)});
        }
    };
    struct Entry {
        SDL_Texture* picture;
        int64_t used;
        size_t bytes;
        uint64_t id;
    };
    // Drops the pictures last used before `before`.
    void Evict(int64_t before) {
        for (auto it = map_.begin(); it != map_.end();) {
            if (it->second.used >= before) {
                ++it;
                continue;
            }
            SDL_DestroyTexture(it->second.picture);
            bytes_ -= it->second.bytes;
            it = map_.erase(it);
        }
    }
    // Stretched by SDL itself, as it does for the copy: no blending, no tint, into a target of
    // the source's format; `pixels`, when given, receives the result (ABGR8888) where it is that.
    static SDL_Texture* Make(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect& src, int w, int h, bool tiled,
                             std::vector<uint8_t>* pixels = nullptr) {
        Uint32 format = 0;
        if (SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
        SDL_Texture* picture = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!picture) return nullptr;
        SoftGeometry::DrawPlain(r, tex, picture, [&] {
            if (tiled) {
                for (int y = 0; y < h; y += src.h)
                    for (int x = 0; x < w; x += src.w) {
                        const SDL_Rect part{src.x, src.y, std::min(src.w, w - x), std::min(src.h, h - y)};
                        const SDL_Rect to{x, y, part.w, part.h};
                        SDL_RenderCopy(r, tex, &part, &to);
                    }
            } else {
                SDL_RenderCopy(r, tex, &src, nullptr);
            }
            if (pixels && format == SDL_PIXELFORMAT_ABGR8888) {
                pixels->resize(size_t(w) * size_t(h) * 4);
                if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels->data(), w * 4) != 0) pixels->clear();
            }
        });
        return picture;
    }
    std::unordered_map<Key, Entry, KeyHash> map_;
    SDL_Renderer* renderer_ = nullptr;
    uint64_t generation_ = 0;
    size_t bytes_ = 0;
    int64_t swept_ = 0;
    uint64_t made_ = uint64_t(1) << 62;  // above the textures' versions
};

Stretches& TheStretches() {
    static Stretches* s = new Stretches;  // its textures go with their renderer
    return *s;
}

// The software renderer rasterises triangles slowly but blits rectangles fast: axis-aligned,
// evenly coloured quads (sprites, glyphs) go through the blitter there.
// SDL scales a copy that reaches outside the target into a temporary of its whole size first
// (a wall quad running far below the screen made one of 18 MB a frame). A picture of one colour
// is the same at any scale, so there it is put down unscaled, a tile at a time, over the part
// inside the target: the very pixels the temporary would have given.
bool BlitUniformInside(SDL_Renderer* r, SDL_Texture* tex, int tw, int th, const SDL_FRect& dst, const SDL_Rect* clip,
                       uint64_t generation, uint64_t version) {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0) return false;
    const int x0 = int(dst.x), y0 = int(dst.y), x1 = x0 + int(dst.w), y1 = y0 + int(dst.h);
    if (x0 >= 0 && y0 >= 0 && x1 <= ow && y1 <= oh) return false;  // inside: SDL draws it directly
    PixelRect in{std::max(x0, 0), std::max(y0, 0), std::min(x1, ow), std::min(y1, oh)};
    if (clip) {
        in.x0 = std::max(in.x0, clip->x), in.y0 = std::max(in.y0, clip->y);
        in.x1 = std::min(in.x1, clip->x + clip->w), in.y1 = std::min(in.y1, clip->y + clip->h);
    }
    // In tiles of a bigger picture of the same pixel where one can be had: a 16-pixel picture
    // over a wall's height is otherwise a hundred blits.
    if (SDL_Texture* big = TheStretches().Tiles(r, generation, tex, version, tw, th)) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        Uint8 a = 255, cr = 255, cg = 255, cb = 255;
        SDL_GetTextureBlendMode(tex, &mode);
        SDL_GetTextureAlphaMod(tex, &a);
        SDL_GetTextureColorMod(tex, &cr, &cg, &cb);
        SDL_SetTextureBlendMode(big, mode);
        SDL_SetTextureAlphaMod(big, a);
        SDL_SetTextureColorMod(big, cr, cg, cb);
        tex = big;
        SDL_QueryTexture(big, nullptr, nullptr, &tw, &th);
    }
    for (int y = in.y0; y < in.y1; y += th)
        for (int x = in.x0; x < in.x1; x += tw) {
            SDL_Rect src{0, 0, std::min(tw, in.x1 - x), std::min(th, in.y1 - y)};
            SDL_FRect to{float(x), float(y), float(src.w), float(src.h)};
            SDL_RenderCopyF(r, tex, &src, &to);
        }
    return true;
}

// std::lround of a float the same way.
inline long QuadLround(float x) { return std::fabs(x) < 8388608.0f ? long(QuadRound(x)) : std::lround(x); }

#if defined(__SSE2__)
// QuadRound of four floats at once, the very values where all four are under 2^23 (true then).
inline bool QuadRound4(__m128 x, __m128& out) {
    const __m128 sign = _mm_set1_ps(-0.0f), one = _mm_set1_ps(1.0f);
    if (_mm_movemask_ps(_mm_cmplt_ps(_mm_andnot_ps(sign, x), _mm_set1_ps(8388608.0f))) != 0xf) return false;
    const __m128 t = _mm_cvtepi32_ps(_mm_cvttps_epi32(x)), d = _mm_sub_ps(x, t);
    __m128 r = _mm_add_ps(t, _mm_and_ps(_mm_cmpge_ps(d, _mm_set1_ps(0.5f)), one));
    r = _mm_sub_ps(r, _mm_and_ps(_mm_cmple_ps(d, _mm_set1_ps(-0.5f)), one));
    out = _mm_or_ps(_mm_andnot_ps(sign, r), _mm_and_ps(sign, x));
    return true;
}
#endif

// A quad's whole-pixel edges x0, x1, y0, y1, rounded the same way for neighbours, so 9-slice
// pieces meet without seams.
inline void QuadEdges(const Vertex* bl, const Vertex* br, const Vertex* tl, float e[4]) {
#if defined(__SSE2__)
    // Four at a time (a quad is looked at several times a frame); std::min(a, b) is b < a ? b : a
    // and std::max(a, b) a < b ? b : a, as minps and maxps with the operands this way round.
    const __m128 a = _mm_setr_ps(bl->pos.x, bl->pos.x, bl->pos.y, bl->pos.y);
    const __m128 b = _mm_setr_ps(br->pos.x, br->pos.x, tl->pos.y, tl->pos.y);
    const __m128 lower = _mm_castsi128_ps(_mm_setr_epi32(-1, 0, -1, 0));
    __m128 edges;
    if (QuadRound4(_mm_or_ps(_mm_and_ps(lower, _mm_min_ps(b, a)), _mm_andnot_ps(lower, _mm_max_ps(b, a))), edges)) {
        _mm_storeu_ps(e, edges);
        return;
    }
#endif
    e[0] = QuadRound(std::min(bl->pos.x, br->pos.x)), e[1] = QuadRound(std::max(bl->pos.x, br->pos.x));
    e[2] = QuadRound(std::min(bl->pos.y, tl->pos.y)), e[3] = QuadRound(std::max(bl->pos.y, tl->pos.y));
}

// A quad's copy rectangles as BlitQuads makes them; false for an empty one.
bool QuadRects(const Vertex* bl, int tw, int th, SDL_FRect& dst, SDL_Rect& src, int& flip) {
    const Vertex *br = bl + 1, *tl = bl + 3;
    float e[4];
    QuadEdges(bl, br, tl, e);
    const float x0 = e[0], x1 = e[1], y0 = e[2], y1 = e[3];
    if (x1 <= x0 || y1 <= y0) return false;
    dst = {x0, y0, x1 - x0, y1 - y0};
    float u0 = tl->uv.x, v0 = tl->uv.y, u1 = br->uv.x, v1 = br->uv.y;
    flip = SDL_FLIP_NONE;
    if ((u1 < u0) != (br->pos.x < bl->pos.x)) flip |= SDL_FLIP_HORIZONTAL;
    if ((v1 < v0) != (tl->pos.y > bl->pos.y)) flip |= SDL_FLIP_VERTICAL;
#if defined(__SSE2__)
    const __m128 start = _mm_setr_ps(u0, v0, 0, 0), end = _mm_setr_ps(u1, v1, 0, 0);
    const __m128 size = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(end, start));
    const __m128 scale = _mm_setr_ps(float(tw), float(th), float(tw), float(th));
    __m128 whole;
    if (QuadRound4(_mm_mul_ps(_mm_movelh_ps(_mm_min_ps(end, start), size), scale), whole)) {
        alignas(16) int32_t i[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(i), _mm_cvttps_epi32(whole));
        src = {i[0], i[1], i[2], i[3]};
        return true;
    }
#endif
    src = {int(QuadLround(std::min(u0, u1) * tw)), int(QuadLround(std::min(v0, v1) * th)),
           int(QuadLround(std::fabs(u1 - u0) * tw)), int(QuadLround(std::fabs(v1 - v0) * th))};
    return true;
}

// A scaled, unflipped copy that its own clip does not cut (SDL would stretch the clipped part).
bool StretchesWhole(const SDL_FRect& dst, const SDL_Rect& src, int flip, const SDL_Rect* ownClip) {
    if (flip != SDL_FLIP_NONE || (src.w == int(dst.w) && src.h == int(dst.h)) || src.w <= 0 || src.h <= 0) return false;
    return !ownClip || (int(dst.x) >= ownClip->x && int(dst.y) >= ownClip->y && int(dst.x + dst.w) <= ownClip->x + ownClip->w &&
                        int(dst.y + dst.h) <= ownClip->y + ownClip->h);
}

// `quadsKnown`: the quads are commands of a batch found to be all quads (DrawList::BatchQuads),
// their indices as AppendBatch gives them: each quad passes the tests below as it did there (they
// do not depend on where its vertices start); the counts are still asked of the commands drawn.
bool BlitQuads(SDL_Renderer* r, SDL_Texture* tex, const Vertex* v, const int* idx, uint32_t indexCount,
               uint32_t vertexCount, const Texture* picture = nullptr, const SDL_Rect* clip = nullptr,
               const SDL_Rect* ownClip = nullptr, uint64_t generation = 0, SDL_Surface* target = nullptr,
               bool quadsKnown = false) {
    if (indexCount % 6 || vertexCount != indexCount / 6 * 4) return false;
    for (uint32_t q = 0; q < indexCount / 6 && !quadsKnown; ++q) {
        int b = idx[q * 6];
        const int* k = idx + q * 6;
        if (k[1] != b + 1 || k[2] != b + 2 || k[3] != b || k[4] != b + 2 || k[5] != b + 3) return false;
        const Vertex *bl = v + b, *br = bl + 1, *tr = bl + 2, *tl = bl + 3;
        auto eq = [](float a, float c) { return std::fabs(a - c) < 1e-3f; };
        if (!eq(bl->pos.y, br->pos.y) || !eq(tl->pos.y, tr->pos.y) || !eq(bl->pos.x, tl->pos.x) ||
            !eq(br->pos.x, tr->pos.x))
            return false;
        // The four colours as words (compared a byte at a time otherwise).
        uint32_t cbl, cbr, ctr, ctl;
        std::memcpy(&cbl, &bl->color, 4), std::memcpy(&cbr, &br->color, 4);
        std::memcpy(&ctr, &tr->color, 4), std::memcpy(&ctl, &tl->color, 4);
        if ((cbl ^ cbr) | (cbl ^ ctr) | (cbl ^ ctl)) return false;
    }
    if (!r) return true;  // only asked whether the quads can be blitted
    int tw = 1, th = 1;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    if (tex) SDL_GetTextureScaleMode(tex, &scaleMode);
    // What the copies put down here take from SDL's state, asked once for all the quads (nothing
    // below changes the picture's blend or the renderer's clip); each quad's tint is its own, set
    // on the picture only for what is left to SDL.
    SoftBlit::Copying soft;
    const bool softOk = tex && picture && target && SoftBlit::Prepare(r, target, tex, soft);
    Color32 tinted{255, 255, 255, 255};
    bool tintKnown = false;
    auto tint = [&](Color32 c) {
        if (tintKnown && c == tinted) return;
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        tinted = c, tintKnown = true;
    };
    for (uint32_t q = 0; q < indexCount / 6; ++q) {
        const Vertex* bl = v + idx[q * 6];
        SDL_FRect dst;
        SDL_Rect src;
        int flip = SDL_FLIP_NONE;
        if (!QuadRects(bl, tw, th, dst, src, flip)) continue;
        Color32 c = bl->color;
        if (!tex) {
            // An opaque fill needs no blending, and the unblended fill is many times faster.
            SDL_BlendMode mode = SDL_BLENDMODE_NONE;
            SDL_GetRenderDrawBlendMode(r, &mode);
            const bool opaque = c.a == 255 && mode == SDL_BLENDMODE_BLEND;
            if (opaque && target && SoftStretch::Fill(r, target, dst, SDL_Color{c.r, c.g, c.b, c.a})) continue;
            if (opaque) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r, &dst);
            if (opaque) SDL_SetRenderDrawBlendMode(r, mode);
            continue;
        }
        soft.mod[0] = c.r, soft.mod[1] = c.g, soft.mod[2] = c.b, soft.mod[3] = c.a;
        const bool scaled = src.w != int(dst.w) || src.h != int(dst.h);
        if (picture && picture->uniform() && scaled && flip == SDL_FLIP_NONE) {
            tint(c);
            if (BlitUniformInside(r, tex, tw, th, dst, clip, generation, picture->version())) continue;
        }
        if (picture && scaleMode == SDL_ScaleModeLinear && StretchesWhole(dst, src, flip, ownClip)) {
            if (softOk && SoftStretch::Copy(r, generation, target, tex, picture->version(), src, int(dst.x), int(dst.y),
                                            int(dst.w), int(dst.h), soft))
                continue;
            bool temporary = false;
            uint64_t id = 0;
            if (SDL_Texture* stretched = TheStretches().Get(r, generation, tex, picture->version(), src, int(dst.w),
                                                            int(dst.h), temporary, false, &id)) {
                SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
                SDL_GetTextureBlendMode(tex, &mode);
                SDL_SetTextureBlendMode(stretched, mode);
                SDL_SetTextureColorMod(stretched, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(stretched, c.a);
                if (!temporary && target &&
                    SoftBlit::Copy(r, generation, target, stretched, id, SDL_Rect{0, 0, int(dst.w), int(dst.h)},
                                   int(dst.x), int(dst.y)))
                    continue;
                SDL_RenderCopyF(r, stretched, nullptr, &dst);
                if (temporary) {
                    SDL_RenderFlush(r);
                    SDL_DestroyTexture(stretched);
                }
                continue;
            }
        }
        if (softOk && !scaled && flip == SDL_FLIP_NONE &&
            SoftBlit::Copy(r, generation, target, tex, picture->version(), src, int(dst.x), int(dst.y), soft))
            continue;
        tint(c);
        SDL_RenderCopyExF(r, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    return true;
}
}  // namespace

bool DrawList::Blits(size_t i) const {
    const Command& c = commands_[i];
    return c.indexCount && IndicesInRange(i) &&
           BlitQuads(nullptr, nullptr, vertices_.data() + c.firstVertex, indices_.data() + c.firstIndex, c.indexCount,
                     c.vertexCount);
}

bool DrawList::SameBlits(size_t i, const DrawList& o, size_t j) const {
    const Command& a = commands_[i];
    const Command& b = o.commands_[j];
    if (a.texture != b.texture || a.textureVersion != b.textureVersion || a.blend != b.blend ||
        a.clipped != b.clipped || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount)
        return false;
    if (a.clipped && !(a.clip == b.clip)) return false;
    if (std::memcmp(&indices_[a.firstIndex], &o.indices_[b.firstIndex], a.indexCount * sizeof(int)) != 0) return false;
    if (!Blits(i) || !o.Blits(j)) return false;
    const int tw = a.texture ? a.texture->width() : 1, th = a.texture ? a.texture->height() : 1;
    const Vertex* va = vertices_.data() + a.firstVertex;
    const Vertex* vb = o.vertices_.data() + b.firstVertex;
    const int* idx = indices_.data() + a.firstIndex;
    for (uint32_t q = 0; q < a.indexCount / 6; ++q) {
        const Vertex* qa = va + idx[q * 6];
        const Vertex* qb = vb + idx[q * 6];
        SDL_FRect da, db;
        SDL_Rect sa, sb;
        int fa = 0, fb = 0;
        const bool ka = QuadRects(qa, tw, th, da, sa, fa), kb = QuadRects(qb, tw, th, db, sb, fb);
        if (ka != kb) return false;
        if (!ka) continue;  // empty in both: not drawn
        if (da.x != db.x || da.y != db.y || da.w != db.w || da.h != db.h || sa.x != sb.x || sa.y != sb.y ||
            sa.w != sb.w || sa.h != sb.h || fa != fb || !(qa->color == qb->color))
            return false;
    }
    return true;
}

int DrawList::Execute(void* sdlRenderer, uint64_t generation) {
    return Execute(sdlRenderer, generation, 0, commands_.size(), nullptr);
}

void DrawList::FindBatchEnds() const {
    const size_t n = commands_.size();
    ends_.resize(n);
    for (size_t k = n; k-- > 0;) {
        const Command& c = commands_[k];
        const Command* next = k + 1 < n ? &commands_[k + 1] : nullptr;
        const bool joined = next && next->texture == c.texture && next->blend == c.blend && next->clipped == c.clipped &&
                            (!c.clipped || next->clip == c.clip);
        ends_[k] = joined ? ends_[k + 1] : static_cast<uint32_t>(k + 1);
    }
    endsKnown_ = true;
}

PixelRect DrawList::Spill(size_t from, size_t to, const std::vector<char>& selected) {
    PixelRect box;
    to = std::min(to, commands_.size());
    // The draw that follows asks the same of the same batches.
    exactMemo_.assign(commands_.size(), -1);
    memo_ = {true, from, to, &selected};
    for (size_t i = 0; i < to;) {
        const size_t end = BatchEnd(i);
        bool any = false;
        for (size_t k = std::max(i, from); k < std::min(end, to) && !any; ++k) any = selected[k] != 0;
        if (any && !BatchExact(i, end, from, to, &selected, true))
            for (size_t k = std::max(i, from); k < std::min(end, to); ++k) {
                if (!selected[k]) continue;
                const PixelRect& b = commands_[k].bounds;
                box = box.empty() ? b : PixelRect{std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
            }
        i = end;
    }
    return box;
}

namespace {
SDL_Rect ClipPixels(const Rect& clip) {
    return {int(std::floor(clip.x)), int(std::floor(clip.y)), int(std::ceil(clip.xMax()) - std::floor(clip.x)),
            int(std::ceil(clip.yMax()) - std::floor(clip.y))};
}
}  // namespace

bool DrawList::StretchExact(size_t i) const {
    const Command& c = commands_[i];
    if (!c.texture || !c.texture->linearFilter) return false;
    uint8_t& f = Facts(i);
    if (!(f & kStretchKnown)) f |= kStretchKnown | (StretchExactGeometry(i) ? kStretch : 0);
    return f & kStretch;
}

bool DrawList::StretchExactGeometry(size_t i) const {
    const Command& c = commands_[i];
    if (c.indexCount % 6) return false;
    const SDL_Rect own = ClipPixels(c.clip);
    const Vertex* v = vertices_.data() + c.firstVertex;
    const int* idx = indices_.data() + c.firstIndex;
    for (uint32_t q = 0; q < c.indexCount / 6; ++q) {
        if (idx[q * 6] < 0 || uint32_t(idx[q * 6]) + 3 >= c.vertexCount) return false;
        SDL_FRect dst;
        SDL_Rect src;
        int flip = SDL_FLIP_NONE;
        if (!QuadRects(v + idx[q * 6], c.texture->width(), c.texture->height(), dst, src, flip)) continue;
        if (flip != SDL_FLIP_NONE) return false;
        if (src.w == int(dst.w) && src.h == int(dst.h)) continue;
        if (!StretchesWhole(dst, src, flip, c.clipped ? &own : nullptr)) return false;
    }
    return true;
}

bool DrawList::BatchExact(size_t begin, size_t end, size_t from, size_t to, const std::vector<char>* selected,
                          bool software) {
    const bool memo = software && memo_.live && memo_.from == from && memo_.to == to && memo_.selected == selected &&
                      begin < exactMemo_.size();
    if (memo && exactMemo_[begin] >= 0) return exactMemo_[begin] != 0;
    const bool exact = BatchExactNow(begin, end, from, to, selected, software);
    if (memo) exactMemo_[begin] = exact;
    return exact;
}

bool DrawList::BatchExactNow(size_t begin, size_t end, size_t from, size_t to, const std::vector<char>* selected,
                             bool software) {
    auto wanted = [&](size_t k) { return k >= from && k < to && (!selected || (*selected)[k]); };
    bool exact = true;
    for (size_t k = begin; k < end && exact; ++k)
        if (wanted(k)) exact = ClipExact(k);
    if (exact || !software) return exact;
    // Blitted quads that are scaled are drawn from their stretched pictures: exact as well.
    if (!BatchQuads(begin, end)) return false;
    for (size_t k = begin; k < end; ++k)
        if (wanted(k) && !ClipExact(k) && !StretchExact(k)) return false;
    return true;
}

void DrawList::OpaqueCovers(size_t from, size_t to, std::vector<PixelRect>& out) {
    out.clear();
    to = std::min(to, commands_.size());
    // Batches are cut over the whole list, as Execute cuts them.
    for (size_t begin = 0; begin < to;) {
        const size_t end = BatchEnd(begin);
        const Command& first = commands_[begin];
        const size_t b = begin;
        begin = end;
        if (end <= from || first.texture || first.blend != BlendMode::Alpha) continue;
        // An untextured batch is filled as rectangles (the pixels SDL truncates each quad to,
        // with no blending where it is opaque) only when the whole batch is blitted.
        bool any = false;
        for (size_t k = std::max(b, from); k < std::min(end, to) && !any; ++k) {
            const Command& c = commands_[k];
            any = c.indexCount >= 6 && vertices_[c.firstVertex].color.a == 255;
        }
        if (!any) continue;
        PixelRect clip{-100000000, -100000000, 100000000, 100000000};
        if (first.clipped) {
            if (first.clip.w <= 0 || first.clip.h <= 0) continue;  // not drawn at all
            const SDL_Rect own = ClipPixels(first.clip);
            clip = {own.x, own.y, own.x + own.w, own.y + own.h};
        }
        if (!BatchQuads(b, end)) continue;
        for (size_t k = std::max(b, from); k < std::min(end, to); ++k) {
            const Command& c = commands_[k];
            const Vertex* v = vertices_.data() + c.firstVertex;
            const int* idx = indices_.data() + c.firstIndex;
            for (uint32_t q = 0; q + 6 <= c.indexCount; q += 6) {
                if (idx[q] < 0 || uint32_t(idx[q]) + 3 >= c.vertexCount) continue;
                const Vertex* bl = v + idx[q];
                SDL_FRect dst;
                SDL_Rect src;
                int flip = SDL_FLIP_NONE;
                SDL_Rect px;
                if (bl->color.a != 255 || !QuadRects(bl, 1, 1, dst, src, flip) || !SoftStretch::FillPixels(dst, px))
                    continue;
                const PixelRect r{std::max(px.x, clip.x0), std::max(px.y, clip.y0), std::min(px.x + px.w, clip.x1),
                                  std::min(px.y + px.h, clip.y1)};
                if (!r.empty()) out.push_back(r);
            }
        }
    }
}

bool DrawList::ClipExact(size_t i) const {
    const Command& c = commands_[i];
    if (!c.texture || c.texture->uniform()) return true;
    uint8_t& f = Facts(i);
    if (!(f & kClipKnown)) f |= kClipKnown | (ClipExactGeometry(i) ? kClip : 0);
    return f & kClip;
}

bool DrawList::ClipExactGeometry(size_t i) const {
    const Command& c = commands_[i];
    int tw = c.texture->width(), th = c.texture->height();
    const Vertex* v = vertices_.data() + c.firstVertex;
    const int* idx = indices_.data() + c.firstIndex;
    // Any two triangles that make an upright rectangle of one colour may be blitted (by us or by
    // SDL's software geometry): such a blit must not be scaled.
    for (uint32_t t = 0; t + 6 <= c.indexCount; t += 3) {
        int k[6];
        for (int n = 0; n < 6; ++n) {
            k[n] = idx[t + n];
            if (k[n] < 0 || k[n] >= static_cast<int>(c.vertexCount)) return false;
        }
        float xs[6], ys[6];
        for (int n = 0; n < 6; ++n) xs[n] = v[k[n]].pos.x, ys[n] = v[k[n]].pos.y;
        float x0 = *std::min_element(xs, xs + 6), x1 = *std::max_element(xs, xs + 6);
        float y0 = *std::min_element(ys, ys + 6), y1 = *std::max_element(ys, ys + 6);
        bool upright = true, oneColour = true;
        for (int n = 0; n < 6; ++n) {
            auto edge = [](float a, float lo, float hi) { return std::fabs(a - lo) < 1e-3f || std::fabs(a - hi) < 1e-3f; };
            upright = upright && edge(xs[n], x0, x1) && edge(ys[n], y0, y1);
            oneColour = oneColour && v[k[n]].color == v[k[0]].color;
        }
        if (!upright || !oneColour) continue;
        float u0 = v[k[0]].uv.x, u1 = u0, w0 = v[k[0]].uv.y, w1 = w0;
        for (int n = 1; n < 6; ++n) {
            u0 = std::min(u0, v[k[n]].uv.x), u1 = std::max(u1, v[k[n]].uv.x);
            w0 = std::min(w0, v[k[n]].uv.y), w1 = std::max(w1, v[k[n]].uv.y);
        }
        for (int n = 0; n < 6; ++n)  // a flipped blit takes another path
            if ((std::fabs(xs[n] - x0) < 1e-3f) != (std::fabs(v[k[n]].uv.x - u0) < 1e-6f) ||
                (std::fabs(ys[n] - y0) < 1e-3f) != (std::fabs(v[k[n]].uv.y - w0) < 1e-6f))
                return false;
        const float dw = x1 - x0, dh = y1 - y0, sw = (u1 - u0) * float(tw), sh = (w1 - w0) * float(th);
        if (std::fabs(dw - sw) > 0.01f || std::fabs(dh - sh) > 0.01f) return false;
        if (std::fabs(x0 - std::round(x0)) > 0.01f || std::fabs(y0 - std::round(y0)) > 0.01f) return false;
    }
    return true;
}

int DrawList::Execute(void* sdlRenderer, uint64_t generation, size_t from, size_t to, const std::vector<char>* selected,
                      const std::vector<PixelRect>* limits) {
    auto* r = static_cast<SDL_Renderer*>(sdlRenderer);
    if (!r) return 0;
    const bool software = SoftGeometry::IsSoftware(r);
    // The window's pixels, which untextured triangles are filled into straight (SoftGeometry).
    SDL_Surface* target = nullptr;
    if (software && !SDL_GetRenderTarget(r))
        if (SDL_Window* window = SDL_RenderGetWindow(r)) target = SDL_GetWindowSurface(window);
    int batches = 0;
    to = std::min(to, commands_.size());
    auto wanted = [&](size_t k) { return k >= from && k < to && (!selected || (*selected)[k]); };
    // Batches are cut over the whole list whatever part of it is drawn, so that a part drawn
    // alone puts down exactly the pixels the whole list would there.
    size_t i = 0;
    while (i < to) {
        const Command& first = commands_[i];
        const size_t batchBegin = i, batchEnd = BatchEnd(i);
        i = batchEnd;
        bool any = false;
        for (size_t k = batchBegin; k < batchEnd && !any; ++k) any = wanted(k);
        if (!any) continue;
        const bool exact = limits && BatchExact(batchBegin, batchEnd, from, to, selected, software);
        // Whether the software path blits the batch is decided on all of it.
        const bool blit = software && BatchQuads(batchBegin, batchEnd);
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
        SDL_Rect own{};
        if (first.clipped) {
            if (first.clip.w <= 0 || first.clip.h <= 0) continue;
            own = ClipPixels(first.clip);
        }
        // Once unlimited, or once per limiting rectangle with the commands that touch it.
        const size_t passes = limits && exact ? limits->size() : 1;
        for (size_t pass = 0; pass < passes; ++pass) {
            const PixelRect* limit = limits && exact ? &(*limits)[pass] : nullptr;
            // The commands drawn in this pass; one alone is drawn from the list's own vertices and
            // indices (they are what AppendBatch would copy: its indices count from its first vertex).
            size_t drawn = 0, only = 0;
            if (limit) {
                sel_.assign(batchEnd - batchBegin, 0);
                for (size_t k = batchBegin; k < batchEnd; ++k)
                    if (wanted(k) && commands_[k].bounds.Intersects(*limit)) sel_[k - batchBegin] = 1, ++drawn, only = k;
                if (!drawn) continue;
            } else {
                for (size_t k = batchBegin; k < batchEnd; ++k)
                    if (wanted(k)) ++drawn, only = k;
            }
            const Vertex* pv = nullptr;
            const int* pi = nullptr;
            uint32_t nvs = 0, nis = 0;
            if (drawn == 1 && IndicesInRange(only)) {
                const Command& c = commands_[only];
                pv = vertices_.data() + c.firstVertex, pi = indices_.data() + c.firstIndex;
                nvs = c.vertexCount, nis = c.indexCount;
            } else {
                batchV_.clear();
                batchI_.clear();
                if (limit)
                    AppendBatch(batchBegin, batchEnd, batchBegin, batchEnd, &sel_, batchBegin);
                else
                    AppendBatch(batchBegin, batchEnd, from, to, selected);
                pv = batchV_.data(), pi = batchI_.data();
                nvs = static_cast<uint32_t>(batchV_.size()), nis = static_cast<uint32_t>(batchI_.size());
            }
            SDL_Rect cr = own;
            if (limit) {
                const PixelRect c = first.clipped ? PixelRect{std::max(own.x, limit->x0), std::max(own.y, limit->y0),
                                                              std::min(own.x + own.w, limit->x1), std::min(own.y + own.h, limit->y1)}
                                                  : *limit;
                if (c.empty()) continue;
                cr = {c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
            }
            const bool clipped = first.clipped || limit;
            SDL_RenderSetClipRect(r, clipped ? &cr : nullptr);
            if (blit && BlitQuads(r, tex, pv, pi, nis, nvs, first.texture, clipped ? &cr : nullptr,
                                  first.clipped ? &own : nullptr, generation, target, true)) {
                ++batches;
                continue;
            }
            const auto* sv = reinterpret_cast<const SDL_Vertex*>(pv);
            const int nv = static_cast<int>(nvs), ni = static_cast<int>(nis);
            if (target && (tex ? SoftGeometry::DrawTextured(r, generation, target, tex, first.texture->version(), sv, nv,
                                                            pi, ni)
                               : SoftGeometry::Draw(r, target, sv, nv, pi, ni))) {
                ++batches;
                continue;
            }
            SDL_RenderGeometry(r, tex, sv, nv, pi, ni);
            ++batches;
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    memo_.live = false;
    return batches;
}

bool DrawList::IndicesInRange(size_t i) const {
    uint8_t& f = Facts(i);
    if (!(f & kIndicesKnown)) {
        const Command& c = commands_[i];
        bool in = true;
        for (uint32_t n = 0; n < c.indexCount && in; ++n) {
            const int idx = indices_[c.firstIndex + n];
            in = idx >= 0 && idx < static_cast<int>(c.vertexCount);
        }
        f |= kIndicesKnown | (in ? kIndices : 0);
    }
    return f & kIndices;
}

bool DrawList::BatchQuads(size_t begin, size_t end) {
    uint8_t& f = Facts(begin);
    if (!(f & kQuadsKnown)) {
        bool quads = false;
        if (end - begin == 1 && IndicesInRange(begin)) {  // what AppendBatch would copy, in place
            const Command& c = commands_[begin];
            quads = BlitQuads(nullptr, nullptr, vertices_.data() + c.firstVertex, indices_.data() + c.firstIndex,
                              c.indexCount, c.vertexCount);
        } else {
            batchV_.clear();
            batchI_.clear();
            AppendBatch(begin, end, 0, commands_.size(), nullptr);
            quads = BlitQuads(nullptr, nullptr, batchV_.data(), batchI_.data(), static_cast<uint32_t>(batchI_.size()),
                              static_cast<uint32_t>(batchV_.size()));
        }
        f |= kQuadsKnown | (quads ? kQuads : 0);
    }
    return f & kQuads;
}

void DrawList::TakeFacts(size_t i, const DrawList& o, size_t j, size_t count) {
    if (!count || o.facts_.size() != o.commands_.size()) return;
    Facts(i);
    std::copy(o.facts_.begin() + static_cast<long>(j), o.facts_.begin() + static_cast<long>(j + count),
              facts_.begin() + static_cast<long>(i));
}

void DrawList::AppendBatch(size_t begin, size_t end, size_t from, size_t to, const std::vector<char>* selected,
                           size_t selectedBase) {
    for (size_t k = std::max(begin, from); k < std::min(end, to); ++k) {
        if (selected && !(*selected)[k - selectedBase]) continue;
        const Command& c = commands_[k];
        int base = static_cast<int>(batchV_.size());
        batchV_.insert(batchV_.end(), vertices_.data() + c.firstVertex, vertices_.data() + c.firstVertex + c.vertexCount);
        for (uint32_t n = 0; n < c.indexCount; ++n) {
            int idx = indices_[c.firstIndex + n];
            if (idx < 0 || idx >= static_cast<int>(c.vertexCount)) idx = 0;  // a bad modifier must not crash SDL
            batchI_.push_back(base + idx);
        }
    }
}

// --- collection

namespace {
// What the walk reuses: the last collection's list (null: nothing, a whole walk).
struct Reuse {
    const DrawList* last = nullptr;
    uint64_t then = 0, now = 0;  // the last collection's number and this one's
    bool record = true;          // false for the check's walk: marks and records are left alone
    size_t lastSize = 0;         // of `last`
    size_t copied = 0;
    // Copies not made yet: commands [from, to) of the last list, shifted by `shift`. Neighbouring
    // subtrees copied alike (most of a still board) are then copied in one go.
    uint32_t from = 0, to = 0;
    int32_t shift = 0;
};

// Makes the copies put off.
void Flush(DrawContext& ctx, Reuse& r) {
    if (r.from == r.to) return;
    ctx.list.CopyFrom(*r.last, r.from, r.to, r.shift);
    r.from = r.to = 0;
}

// Copies commands [from, to) of the last list after the list's, when the copies are flushed.
void Copy(DrawContext& ctx, Reuse& r, uint32_t from, uint32_t to, int32_t shift) {
    if (from == to) return;
    r.copied += to - from;
    if (r.from != r.to && r.to == from && r.shift == shift) {
        r.to = to;
        return;
    }
    Flush(ctx, r);
    r.from = from, r.to = to, r.shift = shift;
}

// The list's length, the copies put off included.
uint32_t Length(const DrawContext& ctx, const Reuse& r) {
    return static_cast<uint32_t>(ctx.list.commands().size()) + (r.to - r.from);
}

// A parent's commands in a list: made in collection `built`, from command `begin`, the parent
// numbered `number`. `valid` false: not in the last list, or not as they were made.
struct Base {
    bool valid = false;
    uint64_t built = 0;
    uint32_t begin = 0, number = 0;
};

// Copies the commands of n's subtree (active) from the last list when nothing in it changed since
// the last collection and all of it may be copied; false when it must be walked. Tried in the
// children's loop: an entered node's unchanged children (most of a board's) then cost no call.
inline bool Reused(Node* n, DrawContext& ctx, Reuse& r, bool forced, const Base& then, const Base& now) {
    if (forced || !then.valid || n->drawMarks() != 0) return false;
    Node::DrawRecord& rec = n->drawRecord();
    // Its commands lie in the last list where its record says when the record is for its
    // parent's commands as they lie there, and it lies in a parked subtree or not as then.
    if (!rec.reusable || rec.parentBuilt != then.built || rec.parked != ctx.parked) return false;
    const uint32_t was = then.begin + rec.begin, length = rec.end - rec.begin;
    if (size_t(was) + length > r.lastSize) return false;  // (never)
    const uint32_t number = ctx.hierarchy + 1;
    const uint32_t begin = Length(ctx, r);
    // Copied, their keys take the node's new numbers: each node's commands carry its own (the
    // walk checks it), and a whole walk numbers the subtree's nodes again in the same order.
    Copy(ctx, r, was, was + length, static_cast<int32_t>(number - (then.number + rec.number)));
    ctx.hierarchy += rec.count;
    const uint32_t ownLength = rec.own - rec.begin;
    rec.parentBuilt = now.built;
    rec.number = number - now.number;
    rec.begin = begin - now.begin;
    rec.own = rec.begin + ownLength;
    rec.end = rec.begin + length;
    return true;
}

// Collects n's subtree (active, not Reused); true when all of it may be copied next time. `then`
// places its parent's commands in the last list, `now` in this one.
bool WalkEntered(Node* n, DrawContext& ctx, Reuse& r, bool forced, const Base& then, const Base& now) {
    Node::DrawRecord& rec = n->drawRecord();
    const uint32_t number = ctx.hierarchy + 1;
    const uint32_t begin = Length(ctx, r);
    // Where its commands lie in the last list, as in Reused.
    const uint32_t was = then.begin + rec.begin, wasNumber = then.number + rec.number;
    const bool same = then.valid && rec.parentBuilt == then.built && rec.parked == ctx.parked &&
                      size_t(was) + (rec.end - rec.begin) <= r.lastSize;  // (never false)
    const int32_t shift = static_cast<int32_t>(number - wasNumber);
    // A node marked itself is drawn again with all of its subtree (its transform, activity or
    // parking reach every node below); one marked below only is entered.
    const bool self = forced || (n->drawMarks() & Node::kDrawSelf);
    if (r.record) n->ClearDrawMarks();
    ctx.hierarchy++;
    // A parked subtree is collected as any other (its texts' glyphs go into the glyph pages when
    // and where they did); its drawables only learn that they are parked.
    const bool parked = ctx.parked;
    ctx.parked = parked || n->parked();
    bool ownReusable = true;
    // The walk only enters active nodes: an enabled drawable here is active and enabled.
    if (n->hasComponentOf(Component::kDrawable)) {
        if (same && !self && rec.ownReusable) {
            Copy(ctx, r, was, was + (rec.own - rec.begin), shift);
        } else {
            Flush(ctx, r);
            for (auto& c : n->components())
                if (c->is(Component::kDrawable) && c->enabledNotDestroyed()) {
                    auto* d = static_cast<Drawable*>(c.get());
                    d->Draw(ctx);
                    ownReusable = ownReusable && d->Reusable();
                }
            const auto& cs = ctx.list.commands();
            for (size_t k = begin; k < cs.size() && ownReusable; ++k) ownReusable = cs[k].key.hierarchy == number;
        }
    }
    const uint32_t own = Length(ctx, r);
    bool reusable = ownReusable;
    const Base childrenThen{same && !self, rec.built, was, wasNumber};
    const Base childrenNow{true, r.now, begin, number};
    for (size_t i = 0; i < n->childCount(); ++i) {
        Node* child = n->child(i);
        if (!child->activeSelf() || child->isDestroyed() || Reused(child, ctx, r, self, childrenThen, childrenNow))
            continue;
        reusable = WalkEntered(child, ctx, r, self, childrenThen, childrenNow) && reusable;
    }
    ctx.parked = parked;
    if (r.record)
        rec = {r.now, now.built, number - now.number, ctx.hierarchy - number + 1, begin - now.begin, own - now.begin,
               Length(ctx, r) - now.begin, parked, reusable, ownReusable};
    return reusable;
}

void WalkScenes(DrawContext& ctx, Reuse& r, bool forced) {
    // The roots' places are the list's own.
    const Base then{r.last != nullptr, r.then, 0, 0}, now{true, r.now, 0, 0};
    for (Scene* s : {&SceneManager::Active(), &SceneManager::Persistent()}) {
        auto roots = s->roots();  // a drawable must not invalidate the walk
        for (auto& root : roots) {
            Node* n = root.get();
            if (n->activeSelf() && !n->isDestroyed() && !Reused(n, ctx, r, forced, then, now))
                WalkEntered(n, ctx, r, forced, then, now);
        }
    }
    Flush(ctx, r);
}

// Where two lists in submission order differ; empty when they are the same.
std::string Difference(const DrawList& a, const DrawList& b) {
    if (a.commands().size() != b.commands().size())
        return std::to_string(a.commands().size()) + " commands, a whole walk " + std::to_string(b.commands().size());
    for (size_t i = 0; i < a.commands().size(); ++i) {
        const DrawList::Command& x = a.commands()[i];
        const DrawList::Command& y = b.commands()[i];
        // A picture changed after the command was made (a glyph added by a text drawn later)
        // has another version in the second walk.
        const bool versions = !x.texture || x.texture->version() == x.textureVersion;
        const bool same = x.key.layer == y.key.layer && x.key.order == y.key.order && x.key.hierarchy == y.key.hierarchy &&
                          x.texture == y.texture && x.blend == y.blend && x.clipped == y.clipped &&
                          (!x.clipped || std::memcmp(&x.clip, &y.clip, sizeof(Rect)) == 0) &&
                          x.firstVertex == y.firstVertex && x.vertexCount == y.vertexCount &&
                          x.firstIndex == y.firstIndex && x.indexCount == y.indexCount && x.seq == y.seq &&
                          x.source == y.source && (!versions || x.textureVersion == y.textureVersion) &&
                          x.bounds == y.bounds &&
                          (!x.vertexCount || std::memcmp(&a.vertices()[x.firstVertex], &b.vertices()[y.firstVertex],
                                                         x.vertexCount * sizeof(Vertex)) == 0) &&
                          (!x.indexCount || std::memcmp(&a.indices()[x.firstIndex], &b.indices()[y.firstIndex],
                                                        x.indexCount * sizeof(int)) == 0);
        if (!same) {
            std::string at = "command " + std::to_string(i) + " (hierarchy " + std::to_string(x.key.hierarchy);
            if (x.source && x.source->node()) at += ", " + x.source->node()->Path();
            return at + ")";
        }
    }
    if (a.vertices().size() != b.vertices().size() || a.indices().size() != b.indices().size())
        return "the vertex or index counts";
    return {};
}

struct Collector {
    DrawList last;  // the last collection, in submission order
    uint64_t collection = 0;
    uint64_t wholeMarks = 0;
    Projection main;
    Letterbox box;
    bool valid = false;
    CollectStats stats;
    Mesh scratch;  // the drawables' scratch mesh between collections: grown once, not every frame
};

Collector& TheCollector() {
    static Collector* c = new Collector;  // lives as long as the nodes' records of it
    return *c;
}
}  // namespace

const CollectStats& LastCollectStats() { return TheCollector().stats; }

namespace {
// `last`: the caller's list of the last collection, or null when the collector keeps a copy.
void Collect(DrawList& list, const DrawList* last) {
    Collector& c = TheCollector();
    list.Clear();
    DrawContext ctx(list);
    std::swap(ctx.scratch_, c.scratch);
    ctx.mainProjection = Camera::MainProjection();
    const Letterbox box = Screen::letterbox();
    const uint64_t wholeMarks = Redraw::wholeMarks();
    // The last collection's list, where it is still as that collection left it (sorted or not).
    const DrawList* was = last && last->collection() == c.collection ? last
                          : c.last.collection() == c.collection  ? &c.last
                                                                  : nullptr;
    // Anything not marked on nodes, another camera view or letterbox: every node is drawn again.
    const bool reuse = c.valid && was && wholeMarks == c.wholeMarks &&
                       std::memcmp(&ctx.mainProjection, &c.main, sizeof(Projection)) == 0 &&
                       std::memcmp(&box, &c.box, sizeof(Letterbox)) == 0;
    Reuse r;
    r.last = reuse ? was : nullptr;
    r.lastSize = reuse ? was->submitted().size() : 0;
    r.then = c.collection;
    r.now = ++c.collection;
    WalkScenes(ctx, r, !reuse);
    std::swap(ctx.scratch_, c.scratch);
    list.setCollection(c.collection);
    list.setCopiedFrom(reuse ? r.then : 0);
    if (!last)
        c.last.Assign(list);
    else if (!c.last.commands().empty())
        c.last = DrawList();  // the caller keeps it now
    c.wholeMarks = wholeMarks;  // (marks made while collecting count for the next one)
    c.main = ctx.mainProjection;
    c.box = box;
    c.valid = true;
    c.stats = {list.commands().size(), r.copied, !reuse};
    if (Settings::GetBool("CollectCheck", false)) {
        // Checking runs: the list must be the one a walk of every node gives.
        DrawList whole;
        DrawContext wctx(whole);
        wctx.mainProjection = ctx.mainProjection;
        Reuse none;
        none.record = false;
        WalkScenes(wctx, none, true);
        const std::string d = Difference(list, whole);
        if (!d.empty())
            Log::Error("Graphics.CollectCheck failed, frame " + std::to_string(Time::frameCount()) + " differs from a whole walk at " + d);
    }
    list.Sort();
}
}  // namespace

void CollectFrame(DrawList& list) { Collect(list, nullptr); }

void CollectFrame(DrawList& list, const DrawList& last) { Collect(list, &last); }

}  // namespace eng
