#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/SoftGeometry.h"

namespace eng {

namespace {
// The textures holding a GPU copy, each at its gpuSlot_.
std::vector<Texture*>& WithGpuCopy() {
    static auto* list = new std::vector<Texture*>();  // never destroyed: textures outlive statics
    return *list;
}
[[maybe_unused]] const bool kSettleHook = [] {
    SceneManager::SetSettleHook([](int64_t frame) { Texture::ReleaseGpuCopiesUnusedSince(frame); });
    return true;
}();
}  // namespace

std::shared_ptr<Texture> Texture::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    auto t = std::shared_ptr<Texture>(new Texture());
    t->name_ = std::move(name);
    t->w_ = std::max(1, width);
    t->h_ = std::max(1, height);
    const bool blank = rgba.empty();
    rgba.resize(static_cast<size_t>(t->w_) * t->h_ * 4, 0);
    t->px_ = std::move(rgba);
    t->rasterized_ = true;
    // A blank page (glyph pages start so) is one colour without looking at its pixels.
    if (blank) t->uniform_ = true;
    else t->NoteUniform();
    return t;
}

std::shared_ptr<Texture> Texture::Lazy(std::string name, int width, int height, Rasterizer raster) {
    auto t = std::shared_ptr<Texture>(new Texture());
    t->name_ = std::move(name);
    t->w_ = std::max(1, width);
    t->h_ = std::max(1, height);
    t->raster_ = std::move(raster);
    return t;
}

Texture::~Texture() {
    DropGpuCopy();
    Redraw::Mark();  // no collected command may keep pointing at it
}

void Texture::DropGpuCopy() {
    // The renderer frees its textures when it goes; only a copy on the live renderer is ours.
    if (gpu_ && gpuGen_ == Graphics::generation()) {
        SoftGeometry::Forget(static_cast<SDL_Texture*>(gpu_));
        SDL_DestroyTexture(static_cast<SDL_Texture*>(gpu_));
    }
    gpu_ = nullptr;
    pending_.clear();
    if (gpuSlot_ < 0) return;
    auto& list = WithGpuCopy();
    Texture* last = list.back();
    list[static_cast<size_t>(gpuSlot_)] = last;
    last->gpuSlot_ = gpuSlot_;
    list.pop_back();
    gpuSlot_ = -1;
}

size_t Texture::ReleaseGpuCopiesUnusedSince(int64_t frame) {
    size_t bytes = 0;
    auto& list = WithGpuCopy();
    for (size_t i = list.size(); i-- > 0;) {
        Texture* t = list[i];
        if (t->gpuUsed_ >= frame) continue;
        bytes += static_cast<size_t>(t->w_) * static_cast<size_t>(t->h_) * 4;
        t->DropGpuCopy();
    }
    return bytes;
}

const std::vector<uint8_t>& Texture::Pixels() {
    if (!rasterized_ || released_) {
        rasterized_ = true;
        released_ = false;
        px_.assign(static_cast<size_t>(w_) * h_ * 4, 0);
        if (raster_) {
            try {
                raster_(px_, w_, h_);
            } catch (const std::exception& e) {
                Log::Error("Texture.Pixels failed, " + name_ + ": " + e.what());
            }
        }
        NoteUniform();
    }
    return px_;
}

uint64_t Texture::NextVersion() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void Texture::NoteUniform() {
    uniform_ = px_.size() >= 4;
    for (size_t i = 4; uniform_ && i < px_.size(); i += 4) uniform_ = std::memcmp(&px_[i], px_.data(), 4) == 0;
}

