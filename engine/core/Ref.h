#pragma once
#include <memory>

namespace eng {

// A weak handle to a node or component. It tests as null once its target has been destroyed
// (destruction is deferred to the end of the frame), so a stored handle never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U>
    Ref(const std::shared_ptr<U>& p) : weak_(p), raw_(p.get()) {}

    void Reset(T* p = nullptr) {
        if (!p) { weak_.reset(); raw_ = nullptr; return; }
        weak_ = std::static_pointer_cast<T>(p->shared_from_this());
        raw_ = p;
    }
    T* get() const { return weak_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    std::weak_ptr<T> weak_;
    T* raw_ = nullptr;
};

}  // namespace eng
