#pragma once

// Anything the boot object ticks once a frame while it is registered (ProcessCtrl::AddUpdate).
class IUpdatable {
public:
    virtual void OnUpdate() = 0;

protected:
    IUpdatable() = default;
    IUpdatable(const IUpdatable&) = default;
    IUpdatable& operator=(const IUpdatable&) = default;
    // An object destroyed while still registered is forgotten by the boot object at once, so
    // the tick walk never calls into freed memory.
    virtual ~IUpdatable();
};
