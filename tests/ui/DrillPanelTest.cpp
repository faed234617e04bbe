// The drill level on the HUD: the clock with its text, bar and alarm, the panel's offset, the
// stop and close buttons, the digger's show (clamped travel, the win's slide and its single
// callback, the loss), and a drill win through the real HUD to its victory screen, also without
// the character. Runs the real match and HUD headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/BoardLock.h"
#include "board/BubbleGrid.h"
#include "core/ResRef.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/fx/Skeleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "match/PlayWithoutStart.h"
#include "tests/ui/LevelScreensKit.h"
#include "ui/DrillGameShow.h"
#include "ui/UIMatchView.h"

namespace {

using B = UIMatchViewBinding;

// Shared ground for the drill tests: shorthand for reading the HUD's nodes, plus a way to start a
// drill level and move its clock without waiting.
class DrillPanelTest : public levelscreens::LevelScreensTest {
protected:
    void SetUp() override {
        LevelScreensTest::SetUp();
        SoundMgr::Instance().StartUpdate();  // sounds end as their clips do, as in the game
        // Game time well past any limit here, so a clock can be set to any point.
        testenv::Step(1, 700.0f);
    }
    // Looks the view up afresh on each call, so no pointer is kept across matches.
    UIMatchView* Hud() { return dynamic_cast<UIMatchView*>(UIMgr::Instance().GetCtrl(UIId::Match)->GetView()); }
    eng::Node* Node(const char* path) { return Hud()->node()->Find(path); }
    std::string Text(const char* path) { return Node(path)->GetComponent<eng::ui::Text>()->text(); }
    float TimeFill() { return Node(B::kDrillTimePro)->GetComponent<eng::ui::Image>()->fillAmount(); }
    float AlarmAlpha() { return Node(B::kDrillAlarm)->GetComponent<eng::ui::Image>()->alpha(); }
    // Null when the HUD has no character, a case that one test below brings about on purpose.
    DrillGameShow* Show() { return dynamic_cast<DrillGameShow*>(Hud()->DrillShow()); }
    // Gives an empty string when the show, its graphic or its skeleton is missing, so a comparison
    // fails with readable text instead of a crash.
    static std::string Playing(DrillGameShow* show) {
        eng::SkeletonAnimation* s = show && show->drill_role_sg ? show->drill_role_sg->skeleton() : nullptr;
        return s ? s->currentAnimation() : std::string();
    }
    // Counts over everything the null backend has heard so far. Tests about a button therefore
    // take the count first and look for one more.
    static int Heard(const char* sound) {
        const auto heard = eng::Audio::nullBackend()->Heard();
        return static_cast<int>(std::count(heard.begin(), heard.end(), sound));
    }

    // A drill level of `seconds` in play (real level 3), its clock not started yet.
    MatchLogic& Drill(int seconds) {
        // A match that is still loaded is cleared first, which lets the table tests call this in a
        // loop. The seconds are passed negated, because a drill level stores its time limit as a
        // negative move count.
        MatchLogic& m = MatchLogic::Instance();
        if (m.Grid()) m.ClearMatch(false);
        return Play(30001, SmallLevel(-seconds), 3);
    }
    // The clock set so that `left` seconds remain now.
    static void SetLeft(float left) {
        // Works backwards from the limit: with 90 seconds and 75.9 left, the start lies 14.1
        // seconds in the past, and -4 left puts it 94 seconds back. The clock keeps running, so
        // after Step(1) one frame less remains.
        MatchLogic& m = MatchLogic::Instance();
        m.DrillStartTime = static_cast<float>(eng::Time::time()) - (static_cast<float>(m.DrillTimeLimit()) - left);
    }
};

}  // namespace

