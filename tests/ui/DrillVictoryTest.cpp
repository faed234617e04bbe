// The drill victory screen (GameVictory): the coins shown, Claim and the doubled claim after a
// video, its layout with and without a video, one claim per opening, and both ways on; and the
// ways into a drill level: Play of the level popup (from home and in game, with a missing or
// damaged drill file) and the mini-game entry of the victory screen, through the test drill map
// and the fixture drill levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ConfigMgr.h"
#include "core/ExtensionUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/Files.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "platform/VideoAdReason.h"
#include "tests/ui/LevelScreensKit.h"
#include "ui/UIGameVictoryView.h"
#include "ui/UILevelView.h"
#include "ui/UIVictoryView.h"

namespace {

using GV = UIGameVictoryViewBinding;

class DrillVictoryTest : public levelscreens::LevelScreensTest {
protected:
    void SetUp() override {
        LevelScreensTest::SetUp();
        // The fixture drill levels, in the working folder's Levels/ like any desktop level.
        const char* fixtures = std::getenv("BG_TEST_FIXTURES");
        ASSERT_NE(fixtures, nullptr);
        std::filesystem::copy(std::filesystem::path(fixtures) / "drilllevels" / "Levels", eng::WorkFolder::Root() / "Levels",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    static MatchLogic& Match() { return MatchLogic::Instance(); }
    UIGameVictoryView* View() {
        return dynamic_cast<UIGameVictoryView*>(UIMgr::Instance().GetCtrl(UIId::GameVictory)->GetView());
    }
    eng::Node* Node(const char* path) { return View()->node()->Find(path); }
    bool Shown(const char* path) { return Node(path)->activeInHierarchy(); }
    std::string Text(const char* path) { return Node(path)->GetComponent<eng::ui::Text>()->text(); }
    // A fixture drill level in play as the match plays it: its own file, real level `real`.
    MatchLogic& PlayDrill(int real, bool fromHome) {
        MatchLogic& m = Match();
        if (m.Grid()) m.ClearMatch(false);
        EXPECT_TRUE(m.CreateMatchOfLevel(30001, real, {}));
        EXPECT_EQ(m.Mode(), LevelMode::Drill);
        m.IsSceneEntryMatch = fromHome;
        m.SetState(MatchState::End);
        return m;
    }
    void OpenSettled(int coins, bool video) {
        ads->SetReady(AdUnitKind::Rewarded, video);
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::GameVictory, MakeUIArgs(coins)));
        WaitFor("the drill victory to open", [&] { return !UIMgr::Instance().GetCtrl(UIId::GameVictory)->IsBusy; }, 2);
    }
    int Coins() { return Data().GetPropCount(PropType::Coin); }
    // The coin credits reported since the test began, with their reasons.
    std::vector<std::pair<int, std::string>> Credits() {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& e : analytics->Events("resource_change")) {
            const auto& p = e["properties"];
            if (p["resource_id"] == "Coin" && p["change_type"] == "Add")
                out.emplace_back(p["change_num"].get<int>(), p["change_reason"].get<std::string>());
        }
        return out;
    }
    // The coins' flight into the counter ends.
    void LandCoins() {
        ASSERT_TRUE(WaitFor("the coin flight", [&] { return IsOpen(UIId::CoinAdd); }, 2));
        CloseSettled(UIId::CoinAdd, true);
        testenv::Step(2);
    }
};

}  // namespace

