#pragma once
#include <filesystem>

namespace testenv {

// A level index of `count` levels in the working folder ("Levels/ktv_baseinfo.txt", which wins
// over the shipped one) while alive, so a test does not depend on how many levels ship. Use it
// inside a temporary working folder (testenv::AnalyticsFile or WorkFolder::SetRoot): the
// process's own folder is shared with other test processes.
class LevelIndexFile {
public:
    explicit LevelIndexFile(int count);
    ~LevelIndexFile();

private:
    std::filesystem::path path_;
};

}  // namespace testenv
