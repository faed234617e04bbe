#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// The phases of one frame, run in this order.
enum class Phase {
    Input,     // poll window and input events
    Messages,  // deliver queued native and ad messages
    Tick,      // the game's tick walk
    Routines,  // resume routines whose wait is over
    Animate,   // tweens, particles, skeletons
    Late,      // end-of-frame work, deferred destroys, queued scene loads
    Render,    // draw (skipped when nothing renders)
};

// The frame loop. Engine systems and the game add callbacks to phases; a real-time runner
// paces frames to the target rate, the headless stepper runs frames with a given delta.
class App {
public:
    using Callback = std::function<void()>;

    static App& Get();

    // Adds a callback to a phase; lower order runs first within the phase. Returns an id.
    int AddSystem(Phase phase, Callback cb, int order = 0, std::string name = {});
    void RemoveSystem(int id);
    // Runs once at the end of the current frame's late phase.
    void RunAtEndOfFrame(Callback cb);
    void RunEndOfFrame();

    // One frame with the given unscaled delta, no pacing.
    void Step(float dt);
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    // Real time until a quit is requested: a step every 1/Time::targetFrameRate seconds, and
    // between steps the loop sleeps until the next one or until an input event arrives, which
    // is stepped at once (a frame may draw nothing, see Redraw.h).
    void RunRealtime();
    // How the loop waits between steps: up to `seconds`, true when woken by an event (the
    // window installs one that wakes on its events; without it the loop just sleeps).
    using IdleWait = std::function<bool(double seconds)>;
    void SetIdleWait(IdleWait wait) { idleWait_ = std::move(wait); }

    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    void ClearQuit() { quit_ = false; }

    // Application hooks: window minimised or focus lost (paused true) and regained; quit.
    void SetPauseHandler(std::function<void(bool paused)> h) { onPause_ = std::move(h); }
    void SetQuitHandler(Callback h) { onQuit_ = std::move(h); }
    void NotifyPause(bool paused);
    void NotifyQuit();
    bool paused() const { return paused_; }

    bool headless() const { return headless_; }
    void setHeadless(bool h) { headless_ = h; }
    bool inFrame() const { return inFrame_; }

    // Tests only: drop every system and state.
    void Reset();

private:
    struct System {
        int id;
        Phase phase;
        int order;
        std::string name;
        // On the heap: a system may remove itself or add others (the list moves) while it runs.
        std::unique_ptr<Callback> cb;
    };
    void Retire(std::unique_ptr<Callback>& cb);
    std::string NameOf(int id) const;
    std::vector<System> systems_;
    std::vector<int> stepIds_;  // the ids a step runs, kept between steps
    int stepping_ = 0;          // steps running (a system may step the app)
    // Systems removed while a step ran, freed as the outermost step ends.
    std::vector<std::unique_ptr<Callback>> retired_;
    std::vector<Callback> endOfFrame_;
    int nextId_ = 1;
    bool quit_ = false, paused_ = false, headless_ = true, inFrame_ = false, dirty_ = false;
    std::function<void(bool)> onPause_;
    Callback onQuit_;
    IdleWait idleWait_;
};

// Installs the engine's own systems (routines, destroys, scene loads) once.
void InstallCoreSystems();

}  // namespace eng
