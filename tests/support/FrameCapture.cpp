/*
 * Renders offscreen and reads frames back, so tests can compare single pixels with expected
 * colours.
 */
#include "tests/support/FrameCapture.h"

#include <cstdlib>

#include "engine/render/Art.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"

namespace testenv {

uint32_t Frame::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Four bytes per pixel, row by row: at width 360, pixel (2, 1) starts at byte (360 + 2) * 4 =
    // 1448.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool Frame::SavePng(const std::string& path) const { return eng::Image::SavePng(path, rgba.data(), width, height); }

bool OpenOffscreen(int width, int height) {
    eng::GraphicsOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    return eng::Graphics::Open(o);
}

Frame CaptureFrame() {
    Frame f;
    eng::Graphics::CaptureNow(f.rgba, f.width, f.height);
    return f;
}

void UseTestSquares() {
    // Clearing first leaves the squares as the only recipes.
    eng::Art::Clear();
    eng::Art::AddRecipes(R"({
        "t_red": {"size": 100, "layers": [{"shape": "rect", "fill": "#ff0000"}]},
        "t_green": {"size": 100, "layers": [{"shape": "rect", "fill": "#00ff00"}]},
        "t_white": {"size": 100, "layers": [{"shape": "rect", "fill": "#ffffff"}]},
        "t_small": {"size": 40, "layers": [{"shape": "rect", "fill": "#ffffff"}]}
    })", "test");
}

bool Near(uint32_t a, uint32_t b, int tol) {
    // The shifts pick red, green and blue and skip alpha: 0xFF0000FF and 0xFA000000 differ by 5 in
    // red, which passes at a tolerance of 6.
    for (int shift : {24, 16, 8}) {
        int x = (a >> shift) & 255, y = (b >> shift) & 255;
        if (std::abs(x - y) > tol) return false;
    }
    return true;
}

}  // namespace testenv
