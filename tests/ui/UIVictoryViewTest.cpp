// The victory popup: stars flying in, the level-chest bar and its segments, the chest grant with
// its input block released exactly once, the interstitial rule, the gold level's coins, and
// where "Next" and close lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ConfigMgr.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "home/MainPopupRules.h"
#include "home/UIMainView.h"
#include "platform/SelfAdSDK.h"
#include "tests/ui/LevelScreensKit.h"
#include "ui/UIVictoryView.h"

namespace {

using B = UIVictoryViewBinding;

// Drives the victory popup through the real UIMgr. A test usually calls Play to start a match, Win
// to open the popup on a result, then WaitShow to let the show run out before tapping or closing.
class VictoryScreenTest : public levelscreens::LevelScreensTest {
protected:
    // Looked up anew on every call. The helpers below use the result without a null check, so the
    // popup must have been opened first.
    UIVictoryView* View() { return dynamic_cast<UIVictoryView*>(UIMgr::Instance().GetCtrl(UIId::Victory)->GetView()); }
    eng::Node* Node(const char* path) { return View()->node()->Find(path); }
    // A missing node counts as hidden, and so does an active node under an inactive parent. Text
    // and Fill have no such guard and need a path that exists.
    bool Shown(const char* path) {
        eng::Node* n = Node(path);
        return n && n->activeInHierarchy();
    }
    std::string Text(const char* path) { return Node(path)->GetComponent<eng::ui::Text>()->text(); }
    float Fill() { return Node(B::kLevelPro)->GetComponent<eng::ui::Image>()->fillAmount(); }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }

    // A won level: the player passed it (the frontier moved to max) and the map last showed
    // `shown`; the popup opens as the victory sequence opens it.
    void Win(int level, int max, int shown, int stars = 3, bool gold = false,
             LevelDifficulty d = LevelDifficulty::Normal) {
        UnlockTo(max);
        Data().ShownLevel = shown;
        // All six arguments are given, which the view needs to take in a new result; 1234 is the
        // amount the gold level test reads back. A failed ASSERT here leaves Win but not the
        // calling test.
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::Victory, MakeUIArgs(d, level, stars, 1234, false, gold)));
    }
    void WaitShow() {
        // A "win" interstitial covers the game and holds its clock until it is closed.
        testenv::Step(2);
        if (ads->IsShowing()) ads->Close();
        // Two waits in order: the controller finishes opening, then the view's own show ends.
        // Checking IsShowing alone could pass before the show has begun.
        WaitFor("the victory popup to open", [&] { return !UIMgr::Instance().GetCtrl(UIId::Victory)->IsBusy; }, 2);
        WaitFor("the victory show", [&] { return !View()->IsShowing(); }, 5);
    }
    // Counts exact matches in the null audio backend's record, so a sound played twice gives 2 and
    // fails a check for 1.
    static int Heard(const char* sound) {
        const auto heard = eng::Audio::nullBackend()->Heard();
        return static_cast<int>(std::count(heard.begin(), heard.end(), sound));
    }
};

}  // namespace

TEST_F(VictoryScreenTest, OnlyTheEarnedStarsFlyInEachWithItsSoundAndBurst) {
    Play(3, SmallLevel());
    Win(3, 4, 4, 1);
    const auto& stars = View()->Stars;
    ASSERT_EQ(stars.size(), 3u);
    // Read straight after opening, before any frame is stepped: even the earned star starts
    // hidden.
    for (const auto& s : stars) EXPECT_FALSE(s->activeSelf());
    WaitShow();
    testenv::Step(20);  // the last star settles
    EXPECT_TRUE(stars[0]->activeSelf());
    EXPECT_NEAR(stars[0]->localPosition().x, 0.0f, 1e-3);
    EXPECT_NEAR(stars[0]->localScale().x, 1.0f, 1e-3);
    EXPECT_FALSE(stars[1]->activeSelf());
    EXPECT_FALSE(stars[2]->activeSelf());
    EXPECT_EQ(Heard("KTV_SOUND_STAR_1"), 1);
    // Counts can't be negative, so a sum of 0 means neither sound was played.
    EXPECT_EQ(Heard("KTV_SOUND_STAR_2") + Heard("KTV_SOUND_STAR_3"), 0);
    ASSERT_EQ(View()->StarEffects().size(), 3u);
    EXPECT_TRUE(View()->StarEffects()[0]->activeSelf());
    EXPECT_FALSE(View()->StarEffects()[1]->activeSelf());
}

