/*
 * Owns the single installed native layer in a static slot, which a reset hook registered during
 * static initialisation empties.
 */
#include "engine/core/NativeCalls.h"

#include "engine/core/ResetHooks.h"

namespace eng {

namespace {
std::unique_ptr<NativeLayer>& Slot() {
    static std::unique_ptr<NativeLayer> layer;
    return layer;
}

const bool kResetRegistered = [] {
    RegisterResetHook([] { NativeCalls::Uninstall(); });
    return true;
}();
}  // namespace

void NativeCalls::Install(std::unique_ptr<NativeLayer> layer) {
    auto old = std::move(Slot());  // destroyed after the slot holds the new one
    Slot() = std::move(layer);
}

void NativeCalls::Uninstall() {
    // The slot is already null while the old layer's destructor runs.
    auto old = std::move(Slot());
}

// The slot keeps ownership; the pointer ends with the next Install or Uninstall.
NativeLayer* NativeCalls::Layer() { return Slot().get(); }

}  // namespace eng
