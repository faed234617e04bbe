#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ZLog.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Template.h"
#include "engine/ui/UiInput.h"
#include "tests/ui_toolkit/UiFixture.h"
#include "ui/ScrollRectNode.h"
#include "ui/ScrollRectView.h"

using eng::Vec2;
namespace ui = eng::ui;

namespace {

// A list item that remembers what it was asked to show.
class TestListNode : public ScrollRectNode {
public:
    void ShowIndex(int index) override {
        shown = index;
        ++calls;
    }
    int shown = -1;
    int calls = 0;
};

class ScrollRectViewTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        testenv::BootProcessCtrl();
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
        ui::ComponentRegistry::Register<TestListNode>("TestListNode");
    }

    // A node template of the size; without the list component when `shows` is off.
    ui::TemplateRef Template(Vec2 size, bool shows = true) {
        const std::string json = std::string(R"({"name": "ROW", "size": [)") + std::to_string(size.x) + ", " +
                                 std::to_string(size.y) + "], \"image\": {}" + (shows ? R"(, "comps": [{"type": "TestListNode"}]})" : "}");
        ui::Templates::LoadResult r = ui::Templates::LoadText("ROW", json);
        EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0]);
        templates.push_back(r.tpl);
        return r.tpl ? ui::TemplateRef(r.tpl, &r.tpl->root()) : ui::TemplateRef();
    }

    ScrollRectView* List(Vec2 view, Vec2 node, int perLine, bool horizontal, bool reuse, Vec2 space = {10, 10}) {
        eng::Node* n = MakeRect("list", {}, view);
        auto* list = n->AddComponent<ScrollRectView>();
        list->NodeTemplate = Template(node);
        list->LineMaxCnt = perLine;
        list->Direction = horizontal;
        list->ReUseNode = reuse;
        list->Space = space;
        return list;
    }

    static Vec2 Pos(ui::RectTransform* rt) { return rt ? rt->anchoredPosition() : Vec2{-1e9f, -1e9f}; }
    static std::set<int> Shown(const ScrollRectView* list) {
        std::set<int> out;
        for (const auto& r : list->NodeRecords())
            if (r.inUse) {
                EXPECT_TRUE(r.rect->node()->activeSelf());
                out.insert(r.rect->node()->GetComponent<TestListNode>()->shown);
            } else {
                EXPECT_FALSE(r.rect->node()->activeSelf());
            }
        return out;
    }

    std::vector<std::shared_ptr<const ui::Template>> templates;
};

