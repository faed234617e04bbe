#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng {

// The window's first drawn frame, kept in the art cache from the last start and put on the
// window as soon as it exists: the first frame drawn then puts down the same pixels over it.
// Kept under a key of what that frame is drawn from (the window's size and pixel format, the
// build, SDL's and SDL_ttf's versions, the packaged resources' files, the font files); the
// frame drawn is compared with what was shown, and one that differs is logged and kept anew.
// Off unless the art cache is on; only for a window whose own pixels are drawn into (the
// software renderer).
class FirstFrame {
public:
    // Starts stamping the resources and fonts on another thread (before the window opens).
    static void Prepare();
    // Puts the kept frame into the window's pixels (`surface`); true when one of its key was
    // there. The caller shows it.
    static bool Show(SDL_Surface* surface);
    // The first frame was drawn into `surface`: kept unless it is what was shown.
    static void Drawn(const SDL_Surface* surface);
    // Whether a frame was shown and not yet compared with the drawn one (for tests).
    static bool waiting();
    // What the key is made of besides the size and the build, for the window's pixel format
    // (for tests: a change of any input gives another text).
    static std::string Inputs(uint32_t format);
    // Forgets what was shown and prepared (tests).
    static void Reset();
};

}  // namespace eng
