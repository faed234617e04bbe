#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/Draw.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {
class Texture;
}

namespace eng::ui {

class Canvas;
class CanvasGroup;
class GraphicRaycaster;
class RectMask;

// Triangles of one texture, in the graphic's local space.
struct UiMesh {
    Texture* texture = nullptr;
    Mesh mesh;
};

// Base of everything the toolkit draws in a rect: images, texts, masks. A graphic builds its
// meshes in its rect and keeps them until something changes (its fields, its rect size, or a
// mesh effect on its node), so an unchanged screen rebuilds nothing. Drawing sorts by the
// graphic's canvas (its sorting layer and order), then hierarchy order; canvas groups above
// multiply its alpha, rect masks above clip it. raycastTarget graphics take pointer events
// through the raycaster of their canvas.
class Graphic : public Drawable {
public:
    static void DescribeFields(FieldSet<Graphic>& f);
    Graphic();
    ~Graphic() override;

    Color color() const { return color_; }
    void setColor(Color c);
    float alpha() const { return color_.a; }
    void setAlpha(float a) { setColor(color_.WithAlpha(a)); }
    // Multiplies the colour; set by buttons and other controls for their pressed look.
    Color tint() const { return tint_; }
    void setTint(Color c);
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on);

    RectTransform* rectTransform();
    // The meshes are rebuilt before the next draw.
    void SetVerticesDirty() {
        dirty_ = true;
        MarkChanged();
    }
    // The local meshes as they will be drawn (rebuilt first when dirty). Tests read them.
    const std::vector<UiMesh>& meshes();
    // Culled in a parked subtree, the meshes' vertices were let go (built again when drawn).
    bool meshesLetGo() const { return meshesLetGo_; }

    // Hit test of a point in local space; the default is the rect. Overridden by shapes that
    // pass taps in places (inverse mask holes) or everywhere (input blocker).
    virtual bool IsRaycastLocationValid(Vec2 local);
    // Whole test of a design point: raycaster on, groups block, masks contain, shape hit.
    bool HitTest(Vec2 design);

    // Canvas context, cached until the ancestry changes (UISystem::BumpAncestry).
    struct Ancestry {
        uint64_t epoch = 0;
        Canvas* sortCanvas = nullptr;  // whose sorting layer and order apply
        Canvas* rootCanvas = nullptr;  // render mode and camera
        GraphicRaycaster* raycaster = nullptr;
        std::vector<CanvasGroup*> groups;
        std::vector<RectMask*> masks;
        bool hiddenByMask = false;  // a RectMask with showMaskGraphic off on this node
    };
    const Ancestry& ancestry();
    Canvas* canvas() { return ancestry().sortCanvas; }
    // Product of the canvas groups' alphas.
    float inheritedAlpha();
    // Sort key of this graphic for a hierarchy position (raycasts compare these too).
    SortKey sortKeyAt(uint32_t hierarchy);
    // Projection graphics of this canvas draw with.
    Projection canvasProjection(const DrawContext* ctx);

    void Draw(DrawContext& ctx) override;
    // Not for shapes rebuilt every frame, nor seen through a camera other than the main one.
    bool Reusable() const override;

protected:
    // Fills `out` with the graphic's meshes for its current rect (local units).
    virtual void OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) = 0;
    // Bounds used to skip drawing what lies outside the screen or the masks (default: rect).
    virtual Rect cullBounds(Rect rect) { return rect; }
    // Rebuild every frame (shapes that follow other nodes).
    bool rebuildEveryFrame_ = false;
    // The meshes are made from this graphic's own fields and rect alone (every change of them
    // marks it dirty), so meshes let go while it is parked are built again the same.
    bool meshesFromOwnFields_ = false;
    Color32 FinalColor32() const;
    // The mesh of one texture in `out`, added when missing.
    static Mesh& MeshFor(std::vector<UiMesh>& out, Texture* texture);
    // Sets a field and rebuilds when the value changed.
    template <class T>
    bool Change(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        SetVerticesDirty();
        return true;
    }

    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnHierarchyChanged() override;

