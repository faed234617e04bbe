// The three tutorial overlays on a real HUD over a real board: the highlight's holes, arrows,
// hand and OK with the shooter's pause; the see-through demonstration's hand and its
// finger-down close; the introduction card's picture and buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/PauseFlags.h"
#include "core/ZEventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Art.h"
#include "engine/render/Camera.h"
#include "core/ResRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/PopupFixture.h"
#include "ui/GuideHole.h"
#include "ui/UIGuideIntroduceView.h"
#include "ui/UIGuideOkView.h"
#include "ui/UIGuideTransparentView.h"

namespace {

namespace ui = eng::ui;

class GuideOverlaysTest : public popuptest::PopupTest {
protected:
    UIGuideOkView* Ok() { return ViewOf<UIGuideOkView>(UIId::GuideOk); }
    // A design point by its offset from the screen's centre.
    static eng::Vec2 At(float x, float y) { return {360 + x, 640 + y}; }
    // A hole at a design point.
    static GuideHole HoleAt(eng::Vec2 design, std::function<void()> action, bool arrow = false) {
        GuideHole h;
        h.ScreenPos = ui::WorldToScreenPoint(nullptr, design);
        h.Size = {150, 150};
        h.OnClick = std::move(action);
        h.HasArrow = arrow;
        h.ArrowPos = {0, 300};
        return h;
    }
    size_t Children(UIId id, const char* path) {
        eng::Node* n = NodeOf(id, path);
        return n ? n->children().size() : 99;
    }
    bool Paused() { return static_cast<bool>(Shooter().IsPaused); }
};

// The bubble never covers a hole: asked to stand on one, it moves off it to its own side.
TEST_F(GuideOverlaysTest, TheBubbleMovesOffAHoleItWouldCover) {
    Play();
    for (float y : {-40.0f, 40.0f}) {
        ASSERT_TRUE(OpenSettled(UIId::GuideOk, MakeUIArgs(std::string("GuideBomb"), eng::Vec2{0, y},
                                                          std::vector<GuideHole>{HoleAt(At(0, 0), nullptr)}, false,
                                                          eng::Vec2{}, false)));
        eng::Node* bubble = NodeOf(UIId::GuideOk, UIGuideOkViewBinding::kShow);
        eng::Node* hole = NodeOf(UIId::GuideOk, UIGuideOkViewBinding::kReverseMask)->children()[0].get();
        const eng::Vec2 at = ui::RectTransform::Of(bubble)->anchoredPosition();
        const float gap = std::fabs(at.y) - ui::RectTransform::Of(bubble)->sizeDelta().y * 0.5f -
                          ui::RectTransform::Of(hole)->sizeDelta().y * 0.5f;
        EXPECT_GE(gap, 0.0f) << y;
        EXPECT_EQ(at.y < 0, y < 0) << y;
        EXPECT_EQ(at.x, 0.0f);
        CloseSettled(UIId::GuideOk);
    }
}

// Two holes, one with an arrow: two masks where the holes are and one bouncing arrow; a tap in
// a hole runs only its own action; after the close nothing of them is left and the shooter
// takes input again.
TEST_F(GuideOverlaysTest, HolesAndTheirArrowLiveFromOpenToCloseAndEachTapRunsItsOwnAction) {
    Play();
    std::vector<int> taps;
    std::vector<GuideHole> holes = {HoleAt(At(-150, 100), [&] { taps.push_back(1); }, true),
                                    HoleAt(At(150, -100), [&] { taps.push_back(2); })};
    holes[1].Shape = GuideMaskShape::Quad;
    ASSERT_TRUE(OpenSettled(UIId::GuideOk, MakeUIArgs(std::string("GuideSwitch"), eng::Vec2{0, 200}, holes, true,
                                                      ui::WorldToScreenPoint(nullptr, At(-150, 100)), true)));
    UIGuideOkView* view = Ok();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->MaskCount(), 2u);
    EXPECT_EQ(view->ArrowCount(), 1u);
    EXPECT_EQ(view->ArrowTweenCount(), 1u);
    EXPECT_EQ(Children(UIId::GuideOk, UIGuideOkViewBinding::kReverseMask), 2u);
    EXPECT_TRUE(Shooter().IsPaused.Has(PauseReason::GuideConfirm));
    EXPECT_TRUE(view->IsHandPulsing());
    EXPECT_TRUE(Shown(UIId::GuideOk, UIGuideOkViewBinding::kHand));
    EXPECT_FALSE(Shown(UIId::GuideOk, UIGuideOkViewBinding::kOkBtn));
    EXPECT_EQ(TextOf(UIId::GuideOk, UIGuideOkViewBinding::kGuideTxt), "Tap the shooter to swap your bubbles!");

