#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testenv {

// A frame read back from the offscreen renderer (RGBA, rows from the top).
struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // 0xRRGGBBAA of a pixel in screen pixels (origin top-left); 0 outside.
    uint32_t At(int x, int y) const;
    bool SavePng(const std::string& path) const;
};

// Opens the offscreen window and software renderer (SDL_VIDEODRIVER=offscreen) at a size.
bool OpenOffscreen(int width = 360, int height = 640);
// Draws the current scenes now and reads the pixels back.
Frame CaptureFrame();

// Replaces the art with plain test squares: "t_red", "t_green", "t_white" (one world unit) and
// "t_small" (white, 0.4 units).
void UseTestSquares();

// True when two colours differ by at most `tolerance` per channel (alpha ignored).
bool Near(uint32_t rgba, uint32_t expected, int tolerance = 6);

}  // namespace testenv