TEST_F(VictoryScreenTest, TheChestBarFollowsItsSegments) {
    // The passed count is the level minus one, measured from the segment's start. Shown 5 with max
    // 6 goes from 4 to 5 passed in the segment 4 to 12, so "0/8" becomes "1/8". A part-filled bar
    // is scaled by 0.95, giving 0.11875 here, and only a full one reaches 1. The segment follows
    // `shown`, so 12 to 13 still ends at "8/8" instead of starting the next segment.
    const struct {
        int shown, max;
        int start, end;
        const char* before;
        const char* after;
        float fill;
    } cases[] = {
        {3, 4, 0, 4, "2/4", "3/4", 0.75f * 0.95f},
        {5, 6, 4, 12, "0/8", "1/8", 0.125f * 0.95f},
        {12, 13, 4, 12, "7/8", "8/8", 1.0f},  // fills: the chest of 12
        {13, 14, 12, 20, "0/8", "1/8", 0.125f * 0.95f},
        {14, 14, 12, 20, "1/8", "1/8", 0.125f * 0.95f},  // a replay: the bar stays
    };
    Play(1, SmallLevel());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Level 1 is won in every case: the bar depends on the two frontier values, not on the
        // level just played.
        Win(1, c.max, c.shown);
        EXPECT_EQ(View()->SegmentStart(), c.start);
        EXPECT_EQ(View()->SegmentEnd(), c.end);
        EXPECT_EQ(Text(B::kLevelProTxt), c.before);
        EXPECT_EQ(View()->ProgressGrows(), c.shown < c.max);
        WaitFor("the bar to fill", [&] { return Text(B::kLevelProTxt) == c.after; }, 3);
        testenv::Step(40);
        EXPECT_NEAR(Fill(), c.fill, 1e-4);
        // The case that fills the bar brings up the chest popup, which must be closed before the
        // victory popup and the next case.
        if (IsOpen(UIId::Awards)) CloseSettled(UIId::Awards, true);
        WaitShow();
        CloseSettled(UIId::Victory, true);
        testenv::Step(2);
    }
}

TEST_F(VictoryScreenTest, TheFourthPassedLevelGrantsTheChestAndReleasesItsInputBlockOnce) {
    Play(4, SmallLevel());
    // Level 5 is also the first level with a gold level attached: both rules block input.
    ConfigMgr::Instance().SetRefLevelListForTest(Data().AbTestType, {5, 9});
    ConfigMgr::Instance().ClearLevelReference();
    // Confirms that level 5 heads the new list, so the gold rule really applies alongside the
    // chest rule.
    ASSERT_EQ(ConfigMgr::Instance().IndexOfRefLevel(5), 0);
    UIViewRoot& root = *UIViewRoot::Instance;
    root.BlockInput();  // someone else's hold, which must survive the popup
    // Three levels were passed when the map was last shown and four are now, so the bar goes from
    // "3/4" to "4/4" and earns the chest.
    Win(4, 5, 4);
    EXPECT_TRUE(View()->HoldsInputBlock());
    EXPECT_EQ(Text(B::kLevelProTxt), "3/4");
    ASSERT_TRUE(WaitFor("the chest popup", [&] { return IsOpen(UIId::Awards); }, 5));
    // Released as the chest popup opened, so it can be tapped.
    EXPECT_FALSE(View()->HoldsInputBlock());
    EXPECT_EQ(Heard("KTV_SOUND_PRO_COMPLETE"), 1);
    EXPECT_TRUE(Data().RateAfterChest);
    EXPECT_EQ(Data().GetLevelBoxTimes(), 1);
    WaitFor("the bar to fill", [&] { return Text(B::kLevelProTxt) == "4/4"; }, 2);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_TRUE(Shown(B::kBox));

    CloseSettled(UIId::Awards);
    WaitShow();
    EXPECT_TRUE(Shown(B::kBoxOpen));
    EXPECT_FALSE(Shown(B::kBox));
    // Only the hold taken by the test is left. A count of 0 would mean the popup released twice,
    // and 2 that it still kept one.
    EXPECT_EQ(root.BlockCount(), 1);
    CloseSettled(UIId::Victory, true);
    // Closing is a second place where the view can give its block back, so the count is checked
    // again.
    EXPECT_EQ(root.BlockCount(), 1);
    root.UnblockInput();
}

