/*
 * Builds sprites from a texture, a pixel rectangle and a scale, and turns that rectangle into
 * texture coordinates.
 */
#include "engine/render/Sprite.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(std::string name, TexturePtr texture, Rect rect, Vec2 pivot, float ppu,
                                       SpriteBorder border) {
    auto s = std::shared_ptr<Sprite>(new Sprite());
    s->name_ = std::move(name);
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // size() divides by this value, so zero, negative or NaN input takes the default.
    s->ppu_ = ppu > 0 ? ppu : kDefaultPixelsPerUnit;
    s->border_ = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, TexturePtr texture) {
    // The size must be read before the texture is moved away below; a null texture gives a 1 x 1
    // rect.
    Rect r{0, 0, texture ? float(texture->width()) : 1.0f, texture ? float(texture->height()) : 1.0f};
    return Create(std::move(name), std::move(texture), r);
}

void Sprite::uv(float& u0, float& v0, float& u1, float& v1) const {
    // With a 256 wide texture, a rect at x 64 of width 32 gives u 0.25 to 0.375.
    float tw = texture_ ? float(texture_->width()) : 1.0f, th = texture_ ? float(texture_->height()) : 1.0f;
    u0 = rect_.x / tw;
    v0 = rect_.y / th;
    u1 = (rect_.x + rect_.w) / tw;
    v1 = (rect_.y + rect_.h) / th;
}

}  // namespace eng
