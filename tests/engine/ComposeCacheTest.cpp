#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/render/ComposeCache.h"

using eng::ComposeCache;
namespace fs = std::filesystem;

namespace {
constexpr long kUser = 1000;

std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

void SetEnv(const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1);
    else unsetenv(name);
}

class ComposeCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("compose_cache_test_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "home");
        setenv("HOME", (dir_ / "home").c_str(), 1);
        unsetenv("XCOMPOSECACHE");
    }
    void TearDown() override {
        SetEnv("HOME", home_);
        SetEnv("XCOMPOSECACHE", cache_);
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::optional<std::string> home_ = Env("HOME"), cache_ = Env("XCOMPOSECACHE");
};
}  // namespace

TEST_F(ComposeCacheTest, AUsersInputMethodKeepsItsTableInAPrivateFolderWhileTheVideoStarts) {
    const fs::path folder = dir_ / "cache" / "compose";
    {
        ComposeCache compose(folder, kUser);
        EXPECT_TRUE(compose.active());
        EXPECT_EQ(Env("XCOMPOSECACHE"), folder.string());
        ASSERT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);  // libX11 wants it the user's own
    }
    EXPECT_EQ(Env("XCOMPOSECACHE"), std::nullopt);  // programs started later keep their own
}

namespace {
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

// libX11 maps a cached table without checking its contents: a table is kept with the sum of
// the bytes libX11 left, and one that differs is gone before libX11 looks.
TEST_F(ComposeCacheTest, ATableThatIsNotTheBytesLibX11LeftIsDeletedBeforeItLooks) {
    const fs::path folder = dir_ / "compose";
    const fs::path table = folder / "l4_030_table";
    {
        ComposeCache first(folder, kUser);
        std::ofstream(table, std::ios::binary) << std::string(5000, 'a') << "tail";  // libX11 writes it
    }
    ASSERT_TRUE(fs::exists(fs::path(table) += ".sum"));
    { ComposeCache second(folder, kUser); }
    EXPECT_EQ(Read(table), std::string(5000, 'a') + "tail");  // intact: kept, read as it is
    {
        std::fstream f(table, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(1234);
        f.put('b');  // the same size, one byte off
    }
    {
        ComposeCache third(folder, kUser);
        EXPECT_TRUE(third.active());
        EXPECT_FALSE(fs::exists(table));
        EXPECT_FALSE(fs::exists(fs::path(table) += ".sum"));
    }
    std::ofstream(folder / "unsummed", std::ios::binary) << "x";  // one that came without us
    std::ofstream(folder / "gone.sum") << "1 2";                  // a sum left alone
    { ComposeCache fourth(folder, kUser); }
    EXPECT_FALSE(fs::exists(folder / "unsummed"));
    EXPECT_FALSE(fs::exists(folder / "gone.sum"));
}

TEST_F(ComposeCacheTest, RootTheUsersOwnCacheOrAFolderThatCannotBeMadeLeaveLibX11AsItWas) {
    const fs::path folder = dir_ / "compose";
    {
        ComposeCache root(folder, 0);  // libX11 keeps no cache for root
        EXPECT_FALSE(root.active());
        ComposeCache none(fs::path(), kUser);
        EXPECT_FALSE(none.active());
        ComposeCache named(dir_ / "a=b", kUser);  // libX11 would read "a" and a name "b"
        EXPECT_FALSE(named.active());
    }
    EXPECT_FALSE(fs::exists(folder));
    {
        fs::create_directories(dir_ / "home" / ".compose-cache");  // libX11's own, used as before
        ComposeCache own(folder, kUser);
        EXPECT_FALSE(own.active());
        fs::remove(dir_ / "home" / ".compose-cache");
    }
    {
        std::ofstream(dir_ / "file") << "x";  // a file where the folder would go
        ComposeCache blocked(dir_ / "file" / "compose", kUser);
        EXPECT_FALSE(blocked.active());
    }
    EXPECT_EQ(Env("XCOMPOSECACHE"), std::nullopt);
    setenv("XCOMPOSECACHE", "/somewhere/else", 1);  // the user's choice stays, after too
    {
        ComposeCache given(folder, kUser);
        EXPECT_FALSE(given.active());
    }
    EXPECT_EQ(Env("XCOMPOSECACHE"), std::string("/somewhere/else"));
}
