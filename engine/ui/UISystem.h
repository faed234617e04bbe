#pragma once
// The UI toolkit's frame hooks and small shared pieces.
//
// Frame order of the toolkit (installed on first use, again after an engine reset):
//   Input phase   - pointer and key events are dispatched as the input device applies them
//                   (EventSystem, through Input::AddListener), after a layout flush;
//   Late phase    - UI ticks (scroll inertia, caret blink, ...), then the layout flush;
//   Render phase  - one more layout flush before the frame is collected.
// Layout is lazy: nothing is recomputed in a frame where no rect, layout group or canvas
// changed (see RectTransform.h).
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace eng::ui {

template <class T>
class FieldSet;

class UISystem {
public:
    // Adds the toolkit's frame systems (idempotent; again after an engine reset).
    static void Install();
    // Runs the pending layout work now (rects, layout groups, root canvases).
    static void FlushLayout();
    // Bumped whenever a canvas, canvas group, mask or raycaster appears, disappears or is
    // switched: graphics re-read their ancestry lazily after a bump.
    static uint64_t ancestryEpoch();
    static void BumpAncestry();

private:
    static void RunTicks();
};

// A component the toolkit ticks once a frame (Late phase) while it is active and enabled and
// has asked for ticks. Subclasses that override OnEnable/OnDisable call these first.
class UIBehaviour : public Component {
public:
    ~UIBehaviour() override;

protected:
    // One Late-phase tick; dt is the unscaled frame delta.
    virtual void LateTick(float dt) {}
    void SetTicking(bool on);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UISystem;
    friend struct UIState;
    void Join();
    void Leave();
    bool wantsTick_ = false;
    int tickSlot_ = -1;
};

// A list of callbacks (a button's click, a slider's value change). Listeners may add or remove
// listeners, or destroy the sender, while it is invoked; an exception in one is logged and the
// others still run.
template <class... A>
class Event {
public:
    using Fn = std::function<void(A...)>;
    int AddListener(Fn f) {
        int id = next_++;
        fns_.emplace_back(id, std::move(f));
        return id;
    }
    void RemoveListener(int id) {
        for (auto it = fns_.begin(); it != fns_.end(); ++it)
            if (it->first == id) { fns_.erase(it); return; }
    }
    void RemoveAllListeners() { fns_.clear(); }
    size_t listenerCount() const { return fns_.size(); }
    void Invoke(A... args) {
        if (fns_.empty()) return;
        auto copy = fns_;
        for (auto& [id, f] : copy) {
            try {
                if (f) f(args...);
            } catch (const std::exception& e) {
                ReportException("ui.Event", &e);
            }
        }
    }

private:
    std::vector<std::pair<int, Fn>> fns_;
    int next_ = 1;
};

}  // namespace eng::ui
