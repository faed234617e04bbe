// The picture behind a level: chosen by the home map's section cycle while the home view exists,
// reset by every new match, scaled to the screen's width, and a missing picture leaves the plain
// backdrop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameScenes.h"
#include "core/ResRef.h"
#include "core/ZLog.h"
#include "core/SceneMgr.h"
#include "engine/core/Files.h"
#include "engine/ui/Image.h"
#include "home/UIGameBackgroundView.h"
#include "match/MatchLogic.h"
#include "tests/home/HomeTestKit.h"
#include "ui/UIViewRoot.h"

namespace {

using G = UIGameBackgroundViewBinding;

// Null until the background's controller exists and has loaded its view, which is why tests assert
// it once after opening the screen or entering a level and then use it freely.
UIGameBackgroundView* Background() {
    UICtrlBase* c = UIMgr::Instance().GetCtrl(UIId::GameBackGround);
    return c ? dynamic_cast<UIGameBackgroundView*>(c->GetView()) : nullptr;
}

// Looks the node up anew on each call and gives null if any link of the chain is missing. It is
// the image that shows the level's picture, not the plain backdrop beside it.
eng::ui::RawImage* Picture() {
    UIGameBackgroundView* v = Background();
    eng::Node* n = v ? v->node()->Find(G::kBgRaw) : nullptr;
    return n ? n->GetComponent<eng::ui::RawImage>() : nullptr;
}

// A map of two section templates, of 10 and 20 levels (or more of them).
void UseTemplates(UIMainView* home, const std::vector<int>& counts) {
    std::vector<MapInfo> infos;
    std::vector<float> heights;
    std::vector<std::string> names;
    for (int n : counts) {
        MapInfo info;
        // Only the number of positions matters for the section cycle. Their heights are kept
        // plausible: with 10 levels the last one lies at 860, inside a section 1000 tall.
        for (int k = 0; k < n; ++k) info.Pos.push_back({0, 50.0f + 90.0f * k});
        infos.push_back(info);
        heights.push_back(100.0f * n);
        // The size is read before the name is added, so the names start at MAP_1.
        names.push_back("MAP_" + std::to_string(names.size() + 1));
    }
    // Replaces the data of the live home view's map, so the cycle a test sets up here doesn't
    // depend on the game's real map files.
    home->Map().SetData(static_cast<int>(counts.size()), heights, counts, infos, names, "test");
}

class GameBackgroundTest : public hometest::HomeTest {};

// First checks the numbers alone, then that entering a level and creating a new match each apply
// them to the picture shown.
TEST_F(GameBackgroundTest, ThePictureFollowsTheMapSectionsOneLevelLateAndEveryNewMatch) {
    UseTemplates(view, {10, 20});
    // The cycle is 30 levels long and the level number is counted in it from 0: 9 is still in the
    // first ten, 10 opens the second section, 30 wraps to 0 and gives picture 1 again, and 40
    // wraps to 10 and gives picture 2.
    const std::pair<int, int> cases[] = {{1, 1}, {9, 1}, {10, 2}, {29, 2}, {30, 1}, {39, 1}, {40, 2}};
    for (auto [level, picture] : cases) EXPECT_EQ(UIGameBackgroundView::PictureNumber(level), picture) << level;

    // Into level 10 through the scene switch: the match's level sets the picture.
    SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 10));
    // Waits for both the new scene and the end of the switch, for 600 frames at most. If that runs
    // out the loop just ends, and the assertions after it report the failure.
    for (int i = 0; i < 600 && (SceneMgr::CurScene != SceneType::Game || SceneMgr::IsSwitching); ++i) testenv::Step(1);
    testenv::Step(2);
    ASSERT_NE(Background(), nullptr);
    EXPECT_EQ(Background()->Picture(), 2);
    ASSERT_NE(Picture(), nullptr);
    EXPECT_EQ(Picture()->texture(), ResRef::GetTextureByName("ktv_Game2"));
    // The next match (a retry, the next level) sets it again.
    MatchLogic::Instance().ClearMatch(false);
    // Level 30 wraps to picture 1 while picture 2 is on screen, so the change is visible. No frame
    // is stepped before the checks: the picture must be set by the time the match has been
    // created.
    ASSERT_TRUE(MatchLogic::Instance().CreateMatchOfLevel(30, 30, {}));
    EXPECT_EQ(Background()->Picture(), 1);
    EXPECT_EQ(Picture()->texture(), ResRef::GetTextureByName("ktv_Game1"));
}

