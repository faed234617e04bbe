#pragma once
#include <string>
#include <vector>

class DeviceStandIn;

namespace testenv {

// The attribution events the device received since the last call, as event names ("?" for a
// token without a row); the device's call record is cleared.
std::vector<std::string> AttributionSent(DeviceStandIn& device);

}  // namespace testenv
