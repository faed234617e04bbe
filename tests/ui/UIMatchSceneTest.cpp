// The HUD of a level entered the way the player enters it: through the scene switch to "Game",
// with the real scenes, the boot object, the UI root and the platform's stand-ins.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameScenes.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SceneMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/DateTime.h"
#include "engine/core/Files.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "board/BubbleGrid.h"
#include "board/SceneRoots.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "platform/AdStandIn.h"
#include "platform/DeviceStandIn.h"
#include "tests/support/TestEnv.h"
#include "ui/UIMatchView.h"
#include "ui/UIMgr.h"

namespace {

using B = UIMatchViewBinding;

class MatchHudSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        _oldWork = eng::WorkFolder::Root();
        testenv::ResetEngine();
        eng::PrefStore::OpenAt(testenv::TempDir("prefs") / "prefs.db");
        eng::WorkFolder::SetRoot(testenv::TempDir("work"));
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 5, 6, 10, 0, 0));
        DeviceStandIn::Install();
        AdStandIn::Install();
        eng::Input::Install();
        GameScenes::Register();
        // Past the first launch: the game opens the home screen.
        eng::PrefStore::Get().SetInt(ToString(PlayerDataKey::NotFirstApp), 1);
        GameScenes::BuildStart();
        ASSERT_TRUE(StepUntil([] { return SceneMgr::CurScene == SceneType::Main && !SceneMgr::IsSwitching; }));
    }
    void TearDown() override { eng::WorkFolder::SetRoot(_oldWork); }

    static bool StepUntil(const std::function<bool()>& pred, float seconds = 10) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (pred()) return true;
            testenv::DismissTutorial();
            testenv::Step(1);
        }
        return pred();
    }
    static bool InPlay() {
        return SceneMgr::CurScene == SceneType::Game && !SceneMgr::IsSwitching &&
               MatchLogic::Instance().State() == MatchState::Play;
    }
    static UIMatchView* Hud() {
        UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Match);
        return ctrl && ctrl->IsOpen ? dynamic_cast<UIMatchView*>(ctrl->GetView()) : nullptr;
    }
    static std::string Text(UIMatchView* v, const char* path) {
        eng::Node* n = v->node()->Find(path);
        auto* t = n ? n->GetComponent<eng::ui::Text>() : nullptr;
        return t ? t->text() : "";
    }

    std::filesystem::path _oldWork;
};

TEST_F(MatchHudSceneTest, ALevelEnteredThroughTheSceneSwitchShowsItsGoalMovesAndLook) {
    // Level 10 is a hard level of the main range.
    SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 10));
    ASSERT_TRUE(StepUntil(InPlay));
    MatchLogic& match = MatchLogic::Instance();
    ASSERT_EQ(match.Difficulty(), LevelDifficulty::Hard);
    UIMatchView* hud = Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->node()->activeInHierarchy());
    // The match's own announcements reached the HUD: goal, moves, the hard look, the boosters.
    EXPECT_GT(match.TargetLeft(), 0);
    EXPECT_EQ(hud->GoalCount(), match.TargetLeft());
    EXPECT_EQ(Text(hud, B::kGoalTxt), std::to_string(match.TargetLeft()));
    EXPECT_EQ(Text(hud, B::kMovesTxt), std::to_string(match.Moves()));
    EXPECT_EQ(Text(hud, B::kScoreTxt), "0");
    EXPECT_EQ(hud->node()->Find(B::kScoreBg)->GetComponent<eng::ui::Image>()->sprite(), hud->HardScoreBg);
    EXPECT_EQ(hud->Props().size(), 4u);
    EXPECT_TRUE(hud->node()->Find(B::kTop)->activeSelf());
    EXPECT_TRUE(hud->node()->Find(B::kBottom)->activeSelf());
    const int listeners = ZEventSystem::EntryCount(EventType::OnInitCollect);

    // Home and into another level: the HUD opens again, subscribed once, in the normal look.
    SceneMgr::SwitchScene(SceneType::Main);
    ASSERT_TRUE(StepUntil([] { return SceneMgr::CurScene == SceneType::Main && !SceneMgr::IsSwitching; }));
    EXPECT_EQ(Hud(), nullptr);
    SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 2));
    ASSERT_TRUE(StepUntil(InPlay));
    hud = Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GoalCount(), MatchLogic::Instance().TargetLeft());
    EXPECT_EQ(ZEventSystem::EntryCount(EventType::OnInitCollect), listeners);
    EXPECT_EQ(hud->node()->Find(B::kScoreBg)->GetComponent<eng::ui::Image>()->sprite(), hud->NormalScoreBg);
    ZEventSystem::Dispatch(EventType::OnScoreChange, 120);
    EXPECT_EQ(Text(hud, B::kScoreTxt), "120");
}

// The top bar is opaque: the first row on screen starts below it, on a short board (level 1,
// whose shooter stays put) and on a tall one scrolled down to its lowest rows (level 25).
TEST_F(MatchHudSceneTest, TheFirstRowOnScreenStartsBelowTheTopBar) {
    for (int level : {1, 25}) {
        SCOPED_TRACE(level);
        SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, level));
        ASSERT_TRUE(StepUntil(InPlay));
        UIMatchView* hud = Hud();
        ASSERT_NE(hud, nullptr);
        auto* bar = eng::ui::RectTransform::Of(hud->node()->Find(B::kTop));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(BoardCamera::Instance().TopBarUnits, bar->rect().h);
        eng::Vec2 corners[4];
        bar->GetWorldCorners(corners);
        const float barBottom = eng::ui::WorldToScreenPoint(nullptr, corners[0]).y;

        const BoardCamera& layout = BoardCamera::Instance();
        BubbleGrid* grid = MatchLogic::Instance().Grid();
        ASSERT_NE(grid, nullptr);
        if (level == 25) {
            EXPECT_GT(layout.FirstVisibleRow, 0);
        }
        const eng::Camera* camera = SceneRoots::Instance().GetCamera();
        const float rowTop = grid->GetRowY(layout.FirstVisibleRow) + BubbleGrid::kCellRadius;
        const float rowTopOnScreen = camera->WorldToScreen({0, rowTop}).y;
        // A scrolled view stands 0.1 lower, so that the row above hides under the bar.
        const float scrolled = layout.FirstVisibleRow > 0 ? camera->WorldToScreen({0, 0}).y - camera->WorldToScreen({0, 0.1f}).y : 0;
        EXPECT_GE(rowTopOnScreen, barBottom - scrolled - 0.5f) << "the bar covers the first row";
        EXPECT_LE(rowTopOnScreen - barBottom, 3 * BubbleGrid::kCellSize * (camera->WorldToScreen({0, 0}).y - camera->WorldToScreen({0, 1}).y))
            << "the board stands far below the bar";
        SceneMgr::SwitchScene(SceneType::Main);
        ASSERT_TRUE(StepUntil([] { return SceneMgr::CurScene == SceneType::Main && !SceneMgr::IsSwitching; }));
    }
}

}  // namespace
