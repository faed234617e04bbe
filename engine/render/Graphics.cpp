#include "engine/render/Graphics.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Redraw.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/render/FirstFrame.h"
#include "engine/render/FrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/RendererChoice.h"
#include "engine/render/SoftGeometry.h"
#include "engine/render/X11Window.h"

namespace eng {

namespace {
struct State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless without a usable video driver
    uint64_t generation = 0;
    uint64_t nextGeneration = 1;
    int pollSystem = 0, renderSystem = 0;
    // SDL's pump left out while the window is quiet (PollEvents).
    int quietSteps = 0, pumpsLeftOut = 0;
    bool waitedQuietly = false;
    bool offscreen = false;  // SDL's offscreen driver: no event comes from outside SDL's queue
    bool fullscreen = false;
    // Full screen by a borderless window over the display (where nobody applies SDL's request),
    // and the windowed place to go back to.
    bool covering = false;
    SDL_Rect windowed{};
    Color bar{0.02f, 0.02f, 0.04f, 1};
    DrawList list;
    FrameCache cache;
    std::vector<PixelRect> damage;
    RendererKind kind = RendererKind::Software;
    std::string glRenderer;
    int batches = 0;
    int64_t drawn = 0;
    bool captureRequested = false, captured = false;
    std::vector<uint8_t> capture;
    int captureW = 0, captureH = 0;
    bool hookRegistered = false;
};

State& S() {
    static State s;
    if (!s.hookRegistered) {
        s.hookRegistered = true;
        RegisterResetHook([] { Graphics::Close(); });
    }
    return s;
}

void UpdateOutputSize() {
    State& s = S();
    int w = 0, h = 0;
    if (s.renderer && SDL_GetRendererOutputSize(s.renderer, &w, &h) == 0 && w > 0 && h > 0) Screen::SetOutputSize(w, h);
}

// Window coordinates (points) to output pixels, for high-density displays.
Vec2 WindowToScreen(int x, int y) {
    State& s = S();
    if (!s.window) return {float(x), float(y)};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    float kx = ww > 0 ? Screen::width() / float(ww) : 1.0f, ky = wh > 0 ? Screen::height() / float(wh) : 1.0f;
    return {x * kx, y * ky};
}

Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return Key::None;
    }
}

void PushPointer(InputEvent::Type type, int windowX, int windowY, MouseButton button = MouseButton::Left) {
    InputEvent ie;
    ie.type = type;
    ie.button = button;
    ie.position = Screen::ScreenToDesign(WindowToScreen(windowX, windowY));
    Input::Push(ie);
}

MouseButton MapButton(uint8_t b) {
    return b == SDL_BUTTON_MIDDLE ? MouseButton::Middle : b == SDL_BUTTON_RIGHT ? MouseButton::Right : MouseButton::Left;
}

void DefaultWindowSize(int& w, int& h) {
    w = 450;
    h = 800;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the title bar; keep the portrait aspect.
        float k = std::min({1.0f, (usable.h - 40) / float(h), usable.w / float(w)});
        if (k > 0.1f) {
            w = int(w * k);
            h = int(h * k);
        }
    }
}

void FillRect(SDL_Renderer* r, Color c, float x, float y, float w, float h) {
    if (w <= 0 || h <= 0) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), 255);
    SDL_FRect fr{x, y, w, h};
    SDL_RenderFillRectF(r, &fr);
}

// The pixels the software renderer draws into (they stay between frames), or null.
SDL_Surface* SoftwareTarget() {
    State& s = S();
    if (!SoftGeometry::IsSoftware(s.renderer)) return nullptr;
    if (s.surface) return s.surface;
    return s.window ? SDL_GetWindowSurface(s.window) : nullptr;
}

