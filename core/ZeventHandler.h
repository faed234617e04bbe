#pragma once
#include <any>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The argument list of an event: values of mixed types, each held in a std::any. Senders pass
//   int, float, bool, std::string (texts), enum values (EventType, PropType, StorePackage, ...),
//   eng::Vec2 / eng::Vec3 and object pointers (BubbleCell*, may be null).
// MakeEventArgs (and the variadic ZEventSystem::Dispatch) store text literals as std::string
// and double as float, so receivers read them back with those types:
//   auto reason = EventArg<VideoAdReason>(args, 0);       // default value when missing
//   if (auto* cell = EventArg<BubbleCell*>(args, 0)) ...
using EventArgs = std::vector<std::any>;

// Argument i as T; def when the list is shorter or the value has another type.
template <class T>
T EventArg(const EventArgs& args, size_t i, T def = T{}) {
    if (i >= args.size()) return def;
    if (const T* v = std::any_cast<T>(&args[i])) return *v;
    return def;
}

namespace zevent_detail {
template <class A>
std::any ToArg(A&& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        const char* text = a;
        return std::string(text ? text : "");
    } else if constexpr (std::is_same_v<D, std::string_view>) {
        return std::string(a);
    } else if constexpr (std::is_same_v<D, double>) {
        return static_cast<float>(a);
    } else {
        return std::any(std::forward<A>(a));
    }
}
}  // namespace zevent_detail

template <class... A>
EventArgs MakeEventArgs(A&&... a) {
    EventArgs args;
    args.reserve(sizeof...(A));
    (args.push_back(zevent_detail::ToArg(std::forward<A>(a))), ...);
    return args;
}

// An event handler bound to its owner object (its target): ZEventSystem only accepts a handler
// whose target is the owner it is registered for.
//   ZEventSystem::Regist(EventType::OnRefreshCoin, this, ZeventHandler::Of(this, &UIMainCtrl::_onRefreshCoin));
//   ZEventSystem::Regist(EventType::OnRefreshCoin, this, ZeventHandler(this, [this](const EventArgs&) { ... }));
class ZeventHandler {
public:
    using Fn = std::function<void(const EventArgs&)>;

    ZeventHandler() = default;
    ZeventHandler(const void* target, Fn fn) : _target(target), _fn(std::move(fn)) {}

    template <class O>
    static ZeventHandler Of(O* owner, void (O::*method)(const EventArgs&)) {
        if (!owner || !method) return ZeventHandler(owner, nullptr);
        return ZeventHandler(owner, [owner, method](const EventArgs& args) { (owner->*method)(args); });
    }

    const void* Target() const { return _target; }
    explicit operator bool() const { return static_cast<bool>(_fn); }
    void operator()(const EventArgs& args) const { _fn(args); }

private:
    const void* _target = nullptr;
    Fn _fn;
};
