#include "engine/fx/Animated.h"

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
struct Live {
    std::vector<Animated*> items;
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
    std::vector<Ref<Animated>> snapshot(live.items.begin(), live.items.end());
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    for (auto& r : snapshot)
        if (Animated* a = r.get(); a && live.Contains(a)) a->Advance(a->useUnscaledTime ? unscaled : scaled);
}

}  // namespace eng