uint64_t Hash(uint64_t h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

bool ReadBack(std::vector<uint8_t>& rgba, int& w, int& h);

// Draws the scenes into the back buffer; false when the picture is the one drawn last.
bool DrawScene() {
    State& s = S();
    SDL_Renderer* r = s.renderer;
    UpdateOutputSize();
    const Letterbox& lb = Screen::letterbox();
    const Rect vp = lb.viewport();
    Camera* main = Camera::Main();
    const Color background = main ? main->backgroundColor.value() : Camera::kDefaultBackground;
    FrameCache::Frame f;
    f.renderer = r;
    f.generation = s.generation;
    f.target = SoftwareTarget();
    f.underlay = [&] {
        FillRect(r, s.bar, 0, 0, float(lb.outputWidth), float(lb.outputHeight));
        FillRect(r, background, vp.x, vp.y, vp.w, vp.h);
    };
    // Whatever overhangs the design area is covered by the bars.
    f.overlay = [&] {
        FillRect(r, s.bar, 0, 0, vp.x, float(lb.outputHeight));
        FillRect(r, s.bar, vp.xMax(), 0, lb.outputWidth - vp.xMax(), float(lb.outputHeight));
        FillRect(r, s.bar, vp.x, 0, vp.w, vp.y);
        FillRect(r, s.bar, vp.x, vp.yMax(), vp.w, lb.outputHeight - vp.yMax());
    };
    uint64_t key = 1469598103934665603ull;
    for (float v : {s.bar.r, s.bar.g, s.bar.b, background.r, background.g, background.b, vp.x, vp.y, vp.w, vp.h})
        key = Hash(key, v);
    f.key = key ^ s.generation;
    CollectFrame(s.list, s.cache.last());  // the list the cache took last time
    const bool drawn = s.cache.Draw(f, s.list, s.damage);
    if (drawn) s.batches = static_cast<int>(s.cache.stats().commands);
    const FrameCacheStats& drawnHow = s.cache.stats();
    if (drawn && (!drawnHow.whole || drawnHow.putBack) && Settings::GetBool("RedrawCheck", false)) {
        // Checking runs (tests, tools): a partial frame, or one drawn whole over what was put
        // back only where no opaque cover lies, must be the whole frame's pixels.
        std::vector<uint8_t> part, whole;
        int w = 0, h = 0;
        ReadBack(part, w, h);
        s.cache.DrawLastWhole(f);
        ReadBack(whole, w, h);
        if (part != whole) {
            size_t differ = 0;
            for (size_t i = 0; i < part.size() && i < whole.size(); i += 4)
                differ += std::memcmp(&part[i], &whole[i], 4) != 0;
            Log::Error("Graphics.RedrawCheck failed, frame " + std::to_string(Time::frameCount()) + " differs from a whole redraw in " +
                       std::to_string(differ) + " pixels");
        }
        s.damage.clear();
    }
    return drawn;
}

// Shows the drawn frame: the whole of it, or on the software renderer only the areas redrawn.
void Present() {
    State& s = S();
    if (s.window && !s.damage.empty() && SoftwareTarget()) {
        SDL_RenderFlush(s.renderer);
        std::vector<SDL_Rect> rects;
        rects.reserve(s.damage.size());
        for (const PixelRect& d : s.damage) rects.push_back({d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0});
        SDL_UpdateWindowSurfaceRects(s.window, rects.data(), static_cast<int>(rects.size()));
        return;
    }
    SDL_RenderPresent(s.renderer);
}

// The GL_RENDERER text of the window's OpenGL driver, empty when there is none.
std::string ProbeGlRenderer(SDL_Window* window) {
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    std::string out = name ? reinterpret_cast<const char*>(name) : "";
    SDL_GL_DeleteContext(gl);
    return out;
}

// SDL's OpenGL renderer on the window made for it (no other GL flavour, which would remake it).
SDL_Renderer* CreateGlRenderer(SDL_Window* window, bool vsync) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, "opengl") == 0)
            return SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    }
    return nullptr;
}

bool ReadBack(std::vector<uint8_t>& rgba, int& w, int& h) {
    State& s = S();
    if (SDL_GetRendererOutputSize(s.renderer, &w, &h) != 0) return false;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        Log::Error(std::string("Graphics.Capture failed, ") + SDL_GetError());
        return false;
    }
    return true;
}
}  // namespace

namespace {
// Without a session bus (a bare X server: no address given, none at $XDG_RUNTIME_DIR/bus), the
// D-Bus library forks dbus-launch to start one as SDL looks for an input method, and waits for
// it: a bus started for this game alone holds no input method and no screen saver. While the
// video starts, D-Bus is given an address that cannot connect; the environment is put back after.
class NoSessionBusLaunch {
public:
    NoSessionBusLaunch() {
        if (std::getenv(kAddress)) return;
        std::error_code ec;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec)) return;
        set_ = setenv(kAddress, "unix:path=/dev/null", 1) == 0;
    }
    ~NoSessionBusLaunch() {
        if (set_) unsetenv(kAddress);
    }
    NoSessionBusLaunch(const NoSessionBusLaunch&) = delete;
    NoSessionBusLaunch& operator=(const NoSessionBusLaunch&) = delete;

