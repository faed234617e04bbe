#pragma once

template <class T>
class PoolStack;

// Base of every poolable object. An object is reset when it goes back into its pool (OnClear),
// so one taken out is ready to use.
class PoolBase {
public:
    virtual ~PoolBase() = default;

    // True while the object lies free in its pool.
    bool IsInPool = false;

    // Called when the object goes back into its pool, after IsInPool was set.
    virtual void OnClear() = 0;

private:
    template <class T>
    friend class PoolStack;
    const void* _ownerPool = nullptr;  // the pool that made the object and owns it
};
