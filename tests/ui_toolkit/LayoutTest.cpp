/*
 * Checks rect layout against sizes and positions worked out by hand, from canvas fitting down to
 * stacked rows and screen point conversion. A typical test builds nodes under the fixture's root,
 * changes one input such as the screen size, an anchor, a parent or a component, and calls
 * UISystem::FlushLayout before reading the rects again. Canvas sizes come from a static screen
 * size override, so that is set ahead of the flush that should see it. Expected values are in
 * canvas units with y up, while screen points are pixels with y down.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Camera.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UISystem.h"
#include "tests/ui_toolkit/UiFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

class LayoutTest : public uitest::UiTest {};

// Rects of a panel stretched with margins, a top bar and a corner badge, on two screens.
TEST_F(LayoutTest, AnchorsAndStretchFollowTheCanvasSize) {
    Node* panel = MakeRect("panel", {}, {}, root);
    auto* prt = RectTransform::Of(panel);
    // With anchors on the parent's corners the offsets act as margins: 20 at each side and 40 at
    // top and bottom. The 1080x2400 screen gives a 720x1600 canvas, so the panel is 680x1520.
    prt->setAnchors({0, 0}, {1, 1});
    prt->setOffsetMin({20, 40});
    prt->setOffsetMax({-20, -40});
    Node* bar = MakeRect("bar", {0, 0}, {0, 100}, panel);
    auto* brt = RectTransform::Of(bar);
    // Stretched in x only: a size delta of 0 takes the panel's full width, while 100 is the height
    // itself because both y anchors are 1.
    brt->setAnchors({0, 1}, {1, 1});
    brt->setPivot({0.5f, 1});
    Node* badge = MakeRect("badge", {-10, -10}, {60, 60}, bar, {1, 1});
    RectTransform::Of(badge)->setPivot({1, 1});

    struct Case {
        Vec2 screen;
        Vec2 canvas;
    };
    // 720x1280 as the design; a 1080x2400 phone matches width: a taller canvas.
    for (Case c : {Case{{720, 1280}, {720, 1280}}, Case{{1080, 2400}, {720, 1600}}}) {
        SCOPED_TRACE(c.screen.y);
        Canvas::SetScreenSizeOverride(c.screen);
        UISystem::FlushLayout();
        EXPECT_EQ(RectTransform::Of(root)->size(), c.canvas);
        EXPECT_EQ(prt->size(), (Vec2{c.canvas.x - 40, c.canvas.y - 80}));
        EXPECT_EQ(brt->size(), (Vec2{c.canvas.x - 40, 100}));
        // The bar hangs from the panel's top edge; the badge sits in the bar's top-right corner.
        Rect pr = prt->rect();
        // Holds only because the bar's pivot is on its top edge: its local position, measured from
        // the panel's pivot, is then that edge.
        EXPECT_FLOAT_EQ(bar->localPosition().y, pr.yMax());
        // Half of the 60 unit badge added to its centre gives its top-right corner, which the
        // anchored position keeps 10 units inside the bar's corner on both axes.
        Vec2 badgeTopRight = badge->TransformPoint(RectTransform::Of(badge)->rect().center() + Vec2{30, 30});
        Vec2 barTopRight = bar->TransformPoint({brt->rect().xMax(), brt->rect().yMax()});
        EXPECT_NEAR(badgeTopRight.x, barTopRight.x - 10, 1e-3);
        EXPECT_NEAR(badgeTopRight.y, barTopRight.y - 10, 1e-3);
    }
}

TEST_F(LayoutTest, ScalerMatchesWidthOrHeightInLogSpace) {
    auto* scaler = root->GetComponent<CanvasScaler>();
    struct Case {
        Vec2 screen;
        float match, factor;
    };
    // The last case tells a log blend from a linear one: the ratios to 720x1280 are 1 and 1.25,
    // whose geometric mean is 1.1180, where a plain average would give 1.125.
    for (Case c : {Case{{1080, 2400}, 0, 1.5f}, Case{{1536, 2048}, 1, 1.6f}, Case{{1440, 2560}, 0.5f, 2.0f},
                   Case{{720, 1600}, 0.5f, 1.0f * 1.1180340f}}) {
        scaler->setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler->ScaleFactorFor(c.screen), c.factor, 1e-4) << c.screen.x << "x" << c.screen.y;
    }
}

// A root canvas follows its scaler as it is switched off and on, and one added later.
TEST_F(LayoutTest, ARootCanvasRefitsWhenItsScalerComesOrGoes) {
    Canvas::SetScreenSizeOverride({1080, 2400});
    auto* scaler = root->GetComponent<CanvasScaler>();
    scaler->setMatchWidthOrHeight(1);  // the height: 1280 units tall
    // Matching the height scales by 2400 / 1280 = 1.875, leaving 1080 / 1.875 = 576 units of
    // width. Without a scaler the smaller ratio wins, here 1080 / 720 = 1.5, which gives 720x1600.
    const Vec2 byScaler{576, 1280}, byFit{720, 1600};
    UISystem::FlushLayout();
    EXPECT_EQ(RectTransform::Of(root)->size(), byScaler);
    scaler->setEnabled(false);
    UISystem::FlushLayout();
    EXPECT_EQ(RectTransform::Of(root)->size(), byFit);
    scaler->setEnabled(true);
    UISystem::FlushLayout();
    EXPECT_EQ(RectTransform::Of(root)->size(), byScaler);

    Node* other = Node::Create("Other");
    other->AddComponent<RectTransform>();
    other->AddComponent<Canvas>();
    UISystem::FlushLayout();
    EXPECT_EQ(RectTransform::Of(other)->size(), byFit);
    other->AddComponent<CanvasScaler>()->setMatchWidthOrHeight(1);
    UISystem::FlushLayout();
    EXPECT_EQ(RectTransform::Of(other)->size(), byScaler);
    Canvas::SetScreenSizeOverride({});
}

// The flush keeps the list of root canvases for an ancestry epoch: each change below makes a
// nested canvas a root (fitted to the screen at the next flush) or not (left at its own size).
TEST_F(LayoutTest, ACanvasIsFittedFromTheFlushAfterItBecomesARoot) {
    const Vec2 tall{1080, 2400}, wide{1536, 2048};
    // The fit by the smaller ratio again: 1.5 from the width on the tall screen, 1.6 from the
    // height on the wide one, hence 1536 / 1.6 = 960.
    const Vec2 tallFit{720, 1600}, wideFit{960, 1280}, own{300, 200};
    Canvas::SetScreenSizeOverride(tall);
    root->GetComponent<CanvasScaler>()->setEnabled(false);
    Node* holder = Node::Create("Holder", root);
    Node* inner = MakeRect("inner", {}, own, holder);
    auto* innerCanvas = inner->AddComponent<Canvas>();
    auto* rt = RectTransform::Of(inner);
    UISystem::FlushLayout();
    ASSERT_EQ(rt->sizeDelta(), own);
    // The steps build on each other, so their order matters. A canvas that stops being a root
    // keeps the size it was last fitted to, which is why the steps that nest it again also put its
    // own size back.
    const struct {
        const char* change;
        std::function<void()> apply;
        Vec2 size;
    } steps[] = {
        {"the outer canvas switched off", [&] { canvas->setEnabled(false); }, tallFit},
        {"the outer canvas on again", [&] { canvas->setEnabled(true); rt->setSizeDelta(own); }, own},
        {"moved out of the tree", [&] { holder->SetParent(nullptr); }, tallFit},
        {"world space on the field, another screen", [&] {
             // Written straight to the field, with no setter to announce it. A world-space canvas
             // is not fitted, so it still has the tall size although the screen is now wide; the
             // next step picks up the wide one.
             innerCanvas->renderMode = RenderMode::WorldSpace;
             Canvas::SetScreenSizeOverride(wide);
         }, tallFit},
        {"screen space again on the field", [&] { innerCanvas->renderMode = RenderMode::ScreenSpace; }, wideFit},
        {"moved back in", [&] { holder->SetParent(root); rt->setSizeDelta(own); }, own},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        UISystem::FlushLayout();
        EXPECT_EQ(rt->sizeDelta(), step.size);
    }
    Canvas::SetScreenSizeOverride({});
}

TEST_F(LayoutTest, ParentResizeReachesGrandchildrenAndMovingTheNodeMovesTheAnchoredPosition) {
    Node* a = MakeRect("a", {}, {400, 400}, root);
    Node* b = MakeRect("b", {}, {}, a);
    RectTransform::Of(b)->setAnchors({0, 0}, {1, 1});
    Node* c = MakeRect("c", {}, {-20, -20}, b);
    RectTransform::Of(c)->setAnchors({0, 0}, {1, 1});
    // The negative size delta insets the stretched rect: 400 - 20 = 380. After the resize two
    // levels up it is 200 - 20 by 100 - 20.
    EXPECT_EQ(RectTransform::Of(c)->size(), (Vec2{380, 380}));
    RectTransform::Of(a)->setSizeDelta({200, 100});
    UISystem::FlushLayout();
    EXPECT_EQ(RectTransform::Of(c)->size(), (Vec2{180, 80}));
    // Parking a view by its local position (as the view manager does) moves its anchor point.
    a->setLocalPosition({9999, 0, 0});
    EXPECT_EQ(RectTransform::Of(a)->anchoredPosition(), (Vec2{9999, 0}));
    // A resize makes the flush place the node again, so the parked position survives only if the
    // move above reached the anchored position.
    RectTransform::Of(a)->setSizeDelta({300, 100});
    UISystem::FlushLayout();
    EXPECT_FLOAT_EQ(a->localPosition().x, 9999);
}

TEST_F(LayoutTest, AnUnchangedTreeIsNotRecomputed) {
    Node* a = MakeRect("a", {}, {400, 400}, root);
    for (int i = 0; i < 20; ++i) Box("row" + std::to_string(i), {0, i * 10.0f}, {100, 10}, a);
    UISystem::FlushLayout();
    // Both counters are read after a flush, so the work of building the tree is not counted. The
    // epoch is shared by the nodes, the rect version belongs to one row.
    uint64_t v = RectTransform::Of(a->child(5))->rectVersion();
    uint64_t epoch = Node::transformEpoch();
    testenv::Step(3);
    EXPECT_EQ(Node::transformEpoch(), epoch);  // no node was moved by the layout
    EXPECT_EQ(RectTransform::Of(a->child(5))->rectVersion(), v);
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndFitsItsContent) {
    Node* content = MakeRect("content", {}, {300, 10}, root, {0.5f, 1});
    RectTransform::Of(content)->setPivot({0.5f, 1});
    auto* g = content->AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom: the rows get 300 - 10 - 10 = 280 units of width, with 5 above the
    // first and 15 below the last.
    g->padding = {10, 10, 5, 15};
    g->spacing = 4;
    g->controlChildWidth = g->forceExpandWidth = true;
    g->fitToContent = true;
    for (int i = 0; i < 3; ++i) Box("row" + std::to_string(i), {}, {50, 40.0f + i * 10}, content);
    // Overrides the row's own height of 50; the other rows keep their 40 and 60.
    content->child(1)->AddComponent<LayoutElement>()->preferredHeight = 70;
    UISystem::FlushLayout();
    EXPECT_FLOAT_EQ(RectTransform::Of(content)->size().y, 5 + 40 + 4 + 70 + 4 + 60 + 15);
    float top = RectTransform::Of(content)->rect().yMax();
    struct Row {
        float top, height;
    };
    // Distances down from the content's top edge: 5, then 5 + 40 + 4 = 49, then 49 + 70 + 4 = 123.
    Row rows[] = {{5, 40}, {49, 70}, {123, 60}};
    for (int i = 0; i < 3; ++i) {
        auto* rt = RectTransform::Of(content->child(i));
        Rect r = rt->rect();
        EXPECT_FLOAT_EQ(content->child(i)->localPosition().y + r.yMax(), top - rows[i].top) << i;
        EXPECT_FLOAT_EQ(r.h, rows[i].height) << i;
        EXPECT_FLOAT_EQ(r.w, 280) << i;
    }
    // Hiding a row closes the gap.
    content->child(1)->SetActive(false);
    UISystem::FlushLayout();
    EXPECT_FLOAT_EQ(RectTransform::Of(content)->size().y, 5 + 40 + 4 + 60 + 15);
}

TEST_F(LayoutTest, ScreenPointsConvertToRectLocalThroughTheCamera) {
    Node* a = MakeRect("a", {100, -200}, {200, 100}, root);
    a->setLocalScale(2.0f);
    auto* rt = RectTransform::Of(a);
    Vec2 local;
    // Default output: 720x1280 pixels, the design area itself (y flipped).
    Vec2 screen = Screen::DesignToScreen({360 + 100, 640 - 200});
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*rt, screen, nullptr, local));
    EXPECT_NEAR(local.x, 0, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // The scale of 2 turns the local corner (100, 50) into an offset of (200, 100) from the centre
    // at (460, 440).
    Vec2 corner = LocalToScreenPoint(*rt, {100, 50}, nullptr);
    EXPECT_NEAR(corner.x, 460 + 200, 1e-3);
    EXPECT_NEAR(corner.y, 1280 - (440 + 100), 1e-3);
    // Screen y runs down, so subtracting (1, -1) steps left and down into the rect, and adding it
    // steps out past the corner.
    EXPECT_TRUE(RectangleContainsScreenPoint(*rt, corner - Vec2{1, -1}, nullptr));
    EXPECT_FALSE(RectangleContainsScreenPoint(*rt, corner + Vec2{1, -1}, nullptr));
    // A world camera: a UI camera standing for the design area gives the same answer.
    Node* camNode = Node::Create("Camera");
    camNode->setLocalPosition({360, 640, 0});
    auto* cam = camNode->AddComponent<Camera>();
    // Half the view's height: centred on (360, 640), the camera sees 1280 units from bottom to
    // top, the same area the null camera stands for.
    cam->orthographicSize = 640;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*rt, screen, cam, local));
    EXPECT_NEAR(local.x, 0, 1e-3);
}

}  // namespace
