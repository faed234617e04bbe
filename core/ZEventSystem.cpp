/*
 * Keeps one list of handlers per event type in a static map and calls them in list order. Unregist
 * merely marks entries; the outermost Dispatch of the type removes them at its end, so a handler
 * may register, unregister or dispatch again while its own list is being walked. Until such a
 * dispatch, marked entries stay in the list.
 */
#include "core/ZEventSystem.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <exception>
#include <map>
#include <memory>

#include "core/ZLog.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"

namespace {
struct Channel {
    // A deque keeps entries in place while handlers append to it during a walk.
    std::deque<ZEventEntry> entries;
    int depth = 0;  // dispatches of this type in progress
};

// Built on first use, so it is ready even during static initialisation. Map nodes stay put, so
// Dispatch can hold its Channel while handlers add other types.
std::map<EventType, Channel>& Registry() {
    static std::map<EventType, Channel> r;
    return r;
}

// Exists for its side effect: initialising it registers the hook that empties the bus.
const bool kResetRegistered = [] {
    eng::RegisterResetHook([] { Registry().clear(); });
    return true;
}();

std::string TypeName(const std::type_info& t) {
    int status = 0;
    // The demangled text is malloc'ed, hence std::free; if demangling fails, the raw type name is
    // returned.
    std::unique_ptr<char, decltype(&std::free)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(t.name());
}
}  // namespace

void ZEventSystem::_regist(EventType type, const void* owner, const std::type_info& ownerType, ZeventHandler handler) {
    // Null stands for every owner in Unregist, so it cannot be an owner here.
    if (!owner) return;
    if (!handler) {
        ZLog::ErrorFormat("ZEventSystem.Regist failed, eventType:{0} obj:{1}, no event handler", ToString(type),
                          TypeName(ownerType));
        return;
    }
    if (handler.Target() != owner) {
        ZLog::ErrorFormat("ZEventSystem.Regist failed, eventType:{0} obj:{1}, obj and event handler not compatiable",
                          ToString(type), TypeName(ownerType));
        return;
    }
    // Duplicates are kept: an owner registered twice is called twice per dispatch.
    Registry()[type].entries.push_back({owner, std::move(handler), false});
}

void ZEventSystem::Unregist(EventType type, const void* owner) {
    auto it = Registry().find(type);
    if (it == Registry().end()) return;
    for (auto& e : it->second.entries)
        if (!owner || e.owner == owner) e.removed = true;
}

void ZEventSystem::Dispatch(EventType type, const EventArgs& args) {
    auto it = Registry().find(type);
    if (it == Registry().end()) return;
    Channel& ch = it->second;
    ++ch.depth;
    // Entries added during the walk are called in it; nothing is taken out until the outermost
    // dispatch of this type ends, so a nested dispatch cannot shift the walk.
    for (size_t i = 0; i < ch.entries.size(); ++i) {
        ZEventEntry& e = ch.entries[i];
        if (e.removed) continue;
        // Catching here lets the later handlers run and depth come back down; a depth stuck above
        // 0 would stop the purge for good.
        try {
            e.handler(args);
        } catch (const std::exception& ex) {
            ZLog::ErrorFormat("ZEventSystem.Dispatch failed, eventType {0}\n{1}\n{2}", ToString(type), ex.what(),
                              eng::StackText());
        } catch (...) {
            ZLog::ErrorFormat("ZEventSystem.Dispatch failed, eventType {0}\n{1}\n{2}", ToString(type),
                              "unknown exception", eng::StackText());
        }
    }
    // With one nested dispatch depth goes 1, 2, 1, 0, and the purge runs at 0.
    if (--ch.depth == 0) std::erase_if(ch.entries, [](const ZEventEntry& e) { return e.removed; });
}

int ZEventSystem::EntryCount(EventType type) {
    auto it = Registry().find(type);
    return it == Registry().end() ? 0 : static_cast<int>(it->second.entries.size());
}
