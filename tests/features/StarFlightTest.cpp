// The star box popup and the star flight over the real home screen: the missing stars, Play to
// the level popup under one dim, and the stars that fly one after another into the star box.
#include <gtest/gtest.h>

#include <vector>

#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/UIGetStarView.h"
#include "features/UIStarBoxView.h"
#include "tests/home/HomeTestKit.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

// Fixture that numbers the frames it steps and notes the frame at which each star arrives, so the
// tests can check timing in frames. Only its own Step counts; tests that call testenv::Step
// directly leave the number as it is.
class StarFlightTest : public hometest::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
        ZEventSystem::Regist(EventType::OnRefreshStarCollect, this, ZeventHandler(this, [this](const EventArgs&) {
                                 arrivals.push_back(frame);
                             }));
    }
    void TearDown() override {
        // The handler writes into this fixture, so it has to go before the fixture does.
        ZEventSystem::Unregist(EventType::OnRefreshStarCollect, this);
        HomeTest::TearDown();
    }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    UIGetStarView* Flight() { return dynamic_cast<UIGetStarView*>(Mgr().GetCtrl(UIId::GetStar)->GetView()); }
    UIViewBase* Box() { return Mgr().GetCtrl(UIId::StarBox)->GetView(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so an arrival during the first step is noted as frame 1.
            ++frame;
            testenv::Step(1);
        }
    }
    // The index is not checked: k has to stay below kMaxStars and the view has to exist.
    eng::Vec2 StarAt(int k) { return Flight()->Stars[static_cast<size_t>(k)]->anchoredPosition(); }
    bool StarShown(int k) { return Flight()->Stars[static_cast<size_t>(k)]->node()->activeSelf(); }

    int frame = 0;
    std::vector<int> arrivals;  // frames of the OnRefreshStarCollect dispatches
};

TEST_F(StarFlightTest, TheStarBoxTellsTheMissingStarsAndPlayLeadsToTheLevelPopupUnderOneDim) {
    Data().SetStarCollect(13);
    ASSERT_TRUE(Mgr().Open(UIId::StarBox));
    ASSERT_TRUE(WaitOpen(UIId::StarBox));
    // 13 stars are collected and 7 are asked for, which puts the chest at 20.
    EXPECT_EQ(Box()->node()->Find(UIStarBoxView::kGiftDescTxt)->GetComponent<eng::ui::Text>()->text(),
              "Collect more stars to open the chest! Stars needed: 7");

    // A level with a record: the level popup replaces the box and the dim never goes.
    Data().ShownLevel = 3;
    ASSERT_TRUE(eng::ui::TapNode(Box()->node()->Find(UIStarBoxView::kPlayBtn)));
    for (int i = 0; i < 120 && !WaitOpen(UIId::Level, 1); ++i) {
        // Checked between the tries, so a gap in the dim is caught even if it lasts only a frame
        // or so during the change of popups.
        EXPECT_GE(UIViewRoot::Instance->BgCount(), 1) << i;
    }
    ASSERT_TRUE(Open(UIId::Level));
    EXPECT_FALSE(Open(UIId::StarBox));
    EXPECT_FALSE(Mgr().LockBg);
    const UIArgs& args = Mgr().GetCtrl(UIId::Level)->LastOpenArgs();
    EXPECT_EQ(UIArg<int>(UIId::Level, args, 0), 3);
    EXPECT_FALSE(UIArg<bool>(UIId::Level, args, 1, true));
    Mgr().CloseImmediately(UIId::Level);
    testenv::Step(30);
    EXPECT_EQ(UIViewRoot::Instance->BgCount(), 0);

    // A level without a record: Play only closes.
    Data().ShownLevel = 999999;
    ASSERT_TRUE(Mgr().Open(UIId::StarBox));
    ASSERT_TRUE(WaitOpen(UIId::StarBox));
    ASSERT_TRUE(eng::ui::TapNode(Box()->node()->Find(UIStarBoxView::kPlayBtn)));
    testenv::Step(30);
    EXPECT_FALSE(Open(UIId::StarBox));
    EXPECT_FALSE(Open(UIId::Level));
    EXPECT_FALSE(Mgr().LockBg);
    // With no level popup to follow, the dim has to go along with the box.
    EXPECT_EQ(UIViewRoot::Instance->BgCount(), 0);
}

