// The season pass's neighbours over the real home screen: both introductions, the star rank's
// generated rows on the reusing list, and the reward box opening (the fan, the claim's coin
// flight, the two boxes, short and empty argument lists, and its input block).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "engine/core/Node.h"
#include "engine/fx/Skeleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/StarRankNodeView.h"
#include "features/UIGetExtendBoxView.h"
#include "features/UIMedalIntroduceView.h"
#include "features/UISeasonIntroduceView.h"
#include "features/UIStarRankView.h"
#include "tests/home/HomeTestKit.h"
#include "ui/ScrollRectView.h"
#include "ui/UIArgs.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"

namespace {

namespace ui = eng::ui;
using hometest::HomeTest;
using Box = UIGetExtendBoxView;

// The screens are opened through UIMgr over the booted home and timed in frames, 60 to the second.
class SeasonScreensTest : public HomeTest {
protected:
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    template <class T>
    T* ViewOf(UIId id) {
        // Gives null when the controller holds a view of another type. The screen must have been
        // opened before.
        return dynamic_cast<T*>(Mgr().GetCtrl(id)->GetView());
    }
    bool Busy(UIId id) { return Mgr().GetCtrl(id)->IsBusy; }
    // Only proves that the node took the tap; a busy screen may still ignore it, as the season
    // introduction does. The tap uses up one frame, which matters for the timings.
    void Tap(UIId id, const char* path) {
        ASSERT_TRUE(ui::TapNode(Mgr().GetCtrl(id)->GetView()->node()->Find(path))) << path;
        testenv::Step(1);
    }
    // Opens the box and lets it drop, open and fan out.
    Box* OpenBox(PropType kind, std::vector<RewardItem> items) {
        // 150 frames are 2.5 seconds, enough for the whole entrance. Tests that need the box in
        // mid-drop call Open themselves.
        Mgr().Open(UIId::GetExtendBox, MakeUIArgs(kind, std::move(items)));
        testenv::Step(150);
        return ViewOf<Box>(UIId::GetExtendBox);
    }
    // Widgets are kept and hidden when spare, so only active ones count.
    int ShownWidgets(Box* box) {
        return static_cast<int>(std::count_if(box->Widgets().begin(), box->Widgets().end(),
                                              [](const auto& w) { return w && w->node()->activeSelf(); }));
    }
};

TEST_F(SeasonScreensTest, TheSeasonIntroductionTakesNoTapUntilItsPiecesHavePoppedIn) {
    ASSERT_TRUE(Mgr().Open(UIId::SeasonIntroduce));
    // One second in, the pieces are still popping up.
    testenv::Step(60);
    ASSERT_TRUE(Busy(UIId::SeasonIntroduce));
    Tap(UIId::SeasonIntroduce, UISeasonIntroduceView::kCloseBtn);  // ignored
    // 60 frames, one for the tap and these 59 make 120, which is 2.0 seconds. Four more give 2.07,
    // just past the end at 2.05.
    testenv::Step(59);  // 2.0 s
    EXPECT_TRUE(Open(UIId::SeasonIntroduce));
    EXPECT_TRUE(Busy(UIId::SeasonIntroduce));
    testenv::Step(4);  // past 2.05 s
    EXPECT_FALSE(Busy(UIId::SeasonIntroduce));
    // The end scales are the pieces' own sizes.
    auto* v = ViewOf<UISeasonIntroduceView>(UIId::SeasonIntroduce);
    EXPECT_NEAR(v->node()->Find(UISeasonIntroduceView::kTittleTxt)->localScale().x, 1.0f, 1e-4);
    EXPECT_NEAR(v->node()->Find(UISeasonIntroduceView::kProRect)->localScale().x, 0.888f, 1e-4);
    EXPECT_NEAR(v->node()->Find(UISeasonIntroduceView::kCloseTxt)->localScale().x, 0.833f, 1e-4);
    // The same tap that was ignored while busy must now close the screen.
    Tap(UIId::SeasonIntroduce, UISeasonIntroduceView::kCloseBtn);
    testenv::Step(2);
    EXPECT_FALSE(Open(UIId::SeasonIntroduce));
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
}

TEST_F(SeasonScreensTest, TheMedalIntroductionClosesOnlyByItsButton) {
    ASSERT_TRUE(Mgr().Open(UIId::MedalIntroduce));
    ASSERT_TRUE(WaitOpen(UIId::MedalIntroduce));
    Tap(UIId::MedalIntroduce, UIMedalIntroduceView::kBgImg);
    // Several frames pass, so a delayed close would be caught as well.
    testenv::Step(5);
    EXPECT_TRUE(Open(UIId::MedalIntroduce));
    Tap(UIId::MedalIntroduce, UIMedalIntroduceView::kCloseBtn);
    testenv::Step(2);
    EXPECT_FALSE(Open(UIId::MedalIntroduce));
}

TEST_F(SeasonScreensTest, TheStarRankShowsFiveThousandGeneratedRowsAndOnlyTheTopThreeWearBadges) {
    view->OnStarRankClick();
    ASSERT_TRUE(WaitOpen(UIId::StarRank));
    ScrollRectView* list = ViewOf<UIStarRankView>(UIId::StarRank)->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ItemCount(), 5000);
    // The list has nodes only for rows near the viewport, so the result is null for any other
    // index and callers check it first.
    auto row = [list](int i) {
        ui::RectTransform* n = list->NodeAt(i);
        return n ? n->node()->GetComponent<StarRankNodeView>() : nullptr;
    };
    StarRankNodeView* top = row(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->rank_txt->text(), "1");
    EXPECT_EQ(top->name_txt->text(), "VUD_1");
    // Both numbers are 10000 minus the rank: 9999 for the first row and 5000 for rank 5000.
    EXPECT_EQ(top->award_num->text(), "9999");
    EXPECT_EQ(top->star_txt->text(), "9999");
    ASSERT_EQ(top->rand_sps.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(row(i), nullptr);
        EXPECT_TRUE(row(i)->rank_img->node()->activeSelf()) << i;
        EXPECT_EQ(row(i)->rank_img->sprite(), top->rand_sps[static_cast<size_t>(i)]) << i;
    }
    // Index 3 is the first rank without a badge, the edge of the rule.
    ASSERT_NE(row(3), nullptr);
    EXPECT_FALSE(row(3)->rank_img->node()->activeSelf());

