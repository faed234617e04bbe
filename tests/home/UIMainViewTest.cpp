// The home screen's least form: its open arguments, the level button's label and where the
// button leads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "board/BubbleGrid.h"
#include "core/ConfigMgr.h"
#include "core/GameScenes.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SceneMgr.h"
#include "engine/core/Files.h"
#include "engine/core/PrefStore.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "home/UIMainView.h"
#include "match/MatchLogic.h"
#include "platform/AdStandIn.h"
#include "tests/support/TestEnv.h"
#include "ui/UIMgr.h"

namespace fs = std::filesystem;

namespace {

class UIMainViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        _oldWork = eng::WorkFolder::Root();
        _work = testenv::TempDir("work");
        eng::WorkFolder::SetRoot(_work);
        AdStandIn::Install();
        eng::Input::Install();
        eng::PrefStore::Get().SetInt(ToString(PlayerDataKey::NotFirstApp), 1);
        GameScenes::Register();
        GameScenes::BuildStart();
        for (int i = 0; i < 600 && (SceneMgr::CurScene != SceneType::Main || SceneMgr::IsSwitching); ++i) testenv::Step(1);
        ASSERT_TRUE(UIMgr::Instance().IsUIOpen(UIId::Main));
        view = dynamic_cast<UIMainView*>(UIMgr::Instance().GetCtrl(UIId::Main)->GetView());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { eng::WorkFolder::SetRoot(_oldWork); }
    std::string LabelText() {
        eng::Node* n = view->node()->Find(UIMainView::kLevelTxt);
        return n ? n->GetComponent<eng::ui::Text>()->text() : "";
    }
    // Gold level 2 plays the fixture's file 20001 until it was played once.
    void UseGoldLevelTwo() {
        const char* fixtures = std::getenv("BG_TEST_FIXTURES");
        ASSERT_NE(fixtures, nullptr);
        fs::copy(fs::path(fixtures) / "goldlevels", _work, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ConfigMgr::Instance().SetRefLevelListForTest(0, {2});
        ConfigMgr::Instance().ClearLevelReference();
    }

    fs::path _work, _oldWork;
    UIMainView* view = nullptr;
};

TEST_F(UIMainViewTest, TheLevelButtonNamesTheShownLevel) {
    EXPECT_EQ(LabelText(), "Level 1");
    const int count = ConfigMgr::Instance().GetLevelCount();
    ASSERT_GT(count, 2);
    view->SetShownLevel(count);
    EXPECT_EQ(LabelText(), "Level " + std::to_string(count));
    view->SetShownLevel(count + 1);
    EXPECT_EQ(LabelText(), "Coming Soon");

    UseGoldLevelTwo();
    view->SetShownLevel(2);
    EXPECT_EQ(LabelText(), "Gold Level");
    EXPECT_EQ(UIMainView::LevelFileOf(2), 20001);
    PlayerDataMgr::Instance().AddGoldLevel(2);
    view->OnRefreshText();
    EXPECT_EQ(LabelText(), "Level 2");
    EXPECT_EQ(UIMainView::LevelFileOf(2), 2);
}

TEST_F(UIMainViewTest, TheLevelButtonPlaysTheShownLevel) {
    view->SetShownLevel(3);
    ASSERT_TRUE(eng::ui::TapNode(view->node()->Find(UIMainView::kLevelBtn)));
    // The level start popup opens for the level; its Play starts it.
    for (int i = 0; i < 120 && !(UIMgr::Instance().IsUIOpen(UIId::Level) && !UIMgr::Instance().GetCtrl(UIId::Level)->IsBusy); ++i)
        testenv::Step(1);
    ASSERT_TRUE(UIMgr::Instance().IsUIOpen(UIId::Level));
    EXPECT_EQ(UIArg<int>(UIId::Level, UIMgr::Instance().GetCtrl(UIId::Level)->LastOpenArgs(), 0), 3);
    ASSERT_TRUE(eng::ui::TapNode(UIMgr::Instance().GetCtrl(UIId::Level)->GetView()->node()->Find("main_rect/play_btn")));
    for (int i = 0; i < 120 && MatchLogic::Instance().State() != MatchState::Play; ++i) testenv::Step(1);
    EXPECT_EQ(SceneMgr::CurScene, SceneType::Game);
    EXPECT_EQ(MatchLogic::Instance().Level(), 3);
    EXPECT_EQ(MatchLogic::Instance().RealLevel(), 3);

    // Past the last level the button only says so.
    MatchLogic::Instance().ClearMatch(true);
    SceneMgr::SwitchScene(SceneType::Main, MakeUIArgs(true));
    for (int i = 0; i < 120 && (SceneMgr::CurScene != SceneType::Main || SceneMgr::IsSwitching); ++i) testenv::Step(1);
    auto* ctrl = dynamic_cast<UIMainCtrl*>(UIMgr::Instance().GetCtrl(UIId::Main));
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->OpenLevelOnShow());
    EXPECT_FALSE(ctrl->BannerShown());
    // Asked for, the level popup opens by itself.
    EXPECT_TRUE(UIMgr::Instance().IsUIOpen(UIId::Level));
    UIMgr::Instance().CloseImmediately(UIId::Level);
    testenv::Step(1);
    view->SetShownLevel(ConfigMgr::Instance().GetLevelCount() + 1);
    ASSERT_TRUE(eng::ui::TapNode(view->node()->Find(UIMainView::kLevelBtn)));
    testenv::Step(2);
    EXPECT_FALSE(SceneMgr::IsSwitching);
    EXPECT_EQ(SceneMgr::CurScene, SceneType::Main);
}

}  // namespace