TEST_F(DrillPanelTest, TheClockShowsTheTimeLeftItsBarAndTheDiggersPlace) {
    const struct {
        int limit;
        float left;
        bool started;
        const char* text;
    } cases[] = {
        {90, 75.9f, true, "01:15"},  // the fraction of a second is dropped
        {90, 90, false, "01:30"},    // before the clock starts: the full limit, a full bar
        {90, 10.5f, true, "00:10"},
        {600, 599.5f, true, "09:59"},
        {90, -4, true, "00:00"},     // past the limit: nothing left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Drill(c.limit);
        // Without this call the clock stays unstarted, and c.left is then only the expected
        // reading, the full limit.
        if (c.started) SetLeft(c.left);
        testenv::Step(1);
        EXPECT_EQ(Text(B::kDrillTimeTxt), c.text);
        // One frame of 1/60 second has passed since SetLeft, so 75.9 reads as about 75.88, and
        // 75.88 / 90 is roughly 0.843. The max turns the case at -4 into an empty bar.
        const float fill = std::max(0.0f, c.started ? c.left - 1.0f / 60 : c.left) / static_cast<float>(c.limit);
        EXPECT_NEAR(TimeFill(), fill, 2e-3f);
        ASSERT_NE(Show(), nullptr);
        // The digger's place uses the same fraction as the bar, so the two must not drift apart.
        EXPECT_NEAR(Show()->Progress(), fill, 2e-3f);
    }
    // The text is written at most ten times a second; the bar follows every frame.
    Drill(90);
    SetLeft(50);
    testenv::Step(1);
    // After one frame 49.98 seconds remain, and the fraction is dropped.
    ASSERT_EQ(Text(B::kDrillTimeTxt), "00:49");
    SetLeft(30);
    testenv::Step(1);
    // Only one frame has passed since the last write, so the text still shows the old time while
    // the bar has already moved to 30.
    EXPECT_EQ(Text(B::kDrillTimeTxt), "00:49");
    EXPECT_NEAR(TimeFill(), (30 - 1.0f / 60) / 90, 2e-3f);
    // Six more frames are a tenth of a second, which makes the text due again. 30 - 7/60 is about
    // 29.88, shown as 00:29.
    testenv::Step(6);
    EXPECT_EQ(Text(B::kDrillTimeTxt), "00:29");
}

