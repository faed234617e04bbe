#pragma once
#include <string_view>

#include "platform/TAProperties.h"

// The seam to an analytics back end. None is attached: every operation does nothing, so on a
// phone analytics reach only the game log and the local analytics file. A back end plugs in
// here without touching the senders.
class TAInterface {
public:
    // Called once when the ad-mediation SDK has started.
    static void Init();
    static void Track(std::string_view eventName, const TAProperties& props);
    static void SetUserProperties(const TAProperties& props);
    static void SetUserPropertiesOnce(const TAProperties& props);
};
