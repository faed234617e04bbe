#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"

namespace eng {

namespace {
void InitOnce() {
    static bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

TexturePtr FromSurface(const std::string& name, SDL_Surface* loaded) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        Log::Error("Image.Load failed, " + name + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> px(static_cast<size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&px[static_cast<size_t>(y) * s->w * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch, s->w * 4);
    SDL_UnlockSurface(s);
    auto t = Texture::FromPixels(name, s->w, s->h, std::move(px));
    SDL_FreeSurface(s);
    return t;
}
}  // namespace

TexturePtr Image::Load(const std::filesystem::path& file) {
    InitOnce();
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        Log::Error("Image.Load failed, " + file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    return FromSurface(file.stem().string(), loaded);
}

TexturePtr Image::LoadFromMemory(const std::string& name, const void* data, size_t size) {
    InitOnce();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        Log::Error("Image.Load failed, " + name + ": " + IMG_GetError());
        return nullptr;
    }
    return FromSurface(name, loaded);
}

bool Image::SavePng(const std::filesystem::path& file, const uint8_t* rgba, int width, int height) {
    InitOnce();
    if (!rgba || width <= 0 || height <= 0) {
        Log::Error("Image.SavePng failed, no pixels for " + file.string());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Image.SavePng failed, " + file.string() + ": " + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Image.SavePng failed, " + file.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

bool Image::SavePng(const std::filesystem::path& file, Texture& texture) {
    return SavePng(file, texture.Pixels().data(), texture.width(), texture.height());
}

}  // namespace eng
