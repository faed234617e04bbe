// The match HUD: its event table, the star fly-ins, the back key, the moves-left offer, the goal
// flights with the board's collect-flight counter, and the level-start grants handing control
// back to the match. Runs the real HUD over a real board, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemTraits.h"
#include "board/SceneRoots.h"
#include "core/ExtensionUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/ScreenAdapter.h"
#include "core/ZLog.h"
#include "core/ZEventSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "platform/SDKInterface.h"
#include "tests/board/BoardTestKit.h"
#include "tests/platform/PlatformRig.h"
#include "tests/support/AnalyticsFile.h"
#include "ui/UIMatchProp.h"
#include "ui/UIMatchView.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

using B = UIMatchViewBinding;

// Fixture for the HUD tests: SetUp boots the services, scene and UI root and opens the match HUD,
// then Play or PlayEmpty puts a board under it. The tests mostly dispatch events as the match
// would and read the outcome from three places: the HUD's nodes, the board's collect-flight
// counter and the match itself. Game time advances by explicit steps, so a check made right after
// a dispatch sees the state before any animation has run.
class MatchHudTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    // The order matters: the scene origin and the UI root have to exist before the HUD is opened
    // on them. A failed ASSERT here keeps the test body from running, so the tests use view
    // without checking it for null.
    void SetUp() override {
        Boot();
        testenv::BootProcessCtrl();
        eng::Input::Install();
        SceneRoots::CreateOrigin();
        ScreenAdapter::Init();
        ASSERT_NE(UIViewRoot::CreateSceneObject(), nullptr);
        testenv::Step(1);
        ASSERT_TRUE(UIMgr::Instance().OpenImmediately(UIId::Match));
        // The cast yields null if the controller carries another kind of view, which the next line
        // catches. The fixture borrows this pointer and doesn't delete it.
        view = dynamic_cast<UIMatchView*>(UIMgr::Instance().GetCtrl(UIId::Match)->GetView());
        ASSERT_NE(view, nullptr);
    }

    // A board of the level in play with a shooter below it.
    BubbleGrid* Play(const LevelData& level) {
        MatchLogic& m = MatchLogic::Instance();
        // The boosters in pre are handed over here, so a test that wants some must fill pre before
        // it calls Play or PlayEmpty.
        m.CreateMatch(level, pre);
        eng::Node* shooter = eng::Node::Create("Shooter", SceneRoots::Instance().GetOrigin());
        // The grant and gold-move tests write this same world point, (0, -4), as a literal; moving
        // the shooter means changing them too.
        shooter->setLocalPosition({0, -4, 0});
        m.SetShooter(shooter);
        m.SetState(MatchState::Play);
        return m.Grid();
    }
    // Eight rows of nine, a row of bubbles on top (so the level is not won at once) unless empty.
    BubbleGrid* PlayEmpty(int maxScore = 1000, bool noBubbles = false) {
        // Eight empty strings make eight empty rows. Row 0 gets nine letters to match the board's
        // width of nine.
        std::vector<std::string> rows(8);
        if (!noBubbles) rows[0] = "RRYYBBRRY";
        LevelData level = boardtest::MakeLevel(9, false, rows);
        level.MaxScore = maxScore;
        return Play(level);
    }

    // Paths are relative to the HUD's root node, which is why the binding constants can be passed
    // as they are.
    eng::Node* Node(const char* path) { return view->node()->Find(path); }
    // Looks at the node's own active flag, not its parents', so a node inside a hidden group can
    // still count as shown.
    bool Shown(const char* path) {
        eng::Node* n = Node(path);
        return n && n->activeSelf();
    }
    // A node that isn't there, or has no Text, reads as an empty string, so a wrong path fails a
    // comparison instead of crashing the test.
    std::string Text(const char* path) {
        eng::Node* n = Node(path);
        auto* t = n ? n->GetComponent<eng::ui::Text>() : nullptr;
        return t ? t->text() : "";
    }
    // Counts direct children of a flight layer. Unlike Shown and Text it has no null check, so the
    // layer must exist.
    size_t Pictures(const char* layer) { return Node(layer)->childCount(); }
    // Steps until the predicate holds (at most seconds of game time); false when it never did.
    template <class P>
    bool StepUntil(P pred, float seconds = 5) {
        // The predicate is tested before each step, so a condition that already holds costs no
        // game time. The default of 5 seconds allows 5 * 60 = 300 steps. The predicate runs once
        // more for the return value, so it must not have side effects.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !pred(); ++i) testenv::Step(1);
        return pred();
    }

    UIMatchView* view = nullptr;
    // Boosters chosen before the level. Empty by default, which means a match without any.
    std::vector<PreGameProp> pre;
};

// ---- The event table ----

