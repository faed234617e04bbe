/*
 * Writes a level index and deletes it again, clearing ConfigMgr's level data each time so that no
 * stale levels stay in use.
 */
#include "tests/support/LevelIndexFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/ConfigMgr.h"
#include "engine/core/Files.h"

namespace testenv {

LevelIndexFile::LevelIndexFile(int count) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // This reports a failure but does not stop: the file is still written.
    if (fs::equivalent(eng::WorkFolder::Root(), fs::current_path(), ec))
        ADD_FAILURE() << "LevelIndexFile needs a temporary working folder";
    fs::path dir = eng::WorkFolder::Root() / "Levels";
    fs::create_directories(dir, ec);
    path_ = dir / "ktv_baseinfo.txt";
    std::ofstream out(path_, std::ios::binary);
    for (int level = 1; level <= count; ++level) out << level << ",0,1,0\n";
    // Closing flushes the text to disk before anything can read it.
    out.close();
    ConfigMgr::Instance().ClearLevelBaseData();
}

LevelIndexFile::~LevelIndexFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    ConfigMgr::Instance().ClearLevelBaseData();
}

}  // namespace testenv
