// The victory sequence: the moves bonus over its frames, the skip, the stars from the score and
// their records, the bank offer, the gold and drill wins. Runs the real match with the HUD open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BubbleGrid.h"
#include "board/ItemPool.h"
#include "board/SceneRoots.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "engine/render/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/UIGetBankCoinView.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "tests/ui/LevelScreensKit.h"
#include "ui/UIMatchView.h"
#include "ui/UIMgr.h"
#include "ui/UIVictoryView.h"

namespace {

// Plays small levels to their win on the real match and follows the routines frame by frame to the
// popup. Start puts a level into play, a test then sets moves and score and calls Win() or runs
// the moves bonus alone, and testenv::Step or WaitFor lets time pass. The fixture notes match
// events as they come, and the tests count them to find where the sequence stands. Results are
// read from the HUD, the shooter's stand, the stored player data and the analytics lines.
class VictorySequenceTest : public levelscreens::LevelScreensTest {
protected:
    void SetUp() override {
        LevelScreensTest::SetUp();
        for (EventType e : {EventType::OnStartPlayMoves, EventType::OnStopPlayMoves, EventType::OnShowStopDrillHint,
                            EventType::OnDrillGameOver, EventType::PlayGoldMoves})
            ZEventSystem::Regist(e, this, ZeventHandler(this, [this, e](const EventArgs&) { events.push_back(e); }));
    }
    // The handlers hold this, so one left registered would call into a fixture that is gone. The
    // list of events has to match the one in SetUp.
    void TearDown() override {
        for (EventType e : {EventType::OnStartPlayMoves, EventType::OnStopPlayMoves, EventType::OnShowStopDrillHint,
                            EventType::OnDrillGameOver, EventType::PlayGoldMoves})
            ZEventSystem::Unregist(e, this);
    }
    int Count(EventType e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    static eng::Node* HudNode(const char* path) {
        UICtrlBase* hud = UIMgr::Instance().GetCtrl(UIId::Match);
        UIViewBase* view = hud ? hud->GetView() : nullptr;
        return view ? view->node()->Find(path) : nullptr;
    }
    // A missing node counts as hidden, so false does not prove that the node exists.
    static bool HudShown(const char* path) {
        eng::Node* n = HudNode(path);
        return n && n->activeInHierarchy();
    }
    static std::string HudText(const char* path) {
        eng::Node* n = HudNode(path);
        auto* t = n ? n->GetComponent<eng::ui::Text>() : nullptr;
        return t ? t->text() : std::string("<none>");
    }
    // The moves on the shooter's stand.
    static std::string StandText() {
        // The stand belongs to the world, not to the HUD: its text is an eng::TextRenderer, while
        // HudText reads an eng::ui::Text.
        eng::Node* shooter = MatchLogic::Instance().Shooter();
        eng::Node* n = shooter ? shooter->Find("moves_txt") : nullptr;
        auto* t = n ? n->GetComponent<eng::TextRenderer>() : nullptr;
        return t ? t->text.value() : std::string("<none>");
    }
    // Item views shown; during the bonus those beyond the board's are the bubbles in the air.
    static size_t ShownItems() {
        size_t n = 0;
        for (const auto& child : SceneRoots::Instance().GetItemRoot()->children())
            if (child->activeSelf()) ++n;
        return n;
    }
    // A level in play, laid out as the start sequence leaves it.
    MatchLogic& Start(int id, const LevelData& level, int realLevel = 0) {
        // Play has to come first, since the state is set on the match it returns. realLevel is the
        // number under which special levels keep their records: the gold test plays 20001 as 7,
        // the drill test 30001 as 3.
        MatchLogic& m = Play(id, level, realLevel);
        m.SetState(MatchState::Start);
        PlayWithoutStartSequence();
        return m;
    }
    UIVictoryView* Victory() {
        // Null until the popup is open, which lets WaitFor poll it.
        return IsOpen(UIId::Victory) ? dynamic_cast<UIVictoryView*>(UIMgr::Instance().GetCtrl(UIId::Victory)->GetView())
                                     : nullptr;
    }
    // The progress reports of SetLevelStars so far.
    size_t ProgressReports() const {
        size_t n = 0;
        for (const auto& l : analytics->Lines())
            if (l["type"] == "user_set" && l["properties"].contains("current_dungeon")) ++n;
        return n;
    }
    std::vector<EventType> events;
};

}  // namespace

TEST_F(VictorySequenceTest, TenMovesAreThrownOverSixFramesAndEachLandingTurnsAMoveIntoPoints) {
    MatchLogic& m = Start(1, SmallLevel());
    m.SetMoves(10);
    testenv::Step(1);
    const int score = m.Score();
    // Taken before the first throw, so subtracting it later leaves the bubbles in the air.
    const size_t board = ShownItems();
    RoutineTask::Get()->Run(m._movesBonusRoutine());
    EXPECT_EQ(Count(EventType::OnStartPlayMoves), 1);
    // The tap-to-skip control stands from the first throw, over the bottom bar.
    EXPECT_TRUE(HudShown(UIMatchViewBinding::kSkipBtn));
    EXPECT_FALSE(HudShown(UIMatchViewBinding::kBottom));
    std::vector<int> inAir;
    bool inStep = true;
    int frames = 0;
    // The limit of 300 frames turns a bonus that never ends into failed checks instead of a hang.
    while (Count(EventType::OnStopPlayMoves) == 0 && frames++ < 300) {
        testenv::Step(1);
        inAir.push_back(static_cast<int>(ShownItems() - board));
        // Every landing is one move less and 500 points more, on the HUD and on the stand alike.
        const std::string moves = std::to_string(m.Moves());
        // Moves fall on landing, not on throwing: with three landed, 7 are left and the score is
        // up by 3 * 500 = 1500. The results are gathered in one flag, so a slip gives one failure
        // and not one for each frame.
        inStep = inStep && m.Score() - score == (10 - m.Moves()) * MatchLogic::kBonusScore &&
                 HudText(UIMatchViewBinding::kMovesTxt) == moves && StandText() == moves &&
                 HudText(UIMatchViewBinding::kScoreTxt) == std::to_string(m.Score());
    }
    EXPECT_TRUE(inStep);
    // 1, 2, 2, 2, 2, 1 bubbles a frame.
    ASSERT_GE(inAir.size(), 5u);
    // Run throws the first bubble itself, so the first frame counted ends with 1 + 2 = 3 in the
    // air. Five frames reach all ten, and none has landed by then.
    EXPECT_EQ((std::vector<int>(inAir.begin(), inAir.begin() + 5)), (std::vector<int>{3, 5, 7, 9, 10}));
    EXPECT_EQ(m.Moves(), 0);
    EXPECT_EQ(m.Score(), score + 10 * MatchLogic::kBonusScore);
    EXPECT_FALSE(HudShown(UIMatchViewBinding::kSkipBtn));
}

TEST_F(VictorySequenceTest, NoMovesLeftThrowsNothingAndEndsAfterAShortPause) {
    MatchLogic& m = Start(1, SmallLevel());
    m.SetMoves(0);
    const int score = m.Score();
    RoutineTask::Get()->Run(m._movesBonusRoutine());
    // The start and stop events come as a pair even when there is nothing to throw.
    EXPECT_EQ(Count(EventType::OnStartPlayMoves), 1);
    EXPECT_FALSE(HudShown(UIMatchViewBinding::kSkipBtn));  // nothing to skip
    const int frames = FramesUntil("the empty moves bonus", [&] { return Count(EventType::OnStopPlayMoves) == 1; }, 2);
    EXPECT_NEAR(frames / 60.0f, 0.35f, 0.05f);
    EXPECT_EQ(m.Score(), score);
}

TEST_F(VictorySequenceTest, ASkipConvertsTheRestAtOnceWhileThrownBubblesStillLand) {
    MatchLogic& m = Start(1, SmallLevel());
    m.SetMoves(10);
    const int score = m.Score();
    RoutineTask::Get()->Run(m._movesBonusRoutine());
    testenv::Step(1);  // three thrown, none landed
    ASSERT_EQ(m.Moves(), 10);
    m.SkipMovesBonus();
    testenv::Step(1);
    EXPECT_EQ(m.Moves(), 0);
    // The seven not yet thrown pay 7 * 500 = 3500 at once. The three in the air add their 1500 on
    // landing, which makes 5000 in the end.
    EXPECT_EQ(m.Score(), score + 7 * MatchLogic::kBonusScore);
    ASSERT_TRUE(WaitFor("the moves bonus", [&] { return Count(EventType::OnStopPlayMoves) == 1; }, 5));
    EXPECT_EQ(m.Score(), score + 10 * MatchLogic::kBonusScore);
}

TEST_F(VictorySequenceTest, StarsComeFromTheScoreAndAreStoredOnce) {
    // The first two stars start at 32 and 71 percent of the maximum; the third is missed at 98.9
    // and given at 100 percent. With a maximum of 0, one point is worth three stars and no points
    // none.
    const struct {
        int maxScore, score, stars;
    } cases[] = {{1000, 319, 0}, {1000, 320, 1}, {1000, 709, 1}, {1000, 710, 2},
                 {1000, 989, 2}, {1000, 1000, 3}, {0, 1, 3},  {0, 0, 0}};
    int level = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << "/" << c.maxScore);
        MatchLogic::Instance().ClearMatch(false);
        // No bubbles: the board's drop adds no score of its own.
        LevelData empty = boardtest::EmptyLevel(9, 8, false);
        empty.MaxScore = c.maxScore;
        MatchLogic& m = Start(level, empty);
        m.SetMoves(0);  // no bonus on top
        m.SetScore(c.score);
        // Both counts are taken before Win(), so the checks below prove one report of each kind
        // per win, even with 0 stars.
        const size_t completed = analytics->Events("dungeon_completed").size();
        const size_t current = ProgressReports();
        m.Win();
        ASSERT_TRUE(WaitFor("the victory popup", [&] { return Victory() != nullptr; }, 10));
        EXPECT_EQ(Victory()->StarsEarned(), c.stars);
        EXPECT_EQ(PlayerDataMgr::Instance().GetLevelStars(level), c.stars);
        auto done = analytics->Events("dungeon_completed");
        ASSERT_EQ(done.size(), completed + 1);
        EXPECT_EQ(done.back()["properties"]["star_num"], c.stars);
        EXPECT_EQ(ProgressReports(), current + 1);
        // The popup is closed before the next case; otherwise Victory() would find the old one and
        // the wait would end at once.
        CloseSettled(UIId::Victory, true);
        // A new level for each case, 1 to 8, so stars stored by one case cannot affect the next.
        ++level;
    }
}

