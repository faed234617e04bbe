#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"

namespace eng {

// "The scene may look different from the last drawn frame." Everything that can change a
// picture marks it where the change is made: node transforms, activity, order and components,
// drawable and graphic setters, running tweens, particles, skeletons and trails, texture pixels,
// the output size, window exposes. The Render phase draws only while it is set, so a still
// screen costs its logic alone. A mark that changed nothing visible costs one collection of the
// scene (the drawn frame is compared with the last one before any pixel is touched).
//
// The frame's collection copies what a subtree put in the last list while nothing in it changed
// (Draw.h): a change marked on the nodes it touches (Node::MarkChanged) calls MarkLocal; any
// other one, Mark, after which the next collection walks and draws the whole scene again.
class Redraw {
public:
    static void Mark() { s_pending = true; ++s_marks; ++s_wholeMarks; }
    // The change is marked on its nodes as well.
    static void MarkLocal() { s_pending = true; ++s_marks; }
    static bool pending() { return s_pending; }
    // The Render phase took the scene as it is now.
    static void Clear() { s_pending = false; }
    // Count of marks since the start (tests).
    static uint64_t marks() { return s_marks; }
    // Count of the marks not marked on nodes: when it moved, the collection reuses nothing.
    static uint64_t wholeMarks() { return s_wholeMarks; }

private:
    static inline bool s_pending = true;
    static inline uint64_t s_marks = 0;
    static inline uint64_t s_wholeMarks = 0;
};

template <class T>
class Watched;
template <class T>
inline constexpr bool kIsWatchedType = false;
template <class T>
inline constexpr bool kIsWatchedType<Watched<T>> = true;

// A public field of a drawable that marks a redraw when a different value is assigned. Reads
// convert to the value (`value()`, `->`); `edit()` hands out the value to change in place (and marks).
// A field of a component (`Watched<int> order{this, 0};`) marks the component's node
// (Component::MarkChanged), one without an owner the whole scene.
template <class T>
class Watched {
public:
    Watched() = default;
    Watched(const T& v) : v_(v) {}  // NOLINT: reads like the plain field it replaces
    Watched(T&& v) : v_(std::move(v)) {}  // NOLINT
    Watched(Component* owner, const T& v) : v_(v), owner_(owner) {}
    Watched(const Watched&) = default;
    Watched& operator=(const Watched& o) { return *this = o.v_; }
    Watched& operator=(const T& v) {
        if constexpr (requires { v_ == v; }) {
            if (v_ == v) return *this;
        }
        v_ = v;
        Mark();
        return *this;
    }
    Watched& operator=(T&& v) {
        if constexpr (requires { v_ == v; }) {
            if (v_ == v) return *this;
        }
        v_ = std::move(v);
        Mark();
        return *this;
    }
    // Any value the field's type is made from (a string from a string_view).
    template <class U>
        requires(!std::is_same_v<std::decay_t<U>, T> && !std::is_same_v<std::decay_t<U>, Watched> &&
                 std::is_constructible_v<T, U &&>)
    Watched& operator=(U&& u) {
        return *this = T(std::forward<U>(u));
    }
    friend bool operator==(const Watched& a, const T& b)
        requires requires(const T& t) { t == t; }
    {
        return a.v_ == b;
    }
    // Other types the value compares with (a string with a string_view). Only types that do not
    // convert to the value: the overload above takes those, and clang otherwise recurses through
    // the reversed candidates while it checks this one's constraint.
    template <class U>
        requires(!kIsWatchedType<U> && !std::is_convertible_v<const U&, const T&> &&
                 requires(const T& t, const U& u) { t == u; })
    friend bool operator==(const Watched& a, const U& b) {
        return a.v_ == b;
    }
    template <class U>
    Watched& operator+=(const U& d) { return *this = v_ + d; }
    template <class U>
    Watched& operator-=(const U& d) { return *this = v_ - d; }
    Watched& operator++() { return *this = v_ + 1; }
    Watched& operator--() { return *this = v_ - 1; }

    operator const T&() const { return v_; }  // NOLINT
    const T& value() const { return v_; }
    // A watched pointer reads like the pointer: `sprite.get()`, `sprite->rect()`.
    auto get() const
        requires requires(const T& t) { t.get(); }
    {
        return v_.get();
    }
    decltype(auto) operator*() const
        requires requires(const T& t) { *t; }
    {
        return *v_;
    }
    decltype(auto) operator->() const {
        if constexpr (requires(const T& t) { t.operator->(); }) return (v_);
        else return &v_;
    }
    // A watched container reads like the container.
    auto begin() const
        requires requires(const T& t) { t.begin(); }
    {
        return v_.begin();
    }
    auto end() const
        requires requires(const T& t) { t.end(); }
    {
        return v_.end();
    }
    auto size() const
        requires requires(const T& t) { t.size(); }
    {
        return v_.size();
    }
    bool empty() const
        requires requires(const T& t) { t.empty(); }
    {
        return v_.empty();
    }
    decltype(auto) operator[](size_t i) const
        requires requires(const T& t) { t[i]; }
    {
        return v_[i];
    }
    explicit operator bool() const
        requires std::is_class_v<T> && requires(const T& t) { static_cast<bool>(t); }
    {
        return static_cast<bool>(v_);
    }
    T& edit() {
        Mark();
        return v_;
    }

private:
    void Mark() {
        if (owner_) owner_->MarkChanged();
        else Redraw::Mark();
    }
    T v_{};
    Component* owner_ = nullptr;
};

}  // namespace eng
