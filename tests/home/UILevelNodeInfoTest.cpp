// The level nodes of the home map: their state, stars, flags and markers from the progress, the
// tap, the star reveal, and how a just-won level looks before its unlock plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/ConfigMgr.h"
#include "core/GameUtil.h"
#include "core/RoutineTask.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "match/MatchLogic.h"
#include "tests/home/HomeTestKit.h"
#include "ui/VertexEffect.h"

namespace fs = std::filesystem;

namespace {

using hometest::HomeTest;

struct Look {
    LevelNodeState state;
    int stars;       // filled stars shown; -1: the star group is hidden
    bool hardFlag;
    const char* marker;  // "node", "box" or "gold"
};

class UILevelNodeInfoTest : public HomeTest {
protected:
    UILevelNodeInfo* NodeOf(int level) {
        testenv::Step(1);
        UILevelNodeInfo* node = view->FindLevelNode(level);
        EXPECT_NE(node, nullptr) << level;
        return node;
    }
    static bool On(const eng::Ref<eng::Node>& n) { return n && n->activeSelf(); }
    template <class C>
    static bool On(const eng::Ref<C>& c) {
        return c && c->node()->activeSelf();
    }
    void Expect(int level, const Look& look) {
        SCOPED_TRACE(level);
        UILevelNodeInfo* node = NodeOf(level);
        if (!node) return;
        EXPECT_EQ(node->GetState(), look.state);
        const eng::SpritePtr sprites[] = {node->LockSp, node->NormalSp, node->HardSp, node->CurSp};
        EXPECT_EQ(node->node_img->sprite(), sprites[static_cast<int>(look.state)]);
        if (look.stars < 0) {
            EXPECT_FALSE(On(node->stars));
        } else {
            EXPECT_TRUE(On(node->stars));
            const int shown = On(node->star1) + On(node->star2) + On(node->star3);
            EXPECT_EQ(shown, look.stars);
            EXPECT_EQ(On(node->starHide1) + On(node->starHide2) + On(node->starHide3), 3 - look.stars);
        }
        EXPECT_EQ(On(node->hard_flag), look.hardFlag);
        const std::string marker = look.marker;
        EXPECT_EQ(On(node->node_go), marker == "node");
        EXPECT_EQ(On(node->box_obj), marker == "box");
        EXPECT_EQ(On(node->gold_obj), marker == "gold");
        EXPECT_EQ(node->level_txt->text(), std::to_string(level));
    }
};

TEST_F(UILevelNodeInfoTest, TheProgressDecidesStateStarsAndMarkers) {
    // Max and shown level 10: behind it normal with its stars, 10 current without stars (hard,
    // so flagged), 11 locked.
    Progress(10, 10);
    Expect(9, {LevelNodeState::Normal, 3, false, "node"});
    Expect(10, {LevelNodeState::Current, -1, true, "node"});
    Expect(11, {LevelNodeState::Locked, -1, false, "node"});
    Expect(12, {LevelNodeState::Locked, -1, false, "box"});
    // 10 won, its unlock not played yet: 9 stays current with no star shown, 10 and 11 locked.
    Progress(11, 9);
    Expect(9, {LevelNodeState::Current, 0, false, "node"});
    Expect(10, {LevelNodeState::Hard, 3, false, "node"});
    Expect(11, {LevelNodeState::Locked, -1, false, "node"});
    // Further on: a hard level below the max shows its sprite, no flag; at or above it the flag.
    Progress(15, 11);
    Expect(10, {LevelNodeState::Hard, 3, false, "node"});
    Expect(12, {LevelNodeState::Normal, 3, false, "node"});
    Expect(20, {LevelNodeState::Hard, -1, true, "box"});
    Progress(20, 20);
    Expect(20, {LevelNodeState::Current, -1, true, "box"});
    // The outline of the number follows the state.
    UILevelNodeInfo* current = NodeOf(20);
    ASSERT_NE(current, nullptr);
    auto* outline = current->level_txt->node()->GetComponent<VertexEffect::CircleOutline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->effectColor(), GameUtil::ColorFromRGB(0x576C27));
}

TEST_F(UILevelNodeInfoTest, AnUnplayedGoldLevelShowsItsMarkerAtAnyDistance) {
    const char* fixtures = std::getenv("BG_TEST_FIXTURES");
    ASSERT_NE(fixtures, nullptr);
    fs::copy(fs::path(fixtures) / "goldlevels", work, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (int group : {-1, 1, 2}) ConfigMgr::Instance().SetRefLevelListForTest(group, {3, 12, 17});
    ConfigMgr::Instance().ClearLevelReference();
    ASSERT_GT(ConfigMgr::Instance().GetRefLevelId(12), 0);
    Progress(8, 8);
    Expect(3, {LevelNodeState::Normal, 3, false, "gold"});
    Expect(12, {LevelNodeState::Locked, -1, false, "gold"});
    Expect(17, {LevelNodeState::Locked, -1, false, "gold"});
    // Played once, the level shows its own marker again: the chest of level 12 at the frontier.
    PlayerDataMgr::Instance().AddGoldLevel(3);
    PlayerDataMgr::Instance().AddGoldLevel(12);
    view->RefreshLevelNodes();
    Expect(3, {LevelNodeState::Normal, 3, false, "node"});
    Expect(12, {LevelNodeState::Locked, -1, false, "box"});
}

TEST_F(UILevelNodeInfoTest, ATapOpensAReachedLevelOnly) {
    // (Away from the current node, where the portrait stands and takes the tap itself.)
    Progress(10, 10);
    testenv::Step(2);
    ASSERT_TRUE(eng::ui::TapNode(NodeOf(12)->box_obj.get()));
    testenv::Step(3);
    EXPECT_FALSE(Open(UIId::Level));
    eng::NullAudioBackend* audio = eng::Audio::nullBackend();
    ASSERT_NE(audio, nullptr);
    const std::vector<std::string> heard = audio->Heard();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "KTV_SOUND_COMMON_BTN"), heard.end());
    for (int level : {9, 6}) {
        ASSERT_TRUE(eng::ui::TapNode(NodeOf(level)->node_img->node()));
        ASSERT_TRUE(WaitOpen(UIId::Level));
        EXPECT_EQ(UIArg<int>(UIId::Level, UIMgr::Instance().GetCtrl(UIId::Level)->LastOpenArgs(), 0), level);
        EXPECT_FALSE(UIArg<bool>(UIId::Level, UIMgr::Instance().GetCtrl(UIId::Level)->LastOpenArgs(), 1, true));
        UIMgr::Instance().CloseImmediately(UIId::Level);
        testenv::Step(2);
    }
}

