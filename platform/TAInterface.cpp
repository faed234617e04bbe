#include "platform/TAInterface.h"

#include "engine/core/NativeCalls.h"

void TAInterface::Init() {
    // A back end would start here, on phones only.
    if (!eng::IsMobilePlatform()) return;
}

void TAInterface::Track(std::string_view, const TAProperties&) {}
void TAInterface::SetUserProperties(const TAProperties&) {}
void TAInterface::SetUserPropertiesOnce(const TAProperties&) {}
