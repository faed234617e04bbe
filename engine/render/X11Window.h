#pragma once

struct SDL_Window;

namespace eng {

// The size the X server gives a window, which can differ from SDL's own record: without a
// window manager nobody applies a full-screen request, yet SDL records the display's size.
// False when the window is not an X11 window or the game was built without X11.
bool X11WindowSize(SDL_Window* window, int& width, int& height);

}  // namespace eng
