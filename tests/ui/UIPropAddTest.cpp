#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "engine/core/Node.h"
#include "engine/core/Redraw.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/ui/UIFixture.h"
#include "match/BandAnim.h"
#include "ui/UIAddPropComp.h"
#include "ui/UIAwardsView.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIPropAddView.h"

namespace ui = eng::ui;

namespace {

class PropAddTest : public uifw::UIFrameworkTest {
protected:
    PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    void SetStock(PropType kind, int n) {
        Data().AddProp(kind, n - Data().GetPropCount(kind), ResourceChangeReason::InitGet);
    }
    // Steps until the condition holds; the frame count it took, or -1.
    static int FramesUntil(const std::function<bool()>& done, int most = 400) {
        for (int i = 0; i <= most; ++i) {
            if (done()) return i;
            testenv::Step(1);
        }
        return -1;
    }
};

TEST_F(PropAddTest, ThePrizeFliesIntoTheCounterWhichCountsUpThenThePopupClosesItself) {
    struct Case {
        const char* what;
        int stock;  // after the credit
        int count;
        int from;   // the counter at the start
    };
    const Case cases[] = {
        {"2 bombs with 5 in stock", 5, 2, 3},
        {"a first bomb", 1, 1, 0},
        // A caller that forgot to credit: the counter starts at 0, not below.
        {"not credited", 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStock(PropType::MatchPropBomb, c.stock);
        ASSERT_TRUE(mgr->Open(UIId::PropAdd, MakeUIArgs(PropType::MatchPropBomb, c.count)));
        auto* view = dynamic_cast<UIPropAddView*>(View(UIId::PropAdd));
        ASSERT_NE(view, nullptr);
        UIAddPropComp* counter = view->Counter();
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(view->Item(), nullptr);
        EXPECT_EQ(view->Item()->Kind, PropType::MatchPropBomb);
        EXPECT_EQ(view->Item()->Count, c.count);
        EXPECT_EQ(counter->ShownCount(), c.from);
        // The title ribbon unrolls as the popup shows.
        eng::Node* band = view->node()->Find(UIPropAddView::kTitleBand);
        ASSERT_NE(band, nullptr);
        EXPECT_TRUE(band->GetComponent<BandAnim>()->Change().valid());
        eng::Node* icon = view->Item()->node();
        const eng::Vec3 start = icon->position();
        // The icon waits a second, then flies for 0.8 s.
        testenv::Step(57);
        EXPECT_EQ(icon->position(), start);
        const int landed = FramesUntil([&] { return counter->ShownCount() != c.from; });
        EXPECT_NEAR(57 + landed, 108, 3);  // 1.8 s
        EXPECT_EQ(counter->ShownCount(), c.from + c.count);
        EXPECT_FALSE(icon->activeSelf());
        EXPECT_TRUE(mgr->IsUIOpen(UIId::PropAdd));
        // Closed 0.5 s after the flight, once.
        testenv::LogCapture log;
        const int closed = FramesUntil([&] { return !mgr->IsUIOpen(UIId::PropAdd); });
        EXPECT_NEAR(57 + landed + closed, 138, 4);  // about 2.3 s after opening
        testenv::Step(60);
        EXPECT_FALSE(mgr->IsUIOpen(UIId::PropAdd));
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
        // Hidden, its moving decorations are off: the screen is still again.
        EXPECT_FALSE(band->activeInHierarchy());
        int drawn = 0;
        for (int f = 0; f < 5; ++f) {
            eng::Redraw::Clear();
            testenv::Step(1);
            drawn += eng::Redraw::pending() ? 1 : 0;
        }
        EXPECT_EQ(drawn, 0);
    }
}

TEST_F(PropAddTest, AClosedPopupsFlightNeverClosesTheNextOpening) {
    SetStock(PropType::MatchPropRocket, 4);
    ASSERT_TRUE(mgr->Open(UIId::PropAdd, MakeUIArgs(PropType::MatchPropRocket, 1)));
    testenv::Step(30);
    mgr->CloseImmediately(UIId::PropAdd);
    testenv::Step(1);
    ASSERT_TRUE(mgr->Open(UIId::PropAdd, MakeUIArgs(PropType::MatchPropRocket, 1)));
    auto* view = dynamic_cast<UIPropAddView*>(View(UIId::PropAdd));
    ASSERT_NE(view, nullptr);
    // The first opening would have closed at about 2.3 s; the second runs its own whole course.
    testenv::Step(130);
    EXPECT_TRUE(mgr->IsUIOpen(UIId::PropAdd));
    EXPECT_EQ(view->Counter()->ShownCount(), 4);
    const int closed = FramesUntil([&] { return !mgr->IsUIOpen(UIId::PropAdd); });
    EXPECT_NEAR(130 + closed, 138, 4);
}

TEST_F(PropAddTest, AppendFlyToTargetsSendsEachIconToItsCounterATenthApart) {
    eng::Node* layer = eng::Node::Create("awards", root->node());
    layer->AddComponent<ui::RectTransform>()->setSizeDelta({720, 1280});
    auto rect = [&](const char* name, eng::Vec2 pos) {
        eng::Node* n = eng::Node::Create(name, layer);
        auto* rt = n->AddComponent<ui::RectTransform>();
        rt->setSizeDelta({100, 100});
        rt->setAnchoredPosition(pos);
        return rt;
    };
    ui::RectTransform* coinTarget = rect("coin_btn", {-250, 560});
    ui::RectTransform* boosterTarget = rect("prop_btn", {250, 560});
    auto* counter = boosterTarget->node()->AddComponent<UIAddPropComp>();
    counter->SelfRect = eng::Ref<ui::RectTransform>(boosterTarget);
    counter->CoinTxt = eng::Ref<ui::Text>(rect("num_txt", {})->node()->AddComponent<ui::Text>());
    counter->SetProp(PropType::MatchPropBomb, 0);
    auto cell = [&](const char* name, eng::Vec2 pos, PropType kind, int count) {
        auto* info = rect(name, pos)->node()->AddComponent<UIItemPropInfo>();
        info->SetInfo(kind, count);
        return info;
    };
    UIItemPropInfo* coin = cell("coin", {-150, 0}, PropType::Coin, 10);
    UIItemPropInfo* bomb = cell("bomb", {0, 0}, PropType::MatchPropBomb, 1);
    UIItemPropInfo* rocket = cell("rocket", {150, 0}, PropType::MatchPropRocket, 2);
    testenv::Step(1);

    eng::Sequence seq = eng::tw::NewSequence();
    UIAwardsView::AppendFlyToTargets(seq, 0.5f, {coin, nullptr, bomb, rocket}, coinTarget, boosterTarget, 2);
    // Frames (of 1/60 s) at which each arrival shows.
    int coinGone = -1, bombIn = -1, rocketIn = -1;
    std::vector<int> counts;
    for (int f = 0; f < 120 && (coinGone < 0 || rocketIn < 0); ++f) {
        testenv::Step(1);
        if (coinGone < 0 && coin->node()->localScale().x == 0) coinGone = f;
        if (bombIn < 0 && !bomb->node()->activeSelf()) bombIn = f;
        if (rocketIn < 0 && !rocket->node()->activeSelf()) rocketIn = f;
        if (counts.empty() || counts.back() != counter->ShownCount()) counts.push_back(counter->ShownCount());
    }
    // The coin shrinks from 0.4 s for 0.3 s; the bomb flies from 0.6 s, the rocket from 0.7 s,
    // 0.8 s each (the null cell takes no turn).
    EXPECT_NEAR(coinGone, 42, 2);
    EXPECT_NEAR(bombIn, 84, 2);
    EXPECT_NEAR(rocketIn, 90, 2);
    EXPECT_EQ(counts, (std::vector<int>{0, 2, 6}));  // 1 x 2, then 2 x 2
    EXPECT_EQ(bomb->node()->position(), boosterTarget->node()->position());
    // The coins went on in the coin flight (which may have landed by now), carrying 10 x 2 to the
    // coin counter.
    UICtrlBase* flight = Ctrl(UIId::CoinAdd);
    ASSERT_NE(flight, nullptr);
    ASSERT_EQ(flight->LastOpenArgs().size(), 3u);
    EXPECT_EQ(UIArg<int>(UIId::CoinAdd, flight->LastOpenArgs(), 1), 20);
    EXPECT_EQ(UIArg<eng::Ref<ui::RectTransform>>(UIId::CoinAdd, flight->LastOpenArgs(), 2).get(), coinTarget);
}

}  // namespace
