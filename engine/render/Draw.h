#pragma once
// The drawing model shared by every visible thing (sprites, lines, text, particles, UI).
//
// Each frame the renderer walks the active scene and then the surviving nodes depth-first,
// skipping inactive nodes, and asks every enabled Drawable to Draw(ctx). A drawable builds a
// Mesh (textured triangles) in its node's local space and calls Submit(): the mesh modifiers on
// the same node edit it (outline, shadow), the node's world transform and the drawable's
// projection take it to screen pixels, and it joins the frame's DrawList with a SortKey.
// After collection the list is sorted by
//     sorting layer (fixed order, see SortingLayer.h) -> sorting order -> hierarchy order
// (depth-first position of the node; equal keys keep submission order), consecutive commands
// with the same texture, blend mode and clip are merged, and each batch is one
// SDL_RenderGeometry call.
//
// Writing a drawable:
//     class Blob : public eng::Drawable {
//         void Draw(eng::DrawContext& ctx) override {
//             eng::Mesh& m = ctx.scratch();            // cleared mesh to fill
//             m.AddRect({-0.5f, -0.5f, 1, 1}, eng::Color32{255, 0, 0, 255});
//             Submit(ctx, m, nullptr);                 // untextured
//         }
//     };
// Override the key per submission (a canvas that sorts its children) with the SubmitWith()
// overload; clip to a rectangle in design points with `clipRect` (UI rect masks). The camera
// is the main camera unless `camera` is set or `designSpace` is on (world = design points).
// Collection never needs a renderer: tests can run CollectFrame() headless and read the list.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Redraw.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace eng {

class Texture;
class DrawList;

enum class BlendMode { Alpha, Additive, Multiply };
// How a renderer interacts with sprite masks (SpriteMask.h).
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

struct SortKey {
    int layer = 0;          // sorting layer id
    int order = 0;          // sorting order within the layer
    uint32_t hierarchy = 0; // depth-first position of the node
};

// Edits a drawable's local mesh before it is transformed (outline and shadow effects). Put it
// on the same node as the drawable; modifiers run in component order.
class MeshModifier : public Component {
public:
    MeshModifier() : Component(kMeshModifier) {}
    virtual void ModifyMesh(Mesh& mesh) = 0;
};

// What a drawable gets while the frame is collected.
struct DrawContext {
    explicit DrawContext(DrawList& l) : list(l) {}
    DrawList& list;
    uint32_t hierarchy = 0;     // of the node being drawn
    bool parked = false;        // the node is in a parked subtree (Node::SetParked)
    Projection mainProjection;  // the main camera's view this frame
    Mesh& scratch() { scratch_.Clear(); return scratch_; }
    Mesh scratch_;
};

// Base of every component that draws.
class Drawable : public Component {
public:
    Drawable() : Component(kDrawable) {}
    // Assigning a different value marks a redraw (Redraw.h).
    Watched<int> sortingLayerID{this, 0};
    Watched<int> sortingOrder{this, 0};
    Watched<Ref<Camera>> camera{this, {}};        // null: the main camera
    Watched<bool> designSpace{this, false};  // world units are design points (UI)
    Watched<std::optional<Rect>> clipRect{this, {}};  // in design points
    Watched<MaskInteraction> maskInteraction{this, MaskInteraction::None};

    void SetSortingLayer(std::string_view name);
    SortKey sortKey(const DrawContext& ctx) const { return {sortingLayerID, sortingOrder, ctx.hierarchy}; }
    Projection projection(const DrawContext& ctx) const;

    // Builds and submits this frame's triangles.
    virtual void Draw(DrawContext& ctx) = 0;
    // What Draw submitted may be copied from the last collection while nothing is marked on the
    // node or above it (Node::MarkChanged): it depends only on state whose changes mark the node
    // or the whole scene (Redraw::Mark), on the main camera and the letterbox. Asked after Draw.
    virtual bool Reusable() const { return false; }

protected:
    // Reusable() for a drawable drawn through Submit: seen by the main camera or in design
    // points, not masked by sprite masks, without mesh modifiers (whose fields mark nothing).
    bool SubmitsReusably() const;
    // Runs the mesh modifiers on `localMesh`, then submits it with the node's world transform.
    void Submit(DrawContext& ctx, Mesh& localMesh, Texture* texture, BlendMode blend = BlendMode::Alpha);
    // Same with an explicit key and a mesh already in world space (local transform skipped
    // when worldSpace is true).
    void SubmitWith(DrawContext& ctx, const SortKey& key, Mesh& mesh, Texture* texture, BlendMode blend,
                    bool worldSpace);
};

// Whole screen pixels [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool Intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Contains(const PixelRect& o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }
    long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelRect&) const = default;
};

// One frame's triangles, already in screen pixels.
class DrawList {
public:
    struct Command {
        SortKey key;
        Texture* texture = nullptr;
        BlendMode blend = BlendMode::Alpha;
        bool clipped = false;
        Rect clip;  // screen pixels (x, y top-left)
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        uint32_t seq = 0;
        const Drawable* source = nullptr;
        uint64_t textureVersion = 0;
        PixelRect bounds;  // every pixel the command can touch (its clip included)
        // Its vertices' box with each edge rounded to a whole pixel: equal for two commands
        // whose blitted quads are copied to the same rectangles (SameBlits).
        PixelRect rounded;
        // Copied by CopyFrom: 1 + its place in the list copied from (submission order); 0: made.
        uint32_t origin = 0;
    };

