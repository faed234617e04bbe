#pragma once
#include <functional>

namespace eng {

// Process-wide state (engine systems, game singletons) registers how to return to a clean
// slate. Only tests call RunResetHooks; the game never resets itself this way.
void RegisterResetHook(std::function<void()> hook);
void RunResetHooks();

}  // namespace eng
