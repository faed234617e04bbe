// A level whose shooter can get no bubble at all ends as failed instead of waiting for a shot
// that never comes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "board/LevelJson.h"
#include "core/Fmt.h"
#include "engine/core/Files.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "match/ShootManager.h"
#include "tests/ui/LevelScreensKit.h"
#include "ui/UIMgr.h"

namespace {

// Plays a level file that has no shooter table from its start step and checks that the match fails
// on its own, with the fail screen up, the revive offer closed and the reason logged once.
class StarvedLevelTest : public levelscreens::LevelScreensTest {};

TEST_F(StarvedLevelTest, AGoldLevelWithoutShooterTablesEndsAsFailedWithoutTheReviveOffer) {
    {
        const int file = 20001;
        auto text = eng::ReadFileText(std::filesystem::path(std::getenv("BG_TEST_FIXTURES")) / "goldlevels/Levels" /
                                      Fmt("ktv_{0}.json", file));
        ASSERT_TRUE(text);
        auto level = LevelJson::Parse(*text);
        ASSERT_TRUE(level);
        // The premise of the test: with a table here, an empty queue further down would say
        // nothing about a level that lacks one.
        ASSERT_TRUE(level->Config.empty());
        testenv::LogCapture log;
        MatchLogic& m = Play(file, *level, 2);
        m.SetState(MatchState::Start);
        PlayWithoutStartSequence();
        ASSERT_TRUE(WaitFor("the fail screen", [&] { return IsOpen(UIId::Fail); }, 5));
        EXPECT_TRUE(ShootManager::Instance().GetQueue().empty());
        EXPECT_FALSE(IsOpen(UIId::AddMoves));
        EXPECT_EQ(m.State(), MatchState::End);
        EXPECT_EQ(log.Count("gives the shooter no bubble, the level ends as failed"), 1);
        // Runs on for sixty frames after the end, so a check that fired again on a later frame
        // would raise the count above 1.
        testenv::Step(60);
        EXPECT_EQ(log.Count("gives the shooter no bubble, the level ends as failed"), 1);
    }
}

}  // namespace
