#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace testenv {

// Sends the local analytics file to a fresh temporary working folder while alive, so a test can
// read what the game reported, in order, as the developer would.
class AnalyticsFile {
public:
    AnalyticsFile();
    ~AnalyticsFile();
    std::filesystem::path Path() const { return path_; }
    // Every line, parsed (a line that does not parse fails the test).
    std::vector<eng::OrderedJson> Lines() const;
    // The "track" lines of one event.
    std::vector<eng::OrderedJson> Events(std::string_view name) const;

private:
    std::filesystem::path oldRoot_, path_;
};

}  // namespace testenv
