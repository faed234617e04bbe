#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A picture known by its size first and its pixels later: game logic can ask for sizes with no
// renderer, the pixels are produced by the rasteriser on first use, and the GPU copy is made
// lazily by the renderer when one exists (and made again after the renderer was recreated).
// Pixels are straight-alpha RGBA, 4 bytes per pixel, rows from the top.
class Texture {
public:
    using Rasterizer = std::function<void(std::vector<uint8_t>& rgba, int width, int height)>;

    static std::shared_ptr<Texture> FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // The rasteriser runs once, on the first call that needs pixels.
    static std::shared_ptr<Texture> Lazy(std::string name, int width, int height, Rasterizer raster);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return w_; }
    int height() const { return h_; }
    bool rasterized() const { return rasterized_; }
    const std::vector<uint8_t>& Pixels();
    // RGBA of one pixel packed as 0xRRGGBBAA (0 outside the picture).
    uint32_t PixelAt(int x, int y);
    // Replaces the pixels (same size); the GPU copy is refreshed on next use.
    void SetPixels(std::vector<uint8_t> rgba);
    // Writes a rectangle of pixels (for atlases that grow glyph by glyph).
    void WriteRect(int x, int y, int w, int h, const uint8_t* rgba, int pitchBytes);
    // The rasteriser now makes other pixels inside this rectangle alone, `rgba` (a glyph added to
    // its page): the pixels held are written there and the renderer's copy gets only that part,
    // rather than the whole picture made and uploaded again. Pixels not yet made or let go are
    // made whole when next needed, with it.
    void Amend(int x, int y, int w, int h, const uint8_t* rgba, int pitchBytes);

    // Changes whenever the pixels change (a drawn frame that used them is out of date); no two
    // textures' pixels share a version after their first change.
    uint64_t version() const { return version_; }
    // Every pixel is the same (known once the pixels were made): such a picture looks the same
    // at any scale, so the software renderer may draw it in unscaled tiles.
    bool uniform() const { return uniform_; }

    // Bilinear filtering when scaled (default); nearest for pixel-exact pictures.
    bool linearFilter = true;

    // --- renderer side: the GPU copy (an SDL_Texture*), created on demand.
    void* gpuHandle(void* sdlRenderer, uint64_t rendererGeneration);
    bool hasGpuCopy() const { return gpu_ != nullptr; }
    // Lets the renderer's copies go of the pictures no frame drew since `frame` (Time's frame
    // count): a closed screen's art, the last scene's. The next draw that uses one uploads it
    // again (its pixels made again first when they were let go). Answers the bytes let go.
    static size_t ReleaseGpuCopiesUnusedSince(int64_t frame);

private:
    Texture() = default;
    std::string name_;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> px_;
    Rasterizer raster_;
    bool rasterized_ = false;
    void* gpu_ = nullptr;
    uint64_t gpuGen_ = 0;
    bool gpuDirty_ = true;
    bool gpuFilter_ = true;
    bool released_ = false;  // pixels let go after the upload; the rasteriser makes them again
    int64_t gpuUsed_ = 0;    // the frame the GPU copy was last drawn
    int gpuSlot_ = -1;       // in the list of textures with a GPU copy
    // Amended parts waiting for the renderer's copy (a whole upload takes them with it).
    struct Part {
        int x, y, w, h;
        std::vector<uint8_t> rgba;
    };
    std::vector<Part> pending_;
    void DropGpuCopy();
    bool uniform_ = false;
    void NoteUniform();
    static uint64_t NextVersion();
    uint64_t version_ = NextVersion();
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