TEST_F(MatchHudTest, TheControllerFollowsItsTwentyFiveEventsOnlyWhileOpen) {
    // The list's length and its two ends are pinned, so adding or dropping an event shows up here
    // before the subscription counts are compared.
    const auto& events = UIMatchCtrl::Events();
    ASSERT_EQ(events.size(), 25u);
    EXPECT_EQ(events.front(), EventType::OnInitCollect);
    EXPECT_EQ(events.back(), EventType::OnMatchCheckBanner);
    std::vector<int> open;
    for (EventType e : events) open.push_back(ZEventSystem::EntryCount(e));
    UIMgr::Instance().CloseImmediately(UIId::Match);
    testenv::Step(1);
    // A dispatch purges the entries marked by the close.
    for (EventType e : events) ZEventSystem::Dispatch(e);
    // Compared with the count taken while open rather than with zero, because other listeners may
    // hold the same event; the close must remove exactly one entry from each.
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(ZEventSystem::EntryCount(events[i]), open[i] - 1) << ToString(events[i]);
    // Closed, the HUD hears nothing.
    ZEventSystem::Dispatch(EventType::OnInitCollect, CollectType::Bubble, 12);
    // The view object is still readable after its close, and 12 is the value the dispatch above
    // would have set.
    EXPECT_NE(view->GoalCount(), 12);
}

// Sets known values first (goal 10, score 100, the current moves and bombs), then sends each
// malformed or foreign event and expects all of them unchanged. The cases share one match without
// a reset, so a change that slips through is also reported by the cases after it.
TEST_F(MatchHudTest, ShortArgumentListsAndOtherReasonsChangeNothing) {
    PlayEmpty();
    ZEventSystem::Dispatch(EventType::OnInitCollect, CollectType::Bubble, 10);
    ZEventSystem::Dispatch(EventType::OnScoreChange, 100);
    const int moves = MatchLogic::Instance().Moves();
    const int bombs = PlayerDataMgr::Instance().GetPropCount(PropType::MatchPropBomb);
    BubbleCell* cell = MatchLogic::Instance().Grid()->GetCell(2, 2);
    // Most rows leave out one or more arguments of their event. The AddMoves and Spin rows are
    // complete but carry a reason that belongs to someone else.
    const struct {
        EventType type;
        EventArgs args;
    } cases[] = {
        {EventType::OnInitCollect, MakeEventArgs(CollectType::Gem)},
        {EventType::OnChangeCollectCount, MakeEventArgs(cell, CollectType::Bubble, 3)},
        {EventType::OnScoreChange, {}},
        {EventType::OnAddScore, MakeEventArgs(eng::Vec3{0, 0, 0})},
        {EventType::OnShowCombo, MakeEventArgs(eng::Vec3{0, 0, 0})},
        {EventType::OnUseProp, MakeEventArgs(MatchPropKind::Bomb)},
        {EventType::OnMatchPropFull, {}},
        {EventType::OnMatchPropFull, MakeEventArgs(MatchPropKind::Same)},
        {EventType::OnVideoAdOver, {}},
        {EventType::OnVideoAdOver, MakeEventArgs(VideoAdReason::AddMoves)},
        {EventType::OnVideoAdOver, MakeEventArgs(VideoAdReason::Spin)},
        {EventType::OnHandleGameAd, {}},
        {EventType::PlayGoldMoves, {}},
        {EventType::OnGameDifficultyChange, {}},
        {EventType::OnShooterAim, {}},
        {EventType::OnStartPlayMoves, {}},
    };
    for (const auto& c : cases) {
        ZEventSystem::Dispatch(c.type, c.args);
        // Some effects wait for the end of the frame, as gold flights do, so a check without
        // stepping could miss them.
        testenv::Step(2);
        SCOPED_TRACE(ToString(c.type));
        EXPECT_EQ(view->GoalCount(), 10);
        EXPECT_EQ(Text(B::kScoreTxt), "100");
        EXPECT_EQ(MatchLogic::Instance().Moves(), moves);
        EXPECT_EQ(PlayerDataMgr::Instance().GetPropCount(PropType::MatchPropBomb), bombs);
        EXPECT_FALSE(Shown(B::kCancelBtn));
        EXPECT_TRUE(view->FullHintQueue().empty());
        // The three sizes are unsigned, so a sum of zero means each layer is empty.
        EXPECT_EQ(Pictures(B::kShowTarget) + Pictures(B::kShowPreProp) + Pictures(B::kShow), 0u);
    }
    // The HUD's own reason grants its 3 moves and hides the offer.
    view->ShowAdd5BallsButton(true);
    // The offer was forced on just before, so finding it hidden below is the work of this event
    // and not its starting state.
    ZEventSystem::Dispatch(EventType::OnVideoAdOver, VideoAdReason::MovesLeft);
    EXPECT_EQ(MatchLogic::Instance().Moves(), moves + 3);
    EXPECT_FALSE(Shown(B::kMovesAd));
}

