// The welcome-back popup and its bubble's flight to the home portrait: what it shows, where the
// flight starts and ends, that the count is stored once whatever ends the flight, and the way
// from days away to the next level's extra moves.
#include <gtest/gtest.h>

#include "board/LevelData.h"
#include "core/GameUtil.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/SceneMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/UIComeBackView.h"
#include "features/UIGetComebackBubbleView.h"
#include "match/MatchLogic.h"
#include "tests/home/HomeTestKit.h"
#include "tests/ui/PopupFixture.h"
#include "ui/CombackBubbleInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

UIMgr& Mgr() { return UIMgr::Instance(); }
PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
UIComeBackView* Popup() { return dynamic_cast<UIComeBackView*>(Mgr().GetCtrl(UIId::ComeBack)->GetView()); }
UIGetComebackBubbleView* Flight() {
    return dynamic_cast<UIGetComebackBubbleView*>(Mgr().GetCtrl(UIId::GetCombackBubble)->GetView());
}
eng::Vec2 ScreenOf(eng::Node* n) {
    const eng::Vec3 w = n->position();
    return eng::ui::WorldToScreenPoint(nullptr, {w.x, w.y});
}

class ComebackTest : public hometest::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
        ZEventSystem::Regist(EventType::OnRefreshMain, this, ZeventHandler(this, [this](const EventArgs&) { ++mainRefreshes; }));
    }
    void TearDown() override {
        ZEventSystem::Unregist(EventType::OnRefreshMain, this);
        HomeTest::TearDown();
    }
    void OpenPopup(int count) {
        ASSERT_TRUE(Mgr().Open(UIId::ComeBack, MakeUIArgs(count)));
        ASSERT_TRUE(WaitOpen(UIId::ComeBack));
    }
    void Claim() {
        ASSERT_TRUE(eng::ui::TapNode(Popup()->node()->Find(UIComeBackView::kClaimBtn)));
        testenv::Step(1);
    }
    void WaitFlightOver() {
        for (int i = 0; i < 300 && Open(UIId::GetCombackBubble); ++i) testenv::Step(1);
    }
    std::string Desc() { return Popup()->node()->Find(UIComeBackView::kDescTxt)->GetComponent<eng::ui::Text>()->text(); }

    int mainRefreshes = 0;
};

TEST_F(ComebackTest, ThreeDaysAwayShowThreeBubblesThatFlyFromTheAwardToThePortrait) {
    Data().SetComebackBubble(2);
    OpenPopup(3);
    EXPECT_EQ(Desc(), "Here's a gift for coming back: bonus bubbles x3!");
    ASSERT_NE(Popup()->Bubble(), nullptr);
    EXPECT_EQ(Popup()->Bubble()->Count(), 3);
    EXPECT_EQ(Popup()->Bubble()->CountText->text(), "3");
    const eng::Vec2 start = ScreenOf(Popup()->node()->Find(UIComeBackView::kAwardRect));

    Claim();
    ASSERT_TRUE(Open(UIId::GetCombackBubble));
    const UIArgs& args = Mgr().GetCtrl(UIId::GetCombackBubble)->LastOpenArgs();
    const eng::Vec3 from = UIArg<eng::Vec3>(UIId::GetCombackBubble, args, 0);
    EXPECT_EQ(UIArg<int>(UIId::GetCombackBubble, args, 1), 3);
    EXPECT_FLOAT_EQ(from.x, start.x);
    EXPECT_FLOAT_EQ(from.y, start.y);
    EXPECT_EQ(Flight()->Bubble()->Count(), 3);
    // The widget starts on the award and is still on its way half a second later.
    eng::Vec2 s = ScreenOf(Flight()->BubbleRect()->node());
    EXPECT_NEAR(s.x, start.x, 1.0f);
    EXPECT_NEAR(s.y, start.y, 1.0f);
    testenv::Step(30);
    EXPECT_FALSE(Open(UIId::ComeBack));
    EXPECT_TRUE(Flight()->IsFlying());
    EXPECT_EQ(Data().GetComebackBubble(), 2);

    // Landed on the portrait's anchor (seen before the view closes and leaves the screen).
    const int refreshes = mainRefreshes;
    for (int i = 0; i < 120 && Flight()->IsFlying(); ++i) testenv::Step(1);
    eng::Vec2 end = ScreenOf(Flight()->BubbleRect()->node());
    eng::Vec2 anchor = ScreenOf(view->BubbleAwardPosRect());
    EXPECT_NEAR(end.x, anchor.x, 1.0f);
    EXPECT_NEAR(end.y, anchor.y, 1.0f);
    // Then the stored 2 is replaced by 3 and the home is told once.
    WaitFlightOver();
    EXPECT_FALSE(Open(UIId::GetCombackBubble));
    EXPECT_EQ(Data().GetComebackBubble(), 3);
    EXPECT_EQ(mainRefreshes, refreshes + 1);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
}

