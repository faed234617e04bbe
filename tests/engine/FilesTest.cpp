/*
 * Checks path cleaning, atomic writing and the working folder against real files in a temporary
 * folder. The path table pairs each input with its cleaned form, or with null where it must be
 * refused. The writing test runs in order: two good writes, then one made to fail, each followed
 * by a read of what is on disk. Its last part points the shared working folder at the same place
 * and puts the old root back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Files.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

TEST(FilesTest, SafeRelativePathTakesOnlyPlainRelativeNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Levels/ktv_7.json", "Levels/ktv_7.json"},
        {"./Levels/ktv_7.json", "Levels/ktv_7.json"},
        {"Levels/", "Levels"},
        {"a b-c_d.e", "a b-c_d.e"},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"\\share", nullptr},
        {"../up", nullptr},
        {"Levels/../../up", nullptr},
        {"Levels//ktv_7.json", nullptr},  // the editor's desktop format: callers drop the doubled slash
        {".hidden", nullptr},
        {"Levels/.", nullptr},
        {"semi;colon", nullptr},
        {"quote\"", nullptr},
        {"new\nline", nullptr},
    };
    for (auto [in, out] : cases) {
        SCOPED_TRACE(in);
        auto p = eng::SafeRelativePath(in);
        if (!out) {
            EXPECT_FALSE(p);
            continue;
        }
        ASSERT_TRUE(p);
        EXPECT_EQ(p->generic_string(), out);
    }
    // Made of plain letters only, so nothing but its length can get it refused.
    EXPECT_FALSE(eng::SafeRelativePath(std::string(600, 'a')));
}

TEST(FilesTest, AnAtomicWriteReplacesTheFileOrLeavesTheOldOne) {
    const fs::path dir = testenv::TempDir("files");
    const fs::path file = dir / "nested" / "level.txt";
    ASSERT_TRUE(eng::WriteFileAtomic(file, "first"));
    // A failed read becomes an empty string here, so it shows as a mismatch instead of an access
    // to an empty optional.
    EXPECT_EQ(eng::ReadFileText(file).value_or(""), "first");
    ASSERT_TRUE(eng::WriteFileAtomic(file, "second"));
    EXPECT_EQ(eng::ReadFileText(file).value_or(""), "second");
    EXPECT_FALSE(fs::exists(dir / "nested" / "level.txt.tmp"));

    // Where the temporary cannot be made the write fails and the old text stays.
    fs::create_directories(dir / "nested" / "level.txt.tmp" / "x");
    // The temporary's name is now taken by a folder that is not empty, so it can neither be opened
    // as a file nor cleared by a plain remove.
    EXPECT_FALSE(eng::WriteFileAtomic(file, "third"));
    EXPECT_EQ(eng::ReadFileText(file).value_or(""), "second");
    EXPECT_TRUE(fs::is_directory(dir / "nested" / "level.txt.tmp"));

    // The working folder writes only below its root, through safe names.
    const fs::path old = eng::WorkFolder::Root();
    // The root is shared by the whole process. The checks up to its restoring are EXPECTs, which
    // carry on after a failure; an ASSERT would return early and leave later tests writing here.
    eng::WorkFolder::SetRoot(dir);
    EXPECT_TRUE(eng::WorkFolder::WriteTextAtomic("Levels/ktv_1.json", "{}"));
    EXPECT_TRUE(fs::exists(dir / "Levels" / "ktv_1.json"));
    EXPECT_FALSE(eng::WorkFolder::WriteTextAtomic("../escape.txt", "x"));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.txt"));
    eng::WorkFolder::SetRoot(old);
}

}  // namespace