// Follows two stars by position and frame: the second repeats the first one's flight 12 frames
// later, mirrored to the right.
TEST_F(StarFlightTest, TwoStarsSpreadRiseAPointTwoSecondsApartAndCountOneEach) {
    Data().ShownStarCollect = 4;
    ASSERT_TRUE(Mgr().Open(UIId::GetStar, MakeUIArgs(eng::Vec3{}, eng::Vec3{200, 500, 0}, 2)));
    Step(1);
    // The starting point, read after one frame while star 1 is still hidden by its delay. The
    // stops below are measured from here.
    const eng::Vec2 from = StarAt(0);
    EXPECT_TRUE(StarShown(0));
    EXPECT_FALSE(StarShown(1));
    EXPECT_FALSE(StarShown(2));
    Step(30);  // 0.5 s: star 0 pauses at its first stop
    EXPECT_NEAR(StarAt(0).x, from.x - 80, 0.5f);
    EXPECT_NEAR(StarAt(0).y, from.y + 150, 0.5f);
    // 43 frames in all, about 0.7 s at 60 a second.
    Step(12);  // 0.7 s: star 1 too, 0.2 s later
    EXPECT_NEAR(StarAt(1).x, from.x + 80, 0.5f);
    EXPECT_NEAR(StarAt(1).y, from.y + 150, 0.5f);
    for (int i = 0; i < 300 && Open(UIId::GetStar); ++i) Step(1);
    EXPECT_FALSE(Open(UIId::GetStar));
    EXPECT_EQ(Data().ShownStarCollect, 6);
    ASSERT_EQ(arrivals.size(), 2u);
    // 0.2 s at 60 frames a second is 12 frames.
    EXPECT_NEAR(arrivals[1] - arrivals[0], 12, 1);
    // A star's flight takes 1.6 s after its delay.
    EXPECT_NEAR(arrivals[0], 1 + 96, 2);
}

// The count asked for and the number of stars flown can differ: five stars are shown as three, yet
// all five are counted.
TEST_F(StarFlightTest, CountsOfNoneManyAndBelowZero) {
    struct Case {
        int count;
        int shownStars;  // stars that fly
        int counted;
        int arrivals;
    };
    // For a count of 5, three arrivals have to add up to 5, so at least one of them counts more
    // than one star. Zero and -2 fly nothing and add nothing.
    const Case cases[] = {{0, 0, 0, 0}, {5, 3, 5, 3}, {-2, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        testenv::LogCapture log;
        // Each case counts its arrivals from zero, while the frame number runs on.
        arrivals.clear();
        Data().ShownStarCollect = 1;
        ASSERT_TRUE(Mgr().Open(UIId::GetStar, MakeUIArgs(eng::Vec3{}, eng::Vec3{0, 400, 0}, c.count)));
        // The third star starts after 0.4 s, or 24 frames, and none lands before about frame 97,
        // so all stars that fly are visible now.
        Step(25);
        int shown = 0;
        for (int k = 0; k < UIGetStarView::kMaxStars; ++k) shown += StarShown(k) ? 1 : 0;
        EXPECT_EQ(shown, c.shownStars);
        for (int i = 0; i < 300 && Open(UIId::GetStar); ++i) Step(1);
        EXPECT_FALSE(Open(UIId::GetStar));
        EXPECT_EQ(Data().ShownStarCollect, 1 + c.counted);
        EXPECT_EQ(static_cast<int>(arrivals.size()), c.arrivals);
        // Only the negative count is reported in the log; zero passes silently.
        EXPECT_EQ(log.Contains("star count -2 is below 0"), c.count < 0);
    }
}

TEST_F(StarFlightTest, AFlightClosedMidwayCountsNothingMore) {
    Data().ShownStarCollect = 0;
    ASSERT_TRUE(Mgr().Open(UIId::GetStar, MakeUIArgs(eng::Vec3{}, eng::Vec3{0, 400, 0}, 3)));
    // The first star lands at about frame 97 and the second 12 frames later, so frame 100 falls
    // between them.
    Step(100);  // the first star has landed
    EXPECT_EQ(Data().ShownStarCollect, 1);
    Mgr().CloseImmediately(UIId::GetStar);
    // Long enough for the other two stars to have landed, had the close not stopped them.
    Step(120);
    EXPECT_EQ(Data().ShownStarCollect, 1);
    EXPECT_EQ(arrivals.size(), 1u);
}

// The home shows 3 of 5 collected stars, so its routine has to open a flight for the 2 missing and
// end with the shown number equal to the collected one.
TEST_F(StarFlightTest, TheHomesStarRoutineFliesTheStarsNotShownAndCatchesUp) {
    Progress(8, 8);
    Data().SetStarCollect(5);
    Data().ShownStarCollect = 3;
    // The routine is started by hand here and gets a reference to the home view it works on.
    RoutineTask::Get()->Run(UIMainView::_getStarRoutine(eng::Ref<UIMainView>(view)));
    testenv::Step(1);
    ASSERT_TRUE(Open(UIId::GetStar));
    EXPECT_EQ(UIArg<int>(UIId::GetStar, Mgr().GetCtrl(UIId::GetStar)->LastOpenArgs(), 2), 2);
    for (int i = 0; i < 300 && Open(UIId::GetStar); ++i) testenv::Step(1);
    testenv::Step(2);
    EXPECT_EQ(Data().ShownStarCollect, 5);
}

}  // namespace
