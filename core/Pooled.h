#pragma once
#include <memory>

#include "core/PoolBase.h"
#include "core/PoolStack.h"
#include "engine/core/ResetHooks.h"

// A poolable class with one pool per class:
//   class CellGroup : public Pooled<CellGroup> { void OnClear() override { ... } };
//   CellGroup* g = CellGroup::Get(); ...; CellGroup::Release(g);
// Release resets the object (OnClear); releasing it twice does nothing the second time.
template <class T>
class Pooled : public PoolBase {
public:
    static T* Get() { return Pool().Pop(); }
    static void Release(T* obj) { Pool().Push(obj); }

    static PoolStack<T>& Pool() {
        if (!s_pool) {
            if (!s_hookRegistered) {
                s_hookRegistered = true;
                // Tests start from an empty pool; objects from the last test are freed.
                eng::RegisterResetHook([] { auto old = std::move(s_pool); });
            }
            s_pool = std::make_unique<PoolStack<T>>(10);
        }
        return *s_pool;
    }

private:
    static inline std::unique_ptr<PoolStack<T>> s_pool;
    static inline bool s_hookRegistered = false;
};