TEST_F(DrillVictoryTest, ClaimCreditsTheCoinsShownWithTheMiniGameReason) {
    UnlockTo(6);
    PlayDrill(6, true);
    OpenSettled(30, false);
    EXPECT_EQ(Text(GV::kCoinTxt), "x30");
    EXPECT_TRUE(Shown(GV::kMain));
    EXPECT_FALSE(Shown(GV::kCoin));
    const int before = Coins();
    ASSERT_TRUE(eng::ui::TapNode(Node(GV::kClaim)));
    testenv::Step(1);
    EXPECT_EQ(Coins(), before + 30);
    EXPECT_EQ(Credits(), (std::vector<std::pair<int, std::string>>{{30, "MiniGame"}}));
    // The coins fly into the counter, which starts from the count before the credit.
    EXPECT_TRUE(Shown(GV::kCoin));
    EXPECT_FALSE(Shown(GV::kMain));
    ASSERT_TRUE(IsOpen(UIId::CoinAdd));
    const UIArgs& flight = UIMgr::Instance().GetCtrl(UIId::CoinAdd)->LastOpenArgs();
    ASSERT_EQ(flight.size(), 3u);
    EXPECT_EQ(UIArg<int>(UIId::CoinAdd, flight, 1), 30);
    EXPECT_EQ(Text("coin_rect/coin_btn/coin_txt"), std::to_string(before));
}

TEST_F(DrillVictoryTest, DoubleClaimsTwiceTheCoinsOnlyAfterItsOwnVideo) {
    UnlockTo(6);
    PlayDrill(6, true);
    OpenSettled(30, true);
    const int before = Coins();
    // Another place's video is not this screen's.
    ZEventSystem::Dispatch(EventType::OnVideoAdOver, VideoAdReason::AddMoves);
    ZEventSystem::Dispatch(EventType::OnVideoAdOver);
    testenv::Step(2);
    EXPECT_EQ(Coins(), before);
    EXPECT_TRUE(Shown(GV::kMain));
    EXPECT_FALSE(View()->Claimed());

    ads->ScriptNextShow(AdStandIn::Show::Complete, 3);
    ASSERT_TRUE(eng::ui::TapNode(Node(GV::kDouble)));
    testenv::Step(1);
    EXPECT_EQ(Coins(), before);  // until the video has been watched
    ASSERT_TRUE(WaitFor("the doubled claim", [&] { return Coins() == before + 60; }, 5));
    EXPECT_EQ(Credits(), (std::vector<std::pair<int, std::string>>{{60, "MiniGame"}}));
}

TEST_F(DrillVictoryTest, DoubleShowsOnlyWithAVideoReadyAndClaimMovesToTheMiddleWithout) {
    UnlockTo(6);
    PlayDrill(6, true);
    for (bool video : {true, false, true}) {
        SCOPED_TRACE(video);
        OpenSettled(30, video);
        const eng::Vec2 pos = View()->ClaimButtonPos();
        ASSERT_NE(pos.x, 0.0f);
        EXPECT_EQ(ExtensionUtil::GetAnchoredPos(Node(GV::kClaim)), (eng::Vec2{video ? pos.x : 0.0f, pos.y}));
        EXPECT_EQ(Shown(GV::kDouble), video);
        if (video) {
            EXPECT_EQ(ExtensionUtil::GetAnchoredPos(Node(GV::kDouble)), (eng::Vec2{-pos.x, pos.y}));
        }
        // Readiness is read as the screen shows, not while it is open.
        ads->SetReady(AdUnitKind::Rewarded, !video);
        testenv::Step(5);
        EXPECT_EQ(Shown(GV::kDouble), video);
        CloseSettled(UIId::GameVictory, true);
        testenv::Step(2);
    }
}

TEST_F(DrillVictoryTest, OneClaimPerOpeningWhateverArrivesDuringTheCoinFlight) {
    UnlockTo(6);
    PlayDrill(6, true);
    OpenSettled(30, true);
    const int before = Coins();
    ASSERT_TRUE(eng::ui::TapNode(Node(GV::kClaim)));
    testenv::Step(1);
    ASSERT_TRUE(IsOpen(UIId::CoinAdd));
    // Still subscribed while the coins fly: a late video completion and taps claim nothing.
    ZEventSystem::Dispatch(EventType::OnVideoAdOver, VideoAdReason::GameDouble);
    View()->_onClaimClick();
    testenv::Step(2);
    EXPECT_EQ(Coins(), before + 30);
    EXPECT_EQ(Credits().size(), 1u);
    // An empty argument list leaves the amount alone.
    UIMgr::Instance().GetCtrl(UIId::GameVictory)->SetArgs({});
    EXPECT_EQ(View()->Coins(), 30);
}