    // The masks stand where the holes are: the quad one's centre is its hole's point.
    eng::Node* quad = NodeOf(UIId::GuideOk, UIGuideOkViewBinding::kReverseMask)->children()[1].get();
    EXPECT_NEAR(ui::NodeCenter(quad).x, At(150, -100).x, 0.5f);
    EXPECT_NEAR(ui::NodeCenter(quad).y, At(150, -100).y, 0.5f);
    eng::Node* hand = NodeOf(UIId::GuideOk, UIGuideOkViewBinding::kHand);
    EXPECT_NEAR(ui::NodeCenter(hand).x, At(-150, 100).x, 0.5f);
    EXPECT_NEAR(ui::NodeCenter(hand).y, At(-150, 100).y, 0.5f);
    // The arrow bounces 15 up from its place and back, for ever.
    eng::Node* arrow = NodeOf(UIId::GuideOk, UIGuideOkViewBinding::kArrowRect)->children()[0].get();
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 90; ++i) {
        testenv::Step(1);
        const float y = ui::RectTransform::Of(arrow)->anchoredPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(low, 300, 0.5f);
    EXPECT_NEAR(high, 315, 0.5f);

    ASSERT_TRUE(ui::TapNode(quad));
    testenv::Step(1);
    EXPECT_EQ(taps, std::vector<int>{2});
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::GuideOk)) << "closing is up to the hole's action";

    Mgr().Close(UIId::GuideOk);
    ASSERT_TRUE(Closed(UIId::GuideOk));
    testenv::Step(1);
    EXPECT_EQ(view->MaskCount(), 0u);
    EXPECT_EQ(view->ArrowCount(), 0u);
    EXPECT_EQ(view->ArrowTweenCount(), 0u);
    EXPECT_EQ(Children(UIId::GuideOk, UIGuideOkViewBinding::kReverseMask), 0u);
    EXPECT_EQ(Children(UIId::GuideOk, UIGuideOkViewBinding::kArrowRect), 0u);
    EXPECT_FALSE(view->IsHandPulsing());
    EXPECT_FALSE(Paused());
}

// Without the hand and with OK: OK closes the overlay and runs no hole's action. A later
// opening with fewer than six arguments keeps the text and OK and has no holes.
TEST_F(GuideOverlaysTest, OkClosesWithoutAnyHoleActionAndAShortOpeningKeepsTheLastLook) {
    Play();
    int taps = 0;
    ASSERT_TRUE(OpenSettled(UIId::GuideOk, MakeUIArgs(std::string("GuideGems"), eng::Vec2{0, -200},
                                                      std::vector<GuideHole>{HoleAt(At(0, 400), [&] { ++taps; })}, false,
                                                      eng::Vec2{0, 0}, false)));
    EXPECT_FALSE(Shown(UIId::GuideOk, UIGuideOkViewBinding::kHand));
    EXPECT_TRUE(Shown(UIId::GuideOk, UIGuideOkViewBinding::kOkBtn));
    EXPECT_EQ(TextOf(UIId::GuideOk, UIGuideOkViewBinding::kOkTxt), "Play");
    Tap(UIId::GuideOk, UIGuideOkViewBinding::kOkBtn);
    ASSERT_TRUE(Closed(UIId::GuideOk));
    EXPECT_EQ(taps, 0);

    ASSERT_TRUE(OpenSettled(UIId::GuideOk, MakeUIArgs(std::string("GuideBomb"))));
    EXPECT_EQ(Ok()->TextKey(), "GuideGems");
    EXPECT_EQ(ui::RectTransform::Of(NodeOf(UIId::GuideOk, UIGuideOkViewBinding::kShow))->anchoredPosition(),
              (eng::Vec2{0, -200}));
    EXPECT_EQ(Ok()->MaskCount(), 0u);
    EXPECT_TRUE(Shown(UIId::GuideOk, UIGuideOkViewBinding::kOkBtn));
    EXPECT_FALSE(Shown(UIId::GuideOk, UIGuideOkViewBinding::kHand));
    Tap(UIId::GuideOk, UIGuideOkViewBinding::kOkBtn);
    EXPECT_TRUE(Closed(UIId::GuideOk));
}

// The highlight and the pause popup each hold their own pause: whichever closes first, the
// shooter waits for the other.
TEST_F(GuideOverlaysTest, TheShooterWaitsForBothTheHighlightAndThePausePopupInEitherOrder) {
    Play();
    for (bool guideFirst : {true, false}) {
        SCOPED_TRACE(guideFirst ? "highlight closed first" : "pause popup closed first");
        ASSERT_TRUE(OpenSettled(UIId::GuideOk, MakeUIArgs(std::string("GuideBomb"), eng::Vec2{}, std::vector<GuideHole>{},
                                                          false, eng::Vec2{}, false)));
        Shooter().IsPaused.Set(PauseReason::PausePopup, true);
        if (guideFirst) {
            Mgr().Close(UIId::GuideOk);
            ASSERT_TRUE(Closed(UIId::GuideOk));
            EXPECT_TRUE(Paused());
            Shooter().IsPaused.Set(PauseReason::PausePopup, false);
        } else {
            Shooter().IsPaused.Set(PauseReason::PausePopup, false);
            EXPECT_TRUE(Paused());
            Mgr().Close(UIId::GuideOk);
            ASSERT_TRUE(Closed(UIId::GuideOk));
        }
        EXPECT_FALSE(Paused());
    }
}

