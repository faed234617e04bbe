#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Masks.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiInput.h"
#include "tests/ui_toolkit/UiFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

class PointerEventsTest : public uitest::UiTest {
protected:
    Button* MakeButton(const std::string& name, Vec2 pos, Vec2 size, Node* parent = nullptr) {
        Node* n = Box(name, pos, size, parent);
        auto* b = n->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

TEST_F(PointerEventsTest, AClickReachesTheTopmostTargetOnly) {
    MakeButton("below", {0, 0}, {300, 300});
    MakeButton("above", {0, 0}, {100, 100});  // later sibling: drawn and hit above
    TapPoint(Design(root));
    testenv::Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"above"}));
    clicks.clear();
    TapPoint(Design(root) + Vec2{120, 0});  // only the big one there
    testenv::Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));
    clicks.clear();
    // A canvas sorted higher wins over later siblings.
    Node* front = MakeRect("front", {}, {720, 1280}, root);
    auto* c = front->AddComponent<Canvas>();
    c->setOverrideSorting(true);
    c->SetSortingLayer("UI3");
    MakeButton("popup", {0, 0}, {300, 300}, front);
    front->SetAsFirstSibling();
    TapPoint(Design(root));
    testenv::Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"popup"}));
}

TEST_F(PointerEventsTest, DisabledRaycasterBlockerAndGroupsDecideWhoGetsTaps) {
    MakeButton("board", {0, 0}, {600, 600});
    Node* view = MakeRect("view", {}, {720, 1280}, root);
    auto* c = view->AddComponent<Canvas>();
    c->setOverrideSorting(true);
    c->SetSortingLayer("UI5");
    auto* gr = view->AddComponent<GraphicRaycaster>();
    MakeButton("ok", {0, 0}, {200, 100}, view);
    Vec2 centre = Design(root);
    struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<std::string> expect;
    };
    Node* blocker = nullptr;
    std::vector<Case> cases = {
        {"open view", [] {}, {"ok"}},
        // A switched-off raycaster: its graphics are not there for taps, which fall through.
        {"raycaster off", [&] { gr->setEnabled(false); }, {"board"}},
        // A full-screen blocker on top swallows everything.
        {"blocker",
         [&] {
             gr->setEnabled(true);
             Node* top = MakeRect("top", {}, {10, 10}, root);
             auto* tc = top->AddComponent<Canvas>();
             tc->setOverrideSorting(true);
             tc->SetSortingLayer("Overlay");
             blocker = MakeRect("ui_block", {}, {10, 10}, top);
             blocker->AddComponent<InputBlocker>();
         },
         {}},
        // A canvas group that does not block raycasts lets taps through its subtree.
        {"group passes",
         [&] {
             blocker->SetActive(false);
             view->AddComponent<CanvasGroup>()->setBlocksRaycasts(false);
         },
         {"board"}},
        // A group that is not interactable keeps the button from clicking.
        {"group not interactable",
         [&] {
             auto* g = view->GetComponent<CanvasGroup>();
             g->setBlocksRaycasts(true);
             g->setInteractable(false);
         },
         {}},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.set();
        clicks.clear();
        TapPoint(centre);
        testenv::Step();
        EXPECT_EQ(clicks, k.expect);
        EXPECT_EQ(EventSystem::IsPointerOverUI(centre), true);
    }
    EXPECT_FALSE(EventSystem::IsPointerOverUI(centre + Vec2{0, 500}));
}

TEST_F(PointerEventsTest, ReleasingOutsideOrDisablingCancelsTheClick) {
    Button* b = MakeButton("b", {0, 0}, {100, 100});
    Vec2 c = Design(root);
    Input::InjectPress(c);
    testenv::Step();
    EXPECT_TRUE(b->isPressed());
    Input::InjectRelease(c + Vec2{200, 0});
    testenv::Step();
    EXPECT_FALSE(b->isPressed());
    EXPECT_TRUE(clicks.empty());
    b->setInteractable(false);
    TapPoint(c);
    testenv::Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(b->state(), Selectable::State::Disabled);
}

TEST_F(PointerEventsTest, TapByNodePathReachesTheButton) {
    MakeButton("ok", {100, 100}, {80, 40});
    EXPECT_TRUE(TapNode("UI/ok"));
    testenv::Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
    EXPECT_FALSE(TapNode("UI/missing"));
}