// The difficulty event swaps sprites on several parts of the HUD; a different part is sampled at
// each change. The second half loads a booster, which trades the bottom row for the cancel button,
// and unloads it with None and false to get the row back.
TEST_F(MatchHudTest, TheSkinFollowsTheDifficultyAndALoadedBoosterSwapsTheRow) {
    auto sprite = [this](const char* path) { return Node(path)->GetComponent<eng::ui::Image>()->sprite(); };
    EXPECT_EQ(sprite(B::kScoreBg), view->NormalScoreBg);  // opened without arguments
    ZEventSystem::Dispatch(EventType::OnGameDifficultyChange, LevelDifficulty::VeryHard);
    EXPECT_EQ(sprite(B::kScoreBg), view->HardScoreBg);
    EXPECT_EQ(sprite(B::kPauseBg), view->HardPause);
    ZEventSystem::Dispatch(EventType::OnGameDifficultyChange, LevelDifficulty::Normal);
    EXPECT_EQ(sprite(B::kTopBg), view->NormalTopBg);

    ZEventSystem::Dispatch(EventType::OnUseProp, MatchPropKind::Rocket, true);
    EXPECT_TRUE(Shown(B::kCancelBtn));
    EXPECT_FALSE(Shown(B::kBottomGroup));
    ZEventSystem::Dispatch(EventType::OnUseProp, MatchPropKind::None, false);
    EXPECT_FALSE(Shown(B::kCancelBtn));
    EXPECT_TRUE(Shown(B::kBottomGroup));
}

TEST_F(MatchHudTest, BoosterButtonsShowLockCountAndBuyMark) {
    ASSERT_EQ(view->Props().size(), 4u);
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // One level short of the bomb's unlock: at 3 the button shows its lock and hides its picture,
    // at 4 the same button opens.
    data.ShownLevel = 3;
    // The button must read exactly 120 later on, so this relies on the player starting with no
    // bombs.
    data.AddProp(PropType::MatchPropBomb, 120, ResourceChangeReason::InitGet);
    ZEventSystem::Dispatch(EventType::OnRefreshMatchProp);
    UIMatchProp* bomb = view->GetMatchProp(MatchPropKind::Bomb);
    ASSERT_NE(bomb, nullptr);
    EXPECT_FALSE(bomb->IsUnlocked());
    EXPECT_TRUE(bomb->LockGo.get()->activeSelf());
    EXPECT_FALSE(bomb->PropImg.get()->node()->activeSelf());
    data.ShownLevel = 4;
    ZEventSystem::Dispatch(EventType::OnRefreshMatchProp);
    EXPECT_TRUE(bomb->IsUnlocked());
    EXPECT_EQ(bomb->Count(), 120);
    EXPECT_EQ(bomb->NumText.get()->text(), "120");
    EXPECT_FLOAT_EQ(bomb->NumText.get()->node()->localScale().x, 0.245f);
    EXPECT_EQ(bomb->MaxEnergy(), 25);
    UIMatchProp* same = view->GetMatchProp(MatchPropKind::Same);
    data.ShownLevel = 14;
    // Refreshes this one button directly instead of through the event. Its energy maximum is 0 at
    // this point, where the bomb's is 25.
    same->Refresh(true);
    EXPECT_EQ(same->MaxEnergy(), 0);
    EXPECT_TRUE(same->AddBtn.get()->activeSelf());  // none owned: the buy mark
}

// ---- Score and stars ----

TEST_F(MatchHudTest, AScoreStraightPastTheTopQueuesThreeStarsThatLaunchApart) {
    // With a maximum of 1000, the score of 995 is 0.995 of the bar, so the third star is earned a
    // little before the maximum is reached.
    PlayEmpty(1000);
    ZEventSystem::Dispatch(EventType::OnScoreChange, 995);
    EXPECT_EQ(view->StarQueue(), (std::vector<int>{0, 1, 2}));
    // The count rises as soon as the stars are queued, not when they land, so a further score
    // event during the flights can't queue them twice.
    EXPECT_EQ(view->ShownStars(), 3);
    EXPECT_TRUE(view->HasPendingStars());
    std::vector<double> launched;
    size_t queued = 3;
    for (int i = 0; i < 400 && view->HasPendingStars(); ++i) {
        testenv::Step(1);
        // A launch is noticed as the queue getting shorter. Two stars leaving in the same step
        // would leave a single time stamp, and the size check after the loop would fail.
        if (view->StarQueue().size() < queued) {
            queued = view->StarQueue().size();
            launched.push_back(eng::Time::time());
        }
    }
    ASSERT_EQ(launched.size(), 3u);
    // The tolerance of 0.05 s is three steps at 60 a second, since a launch can only be timed to
    // the step in which it was seen.
    EXPECT_NEAR(launched[1] - launched[0], 1.15, 0.05);
    EXPECT_NEAR(launched[2] - launched[1], 1.15, 0.05);
    EXPECT_FALSE(view->HasPendingStars());
    for (int i = 1; i <= 3; ++i) {
        // The nodes are numbered from 1 while the queue holds 0 to 2, so queue entry 0 belongs to
        // star_1.
        std::string show = std::string(B::kStarRoot) + "/star_" + std::to_string(i) + "/show";
        EXPECT_TRUE(Shown(show.c_str())) << i;
    }
    // A score of 0 hides the marks but keeps the count; only a new match resets it.
    ZEventSystem::Dispatch(EventType::OnScoreChange, 0);
    EXPECT_FALSE(Shown((std::string(B::kStarRoot) + "/star_1/show").c_str()));
    EXPECT_EQ(view->ShownStars(), 3);
    ZEventSystem::Dispatch(EventType::OnScoreChange, 995);
    // The kept count is already 3, so reaching 995 again has no new star to queue.
    EXPECT_TRUE(view->StarQueue().empty());
    ZEventSystem::Dispatch(EventType::OnGameReset);
    EXPECT_EQ(view->ShownStars(), 0);
}

