#pragma once

struct SDL_Window;

namespace eng {

// The size the X server gives a window, which can differ from SDL's own record: without a
// window manager nobody applies a full-screen request, yet SDL records the display's size.
// False when the window is not an X11 window or the game was built without X11.
bool X11WindowSize(SDL_Window* window, int& width, int& height);

// Sleeps up to `seconds` on the window's X connection: 1 when there is something to step for
// (an event in SDL's or Xlib's queue, bytes from the X server, a signal), 0 when the time is
// up, -1 when the window is not an X11 window (the caller waits its own way). The step's
// requests are flushed first. One poll to the nanosecond, where SDL_WaitEventTimeout pumps,
// reads the socket several times and rounds to milliseconds.
int X11WaitForEvent(SDL_Window* window, double seconds);

// Whether the window's X connection has brought something SDL's pump would read: 1 when an
// event waits in SDL's or Xlib's queue (or, when `askSocket`, on the socket: one poll), 0 when
// not, -1 when the window is not an X11 window.
int X11HasInput(SDL_Window* window, bool askSocket);

}  // namespace eng
