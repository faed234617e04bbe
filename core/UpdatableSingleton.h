#pragma once
#include "core/IUpdatable.h"
#include "core/PauseFlags.h"
#include "core/ProcessCtrl.h"
#include "core/Singleton.h"
#include "core/ZLog.h"

// A singleton that the boot object ticks at priority 2 between StartUpdate and StopUpdate.
// Subclasses put their per-frame work in OnTick, which is skipped while IsPaused is set.
template <class T>
class UpdatableSingleton : public Singleton<T>, public IUpdatable {
public:
    // Held by screens that halt this object while they are open, each under its own reason
    // (IsPaused.Set(PauseReason::BuyProp, true)); plain `IsPaused = true` is the reason Other.
    PauseFlags IsPaused;

    virtual void StartUpdate() {
        if (_registered) return;
        if (!ProcessCtrl::Instance) {
            ZLog::Error("UpdatableSingleton.StartUpdate failed, no boot object");
            return;
        }
        _registered = true;
        ProcessCtrl::Instance->AddUpdate(this, 2);
    }
    virtual void StopUpdate() {
        if (!_registered) return;
        _registered = false;
        IsPaused.Clear();
        if (ProcessCtrl::Instance) ProcessCtrl::Instance->RemoveUpdate(this);
    }
    virtual void OnTick() {}

    void OnUpdate() final {
        if (!IsPaused) OnTick();
    }
    bool IsRegistered() const { return _registered; }

protected:
    UpdatableSingleton() = default;
    ~UpdatableSingleton() override = default;

private:
    bool _registered = false;
};
