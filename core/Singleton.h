#pragma once
#include <memory>

#include "engine/core/ResetHooks.h"

// A process-wide instance of T, created on first use and kept for the run:
//   class ConfigMgr : public Singleton<ConfigMgr> { ... };   ConfigMgr::Instance().Foo();
// Tests get a fresh instance after testenv::ResetEngine() (the instance is dropped by a reset
// hook); the game itself never drops one.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!s_instance) {
            if (!s_hookRegistered) {
                s_hookRegistered = true;
                eng::RegisterResetHook([] {
                    auto old = std::move(s_instance);  // destroyed after the slot is empty
                });
            }
            s_instance.reset(new T());
        }
        return *s_instance;
    }
    static bool HasInstance() { return s_instance != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline std::unique_ptr<T> s_instance;
    static inline bool s_hookRegistered = false;
};
