// The tutorial steps of the level start, through the real start sequence, HUD and overlays:
// which ids show what with which arguments, the aiming demonstrations' hand and aim, the swap
// and gem holes, the booster steps and their free booster, and the full bar's booster step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/BoardLock.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "board/SceneRoots.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "tests/ui/LevelScreensKit.h"
#include "ui/GuideHole.h"
#include "ui/UIGuideOkView.h"
#include "ui/UIGuideTransparentView.h"
#include "ui/UIMatchProp.h"
#include "ui/UIMatchView.h"

namespace {

namespace ui = eng::ui;
constexpr UIId kGuideViews[] = {UIId::GuideOk, UIId::GuideIntroduce, UIId::GuideTransparent};

class GuideStepsTest : public levelscreens::LevelScreensTest {
protected:
    void SetUp() override {
        LevelScreensTest::SetUp();
        UnlockTo(20);  // every booster button open but the line's, which no step here needs
        ZEventSystem::Regist(EventType::OnUseProp, this, ZeventHandler(this, [this](const EventArgs& a) {
                                 loads.push_back({EventArg<MatchPropKind>(a, 0), EventArg<bool>(a, 1)});
                             }));
        ZEventSystem::Regist(EventType::OnUpdateGuideHand, this, ZeventHandler(this, [this](const EventArgs& a) {
                                 hands.push_back(EventArg<eng::Vec2>(a, 0));
                             }));
    }
    void TearDown() override {
        ZEventSystem::Unregist(EventType::OnUseProp, this);
        ZEventSystem::Unregist(EventType::OnUpdateGuideHand, this);
    }
    // Starts a level with the guide id through its start sequence, skipping the goal banner,
    // until a tutorial view opens (answered) or the match plays.
    UIId Start(int guide, const LevelData* custom = nullptr) {
        LevelData level = custom ? *custom : SmallLevel();
        level.Guide = guide;
        WriteLevel(7, level);
        MatchLogic& m = MatchLogic::Instance();
        EXPECT_TRUE(m.CreateMatchOfLevel(7, 7, {}));
        for (int i = 0; i < 20 * 60 && m.State() != MatchState::Play; ++i) {
            if (IsOpen(UIId::Goal) && !UIMgr::Instance().GetCtrl(UIId::Goal)->IsBusy) UIMgr::Instance().Close(UIId::Goal);
            for (UIId id : kGuideViews)
                if (IsOpen(id)) {
                    WaitFor("the step's open animation", [&] { return !UIMgr::Instance().GetCtrl(id)->IsBusy; });
                    testenv::Step(1);
                    return id;
                }
            testenv::Step(1);
        }
        EXPECT_EQ(m.State(), MatchState::Play);
        return UIId::None;
    }
    static const UIArgs& Args(UIId id) { return UIMgr::Instance().GetCtrl(id)->LastOpenArgs(); }
    template <class T>
    static T Arg(UIId id, size_t i) {
        return UIArg<T>(id, Args(id), i);
    }
    static UIGuideOkView* OkView() { return dynamic_cast<UIGuideOkView*>(UIMgr::Instance().GetCtrl(UIId::GuideOk)->GetView()); }
    static eng::Node* OkNode(const char* path) { return OkView()->node()->Find(path); }
    static eng::Node* FirstHole() { return OkNode(UIGuideOkViewBinding::kReverseMask)->children()[0].get(); }
    static UIMatchProp* Button(MatchPropKind kind) {
        auto* hud = dynamic_cast<UIMatchView*>(UIMgr::Instance().GetCtrl(UIId::Match)->GetView());
        return hud ? hud->GetMatchProp(kind) : nullptr;
    }
    bool WaitPlay() {
        return WaitFor("play", [] { return MatchLogic::Instance().State() == MatchState::Play; });
    }
    static eng::Vec2 ShooterAt() { return MatchLogic::Instance().Shooter()->position().xy(); }

    std::vector<std::pair<MatchPropKind, bool>> loads;
    std::vector<eng::Vec2> hands;
};

// Ids without a step of the level start, and an id already completed, open nothing.
TEST_F(GuideStepsTest, IdsWithoutAStartStepAndCompletedIdsGoStraightToPlay) {
    PlayerDataMgr::Instance().CompleteGuide(3);
    for (int id : {0, 3, 9, 10, 11, 43, 44, 45, 47, 51}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Start(id), UIId::None);
        for (UIId view : kGuideViews) EXPECT_FALSE(IsOpen(view)) << ToString(view);
        MatchLogic::Instance().ClearMatch(false);
    }
}

