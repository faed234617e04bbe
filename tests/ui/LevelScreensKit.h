#pragma once
// The game around the screens that open and close a level: the platform stand-ins, the boot
// object, input, the scene roots, the UI root with the match HUD open, and a level in play.
// Waits go through WaitFor, whose watchdog fails the test with the name of the wait.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "board/LevelJson.h"
#include "board/SceneRoots.h"
#include "core/ScreenAdapter.h"
#include "engine/core/Files.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "match/MatchLogic.h"
#include "tests/board/BoardTestKit.h"
#include "tests/platform/PlatformRig.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/TestEnv.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace levelscreens {

class LevelScreensTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    void SetUp() override {
        Boot();
        analytics.emplace();
        testenv::BootProcessCtrl();
        eng::Input::Install();
        SceneRoots::CreateOrigin();
        ScreenAdapter::Init();
        ASSERT_NE(UIViewRoot::CreateSceneObject(), nullptr);
        testenv::Step(1);
        ASSERT_TRUE(UIMgr::Instance().OpenImmediately(UIId::Match));
    }

    // Steps frames until the predicate holds; after the given game seconds the watchdog fails
    // the test with the name of the wait.
    template <class P>
    bool WaitFor(const char* what, P pred, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !pred(); ++i) testenv::Step(1);
        if (pred()) return true;
        ADD_FAILURE() << "watchdog: still waiting for " << what << " after " << seconds << " s";
        return false;
    }
    // Frames stepped until the predicate holds (the watchdog as above); -1 when it never did.
    template <class P>
    int FramesUntil(const char* what, P pred, float seconds = 10) {
        int n = 0;
        for (; n < static_cast<int>(seconds * 60) && !pred(); ++n) testenv::Step(1);
        if (pred()) return n;
        ADD_FAILURE() << "watchdog: still waiting for " << what << " after " << seconds << " s";
        return -1;
    }

    // A level record in the working folder's Levels/ (the desktop override), so any level id
    // can be played.
    static void WriteLevel(int id, const LevelData& level) {
        std::filesystem::path dir = eng::WorkFolder::Root() / "Levels";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / ("ktv_" + std::to_string(id) + ".json"), std::ios::binary) << LevelJson::Write(level);
    }
    // Eight rows of nine with a row of bubbles on top.
    static LevelData SmallLevel(int moves = 20, int maxScore = 1000) {
        std::vector<std::string> rows(8);
        rows[0] = "RRYYBBRRY";
        LevelData level = boardtest::MakeLevel(9, false, rows);
        level.Move = moves;
        level.MaxScore = maxScore;
        return level;
    }
    // The match of a level id with a shooter below its board, in play.
    MatchLogic& Play(int id, const LevelData& level, int realLevel = 0) {
        WriteLevel(id, level);
        MatchLogic& m = MatchLogic::Instance();
        EXPECT_TRUE(m.CreateMatchOfLevel(id, realLevel > 0 ? realLevel : id, {}));
        if (!m.Shooter()) {
            eng::Node* shooter = eng::Node::Create("Shooter", SceneRoots::Instance().GetOrigin());
            shooter->setLocalPosition({0, -4, 0});
            m.SetShooter(shooter);
        }
        m.SetState(MatchState::Play);
        return m;
    }
    bool IsOpen(UIId id) { return UIMgr::Instance().IsUIOpen(id); }
    // Closes a screen once its open animation has ended (the manager refuses a busy screen).
    void CloseSettled(UIId id, bool immediate = false) {
        UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(id);
        // A "win" interstitial over the screen holds the game's clock until it is closed.
        if (ads->IsShowing()) ads->Close();
        WaitFor("a screen's open animation", [&] { return !ctrl->IsBusy; }, 2);
        if (immediate) UIMgr::Instance().CloseImmediately(id);
        else UIMgr::Instance().Close(id);
    }

    // What the game reported; also the working folder the levels are written to.
    std::optional<testenv::AnalyticsFile> analytics;
};

}  // namespace levelscreens
