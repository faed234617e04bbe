#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Redraw.h"
#include "engine/core/Ref.h"
#include "engine/ui/UISystem.h"

namespace eng {
class Camera;
}

namespace eng::ui {

class CanvasScaler;
class RectTransform;

enum class RenderMode : int {
    ScreenSpace = 0,  // world units are design points (the letterboxed 720x1280 area)
    WorldSpace = 1,   // drawn and hit through a camera (worldCamera, else the main camera)
};

// A tree of UI graphics. The outermost enabled canvas of a tree is its root canvas: in screen
// space it drives its own rect transform to cover the screen (sized by its CanvasScaler) and
// sits at the centre of the design area. A nested canvas with overrideSorting draws its subtree
// at its own sorting layer and order (a view on "UI3", order 5); without it the subtree sorts
// with the enclosing canvas. Inside one sorting, graphics draw in hierarchy order.
class Canvas : public Component {
public:
    static void DescribeFields(FieldSet<Canvas>& f);
    // Assigning a different value marks a redraw (Redraw.h).
    Watched<RenderMode> renderMode{this, RenderMode::ScreenSpace};
    Watched<bool> overrideSorting{this, false};
    Watched<int> sortingLayerID{this, 0};
    Watched<int> sortingOrder{this, 0};
    Watched<Ref<Camera>> worldCamera{this, {}};

    void SetSortingLayer(std::string_view name);
    std::string_view sortingLayerName() const;
    void setOverrideSorting(bool on);
    void setRenderMode(RenderMode m);

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    // Canvas units to screen pixels (root canvases in screen space; 1 otherwise).
    float scaleFactor() const { return scaleFactor_; }
    // The camera graphics of this canvas go through: null for screen space.
    const Camera* eventCamera() const;

    // Screen size in pixels root canvases fit: the letterboxed design area of the window
    // (always the design aspect), unless a test sets another size.
    static Vec2 ScreenSize();
    static void SetScreenSizeOverride(Vec2 pixels);  // zero clears
    // Re-fits every root canvas whose screen or scaler changed (part of the layout flush).
    static void UpdateRootCanvases();

protected:
    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnHierarchyChanged() override;

private:
    // What the root rect was last fitted to.
    struct Fitted {
        Vec2 screen{-1, -1};
        bool scaler = false;
        int mode = 0;
        float match = 0, factor = 0;
        Vec2 reference;
        bool operator==(const Fitted&) const = default;
    };
    void FitRoot();
    float scaleFactor_ = 1;
    Fitted fitted_;
    bool registered_ = false;
    // isRootCanvas's answer, kept for one ancestry epoch (every frame asks it of every canvas).
    mutable uint64_t rootEpoch_ = ~uint64_t{0};
    mutable bool root_ = false;
    // The node's rect and scaler, looked up again when the ancestry changes (a scaler coming or
    // going bumps it): every frame fits every root canvas.
    Ref<RectTransform> fitRect_;
    CanvasScaler* fitScaler_ = nullptr;
    uint64_t scalerEpoch_ = ~uint64_t{0};
};

// Sizes a root canvas from the screen: ScaleWithScreenSize keeps referenceResolution units
// across screens, blending between matching the width (match 0) and the height (match 1) in
// log space; ConstantPixelSize makes one canvas unit one screen pixel times scaleFactor.
class CanvasScaler : public Component {
public:
    static void DescribeFields(FieldSet<CanvasScaler>& f);
    enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize

    void setMatchWidthOrHeight(float m);
    // Canvas units to pixels for a screen.
    float ScaleFactorFor(Vec2 screen) const;

protected:
    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Lets the graphics of its canvas take pointer events. A nested canvas without a raycaster of
// its own shares the one of the canvas above it; a disabled raycaster makes its graphics
// invisible to taps (they fall through to what lies below).
class GraphicRaycaster : public Component {
protected:
    void OnAttach() override;
    void OnDestroy() override;
};

// Alpha for a subtree (multiplies every graphic below), and whether the subtree takes taps and
// lets its controls work. ignoreParentGroups stops the groups above from applying.
class CanvasGroup : public Component {
public:
    static void DescribeFields(FieldSet<CanvasGroup>& f);
    float alpha() const { return alpha_; }
    void setAlpha(float a) {
        if (Clamp01(a) == alpha_) return;
        alpha_ = Clamp01(a);
        MarkChanged();
    }
    bool blocksRaycasts = true;
    bool interactable = true;
    bool ignoreParentGroups = false;

    void setBlocksRaycasts(bool on);
    void setInteractable(bool on) { interactable = on; }
    void setIgnoreParentGroups(bool on);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float alpha_ = 1;
};

// Clips the graphics below it to its rect (screen-aligned bounds when rotated) and hides taps
// outside it. showMaskGraphic false hides the graphic on the mask's own node (it still takes
// taps: the viewport of a scroll list).
class RectMask : public Component {
public:
    static void DescribeFields(FieldSet<RectMask>& f);
    Watched<bool> showMaskGraphic{this, true};
    void setShowMaskGraphic(bool on) { showMaskGraphic = on; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng::ui
