#pragma once
#include <any>
#include <type_traits>
#include <vector>

#include "core/ZeventHandler.h"

// The open arguments of a screen: boxed values in the order the screen fixes, handed unchanged
// from UIMgr::Open to the controller's SetArgs. Built like event arguments:
//   UIMgr::Instance().Open(UIId::Level, MakeUIArgs(realLevel, true));
using UIArgs = EventArgs;

template <class... A>
UIArgs MakeUIArgs(A&&... a) {
    return MakeEventArgs(std::forward<A>(a)...);
}

// Argument i as T, def when the list is shorter or the value does not fit. Besides the exact
// type it reads an int as an enumeration or a float, and a float as an int, since callers box
// numbers as they have them.
template <class T>
T UIArg(const UIArgs& args, size_t i, T def = T{}) {
    if (i >= args.size()) return def;
    const std::any& a = args[i];
    if (const T* v = std::any_cast<T>(&a)) return *v;
    if constexpr (std::is_enum_v<T>) {
        if (const int* n = std::any_cast<int>(&a)) return static_cast<T>(*n);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (const int* n = std::any_cast<int>(&a)) return static_cast<T>(*n);
        if (const float* f = std::any_cast<float>(&a)) return static_cast<T>(*f);
        if (const double* d = std::any_cast<double>(&a)) return static_cast<T>(*d);
    } else if constexpr (std::is_same_v<T, int>) {
        if (const float* f = std::any_cast<float>(&a)) return static_cast<int>(*f);
    }
    return def;
}