    // Adds triangles given in `proj`'s world space after applying `toWorld`.
    void Add(const SortKey& key, Texture* texture, BlendMode blend, const Projection& proj, const Affine& toWorld,
             const Mesh& mesh, const Rect* clipDesign, const Drawable* source = nullptr);
    void Clear();
    // Appends commands [begin, end) of `from` (in submission order, not sorted) with their
    // vertices and indices, as Add made them, their keys' hierarchy shifted; their texture
    // versions are read again.
    void CopyFrom(const DrawList& from, size_t begin, size_t end, int32_t hierarchyShift = 0);
    // This list's commands, vertices and indices become a copy of `from`'s.
    void Assign(const DrawList& from);
    // Sorts the commands into drawing order (stable).
    void Sort();
    std::span<const Command> commands() const { return commands_.all(); }
    // The commands in submission order (as Add and CopyFrom made them), sorted or not.
    std::span<const Command> submitted() const { return permuted_ ? sorted_.all() : commands_.all(); }
    // The CollectFrame that made this list; 0 when none did or it changed since.
    uint64_t collection() const { return collection_; }
    void setCollection(uint64_t c) { collection_ = c; }
    // The collection whose list the copied commands (`origin`) came from; 0: none.
    uint64_t copiedFrom() const { return copiedFrom_; }
    void setCopiedFrom(uint64_t c) { copiedFrom_ = c; }
    std::span<const Vertex> vertices() const { return vertices_.all(); }
    std::span<const int> indices() const { return indices_.all(); }
    // Draws the sorted commands through an SDL renderer; returns the number of batches.
    int Execute(void* sdlRenderer, uint64_t rendererGeneration);
    // Draws the commands [from, to) whose `selected` entry is set (all of them without one).
    // With `limits` (disjoint rectangles), a batch is drawn clipped to each of them it touches,
    // unless it holds a selected command that is not ClipExact: that batch is drawn once, whole.
    int Execute(void* sdlRenderer, uint64_t rendererGeneration, size_t from, size_t to,
                const std::vector<char>* selected, const std::vector<PixelRect>* limits = nullptr);
    // Command i, drawn on the software renderer clipped to any rectangle, puts down there the
    // pixels it puts down unclipped: true for triangles, fills, unscaled blits and pictures of
    // one colour; false for a scaled blit (clipping moves where its source pixels are sampled).
    bool ClipExact(size_t i) const;
    // Drawn with limits, a batch holding a selected command that is not ClipExact is drawn
    // unlimited (its pixels are then the whole list's); the box of what such batches draw.
    PixelRect Spill(size_t from, size_t to, const std::vector<char>& selected);
    // Rectangles the commands [from, to) certainly paint over with opaque pixels on the software
    // renderer, whatever lay there before (their opaque fills, within their clips); a pixel one
    // of them covers does not depend on what was under the first command.
    void OpaqueCovers(size_t from, size_t to, std::vector<PixelRect>& out);
    // The end of the batch that starts at command i (same texture, blend and clip).
    size_t BatchEnd(size_t i) const {
        // Asked of the same commands by every pass over a frame (the cache's comparison, the
        // spill, the draw) and by the next frame of the list kept: found once.
        if (!endsKnown_) FindBatchEnds();
        return i < ends_.size() ? ends_[i] : i;
    }
    // Command i draws exactly what command j of `other` drew: same texture and pixels of it,
    // blend, clip, vertices and indices.
    bool Same(size_t i, const DrawList& other, size_t j) const {
        // Copied from that command of that list, its pixels' version the same: everything else is
        // the same bit for bit (asked of most commands of a frame, inline).
        const Command& a = commands_[i];
        const Command& b = other.commands_[j];
        if (a.origin && a.origin == b.seq + 1 && copiedFrom_ && copiedFrom_ == other.collection_ &&
            a.textureVersion == b.textureVersion)
            return true;
        return SameFields(a, other, b);
    }
    // Command i, blitted, copies what command j of `other` copied, though their vertices may
    // differ: the same picture, blend and clip, each quad copied to and from the same whole-pixel
    // rectangles in the same colour (a bob of a fraction of a pixel moves no copy).
    bool SameBlits(size_t i, const DrawList& other, size_t j) const;
    // The batch [begin, end) (as BatchEnd cuts it) is quads BlitQuads can blit, asked of all of
    // it: the software renderer then blits it, else draws it as triangles.
    bool BatchQuads(size_t begin, size_t end);
    // Commands [i, i + count) are Same as `other`'s from j, and batches there start alike: what
    // was found of their geometry (ClipExact, StretchExact, whether a batch is all quads) holds.
    void TakeFacts(size_t i, const DrawList& other, size_t j, size_t count);
    void Swap(DrawList& other) noexcept;

private:
    // Command i's quads, blitted on the software renderer, are drawn unscaled or from stretched
    // pictures (scaled, unflipped, not cut by its own clip): exact clipped to any rectangle.
    bool StretchExact(size_t i) const;
    // The selected commands of the batch [begin, end) put down, clipped to any rectangle, the
    // pixels they put down unclipped.
    bool BatchExact(size_t begin, size_t end, size_t from, size_t to, const std::vector<char>* selected, bool software);
    bool BatchExactNow(size_t begin, size_t end, size_t from, size_t to, const std::vector<char>* selected, bool software);
    // Command i's quads can be blitted on the software renderer: upright, one colour each.
    bool Blits(size_t i) const;
    // What ClipExact, StretchExact and BatchQuads found of a command's (or its batch's) vertices
    // and indices; what they read of its texture (uniform, filter) is read each time. Cleared
    // when the commands change.
    enum : uint8_t {
        kClipKnown = 1, kClip = 2, kStretchKnown = 4, kStretch = 8, kQuadsKnown = 16, kQuads = 32,
        kIndicesKnown = 64, kIndices = 128  // every index within the command's vertices
    };
    uint8_t& Facts(size_t i) const {
        if (facts_.size() != commands_.size()) facts_.assign(commands_.size(), 0);
        return facts_[i];
    }
    bool IndicesInRange(size_t i) const;
    // Same, field by field.
    bool SameFields(const Command& a, const DrawList& other, const Command& b) const;
    bool ClipExactGeometry(size_t i) const;
    bool StretchExactGeometry(size_t i) const;
    mutable std::vector<uint8_t> facts_;
    // BatchEnd of every command, found when first asked after the commands changed.
    mutable std::vector<uint32_t> ends_;
    mutable bool endsKnown_ = false;
    void FindBatchEnds() const;
    // Appends the commands of [begin, end) within [from, to) and selected to the batch buffers
    // (`selected` indexed from `selectedBase`).
    void AppendBatch(size_t begin, size_t end, size_t from, size_t to, const std::vector<char>* selected,
                     size_t selectedBase = 0);
    // The commands, vertices and indices, in storage that keeps its size when cleared: the
    // frame's copies and adds write over the last frame's elements instead of constructing each
    // one again.
    template <class T>
    struct Store {
        std::vector<T> items;  // [0, count) in use
        size_t count = 0;
        size_t size() const { return count; }
        T* data() { return items.data(); }
        const T* data() const { return items.data(); }
        T& operator[](size_t i) { return items[i]; }
        const T& operator[](size_t i) const { return items[i]; }
        std::span<const T> all() const { return {items.data(), count}; }
        // Room for n more at the end, not yet written.
        T* Grow(size_t n) {
            if (count + n > items.size()) items.resize(std::max(count + n, items.size() * 2));
            T* at = items.data() + count;
            count += n;
            return at;
        }
        void push_back(const T& t) { *Grow(1) = t; }
        void Swap(Store& o) noexcept { items.swap(o.items), std::swap(count, o.count); }
    };
    Store<Command> commands_;
    Store<Vertex> vertices_;
    Store<int> indices_;
    std::vector<Vertex> batchV_;
    std::vector<int> batchI_;
    std::vector<char> sel_;
    // BatchExact's answers from Spill to the Execute after it (same range and selection), by
    // the batch's first command: -1 not asked yet.
    struct Memo {
        bool live = false;
        size_t from = 0, to = 0;
        const std::vector<char>* selected = nullptr;
    } memo_;
    std::vector<signed char> exactMemo_;
    // Sort(): the packed keys, the keys in submission order it last sorted and the order it gave.
    struct SortEntry {
        uint64_t a = 0, b = 0;  // layer and order; hierarchy and seq
        uint32_t index = 0;
        bool operator==(const SortEntry&) const = default;
    };
    std::vector<SortEntry> keys_, sortedFrom_;
    std::vector<uint32_t> order_;
    // After a Sort that moved commands: the commands in submission order (permuted_ set).
    Store<Command> sorted_;
    bool permuted_ = false;
    uint64_t collection_ = 0;
    uint64_t copiedFrom_ = 0;
};

// Walks the scenes and collects every drawable into `list`, sorted. No renderer needed.
// A subtree with nothing marked since the last collection (Node::MarkChanged, Redraw::Mark) that
// holds only Reusable drawables is not walked: its commands are copied from the last
// collection's list (their hierarchy numbers shifted to the subtree's new ones). The setting "CollectCheck" collects each frame a
// second time walking everything and logs "Graphics.CollectCheck failed, ..." where it differs.
void CollectFrame(DrawList& list);
// Same, reading the last collection from `last` (the list the last call gave, sorted since,
// kept by its drawer) instead of a copy of it; a list no collection gave last is not read.
void CollectFrame(DrawList& list, const DrawList& last);
// What the last CollectFrame did: its commands, those copied from the collection before it, and
// whether it walked every node (something not marked on nodes changed).
struct CollectStats {
    size_t commands = 0, copied = 0;
    bool whole = false;
};
const CollectStats& LastCollectStats();

}  // namespace eng