TEST_F(UILevelNodeInfoTest, TheStarRevealSoundsEachStarAFifthOfASecondApart) {
    Progress(6, 6);
    UILevelNodeInfo* node = NodeOf(5);
    ASSERT_NE(node, nullptr);
    node->_setStars(0);
    eng::NullAudioBackend* audio = eng::Audio::nullBackend();
    ASSERT_NE(audio, nullptr);
    auto starSounds = [&] {
        int n = 0;
        for (const std::string& s : audio->Heard())
            if (s.rfind("KTV_SOUND_MAP_STAR_", 0) == 0) ++n;
        return n;
    };
    const int before = starSounds();
    RoutineTask::Get()->Run(node->PlayStars(3));
    // 0 s: the first star, its sound and sparkle.
    EXPECT_EQ(starSounds(), before + 1);
    EXPECT_TRUE(node->StarEffects()[0]->activeSelf());
    EXPECT_TRUE(node->star1->activeSelf());
    EXPECT_FALSE(node->star2->activeSelf());
    testenv::Step(13);  // 0.22 s
    EXPECT_EQ(starSounds(), before + 2);
    testenv::Step(12);  // 0.42 s
    EXPECT_EQ(starSounds(), before + 3);
    EXPECT_TRUE(node->star3->activeSelf());
    EXPECT_TRUE(node->StarEffects()[2]->activeSelf());
    const std::vector<std::string> heard = audio->Heard();
    const std::vector<std::string> last(heard.end() - 3, heard.end());
    EXPECT_EQ(last, (std::vector<std::string>{"KTV_SOUND_MAP_STAR_1", "KTV_SOUND_MAP_STAR_2", "KTV_SOUND_MAP_STAR_3"}));
    testenv::Step(32);  // 0.95 s
    EXPECT_TRUE(node->StarEffects()[2]->activeSelf());
    testenv::Step(6);  // 1.05 s
    for (const auto& fx : node->StarEffects()) EXPECT_FALSE(fx->activeSelf());

    RoutineTask::Get()->Run(node->PlayUnlock());
    EXPECT_TRUE(node->LightEffect()->activeSelf());
    testenv::Step(43);
    EXPECT_FALSE(node->LightEffect()->activeSelf());
}

TEST_F(UILevelNodeInfoTest, AfterWinningLevelOneAndClosingTheVictoryTheArrivalUnlocksLevelTwo) {
    ASSERT_TRUE(eng::ui::TapNode(NodeOf(1)->node_img->node()));
    ASSERT_TRUE(WaitOpen(UIId::Level));
    ASSERT_TRUE(eng::ui::TapNode(UIMgr::Instance().GetCtrl(UIId::Level)->GetView()->node()->Find("main_rect/play_btn")));
    MatchLogic& match = MatchLogic::Instance();
    for (int i = 0; i < 900 && match.State() != MatchState::Play; ++i) {
        testenv::DismissTutorial();
        testenv::Step(1);
    }
    ASSERT_EQ(SceneMgr::CurScene, SceneType::Game);
    match.Win();
    ASSERT_TRUE(WaitOpen(UIId::Victory, 1200));
    testenv::Step(240);
    ASSERT_TRUE(eng::ui::TapNode(UIMgr::Instance().GetCtrl(UIId::Victory)->GetView()->node()->Find("main_rect/close_btn")));
    WaitHome();
    ASSERT_EQ(SceneMgr::CurScene, SceneType::Main);
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    EXPECT_EQ(data.GetMaxLevel(), 2);
    // The map waits for the unlock: level 1 still current.
    EXPECT_EQ(data.ShownLevel, 1);
    Expect(2, {LevelNodeState::Locked, -1, false, "node"});
    // The arrival reveals the stars, unlocks level 2 and walks the portrait there.
    for (int i = 0; i < 600 && view->PopupRunning(); ++i) testenv::Step(1);
    EXPECT_FALSE(view->PopupRunning());
    EXPECT_EQ(data.ShownLevel, 2);
    Expect(1, {LevelNodeState::Normal, data.GetLevelStars(1), false, "node"});
    Expect(2, {LevelNodeState::Current, -1, false, "node"});
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
    // The level popup and the boosters follow the shown level.
    ASSERT_TRUE(eng::ui::TapNode(NodeOf(2)->node_img->node()));
    ASSERT_TRUE(WaitOpen(UIId::Level));
    EXPECT_EQ(UIArg<int>(UIId::Level, UIMgr::Instance().GetCtrl(UIId::Level)->LastOpenArgs(), 0), 2);
}

}  // namespace