private:
    static constexpr const char* kAddress = "DBUS_SESSION_BUS_ADDRESS";
    bool set_ = false;
};
}  // namespace

bool Graphics::Open(const GraphicsOptions& o) {
    State& s = S();
    if (s.renderer) return true;
    if (o.headless) {
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The window's own pixels, not a GL texture behind them: no GL driver is loaded.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    bool video = SDL_WasInit(SDL_INIT_VIDEO);
    if (!video) {
        NoSessionBusLaunch noBusLaunch;
        video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    int w = o.width, h = o.height;
    if (w <= 0 || h <= 0) {
        if (o.headless) { w = int(kDesignWidth); h = int(kDesignHeight); }
        else if (video) DefaultWindowSize(w, h);
        else { w = 450; h = 800; }
    }
    if (video) {
        // The window is made once, already fit for what will draw it: an OpenGL window only
        // where a GPU may be there (SDL would otherwise make the window again for GL).
        const RendererSetting setting = ParseRendererSetting(Settings::GetString("Renderer", "auto"));
        const bool mayUseGpu = !o.headless && setting != RendererSetting::Software &&
                               (setting == RendererSetting::Gpu || HasGpuDevice());
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.headless ? SDL_WINDOW_HIDDEN : 0) |
                       (mayUseGpu ? SDL_WINDOW_OPENGL : 0);
        s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (s.window) {
            s.glRenderer = mayUseGpu ? ProbeGlRenderer(s.window) : std::string();
            s.kind = o.headless ? RendererKind::Software : ChooseRenderer(setting, s.glRenderer);
            if (s.kind == RendererKind::Gpu) s.renderer = CreateGlRenderer(s.window, o.vsync);
            if (!s.renderer) {
                // The window's own pixels (X11 shared memory), not a GL texture behind them.
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
                s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
                s.kind = RendererKind::Software;
            }
            if (!s.renderer) {
                SDL_DestroyWindow(s.window);
                s.window = nullptr;
            } else if (!o.headless) {
                Log::Info(std::string("Graphics.Open: ") + ToString(s.kind) + " renderer, GL driver \"" +
                          (s.glRenderer.empty() ? std::string("none") : s.glRenderer) + "\"");
                // The last start's first frame, while this one's is built and drawn.
                if (s.kind == RendererKind::Software)
                    if (SDL_Surface* pixels = SDL_GetWindowSurface(s.window); FirstFrame::Show(pixels))
                        SDL_UpdateWindowSurface(s.window);
            }
        }
    }
    if (!s.renderer && o.headless) {
        // No usable video driver: draw into a plain surface.
        s.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (s.surface) s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    }
    if (!s.renderer) {
        Log::Error(std::string("Graphics.Open failed, ") + SDL_GetError());
        if (s.surface) { SDL_FreeSurface(s.surface); s.surface = nullptr; }
        return false;
    }
    s.generation = s.nextGeneration++;
    s.drawn = 0;
    const char* driver = s.window ? SDL_GetCurrentVideoDriver() : nullptr;
    s.offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    UpdateOutputSize();
    Input::Install();
    App& app = App::Get();
    s.pollSystem = app.AddSystem(Phase::Input, [] { Graphics::PollEvents(); }, -100, "window-events");
    s.renderSystem = app.AddSystem(Phase::Render, [] { Graphics::RenderFrame(); }, 0, "render");
    // Between steps the loop sleeps on the window's events, so a tap or a key is stepped at once.
    app.SetIdleWait([](double seconds) {
        if (const int x = X11WaitForEvent(S().window, seconds); x >= 0) {
            S().waitedQuietly = x == 0;
            return x == 1;
        }
        const int ms = static_cast<int>(seconds * 1000.0);
        if (ms < 1) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            return false;
        }
        return SDL_WaitEventTimeout(nullptr, ms) == 1;
    });
    return true;
}