TEST_F(DrillVictoryTest, FromTheMapTheClaimGoesHomeFromAVictoryItPlaysOnInTheScene) {
    UnlockTo(6);
    // Entered from the home map: home after the coins, without the level popup.
    PlayDrill(6, true);
    OpenSettled(30, false);
    ASSERT_TRUE(eng::ui::TapNode(Node(GV::kClaim)));
    testenv::Step(1);
    EXPECT_NE(Match().Grid(), nullptr);  // waits for the coins
    LandCoins();
    EXPECT_FALSE(IsOpen(UIId::GameVictory));
    EXPECT_EQ(Match().Grid(), nullptr);
}

TEST_F(DrillVictoryTest, ReachedFromAVictoryTheClaimStartsTheFrontierLevel) {
    UnlockTo(6);
    PlayDrill(6, false);
    const int shown = Data().ShownLevel;
    OpenSettled(30, false);
    ASSERT_TRUE(eng::ui::TapNode(Node(GV::kClaim)));
    testenv::Step(1);
    LandCoins();
    EXPECT_EQ(Match().Level(), 6);
    EXPECT_EQ(Match().RealLevel(), 6);
    EXPECT_NE(Match().Mode(), LevelMode::Drill);
    EXPECT_EQ(Data().ShownLevel, shown);
    WaitFor("the drill victory to close", [&] { return !IsOpen(UIId::GameVictory); }, 2);

    // A match replaced while the coins fly is left as it is.
    PlayDrill(6, false);
    OpenSettled(30, false);
    ASSERT_TRUE(eng::ui::TapNode(Node(GV::kClaim)));
    testenv::Step(1);
    Match().ClearMatch(false);
    ASSERT_TRUE(Match().CreateMatchOfLevel(30002, 6, {}));
    LandCoins();
    EXPECT_EQ(Match().Level(), 30002);
}

// ---- The ways into a drill level ----

TEST_F(DrillVictoryTest, PlayOfADrillGameStartsItsDrillFileFromHomeAndInGame) {
    ConfigMgr::Instance().SetDrillLevelMapForTest({{12, 30001}});
    UnlockTo(13);
    // From home: the scene switch with the drill file and the real level, no boosters.
    UIArgs launched;
    UILevelView::SwitchToGame = [&](const UIArgs& a) { launched = a; };
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Level, MakeUIArgs(12, false, true)));
    WaitFor("the level popup", [&] { return !UIMgr::Instance().GetCtrl(UIId::Level)->IsBusy; }, 2);
    ASSERT_TRUE(eng::ui::TapNode(UIMgr::Instance().GetCtrl(UIId::Level)->GetView()->node()->Find(UILevelViewBinding::kPlay)));
    WaitFor("the launch", [&] { return !launched.empty(); }, 2);
    UILevelView::SwitchToGame = nullptr;
    EXPECT_EQ(UIArg<int>("scene Game", launched, 1), 30001);
    EXPECT_TRUE(UIArg<std::vector<PreGameProp>>("scene Game", launched, 2).empty());
    EXPECT_EQ(UIArg<int>("scene Game", launched, 4), 12);

    // In game: the drill level replaces the match in the scene.
    Play(12, SmallLevel());
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Level, MakeUIArgs(12, true, true)));
    WaitFor("the level popup", [&] { return !UIMgr::Instance().GetCtrl(UIId::Level)->IsBusy; }, 2);
    ASSERT_TRUE(eng::ui::TapNode(UIMgr::Instance().GetCtrl(UIId::Level)->GetView()->node()->Find(UILevelViewBinding::kPlay)));
    testenv::Step(1);
    EXPECT_EQ(Match().Level(), 30001);
    EXPECT_EQ(Match().RealLevel(), 12);
    EXPECT_EQ(Match().Mode(), LevelMode::Drill);
    EXPECT_EQ(Match().DrillTimeLimit(), 90);
}

