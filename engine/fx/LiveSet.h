#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ResetHooks.h"

namespace eng {

// The live (enabled, active) components of one kind that the Animate phase advances. Never
// destroyed, so components that outlive other statics at exit still leave it safely.
template <class T>
class LiveSet {
public:
    static LiveSet& Get() {
        static LiveSet* s = new LiveSet;
        return *s;
    }
    void Add(T* c) {
        if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
    }
    void Remove(T* c) { items_.erase(std::remove(items_.begin(), items_.end(), c), items_.end()); }
    bool Contains(const T* c) const { return std::find(items_.begin(), items_.end(), c) != items_.end(); }
    size_t size() const { return items_.size(); }
    // Calls f on each member; members may leave, join or be destroyed meanwhile (those that
    // left are skipped, those that joined wait for the next call).
    template <class F>
    void ForEach(F&& f) {
        if (items_.empty()) return;
        std::vector<Ref<T>> snapshot(items_.begin(), items_.end());
        for (auto& r : snapshot)
            if (T* c = r.get(); c && Contains(c)) f(*c);
    }

private:
    LiveSet() {
        RegisterResetHook([this] { items_.clear(); });
    }
    std::vector<T*> items_;
};

}  // namespace eng
