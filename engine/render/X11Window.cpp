#include "engine/render/X11Window.h"

#ifdef BG_HAVE_X11
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#endif

namespace eng {

#if defined(BG_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {
// The window's X11 side; false when it has none.
bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    if (!window) return false;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// Asked of SDL once a window (told apart by its number as well, a new window may take an old
// one's address): the answer does not change, and where there is none SDL formats an error.
Display* X11Display(SDL_Window* window) {
    static SDL_Window* asked = nullptr;
    static Uint32 askedId = 0;
    static Display* display = nullptr;
    const Uint32 id = window ? SDL_GetWindowID(window) : 0;
    if (window != asked || id != askedId) {
        SDL_SysWMinfo info;
        display = X11Info(window, info) ? info.info.x11.display : nullptr;
        asked = window;
        askedId = id;
    }
    return display;
}

// Events read and not yet taken: SDL's queue (a window event SDL posted during the step) and Xlib's.
bool Queued(Display* display) {
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XEventsQueued(display, QueuedAlready) > 0;
}
}  // namespace
#endif

bool X11WindowSize(SDL_Window* window, int& width, int& height) {
#if defined(BG_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

int X11WaitForEvent(SDL_Window* window, double seconds) {
#if defined(BG_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    Display* display = X11Display(window);
    if (!display) return -1;
    // The step's requests reach the server before the sleep; the flush also reads what came
    // (events read along with a sync's reply sit in xcb's queue and would not make the socket
    // readable), so the queues below hold every event already there.
    XFlush(display);
    if (Queued(display)) return 1;
    if (!(seconds > 0)) return 0;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    const double whole = std::floor(seconds);
    timespec left{static_cast<time_t>(whole), std::min(static_cast<long>((seconds - whole) * 1e9), 999999999L)};
    const int r = ppoll(&fd, 1, &left, nullptr);
    if (r > 0) return 1;
    // A signal (an interrupt asking to quit): step, and SDL's pump turns it into a quit.
    if (r < 0 && errno == EINTR) return 1;
    return r < 0 ? -1 : 0;
#else
    (void)window;
    (void)seconds;
    return -1;
#endif
}

int X11HasInput(SDL_Window* window, bool askSocket) {
#if defined(BG_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    Display* display = X11Display(window);
    if (!display) return -1;
    if (Queued(display)) return 1;
    if (!askSocket) return 0;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    return poll(&fd, 1, 0) != 0 ? 1 : 0;  // an error too: let SDL's pump meet it
#else
    (void)window;
    (void)askSocket;
    return -1;
#endif
}

}  // namespace eng