TEST_F(VictorySequenceTest, AFirstStarPastLevelFourteenOffersTheBankBeforeTheVictoryPopup) {
    // The stars already stored decide: with 0 the win brings the first star and the bank opens,
    // with 1 the bank is skipped.
    const struct {
        int storedBefore;
        bool offered;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedBefore);
        MatchLogic::Instance().ClearMatch(false);
        PlayerDataMgr::Instance().SetLevelStars(15, c.storedBefore);
        // A hard level: the bank's counter takes its hard background.
        LevelData level = SmallLevel(20, 1000);
        level.Difficulty = LevelDifficulty::Hard;
        MatchLogic& m = Start(15, level);
        m.SetMoves(0);
        m.SetScore(800);
        m.Win();
        if (c.offered) {
            // The bank is set up after Win() but before another frame is stepped. Empty and with
            // room for 8000, it can take the whole gain, 450 for three stars.
            PlayerDataMgr::Instance().SetPiggyBankMax(8000);
            PlayerDataMgr::Instance().SetBankCoin(0);
            PlayerDataMgr::Instance().ShownLevel = 15;
            ASSERT_TRUE(WaitFor("the bank fill", [&] { return IsOpen(UIId::GetBankCoin); }, 10));
            auto* fill = dynamic_cast<UIGetBankCoinView*>(UIMgr::Instance().GetCtrl(UIId::GetBankCoin)->GetView());
            ASSERT_NE(fill, nullptr);
            // Copied while the view is open, since the coins are checked after it has closed. The
            // board's own drop may add to the 800 points, so the number is read and not assumed.
            const int stars = fill->Stars;
            ASSERT_NE(fill->CoinBgHard, nullptr);
            EXPECT_EQ(fill->node()->Find(UIGetBankCoinView::kCoinBgImg)->GetComponent<eng::ui::Image>()->sprite(), fill->CoinBgHard);
            EXPECT_GT(stars, 0);
            // The fill plays to its end by itself; only then the victory popup opens.
            testenv::Step(30);
            EXPECT_FALSE(IsOpen(UIId::Victory));
            ASSERT_TRUE(WaitFor("the fill's end", [&] { return !IsOpen(UIId::GetBankCoin); }, 10));
            EXPECT_EQ(PlayerDataMgr::Instance().GetBankCoin(), 150 * stars);
        }
        ASSERT_TRUE(WaitFor("the victory popup", [&] { return Victory() != nullptr; }, 10));
        EXPECT_FALSE(IsOpen(UIId::GetBankCoin));
        CloseSettled(UIId::Victory, true);
    }
}

