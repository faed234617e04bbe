// The map strip as records: how many sections the level count needs, the cut at the top, the
// section of a level, and what bad map data still builds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ZLog.h"
#include "engine/core/Settings.h"
#include "home/LevelMap.h"
#include "tests/support/TestEnv.h"

namespace {

constexpr float kBand = 470;  // the cloud band; the strip adds it less 70

// Templates of `counts` levels each, `heights` tall, the levels 90 apart from y = 50.
LevelMap MapOf(std::vector<int> counts, std::vector<float> heights) {
    std::vector<MapInfo> infos;
    for (int n : counts) {
        MapInfo info;
        for (int k = 0; k < n; ++k) info.Pos.push_back({static_cast<float>(k % 2 ? 100 : -100), 50.0f + 90.0f * k});
        infos.push_back(info);
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < counts.size(); ++i) names.push_back("MAP_" + std::to_string(i + 1));
    const int templates = static_cast<int>(counts.size());
    LevelMap map;
    map.SetData(templates, std::move(heights), std::move(counts), std::move(infos), names, "HOME");
    return map;
}

class LevelMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        eng::Settings::Set("ShowLogType", "7");
    }
};

TEST_F(LevelMapTest, TheStripHoldsWholeCyclesThenTheRemainderAndCutsItsTop) {
    struct Case {
        int levels, sections, last;
        float top;
    };
    // [10, 20, 15] levels a cycle (45): 100 levels end on a section boundary, so a section of
    // template 1 with no level follows; 95 end five levels into a section of template 0, whose
    // top is cut 100 above its fifth position (y 50 + 4 x 90).
    const Case cases[] = {{100, 8, 0, 0}, {95, 7, 5, 1000 - (410 + 100)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        testenv::LogCapture log;
        LevelMap map = MapOf({10, 20, 15}, {1000, 2000, 1500});
        map.Build(c.levels, kBand);
        EXPECT_EQ(map.SectionCount(), c.sections);
        EXPECT_EQ(map.LevelsInLastSection(), c.last);
        EXPECT_FLOAT_EQ(map.TopCut(), c.top);
        EXPECT_TRUE(log.Contains("path_cnt " + std::to_string(c.sections) + " level_more " + std::to_string(c.last)));
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);

        float sum = 0;
        for (int s = 0; s < c.sections; ++s) sum += std::vector<float>{1000, 2000, 1500}[static_cast<size_t>(s % 3)];
        EXPECT_FLOAT_EQ(map.Height(), sum - c.top + kBand - 70);
        // One extra section of the last template below the strip, then the strip's own.
        ASSERT_EQ(map._sections.size(), static_cast<size_t>(c.sections) + 1);
        EXPECT_FLOAT_EQ(map._sections[0].bottom, -1500);
        EXPECT_FLOAT_EQ(map._sections[0].templateIndex, 2);
        EXPECT_FLOAT_EQ(map._sections[2].bottom, 1000);
        EXPECT_FLOAT_EQ(map._sections[2].templateIndex, 1);
        // Records for every position, also past the level count.
        const LevelMap::Node* first = map.FindNode(1);
        ASSERT_NE(first, nullptr);
        EXPECT_FLOAT_EQ(first->y, 50);
        const LevelMap::Node* eleventh = map.FindNode(11);
        ASSERT_NE(eleventh, nullptr);
        EXPECT_FLOAT_EQ(eleventh->y, 1000 + 50);
        EXPECT_NE(map.FindNode(c.levels + 1), nullptr);
    }
}

TEST_F(LevelMapTest, TheSectionOfALevelWalksTheCycle) {
    LevelMap map = MapOf({10, 20, 15}, {1000, 2000, 1500});
    const std::pair<int, int> cases[] = {{9, 0}, {10, 1}, {29, 1}, {30, 2}, {45, 0}, {54, 0}, {55, 1}};
    for (auto [index, section] : cases) EXPECT_EQ(map.GetMapSectionIndex(index), section) << index;
    // Known before the strip is built, so the shooter can ask from the first level on.
    map.Build(100, kBand);
    for (auto [index, section] : cases) EXPECT_EQ(map.GetMapSectionIndex(index), section) << index;
}

TEST_F(LevelMapTest, BadMapDataLogsOneErrorNamingItsTemplateAndBuildsWhatItCan) {
    struct Case {
        const char* what;
        std::vector<int> counts;
        std::vector<float> heights;
        int positionsOfFirst;  // -1: as many as its count
        int levels;
        const char* names;  // in the error
        int sections;
    };
    const Case cases[] = {
        // The counts say three templates, the heights two: two are used.
        {"lists of unequal length", {10, 20, 15}, {1000, 2000}, -1, 100, "HOME", 2 * (100 / 30) + 1 + 1},
        // A template whose positions went missing holds no level.
        {"a template without positions", {10, 20, 15}, {1000, 2000, 1500}, 0, 40, "MAP_1", 3 + 2},
        {"a cycle of no level", {0, 0, 0}, {1000, 2000, 1500}, -1, 100, "HOME", 0},
        {"no template at all", {}, {}, -1, 100, "HOME", 0},
        {"an empty level index", {10, 20, 15}, {1000, 2000, 1500}, -1, 0, "HOME", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelMap map = MapOf(c.counts, c.heights);
        if (c.positionsOfFirst >= 0) {
            std::vector<MapInfo> infos;
            for (size_t i = 0; i < c.counts.size(); ++i) {
                MapInfo info;
                const int n = i == 0 ? c.positionsOfFirst : c.counts[i];
                for (int k = 0; k < n; ++k) info.Pos.push_back({0, 50.0f + 90.0f * k});
                infos.push_back(info);
            }
            map.SetData(3, c.heights, c.counts, infos, {"MAP_1", "MAP_2", "MAP_3"}, "HOME");
        }
        testenv::LogCapture log;
        map.Build(c.levels, kBand);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.names));
        EXPECT_EQ(map.SectionCount(), c.sections);
        EXPECT_TRUE(std::isfinite(map.Height()));
        EXPECT_GE(map.Height(), kBand - 70);
        // The lookups stay sound on whatever was built.
        EXPECT_GE(map.GetMapSectionIndex(7), 0);
        if (c.sections == 0) {
            EXPECT_TRUE(map._sections.empty());
            EXPECT_EQ(map.FindNode(1), nullptr);
        }
    }
}

}  // namespace
