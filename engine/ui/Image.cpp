/*
 * Builds the triangles of sprite and texture graphics from their own fields and rect. A setter
 * only stores its value through Change, which marks the meshes dirty; OnPopulateMesh later emits
 * the geometry with the tinted colour. A sprite goes whole, nine-sliced or partly filled, and
 * AppendFilled handles the last case for plain rects too. Local y runs up while texture v runs
 * down, so each mapping between the two flips v.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace {
// The largest rect of the sprite's aspect inside `area`, centred.
Rect FitAspect(Rect area, float spriteW, float spriteH) {
    // A side of zero or less has no usable aspect and could divide by zero, so the area comes back
    // unchanged.
    if (spriteW <= 0 || spriteH <= 0 || area.w <= 0 || area.h <= 0) return area;
    float a = spriteW / spriteH;
    // An area wider than the sprite is limited by its height. A 50x50 sprite in a 200x100 area
    // gets width 100 and moves 50 to the right, leaving equal gaps.
    if (area.w / area.h > a) {
        float w = area.h * a;
        return {area.x + (area.w - w) * 0.5f, area.y, w, area.h};
    }
    float h = area.w / a;
    return {area.x, area.y + (area.h - h) * 0.5f, area.w, h};
}
}  // namespace

void Image::setSprite(SpritePtr s) { Change(sprite_, s); }

void Image::setType(Type t) { Change(type_, t); }

void Image::setFillMethod(FillMethod m) { Change(fillMethod_, m); }

void Image::setFillOrigin(int o) { Change(fillOrigin_, o); }

// Clamped before the comparison, so setting 1.5 on an already full image rebuilds nothing.
void Image::setFillAmount(float f) { Change(fillAmount_, Clamp01(f)); }

void Image::setFillClockwise(bool on) { Change(fillClockwise_, on); }

void Image::setPreserveAspect(bool on) { Change(preserveAspect_, on); }

// The floor keeps the multiplier above zero, since OnPopulateMesh divides the border scale by it.
void Image::setPixelsPerUnitMultiplier(float m) { Change(ppuMultiplier_, std::max(0.01f, m)); }

float Image::unitsPerPixel() const {
    float ppu = sprite_ ? sprite_->pixelsPerUnit() : kDefaultPixelsPerUnit;
    return ppu > 0 ? kDefaultPixelsPerUnit / ppu : 1.0f;
}

// Collapsing the anchors to one point makes the size delta the whole size; with stretched anchors
// the parent's span would be added to it.
void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    Rect r = sprite_->rect();
    float k = unitsPerPixel();
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({r.w * k, r.h * k});
}

void Image::OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) {
    Color32 c = FinalColor32();
    Texture* tex = sprite_ ? sprite_->texture().get() : nullptr;
    Mesh& m = MeshFor(out, tex);
    Rect area = rect;
    // Sliced images skip the fit because their centre and edges are meant to stretch over the
    // whole rect.
    if (preserveAspect_ && sprite_ && type_ != Type::Sliced) area = FitAspect(rect, sprite_->rect().w, sprite_->rect().h);
    if (!sprite_) {
        // A plain coloured rect.
        if (type_ == Type::Filled) AppendFilled(m, area, c);
        else m.AddRect(area, c);
        return;
    }
    switch (type_) {
        case Type::Simple: AppendSprite(m, *sprite_, area, c); break;
        case Type::Sliced: AppendSlicedSprite(m, *sprite_, area, c, unitsPerPixel() / ppuMultiplier_); break;
        case Type::Filled: AppendFilled(m, area, c); break;
    }
}

void Image::AppendFilled(Mesh& m, Rect area, Color32 c) {
    if (fillAmount_ <= 0) return;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite_) sprite_->uv(u0, v0, u1, v1);
    float f = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal) {
        // The rect and its u range shrink by the same fraction, so the picture is cut off and not
        // squeezed. At 0.25 a 200 wide rect with origin 1 draws its last 50 units with the last
        // quarter of u.
        float w = area.w * f, du = (u1 - u0) * f;
        if (fillOrigin_ == 1) m.AddRect({area.xMax() - w, area.y, w, area.h}, c, u1 - du, v0, u1, v1);
        else m.AddRect({area.x, area.y, w, area.h}, c, u0, v0, u0 + du, v1);
        return;
    }
    if (fillMethod_ == FillMethod::Vertical) {
        float h = area.h * f, dv = (v1 - v0) * f;
        // v0 belongs to the top edge: a fill from the top keeps the v range starting at v0, one
        // from the bottom keeps the range ending at v1.
        if (fillOrigin_ == 1) m.AddRect({area.x, area.yMax() - h, area.w, h}, c, u0, v0, u1, v0 + dv);
        else m.AddRect({area.x, area.y, area.w, h}, c, u0, v1 - dv, u1, v1);
        return;
    }
    // Radial: a fan from the centre over the swept part of the rect's outline.
    Vec2 ctr = area.center();
    float hw = area.w * 0.5f, hh = area.h * 0.5f;
    // Must come before uvAt is used, which divides by the width and height.
    if (hw <= 0 || hh <= 0) return;
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // Bottom, Right, Top, Left
    // The setter stores any integer, so the index is clamped here.
    float start = kStart[std::clamp(fillOrigin_, 0, 3)];
    float sweep = 360 * f;
    // Angles grow counter-clockwise with y up, hence the negative direction for clockwise.
    float dir = fillClockwise_ ? -1.0f : 1.0f;
    // Room for the start, up to four corners and the end of the sweep.
    float angles[6];
    int n = 0;
    angles[n++] = 0;
    float corner = std::atan2(hh, hw) * kRad2Deg;
    float corners[4] = {corner, 180 - corner, 180 + corner, 360 - corner};
    float rel[4];
    int nc = 0;
    for (float ca : corners) {
        // Angle from the start to the corner, measured along the sweep; 720 keeps the fmod
        // argument positive. For a half-filled square, clockwise from the bottom, the corners give
        // 225, 135, 45 and 315, and the sweep of 180 keeps 135 and 45. Sorted, the outline angles
        // are 0, 45, 135, 180, which make three triangles.
        float r = std::fmod((ca - start) * dir + 720.0f, 360.0f);
        // A corner on either end of the sweep would only add a triangle without area.
        if (r > 1e-3f && r < sweep - 1e-3f) rel[nc++] = r;
    }
    for (int i = 1; i < nc; ++i)  // at most four corners
        for (int k = i; k > 0 && rel[k] < rel[k - 1]; --k) std::swap(rel[k], rel[k - 1]);
    for (int i = 0; i < nc; ++i) angles[n++] = rel[i];
    angles[n++] = sweep;
    auto uvAt = [&](Vec2 p, float& u, float& v) {
        u = u0 + (u1 - u0) * (p.x - area.x) / area.w;
        v = v1 - (v1 - v0) * (p.y - area.y) / area.h;
    };
    // Indices are relative to this, as the mesh may already hold vertices.
    int base = static_cast<int>(m.vertices.size());
    float cu, cv;
    uvAt(ctr, cu, cv);
    m.vertices.push_back({ctr, c, {cu, cv}});
    for (int i = 0; i < n; ++i) {
        float a = (start + dir * angles[i]) * kDeg2Rad;
        float cs = std::cos(a), sn = std::sin(a);
        // Distance from the centre to the outline along the ray: the nearer of the vertical and
        // horizontal sides. A ray almost parallel to a side gets a huge distance, so the other
        // side wins.
        float t = std::min(std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e30f,
                           std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f);
        Vec2 p{ctr.x + cs * t, ctr.y + sn * t};
        float u, v;
        uvAt(p, u, v);
        m.vertices.push_back({p, c, {u, v}});
    }
    for (int i = 1; i < n; ++i) m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
}

// --- RawImage

void RawImage::setTexture(TexturePtr t) { Change(texture_, t); }
void RawImage::setUvRect(Rect r) { Change(uvRect_, r); }

// One texel is one unit here, and only the part shown counts: a 512 wide texture with a uvRect
// width of 0.5 gives 256.
void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({texture_->width() * uvRect_.w, texture_->height() * uvRect_.h});
}

void RawImage::OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) {
    // Without a texture it is a plain rect of its colour.
    MeshFor(out, texture_.get())
        .AddRect(rect, FinalColor32(), uvRect_.x, uvRect_.y, uvRect_.xMax(), uvRect_.yMax());
}

}  // namespace eng::ui
