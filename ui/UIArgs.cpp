/*
 * Gives UIArg its error messages and remembers which screen's arguments are being read. The
 * current screen is one shared value that UIArgScope sets and puts back, and type names are
 * cleaned up only when an error is logged.
 */
#include "ui/UIArgs.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "core/ZLog.h"
#include "engine/core/ResetHooks.h"

namespace {
// The screen whose open arguments are being read.
struct ReadingState {
    UIId screen = UIId::None;
};
UIId& CurrentOf() { return eng::ResettableState<ReadingState>().screen; }

// Replaces every occurrence of from in text by to.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text cannot loop forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Drops the standard allocator arguments: "std::vector<int, std::allocator<int> >" -> "std::vector<int>".
void DropAllocators(std::string& text) {
    static constexpr std::string_view kAlloc = ", std::allocator<";
    for (size_t at = text.find(kAlloc); at != std::string::npos; at = text.find(kAlloc, at)) {
        size_t end = at + kAlloc.size();
        // Counts nested angle brackets, so an allocator of a templated type is removed up to its
        // own closing bracket.
        for (int depth = 1; end < text.size() && depth > 0; ++end) {
            if (text[end] == '<') ++depth;
            else if (text[end] == '>') --depth;
        }
        while (end < text.size() && text[end] == ' ') ++end;  // the blank before the closing '>'
        text.erase(at, end - at);
    }
}
}  // namespace

namespace uiarg_detail {

std::string TypeName(const std::type_info& type) {
    if (type == typeid(std::string)) return "string";
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it is released with free, not delete.
    std::unique_ptr<char, decltype(&std::free)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && d ? std::string(d.get()) : std::string(type.name());
    // Must come before DropAllocators, which would cut the allocator out of this long name and
    // leave it unmatched.
    ReplaceAll(name, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "string");
    DropAllocators(name);
    ReplaceAll(name, "std::", "");
    ReplaceAll(name, "__cxx11::", "");
    return name;
}

void LogWrongType(std::string_view owner, size_t i, const std::type_info& expected, const std::any& found) {
    ZLog::ErrorFormat("UIArg failed, {0} argument {1} wants {2}, got {3}", owner, i, TypeName(expected),
                      found.has_value() ? TypeName(found.type()) : std::string("nothing"));
}

void LogWrongType(UIId screen, size_t i, const std::type_info& expected, const std::any& found) {
    LogWrongType(std::string("ui ") + ToString(screen), i, expected, found);
}

UIId CurrentScreen() { return CurrentOf(); }

}  // namespace uiarg_detail

// Remembers the previous screen, so when scopes nest, the outer screen is current again after the
// inner one ends.
UIArgScope::UIArgScope(UIId screen) : _outer(CurrentOf()) { CurrentOf() = screen; }
UIArgScope::~UIArgScope() { CurrentOf() = _outer; }
