#include "engine/fx/Animated.h"

#include <algorithm>
#include <vector>

#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
struct Live {
    std::vector<Animated*> items;
    // UpdateAll's copy of items, kept between frames (moved out while a walk runs).
    std::vector<std::pair<Animated*, uint64_t>> snapshot;
    uint64_t serials = 0;
    Live() {
        RegisterResetHook([this] { items.clear(); });
    }
    // Never destroyed: components that outlive other statics at exit still leave safely.
    static Live& Get() {
        static Live* s = new Live;
        return *s;
    }
    bool Contains(const Animated* a) const { return std::find(items.begin(), items.end(), a) != items.end(); }
};
}  // namespace

Animated::Animated() : serial_(++Live::Get().serials) {}
Animated::~Animated() { Leave(); }

void Animated::OnEnable() {
    auto& live = Live::Get();
    if (!live.Contains(this)) live.items.push_back(this);
}

void Animated::OnDisable() { Leave(); }
void Animated::OnDestroy() { Leave(); }

void Animated::Leave() {
    auto& v = Live::Get().items;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Animated::UpdateAll() {
    auto& live = Live::Get();
    if (live.items.empty()) return;
    // A listed one is alive (it leaves the list as it dies); its serial tells it from one made
    // later at the same address.
    std::vector<std::pair<Animated*, uint64_t>> snapshot = std::move(live.snapshot);
    snapshot.clear();
    for (Animated* a : live.items) snapshot.emplace_back(a, a->serial_);
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    for (const auto& [a, serial] : snapshot)
        if (live.Contains(a) && a->serial_ == serial) a->Advance(a->useUnscaledTime ? unscaled : scaled);
    live.snapshot = std::move(snapshot);
}

}  // namespace eng