TEST_F(VictorySequenceTest, AGoldWinFliesTheMovesAsGoldAndStoresGoldNotStars) {
    LevelData level = SmallLevel(20, 1000);
    level.CollectType = CollectType::Gold;
    MatchLogic& m = Start(20001, level, 7);
    m.SetMoves(4);
    m.AddTargetLeft(6);  // gold won during play
    m.Win();
    ASSERT_TRUE(WaitFor("the victory popup", [&] { return Victory() != nullptr; }, 10));
    EXPECT_EQ(Count(EventType::PlayGoldMoves), 4);
    EXPECT_EQ(m.Moves(), 0);
    // On a gold level this count goes up: 6 won in play and 4 moves flown make 10.
    EXPECT_EQ(m.TargetLeft(), 10);
    EXPECT_TRUE(Victory()->IsGoldLevel());
    EXPECT_EQ(Victory()->ShownScore(), 10);
    EXPECT_EQ(PlayerDataMgr::Instance().GetGoldLevelGold(), 10);
    // Records go under the real level 7, whose stars stay 0.
    EXPECT_EQ(PlayerDataMgr::Instance().GetLevelStars(7), 0);
    EXPECT_TRUE(PlayerDataMgr::Instance().IsGoldLevelDone(7));
}

TEST_F(VictorySequenceTest, ADrillWinWaitsForItsStopButtonAndTheCharactersShow) {
    LevelData level = SmallLevel(-30);
    MatchLogic& m = Start(30001, level, 3);
    ASSERT_EQ(m.Mode(), LevelMode::Drill);
    m.Win();
    ASSERT_TRUE(WaitFor("the stop-drill hint", [&] { return Count(EventType::OnShowStopDrillHint) == 1; }, 2));
    testenv::Step(120);  // no time limit: it waits for the button
    EXPECT_FALSE(IsOpen(UIId::GameVictory));
    // The flag takes the place of a tap on the button. The hint event is then sent a second time,
    // so the count below is 2.
    m.DrillStopPressed = true;
    ASSERT_TRUE(WaitFor("the drill character's show", [&] { return m.IsDrillOverWaiting(); }, 2));
    EXPECT_EQ(Count(EventType::OnShowStopDrillHint), 2);
    // The level is stored while the character's show is still being waited for, before the popup
    // opens.
    EXPECT_TRUE(PlayerDataMgr::Instance().HasGameLevel(3));
    // Ends the wait; without this call the sequence would not go on to GameVictory.
    m.DrillOverDone();
    ASSERT_TRUE(WaitFor("the drill victory", [&] { return IsOpen(UIId::GameVictory); }, 2));
    auto done = analytics->Events("dungeon_completed");
    ASSERT_FALSE(done.empty());
    // A drill win reports three stars although the test sets no score.
    EXPECT_EQ(done.back()["properties"]["star_num"], 3);
}