TEST_F(DrillPanelTest, TheAlarmStartsOnceWhenTheTimeFallsBelowTenSeconds) {
    // The alarm needs a reading of ten or more followed by one below. On the ten-second level the
    // first frame already reads about 9.98, so no crossing is seen.
    const struct {
        const char* name;
        int limit;
        std::vector<float> lefts;  // one frame each
        bool alarm;
    } cases[] = {
        {"falls below ten from above", 30, {12, 9.9f}, true},
        {"a ten-second level", 10, {10, 9.5f, 3}, false},
        {"first read below ten", 30, {8, 7}, false},
        {"not started", 30, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drill(c.limit);
        // An unstarted clock gets a second and a half, time enough for an alarm to show up
        // wrongly.
        if (c.lefts.empty()) testenv::Step(90);
        for (float left : c.lefts) {
            SetLeft(left);
            testenv::Step(1);
        }
        EXPECT_EQ(Hud()->TimeAlarmRunning(), c.alarm);
    }
    // Once running it is not started again: its cycle of 1 s up, 1 s down runs on.
    Drill(30);
    SetLeft(12);
    testenv::Step(1);
    SetLeft(9.9f);
    testenv::Step(1);
    ASSERT_TRUE(Hud()->TimeAlarmRunning());
    // With the frame above, this makes 60 frames or one second since the start, the top of the
    // cycle.
    testenv::Step(59);
    EXPECT_NEAR(AlarmAlpha(), 1.0f, 0.03f);
    // The time goes back over ten and falls below it a second time. Sixty frames later an
    // undisturbed cycle is back at 0; a restarted one would be close to 1.
    SetLeft(12);
    testenv::Step(1);
    SetLeft(9.5f);
    testenv::Step(59);
    EXPECT_NEAR(AlarmAlpha(), 0.0f, 0.03f);

    // The stop hint stops it, and so does hiding the HUD.
    ZEventSystem::Dispatch(EventType::OnShowStopDrillHint, true);
    // No frame is stepped between the event and the check: the alarm has to stop inside the
    // dispatch itself.
    EXPECT_FALSE(Hud()->TimeAlarmRunning());
    EXPECT_EQ(AlarmAlpha(), 0.0f);
    EXPECT_TRUE(Node(B::kDrillHint)->activeSelf());
    ZEventSystem::Dispatch(EventType::OnShowStopDrillHint, false);
    EXPECT_FALSE(Node(B::kDrillHint)->activeSelf());
    // After the hint, a new fall from 12 to 9 starts the alarm again. The ten frames let the glow
    // rise above 0, so the zero after closing means something.
    SetLeft(12);
    testenv::Step(1);
    SetLeft(9);
    testenv::Step(10);
    ASSERT_TRUE(Hud()->TimeAlarmRunning());
    UIMgr::Instance().CloseImmediately(UIId::Match);
    EXPECT_FALSE(Hud()->TimeAlarmRunning());
    EXPECT_EQ(AlarmAlpha(), 0.0f);
    EXPECT_FALSE(Node(B::kDrill)->activeSelf());
}

TEST_F(DrillPanelTest, TheOffsetPlacesThePanelAndTheGlowBelowIt) {
    Drill(60);
    // The height is needed because the glow begins at the panel's lower edge, not at its top.
    const float h = Node(B::kDrill)->GetComponent<eng::ui::RectTransform>()->rect().h;
    ASSERT_GT(h, 0);
    // The offset pushes the panel down, hence the negative y. A negative offset counts as 0, while
    // 240 puts the panel at -240 and the top of the glow at -(240 + h).
    for (auto [offset, placed] : {std::pair{240.0f, 240.0f}, {0.0f, 0.0f}, {-30.0f, 0.0f}, {75.5f, 75.5f}}) {
        SCOPED_TRACE(offset);
        ZEventSystem::Dispatch(EventType::OnUIDrillOffset, offset);
        EXPECT_EQ(Node(B::kDrill)->GetComponent<eng::ui::RectTransform>()->anchoredPosition(), (eng::Vec2{0, -placed}));
        EXPECT_EQ(Node(B::kDrillAlarm)->GetComponent<eng::ui::RectTransform>()->offsetMax(), (eng::Vec2{0, -(placed + h)}));
    }
}

TEST_F(DrillPanelTest, TheCloseButtonLeavesOnlyInPlayWithAnIdleBoard) {
    // Each of the first four rows breaks one condition, a wrong state or a busy board, and the
    // button must then do nothing but click.
    const struct {
        const char* name;
        MatchState state;
        bool lock, fall;
        bool leaves;
    } cases[] = {
        {"a shot flying", MatchState::Run, false, false, false},
        {"an effect under way", MatchState::Play, true, false, false},
        {"items falling", MatchState::Play, false, true, false},
        {"the level decided", MatchState::End, false, false, false},
        {"play, idle", MatchState::Play, false, false, true},  // last: it leaves the scene
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatchLogic& m = Drill(60);
        m.SetState(c.state);
        // Filled only in the row that asks for it, so the lock is held through the tap and
        // released at the end of the loop body.
        std::optional<BoardLock> lock;
        if (c.lock) lock.emplace(m.Grid());
        if (c.fall) m.Grid()->BeginFall();
        const int sounds = Heard("KTV_SOUND_COMMON_BTN");
        ASSERT_TRUE(eng::ui::TapNode(Node(B::kDrillClose)));
        testenv::Step(1);
        // The click is heard even when the level is not left.
        EXPECT_EQ(Heard("KTV_SOUND_COMMON_BTN"), sounds + 1);
        // No confirmation: the level is left at once (the match cleared for the home screen).
        EXPECT_EQ(m.Grid() == nullptr, c.leaves);
        // Balances BeginFall, but only while the grid still exists.
        if (c.fall && m.Grid()) m.Grid()->EndFall();
    }
}

TEST_F(DrillPanelTest, StopTapsOnlySetTheFlagWithoutASound) {
    MatchLogic& m = Drill(60);
    const int sounds = Heard("KTV_SOUND_COMMON_BTN");
    // Repeated taps show that the flag is set, not toggled, and that the match stays in play.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(eng::ui::TapNode(Node(B::kDrillStop)));
        testenv::Step(1);
        EXPECT_TRUE(m.DrillStopPressed);
        EXPECT_EQ(m.State(), MatchState::Play);
    }
    EXPECT_EQ(Heard("KTV_SOUND_COMMON_BTN"), sounds);
}

// ---- The digger's show on its own ----

class DrillShowTest : public DrillPanelTest {
protected:
    void SetUp() override {
        DrillPanelTest::SetUp();
        // A second copy of the character, separate from the one on the HUD, so the show can be
        // driven without a match.
        node = ResRef::GetPrefab(PrefabName::KTV_DRILL_GAME_OBJECT).Instantiate(UIViewRoot::Instance->GetFrontRoot()->node());
        ASSERT_NE(node, nullptr);
        show = node->GetComponent<DrillGameShow>();
        ASSERT_NE(show, nullptr);
        ASSERT_TRUE(show->drill_root_rect && show->drill_start_pos_rect && show->drill_end_pos_rect && show->drill_role_sg);
        // Begin runs before the two points are read and leaves the digger at the end point, where
        // the tests expect to find it.
        show->Begin();
        start = show->drill_start_pos_rect->node()->localPosition().xy();
        end = show->drill_end_pos_rect->node()->localPosition().xy();
        // If the two points coincided, the position checks below would pass without any movement.
        ASSERT_NE(start, end);
    }
    eng::Vec2 At() const { return show->drill_root_rect->node()->localPosition().xy(); }
    // 0 is the end point and 1 the start point, like the share of time left: 0.25 lies a quarter
    // of the way from the end to the start.
    eng::Vec2 Between(float f) const { return end + (start - end) * f; }