TEST_F(MatchHudTest, AMaxScoreOfZeroCountsAsOne) {
    PlayEmpty(0);
    // Against a maximum taken as 1, a score of 1 is a full bar and passes all three marks at once.
    ZEventSystem::Dispatch(EventType::OnScoreChange, 1);
    EXPECT_EQ(view->StarQueue().size(), 3u);
}

// ---- Banner and bars ----

TEST_F(MatchHudTest, TheBottomBarRisesAboveTheBannerAndTheTopContentOverlaysTheBoard) {
    PlayEmpty();  // match creation lays the bars out: no banner loaded yet
    // The bar's height with no banner, the base for both comparisons below.
    const float without = ExtensionUtil::GetAnchoredPos(Node(B::kBottom)).y;
    EXPECT_FALSE(view->BannerShownOnHud());
    // On the 16:9 design area the top content starts below the top edge: no band of its own.
    EXPECT_FALSE(Shown(B::kTopBg));
    EXPECT_FALSE(BoardCamera::Instance().TopBarBackdropShown);

    testenv::Step(40);  // the banner has loaded
    UnlockTo(6);
    ZEventSystem::Dispatch(EventType::OnMatchCheckBanner);
    EXPECT_TRUE(view->BannerShownOnHud());
    EXPECT_TRUE(BoardCamera::Instance().BannerShown);
    EXPECT_TRUE(ads->IsBannerVisible());
    EXPECT_FLOAT_EQ(ExtensionUtil::GetAnchoredPos(Node(B::kBottom)).y, without);  // laid out at match creation
    // The banner check alone left the bar where it was; it's the layout on this event that takes
    // the banner into account.
    ZEventSystem::Dispatch(EventType::OnCreateMatch);
    const float h = UIViewRoot::Instance->GetFrontRoot()->rect().h;
    // The banner's share of the screen height, applied to the HUD root's own height. A banner of
    // 128 on a screen of 1280 gives 0.1, which lifts the bar by 128 in a root 1280 high. The casts
    // keep the quotient a fraction.
    const float b = static_cast<float>(ScreenAdapter::GetBannerHeight()) / static_cast<float>(ScreenAdapter::Height());
    // With a share of zero the next check would pass without any lift at all.
    ASSERT_GT(b, 0);
    EXPECT_NEAR(ExtensionUtil::GetAnchoredPos(Node(B::kBottom)).y, without + h * b, 0.01f);
}

// ---- Pause and back key ----

TEST_F(MatchHudTest, TheBackKeyPausesOnlyInPlayWithNoOtherPopupAndAnIdlePause) {
    PlayEmpty();
    UIMgr& mgr = UIMgr::Instance();
    // Press and release each get a step of their own, so that every call is a new key press and
    // not a held key.
    auto back = [] {
        eng::Input::InjectKeyDown(eng::Key::Escape);
        testenv::Step(1);
        eng::Input::InjectKeyUp(eng::Key::Escape);
        testenv::Step(1);
    };
    // Another popup open: nothing.
    ASSERT_TRUE(mgr.OpenImmediately(UIId::Rate));
    back();
    EXPECT_FALSE(mgr.IsUIOpen(UIId::GameSetting));
    mgr.CloseImmediately(UIId::Rate);
    // Outside Play: nothing.
    MatchLogic::Instance().SetState(MatchState::Start);
    back();
    EXPECT_FALSE(mgr.IsUIOpen(UIId::GameSetting));
    MatchLogic::Instance().SetState(MatchState::Play);
    // In Play the key opens the pause popup and halts the shooter ...
    back();
    EXPECT_TRUE(mgr.IsUIOpen(UIId::GameSetting));
    EXPECT_TRUE(ShootManager::Instance().IsPaused);
    // ... is ignored while the popup still animates ...
    ASSERT_TRUE(mgr.GetCtrl(UIId::GameSetting)->IsBusy);
    // The popup is asserted to be busy just before. If its opening had already ended, this press
    // would close it and the test would fail for the wrong reason.
    back();
    EXPECT_TRUE(mgr.IsUIOpen(UIId::GameSetting));
    // ... and closes it once it stands.
    ASSERT_TRUE(StepUntil([&] { return !mgr.GetCtrl(UIId::GameSetting)->IsBusy; }));
    // These two checks confirm the conditions for the back key, so a failure after the press
    // points at the key handling and not at the match state or a stray popup.
    ASSERT_EQ(MatchLogic::Instance().State(), MatchState::Play);
    ASSERT_TRUE(mgr.IsNoUIOpenExcept(UIMatchView::BackKeyScreens()));
    back();
    // The close is animated as well, so the popup may stay open for some steps after the key.
    ASSERT_TRUE(StepUntil([&] { return !mgr.IsUIOpen(UIId::GameSetting); }));
    EXPECT_FALSE(ShootManager::Instance().IsPaused);
}

