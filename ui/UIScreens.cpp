#include "ui/UIScreens.h"

#include <array>
#include <cstdio>

#include "ui/UICtrlBase.h"

namespace {
struct Entry {
    UIScreens::Factory make = nullptr;
    const char* name = nullptr;
};
// Filled by static registrations before main; never reset (the table is code, not state).
std::array<Entry, 59>& Table() {
    static std::array<Entry, 59> t{};
    return t;
}
}  // namespace

bool UIScreens::Register(UIId id, const char* ctrlName, Factory make) {
    int v = static_cast<int>(id);
    if (v < 1 || v > 58 || !make) return false;
    Entry& e = Table()[v];
    if (e.make) {
        // Runs before the log exists: stderr is the only place this can go.
        std::fprintf(stderr, "UIScreens.Register failed, %s already has %s\n", ToString(id), e.name);
        return false;
    }
    e = {make, ctrlName};
    return true;
}

UIScreens::Factory UIScreens::Find(UIId id) {
    int v = static_cast<int>(id);
    return v >= 1 && v <= 58 ? Table()[v].make : nullptr;
}

const char* UIScreens::CtrlName(UIId id) {
    int v = static_cast<int>(id);
    return v >= 1 && v <= 58 ? Table()[v].name : nullptr;
}