TEST_F(ScrollRectViewTest, LaysOutGridsInLinesOfLineMaxCntInBothDirections) {
    struct Case {
        const char* what;
        int n, perLine;
        bool horizontal;
        Vec2 view, node;
        Vec2 content;      // its size
        int index;         // a node to check
        int column, row;   // where it lies
    };
    const Case cases[] = {
        // One item: one line, the content no smaller than the view, the node top left.
        {"n 1, vertical", 1, 3, false, {300, 400}, {80, 60}, {300, 400}, 0, 0, 0},
        {"n 1, horizontal", 1, 3, true, {100, 100}, {80, 60}, {100, 10 * 4 + 60 * 3}, 0, 0, 0},
        {"n 7, vertical", 7, 3, false, {300, 100}, {80, 60}, {300, 10 * 4 + 60 * 3}, 6, 0, 2},
        {"n 7, horizontal", 7, 3, true, {100, 150}, {80, 60}, {10 * 4 + 80 * 3, 10 * 4 + 60 * 3}, 6, 2, 0},
        // Non-square nodes across: width from the columns, height from the rows.
        {"non-square, horizontal", 10, 2, true, {300, 100}, {120, 50}, {120 * 5 + 10 * 6, 50 * 2 + 10 * 3}, 7, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollRectView* list = List(c.view, c.node, c.perLine, c.horizontal, false);
        list->Init(c.n);
        ASSERT_NE(list->Content(), nullptr);
        EXPECT_EQ(list->Mask()->node()->name(), "mask");
        EXPECT_EQ(list->Content()->node()->name(), "content");
        EXPECT_EQ(list->Mask()->sizeDelta(), c.view);
        EXPECT_EQ(list->Content()->sizeDelta(), c.content);
        EXPECT_EQ(list->Scroll()->horizontal, c.horizontal);
        EXPECT_EQ(list->Scroll()->vertical, !c.horizontal);
        EXPECT_EQ(list->Scroll()->movementType, ui::ScrollRect::MovementType::Clamped);
        EXPECT_EQ(list->GetAllNodes().size(), static_cast<size_t>(c.n));
        const Vec2 expect{10 + c.column * (c.node.x + 10) + c.node.x / 2 - c.content.x / 2,
                          -10 - c.row * (c.node.y + 10) - c.node.y / 2 + c.content.y / 2};
        EXPECT_EQ(Pos(list->NodeAt(c.index)), expect);
        EXPECT_EQ(list->NodeAt(c.index)->node()->GetComponent<TestListNode>()->shown, c.index);
        // The first items come into view, and then the spring is back.
        testenv::Step(1);
        EXPECT_EQ(list->Scroll()->movementType, ui::ScrollRect::MovementType::Clamped);
        testenv::Step(1);
        EXPECT_EQ(list->Scroll()->movementType, ui::ScrollRect::MovementType::Elastic);
        const Vec2 p = list->Content()->anchoredPosition();
        if (c.horizontal) {
            EXPECT_FLOAT_EQ(p.x - c.content.x / 2, -c.view.x / 2);  // the left edges meet
        } else {
            EXPECT_FLOAT_EQ(p.y + c.content.y / 2, c.view.y / 2);   // the top edges meet
        }
        eng::Node::Destroy(list->node());
        testenv::Step();
    }
}

TEST_F(ScrollRectViewTest, BadSettingsAreLoggedAndLeaveTheLayoutAsItWas) {
    struct Case {
        const char* what;
        int lineMaxCnt;
        bool noTemplate, templateWithoutNode;
        int n;
        const char* error;
        bool built;  // mask and content made
    };
    const Case cases[] = {
        {"n 0", 1, false, false, 0, "ScrollRectView._initComponent failed, n至少为1", true},
        {"LineMaxCnt 0", 0, false, false, 3, "ScrollRectView._initComponent failed, LineMaxCnt 不能小于1", false},
        {"no template", 1, true, false, 3, "ScrollRectView._initComponent failed, 参数不全", false},
        {"template without a list node", 1, false, true, 3, "ScrollRectView._initComponent failed, 参数不全", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollRectView* list = List({300, 400}, {80, 60}, c.lineMaxCnt, false, true);
        if (c.noTemplate) list->NodeTemplate = {};
        if (c.templateWithoutNode) list->NodeTemplate = Template({80, 60}, false);
        testenv::LogCapture log;
        list->Init(c.n);
        EXPECT_EQ(log.Count(c.error), 1);
        EXPECT_EQ(list->Content() != nullptr, c.built);
        EXPECT_TRUE(list->NodeRecords().empty());
        EXPECT_EQ(list->ItemCount(), 0);
        eng::Node::Destroy(list->node());
    }
    // A failed init after a good one keeps the good one's layout.
    ScrollRectView* list = List({300, 100}, {80, 60}, 3, false, false);
    list->Init(7);
    const Vec2 size = list->Content()->sizeDelta();
    testenv::LogCapture log;
    list->Init(0);
    EXPECT_EQ(list->ItemCount(), 7);
    EXPECT_EQ(list->Content()->sizeDelta(), size);
    EXPECT_EQ(list->GetAllNodes().size(), 7u);
    // A reusing list cannot tell its whole list.
    list->ReUseNode = true;
    EXPECT_TRUE(list->GetAllNodes().empty());
    EXPECT_EQ(log.Count("ReUseNode is checked for ScrollRectView, GetAllNodes may not return all correct node"), 1);
}

TEST_F(ScrollRectViewTest, AReusingListHoldsOnlyTheNodesWithinHalfANodeOfTheView) {
    // Rows of 100 in a view of 400: a row has a node while its centre is within 250 of the
    // view's centre.
    ScrollRectView* list = List({300, 400}, {300, 100}, 1, false, true, {0, 0});
    list->Init(5000);
    testenv::Step(2);
    const float top = list->Content()->anchoredPosition().y;  // the first row at the top
    struct Case {
        float scrolled;
        std::set<int> rows;
    };
    const Case cases[] = {
        {0, {0, 1, 2, 3, 4}},             // row 4's centre right on the band's edge
        {50, {0, 1, 2, 3, 4}},
        {100, {0, 1, 2, 3, 4, 5}},        // rows 0 and 5 on both edges
        {101, {1, 2, 3, 4, 5}},
        {249050, {2490, 2491, 2492, 2493, 2494}},
        {0, {0, 1, 2, 3, 4}},             // and back
    };
    size_t most = 0;
    float prev = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrolled);
        const int before = list->RefreshCount();
        list->Scroll()->SetContentAnchoredPosition({0, top + c.scrolled});
        testenv::Step();
        EXPECT_EQ(list->RefreshCount(), before + (c.scrolled != prev ? 1 : 0));  // placed once per move
        prev = c.scrolled;
        EXPECT_EQ(Shown(list), c.rows);
        for (int row : c.rows) EXPECT_FLOAT_EQ(Pos(list->NodeAt(row)).y, 250000 - 50 - 100.0f * row);
        most = std::max(most, list->NodeRecords().size());
    }
    // Node records are kept, never more than the band held at once.
    EXPECT_EQ(most, 6u);
    EXPECT_EQ(list->NodeRecords().size(), 6u);
    // A still list places nothing again.
    const int still = list->RefreshCount();
    testenv::Step(5);
    EXPECT_EQ(list->RefreshCount(), still);
}

TEST_F(ScrollRectViewTest, ADragOnANodeScrollsTheList) {
    ScrollRectView* list = List({300, 400}, {300, 100}, 1, false, true, {0, 0});
    list->Init(50);
    testenv::Step(2);
    const float y = list->Content()->anchoredPosition().y;
    ui::RectTransform* row = list->NodeAt(1);
    ASSERT_NE(row, nullptr);
    ui::DragPoints(Design(row->node()), Design(row->node()) + Vec2{0, 150}, 6);
    testenv::Step();
    EXPECT_GT(list->Content()->anchoredPosition().y, y + 100);
    EXPECT_EQ(list->NodeAt(0), nullptr);  // scrolled out of the band
}

}  // namespace
