#include "engine/core/ResetHooks.h"

#include <vector>

namespace eng {

namespace {
std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> h;
    return h;
}
}  // namespace

void RegisterResetHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void RunResetHooks() {
    // Copy: a hook may register another.
    auto hooks = Hooks();
    for (auto& h : hooks) h();
}

}  // namespace eng