    // Down to the end: the badged rows' nodes are reused for later ranks, without badges.
    std::vector<StarRankNodeView*> badged{row(0), row(1), row(2)};
    list->Scroll()->setVerticalNormalizedPosition(0);  // the bottom edge in view
    // The list hands its nodes to the new rows over the next frames, so the last row is not asked
    // for at once.
    testenv::Step(3);
    StarRankNodeView* last = row(4999);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->rank_txt->text(), "5000");
    EXPECT_EQ(last->name_txt->text(), "VUD_5000");
    EXPECT_EQ(last->award_num->text(), "5000");
    EXPECT_EQ(last->star_txt->text(), "5000");
    // A node that was not reused still has an index below 3 and is skipped. The count makes sure
    // at least one was really checked.
    int reused = 0;
    for (StarRankNodeView* n : badged)
        if (n->ShownIndex() >= 3) {
            ++reused;
            EXPECT_FALSE(n->rank_img->node()->activeSelf()) << n->ShownIndex();
        }
    EXPECT_GT(reused, 0);
    Tap(UIId::StarRank, UIStarRankView::kContinueBtn);
    testenv::Step(2);
    EXPECT_FALSE(Open(UIId::StarRank));
}

TEST_F(SeasonScreensTest, TheBoxFansItsContentsOnTheArcAndItsClaimFliesOnlyTheCoins) {
    PlayerDataMgr& pd = PlayerDataMgr::Instance();
    // The box is opened directly and nobody credits its items here, so both counts have to be the
    // same at the end.
    const int coins = pd.GetPropCount(PropType::Coin), bombs = pd.GetPropCount(PropType::MatchPropBomb);
    Box* box = OpenBox(PropType::ExtendBox, {{PropType::Coin, 100}, {PropType::MatchPropBomb, 1}, {PropType::Coin, 50}});
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->BoxAnimation(), nullptr);
    EXPECT_EQ(box->BoxAnimation()->desc()->name, "extend_box_1");
    EXPECT_EQ(box->Box()->localScale().x, 0.7f);
    ASSERT_EQ(ShownWidgets(box), 3);
    // The points lie on a circle of radius 350, 40 degrees apart around straight up: 350 x sin 40
    // = 224.98 and 350 x cos 40 = 268.12.
    const eng::Vec2 fan[] = {{-224.98f, 268.12f}, {0, 350}, {224.98f, 268.12f}};
    for (int k = 0; k < 3; ++k) {
        const eng::Vec2 p = ui::RectTransform::Of(box->Widgets()[static_cast<size_t>(k)]->node())->anchoredPosition();
        EXPECT_NEAR(p.x, fan[k].x, 0.01) << k;
        EXPECT_NEAR(p.y, fan[k].y, 0.01) << k;
        EXPECT_NEAR(box->Widgets()[static_cast<size_t>(k)]->node()->localScale().x, 1.5f, 1e-4) << k;
    }
    // The middle widget is the second item, so the fan keeps the order of the list.
    EXPECT_EQ(box->Widgets()[1]->Kind, PropType::MatchPropBomb);
    EXPECT_NEAR(box->node()->Find(Box::kBgImg)->GetComponent<ui::Image>()->color().a, 0.82f, 1e-3);
    EXPECT_NEAR(box->node()->Find(Box::kDescTxt)->localScale().x, 1.44f, 1e-3);
    EXPECT_NEAR(box->node()->Find(Box::kClaimDescTxt)->localScale().x, 0.84f, 1e-3);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);

    Tap(UIId::GetExtendBox, Box::kClaimBtn);
    // Input is blocked from the claim until the box has closed, so a second tap cannot claim
    // again.
    EXPECT_GT(UIViewRoot::Instance->BlockCount(), 0);
    for (int i = 0; i < 120 && Open(UIId::GetExtendBox); ++i) testenv::Step(1);
    EXPECT_FALSE(Open(UIId::GetExtendBox));
    ASSERT_TRUE(Open(UIId::CoinAdd));
    const UIArgs& args = Mgr().GetCtrl(UIId::CoinAdd)->LastOpenArgs();
    // The coins fly from the middle of the screen, not from their widgets.
    EXPECT_EQ(UIArg<eng::Vec3>(args, 0), UIViewRoot::ScreenCenter);
    // The two coin entries, 100 and 50, are joined into one flight.
    EXPECT_EQ(UIArg<int>(args, 1), 150);
    for (int i = 0; i < 300 && Open(UIId::CoinAdd); ++i) testenv::Step(1);
    // It only showed what the opener had credited.
    EXPECT_EQ(pd.GetPropCount(PropType::Coin), coins);
    EXPECT_EQ(pd.GetPropCount(PropType::MatchPropBomb), bombs);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);

    // One item lands straight above; no coins, no flight; the other kind shows the other box.
    box = OpenBox(PropType::ExtendBox2, {{PropType::MatchPropSame, 2}});
    EXPECT_EQ(box->BoxAnimation()->desc()->name, "extend_box_2");
    ASSERT_EQ(ShownWidgets(box), 1);
    const eng::Vec2 p = ui::RectTransform::Of(box->Widgets()[0]->node())->anchoredPosition();
    EXPECT_NEAR(p.x, 0, 0.01);
    // A single item has an angle of 0, so its height is the full radius of 350.
    EXPECT_NEAR(p.y, 350, 0.01);
    Tap(UIId::GetExtendBox, Box::kClaimBtn);
    for (int i = 0; i < 120 && Open(UIId::GetExtendBox); ++i) testenv::Step(1);
    EXPECT_FALSE(Open(UIId::GetExtendBox));
    EXPECT_FALSE(Open(UIId::CoinAdd));
}

