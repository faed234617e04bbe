/*
 * Passes each message to the registered listeners and then, from a chosen level up, to stderr. The
 * public level methods all end in Write, which first looks whether the calling thread is holding
 * its messages and, if so, only stores them. Replayed messages go through Write again and so reach
 * listeners and stderr like new ones. The held list belongs to one thread, but the listeners and
 * stderr settings are shared without a lock, so their use must not overlap between threads.
 */
#include "engine/core/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace {
struct Listeners {
    std::vector<std::pair<int, Log::Sink>> list;
    // Ids only count up, so an old id cannot remove a listener added later.
    int next = 1;
    bool stderrOn = true;
};
Listeners& L() {
    static Listeners l;
    return l;
}
// The messages a background job keeps on its own thread while it holds them.
thread_local std::vector<Log::Held>* held = nullptr;
LogLevel& MinStderr() {
    static LogLevel level = LogLevel::Warning;
    return level;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}
}  // namespace

void Log::Info(std::string_view msg) { Write(LogLevel::Info, msg, {}); }
void Log::Warn(std::string_view msg) { Write(LogLevel::Warning, msg, {}); }
void Log::Error(std::string_view msg) { Write(LogLevel::Error, msg, {}); }
void Log::Exception(std::string_view msg, std::string_view stack) { Write(LogLevel::Exception, msg, stack); }

int Log::AddListener(Sink listener) {
    int id = L().next++;
    L().list.emplace_back(id, std::move(listener));
    return id;
}
void Log::RemoveListener(int id) {
    auto& v = L().list;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->first == id) { v.erase(it); return; }
}
void Log::SetStderrEnabled(bool on) { L().stderrOn = on; }
void Log::SetMinStderrLevel(LogLevel level) { MinStderr() = level; }

// A second call while already holding keeps the messages collected so far.
void Log::Hold() {
    if (!held) held = new std::vector<Held>();
}

// Also ends the holding: afterwards this thread writes directly again. It must run on the thread
// that called Hold; a thread that holds nothing gets an empty list.
std::vector<Log::Held> Log::TakeHeld() {
    std::vector<Held> out;
    if (!held) return out;
    out = std::move(*held);
    delete held;
    held = nullptr;
    return out;
}

// If the calling thread is holding too, the messages join its own list, so nested jobs keep their
// order.
void Log::WriteHeld(const std::vector<Held>& messages) {
    for (const Held& m : messages) Write(m.level, m.message, m.stack);
}

void Log::Write(LogLevel level, std::string_view msg, std::string_view stack) {
    if (held) {
        held->push_back({level, std::string(msg), std::string(stack)});
        return;
    }
    // Copy: a listener may add or remove listeners.
    auto listeners = L().list;
    // Working from the copy, a listener removed by an earlier one still gets this message, and one
    // added now starts with the next.
    for (auto& [id, fn] : listeners)
        if (fn) fn(level, msg, stack);
    // Relies on LogLevel being declared in rising order. Listeners have already been called, so
    // this filter limits stderr alone.
    if (!L().stderrOn || level < MinStderr()) return;
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(msg.size()), msg.data());
    if (!stack.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(stack.size()), stack.data());
}

// Frame 0 is this function itself, so the default skip of 1 leaves it out; ReportException passes
// 2 to drop its own frame as well. At most 48 frames are captured.
std::string StackText(int skip) {
    void* frames[48];
    int n = backtrace(frames, 48);
    // The array and its strings are one malloc block, so a single free releases both.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, n), &std::free);
    std::string out;
    for (int i = skip; i < n && symbols; ++i) {
        std::string line = symbols.get()[i];
        // "binary(mangled+0x12) [0x...]": demangle the part between '(' and '+'.
        auto open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> dem(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                           &std::free);
            // Names that are not C++ symbols, such as main, fail to demangle and keep their raw
            // line.
            if (status == 0 && dem) line = std::string("  at ") + dem.get();
            else line = "  at " + line;
        } else {
            line = "  at " + line;
        }
        out += line;
        out += '\n';
    }
    return out;
}

void ReportException(std::string_view where, const std::exception* e) {
    std::string msg(where);
    msg += ": ";
    msg += e ? e->what() : "unknown exception";
    // The stack is that of the place reporting the exception, not of the throw, which has already
    // been unwound.
    Log::Exception(msg, StackText(2));
}

}  // namespace eng