uint32_t Texture::PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    const uint8_t* p = &Pixels()[(static_cast<size_t>(y) * w_ + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    rgba.resize(static_cast<size_t>(w_) * h_ * 4, 0);
    px_ = std::move(rgba);
    rasterized_ = true;
    raster_ = nullptr;
    released_ = false;
    NoteUniform();
    gpuDirty_ = true;
    version_ = NextVersion();
    Redraw::MarkLocal();  // new pixels, the same size: collected geometry stands (Draw.h)
}

void Texture::Amend(int x, int y, int w, int h, const uint8_t* rgba, int pitchBytes) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, w_), y1 = std::min(y + h, h_);
    if (x1 <= x0 || y1 <= y0) return;
    version_ = NextVersion();
    Redraw::MarkLocal();  // new pixels, the same size: collected geometry stands (Draw.h)
    const size_t rowBytes = size_t(x1 - x0) * 4;
    auto from = [&](int ty) { return rgba + size_t(ty - y) * pitchBytes + size_t(x0 - x) * 4; };
    if (rasterized_ && !released_) {
        for (int ty = y0; ty < y1; ++ty) std::memcpy(&px_[(size_t(ty) * w_ + x0) * 4], from(ty), rowBytes);
        NoteUniform();
    } else if (rasterized_) {
        uniform_ = false;  // not known without the pixels; only a cheaper path is given up
    }
    if (!gpu_ || gpuDirty_) return;  // the next upload is whole
    Part part{x0, y0, x1 - x0, y1 - y0, std::vector<uint8_t>(rowBytes * size_t(y1 - y0))};
    for (int ty = y0; ty < y1; ++ty) std::memcpy(&part.rgba[size_t(ty - y0) * rowBytes], from(ty), rowBytes);
    pending_.push_back(std::move(part));
}

void Texture::WriteRect(int x, int y, int w, int h, const uint8_t* rgba, int pitchBytes) {
    Pixels();
    raster_ = nullptr;  // written to: its pixels can no longer be made again
    uniform_ = false;
    version_ = NextVersion();
    Redraw::MarkLocal();
    for (int row = 0; row < h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= h_) continue;
        for (int col = 0; col < w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= w_) continue;
            std::memcpy(&px_[(static_cast<size_t>(ty) * w_ + tx) * 4], rgba + row * pitchBytes + col * 4, 4);
        }
    }
    gpuDirty_ = true;
}

void* Texture::gpuHandle(void* sdlRenderer, uint64_t generation) {
    if (!sdlRenderer) return nullptr;
    auto* r = static_cast<SDL_Renderer*>(sdlRenderer);
    if (gpu_ && gpuGen_ != generation) gpu_ = nullptr, pending_.clear();  // freed with its old renderer
    gpuUsed_ = Time::frameCount();
    if (!gpu_) {
        // On the software renderer a streaming picture's pixels can be read where it holds them
        // (SoftGeometry), with no copy of our own.
        const int access = SoftGeometry::IsSoftware(r) ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, access, w_, h_);
        if (!t) {
            Log::Error("Texture.Upload failed, " + name_ + ": " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        gpu_ = t;
        if (gpuSlot_ < 0) {
            gpuSlot_ = static_cast<int>(WithGpuCopy().size());
            WithGpuCopy().push_back(this);
        }
        gpuGen_ = generation;
        gpuDirty_ = true;
        gpuFilter_ = !linearFilter;  // force the scale mode below
    }
    auto* t = static_cast<SDL_Texture*>(gpu_);
    if (!gpuDirty_) {
        for (const Part& p : pending_) {
            const SDL_Rect rect{p.x, p.y, p.w, p.h};
            SDL_UpdateTexture(t, &rect, p.rgba.data(), p.w * 4);
        }
        pending_.clear();
    }
    if (gpuDirty_) {
        pending_.clear();
        SDL_UpdateTexture(t, nullptr, Pixels().data(), w_ * 4);
        gpuDirty_ = false;
        // The renderer holds the picture now. Pixels that the rasteriser can make again are
        // let go (made again for a read or a new renderer); written ones (atlases) are kept.
        if (raster_) {
            std::vector<uint8_t>().swap(px_);
            released_ = true;
        }
    }
    if (gpuFilter_ != linearFilter) {
        SDL_SetTextureScaleMode(t, linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        gpuFilter_ = linearFilter;
    }
    return gpu_;
}

}  // namespace eng
