/*
 * Keeps a shared list of enabled canvases and fits the root ones in screen space to the screen.
 * UpdateRootCanvases picks the roots and calls FitRoot, which writes the rect and scale only when
 * its inputs have changed. Root status, the list of root indexes and the scaler lookup are cached
 * against the ancestry epoch, so code that changes them must call UISystem::BumpAncestry.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIState.h"

namespace eng::ui {

namespace {
// A size that is not positive on both axes means no override.
struct ScreenOverride {
    Vec2 size{};
};
ScreenOverride& Override() { return ResettableState<ScreenOverride>(); }

// Starts at the parent, so a canvas on n itself is not counted, and disabled canvases are passed
// over.
Canvas* EnabledCanvasAbove(const Node* n) {
    for (const Node* p = n ? n->parent() : nullptr; p; p = p->parent())
        if (Canvas* c = p->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}
}  // namespace

// --- Canvas

void Canvas::SetSortingLayer(std::string_view name) { sortingLayerID = SortingLayer::NameToID(name); }
std::string_view Canvas::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }

void Canvas::setOverrideSorting(bool on) {
    if (overrideSorting == on) return;
    overrideSorting = on;
    UISystem::BumpAncestry();
}

void Canvas::setRenderMode(RenderMode m) {
    if (renderMode == m) return;
    renderMode = m;
    // Forgetting the last fit makes the next FitRoot write again even if the screen is the same.
    fitted_ = {};
    UISystem::BumpAncestry();
}

bool Canvas::isRootCanvas() const {
    const uint64_t epoch = UISystem::ancestryEpoch();
    if (rootEpoch_ != epoch) {
        rootEpoch_ = epoch;
        root_ = EnabledCanvasAbove(node()) == nullptr;
    }
    return root_;
}

const Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpace) return nullptr;
    if (Camera* c = worldCamera.get()) return c;
    return Camera::Main();
}

Vec2 Canvas::ScreenSize() {
    Vec2 o = Override().size;
    if (o.x > 0 && o.y > 0) return o;
    Rect vp = Screen::letterbox().viewport();
    return {vp.w, vp.h};
}

void Canvas::SetScreenSizeOverride(Vec2 pixels) { Override().size = pixels; }

void Canvas::OnAttach() { node()->GetOrAddComponent<RectTransform>(); }

void Canvas::OnEnable() {
    UISystem::Install();
    UISystem::BumpAncestry();
    // The flag keeps a canvas from being listed twice.
    if (!registered_) {
        State().rootCanvases.push_back(this);
        registered_ = true;
    }
    fitted_ = {};
    if (renderMode == RenderMode::ScreenSpace && isRootCanvas()) FitRoot();
}

void Canvas::OnDisable() {
    UISystem::BumpAncestry();
    auto& v = State().rootCanvases;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    registered_ = false;
}

// Harmless after an earlier OnDisable: the erase then finds nothing.
void Canvas::OnDestroy() { OnDisable(); }

void Canvas::OnHierarchyChanged() {
    UISystem::BumpAncestry();
    fitted_ = {};
}

void Canvas::UpdateRootCanvases() {
    // Every enabled canvas is listed; only the roots in screen space fit the screen. Which
    // ones are roots changes only with the ancestry epoch (a canvas enabled or disabled bumps it).
    UIState& s = State();
    const auto& all = s.rootCanvases;
    // The indexes point into rootCanvases and hold only while the epoch stands, since enabling or
    // disabling a canvas changes that list.
    if (s.rootIndexesEpoch != s.epoch) {
        s.rootIndexes.clear();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->isRootCanvas()) s.rootIndexes.push_back(i);
        s.rootIndexesEpoch = s.epoch;
    }
    for (size_t k = 0; k < s.rootIndexes.size(); ++k) {
        const size_t i = s.rootIndexes[k];
        if (Canvas* c = all[i]; c->renderMode == RenderMode::ScreenSpace) c->FitRoot();
        if (s.rootIndexesEpoch == s.epoch) continue;
        // A fit changed the ancestry: the rest is asked afresh, as a walk of them all would.
        for (size_t j = i + 1; j < all.size(); ++j)
            if (Canvas* c = all[j]; c->renderMode == RenderMode::ScreenSpace && c->isRootCanvas()) c->FitRoot();
        return;
    }
}

void Canvas::FitRoot() {
    RectTransform* rt = fitRect_.get();
    if (!rt) {
        rt = node()->GetComponent<RectTransform>();
        if (!rt) return;
        fitRect_ = rt;
    }
    // fitScaler_ is a plain pointer; it relies on CanvasScaler bumping the epoch when attached or
    // destroyed.
    if (scalerEpoch_ != UISystem::ancestryEpoch()) {
        scalerEpoch_ = UISystem::ancestryEpoch();
        fitScaler_ = node()->GetComponent<CanvasScaler>();
    }
    CanvasScaler* scaler = fitScaler_;
    Fitted f;
    f.screen = ScreenSize();
    if (scaler && scaler->isActiveAndEnabled()) {
        f.scaler = true;
        f.mode = static_cast<int>(scaler->uiScaleMode);
        f.match = scaler->matchWidthOrHeight;
        f.factor = scaler->scaleFactor;
        f.reference = scaler->referenceResolution;
    }
    // Comparing values also catches scaler members that were written directly, without a setter.
    if (f == fitted_) return;
    fitted_ = f;
    // Design points per screen pixel, for this screen fitted into the design area.
    float fit = std::min(f.screen.x / kDesignWidth, f.screen.y / kDesignHeight);
    if (fit <= 0) fit = 1;
    scaleFactor_ = f.scaler ? scaler->ScaleFactorFor(f.screen) : fit;
    if (scaleFactor_ <= 0) scaleFactor_ = 1;
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta({f.screen.x / scaleFactor_, f.screen.y / scaleFactor_});
    // The rect is sized in canvas units and k turns those into design units. On a screen twice the
    // design area, fit is 2; with a scaler factor of 1 the rect is twice the design size and k is
    // 0.5, so it covers the design area exactly.
    float k = scaleFactor_ / fit;
    node()->setLocalScale({k, k, 1});
    node()->setLocalEuler({0, 0, 0});
    rt->setAnchoredPosition({kDesignWidth * 0.5f, kDesignHeight * 0.5f});
    rt->EnsureUpdated();
}

// --- CanvasScaler

void CanvasScaler::setMatchWidthOrHeight(float m) { matchWidthOrHeight = Clamp01(m); }

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending logarithms treats doubling and halving alike. For a 1000x500 reference on a
    // 2000x500 screen, lw is 1 and lh is 0: match 0 gives 2, match 1 gives 1, and 0.5 gives about
    // 1.41.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

// A scaler coming or going changes how its canvas fits (the canvas keeps its lookup per epoch).
void CanvasScaler::OnAttach() { UISystem::BumpAncestry(); }
void CanvasScaler::OnEnable() {
    UISystem::Install();
    UISystem::BumpAncestry();
}
void CanvasScaler::OnDisable() { UISystem::BumpAncestry(); }
void CanvasScaler::OnDestroy() { UISystem::BumpAncestry(); }

// --- GraphicRaycaster

void GraphicRaycaster::OnAttach() { UISystem::BumpAncestry(); }
void GraphicRaycaster::OnDestroy() { UISystem::BumpAncestry(); }

// --- CanvasGroup

void CanvasGroup::setBlocksRaycasts(bool on) { blocksRaycasts = on; }

// Unlike blocksRaycasts, this bumps the epoch, and only on a real change, because a bump makes
// every canvas look up its root status again.
void CanvasGroup::setIgnoreParentGroups(bool on) {
    if (ignoreParentGroups == on) return;
    ignoreParentGroups = on;
    UISystem::BumpAncestry();
}

void CanvasGroup::OnEnable() { UISystem::BumpAncestry(); }
void CanvasGroup::OnDisable() { UISystem::BumpAncestry(); }

// --- RectMask

void RectMask::OnEnable() { UISystem::BumpAncestry(); }
void RectMask::OnDisable() { UISystem::BumpAncestry(); }

}  // namespace eng::ui