    // One test destroys this node, and show must not be used after that.
    eng::Node* node = nullptr;
    DrillGameShow* show = nullptr;
    eng::Vec2 start, end;
};

TEST_F(DrillShowTest, BeginWaitsNervouslyAtTheEndPointWithTheDrillsDust) {
    EXPECT_EQ(At(), end);
    EXPECT_EQ(Playing(show), "nervous");
    eng::Node* dust = show->DrillEffect();
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->parent(), show->drill_root_rect->node());
    EXPECT_EQ(dust->localPosition(), (eng::Vec3{100, 200, 0}));
    EXPECT_EQ(dust->localScale(), (eng::Vec3{100, 100, 100}));
    // Made once: a later Begin keeps it and starts over.
    show->SetProgress(0.6f);
    show->End(false, nullptr);
    show->Begin();
    // The same pointer as before, so starting over did not make a second dust effect.
    EXPECT_EQ(show->DrillEffect(), dust);
    EXPECT_EQ(At(), end);
    EXPECT_EQ(Playing(show), "nervous");
}

TEST_F(DrillShowTest, ProgressIsClampedToTheTwoPoints) {
    for (auto [fraction, place] : {std::pair{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.7f, 1.0f}}) {
        SCOPED_TRACE(fraction);
        show->SetProgress(fraction);
        // Only the position is clamped. The fraction is kept as given, so 1.7 still reads 1.7
        // while the digger stands at the start.
        EXPECT_EQ(show->Progress(), fraction);
        EXPECT_NEAR(At().x, Between(place).x, 1e-3f);
        EXPECT_NEAR(At().y, Between(place).y, 1e-3f);
    }
}

TEST_F(DrillShowTest, AWinSlidesToTheStartInASecondThenCallsBackOnce) {
    int calls = 0;
    show->End(true, [&calls] { ++calls; });
    EXPECT_EQ(Playing(show), "win");
    testenv::Step(30);
    // Half a second into the slide the digger is about halfway. The wide tolerance allows for a
    // frame more or less.
    EXPECT_NEAR(At().x, Between(0.5f).x, 6.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(show->Progress(), 0.0f);  // the slide moves the root, not the fraction
    // 61 frames in total, one more than a second, so the end of the slide is certainly past.
    testenv::Step(31);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(At(), start);
    // Another second without a second call.
    testenv::Step(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(DrillShowTest, ALossPlaysFailAndNeverCallsBack) {
    show->SetProgress(0.3f);
    int calls = 0;
    show->End(false, [&calls] { ++calls; });
    EXPECT_EQ(Playing(show), "fail");
    // Two and a half seconds, well beyond the length of a win's slide, so a late callback would be
    // noticed. The digger stays where the loss caught it.
    testenv::Step(150);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(At().x, Between(0.3f).x, 1e-3f);
}

TEST_F(DrillShowTest, ASlideCutShortByANewLevelOrTheShowsEndCallsNothing) {
    int calls = 0;
    show->End(true, [&calls] { ++calls; });
    testenv::Step(20);
    // Begin interrupts the slide after a third of a second. The callback of the old level must go
    // with it.
    show->Begin();  // the next level
    testenv::Step(90);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(At(), end);

    show->End(true, [&calls] { ++calls; });
    testenv::Step(20);
    // Destroying the node in mid-slide must end the slide as well, or it would go on moving a node
    // that is gone.
    eng::Node::Destroy(node);
    testenv::Step(90);
    EXPECT_EQ(calls, 0);
}

// ---- A drill win and loss through the HUD ----

TEST_F(DrillPanelTest, ADrillWinRunsFromTheStopButtonThroughTheDiggerToItsVictoryScreen) {
    MatchLogic& m = Drill(30);
    m.SetState(MatchState::Start);
    PlayWithoutStartSequence();
    // Created before the win so that it hears the event, which must come exactly once and carry
    // true.
    platformtest::EventRecorder over(EventType::OnDrillGameOver);
    // Brings the alarm up first, so that the check after the hint shows the win stopping it.
    SetLeft(12);
    testenv::Step(1);
    SetLeft(9);
    testenv::Step(1);
    ASSERT_TRUE(Hud()->TimeAlarmRunning());
    // The win does not end the level by itself: the hint appears and the match waits for the stop
    // button.
    m.Win();
    ASSERT_TRUE(WaitFor("the stop hint", [&] { return Node(B::kDrillHint)->activeSelf(); }, 2));
    EXPECT_FALSE(Hud()->TimeAlarmRunning());
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kDrillStop)));
    // IsDrillOverWaiting holds while the digger slides. The victory screen opens after that, and
    // the flag is down again by then.
    ASSERT_TRUE(WaitFor("the digger's win", [&] { return m.IsDrillOverWaiting(); }, 2));
    EXPECT_FALSE(Node(B::kDrillHint)->activeSelf());
    EXPECT_EQ(Playing(Show()), "win");
    EXPECT_EQ(Heard("KTV_SOUND_GAME"), 1);  // the level's music again
    ASSERT_TRUE(WaitFor("the drill victory", [&] { return IsOpen(UIId::GameVictory); }, 2));
    EXPECT_FALSE(m.IsDrillOverWaiting());
    EXPECT_EQ(over.Firsts<bool>(), std::vector<bool>{true});
    // The screen's first argument equals the level's limit of 30, although fewer than ten seconds
    // were left.
    EXPECT_EQ(UIArg<int>(UIId::GameVictory, UIMgr::Instance().GetCtrl(UIId::GameVictory)->LastOpenArgs(), 0), 30);
    EXPECT_TRUE(PlayerDataMgr::Instance().HasGameLevel(3));
    EXPECT_EQ(PlayerDataMgr::Instance().GetLevelStars(3), 0);  // a drill level stores no stars
}