TEST_F(ComebackTest, ACountOutsideOneToNineShowsNoBubbleLogsItAndIsStillPassedOn) {
    testenv::LogCapture log;
    OpenPopup(10);
    EXPECT_TRUE(log.Contains("Invalid bubble 10"));
    EXPECT_EQ(Popup()->Bubble()->CountText->text(), "");
    Claim();
    ASSERT_TRUE(Open(UIId::GetCombackBubble));
    EXPECT_EQ(UIArg<int>(UIId::GetCombackBubble, Mgr().GetCtrl(UIId::GetCombackBubble)->LastOpenArgs(), 1), 10);
    WaitFlightOver();
    EXPECT_EQ(Data().GetComebackBubble(), 10);
}

TEST_F(ComebackTest, TheFlightBowsAFifthOfItsLengthToTheRightAndLastsASecond) {
    const BezierMoveData data = UIGetComebackBubbleView::FlightData(view->node(), {0, 0}, {500, 0});
    const eng::Vec2 control = GameUtil::BezierControlPoint(data);
    EXPECT_NEAR(eng::Vec2::Distance(control, {250, 0}), 100.0f, 1e-3f);
    EXPECT_NEAR(control.x, 250.0f, 1e-3f);
    EXPECT_FLOAT_EQ(data.duration, 1.0f);
    EXPECT_EQ(data.ease, eng::Ease::InSine);
    EXPECT_TRUE(data.useAnchoredPos);
}

TEST_F(ComebackTest, ASceneSwitchMidFlightStillStoresTheCountOnce) {
    Data().SetComebackBubble(0);
    ASSERT_TRUE(Mgr().Open(UIId::GetCombackBubble, MakeUIArgs(UIViewRoot::ScreenCenter, 4)));
    testenv::Step(20);
    ASSERT_TRUE(Flight()->IsFlying());
    SceneMgr::SwitchScene(SceneType::Main);
    for (int i = 0; i < 900 && (SceneMgr::CurScene != SceneType::Main || SceneMgr::IsSwitching); ++i) testenv::Step(1);
    EXPECT_FALSE(Open(UIId::GetCombackBubble));
    EXPECT_EQ(Data().GetComebackBubble(), 4);
    // Nothing stores it again later.
    Data().SetComebackBubble(1);
    testenv::Step(120);
    EXPECT_EQ(Data().GetComebackBubble(), 1);
}

// A player last seen two days before this start.
class ComebackDaysTest : public hometest::HomeTest {
protected:
    void BeforeBoot() override {
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 3, 12, 0, 0));
        eng::PrefStore::Get().SetString(ToString(PlayerDataKey::LastLoginTime), "2026-06-01 12:00:00");
    }
    // A new process over the same store and working folder (as after a kill: every set was
    // committed), started at `now` up to the home screen.
    void Restart(const eng::DateTime& now) {
        const std::filesystem::path store = eng::PrefStore::Get().path();
        testenv::ResetEngine();
        eng::PrefStore::OpenAt(store);
        eng::DeviceClock::SetFake(now);
        AdStandIn::Install();
        eng::Input::Install();
        GameScenes::Register();
        GameScenes::BuildStart();
        WaitHome();
        ASSERT_NE(view, nullptr);
    }
};

