#pragma once
#include <cstdint>

#include "core/Pooled.h"
#include "engine/core/Routine.h"

// The pooled handle of a routine over several frames, run on the boot object. The routine's
// first step runs inside Run; it waits with the engine's awaitables:
//   co_await eng::NextFrame();  co_await eng::WaitSeconds(0.5f);
//   co_await eng::WaitUntil([] { ... });  co_await OtherRoutine(...);
// Usual call:          RoutineTask::Get()->Run(FadeIn(view));
// Cancellable call:    _task = RoutineTask::Get(); _task->Run(Walk());
//                      ... if (_task && _task->IsRunning()) _task->Stop(); _task = nullptr;
// The task goes back to its pool when the routine ends or is stopped; drop your pointer then,
// since the pool hands the object out again.
class RoutineTask : public Pooled<RoutineTask> {
public:
    // Starts the routine on the boot object. A null routine, or a task already running, only
    // releases the task.
    void Run(eng::Routine routine);
    // Stops the routine if it runs, then releases the task.
    void Stop();
    bool IsRunning() const { return _isRunning; }
    eng::RoutineHandle Handle() const { return _handle; }

    void OnClear() override;

private:
    static eng::Routine _wrapper(RoutineTask* task, uint64_t generation, eng::Routine routine);

    eng::RoutineHandle _handle;
    bool _isRunning = false;
    uint64_t _generation = 0;  // bumped on every release: tells a reused task from its old use
};
