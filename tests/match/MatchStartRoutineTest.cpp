// The frame of the level start routine: entry bookkeeping at creation, two frames, the loading
// view hidden for a scene's first match, the shooter shown and the match in play once the intro,
// the goal banner and the HUD's grants are over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "board/SceneRoots.h"
#include "core/FpsCounter.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "engine/core/Files.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "match/BoardCamera.h"
#include "match/ShootManager.h"
#include "tests/board/BoardTestKit.h"
#include "tests/match/MatchTestKit.h"
#include "tests/support/AnalyticsFile.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

class MatchStartRoutineTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        root = UIViewRoot::CreateSceneObject();
        ASSERT_NE(root, nullptr);
        // The HUD answers the start's hand-over of the pre-level boosters.
        ASSERT_TRUE(UIMgr::Instance().OpenImmediately(UIId::Match));
    }
    // Steps until the match plays; the watchdog names the wait.
    bool WaitPlay() { return matchtest::WaitPlay(600); }
    static LevelData Level(int move = 20) { return matchtest::BandLevel(move); }
    bool LoadingShown() { return root->Child("ui_loading")->activeSelf() || root->Child("ui_game_loading")->activeSelf(); }
    MatchLogic& Match() { return MatchLogic::Instance(); }

    UIViewRoot* root = nullptr;
};

TEST_F(MatchStartRoutineTest, TheFirstStepRecordsTheEntryAndPlayBeginsTwoFramesOn) {
    testenv::AnalyticsFile analytics;
    RoutineTask::Get()->Run(root->ShowLoading(false));
    ASSERT_TRUE(LoadingShown());
    eng::Node* camera = SceneRoots::Instance().GetCameraTransform();
    camera->setLocalPosition({0, -7, 0});
    testenv::Step(30);

    Match().HideLoadingOnStart = true;
    ASSERT_TRUE(Match().CreateMatchOfLevel(1, 1, {}));
    const float created = static_cast<float>(eng::Time::time());
    EXPECT_EQ(Match().State(), MatchState::Start);
    EXPECT_FLOAT_EQ(Match().StartTime, created);
    EXPECT_EQ(camera->localPosition().y, 0);
    EXPECT_EQ(PlayerDataMgr::Instance().GetLevelEnterCount(1), 1);
    auto entered = analytics.Events("enter_dungeon");
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_NE(entered[0].dump().find("\"dungeon_id\":1"), std::string::npos) << entered[0].dump();
    eng::Node* shooter = Match().Shooter();
    ASSERT_NE(shooter, nullptr);
    EXPECT_FALSE(shooter->activeSelf());

    testenv::Step(1);
    EXPECT_EQ(Match().State(), MatchState::Start);
    EXPECT_TRUE(LoadingShown());
    testenv::Step(1);
    EXPECT_FALSE(LoadingShown());
    ASSERT_TRUE(WaitPlay());
    EXPECT_TRUE(shooter->activeSelf());
    EXPECT_TRUE(FpsCounter::Instance().IsRecording());
    const BoardCamera& layout = BoardCamera::Instance();
    EXPECT_EQ(Match().Recorder.ShowLines, layout.BottomRow - layout.FirstVisibleRow + 1);
    EXPECT_GT(Match().Recorder.ShowLines, 0);
    EXPECT_EQ(Match().DrillStartTime, -1);
}

TEST_F(MatchStartRoutineTest, ARetryLeavesTheLoadingViewAndADrillStartsItsClock) {
    Build(Level());
    ASSERT_TRUE(WaitPlay());

    // A retry in the scene: the flag is clear, a loading view shown meanwhile stays.
    Match().ClearMatch(false);
    RoutineTask::Get()->Run(root->ShowLoading(true));
    Build(Level(-90));
    ASSERT_EQ(Match().Mode(), LevelMode::Drill);
    ASSERT_TRUE(WaitPlay());
    EXPECT_TRUE(LoadingShown());
    EXPECT_FLOAT_EQ(Match().DrillStartTime, static_cast<float>(eng::Time::time()));
}

TEST_F(MatchStartRoutineTest, AGoldLevelRecordsItsEntriesAndFailuresUnderItsFile) {
    // The gold fixture's file 20001 plays as level 2, far above the map levels' bound.
    testenv::AnalyticsFile analytics;
    const char* fixtures = std::getenv("BG_TEST_FIXTURES");
    ASSERT_NE(fixtures, nullptr);
    std::filesystem::copy(std::filesystem::path(fixtures) / "goldlevels", eng::WorkFolder::Root(),
                          std::filesystem::copy_options::recursive);
    ASSERT_LT(PlayerDataMgr::MaxRecordableLevel(), 20001);
    testenv::LogCapture log;
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_TRUE(Match().CreateMatchOfLevel(20001, 2, {}));
        EXPECT_EQ(player.GetLevelEnterCount(20001), attempt);
        ASSERT_TRUE(WaitPlay());
        Match().GameOver();
        EXPECT_EQ(player.GetLevelFailedTimes(20001), attempt);
        Match().ClearMatch(false);
    }
    EXPECT_EQ(player.GetLevelEnterCount(2), 0) << "the map level's own counts stay apart";
    EXPECT_EQ(player.GetLevelFailedTimes(2), 0);
    EXPECT_EQ(player.GetMaxLevel(), 1) << "a gold level's failures unlock nothing";
    EXPECT_FALSE(log.Contains("PlayerDataMgr.AddLevel"));
}

// The intro's layout is where the advisor aims from, so the bubbles the player starts with are
// advised too: at grade 0 (Easy) the best colour facing the shooter, then the best other one.
TEST_F(MatchStartRoutineTest, TheFirstQueueBubblesAreAdvised) {
    PlayerDataMgr::Instance().SetPlayerGrade(0);
    std::vector<std::string> rows(14);
    rows[0] = "RRRRRRRRRRR";
    rows[1] = "RRRRRRRRRR";
    rows[2] = "BBBBBBGGGPP";
    Build(boardtest::MakeLevel(11, true, rows));
    ASSERT_EQ(Match().Grade(), 0);
    ASSERT_TRUE(WaitPlay());
    const BoardCamera& layout = BoardCamera::Instance();
    EXPECT_NE(layout.ShooterAnchor, eng::Vec3{});
    EXPECT_NEAR(layout.ShooterAnchor.y, Match().Shooter()->localPosition().y, 1e-4f);
    const std::vector<Item*>& queue = ShootManager::Instance().GetQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0]->GetColor(), BubbleColor::Blue);
    EXPECT_NE(queue[1]->GetColor(), BubbleColor::Blue);
    EXPECT_EQ(Match().Counters.AdvisorPicks, 2);
    EXPECT_EQ(ShootManager::Instance().RefillSerial(), 2);
}

TEST_F(MatchStartRoutineTest, AMatchClearedDuringTheStartNeverReachesPlay) {
    Build(Level());
    Match().ClearMatch(true);
    testenv::Step(5);
    EXPECT_EQ(Match().State(), MatchState::Start);
    EXPECT_FALSE(FpsCounter::Instance().IsRecording());
}

}  // namespace
