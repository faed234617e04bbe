// A parrot set free on the board flies to the HUD's goal as its own picture: the bird drawn for
// its footprint, the same sprite the board shows, and the goal counter falls when it lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/SceneRoots.h"
#include "core/ScreenAdapter.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "match/MatchLogic.h"
#include "tests/board/BoardTestKit.h"
#include "tests/platform/PlatformRig.h"
#include "ui/UIMatchView.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

using B = UIMatchViewBinding;
using T = ItemType;

// Boots the platform rig, the scene roots and the match HUD, and keeps the HUD's view so the test
// can reach both the goal count and the layer that flying pictures hang from. The test takes each
// parrot kind down the same path: drop from the cell, picture in the HUD layer, landing, lower
// goal.
class ParrotFlightTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    void SetUp() override {
        Boot();
        testenv::BootProcessCtrl();
        eng::Input::Install();
        SceneRoots::CreateOrigin();
        ScreenAdapter::Init();
        ASSERT_NE(UIViewRoot::CreateSceneObject(), nullptr);
        testenv::Step(1);
        ASSERT_TRUE(UIMgr::Instance().OpenImmediately(UIId::Match));
        view = dynamic_cast<UIMatchView*>(UIMgr::Instance().GetCtrl(UIId::Match)->GetView());
        ASSERT_NE(view, nullptr);
    }
    UIMatchView* view = nullptr;
};

TEST_F(ParrotFlightTest, EachParrotFliesToTheGoalAsItsBoardPicture) {
    const T kinds[] = {T::ParrotCircle, T::ParrotDiamond, T::ParrotTriangle, T::ParrotCell};
    for (T kind : kinds) {
        SCOPED_TRACE(ToString(kind));
        // One parrot anchored at (4,2) on a band of reds, with a second one so the level goes on.
        LevelData level = boardtest::KindLevel(9, {{T::BubbleRed, T::BubbleRed, T::BubbleRed, T::BubbleRed, T::BubbleRed,
                                                    T::BubbleRed, T::BubbleRed, T::BubbleRed, T::BubbleRed},
                                                   {},
                                                   {T::None, T::None, T::None, T::None, kind},
                                                   {},
                                                   {},
                                                   {T::ParrotCell}});
        // With birds as the goal, the parrot at (4,2) and the one in the last row both count,
        // which gives the 2 checked below.
        level.CollectType = CollectType::Bird;
        MatchLogic& m = MatchLogic::Instance();
        m.CreateMatch(level, {});
        m.SetState(MatchState::Play);
        BubbleGrid* grid = m.Grid();
        ASSERT_EQ(m.TargetLeft(), 2);
        Item* parrot = grid->GetCell(4, 2)->GetItem();
        ASSERT_NE(parrot, nullptr);
        auto* board = parrot->GetShowPart()->Find("sp")->GetComponent<eng::SpriteRenderer>();
        ASSERT_TRUE(board && board->sprite);
        // Copied before the drop, since the item leaves its cell there and its renderer should not
        // be needed afterwards.
        const std::string boardSprite = board->sprite->name();

        int16_t counter = 0;
        parrot->Drop(counter, 0, 1);
        EXPECT_EQ(grid->GetCell(4, 2)->GetItem(), nullptr);
        eng::Node* layer = view->node()->Find(B::kShowTarget);
        // Exactly one child also shows that no picture from the previous kind is left, and makes
        // the index below valid.
        ASSERT_EQ(layer->childCount(), 1u);
        auto* pic = layer->children()[0]->GetComponent<eng::ui::Image>();
        ASSERT_TRUE(pic && pic->sprite());
        EXPECT_EQ(pic->sprite()->name(), boardSprite);
        EXPECT_EQ(grid->GetCollectFlyCount(), 1);
        // Ends at the landing or after 300 frames, so a flight that never lands fails the next
        // check instead of hanging the test.
        for (int i = 0; i < 300 && grid->GetCollectFlyCount() > 0; ++i) testenv::Step(1);
        EXPECT_EQ(grid->GetCollectFlyCount(), 0);
        // One of the two birds has landed: 2 - 1 = 1.
        EXPECT_EQ(view->GoalCount(), 1);
        // SetUp runs once for the whole loop, so the match is cleared here and a frame stepped
        // before the next kind builds its own.
        m.ClearMatch(false);
        testenv::Step(1);
    }
}

}  // namespace
