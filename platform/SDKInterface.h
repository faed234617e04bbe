#pragma once
#include <string>
#include <string_view>

#include "core/PropType.h"
#include "platform/TAProperties.h"

// The game-side layer of the platform services. Its operations are grouped by concern, each in
// its own file:
//   SDKInterfaceAnalytics.cpp  analytics events and user properties
// (rewarded videos, purchases and the native messages' handlers join as they are built).
class SDKInterface {
public:
    // ===== Analytics ===============================================================
    // Each writes the game log line (level Log), appends the local analytics file, and on a
    // phone hands the event to TAInterface. Properties go out in the order they were added.
    static void TrackTA(std::string_view eventName, const TAProperties& props);
    static void SetTa(const TAProperties& props);
    static void SetTAOnce(const TAProperties& props);
    // The user-property name of a countable inventory kind ("current_gold", "item_pre_1" ..);
    // empty for every other kind.
    static std::string GetResourceProperty(PropType kind);

    // "key,value\n" per property, in order, nothing between; a null value prints empty.
    static std::string _propsToText(const TAProperties& props);
    static std::string _valueToText(const TAValue& value);
};
