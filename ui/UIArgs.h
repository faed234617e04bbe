#pragma once
#include <any>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/ZeventHandler.h"
#include "ui/UIId.h"

// The open arguments of a screen: boxed values in the order the screen fixes, handed unchanged
// from UIMgr::Open to the controller's SetArgs. Built like event arguments:
//   UIMgr::Instance().Open(UIId::Level, MakeUIArgs(realLevel, true));
using UIArgs = EventArgs;

template <class... A>
UIArgs MakeUIArgs(A&&... a) {
    return MakeEventArgs(std::forward<A>(a)...);
}

namespace uiarg_detail {
// A readable name of a boxed type ("int", "string", "LevelDifficulty", "vector<PreGameProp>").
std::string TypeName(const std::type_info& type);
// The error line of a value of the wrong type:
//   "UIArg failed, ui Level argument 0 wants int, got string"
void LogWrongType(std::string_view owner, size_t i, const std::type_info& expected, const std::any& found);
void LogWrongType(UIId screen, size_t i, const std::type_info& expected, const std::any& found);
// The screen whose SetArgs runs now (UIArgScope), UIId::None outside.
UIId CurrentScreen();

// Argument i as T into out (left alone past the end of the list); false when the box holds a
// type that does not convert.
template <class T>
bool Read(const UIArgs& args, size_t i, T& out) {
    if (i >= args.size()) return true;
    const std::any& a = args[i];
    if (const T* v = std::any_cast<T>(&a)) {
        out = *v;
        return true;
    }
    if constexpr (std::is_enum_v<T> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (const int* n = std::any_cast<int>(&a)) {
            out = static_cast<T>(*n);
            return true;
        }
    }
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, int>) {
        if (const float* f = std::any_cast<float>(&a)) {
            out = static_cast<T>(*f);
            return true;
        }
    }
    if constexpr (std::is_same_v<T, float>) {
        if (const double* d = std::any_cast<double>(&a)) {
            out = static_cast<T>(*d);
            return true;
        }
    }
    return false;
}
}  // namespace uiarg_detail

// Argument i of a screen's open arguments as T. A list shorter than i + 1 is normal and answers
// def. Besides the exact type it reads an int as an enumeration or a float, and a float as an
// int, since callers box numbers as they have them. Any other type is a caller's mistake: it
// answers def and logs an error naming the screen, the index, the type wanted and the type
// found, so a wrong box never passes silently as level 1 or a hidden panel.
//   v->SetArgs(UIArg<int>(Id(), args, 0, 1), UIArg<bool>(Id(), args, 1, false));
template <class T>
T UIArg(UIId screen, const UIArgs& args, size_t i, T def = T{}) {
    if (!uiarg_detail::Read(args, i, def)) uiarg_detail::LogWrongType(screen, i, typeid(T), args[i]);
    return def;
}

// The short form inside a controller's SetArgs: the screen is the one the view manager is
// handing the list to.
template <class T>
T UIArg(const UIArgs& args, size_t i, T def = T{}) {
    return UIArg<T>(uiarg_detail::CurrentScreen(), args, i, def);
}

// The same for a list that is no screen's, named by its reader ("scene Game" for the scene
// switch's arguments).
template <class T>
T UIArg(std::string_view owner, const UIArgs& args, size_t i, T def = T{}) {
    if (!uiarg_detail::Read(args, i, def)) uiarg_detail::LogWrongType(owner, i, typeid(T), args[i]);
    return def;
}

// Marks the screen whose open arguments are being read, for the short form of UIArg (the view
// manager holds one around SetArgs).
class UIArgScope {
public:
    explicit UIArgScope(UIId screen);
    ~UIArgScope();
    UIArgScope(const UIArgScope&) = delete;
    UIArgScope& operator=(const UIArgScope&) = delete;

private:
    UIId _outer;
};