// ---- The moves-left warning and offer ----

TEST_F(MatchHudTest, TheMovesLeftOfferNeedsAVideoAndAPlayerPastLevelNine) {
    testenv::Step(40);  // the rewarded ad has loaded
    ASSERT_TRUE(SDKInterface::IsVideoReady(VideoAdReason::MovesLeft));
    ASSERT_TRUE(MatchLogic::Instance().CreateMatchOfLevel(1, 1, {}));  // a level of the main range
    MatchLogic::Instance().SetState(MatchState::Play);
    const struct {
        int maxLevel;
        bool videoReady;
        bool offered;
    } cases[] = {{9, true, false}, {10, true, true}, {10, false, false}};
    // The first and third rows each break one condition, level 9 with a video ready and level 10
    // without one; only the second row meets both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLevel);
        UnlockTo(c.maxLevel);
        ads->SetReady(AdUnitKind::Rewarded, c.videoReady);
        // Clears the offer the previous case may have left up. The second case shows it, and
        // without this the third would find it still there.
        view->ShowAdd5BallsButton(false);
        // Opened anew for each case, so the button events counted below belong to this pass alone.
        testenv::AnalyticsFile analytics;
        ZEventSystem::Dispatch(EventType::ShowMoveLeft);
        std::vector<std::string> heard = eng::Audio::nullBackend()->Heard();
        EXPECT_NE(std::find(heard.begin(), heard.end(), "KTV_SOUND_BALL_5LEFT"), heard.end());
        EXPECT_TRUE(Shown(B::kLeftPic));  // the warning plays every time
        EXPECT_EQ(Shown(B::kMovesAd), c.offered);
        auto shown = analytics.Events("ad_show_button");
        // An ASSERT because the next line reads the first element, which must exist when the offer
        // was made.
        ASSERT_EQ(shown.size(), c.offered ? 1u : 0u);
        if (c.offered) { EXPECT_EQ(shown[0]["properties"]["view_reason"], "gameinggift"); }
    }
}

// ---- Goal flights ----

TEST_F(MatchHudTest, GoalPicturesHoldTheBoardCounterAndLowerTheCountWhenTheyLand) {
    BubbleGrid* grid = PlayEmpty();
    ZEventSystem::Dispatch(EventType::OnInitCollect, CollectType::Diamond, 5);
    // The arguments are the cell, the kind, the amount and the variant. The board counter is
    // raised during the dispatch itself, so it reads 2 after both reports without a step.
    ZEventSystem::Dispatch(EventType::OnChangeCollectCount, grid->GetCell(3, 4), CollectType::Diamond, 1, 0);
    ZEventSystem::Dispatch(EventType::OnChangeCollectCount, grid->GetCell(5, 2), CollectType::Diamond, 1, 0);
    EXPECT_EQ(grid->GetCollectFlyCount(), 2);
    EXPECT_EQ(Pictures(B::kShowTarget), 2u);
    EXPECT_EQ(view->GoalCount(), 5);  // the counter follows the pictures, not the match
    // Waits on the board's counter, the value that a finished flight gives back. The two landings
    // take the goal from 5 to 3.
    ASSERT_TRUE(StepUntil([&] { return grid->GetCollectFlyCount() == 0; }));
    EXPECT_EQ(view->GoalCount(), 3);
    // The landed picture's node leaves the layer one step after it has released the counter.
    testenv::Step(1);
    EXPECT_EQ(Pictures(B::kShowTarget), 0u);
}

