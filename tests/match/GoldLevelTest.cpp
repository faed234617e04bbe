// The gold goal counts up: the fixture's gold level, reached through the test-only gold list,
// is won once its coins are gone; a goal level without its goal items warns once and plays on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Files.h"
#include "tests/match/MatchTestKit.h"

namespace {

using T = ItemType;

class GoldLevelTest : public matchtest::TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        const char* fixtures = std::getenv("BG_TEST_FIXTURES");
        ASSERT_NE(fixtures, nullptr);
        // A working folder of its own: the tests run side by side in one build folder.
        oldWork_ = eng::WorkFolder::Root();
        eng::WorkFolder::SetRoot(testenv::TempDir("goldlevels"));
        std::filesystem::copy(std::filesystem::path(fixtures) / "goldlevels", eng::WorkFolder::Root(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        TurnTest::TearDown();
        eng::WorkFolder::SetRoot(oldWork_);
    }

private:
    std::filesystem::path oldWork_;
};

TEST_F(GoldLevelTest, TheFixtureGoldLevelIsWonWhenItsCoinsAreGone) {
    // The list's fourth gold level comes 150 levels after its first: the fixture's file 20004.
    ConfigMgr& cfg = ConfigMgr::Instance();
    cfg.SetRefLevelListForTest(PlayerDataMgr::Instance().AbTestType, {2});
    cfg.ClearLevelReference();
    const int file = cfg.GetRefLevelId(152);
    ASSERT_EQ(file, 20004);
    testenv::LogCapture log;
    ASSERT_TRUE(Match().CreateMatchOfLevel(file, 152, {}));
    PlayWithoutStartSequence();
    ASSERT_EQ(Match().GoalKind(), CollectType::Gold);
    EXPECT_EQ(Match().TargetLeft(), 0);
    EXPECT_EQ(log.Count("no item on the board counts for it"), 0);

    // A green beside the first coin (2,1): it counts one, one is left, play goes on.
    Turn(T::BubbleGreen, 3, 1);
    EXPECT_EQ(Match().TargetLeft(), 1);
    EXPECT_EQ(Match().State(), MatchState::Play);
    EXPECT_EQ(Match().GetResult(), 0);
    // Beside the second (7,1): no gold left, the level is won with moves to spare.
    Turn(T::BubbleGreen, 8, 1);
    EXPECT_EQ(Match().TargetLeft(), 2);
    EXPECT_EQ(Match().GetResult(), 1);
    EXPECT_EQ(Match().State(), MatchState::End);
    EXPECT_GT(Match().Moves(), 0);
    EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(GoldLevelTest, AGoalLevelWithoutItsItemsWarnsOnceAndPlaysOn) {
    // A diamond level whose board holds no diamond: the warning, then an ordinary turn.
    LevelData level = matchtest::BandLevel();
    level.CollectType = CollectType::Diamond;
    testenv::LogCapture log;
    Start(level);
    EXPECT_EQ(log.Count("has the goal Diamond but no item on the board counts for it"), 1);
    Turn(T::BubbleBlue, 5, 6);
    EXPECT_EQ(log.Count("no item on the board counts for it"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
}

}  // namespace
