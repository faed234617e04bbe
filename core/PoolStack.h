#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/PoolBase.h"
#include "core/ZLog.h"

// A last-in first-out pool of free T objects. The pool owns every object it made, handed out
// or not: Pop lends one, Push takes it back (reset through OnClear), and an object that is
// never pushed back is freed with the pool, never leaked. Objects not made by this pool are
// refused. The pool must stay where it was built (it is neither copied nor moved).
//
//   PoolStack<CellGroup> pool;            // or with a factory for a subclass:
//   PoolStack<Item> reds(10, [] { return new BubbleRedItem(); });
template <class T>
class PoolStack {
    static_assert(std::is_base_of_v<PoolBase, T>, "PoolStack holds PoolBase objects");

public:
    using Factory = std::function<T*()>;

    explicit PoolStack(int capacity = 10, Factory make = {}) : _make(std::move(make)) {
        _free.reserve(capacity > 0 ? capacity : 0);
    }
    PoolStack(const PoolStack&) = delete;
    PoolStack& operator=(const PoolStack&) = delete;

    // A free object (IsInPool cleared), or a new one when none is free.
    T* Pop() {
        if (!_free.empty()) {
            T* obj = _free.back();
            _free.pop_back();
            obj->IsInPool = false;
            return obj;
        }
        T* obj = _create();
        if (!obj) return nullptr;
        obj->_ownerPool = this;
        _owned.emplace_back(obj);
        return obj;
    }

    // Takes obj back: ignored for null and for an object already in the pool.
    void Push(T* obj) {
        if (!obj || obj->IsInPool) return;
        if (obj->_ownerPool != this) {
            ZLog::Error("PoolStack.Push failed, the object was not made by this pool");
            return;
        }
        obj->IsInPool = true;
        obj->OnClear();
        _free.push_back(obj);
    }

    // Frees every free object (without OnClear); objects in use are not affected.
    void Clear() {
        _free.clear();
        std::erase_if(_owned, [](const std::unique_ptr<T>& p) { return p->IsInPool; });
    }

    int FreeCount() const { return static_cast<int>(_free.size()); }
    int OwnedCount() const { return static_cast<int>(_owned.size()); }

private:
    T* _create() {
        if (_make) return _make();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            return new T();
        } else {
            ZLog::Error("PoolStack.Pop failed, no way to make a new object");
            return nullptr;
        }
    }

    std::vector<T*> _free;
    std::vector<std::unique_ptr<T>> _owned;
    Factory _make;
};