// Sends one report per row and lets it finish before the next, so a flight that fails to give the
// counter back is named by its own row. The goal was set up for bubbles, yet reports of other
// kinds lower it too.
TEST_F(MatchHudTest, EveryFlightKindBalancesTheCounterAndOddReportsCountAtOnceOrNotAtAll) {
    BubbleGrid* grid = PlayEmpty();
    ZEventSystem::Dispatch(EventType::OnInitCollect, CollectType::Bubble, 20);
    BubbleCell* cell = grid->GetCell(4, 3);
    const struct {
        CollectType kind;
        int variant;
        int pictures;
    } cases[] = {{CollectType::Bird, 2, 1},    {CollectType::Gem, 6, 1},     {CollectType::Antenna, 0, 1},
                 {CollectType::CollectLighting, 0, 1}, {CollectType::Role, 0, 1}, {CollectType::Dragon, 0, 1},
                 {CollectType::Bird, 4, 0},    {CollectType::Gem, 7, 0},     {CollectType::Bubble, 0, 0},
                 {CollectType::Alien, 0, 0},   {CollectType::SeasonMedal, 0, 0}};
    // Traced through the table: the six kinds that fly take 20 down to 14, Bird 4 and Gem 7 change
    // nothing, Bubble and Alien make it 13 and 12, and SeasonMedal leaves it at 12.
    int expected = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.kind));
        // These two kinds have no picture, so their count drops during the dispatch instead of on
        // landing.
        const bool atOnce = c.kind == CollectType::Bubble || c.kind == CollectType::Alien;
        ZEventSystem::Dispatch(EventType::OnChangeCollectCount, cell, c.kind, 1, c.variant);
        EXPECT_EQ(Pictures(B::kShowTarget), static_cast<size_t>(c.pictures));
        EXPECT_EQ(grid->GetCollectFlyCount(), c.pictures);
        if (atOnce || c.pictures) --expected;
        if (atOnce) { EXPECT_EQ(view->GoalCount(), expected); }
        // Returns at once for the rows without a picture, whose counter is already zero.
        ASSERT_TRUE(StepUntil([&] { return grid->GetCollectFlyCount() == 0; }));
        testenv::Step(1);
        EXPECT_EQ(view->GoalCount(), expected);
        EXPECT_EQ(Pictures(B::kShowTarget), 0u);
    }
    // No cell: nothing flies and nothing counts.
    ZEventSystem::Dispatch(EventType::OnChangeCollectCount, static_cast<BubbleCell*>(nullptr), CollectType::Diamond, 1, 0);
    EXPECT_EQ(grid->GetCollectFlyCount(), 0);
    EXPECT_EQ(view->GoalCount(), expected);
}

TEST_F(MatchHudTest, GoldOfOneFrameFliesTopRowFirstLeftToRight) {
    BubbleGrid* grid = PlayEmpty();
    ZEventSystem::Dispatch(EventType::OnInitCollect, CollectType::Gold, 0);
    EXPECT_TRUE(Shown(B::kGoalDone));  // a gold level starts at 0
    const int order[][2] = {{0, 5}, {4, 2}, {1, 2}};  // (column, row)
    for (const auto& cr : order)
        ZEventSystem::Dispatch(EventType::OnChangeCollectCount, grid->GetCell(cr[0], cr[1]), CollectType::Gold, -1, 0);
    // Gold is held in a queue instead of flying at once, because the flights can only be sorted
    // when the frame's reports are all in.
    EXPECT_EQ(view->QueuedGoldFlights(), 3u);
    EXPECT_EQ(Pictures(B::kShowTarget), 0u);  // they wait for the end of the frame
    testenv::Step(1);
    EXPECT_EQ(view->QueuedGoldFlights(), 0u);
    ASSERT_EQ(Pictures(B::kShowTarget), 3u);
    // Sorted by row, then by column: the two cells of row 2 go first, column 1 before column 4,
    // and the cell of row 5 goes last although it was reported first.
    const int expected[][2] = {{1, 2}, {4, 2}, {0, 5}};
    eng::Node* layer = Node(B::kShowTarget);
    for (int i = 0; i < 3; ++i) {
        const eng::Vec2 cell = grid->GetCell(expected[i][0], expected[i][1])->GetPosition();
        // The layer's children stand in launch order. One step after the dispatch each picture is
        // still within half a unit of its cell, so its position tells which cell it came from.
        const eng::Vec2 hud = view->WorldToHudPoint({cell.x, cell.y, 0});
        const eng::Vec2 pic = ExtensionUtil::GetAnchoredPos(layer->child(i));
        EXPECT_NEAR(pic.x, hud.x, 0.5f) << i;
        EXPECT_NEAR(pic.y, hud.y, 0.5f) << i;
    }
    EXPECT_EQ(grid->GetCollectFlyCount(), 3);
    ASSERT_TRUE(StepUntil([&] { return grid->GetCollectFlyCount() == 0; }));
    // Each report carried -1, and taking -1 off the goal three times brings 0 up to 3.
    EXPECT_EQ(view->GoalCount(), 3);  // the gold won counts up
    EXPECT_TRUE(Shown(B::kGoalTxt));
}

