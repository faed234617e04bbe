#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "core/EventType.h"
#include "core/ZeventHandler.h"

// One registration: the owner, its handler and the mark set by Unregist.
struct ZEventEntry {
    const void* owner = nullptr;
    ZeventHandler handler;
    bool removed = false;
};

// The static event bus: handlers registered per EventType with their owner, called in
// registration order. An owner unregisters all its handlers of a type in one call, also from
// inside a dispatch (it is skipped from then on). A handler that throws is logged and skipped.
//
//   ZEventSystem::Regist(EventType::OnScoreChange, this, ZeventHandler::Of(this, &UIMatchCtrl::_onScore));
//   ZEventSystem::Dispatch(EventType::OnScoreChange, 1200);       // arguments, see ZeventHandler.h
//   ZEventSystem::Dispatch(EventType::OnGameReset);               // no arguments
//   ZEventSystem::Unregist(EventType::OnScoreChange, this);
class ZEventSystem {
public:
    template <class O>
    static void Regist(EventType type, O* owner, ZeventHandler handler) {
        _regist(type, static_cast<const void*>(owner), typeid(O), std::move(handler));
    }
    // Marks every entry of the type whose owner is owner; every entry of the type for null.
    static void Unregist(EventType type, const void* owner = nullptr);

    static void Dispatch(EventType type, const EventArgs& args = {});
    template <class... A>
        requires(sizeof...(A) > 0 && !(sizeof...(A) == 1 && (std::is_same_v<std::decay_t<A>, EventArgs> && ...)))
    static void Dispatch(EventType type, A&&... args) {
        Dispatch(type, MakeEventArgs(std::forward<A>(args)...));
    }

    // Entries in the type's list, marked ones included (purged after a dispatch).
    static int EntryCount(EventType type);

private:
    static void _regist(EventType type, const void* owner, const std::type_info& ownerType, ZeventHandler handler);
};