// The hand is hidden until the first hand position, follows each later one over the board,
// and the first finger-down closes the overlay and its subscription.
TEST_F(GuideOverlaysTest, TheDemonstrationHandWaitsForItsFirstPointAndAFingerDownCloses) {
    Play();
    ASSERT_TRUE(OpenSettled(UIId::GuideTransparent, MakeUIArgs(std::string("GuideBaseRule"), eng::Vec2{0, 278})));
    auto* view = ViewOf<UIGuideTransparentView>(UIId::GuideTransparent);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsHandShown());
    EXPECT_TRUE(Shown(UIId::GuideTransparent, UIGuideTransparentViewBinding::kShow));
    EXPECT_EQ(ui::RectTransform::Of(NodeOf(UIId::GuideTransparent, UIGuideTransparentViewBinding::kShow))->anchoredPosition(),
              (eng::Vec2{0, 278}));
    const eng::Camera* board = SceneRoots::Instance().GetCamera();
    for (eng::Vec2 p : {eng::Vec2{-2, 0}, eng::Vec2{1.5f, 2}}) {
        ZEventSystem::Dispatch(EventType::OnUpdateGuideHand, p);
        EXPECT_TRUE(view->IsHandShown());
        const eng::Vec2 design = eng::Screen::ScreenToDesign(ui::WorldToScreenPoint(board, p));
        eng::Node* hand = NodeOf(UIId::GuideTransparent, UIGuideTransparentViewBinding::kHand);
        EXPECT_NEAR(ui::NodeCenter(hand).x, design.x, 0.5f);
        EXPECT_NEAR(ui::NodeCenter(hand).y, design.y, 0.5f);
    }
    ZEventSystem::Dispatch(EventType::OnUpdateGuideHand, EventArgs{});  // ignored
    const eng::Vec2 last = view->HandPos();

    eng::Input::InjectPress(At(100, -300));
    testenv::Step(1);
    EXPECT_TRUE(Closed(UIId::GuideTransparent)) << "the finger going down is enough";
    eng::Input::InjectRelease(At(100, -300));
    testenv::Step(1);
    ZEventSystem::Dispatch(EventType::OnUpdateGuideHand, eng::Vec2{3, 3});
    EXPECT_EQ(view->HandPos(), last);

    // An empty key leaves the bubble hidden; a new opening hides the hand again.
    ASSERT_TRUE(OpenSettled(UIId::GuideTransparent));
    EXPECT_FALSE(Shown(UIId::GuideTransparent, UIGuideTransparentViewBinding::kShow));
    EXPECT_FALSE(view->IsHandShown());
}

// [key, 3] shows the picture drawn as "ktv_Guide3" and the key's text; Play and the close
// button both close the card; an index without a picture shows none.
TEST_F(GuideOverlaysTest, TheCardShowsItsPictureAndTextAndBothButtonsCloseIt) {
    ASSERT_TRUE(eng::Art::AddRecipes(R"({"ktv_guide3": {"size": [40, 20], "layers": [{"shape": "rect", "fill": "#ff0000"}]}})",
                                     "test"));
    for (const char* button : {UIGuideIntroduceViewBinding::kPlay, UIGuideIntroduceViewBinding::kClose}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(OpenSettled(UIId::GuideIntroduce, MakeUIArgs(std::string("GuideStone"), 3)));
        auto* raw = NodeOf(UIId::GuideIntroduce, UIGuideIntroduceViewBinding::kPicture)->GetComponent<ui::RawImage>();
        ASSERT_NE(raw, nullptr);
        ASSERT_NE(raw->texture(), nullptr);
        EXPECT_EQ(raw->texture(), ResRef::GetTextureByName("ktv_Guide3"));
        EXPECT_EQ(raw->texture()->width(), 40);
        EXPECT_TRUE(raw->enabled());
        EXPECT_EQ(TextOf(UIId::GuideIntroduce, UIGuideIntroduceViewBinding::kText),
                  "Stones can only be broken by blasts and boosters!");
        EXPECT_EQ(TextOf(UIId::GuideIntroduce, UIGuideIntroduceViewBinding::kTitle), "Check it out!");
        Tap(UIId::GuideIntroduce, button);
        EXPECT_TRUE(Closed(UIId::GuideIntroduce));
    }
    // Listed without a drawing (ktv_Guide5), or not listed at all (ktv_Guide0): no picture.
    for (int index : {5, 0}) {
        ASSERT_TRUE(OpenSettled(UIId::GuideIntroduce, MakeUIArgs(std::string("GuideKey"), index)));
        auto* raw = NodeOf(UIId::GuideIntroduce, UIGuideIntroduceViewBinding::kPicture)->GetComponent<ui::RawImage>();
        EXPECT_EQ(raw->texture(), nullptr) << index;
        EXPECT_FALSE(raw->enabled()) << index;
        CloseSettled(UIId::GuideIntroduce);
    }
}

}  // namespace