TEST_F(MatchHudTest, ARestartDuringAGoldFlightLeavesTheNewBoardsCountersAlone) {
    BubbleGrid* old = PlayEmpty();
    ZEventSystem::Dispatch(EventType::OnInitCollect, CollectType::Gold, 0);
    ZEventSystem::Dispatch(EventType::OnChangeCollectCount, old->GetCell(2, 3), CollectType::Gold, -1, 0);
    ZEventSystem::Dispatch(EventType::PlayGoldMoves, eng::Vec3{0, -4, 0});  // and a move left turning into gold
    // The gold report waits for the end of its frame, so stepping is needed before both flights
    // are in the air and the counter reads 2.
    testenv::Step(2);
    ASSERT_EQ(old->GetCollectFlyCount(), 2);
    // The old board goes away with its match, so old must not be read from here on.
    MatchLogic::Instance().ClearMatch(false);
    BubbleGrid* fresh = PlayEmpty();
    ZEventSystem::Dispatch(EventType::OnInitCollect, CollectType::Gold, 0);
    ASSERT_NE(fresh, nullptr);
    const int moves = MatchLogic::Instance().Moves(), won = MatchLogic::Instance().TargetLeft();
    EXPECT_EQ(fresh->GetCollectFlyCount(), 0);
    // Waits for the pictures, not the counter: the new board's counter is zero from the start and
    // would end the wait before the old flights have landed.
    ASSERT_TRUE(StepUntil([&] { return Pictures(B::kShowTarget) == 0; }));
    // Checked again after the landings, since an old picture giving back its hold here would push
    // the new counter below zero.
    EXPECT_EQ(fresh->GetCollectFlyCount(), 0);
    // The old pictures count for nothing in the new match: neither its goal nor its moves.
    EXPECT_EQ(view->GoalCount(), 0);
    EXPECT_EQ(MatchLogic::Instance().Moves(), moves);
    EXPECT_EQ(MatchLogic::Instance().TargetLeft(), won);
}

TEST_F(MatchHudTest, AGoldMoveTurnsOneMoveIntoGold) {
    // No bubbles: the goal count starts at 0 and only the gold's report moves it.
    BubbleGrid* grid = PlayEmpty(1000, true);
    ZEventSystem::Dispatch(EventType::OnInitCollect, CollectType::Gold, 0);
    const int moves = MatchLogic::Instance().Moves();
    ZEventSystem::Dispatch(EventType::PlayGoldMoves, eng::Vec3{0, -4, 0});
    // The flight takes its hold on the board at once, while the move and the goal are checked
    // after it has landed.
    EXPECT_EQ(grid->GetCollectFlyCount(), 1);
    ASSERT_TRUE(StepUntil([&] { return grid->GetCollectFlyCount() == 0; }));
    EXPECT_EQ(MatchLogic::Instance().Moves(), moves - 1);
    EXPECT_EQ(MatchLogic::Instance().TargetLeft(), 1);
    EXPECT_EQ(view->GoalCount(), 1);
}

// ---- Level-start grants ----

TEST_F(MatchHudTest, PreLevelBoostersAreAppliedAndTheStartGoesOn) {
    // Set before PlayEmpty, which hands the list to the match.
    pre = {PreGameProp::Move3, PreGameProp::Move5, PreGameProp::Ball3};
    PlayEmpty();
    MatchLogic& m = MatchLogic::Instance();
    const int moves = m.Moves();
    // The routine stops at a wait that the HUD must end; the match's start can't go on until the
    // HUD reports the grants as done.
    RoutineTask::Get()->Run(m._prePropRoutine());
    EXPECT_TRUE(m.IsPrePropWaiting());
    // Three icons at half their offsets in a holder 250 above the shooter.
    eng::Node* holder = Node(B::kShowPreProp)->Find("tmp");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childCount(), 3u);
    // The full offsets are twice these: (0, 20), (-26, -20) and (26, -20). No step has run since
    // the routine began, so the icons are still at their starting places.
    const eng::Vec2 half[] = {{0, 10}, {-13, -10}, {13, -10}};
    for (int k = 0; k < 3; ++k) {
        const eng::Vec2 p = ExtensionUtil::GetAnchoredPos(holder->child(k));
        EXPECT_FLOAT_EQ(p.x, half[k].x) << k;
        EXPECT_FLOAT_EQ(p.y, half[k].y) << k;
    }
    const eng::Vec2 shooter = view->WorldToHudPoint({0, -4, 0});
    EXPECT_NEAR(ExtensionUtil::GetAnchoredPos(holder).y, shooter.y + 250, 0.5f);
    ASSERT_TRUE(StepUntil([&] { return !m.IsPrePropWaiting(); }));
    // Move3 and Move5 give 3 + 5 = 8 moves; Ball3 adds none.
    EXPECT_EQ(m.Moves(), moves + 8);
    testenv::Step(1);
    EXPECT_EQ(Pictures(B::kShowPreProp), 0u);
}

