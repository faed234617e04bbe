#pragma once

// Anything the boot object ticks once a frame while it is registered (ProcessCtrl::AddUpdate).
class IUpdatable {
public:
    virtual void OnUpdate() = 0;
    // Asked once as the object joins a tick list: true keeps it listed (IsInTickList) without
    // calling OnUpdate, for a class whose OnUpdate does nothing.
    virtual bool UpdatesNothing() const { return false; }

protected:
    IUpdatable() = default;
    IUpdatable(const IUpdatable&) = default;
    IUpdatable& operator=(const IUpdatable&) = default;
    // An object destroyed while still registered is forgotten by the boot object at once, so
    // the tick walk never calls into freed memory.
    virtual ~IUpdatable();
};
