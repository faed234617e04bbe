#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class DrawList;
struct FrameCacheStats;

struct GraphicsOptions {
    // Offscreen: the "offscreen" video driver unless SDL_VIDEODRIVER says otherwise (dummy works
    // too), and the software renderer; no display needed.
    bool headless = false;
    // Output size in pixels; 0 picks the default: about 450x800 in a window (never larger than
    // the screen), 720x1280 headless.
    int width = 0, height = 0;
    std::string title = "Bubble Pop";
    bool vsync = true;
};

// The window and its SDL renderer. Open() also adds the frame systems: Input phase (poll
// window and input events) and Render phase (draw the scenes, present). The 720x1280 design area
// is letterboxed into the window (Screen in Camera.h). Window close quits the app; minimising
// or losing focus pauses it (App::NotifyPause); F11 toggles full screen (where no window
// manager applies SDL's request, as on a bare X server, a borderless window covers the display).
class Graphics {
public:
    static bool Open(const GraphicsOptions& options);
    static void Close();
    static bool isOpen();

    // Draws the scenes and presents (the Render phase calls it).
    static void RenderFrame();
    // Reads back the next presented frame (kept until taken).
    static void RequestCapture();
    static bool TakeCapture(std::vector<uint8_t>& rgba, int& width, int& height);
    // Draws the scenes now and reads the pixels back without presenting (tests, tools).
    static bool CaptureNow(std::vector<uint8_t>& rgba, int& width, int& height);
    static bool SaveScreenshot(const std::string& pngPath);

    static void SetFullscreen(bool on);
    static bool fullscreen();
    static void SetWindowSize(int width, int height);
    // Colour of the bars around the design area.
    static void SetBarColor(Color c);

    // The last drawn frame's sorted draw list and batch count (tests, benchmarks, debug overlay).
    static const DrawList& lastFrame();
    static int lastBatchCount();
    // Frames drawn since the renderer opened (a frame whose scene did not change draws none),
    // and how the last one was drawn (FrameCache::Stats).
    static int64_t drawnFrames();
    static const FrameCacheStats& lastDraw();
    // "gpu" or "software", and the GL driver's name seen when choosing ("" for none).
    static const char* rendererKind();
    static const std::string& glDriver();

    // Renderer side, for textures: the SDL_Renderer* and its generation (0 when closed).
    static void* sdlRenderer();
    static uint64_t generation();
    // Polls window and input events (the Input phase calls it).
    static void PollEvents();
};

}  // namespace eng
