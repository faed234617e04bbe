/*
 * Runs the per-frame walk over the registered IUpdatable objects. Adding and removing only queue a
 * change, and the queue is applied after the last callback of a walk, so the tick lists keep their
 * size while callbacks run. A removal still works at once, because the walk looks into the queue
 * before each call, and an object being destroyed is nulled in the lists directly.
 */
#include "core/ProcessCtrl.h"

#include <algorithm>
#include <exception>

#include "core/ZLog.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Routine.h"

namespace {
// Exists for its initializer, which registers the hook at program start.
const bool kResetRegistered = [] {
    eng::RegisterResetHook([] { ProcessCtrl::Instance = nullptr; });
    return true;
}();
}  // namespace

ProcessCtrl::~ProcessCtrl() { _shutdown(); }

void ProcessCtrl::OnAttach() {
    if (Instance && Instance != this) {
        ZLog::Error("ProcessCtrl.Start failed, a boot object already exists");
        return;
    }
    Instance = this;
    node()->SetSurviveScene(true);
    ZLog::InstallEngineListener();
    _tickLists.assign(kPriorityCount, {});
    _systemId = eng::App::Get().AddSystem(eng::Phase::Tick, [this] { _update(); }, 0, "ProcessCtrl");
}

void ProcessCtrl::OnDestroy() { _shutdown(); }

void ProcessCtrl::_shutdown() {
    // Reached from both OnDestroy and the destructor: the first call clears Instance, so the
    // second stops here. A refused second boot object stops here too and leaves the live one
    // running.
    if (Instance != this) return;
    Instance = nullptr;
    if (_systemId) eng::App::Get().RemoveSystem(_systemId);
    _systemId = 0;
}

void ProcessCtrl::AddUpdate(IUpdatable* obj, int priority) {
    if (!obj) return;
    // Clamping also keeps an add from looking like a removal, which is queued as -1: priority -1
    // goes to list 0, and 9 to list 4.
    _pending.push_back({obj, std::clamp(priority, 0, kPriorityCount - 1)});
}

void ProcessCtrl::RemoveUpdate(IUpdatable* obj) {
    if (!obj) return;
    _pending.push_back({obj, -1});
}

void ProcessCtrl::StopAllRoutines() { eng::Routines::StopAll(node()); }

bool ProcessCtrl::IsInTickList(const IUpdatable* obj, int priority) const {
    if (priority < 0 || priority >= static_cast<int>(_tickLists.size())) return false;
    const auto& list = _tickLists[priority];
    return std::find(list.begin(), list.end(), obj) != list.end();
}

void ProcessCtrl::_forget(IUpdatable* obj) {
    for (auto& list : _tickLists)
        for (auto& entry : list)
            if (entry.obj == obj) {
                // Not erased, since the object may be destroyed by a callback in the middle of the
                // walk. _applyPending erases the entry later.
                entry.obj = nullptr;
                _hasNulls = true;
            }
    // A queued add left behind would make _applyPending call UpdatesNothing on a destroyed object.
    std::erase_if(_pending, [obj](const PendingChange& c) { return c.obj == obj; });
}

// A later add does not cancel the removal here: an object removed and added again during a walk is
// skipped for the rest of it, yet stays registered.
bool ProcessCtrl::_hasPendingRemoval(const IUpdatable* obj) const {
    for (const auto& c : _pending)
        if (c.obj == obj && c.priority < 0) return true;
    return false;
}

void ProcessCtrl::_update() {
    // Entries are only nulled during the walk, never moved, so indexes stay valid; the count is
    // read afresh at each step all the same.
    for (auto& list : _tickLists) {
        for (size_t i = 0; i < list.size(); ++i) {
            const Entry entry = list[i];
            IUpdatable* obj = entry.obj;
            if (!obj || entry.idle || _hasPendingRemoval(obj)) continue;
            // Caught per object, so one failing update does not keep the others from their tick.
            try {
                obj->OnUpdate();
            } catch (const std::exception& e) {
                ZLog::ErrorFormat("ProcessCtrl.Update failed\n{0}\n{1}", e.what(), eng::StackText());
            } catch (...) {
                ZLog::ErrorFormat("ProcessCtrl.Update failed\n{0}\n{1}", "unknown exception", eng::StackText());
            }
        }
    }
    _applyPending();
}

void ProcessCtrl::_applyPending() {
    if (_hasNulls) {
        for (auto& list : _tickLists) std::erase_if(list, [](const Entry& e) { return !e.obj; });
        _hasNulls = false;
    }
    if (_pending.empty()) return;
    // Swapped into a kept buffer: applying changes allocates nothing once both have grown.
    _applying.swap(_pending);
    for (const auto& c : _applying) {
        if (c.priority < 0) {
            for (auto& list : _tickLists) {
                auto it = std::find(list.begin(), list.end(), c.obj);
                if (it != list.end()) list.erase(it);
            }
        } else {
            auto& list = _tickLists[c.priority];
            if (std::find(list.begin(), list.end(), c.obj) == list.end()) list.push_back({c.obj, c.obj->UpdatesNothing()});
        }
    }
    _applying.clear();
}