TEST_F(ComebackDaysTest, TwoDaysAwayOpenTheWelcomeBackAndTheNextLevelStartsWithTheBubbles) {
    ASSERT_TRUE(WaitOpen(UIId::ComeBack, 600));
    EXPECT_EQ(Popup()->Count(), 2);
    EXPECT_EQ(Data().PendingComebackDays, 0);
    ASSERT_TRUE(eng::ui::TapNode(Popup()->node()->Find(UIComeBackView::kClaimBtn)));
    testenv::Step(1);
    for (int i = 0; i < 300 && Open(UIId::GetCombackBubble); ++i) testenv::Step(1);
    EXPECT_EQ(Data().GetComebackBubble(), 2);

    const int level = 2;
    const std::optional<LevelData> record = ResRef::LoadLevelData(level, false);
    ASSERT_TRUE(record.has_value());
    SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, level));
    MatchLogic& match = MatchLogic::Instance();
    for (int i = 0; i < 1800 && !(SceneMgr::CurScene == SceneType::Game && match.State() == MatchState::Play); ++i) {
        if (Open(UIId::Level)) Mgr().CloseImmediately(UIId::Level);
        testenv::DismissTutorial();
        testenv::Step(1);
    }
    ASSERT_EQ(match.State(), MatchState::Play);
    EXPECT_EQ(match.Moves(), record->Move + 2);
    EXPECT_EQ(Data().GetComebackBubble(), 1);
}

// The game killed while the welcome-back waits for its claim: the next start offers the same
// days; once claimed, a later start grants nothing again.
TEST_F(ComebackDaysTest, DaysNotClaimedBeforeAKillAreOfferedAgainAndAClaimIsMadeOnce) {
    ASSERT_TRUE(WaitOpen(UIId::ComeBack, 600));
    ASSERT_EQ(Popup()->Count(), 2);
    // The queue took the days for this run; the store keeps them until the claim.
    EXPECT_EQ(Data().PendingComebackDays, 0);
    EXPECT_EQ(Data().GetComebackBubble(), 0);

    Restart(eng::DateTime::Make(2026, 6, 3, 12, 30, 0));
    ASSERT_TRUE(WaitOpen(UIId::ComeBack, 600)) << "offered again after the kill";
    EXPECT_EQ(Popup()->Count(), 2);
    ASSERT_TRUE(eng::ui::TapNode(Popup()->node()->Find(UIComeBackView::kClaimBtn)));
    testenv::Step(1);
    for (int i = 0; i < 300 && Open(UIId::GetCombackBubble); ++i) testenv::Step(1);
    EXPECT_EQ(Data().GetComebackBubble(), 2);

    Restart(eng::DateTime::Make(2026, 6, 3, 13, 0, 0));
    for (int i = 0; i < 120; ++i) testenv::Step(1);
    EXPECT_FALSE(Open(UIId::ComeBack));
    EXPECT_FALSE(Open(UIId::GetCombackBubble));
    EXPECT_EQ(Data().GetComebackBubble(), 2);
}

// Without a home screen there is nowhere to fly.
class ComebackWithoutHomeTest : public popuptest::PopupTest {};

TEST_F(ComebackWithoutHomeTest, TheCountIsStoredAtOnceAndTheViewCloses) {
    Data().SetComebackBubble(0);
    ASSERT_TRUE(Mgr().Open(UIId::GetCombackBubble, MakeUIArgs(UIViewRoot::ScreenCenter, 2)));
    EXPECT_EQ(Data().GetComebackBubble(), 2);
    testenv::Step(3);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GetCombackBubble));
    EXPECT_FALSE(Flight()->IsFlying());
    // A shorter list changes nothing: the previous count stays.
    ASSERT_TRUE(Mgr().Open(UIId::GetCombackBubble, MakeUIArgs(UIViewRoot::ScreenCenter)));
    testenv::Step(3);
    EXPECT_EQ(Data().GetComebackBubble(), 2);
}

}  // namespace