// Every step opens its view with its arguments; all but 12 and 13 count as done once shown.
TEST_F(GuideStepsTest, EachStepOpensItsViewWithItsArgumentsAndIsDoneWhenShown) {
    struct Case {
        int id;
        UIId view;
        std::string key;
        eng::Vec2 bubble;
        bool completes;
        int holes;     // GuideOk only
        bool hideOk;   // GuideOk only
        int picture;   // GuideIntroduce only
    };
    const Case cases[] = {
        {1, UIId::GuideTransparent, "GuideBaseRule", {0, 278}, true, 0, false, 0},
        {2, UIId::GuideTransparent, "GuideBounce", {0, 350}, true, 0, false, 0},
        {3, UIId::GuideOk, "GuideSwitch", {0, 200}, true, 1, true, 0},
        {4, UIId::GuideOk, "GuideGems", {0, -200}, true, 0, false, 0},
        {5, UIId::GuideOk, "GuideBomb", {0, 0}, true, 1, true, 0},
        {6, UIId::GuideOk, "GuideSame", {0, 0}, true, 1, true, 0},
        {7, UIId::GuideOk, "GuideHorizon", {0, 0}, true, 1, true, 0},
        {8, UIId::GuideOk, "GuideRocket", {0, 0}, true, 1, true, 0},
        {12, UIId::GuideOk, "GuideBomb", {0, 0}, false, 1, false, 0},
        {13, UIId::GuideOk, "GuideRocket", {0, 0}, false, 1, true, 0},
        {14, UIId::GuideIntroduce, "GuideCloneBubble", {}, true, 0, false, 1},
        {42, UIId::GuideIntroduce, "GuideItemHorizon", {}, true, 0, false, 29},
        {46, UIId::GuideIntroduce, "GuideOctopus", {}, true, 0, false, 0},
        {50, UIId::GuideIntroduce, "GuideKey", {}, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(Start(c.id), c.view);
        EXPECT_EQ(Arg<std::string>(c.view, 0), c.key);
        EXPECT_EQ(PlayerDataMgr::Instance().HasGuide(c.id), c.completes);
        EXPECT_NE(MatchLogic::Instance().State(), MatchState::Play) << "the step holds the start";
        if (c.view == UIId::GuideIntroduce) {
            EXPECT_EQ(Arg<int>(c.view, 1), c.picture);
        } else {
            EXPECT_EQ(Arg<eng::Vec2>(c.view, 1), c.bubble);
        }
        if (c.view == UIId::GuideOk) {
            const auto holes = Arg<std::vector<GuideHole>>(c.view, 2);
            EXPECT_EQ(static_cast<int>(holes.size()), c.holes);
            EXPECT_EQ(Arg<bool>(c.view, 3), c.id == 3) << "only the swap shows the hand";
            EXPECT_EQ(Arg<bool>(c.view, 5), c.hideOk);
            if (c.id >= 5 && !holes.empty()) {
                EXPECT_TRUE(holes[0].HasArrow);
                EXPECT_EQ(holes[0].Size, (eng::Vec2{150, 150}));
            }
        }
        UIMgr::Instance().CloseImmediately(c.view);
        EXPECT_TRUE(WaitPlay());
        MatchLogic::Instance().ClearMatch(false);
    }
}

// The sweep: the hand swings on its arc 30 degrees left of vertical to 30 right in 2 s and back
// in the next 2, the aim follows; after the close nothing moves the aim any more.
TEST_F(GuideStepsTest, TheSweepSwingsTheHandAndTheAimAndStopsWithTheOverlay) {
    ASSERT_EQ(Start(1), UIId::GuideTransparent);
    const eng::Vec2 c = ShooterAt();
    auto angleOf = [&](eng::Vec2 p) { return std::atan2(-(p.x - c.x), p.y - c.y); };
    ASSERT_FALSE(hands.empty());
    hands.clear();
    // Follow one full swing from wherever it stands: the extremes are the arc's ends.
    float low = 10, high = -10;
    for (int i = 0; i < 4 * 60 + 2; ++i) {
        testenv::Step(1);
        ASSERT_FALSE(hands.empty());
        const eng::Vec2 p = hands.back();
        EXPECT_NEAR(std::hypot(p.x - c.x, p.y - c.y), 4.0f, 1e-3f);
        low = std::min(low, angleOf(p));
        high = std::max(high, angleOf(p));
        EXPECT_EQ(ShootManager::Instance().GetShotTarget().AimPoint, p) << "the aim follows the hand";
    }
    EXPECT_NEAR(high, 0.5235988f, 2e-3f);
    EXPECT_NEAR(low, -0.5235988f, 2e-3f);
    auto* view = dynamic_cast<UIGuideTransparentView*>(UIMgr::Instance().GetCtrl(UIId::GuideTransparent)->GetView());
    EXPECT_TRUE(view->IsHandShown());

    // Two seconds from one end reach the other.
    hands.clear();
    for (int i = 0; i < 240 && (hands.empty() || std::fabs(angleOf(hands.back()) - 0.5235988f) > 1e-3f); ++i) testenv::Step(1);
    ASSERT_NEAR(angleOf(hands.back()), 0.5235988f, 1e-3f);
    hands.clear();
    testenv::Step(120);
    ASSERT_FALSE(hands.empty());
    EXPECT_NEAR(angleOf(hands.back()), -0.5235988f, 2e-3f);

    eng::Input::InjectPress({360, 300});
    testenv::Step(1);
    eng::Input::InjectRelease({360, 300});
    EXPECT_TRUE(WaitPlay());
    hands.clear();
    const eng::Vec2 aim = ShootManager::Instance().GetShotTarget().AimPoint;
    testenv::Step(90);
    EXPECT_TRUE(hands.empty());
    EXPECT_EQ(ShootManager::Instance().GetShotTarget().AimPoint, aim);
}

// The line runs from (-3, 2) to (-3, 5) off the shooter and back, linearly.
TEST_F(GuideStepsTest, TheLineRunsBetweenItsEndPoints) {
    ASSERT_EQ(Start(2), UIId::GuideTransparent);
    const eng::Vec2 c = ShooterAt();
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 4 * 60 + 2; ++i) {
        testenv::Step(1);
        ASSERT_FALSE(hands.empty());
        EXPECT_NEAR(hands.back().x, c.x - 3, 1e-4f);
        low = std::min(low, hands.back().y - c.y);
        high = std::max(high, hands.back().y - c.y);
    }
    EXPECT_NEAR(low, 2.0f, 1e-3f);
    EXPECT_NEAR(high, 5.0f, 1e-3f);
    UIMgr::Instance().Close(UIId::GuideTransparent);
    EXPECT_TRUE(WaitPlay());
}

