/*
 * Runs the frame loop: callbacks sit in one list sorted by phase and order, and Step calls them in
 * turn after starting the frame's time. StepFrames and RunRealtime both drive Step, the latter
 * adding pacing and a quit notice at the end. A callback may change the list while it is walked,
 * so Step works from a copy of the ids, RemoveSystem just empties an entry, and emptied entries
 * are erased once a walk is over. End-of-frame work waits in its own queue, which
 * InstallCoreSystems drains from a Late system.
 */
#include "engine/core/App.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/NativeMessages.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/fx/Animated.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tween.h"

namespace eng {

App& App::Get() {
    static App app;
    return app;
}

int App::AddSystem(Phase phase, Callback cb, int order, std::string name) {
    int id = nextId_++;
    systems_.push_back({id, phase, order, std::move(name), cb ? std::make_unique<Callback>(std::move(cb)) : nullptr});
    // The sort is stable, so systems with equal phase and order run in the order they were added.
    std::stable_sort(systems_.begin(), systems_.end(), [](const System& a, const System& b) {
        if (a.phase != b.phase) return a.phase < b.phase;
        return a.order < b.order;
    });
    return id;
}

// A running callback may remove itself, and freeing it then would destroy the function being
// executed. During a step it is therefore parked in retired_; otherwise the reset frees it at
// once.
void App::Retire(std::unique_ptr<Callback>& cb) {
    if (!cb) return;
    if (stepping_ > 0) retired_.push_back(std::move(cb));
    cb.reset();
}

void App::RemoveSystem(int id) {
    for (auto& s : systems_)
        if (s.id == id) Retire(s.cb);
    dirty_ = true;
}

void App::RunAtEndOfFrame(Callback cb) { endOfFrame_.push_back(std::move(cb)); }

void App::Step(float dt) {
    Time::BeginFrame(dt);
    inFrame_ = true;
    // Systems added during the frame join from the next frame on. The ids are taken in a kept
    // buffer (a nested step takes its own), and a system is looked for where it stood.
    std::vector<int> nested;
    std::vector<int>& ids = stepping_++ == 0 ? stepIds_ : nested;
    ids.clear();
    for (auto& s : systems_) ids.push_back(s.id);
    for (size_t i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        // The id usually still stands at its old index. The search covers a list shifted by an
        // insertion, or by a nested step that erased entries.
        auto it = i < systems_.size() && systems_[i].id == id
                      ? systems_.begin() + static_cast<std::ptrdiff_t>(i)
                      : std::find_if(systems_.begin(), systems_.end(), [id](const System& s) { return s.id == id; });
        if (it == systems_.end() || !it->cb) continue;
        Callback& cb = *it->cb;  // stays alive until this step ends, even if removed meanwhile
        try {
            cb();
        } catch (const std::exception& e) {
            ReportException("App.Step " + NameOf(id), &e);
        } catch (...) {
            ReportException("App.Step " + NameOf(id), nullptr);
        }
    }
    if (--stepping_ == 0 && !retired_.empty()) {
        // Moved to a local first, so a callback's destructor that reaches back into the app does
        // not touch a vector being cleared.
        std::vector<std::unique_ptr<Callback>> retired = std::move(retired_);
        retired_.clear();
    }
    if (dirty_) {
        systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [](const System& s) { return !s.cb; }),
                       systems_.end());
        dirty_ = false;
    }
    inFrame_ = false;
}

std::string App::NameOf(int id) const {
    for (const System& s : systems_)
        if (s.id == id) return s.name;
    return "?";
}

void App::RunEndOfFrame() {
    // The queue is taken whole, so a callback queued by one of these waits for the next call
    // instead of extending this loop.
    auto eof = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& cb : eof) {
        try {
            cb();
        } catch (const std::exception& e) {
            ReportException("App.EndOfFrame", &e);
        }
    }
}

void App::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames && !quit_; ++i) Step(dt);
}

void App::RunRealtime() {
    using clock = std::chrono::steady_clock;
    auto seconds = [](double s) { return std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(s)); };
    // A burst of events (a moving pointer) steps at most this often.
    const auto minGap = seconds(1.0 / 240);
    auto last = clock::now();
    while (!quit_) {
        auto frameStart = clock::now();
        float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        // A long stall (debugger, window drag) must not jump the game by seconds.
        if (dt > 0.1f) dt = 0.1f;
        Step(dt);
        int fps = Time::targetFrameRate();
        if (fps <= 0) continue;
        const auto next = frameStart + seconds(1.0 / fps);
        // The wait is measured again on each pass, so an idle wait that returns early without an
        // event does not shorten the frame.
        for (auto now = clock::now(); now < next && !quit_; now = clock::now()) {
            const double left = std::chrono::duration<double>(next - now).count();
            bool woken = false;
            if (idleWait_) {
                woken = idleWait_(left);
            } else {
                std::this_thread::sleep_for(next - now);
            }
            if (woken) {
                // At 60 fps the next step is due after about 16.7 ms; an event at 1 ms brings it
                // forward to about 4.2 ms, not to 1 ms.
                if (auto soonest = frameStart + minGap; clock::now() < soonest) std::this_thread::sleep_until(soonest);
                break;
            }
        }
    }
    NotifyQuit();
}

void App::NotifyPause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (onPause_) {
        try { onPause_(paused); } catch (const std::exception& e) { ReportException("App.Pause", &e); }
    }
}

void App::NotifyQuit() {
    if (onQuit_) {
        // Moved out before the call, so a second notice, even from inside the handler, finds
        // nothing to run.
        auto cb = std::move(onQuit_);
        onQuit_ = nullptr;
        try { cb(); } catch (const std::exception& e) { ReportException("App.Quit", &e); }
    }
}

// nextId_ keeps counting, so an id from before the reset cannot match a system added later.
void App::Reset() {
    for (auto& s : systems_) Retire(s.cb);
    systems_.clear();
    endOfFrame_.clear();
    quit_ = paused_ = false;
    onPause_ = nullptr;
    onQuit_ = nullptr;
    idleWait_ = nullptr;
}

void InstallCoreSystems() {
    App& app = App::Get();
    app.AddSystem(Phase::Messages, [] { NativeMessages::Deliver(); }, 0, "native-messages");
    app.AddSystem(Phase::Routines, [] { Routines::Update(); }, 0, "routines");
    app.AddSystem(Phase::Animate, [] { Tweens::Update(); }, 0, "tweens");
    app.AddSystem(Phase::Animate, [] { Animated::UpdateAll(); }, 10, "skeletons-particles-trails");
    app.AddSystem(Phase::Animate, [] { ParticleEffects::Update(); }, 20, "effect-pools");
    // The orders matter: end-of-frame callbacks come before the destroy flush, and a second flush
    // follows the scene loads so their destroys need not wait a frame.
    app.AddSystem(Phase::Late, [] { App::Get().RunEndOfFrame(); }, 50, "end-of-frame");
    app.AddSystem(Phase::Late, [] { Node::FlushDestroyed(); }, 100, "destroy");
    app.AddSystem(Phase::Late, [] { SceneManager::ProcessLoads(); }, 200, "scenes");
    app.AddSystem(Phase::Late, [] { Node::FlushDestroyed(); }, 300, "destroy-after-load");
}

}  // namespace eng