TEST_F(GameBackgroundTest, ThePictureCoversTheWidthWithoutEverShrinking) {
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::GameBackGround, MakeUIArgs(3)));
    testenv::Step(1);
    ASSERT_NE(Picture(), nullptr);
    auto* rect = eng::ui::RectTransform::Of(Picture()->node());
    // The widths below are made from the root's actual width, so the expected scales hold for any
    // screen size.
    const float W = UIViewRoot::Instance->GetFrontRoot()->size().x;
    struct Case {
        float width, scale;
    };
    // The scale is screen width over picture width, but at least 1: a picture twice as wide would
    // come to 0.5 and stays at 1, while one a quarter as wide gets 4.
    for (Case c : {Case{W * 2, 1}, Case{W, 1}, Case{W / 2, 2}, Case{W / 4, 4}}) {
        rect->setSizeDelta({c.width, 1280});
        // Each pass starts with the scale the last one left. Going from 2 to 4 for the quarter
        // width shows that the result is set afresh and not multiplied onto the old scale.
        Background()->FitWidth();
        EXPECT_FLOAT_EQ(rect->node()->localScale().x, c.scale) << c.width;
        // Height is scaled by the same factor as width, so the picture keeps its proportions.
        EXPECT_FLOAT_EQ(rect->node()->localScale().y, c.scale) << c.width;
    }
}

TEST_F(GameBackgroundTest, AMissingPictureLogsOnceAndLeavesThePlainBackdrop) {
    // Five sections of 10 levels make a cycle of 50, so level 45 falls into the fifth section, one
    // for which there is no picture.
    UseTemplates(view, {10, 10, 10, 10, 10});
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::GameBackGround, MakeUIArgs(3)));
    testenv::Step(1);
    // The starting state, with the picture on and the plain backdrop off, so the swap checked
    // below is a real change.
    EXPECT_TRUE(Background()->node()->Find(G::kBgRaw)->activeSelf());
    EXPECT_FALSE(Background()->node()->Find(G::kPlainImg)->activeSelf());
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    testenv::LogCapture log;
    // Set twice with the same level: the second call must not log the missing picture again.
    for (int i = 0; i < 2; ++i) Background()->SetLevel(45);  // section 5: no "ktv_Game5"
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("ktv_Game5"));
    EXPECT_TRUE(Background()->node()->Find(G::kPlainImg)->activeSelf());
    EXPECT_FALSE(Background()->node()->Find(G::kBgRaw)->activeSelf());
    // A level with a picture shows it again.
    Background()->SetLevel(3);
    EXPECT_TRUE(Background()->node()->Find(G::kBgRaw)->activeSelf());
    EXPECT_FALSE(Background()->node()->Find(G::kPlainImg)->activeSelf());
}

// The very first launch goes straight into level 1: no home view yet.
class FirstLaunchBackgroundTest : public ::testing::Test {
protected:
    // Does the set-up itself instead of building on HomeTest, whose tests already have a home
    // view. The work folder is pointed at a temporary one, so no saved progress can send the start
    // anywhere but into level 1.
    void SetUp() override {
        testenv::ResetEngine();
        _oldWork = eng::WorkFolder::Root();
        eng::WorkFolder::SetRoot(testenv::TempDir("work"));
        AdStandIn::Install();
        eng::Input::Install();
    }
    // Runs after a failed assertion too, so later tests get the previous work folder back in any
    // case.
    void TearDown() override { eng::WorkFolder::SetRoot(_oldWork); }

private:
    std::filesystem::path _oldWork;
};

TEST_F(FirstLaunchBackgroundTest, LevelOneBeforeTheHomeWasEverShownGetsTheFirstPicture) {
    GameScenes::Register();
    GameScenes::BuildStart();
    // Nothing here asks for the level: the start itself has to lead there, within 900 frames or 15
    // seconds.
    for (int i = 0; i < 900 && (SceneMgr::CurScene != SceneType::Game || SceneMgr::IsSwitching); ++i) testenv::Step(1);
    testenv::Step(2);
    ASSERT_EQ(SceneMgr::CurScene, SceneType::Game);
    UICtrlBase* home = UIMgr::Instance().GetCtrl(UIId::Main);
    // Guards the premise of the test: the home may have no controller yet or one without a view,
    // but with a view its map would be choosing the picture.
    EXPECT_TRUE(!home || !home->GetView());
    ASSERT_NE(Background(), nullptr);
    EXPECT_EQ(Background()->Picture(), 1);
    // With the map of 10 and 20 levels used above, level 25 would give picture 2. Without a home
    // view there is no cycle to look it up in, and the number falls back to 1.
    EXPECT_EQ(UIGameBackgroundView::PictureNumber(25), 1);
    EXPECT_EQ(Picture()->texture(), ResRef::GetTextureByName("ktv_Game1"));
}

}  // namespace