TEST_F(PointerEventsTest, InverseMaskPassesTapsInItsHoleAndBlocksElsewhere) {
    MakeButton("booster", {-200, 0}, {100, 100});
    MakeButton("other", {200, 0}, {100, 100});
    Node* overlay = MakeRect("reverse_mask_rect", {}, {}, root);
    RectTransform::Of(overlay)->setAnchors({0, 0}, {1, 1});
    overlay->AddComponent<InverseMask>();
    Node* hole = MakeRect("hole", {-200, 0}, {140, 140}, overlay);
    hole->AddComponent<MaskHole>()->setShape(MaskHole::Shape::Circle);
    Vec2 centre = Design(root);
    TapPoint(centre + Vec2{-200, 0});
    TapPoint(centre + Vec2{200, 0});
    // The box corner of a circular hole is still covered.
    TapPoint(centre + Vec2{-200 + 65, 65});
    testenv::Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"booster"}));
    // A hole that is itself a raycast target takes the tap.
    clicks.clear();
    hole->GetComponent<MaskHole>()->setRaycastTarget(true);
    auto* trigger = hole->AddComponent<EventTrigger>();
    int holeClicks = 0;
    trigger->trigger(EventTrigger::Type::PointerClick).AddListener([&](PointerEventData&) { ++holeClicks; });
    TapPoint(centre + Vec2{-200, 0});
    testenv::Step();
    EXPECT_EQ(holeClicks, 1);
    EXPECT_TRUE(clicks.empty());
}

// A list with buttons for rows: a drag scrolls and swallows the row's click; a tap clicks.
class ScrollListTest : public PointerEventsTest {
protected:
    void SetUp() override {
        PointerEventsTest::SetUp();
        view = Box("list", {}, {300, 400});
        auto* sr = view->AddComponent<ScrollRect>();
        sr->horizontal = false;
        content = MakeRect("content", {}, {300, 1000}, view, {0.5f, 1});
        RectTransform::Of(content)->setPivot({0.5f, 1});
        for (int i = 0; i < 10; ++i) MakeButton("row" + std::to_string(i), {0, -50.0f - i * 100}, {280, 90}, content);
        sr->content = RectTransform::Of(content);
        scroll = sr;
        testenv::Step();
    }
    float ContentY() { return RectTransform::Of(content)->anchoredPosition().y; }
    Node* view = nullptr;
    Node* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollListTest, ADragMovesTheContentAndSwallowsTheClick) {
    Vec2 row0 = Design(content->child(0));
    Input::InjectPress(row0);
    testenv::Step();
    for (int i = 1; i <= 6; ++i) {
        Input::InjectMove(row0 + Vec2{0, 25.0f * i});
        testenv::Step();
    }
    Input::InjectRelease(row0 + Vec2{0, 150});
    testenv::Step();
    EXPECT_TRUE(clicks.empty());
    // It follows the finger from where the drag began (past the threshold, the first move).
    EXPECT_GT(ContentY(), 125);
    // Inertia carries it on, then it slows to a stop.
    float released = ContentY();
    testenv::Step(5);
    EXPECT_GT(ContentY(), released);
    testenv::Step(300);
    EXPECT_EQ(scroll->velocity(), (Vec2{}));
    // A tap still clicks.
    scroll->StopMovement();
    TapPoint(Design(content->child(3)));
    testenv::Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"row3"}));
}

TEST_F(ScrollListTest, ElasticPullsBackPastTheEdgeAndClampedNeverLeaves) {
    for (auto mode : {ScrollRect::MovementType::Elastic, ScrollRect::MovementType::Clamped}) {
        SCOPED_TRACE(static_cast<int>(mode));
        scroll->movementType = mode;
        scroll->SetContentAnchoredPosition({0, 0});
        Vec2 p = Design(view);
        Input::InjectPress(p);
        testenv::Step();
        Input::InjectMove(p + Vec2{0, -30});
        Input::InjectMove(p + Vec2{0, -200});  // pulling the top of the list down
        testenv::Step();
        if (mode == ScrollRect::MovementType::Elastic) {
            EXPECT_LT(ContentY(), -20);
            EXPECT_GT(ContentY(), -200);  // with resistance
        } else {
            EXPECT_FLOAT_EQ(ContentY(), 0);
        }
        Input::InjectRelease(p + Vec2{0, -200});
        testenv::Step(90);
        EXPECT_NEAR(ContentY(), 0, 0.5);
    }
}

TEST_F(ScrollListTest, DragsForwardedFromAChildListenerScrollTheList) {
    // The row handles every pointer event itself (a listener) and hands drags to the list.
    Node* row = content->child(2);
    auto* t = row->AddComponent<EventTrigger>();
    t->trigger(EventTrigger::Type::BeginDrag).AddListener([this](PointerEventData& d) { scroll->OnBeginDrag(d); });
    t->trigger(EventTrigger::Type::Drag).AddListener([this](PointerEventData& d) { scroll->OnDrag(d); });
    t->trigger(EventTrigger::Type::EndDrag).AddListener([this](PointerEventData& d) { scroll->OnEndDrag(d); });
    DragPoints(Design(row), Design(row) + Vec2{0, 120}, 6);
    testenv::Step();
    EXPECT_NEAR(ContentY(), 100, 0.01);  // from the first move on, where the drag began
    scroll->setVerticalNormalizedPosition(0);  // the bottom in view
    EXPECT_NEAR(ContentY(), 600, 0.01);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
}

}  // namespace
