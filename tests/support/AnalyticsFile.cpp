/*
 * Redirects the analytics log to a temporary folder for the object's lifetime and parses it back.
 * Each read opens the file anew, so it shows what has been written by then.
 */
#include "tests/support/AnalyticsFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "platform/AnalyticsLog.h"
#include "tests/support/TestEnv.h"

namespace testenv {

AnalyticsFile::AnalyticsFile() : oldRoot_(eng::WorkFolder::Root()) {
    auto dir = TempDir("analytics");
    eng::WorkFolder::SetRoot(dir);
    eng::Settings::Set(AnalyticsLog::kPathSetting, "analytics.jsonl");
    path_ = dir / "analytics.jsonl";
}

AnalyticsFile::~AnalyticsFile() {
    eng::Settings::Set(AnalyticsLog::kPathSetting, "");
    eng::WorkFolder::SetRoot(oldRoot_);
}

std::vector<eng::OrderedJson> AnalyticsFile::Lines() const {
    std::vector<eng::OrderedJson> out;
    // If there is no file yet, the loop ends at once and the result is empty.
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
        auto j = eng::ParseOrderedJson(line);
        EXPECT_TRUE(j.has_value()) << "unreadable analytics line: " << line;
        if (j) out.push_back(std::move(*j));
    }
    return out;
}

// Goes through Lines(), so an unreadable line of any kind fails the test here too.
std::vector<eng::OrderedJson> AnalyticsFile::Events(std::string_view name) const {
    std::vector<eng::OrderedJson> out;
    for (auto& l : Lines())
        if (l.value("type", "") == "track" && l.value("name", "") == name) out.push_back(l);
    return out;
}

}  // namespace testenv