private:
    void Rebuild();
    bool NeedsRebuild();
    // A culled graphic in a parked subtree lets its meshes' vertices go (the list of their
    // textures stays, in its order); the next draw out of the parked subtree builds them again.
    void LetMeshesGo();
    Projection projectionFor(const Ancestry& a, const DrawContext* ctx);
    // Whether the rect lies off the screen or outside the masks' clip; `clip` receives that clip.
    bool Culled(const Ancestry& a, const Projection& proj, std::optional<Rect>& clip);
    SortKey sortKeyFor(const Ancestry& a, uint32_t hierarchy) const;
    void Register();
    void Unregister();
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    bool dirty_ = true;
    bool meshesLetGo_ = false;  // (they had something to draw)
    bool registered_ = false;
    int raycastSlot_ = -1;
    uint64_t builtRectVersion_ = 0;
    std::vector<UiMesh> meshes_;
    Mesh scratch_;
    Ref<RectTransform> rt_;
    Ancestry ancestry_;
    // Design bounds of a local rect under a world matrix and a projection, kept while the three
    // stay the same.
    struct BoundsMemo {
        bool valid = false;
        Affine world;
        Rect local;
        Projection proj;
        Rect bounds;
        const Rect& Get(const Affine& world, const Rect& local, const Projection& proj);
    };
    BoundsMemo bounds_;                  // the graphic's cull bounds
    std::vector<BoundsMemo> maskBounds_;  // its rect masks' clips
    friend class EventSystem;
};

// Base of the mesh effects that change a graphic's vertices (shadows, outlines). They run in
// component order when the graphic rebuilds its meshes; switching one on or off, or changing
// its settings, rebuilds the graphic.
class BaseMeshEffect : public MeshModifier {
public:
    Graphic* graphic() const;
    void SetGraphicDirty() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Triangle lists: three vertices per triangle, no indices (the form effects edit).
void ToTriangleStream(const Mesh& mesh, std::vector<Vertex>& out);
// Back to an indexed mesh; runs of six vertices that form a quad become four.
void FromTriangleStream(const std::vector<Vertex>& stream, Mesh& mesh);

// A shadow copy of the graphic's triangles, offset and tinted, drawn behind it.
class Shadow : public BaseMeshEffect {
public:
    static void DescribeFields(FieldSet<Shadow>& f);
    Color effectColor() const { return effectColor_; }
    void setEffectColor(Color c);
    Vec2 effectDistance() const { return effectDistance_; }
    void setEffectDistance(Vec2 d);
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void setUseGraphicAlpha(bool on);

    // Converts the mesh to a triangle stream, runs ModifyVertices, converts back.
    void ModifyMesh(Mesh& mesh) override;
    // Turns the stream into the effect's stream; Shadow adds one copy at the distance.
    virtual void ModifyVertices(std::vector<Vertex>& stream);
    // For [start, end): appends a copy of each vertex at the end and turns the vertex in the
    // range into its shadow (moved by x, y; coloured `color`, whose alpha is multiplied by the
    // vertex's own alpha / 255 when useGraphicAlpha). The range ends up holding the shadows,
    // the unchanged vertices follow at the end.
    static void ApplyShadow(std::vector<Vertex>& stream, Color32 color, size_t start, size_t end, float x, float y,
                            bool useGraphicAlpha);

protected:
    Color effectColor_{0, 0, 0, 0.5f};
    Vec2 effectDistance_{1, -1};
    bool useGraphicAlpha_ = true;
    std::vector<Vertex> stream_;
};

// Four shadow copies at (+-x, +-y).
class Outline : public Shadow {
public:
    static void DescribeFields(FieldSet<Outline>& f);
    void ModifyVertices(std::vector<Vertex>& stream) override;
};

}  // namespace eng::ui