TEST_F(DrillPanelTest, ADrillLossPlaysTheDiggersFail) {
    MatchLogic& m = Drill(20);
    m.SetState(MatchState::Start);
    PlayWithoutStartSequence();
    // A negative rest puts the clock past its limit, so the level is lost through the clock alone.
    SetLeft(-1);
    ASSERT_TRUE(WaitFor("the drill fail screen", [&] { return IsOpen(UIId::GameFailed); }, 2));
    EXPECT_EQ(Playing(Show()), "fail");
    EXPECT_FALSE(m.IsDrillOverWaiting());
}

TEST_F(DrillPanelTest, AWinWithoutItsCharacterStillEndsWithAWarningNamingTheTemplate) {
    // Replaced before the level is made, because the HUD builds the character from this template.
    Hud()->DrillGameTemplate = eng::ui::TemplateRef("KTV_DRILL_GAME_OBJECT_MISSING");
    MatchLogic& m = Drill(30);
    ASSERT_EQ(Hud()->DrillShow(), nullptr);
    m.SetState(MatchState::Start);
    PlayWithoutStartSequence();
    testenv::Step(2);
    EXPECT_EQ(Text(B::kDrillTimeTxt), "00:29");  // the clock runs all the same
    testenv::LogCapture log;
    m.Win();
    ASSERT_TRUE(WaitFor("the stop hint", [&] { return Node(B::kDrillHint)->activeSelf(); }, 2));
    // Sets the flag directly, which is what a tap on the stop button does.
    m.DrillStopPressed = true;
    ASSERT_TRUE(WaitFor("the drill victory", [&] { return IsOpen(UIId::GameVictory); }, 2));
    // The missing character costs only the animation: the victory still opens, and the warning
    // names the template.
    EXPECT_TRUE(log.Contains("UIMatchView.EndDrillShow failed, no drill character from KTV_DRILL_GAME_OBJECT_MISSING"));
}

TEST_F(DrillPanelTest, AWinOfACleanedUpMatchTouchesNothingOfTheNext) {
    MatchLogic& m = Drill(30);
    m.SetState(MatchState::Start);
    PlayWithoutStartSequence();
    m.Win();
    ASSERT_TRUE(WaitFor("the stop hint", [&] { return Node(B::kDrillHint)->activeSelf(); }, 2));
    m.DrillStopPressed = true;
    // The match is now in the middle of the slide, with the victory still to come, which is the
    // moment the restart has to cut off.
    ASSERT_TRUE(WaitFor("the digger's win", [&] { return m.IsDrillOverWaiting(); }, 2));
    // The level is played again while the digger slides back.
    m.RestartMatch({});
    ASSERT_NE(m.Grid(), nullptr);
    m.SetState(MatchState::Play);
    EXPECT_FALSE(m.IsDrillOverWaiting());
    // Two seconds are longer than the one-second slide, so a callback left over from the old match
    // would have opened the victory screen by now.
    testenv::Step(120);
    EXPECT_FALSE(IsOpen(UIId::GameVictory));
    EXPECT_EQ(m.State(), MatchState::Play);
    // The nervous pose shows that the digger started over for the new match.
    EXPECT_EQ(Playing(Show()), "nervous");
}