TEST_F(MatchHudTest, NoPreLevelBoosterOrARocketWithNoBubbleStillHandsBack) {
    MatchLogic& m = MatchLogic::Instance();
    PlayEmpty();
    RoutineTask::Get()->Run(m._prePropRoutine());
    EXPECT_FALSE(m.IsPrePropWaiting());  // nothing chosen: done at once

    // The list changes only for the match created next, so a second PlayEmpty has to follow.
    pre = {PreGameProp::Rocket};
    PlayEmpty(1000, true);  // no plain bubble on this board
    const int moves = m.Moves();
    RoutineTask::Get()->Run(m._prePropRoutine());
    // With no bubble to turn, the rocket has no target, but the wait must still end or the level
    // would never start.
    ASSERT_TRUE(StepUntil([&] { return !m.IsPrePropWaiting(); }));
    EXPECT_EQ(m.Moves(), moves);
    testenv::Step(1);
    EXPECT_EQ(Pictures(B::kShowPreProp), 0u);
}

TEST_F(MatchHudTest, APreLevelRocketFliesToThePlainBubbleAndHandsBack) {
    pre = {PreGameProp::Rocket};
    std::vector<std::string> rows(8);
    // Four empty places and then a red bubble: column 4 of row 3, the cell fetched below.
    rows[3] = "....R";  // the board's only plain bubble
    BubbleGrid* grid = Play(boardtest::MakeLevel(9, false, rows));
    BubbleCell* cell = grid->GetCell(4, 3);
    ASSERT_NE(cell->GetItem(), nullptr);
    const eng::Vec2 target = view->WorldToHudPoint({cell->GetPosition().x, cell->GetPosition().y, 0});
    MatchLogic& m = MatchLogic::Instance();
    // Error logging is switched on before the capture starts; with it off, a count of zero errors
    // at the end would prove nothing.
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    testenv::LogCapture log;
    RoutineTask::Get()->Run(m._prePropRoutine());
    // Fine steps, so the icon's last place is its landing place.
    std::optional<eng::Vec2> last;
    // At 0.002 s a step, 1500 steps allow 3 seconds of game time for the flight.
    for (int i = 0; i < 1500 && m.IsPrePropWaiting(); ++i) {
        testenv::Step(1, 0.002f);
        eng::Node* layer = Node(B::kShowPreProp);
        // The flying icon is a sibling of the "tmp" holder, so the holder is skipped. Each step
        // overwrites last, and if no icon ever appears it stays empty and the check after the loop
        // reports that.
        for (size_t c = 0; c < layer->childCount(); ++c)
            if (eng::Node* icon = layer->child(c); icon->name() != "tmp") last = ExtensionUtil::GetAnchoredPos(icon);
    }
    EXPECT_FALSE(m.IsPrePropWaiting());
    ASSERT_TRUE(last.has_value());
    EXPECT_NEAR(last->x, target.x, 3.0f);
    EXPECT_NEAR(last->y, target.y, 3.0f);
    // Its bubble became a direction bubble.
    ASSERT_NE(cell->GetItem(), nullptr);
    EXPECT_EQ(TraitsOf(cell->GetItem()->GetItemType()).Family, ItemFamily::DirBubble);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// The granted booster must be both added to the player's stock and loaded into the shooter by the
// time the wait ends. A coin reward is no match booster, so the routine finishes without waiting.
TEST_F(MatchHudTest, TheVideoBoosterIsCreditedAndLoadedBeforeTheStartGoesOn) {
    PlayEmpty();
    MatchLogic& m = MatchLogic::Instance();
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int before = data.GetPropCount(PropType::MatchPropHorizon);
    RoutineTask::Get()->Run(m._gameAdRewardRoutine(PropType::MatchPropHorizon));
    EXPECT_TRUE(m.IsGameAdWaiting());
    EXPECT_EQ(Pictures(B::kShowPreProp), 1u);
    ASSERT_TRUE(StepUntil([&] { return !m.IsGameAdWaiting(); }));
    EXPECT_EQ(data.GetPropCount(PropType::MatchPropHorizon), before + 1);
    EXPECT_EQ(ShootManager::Instance().LoadedProp(), MatchPropKind::Horizon);
    // Nothing granted: no event, no wait.
    RoutineTask::Get()->Run(m._gameAdRewardRoutine(PropType::Coin));
    EXPECT_FALSE(m.IsGameAdWaiting());
}

TEST_F(MatchHudTest, ComebackBubblesAddTheirMovesAndOneFewerStaysStored) {
    PlayEmpty();
    MatchLogic& m = MatchLogic::Instance();
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.SetComebackBubble(3);
    const int moves = m.Moves();
    RoutineTask::Get()->Run(m._comebackRoutine());
    EXPECT_TRUE(m.IsComebackWaiting());
    ASSERT_TRUE(StepUntil([&] { return !m.IsComebackWaiting(); }));
    EXPECT_EQ(m.Moves(), moves + 3);
    // The grant uses the stored 3 for its moves and writes back 3 - 1 = 2 for the next time.
    EXPECT_EQ(data.GetComebackBubble(), 2);
    // None stored: the step ends at once.
    data.SetComebackBubble(0);
    RoutineTask::Get()->Run(m._comebackRoutine());
    EXPECT_FALSE(m.IsComebackWaiting());
}

}  // namespace
