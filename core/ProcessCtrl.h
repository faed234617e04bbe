#pragma once
#include <cstdint>
#include <vector>

#include "core/IUpdatable.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The boot object: the one component the "Start" scene creates, alive for the whole run. It
// owns the game's only per-frame loop (five priority lists of IUpdatable objects, walked in the
// engine's Tick phase, lower priority first) and hosts every routine run through RoutineTask.
//
//   ProcessCtrl::Instance->AddUpdate(this, 2);   // ticked from the next frame on
//   ProcessCtrl::Instance->RemoveUpdate(this);   // skipped from now on
class ProcessCtrl : public eng::Component {
public:
    static constexpr int kPriorityCount = 5;

    // The live boot object; null until the "Start" scene has made it.
    static inline ProcessCtrl* Instance = nullptr;

    // A warning is logged once when the ad-mediation SDK has not reported after this long.
    static constexpr double kAdSdkWarnSeconds = 10.0;
    // How long the start-up progress bar runs, and how often its dots advance.
    static constexpr float kLoadingSeconds = 2.0f;
    static constexpr float kLoadingDotSeconds = 0.3f;

    ProcessCtrl() = default;
    ~ProcessCtrl() override;

    // The game's start-up, once, after the "Start" scene made the boot object and the UI root:
    // native SDKs, screen facts and 60 frames a second, splash hidden, the engine's log into
    // the game log, the seed policy, the application's pause and quit hooks, then the loading
    // routine, which ends in the first scene switch (ProcessCtrlStartUp.cpp).
    void StartUp();

    // Registers obj at priority (clamped to 0..4); it is ticked from the next frame on. Null is
    // ignored. Registering twice at one priority ticks once.
    void AddUpdate(IUpdatable* obj, int priority);
    // Unregisters obj from every priority; it is skipped at once, even later in this walk.
    void RemoveUpdate(IUpdatable* obj);
    // Stops every routine hosted here. RoutineTask handles of those routines are not told: they
    // keep reporting IsRunning and stay out of their pool until someone calls Stop on them.
    void StopAllRoutines();

    // Whether obj stands in the tick list of priority (pending changes not yet applied).
    bool IsInTickList(const IUpdatable* obj, int priority) const;
    // Called by IUpdatable's destructor: drops every reference to obj at once.
    void _forget(IUpdatable* obj);

protected:
    void OnAttach() override;
    void OnDestroy() override;

private:
    // The start-up routine: loading view, the wait for the ad-mediation SDK, player data, the
    // progress bar, then "Main", or "Game" with level 1 on the very first launch.
    static eng::Routine _loadingRoutine();
    // Ends a frame after AndroidBridge::SdkStatus turns positive; no time limit.
    static eng::Routine _waitAdSdkReady();

    // One registration change, kept in call order so that the last call for an object wins.
    struct PendingChange {
        IUpdatable* obj;
        int priority;  // -1: removal
    };

    void _update();
    bool _hasPendingRemoval(const IUpdatable* obj) const;
    void _applyPending();
    void _shutdown();

    // One registration in a tick list; `idle` (UpdatesNothing, asked as it joined) is skipped
    // by the walk without touching the object.
    struct Entry {
        IUpdatable* obj;
        bool idle;
        bool operator==(const IUpdatable* o) const { return obj == o; }
    };
    std::vector<std::vector<Entry>> _tickLists;
    std::vector<PendingChange> _pending;
    std::vector<PendingChange> _applying;
    int _systemId = 0;
    bool _hasNulls = false;
};