// Covers the other way out of the block: the show never reaches the chest step, so closing has to
// release it. The test takes no hold of its own, which is why the count must end at 0.
TEST_F(VictoryScreenTest, AStoppedShowGivesItsBlockBackWhenThePopupCloses) {
    Play(4, SmallLevel());
    Win(4, 5, 4);
    ASSERT_TRUE(View()->HoldsInputBlock());
    // Closed before the chest step (a scene switch closes everything).
    CloseSettled(UIId::Victory, true);
    EXPECT_FALSE(View()->HoldsInputBlock());
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
}

TEST_F(VictoryScreenTest, TheWinInterstitialIsAskedForUnlessGoldARevivalVideoOrAChest) {
    testenv::Step(40);
    // The first row is the plain win that asks for an ad; each later row changes one condition.
    // Max 21 with shown 20 moves from 19 to 20 passed, which fills the segment 12 to 20.
    const struct {
        CollectType goal;
        bool revivedByVideo;
        int max, shown;
        bool asked;
    } cases[] = {{CollectType::Bubble, false, 14, 14, true},
                 {CollectType::Gold, false, 14, 14, false},
                 {CollectType::Bubble, true, 14, 14, false},
                 {CollectType::Bubble, false, 21, 20, false}};  // 20 passed: the chest of 20
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << ToString(c.goal) << " " << c.revivedByVideo << " " << c.shown);
        LevelData level = SmallLevel();
        level.CollectType = c.goal;
        MatchLogic::Instance().ClearMatch(false);
        Play(8, level);
        // Set after Play, on the match now running, and before Win opens the popup that depends on
        // it.
        MatchLogic::Instance().Counters.RevivedByVideo = c.revivedByVideo;
        const int before = SelfAdSDK::Instance().InterstitialRequests();
        Win(8, c.max, c.shown);
        // The counter runs on across the cases, so the difference is compared. No frame is stepped
        // in between: the request has to come from the opening itself.
        EXPECT_EQ(SelfAdSDK::Instance().InterstitialRequests() - before, c.asked ? 1 : 0);
        CloseSettled(UIId::Victory, true);
        testenv::Step(2);
    }
}

TEST_F(VictoryScreenTest, AGoldLevelShowsItsCoinsAndNextPlaysTheMainLevelInTheScene) {
    LevelData level = SmallLevel();
    level.CollectType = CollectType::Gold;
    Play(20001, level, 7);
    Win(20001, 8, 8, 3, true);
    EXPECT_TRUE(Shown(B::kGold));
    EXPECT_FALSE(Shown(B::kScore));
    EXPECT_FALSE(Shown(B::kLevelProp));
    // For a gold level, the 1234 passed by Win appears as coins, and the score block stays hidden.
    EXPECT_EQ(Text(B::kGoldTxt), "1234");
    EXPECT_EQ(Text(B::kTitle), LanguageMgr::Instance().GetText("GoldLevel"));
    WaitShow();
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kNext)));
    testenv::Step(1);
    // The next level comes from the frontier, 8, and not from the number just played, 20001.
    EXPECT_EQ(MatchLogic::Instance().Level(), 8);
    EXPECT_EQ(MatchLogic::Instance().RealLevel(), 8);
    EXPECT_NE(MatchLogic::Instance().Grid(), nullptr);
    EXPECT_EQ(Data().ShownLevel, 8);
    WaitFor("the victory popup to close", [&] { return !IsOpen(UIId::Victory); }, 2);
}