// The swap: one hole over the shooter with the hand on it; its tap swaps the queue and closes.
TEST_F(GuideStepsTest, TheSwapHoleSwapsTheQueueAndCloses) {
    ASSERT_EQ(Start(3), UIId::GuideOk);
    ShootManager& shooter = ShootManager::Instance();
    ASSERT_GE(shooter.GetQueue().size(), 2u);
    const Item* second = shooter.GetQueue()[1];
    const eng::Vec2 design = eng::Screen::ScreenToDesign(ui::WorldToScreenPoint(SceneRoots::Instance().GetCamera(), ShooterAt()));
    EXPECT_NEAR(ui::NodeCenter(FirstHole()).x, design.x, 0.5f);
    EXPECT_NEAR(ui::NodeCenter(FirstHole()).y, design.y, 0.5f);
    EXPECT_TRUE(OkNode(UIGuideOkViewBinding::kHand)->activeSelf());
    EXPECT_TRUE(shooter.IsPaused);
    ASSERT_TRUE(ui::TapNode(FirstHole()));
    EXPECT_TRUE(WaitPlay());
    EXPECT_TRUE(WaitFor("the swap", [&] { return !shooter.IsQueueBusy(); }));
    EXPECT_EQ(shooter.GetQueue()[0], second);
    EXPECT_FALSE(shooter.IsPaused);
}

// The gems: a hole over each gem of the visible board; a tap on one closes.
TEST_F(GuideStepsTest, TheGemStepHolesEveryGem) {
    std::vector<std::string> rows(8);
    rows[0] = "RRYYBBRRY";
    LevelData gems = boardtest::MakeLevel(9, false, rows);
    gems.Move = 20;
    gems.MaxScore = 1000;
    gems.Grid->Cells[2].I = {ItemType::GemRed};
    gems.Grid->Cells[5].I = {ItemType::GemBlue};
    ASSERT_EQ(Start(4, &gems), UIId::GuideOk);
    EXPECT_EQ(Arg<std::vector<GuideHole>>(UIId::GuideOk, 2).size(), 2u);
    EXPECT_EQ(OkView()->MaskCount(), 2u);
    ASSERT_TRUE(ui::TapNode(FirstHole()));
    EXPECT_TRUE(WaitPlay());
    EXPECT_FALSE(IsOpen(UIId::GuideOk));
}

// Without a gem on the board the gem step has no hole, and OK closes it.
TEST_F(GuideStepsTest, TheGemStepWithoutGemsClosesByOk) {
    ASSERT_EQ(Start(4), UIId::GuideOk);
    EXPECT_EQ(OkView()->MaskCount(), 0u);
    ASSERT_TRUE(OkNode(UIGuideOkViewBinding::kOkBtn)->activeInHierarchy());
    ASSERT_TRUE(ui::TapNode(OkNode(UIGuideOkViewBinding::kOkBtn)));
    EXPECT_TRUE(WaitPlay());
}

