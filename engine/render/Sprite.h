#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

// Sprites measure 100 texture pixels per world unit unless their recipe says otherwise.
inline constexpr float kDefaultPixelsPerUnit = 100.0f;

// 9-slice border in texture pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

// A rectangle of a texture with a pivot and a scale: everything that places a picture in world
// units. All of it is known without a renderer or even without the pixels.
class Sprite {
public:
    // rect: pixels of the texture, origin at its top-left corner. pivot: 0..1 of the rect from
    // its bottom-left corner (0.5, 0.5 is the centre).
    static std::shared_ptr<Sprite> Create(std::string name, TexturePtr texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit, SpriteBorder border = {});
    // The whole texture, centred.
    static std::shared_ptr<Sprite> Create(std::string name, TexturePtr texture);

    const std::string& name() const { return name_; }
    const TexturePtr& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return ppu_; }
    const SpriteBorder& border() const { return border_; }
    // Size in world units.
    Vec2 size() const { return {rect_.w / ppu_, rect_.h / ppu_}; }
    // Local bounds in world units, relative to the pivot.
    Rect bounds() const {
        Vec2 s = size();
        return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
    }
    // Texture coordinates of the rect: u0,v0 top-left, u1,v1 bottom-right.
    void uv(float& u0, float& v0, float& u1, float& v1) const;
    // True when the recipe was missing and this is the marked stand-in.
    bool placeholder = false;

private:
    Sprite() = default;
    std::string name_;
    TexturePtr texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float ppu_ = kDefaultPixelsPerUnit;
    SpriteBorder border_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace eng
