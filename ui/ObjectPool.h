#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

// A pool of reusable objects with optional get and release callbacks. The pool owns every
// object it made; Get hands out a free one (or a new one), Release takes it back.
template <class T>
class ObjectPool {
public:
    using Callback = std::function<void(T&)>;
    explicit ObjectPool(Callback onGet = nullptr, Callback onRelease = nullptr)
        : _onGet(std::move(onGet)), _onRelease(std::move(onRelease)) {}

    // The number of objects the pool has ever made.
    int CountAll() const { return static_cast<int>(_all.size()); }
    int CountInactive() const { return static_cast<int>(_free.size()); }
    int CountActive() const { return CountAll() - CountInactive(); }

    T* Get() {
        T* obj;
        if (!_free.empty()) {
            obj = _free.back();
            _free.pop_back();
        } else {
            _all.push_back(std::make_unique<T>());
            obj = _all.back().get();
        }
        if (_onGet) _onGet(*obj);
        return obj;
    }

    // An object that is already free is refused (logged), so no two gets share one.
    void Release(T* obj) {
        if (!obj) return;
        if (std::find(_free.begin(), _free.end(), obj) != _free.end()) {
            eng::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (_onRelease) _onRelease(*obj);
        _free.push_back(obj);
    }

private:
    std::vector<std::unique_ptr<T>> _all;
    std::vector<T*> _free;
    Callback _onGet, _onRelease;
};