// A booster step's hole loads its booster for free, costing a move only with a full bar, and
// sends the bomb's and the rocket's attribution event once ever.
TEST_F(GuideStepsTest, ABoosterHoleLoadsItsBoosterFreeAndSendsItsEventOnce) {
    AttributionSent();
    struct Case {
        int guide;
        MatchPropKind kind;
        const char* event;
    };
    for (const Case& c : {Case{5, MatchPropKind::Bomb, "1_energybomb_item_use_act"},
                          Case{8, MatchPropKind::Rocket, "1_energyrocket_item_use_act"},
                          Case{6, MatchPropKind::Same, ""}, Case{12, MatchPropKind::Bomb, "1_energybomb_item_use_act"}}) {
        SCOPED_TRACE(c.guide);
        loads.clear();
        ASSERT_EQ(Start(c.guide), UIId::GuideOk);
        // The arrow stands above its button, the hole on it.
        UIMatchProp* button = Button(c.kind);
        ASSERT_NE(button, nullptr);
        EXPECT_NEAR(ui::NodeCenter(FirstHole()).x, ui::NodeCenter(button->node()).x, 0.5f);
        EXPECT_NEAR(ui::NodeCenter(FirstHole()).y, ui::NodeCenter(button->node()).y, 0.5f);
        EXPECT_EQ(OkView()->ArrowCount(), 1u);
        ASSERT_TRUE(ui::TapNode(FirstHole()));
        EXPECT_TRUE(WaitPlay());
        EXPECT_EQ(loads, (std::vector<std::pair<MatchPropKind, bool>>{{c.kind, true}}));
        EXPECT_EQ(ShootManager::Instance().LoadedProp(), c.kind);
        EXPECT_FALSE(ShootManager::Instance().LoadedPropCostsMove()) << "an empty bar costs no move";
        const auto sent = AttributionSent();
        const bool once = std::string(c.event).empty() || c.guide == 12;
        EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string(c.event)), once ? 0 : 1);
        MatchLogic::Instance().ClearMatch(false);
    }

    // With a full bar the free booster costs a move.
    ASSERT_EQ(Start(12), UIId::GuideOk);
    Button(MatchPropKind::Bomb)->SetEnergy(Button(MatchPropKind::Bomb)->MaxEnergy());
    ASSERT_TRUE(ui::TapNode(FirstHole()));
    EXPECT_TRUE(WaitPlay());
    EXPECT_TRUE(ShootManager::Instance().LoadedPropCostsMove());
}

// Guide 12 stays open until its bar fills in play: then it is done and the full bar's step
// shows once the turn is over, without OK, and its hole loads the bomb at the cost of a move.
TEST_F(GuideStepsTest, AFullBarInPlayCompletesGuide12AndShowsItsStep) {
    ASSERT_EQ(Start(12), UIId::GuideOk);
    EXPECT_TRUE(OkNode(UIGuideOkViewBinding::kOkBtn)->activeInHierarchy());
    ASSERT_TRUE(ui::TapNode(OkNode(UIGuideOkViewBinding::kOkBtn)));
    ASSERT_TRUE(WaitPlay());
    EXPECT_FALSE(PlayerDataMgr::Instance().HasGuide(12));
    loads.clear();
    UIMatchProp* bomb = Button(MatchPropKind::Bomb);
    // The bar fills while the turn's effects hold the board: the step waits for them.
    BoardLock effect(MatchLogic::Instance().Grid());
    ZEventSystem::Dispatch(EventType::OnAddMatchPropPro, MatchPropKind::Bomb, bomb->MaxEnergy());
    ASSERT_TRUE(bomb->IsFull());
    EXPECT_TRUE(PlayerDataMgr::Instance().HasGuide(12));
    testenv::Step(20);
    EXPECT_FALSE(IsOpen(UIId::GuideOk));
    effect.Release();
    ASSERT_TRUE(WaitFor("the full bar's step", [&] { return IsOpen(UIId::GuideOk) && !UIMgr::Instance().GetCtrl(UIId::GuideOk)->IsBusy; }));
    EXPECT_EQ(Arg<std::string>(UIId::GuideOk, 0), "GuideBombFull");
    EXPECT_TRUE(Arg<bool>(UIId::GuideOk, 5));
    testenv::Step(1);
    ASSERT_TRUE(ui::TapNode(FirstHole()));
    EXPECT_TRUE(WaitFor("the close", [&] { return !IsOpen(UIId::GuideOk); }));
    EXPECT_EQ(loads, (std::vector<std::pair<MatchPropKind, bool>>{{MatchPropKind::Bomb, true}}));
    EXPECT_TRUE(ShootManager::Instance().LoadedPropCostsMove());
}

}  // namespace
