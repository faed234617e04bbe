/*
 * Checks that pictures drawn from recipes are stored on disk, read back and drawn again when an
 * entry no longer fits. A helper clears the art state, adds one recipe and asks for its pixels, so
 * each call acts as a new start and the cache folder is the only thing carried between calls. The
 * log tells the tests which way the pixels came, since a redraw after a bad entry gives the same
 * picture as a good read. The last test compares a direct read of a recipe folder with one in the
 * background.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Files.h"
#include "engine/render/Art.h"
#include "engine/render/ArtCache.h"
#include "tests/support/TestEnv.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
std::string Tile(const char* fill) {
    return std::string(R"({"tile": {"size": [8, 6], "layers": [{"shape": "rect", "fill": ")") + fill +
           R"("}, {"shape": "circle", "r": 2, "fill": "#ffffff80"}]}})";
}

// The tile's pixels in a fresh art state, as the next start of the game would see them.
std::vector<uint8_t> TilePixels(const char* fill) {
    Art::Clear();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns pixels.
    EXPECT_TRUE(Art::AddRecipes(Tile(fill), "test"));
    return Art::GetSprite("tile")->texture()->Pixels();
}
}  // namespace

class ArtCacheTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
    // The cache folder is shared static state; an empty path turns the cache off, so the next test
    // starts by drawing.
    void TearDown() override { ArtCache::SetFolder({}); }
};

TEST_F(ArtCacheTest, ADrawnPictureIsReadBackAndAnEntryThatDoesNotFitIsDrawnAgainOnce) {
    const std::vector<uint8_t> red = TilePixels("#ff0000");  // drawn with no cache
    ArtCache::SetFolder(testenv::TempDir("artcache"));
    EXPECT_EQ(TilePixels("#ff0000"), red);  // drawn and stored
    const fs::path entry = ArtCache::EntryPath("tile");
    ASSERT_TRUE(fs::exists(entry));

    // The next start reads the entry: a changed last byte shows it was not drawn again.
    {
        // Opening with both in and out keeps the contents, where out alone would empty the file.
        // The block closes the stream, so the changed byte is on disk before the next read.
        std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-1, std::ios::end);
        f.put(char(0x5a));
    }
    std::vector<uint8_t> read = TilePixels("#ff0000");
    // Fatal, since back() and std::equal below rely on the sizes being the same.
    ASSERT_EQ(read.size(), red.size());
    EXPECT_EQ(read.back(), 0x5a);
    EXPECT_TRUE(std::equal(red.begin(), red.end() - 1, read.begin()));

    testenv::LogCapture log;
    struct Case {
        const char* what;
        void (*spoil)(const fs::path&);
        const char* logged;
    };
    // The first case spoils nothing: the red entry is itself the misfit once the green recipe asks
    // for the same name.
    const Case cases[] = {
        {"another recipe", [](const fs::path&) {}, "does not match its recipe"},
        {"cut short", [](const fs::path& e) { fs::resize_file(e, 20); }, "cannot be read"},
        {"not an entry", [](const fs::path& e) { std::ofstream(e, std::ios::binary) << "hello"; }, "cannot be read"},
    };
    const std::vector<uint8_t> green = [] {
        // The reference must be drawn with the cache off, as the folder still holds a red entry
        // for this name.
        ArtCache::SetFolder({});
        auto px = TilePixels("#00ff00");
        return px;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArtCache::SetFolder(testenv::TempDir("artcache"));
        TilePixels("#ff0000");  // the red entry
        c.spoil(ArtCache::EntryPath("tile"));
        // Cleared after the red entry is stored and spoilt, so only lines from the green calls are
        // counted.
        log.Clear();
        EXPECT_EQ(TilePixels("#00ff00"), green);  // drawn again from the recipe
        EXPECT_EQ(log.Count(c.logged), 1);
        EXPECT_EQ(TilePixels("#00ff00"), green);  // stored again: read back, nothing logged
        // The log was not cleared between the two green calls, so a total of one means the second
        // added nothing.
        EXPECT_EQ(log.Count("ArtCache"), 1);
    }
}

TEST_F(ArtCacheTest, EntriesOfAnotherBuildAreClearedWhenTheFolderIsSet) {
    const fs::path dir = testenv::TempDir("artcache");
    // Each temporary stream closes at the end of its statement, so the files are complete when
    // SetFolder looks at them.
    std::ofstream(dir / "build") << "another build\n";
    std::ofstream(dir / "0123456789abcdef.art") << "old pixels";
    std::ofstream(dir / "keep.txt") << "not an entry";
    ArtCache::SetFolder(dir);
    EXPECT_TRUE(ArtCache::enabled());
    EXPECT_FALSE(fs::exists(dir / "0123456789abcdef.art"));
    EXPECT_TRUE(fs::exists(dir / "keep.txt"));
    EXPECT_NE(ReadFileText(dir / "build").value_or(""), "another build\n");
}

TEST_F(ArtCacheTest, TheRecipeFolderReadInTheBackgroundGivesTheSameRecipesAndMessages) {
    const fs::path root = Resources::Root();
    const fs::path data = testenv::TempDir("artdata");
    fs::create_directories(data / "art");
    std::ofstream(data / "art" / "a.json") << Tile("#ff0000");
    // This tile takes its size from dot, so its width is 4 instead of the 8 in a.json, which shows
    // which file won.
    std::ofstream(data / "art" / "b.json") << R"({"tile": {"like": "dot"}, "dot": {"size": 4}, "more_{1..3}": {}})";
    std::ofstream(data / "art" / "c.json") << "{ \"broken\": ";
    Resources::SetRoot(data);

    Art::Clear();
    std::vector<std::string> names;
    size_t lines = 0;
    {
        testenv::LogCapture log;
        Art::LoadFolder(data / "art");
        names = Art::Names();
        lines = log.lines().size();
    }
    ASSERT_EQ(Art::GetSprite("tile")->texture()->width(), 4);  // b.json, read after a.json, wins

    testenv::ResetEngine();
    Resources::SetRoot(data);
    testenv::LogCapture log;
    // No folder is passed, so it is found through the root set above. The test does not wait
    // either: Names() must already include all that the background read brings.
    Art::LoadInBackground();
    EXPECT_EQ(Art::Names(), names);
    EXPECT_EQ(Art::GetSprite("tile")->texture()->width(), 4);
    EXPECT_EQ(log.lines().size(), lines);
    EXPECT_TRUE(log.Contains("c.json"));
    Resources::SetRoot(root);
}