TEST_F(SeasonScreensTest, AShortArgumentListKeepsTheLastBoxAndAnEmptyBoxOpensEmpty) {
    const std::vector<RewardItem> items{{PropType::Coin, 20}, {PropType::MatchPropBomb, 1}};
    Box* box = OpenBox(PropType::ExtendBox2, items);
    Mgr().CloseImmediately(UIId::GetExtendBox);
    testenv::Step(1);
    // Only the kind is passed, without items. The list is then ignored as a whole: even the kind
    // stays ExtendBox2. The box pointer from the first opening is used again, since the same view
    // is reopened.
    Mgr().Open(UIId::GetExtendBox, MakeUIArgs(PropType::ExtendBox));
    testenv::Step(150);
    EXPECT_EQ(box->Kind(), PropType::ExtendBox2);
    EXPECT_EQ(box->Items(), items);
    // The kept items are fanned out again, not just remembered.
    EXPECT_EQ(ShownWidgets(box), 2);
    Mgr().CloseImmediately(UIId::GetExtendBox);
    testenv::Step(1);

    // An empty item list is still a complete argument list, so unlike the short one it replaces
    // the earlier contents.
    box = OpenBox(PropType::ExtendBox, {});
    EXPECT_EQ(ShownWidgets(box), 0);
    EXPECT_NE(box->Box(), nullptr);
    // The claim must close an empty box too, and with a coin sum of 0 no flight follows.
    Tap(UIId::GetExtendBox, Box::kClaimBtn);
    for (int i = 0; i < 120 && Open(UIId::GetExtendBox); ++i) testenv::Step(1);
    EXPECT_FALSE(Open(UIId::GetExtendBox));
    EXPECT_FALSE(Open(UIId::CoinAdd));

    // Closed while it drops in: the block is given back at once, the box object goes.
    Mgr().Open(UIId::GetExtendBox, MakeUIArgs(PropType::ExtendBox, items));
    testenv::Step(10);
    // Ten frames in, the box is still dropping and the view holds one input block of its own.
    EXPECT_EQ(box->InputHolds(), 1);
    Mgr().CloseImmediately(UIId::GetExtendBox);
    testenv::Step(1);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
    EXPECT_EQ(box->Box(), nullptr);
    // Waits past the time the entrance would have taken its next steps. A leftover step that took
    // or released a block would change the count.
    testenv::Step(90);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
}

}  // namespace
