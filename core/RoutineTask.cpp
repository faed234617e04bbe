#include "core/RoutineTask.h"

#include <exception>

#include "core/ProcessCtrl.h"
#include "core/ZLog.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

eng::Routine RoutineTask::_wrapper(RoutineTask* task, uint64_t generation, eng::Routine routine) {
    // The wrapped routine runs as a nested step, so its waits are the engine's own.
    try {
        co_await routine;
    } catch (const std::exception& e) {
        eng::ReportException("RoutineTask", &e);
    } catch (...) {
        eng::ReportException("RoutineTask", nullptr);
    }
    // A routine that ended, also by an exception, frees its task, unless the task was released
    // (and maybe reused) meanwhile.
    if (task->_generation == generation && task->_isRunning) task->Stop();
}

void RoutineTask::Run(eng::Routine routine) {
    if (!routine.valid() || _isRunning) {
        Release(this);
        return;
    }
    ProcessCtrl* boot = ProcessCtrl::Instance;
    if (!boot || !boot->node()) {
        ZLog::Error("RoutineTask.Run failed, no boot object");
        Release(this);
        return;
    }
    _isRunning = true;
    uint64_t generation = _generation;
    eng::RoutineHandle h = eng::Routines::Start(boot->node(), _wrapper(this, generation, std::move(routine)));
    // The first step may already have finished the routine and released this task.
    if (_generation != generation) return;
    if (!h) {
        Stop();
        return;
    }
    _handle = h;
}

void RoutineTask::Stop() {
    if (_isRunning && _handle) {
        _isRunning = false;
        eng::Routines::Stop(_handle);
    }
    Release(this);
}

void RoutineTask::OnClear() {
    _handle = {};
    _isRunning = false;
    ++_generation;
}
