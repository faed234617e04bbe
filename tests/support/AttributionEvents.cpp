/*
 * Translates the device's recorded attribution calls into event names through AdjustTable, then
 * clears the record, so the next call returns only later events.
 */
#include "tests/support/AttributionEvents.h"

#include "platform/AdjustTable.h"
#include "platform/DeviceStandIn.h"

namespace testenv {

std::vector<std::string> AttributionSent(DeviceStandIn& device) {
    std::vector<std::string> names;
    for (const auto& c : device.CallsOf("SetAdjustEvent")) {
        const std::string& token = std::get<std::string>(c.Args[0]);
        std::string name = "?";
        // The loop does not stop at a match, so the last matching row wins.
        for (const auto& row : AdjustTable::Rows())
            if (row.Token == token) name = row.Name;
        names.push_back(name);
    }
    device.ClearCalls();
    return names;
}

}  // namespace testenv
