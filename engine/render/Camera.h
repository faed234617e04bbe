#pragma once
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Redraw.h"

namespace eng {

// The portrait design area every screen is laid out in, in design points.
inline constexpr float kDesignWidth = 720.0f;
inline constexpr float kDesignHeight = 1280.0f;
// A camera of this half-height shows sprites at their pixel size (100 pixels per unit).
inline constexpr float kDefaultOrthoHalfHeight = 6.4f;

// Coordinate spaces:
//   world  - a camera's units (board: 1 unit = 100 sprite pixels by default)
//   design - points of the 720x1280 design area, origin bottom-left, y up
//   screen - window output pixels, origin top-left, y down (as the window system reports them)

// An orthographic view: world units around `center`, `halfHeight` units from the centre to the
// top of the design area. Pure value: works without any window.
// `rotation` is the view's turn about its centre in degrees (a camera's world rotation about z):
// the world appears turned the other way.
struct Projection {
    Vec2 center{0, 0};
    float halfHeight = kDefaultOrthoHalfHeight;
    float rotation = 0;

    float pointsPerUnit() const { return kDesignHeight * 0.5f / halfHeight; }
    Vec2 WorldToDesign(Vec2 w) const {
        float k = pointsPerUnit();
        Vec2 r = Turn(w - center, -rotation);
        return {kDesignWidth * 0.5f + r.x * k, kDesignHeight * 0.5f + r.y * k};
    }
    Vec2 DesignToWorld(Vec2 d) const {
        float k = pointsPerUnit();
        return center + Turn({(d.x - kDesignWidth * 0.5f) / k, (d.y - kDesignHeight * 0.5f) / k}, rotation);
    }
    // world -> design points as one transform.
    Affine WorldToDesignMatrix() const {
        float k = pointsPerUnit();
        float cs = rotation != 0 ? std::cos(rotation * kDeg2Rad) : 1.0f;
        float sn = rotation != 0 ? std::sin(rotation * kDeg2Rad) : 0.0f;
        Affine m{k * cs, -k * sn, k * sn, k * cs, 0, 0};
        m.tx = kDesignWidth * 0.5f - (m.a * center.x + m.c * center.y);
        m.ty = kDesignHeight * 0.5f - (m.b * center.x + m.d * center.y);
        return m;
    }
    static Vec2 Turn(Vec2 v, float degrees) {
        if (degrees == 0) return v;
        float cs = std::cos(degrees * kDeg2Rad), sn = std::sin(degrees * kDeg2Rad);
        return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
    }
    // World units are design points (UI).
    static Projection Design() { return {{kDesignWidth * 0.5f, kDesignHeight * 0.5f}, kDesignHeight * 0.5f}; }
};

// Where the design area sits in the window: scaled to fit and centred, with bars (letterbox or
// pillarbox) filling the rest.
struct Letterbox {
    int outputWidth = int(kDesignWidth), outputHeight = int(kDesignHeight);
    float scale = 1;           // screen pixels per design point
    float offsetX = 0, offsetY = 0;  // top-left of the design area in screen pixels

    static Letterbox Fit(int outputWidth, int outputHeight);
    Vec2 DesignToScreen(Vec2 d) const { return {offsetX + d.x * scale, offsetY + (kDesignHeight - d.y) * scale}; }
    Vec2 ScreenToDesign(Vec2 s) const { return {(s.x - offsetX) / scale, kDesignHeight - (s.y - offsetY) / scale}; }
    // The design area in screen pixels (x, y = its top-left corner).
    Rect viewport() const { return {offsetX, offsetY, kDesignWidth * scale, kDesignHeight * scale}; }
};

// The current output: its size in pixels and letterbox. Without a window it is the design size.
class Screen {
public:
    static int width() { return box().outputWidth; }
    static int height() { return box().outputHeight; }
    static const Letterbox& letterbox() { return box(); }
    static Vec2 ScreenToDesign(Vec2 s) { return box().ScreenToDesign(s); }
    static Vec2 DesignToScreen(Vec2 d) { return box().DesignToScreen(d); }
    // Set by the window on every size change; tests may set it to stand for a window.
    static void SetOutputSize(int w, int h);

private:
    static Letterbox& box();
};

// An orthographic camera on a node: the node's world position is the view centre. The camera
// whose node is tagged "MainCamera" (else the first enabled one) is the main camera that world
// drawables use; without any camera they use a default view centred on the origin.
class Camera : public Component {
public:
    Watched<float> orthographicSize{this, kDefaultOrthoHalfHeight};  // half-height in world units
    static constexpr Color kDefaultBackground{0.08f, 0.10f, 0.18f, 1};
    Watched<Color> backgroundColor{this, kDefaultBackground};

    Projection projection() const;
    Vec2 WorldToDesign(Vec2 w) const { return projection().WorldToDesign(w); }
    Vec2 DesignToWorld(Vec2 d) const { return projection().DesignToWorld(d); }
    Vec2 WorldToScreen(Vec2 w) const { return Screen::DesignToScreen(WorldToDesign(w)); }
    Vec2 ScreenToWorld(Vec2 s) const { return DesignToWorld(Screen::ScreenToDesign(s)); }

    static Camera* Main();
    // Main()'s projection, or the default view.
    static Projection MainProjection();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
