#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

// The image port: PNG and JPG files into textures (CPU pixels; the GPU copy follows lazily) and
// RGBA pixels out to PNG. Failures are logged and give null / false.
class Image {
public:
    static TexturePtr Load(const std::filesystem::path& file);
    static TexturePtr LoadFromMemory(const std::string& name, const void* data, size_t size);
    static bool SavePng(const std::filesystem::path& file, const uint8_t* rgba, int width, int height);
    static bool SavePng(const std::filesystem::path& file, Texture& texture);
};

}  // namespace eng