TEST_F(DrillVictoryTest, AMissingOrDamagedDrillFilePlaysTheLevelsOwnFile) {
    std::ofstream(eng::WorkFolder::Root() / "Levels" / "ktv_30003.json") << "{\"Name\": 3";
    UnlockTo(13);
    for (int file : {30009, 30003}) {
        SCOPED_TRACE(file);
        ConfigMgr::Instance().SetDrillLevelMapForTest({{12, file}});
        for (bool inGame : {false, true}) {
            SCOPED_TRACE(inGame);
            UIArgs launched;
            UILevelView::SwitchToGame = [&](const UIArgs& a) { launched = a; };
            if (inGame) {
                if (Match().Grid()) Match().ClearMatch(false);
                Play(11, SmallLevel());
            }
            testenv::LogCapture log;
            ASSERT_TRUE(UIMgr::Instance().Open(UIId::Level, MakeUIArgs(12, inGame, true)));
            WaitFor("the level popup", [&] { return !UIMgr::Instance().GetCtrl(UIId::Level)->IsBusy; }, 2);
            ASSERT_TRUE(eng::ui::TapNode(UIMgr::Instance().GetCtrl(UIId::Level)->GetView()->node()->Find(UILevelViewBinding::kPlay)));
            testenv::Step(1);
            EXPECT_TRUE(log.Contains("UILevelView._play failed, drill level " + std::to_string(file) + " of level 12 does not load"));
            if (inGame) {
                // Checked before the match was cleared: the scene is never left empty.
                EXPECT_EQ(Match().Level(), 12);
                EXPECT_NE(Match().Grid(), nullptr);
                EXPECT_NE(Match().Mode(), LevelMode::Drill);
            } else {
                WaitFor("the launch", [&] { return !launched.empty(); }, 2);
                EXPECT_EQ(UIArg<int>("scene Game", launched, 1), 12);
            }
            UILevelView::SwitchToGame = nullptr;
            WaitFor("the level popup to close", [&] { return !IsOpen(UIId::Level); }, 2);
        }
    }
}

TEST_F(DrillVictoryTest, TheVictoryScreensMiniGameEntryStartsTheDrillLevelInTheScene) {
    ConfigMgr::Instance().SetDrillLevelMapForTest({{7, 30002}});
    Play(6, SmallLevel());
    UnlockTo(7);
    Data().ShownLevel = 7;
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Victory, MakeUIArgs(LevelDifficulty::Normal, 6, 3, 1234, false, false)));
    auto* victory = dynamic_cast<UIVictoryView*>(UIMgr::Instance().GetCtrl(UIId::Victory)->GetView());
    ASSERT_NE(victory, nullptr);
    testenv::Step(2);
    if (ads->IsShowing()) ads->Close();
    WaitFor("the victory show", [&] { return !UIMgr::Instance().GetCtrl(UIId::Victory)->IsBusy && !victory->IsShowing(); }, 6);
    EXPECT_TRUE(victory->node()->Find(UIVictoryViewBinding::kGameLevel)->activeSelf());
    victory->OnMiniGameClick();
    testenv::Step(1);
    EXPECT_EQ(Match().Level(), 30002);
    EXPECT_EQ(Match().RealLevel(), 7);
    EXPECT_EQ(Match().Mode(), LevelMode::Drill);
    EXPECT_FALSE(Match().IsSceneEntryMatch);  // so its victory plays on in the scene

    // Once that drill level has been played, the entry is gone.
    WaitFor("the victory popup to close", [&] { return !IsOpen(UIId::Victory); }, 2);
    Data().AddGameLevel(7);
    Match().ClearMatch(false);
    Play(6, SmallLevel());
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Victory, MakeUIArgs(LevelDifficulty::Normal, 6, 3, 1234, false, false)));
    testenv::Step(2);
    EXPECT_FALSE(victory->node()->Find(UIVictoryViewBinding::kGameLevel)->activeSelf());
}