void Graphics::Close() {
    State& s = S();
    if (!s.renderer) return;
    App& app = App::Get();
    if (s.pollSystem) app.RemoveSystem(s.pollSystem);
    if (s.renderSystem) app.RemoveSystem(s.renderSystem);
    app.SetIdleWait(nullptr);
    s.pollSystem = s.renderSystem = 0;
    s.quietSteps = s.pumpsLeftOut = 0;
    s.waitedQuietly = false;
    s.list.Clear();
    s.cache.Invalidate();
    s.damage.clear();
    SDL_DestroyRenderer(s.renderer);  // frees every texture made on it
    s.renderer = nullptr;
    s.generation = 0;
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    if (s.surface) SDL_FreeSurface(s.surface);
    s.surface = nullptr;
    s.fullscreen = s.covering = false;
    s.captureRequested = s.captured = false;
    s.capture.clear();
    Screen::SetOutputSize(int(kDesignWidth), int(kDesignHeight));
}

bool Graphics::isOpen() { return S().renderer != nullptr; }
void* Graphics::sdlRenderer() { return S().renderer; }
uint64_t Graphics::generation() { return S().renderer ? S().generation : 0; }
const DrawList& Graphics::lastFrame() { return S().cache.last(); }
int Graphics::lastBatchCount() { return S().batches; }
void Graphics::SetBarColor(Color c) { S().bar = c; }

void Graphics::RenderFrame() {
    State& s = S();
    if (!s.renderer) return;
    // Nothing changed since the last drawn frame: the window still shows it.
    if (!Redraw::pending() && !s.captureRequested) return;
    Redraw::Clear();
    // A GL back buffer does not keep the last frame: a read-back needs it drawn again.
    if (s.captureRequested && !SoftwareTarget()) s.cache.Invalidate();
    const bool drawn = DrawScene();
    if (s.captureRequested) {
        s.captureRequested = false;
        s.captured = ReadBack(s.capture, s.captureW, s.captureH);
    }
    if (drawn) {
        ++s.drawn;
        Present();
        // Kept for the next start's window, unless it is the frame shown already.
        if (s.drawn == 1 && s.window) FirstFrame::Drawn(SoftwareTarget());
    }
}

int64_t Graphics::drawnFrames() { return S().drawn; }
const FrameCacheStats& Graphics::lastDraw() { return S().cache.stats(); }
const char* Graphics::rendererKind() { return ToString(S().kind); }
const std::string& Graphics::glDriver() { return S().glRenderer; }

void Graphics::RequestCapture() { S().captureRequested = true; }

bool Graphics::TakeCapture(std::vector<uint8_t>& rgba, int& w, int& h) {
    State& s = S();
    if (!s.captured) return false;
    rgba = std::move(s.capture);
    w = s.captureW;
    h = s.captureH;
    s.captured = false;
    s.capture.clear();
    return true;
}

bool Graphics::CaptureNow(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!S().renderer) return false;
    if (!SoftwareTarget()) S().cache.Invalidate();
    DrawScene();
    return ReadBack(rgba, w, h);
}

bool Graphics::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!TakeCapture(px, w, h) && !CaptureNow(px, w, h)) {
        Log::Error("Graphics.SaveScreenshot failed, no renderer for " + path);
        return false;
    }
    return Image::SavePng(path, px.data(), w, h);
}

namespace {
// True unless the window system knows the window at another size than SDL does.
bool WindowIsAsSdlThinks() {
    State& s = S();
    int realW = 0, realH = 0, w = 0, h = 0;
    if (!X11WindowSize(s.window, realW, realH)) return true;
    SDL_GetWindowSize(s.window, &w, &h);
    return realW == w && realH == h;
}

void CoverDisplay() {
    State& s = S();
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(s.window);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
    SDL_SetWindowBordered(s.window, SDL_FALSE);
    SDL_SetWindowPosition(s.window, bounds.x, bounds.y);
    SDL_SetWindowSize(s.window, bounds.w, bounds.h);
    s.covering = s.fullscreen = true;
}

void Uncover() {
    State& s = S();
    SDL_SetWindowBordered(s.window, SDL_TRUE);
    SDL_SetWindowSize(s.window, s.windowed.w, s.windowed.h);
    SDL_SetWindowPosition(s.window, s.windowed.x, s.windowed.y);
    s.covering = s.fullscreen = false;
}
}  // namespace