TEST_F(VictoryScreenTest, PendingGoldCoinsAreCreditedBeforeTheWayOn) {
    Play(6, SmallLevel());
    Win(6, 7, 7);
    WaitShow();
    // Set once the show is over, so the coins are pending at the moment Next is tapped.
    Data().SetGoldLevelGold(200);
    const int coins = Data().GetPropCount(PropType::Coin);
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kNext)));
    testenv::Step(1);
    EXPECT_FALSE(Shown(B::kMain));
    EXPECT_TRUE(Shown(B::kCoin));
    // The text still shows the old total while the data already holds 200 more, leaving the
    // difference for the coin flight to show.
    EXPECT_EQ(Text("coin_rect/coin_btn/coin_txt"), std::to_string(coins));
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 200);
    EXPECT_EQ(Data().GetGoldLevelGold(), 0);
    ASSERT_TRUE(IsOpen(UIId::CoinAdd));
    EXPECT_EQ(MatchLogic::Instance().Level(), 6);  // waits for the coin flight
    // Closing the coin flight is what lets the game move on to level 7.
    CloseSettled(UIId::CoinAdd);
    ASSERT_TRUE(WaitFor("the next level", [&] { return MatchLogic::Instance().Level() == 7; }, 2));
}

TEST_F(VictoryScreenTest, NextOnTheFrontierPlaysOnAndAnOlderLevelOrCloseGoesHome) {
    Play(6, SmallLevel());
    Win(6, 7, 7);
    WaitShow();
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kNext)));
    testenv::Step(1);
    EXPECT_EQ(MatchLogic::Instance().Level(), 7);
    WaitFor("the victory popup to close", [&] { return !IsOpen(UIId::Victory); }, 2);

    // An older level won again: home, with the level popup of the next level.
    MatchLogic::Instance().ClearMatch(false);
    Play(3, SmallLevel());
    // Level 3 lies behind the frontier of 7, so the same Next button must now lead home.
    ASSERT_FALSE(MatchLogic::Instance().IsFrontierLevel());
    Win(3, 7, 7);
    WaitShow();
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kNext)));
    testenv::Step(1);
    EXPECT_FALSE(IsOpen(UIId::Victory));
    // No grid means the match was cleared on the way home, unlike the first part, where level 7
    // starts.
    EXPECT_EQ(MatchLogic::Instance().Grid(), nullptr);
    // The home's arrival (the stars flying into the star box) holds the input until it has played.
    WaitFor("the home's arrival", [&] {
        UICtrlBase* home = UIMgr::Instance().GetCtrl(UIId::Main);
        // The view is asked for only once the home is open; until then the condition stays false
        // and the wait goes on.
        auto* v = home->IsOpen ? dynamic_cast<UIMainView*>(home->GetView()) : nullptr;
        return v && !v->PopupRunning();
    }, 10);

    // Close leaves too, without stopping the show first.
    Play(7, SmallLevel());
    // Level 7 is won at the frontier, where Next could play on, so going home here is the work of
    // the close button.
    Win(7, 8, 8);
    WaitShow();
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kClose)));
    testenv::Step(1);
    EXPECT_FALSE(IsOpen(UIId::Victory));
    EXPECT_EQ(MatchLogic::Instance().Grid(), nullptr);
}

TEST_F(VictoryScreenTest, NextOnTheFrontierGoesHomeWhenAHomePopupIsDue) {
    // Level 19 won for the first time: the spin wheel is due on the home screen.
    Play(19, SmallLevel());
    // Checked before Win, which moves the frontier on to 20.
    ASSERT_TRUE(MatchLogic::Instance().IsFrontierLevel());
    Win(19, 20, 19);
    // Makes sure a popup is really due before the tap; otherwise Next on the frontier would start
    // level 20 in the scene.
    ASSERT_TRUE(MainPopupRules::Instance().AnyPending());
    WaitShow();
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kNext)));
    testenv::Step(1);
    EXPECT_FALSE(IsOpen(UIId::Victory));
    EXPECT_EQ(MatchLogic::Instance().Grid(), nullptr);
}

TEST_F(VictoryScreenTest, FewerThanSixArgumentsLeaveTheViewAsItWas) {
    Play(2, SmallLevel());
    Win(2, 3, 3, 2);
    WaitShow();
    CloseSettled(UIId::Victory, true);
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Victory, MakeUIArgs(LevelDifficulty::Hard, 9, 1)));
    // Level and stars are still 2 from the first opening, not 9 and 1: a short argument list is
    // ignored as a whole, not taken in part.
    EXPECT_EQ(View()->Level(), 2);
    EXPECT_EQ(View()->StarsEarned(), 2);
}
