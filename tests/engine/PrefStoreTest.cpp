#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/PrefStore.h"
#include "tests/support/TestEnv.h"

using namespace eng;
namespace fs = std::filesystem;

TEST(PrefStoreTest, TypedValuesAndWrongTypeReadsDefault) {
    auto dir = testenv::TempDir("pref");
    PrefStore s(dir / "p.db");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", 7), 7);
    s.SetInt("a", 42);
    s.SetFloat("f", 1.25f);
    s.SetString("s", "héllo");
    EXPECT_EQ(s.GetInt("a"), 42);
    EXPECT_FLOAT_EQ(s.GetFloat("f"), 1.25f);
    EXPECT_EQ(s.GetString("s"), "héllo");
    EXPECT_EQ(s.GetString("a", "def"), "def");
    EXPECT_EQ(s.GetInt("s", -1), -1);
    EXPECT_FLOAT_EQ(s.GetFloat("a", 9.5f), 9.5f);
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("a"));
    s.SetInt("b", 1);
    PrefStore again(dir / "p.db");
    EXPECT_FALSE(again.HasKey("a"));
    EXPECT_EQ(again.GetInt("b"), 1);
}

TEST(PrefStoreTest, KeepsEveryCommittedValueWhenTheProcessIsKilled) {
    auto file = testenv::TempDir("kill") / "p.db";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PrefStore s(file);
        for (int i = 0; i < 50; ++i) s.SetInt("k" + std::to_string(i), i * 3);
        s.SetString("last", "set right before the kill");
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    PrefStore s(file);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(s.GetInt("k" + std::to_string(i), -1), i * 3);
    EXPECT_EQ(s.GetString("last"), "set right before the kill");
}

TEST(PrefStoreTest, RecoversFromDamagedFiles) {
    for (int variant = 0; variant < 2; ++variant) {
        auto dir = testenv::TempDir("bad");
        auto file = dir / "p.db";
        if (variant == 0) {
            std::ofstream(file) << "this is not a database at all, just garbage bytes \x01\x02\x03";
        } else {
            {
                PrefStore s(file);
                for (int i = 0; i < 200; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'x'));
                s.Flush();
            }
            fs::remove(dir / "p.db-wal");
            fs::resize_file(file, fs::file_size(file) / 3);
        }
        testenv::LogCapture logs;
        PrefStore s(file);
        EXPECT_TRUE(s.isOpen());
        if (variant == 0) {
            EXPECT_GE(logs.Count(LogLevel::Error), 1);
        }
        s.SetInt("fresh", 5);
        EXPECT_EQ(s.GetInt("fresh"), 5);
        PrefStore again(file);
        EXPECT_EQ(again.GetInt("fresh"), 5);
    }
}