void Graphics::SetFullscreen(bool on) {
    State& s = S();
    if (!s.window || s.fullscreen == on) return;
    if (s.covering) {
        Uncover();
    } else {
        if (on) {
            SDL_GetWindowPosition(s.window, &s.windowed.x, &s.windowed.y);
            SDL_GetWindowSize(s.window, &s.windowed.w, &s.windowed.h);
        }
        if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) s.fullscreen = on;
        // On X11 without a window manager nobody applies the request, yet SDL records the
        // display's size and would draw a full-screen frame into the old window until a resize.
        // Follow the real window: take the request back and cover the display ourselves.
        if (on && s.fullscreen && !WindowIsAsSdlThinks()) {
            SDL_SetWindowFullscreen(s.window, 0);
            s.fullscreen = false;
            CoverDisplay();
        }
    }
    UpdateOutputSize();
}

bool Graphics::fullscreen() { return S().fullscreen; }

void Graphics::SetWindowSize(int w, int h) {
    State& s = S();
    if (s.window) SDL_SetWindowSize(s.window, w, h);
    UpdateOutputSize();
}

void Graphics::PollEvents() {
    State& s = S();
    if (!s.renderer) return;
    // SDL's pump reads the X socket several times and goes through its own state in every step.
    // While the connection brings nothing it is left out (after a wait that timed out, nothing
    // came on the socket), yet kept in every step for a second after an event (an input
    // method's text comes over a connection of its own) and in every quarter of a second (SDL's
    // own timers: the screen saver kept off, a signal turned into a quit).
    constexpr int kQuietSteps = 60, kPumpEvery = 15;
    const bool waitedQuietly = std::exchange(s.waitedQuietly, false);
    // Offscreen, every event is one SDL already holds (posted or pushed), so its queue tells.
    const auto hasInput = [&] {
        return s.offscreen ? (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ? 1 : 0) : X11HasInput(s.window, !waitedQuietly);
    };
    if (s.quietSteps >= kQuietSteps && ++s.pumpsLeftOut < kPumpEvery && hasInput() == 0) return;
    s.pumpsLeftOut = 0;
    bool any = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        any = true;
        switch (e.type) {
            case SDL_QUIT: App::Get().RequestQuit(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: App::Get().RequestQuit(); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateOutputSize();
                        s.cache.Invalidate();
                        Redraw::Mark();
                        break;
                    // The window's pixels may be gone (shown again, uncovered).
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                        s.cache.Invalidate();
                        Redraw::Mark();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST: App::Get().NotifyPause(true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                        s.cache.Invalidate();
                        Redraw::Mark();
                        App::Get().NotifyPause(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: App::Get().NotifyPause(false); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!s.fullscreen);
                if (e.key.repeat) break;
                // Ctrl+V types the clipboard's text, as the desktop's own fields do (a pasted record).
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) &&
                    SDL_HasClipboardText()) {
                    if (char* clip = SDL_GetClipboardText()) {
                        InputEvent paste;
                        paste.type = InputEvent::Type::Text;
                        paste.text = clip;
                        SDL_free(clip);
                        if (!paste.text.empty()) Input::Push(paste);
                    }
                    break;
                }
                InputEvent ie;
                ie.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                ie.key = MapKey(e.key.keysym.sym);
                if (ie.key != Key::None) Input::Push(ie);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                PushPointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                            e.button.x, e.button.y, MapButton(e.button.button));
                break;
            case SDL_MOUSEMOTION: PushPointer(InputEvent::Type::PointerMove, e.motion.x, e.motion.y); break;
            case SDL_MOUSEWHEEL: {
                InputEvent ie;
                ie.type = InputEvent::Type::Wheel;
                ie.wheel = e.wheel.preciseY;
                ie.position = Input::mousePosition();
                Input::Push(ie);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent ie;
                ie.type = InputEvent::Type::Text;
                ie.text = e.text.text;
                Input::Push(ie);
                break;
            }
            default: break;
        }
    }
    s.quietSteps = any ? 0 : std::min(s.quietSteps + 1, kQuietSteps);
}

}  // namespace eng
