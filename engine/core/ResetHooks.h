#pragma once
#include <functional>

namespace eng {

// Process-wide state (engine systems, game singletons) registers how to return to a clean
// slate. Only tests call RunResetHooks; the game never resets itself this way.
void RegisterResetHook(std::function<void()> hook);
void RunResetHooks();

// Process-wide state of type T (give each user its own type), made on first use and put back
// to T() by the reset hooks.
template <class T>
T& ResettableState() {
    static T* state = [] {
        auto* p = new T();
        RegisterResetHook([p] { *p = T(); });
        return p;
    }();
    return *state;
}

}  // namespace eng
