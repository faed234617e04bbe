/*
 * Fits the design area into the window and picks the view of the world. Enabled cameras sit in one
 * shared list in the order they were enabled; Main searches it, and MainProjection falls back to a
 * default view when it is empty. Screen's single letterbox is refitted on a size change or a
 * reset.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"

namespace eng {

Letterbox Letterbox::Fit(int w, int h) {
    Letterbox b;
    b.outputWidth = std::max(1, w);
    b.outputHeight = std::max(1, h);
    // The smaller ratio keeps the whole area visible: 1000x1280 gives min(1.39, 1) = 1, leaving
    // bars of 140 pixels left and right.
    b.scale = std::min(b.outputWidth / kDesignWidth, b.outputHeight / kDesignHeight);
    b.offsetX = (b.outputWidth - kDesignWidth * b.scale) * 0.5f;
    b.offsetY = (b.outputHeight - kDesignHeight * b.scale) * 0.5f;
    return b;
}

Letterbox& Screen::box() {
    static Letterbox* b = [] {
        auto* l = new Letterbox(Letterbox::Fit(int(kDesignWidth), int(kDesignHeight)));
        RegisterResetHook([l] { *l = Letterbox::Fit(int(kDesignWidth), int(kDesignHeight)); });
        return l;
    }();
    return *b;
}

void Screen::SetOutputSize(int w, int h) {
    if (box().outputWidth != w || box().outputHeight != h) Redraw::Mark();
    box() = Letterbox::Fit(w, h);
}

namespace {
struct CameraList {
    std::vector<Camera*> enabled;
};
std::vector<Camera*>& Cameras() { return ResettableState<CameraList>().enabled; }
}  // namespace

Projection Camera::projection() const {
    Projection p;
    if (node()) {
        p.center = node()->position().xy();
        p.rotation = node()->rotationZ();
    }
    // Kept above zero because pointsPerUnit divides by it.
    p.halfHeight = orthographicSize > 1e-6f ? orthographicSize.value() : 1e-6f;
    return p;
}

void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() {
    auto& v = Cameras();
    // Keeps the others in order, which Main's fallback to the front relies on.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::Main() {
    auto& v = Cameras();
    for (Camera* c : v)
        if (c->node() && c->node()->CompareTag("MainCamera")) return c;
    return v.empty() ? nullptr : v.front();
}

Projection Camera::MainProjection() {
    Camera* c = Main();
    return c ? c->projection() : Projection{};
}

}  // namespace eng
