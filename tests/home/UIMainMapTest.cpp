// The home map in the booted game: where a scroll to a level stops, which sections and nodes
// exist at the edges of the window and how their objects are reused, the portrait's place, and
// the map following a drag and the wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include "core/ConfigMgr.h"
#include "core/GameUtil.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Template.h"
#include "engine/ui/UiInput.h"
#include "tests/home/HomeTestKit.h"

namespace {

using hometest::HomeTest;
using B = UIMainViewBinding;

class UIMainMapTest : public HomeTest {
protected:
    float Top() const { return std::min(0.0f, -(view->Map().Height() - view->ViewportHeight())); }
    eng::Vec2 Centre(UILevelNodeInfo* node) const { return eng::ui::NodeCenter(node->node()); }
    void Wheel(float notches, eng::Vec2 at = {360, 640}) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::Wheel;
        e.position = at;
        e.wheel = notches;
        eng::Input::Push(e);
    }
};

TEST_F(UIMainMapTest, AScrollToALevelStopsAtBothEndsOfTheStrip) {
    const int count = ConfigMgr::Instance().GetLevelCount();
    // Low levels would go below the bottom, the last past the top (unless the level count ends a
    // section: a section without levels then follows, and the last may stay below the top); a
    // level without a record counts as standing at the bottom.
    const LevelMap::Node* last = view->Map().FindNode(count);
    ASSERT_NE(last, nullptr);
    const float lastTarget = std::clamp(UIViewRoot::DesignHeight * 0.4f - last->y, Top(), 0.0f);
    if (view->Map().LevelsInLastSection() > 0) {
        EXPECT_FLOAT_EQ(lastTarget, Top());
    }
    EXPECT_FLOAT_EQ(view->_scrollTarget(1, 0.4f), 0);
    EXPECT_FLOAT_EQ(view->_scrollTarget(count, 0.4f), lastTarget);
    EXPECT_FLOAT_EQ(view->_scrollTarget(100000, 0.4f), 0);
    // In between the level sits at four tenths of the screen.
    const LevelMap::Node* mid = view->Map().FindNode(count / 2);
    ASSERT_NE(mid, nullptr);
    const float target = view->_scrollTarget(count / 2, 0.4f);
    ASSERT_LT(target, 0);
    ASSERT_GT(target, Top());
    EXPECT_FLOAT_EQ(target + mid->y, UIViewRoot::DesignHeight * 0.4f);

    view->LocateLevel(count);
    testenv::Step(2);
    EXPECT_FLOAT_EQ(Offset(), lastTarget);
    view->LocateLevel(1);
    testenv::Step(2);
    EXPECT_FLOAT_EQ(Offset(), 0);
}

class UIMainMapLongTest : public UIMainMapTest {
protected:
    int IndexLevels() const override { return 200; }
};

TEST_F(UIMainMapLongTest, SectionsAndNodesExistOnlyInsideTheWindowAndReuseTheirObjects) {
    auto isActive = [&](const LevelMap::Section& s) {
        for (const MapSectionSlot& slot : view->ActiveSections())
            if (auto* rt = eng::ui::RectTransform::Of(slot.instance.get()); rt && rt->anchoredPosition().y == s.bottom)
                return true;
        return false;
    };
    // A section high up the strip: its bottom at 2000 above the visible bottom is out, at 1999 in;
    // its top at 100 below it is out, at 99 in.
    const LevelMap::Section s = view->Map()._sections[6];
    const struct {
        float offset;
        bool made;
    } edges[] = {{2000 - s.bottom, false}, {1999 - s.bottom, true}, {-100 - s.top, false}, {-99 - s.top, true}};
    for (const auto& e : edges) {
        ASSERT_LE(e.offset, 0);
        ASSERT_GE(e.offset, Top());
        PlaceStrip(e.offset);
        EXPECT_EQ(isActive(s), e.made) << e.offset;
        EXPECT_EQ(view->Map()._sections[6].spawned, e.made ? 1.0f : 0.0f);
    }
    // The same for a level node.
    const LevelMap::Node* n = view->Map().FindNode(60);
    ASSERT_NE(n, nullptr);
    for (const auto& e : {std::pair{2000 - n->y, false}, std::pair{1999 - n->y, true}, std::pair{-100 - n->y, false},
                          std::pair{-99 - n->y, true}}) {
        PlaceStrip(e.first);
        EXPECT_EQ(view->FindLevelNode(60) != nullptr, e.second) << e.first;
    }

    // A ride to the top and back: every made object stays inside the window and is one of a
    // few, reused for its own template.
    eng::Node* maps = Node(B::kLevelMapsRect);
    eng::Node* nodes = Node(B::kLevelNodesRect);
    size_t mostNodes = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (float y = 0; y >= Top(); y -= 250) {
            PlaceStrip(pass == 0 ? y : Top() - y);
            const float at = Offset();
            for (const MapSectionSlot& slot : view->ActiveSections()) {
                auto* rt = eng::ui::RectTransform::Of(slot.instance.get());
                ASSERT_NE(rt, nullptr);
                const float bottom = rt->anchoredPosition().y;
                EXPECT_LT(at + bottom, 2000);
                EXPECT_GT(at + bottom + rt->rect().h, -100);
                EXPECT_EQ(slot.instance->name(), view->MapPrefabs[static_cast<size_t>(slot.templateIndex)].name());
            }
            for (const auto& ref : view->ActiveNodes()) {
                UILevelNodeInfo* node = ref.get();
                ASSERT_NE(node, nullptr);
                const float y = eng::ui::RectTransform::Of(node->node())->anchoredPosition().y;
                EXPECT_GT(at + y, -100);
                EXPECT_LT(at + y, 2000);
                EXPECT_LE(node->GetLevel(), 200);
            }
            mostNodes = std::max(mostNodes, view->ActiveNodes().size());
        }
    // Two of each of the four templates at most, and no more nodes than ever stood at once.
    EXPECT_LE(maps->children().size(), 8u);
    EXPECT_LE(view->ActiveSections().size() + view->FreeSections().size(), 8u);
    EXPECT_EQ(nodes->children().size(), view->ActiveNodes().size());
    EXPECT_LE(view->ActiveNodes().size() + view->FreeNodeCount(), mostNodes + 2);
}

class UIMainMapShortTest : public UIMainMapTest {
protected:
    int IndexLevels() const override { return 95; }
};

TEST_F(UIMainMapShortTest, NoNodeStandsPastTheLastLevelAndThePortraitStopsThere) {
    ASSERT_NE(view->Map().FindNode(96), nullptr);
    PlaceStrip(Top(), 3);
    EXPECT_NE(view->FindLevelNode(95), nullptr);
    for (int level = 96; level <= 110; ++level) EXPECT_EQ(view->FindLevelNode(level), nullptr) << level;
    for (const auto& ref : view->ActiveNodes()) EXPECT_LE(ref->GetLevel(), 95);
    EXPECT_FLOAT_EQ(view->GetAvatarPos(120).y, view->GetAvatarPos(95).y);
    EXPECT_FLOAT_EQ(view->GetAvatarPos(120).x, view->GetAvatarPos(95).x);
}

TEST_F(UIMainMapTest, ThePortraitStandsHigherOnTheShownLevelWhenItIsABoxLevel) {
    struct Case {
        int level, shown;
        float offset;
    };
    // 12 is a box level: its chest is taller than a marker, while it is not behind the map.
    const Case cases[] = {{12, 12, 50}, {12, 11, 50}, {11, 11, 20}, {12, 13, 20}, {4, 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 100 + c.shown);
        ASSERT_TRUE(GameUtil::IsBoxLevel(12));
        PlayerDataMgr::Instance().ShownLevel = c.shown;
        const LevelMap::Node* r = view->Map().FindNode(c.level);
        ASSERT_NE(r, nullptr);
        const eng::Vec2 at = view->GetAvatarPos(c.level);
        EXPECT_FLOAT_EQ(at.x, r->x);
        EXPECT_FLOAT_EQ(at.y, r->y + c.offset + Offset());
    }
    // It follows the strip.
    PlayerDataMgr::Instance().ShownLevel = 12;
    PlaceStrip(-300, 2);
    auto* portrait = eng::ui::RectTransform::Of(Node(B::kPortraitRect));
    EXPECT_FLOAT_EQ(portrait->anchoredPosition().y, view->Map().FindNode(12)->y + 50 - 300);
}

TEST_F(UIMainMapTest, ADragThatStartsOnANodeScrollsTheMapAndGlidesOn) {
    UILevelNodeInfo* node = view->FindLevelNode(3);
    ASSERT_NE(node, nullptr);
    const eng::Vec2 from = Centre(node);
    ASSERT_FLOAT_EQ(Offset(), 0);
    eng::Input::InjectPress(from);
    testenv::Step(1);
    for (int i = 1; i <= 10; ++i) {
        eng::Input::InjectMove(from - eng::Vec2{0, 30.0f * i});
        testenv::Step(1);
    }
    eng::Input::InjectRelease(from - eng::Vec2{0, 300});
    testenv::Step(1);
    const float released = Offset();
    EXPECT_LT(released, -200);
    testenv::Step(10);
    // The map keeps its speed after the release, and the drag opened no level.
    EXPECT_LT(Offset(), released - 30);
    EXPECT_FALSE(Open(UIId::Level));
}

TEST_F(UIMainMapTest, ADragThatStartsOnAButtonScrollsTheMapToo) {
    eng::Node* button = Node(B::kStarRankBtn);
    ASSERT_TRUE(button && button->activeInHierarchy());
    const eng::Vec2 from = eng::ui::NodeCenter(button);
    eng::Input::InjectPress(from);
    testenv::Step(1);
    for (int i = 1; i <= 8; ++i) {
        eng::Input::InjectMove(from - eng::Vec2{0, 25.0f * i});
        testenv::Step(1);
    }
    eng::Input::InjectRelease(from - eng::Vec2{0, 200});
    testenv::Step(1);
    EXPECT_LT(Offset(), -120);
    EXPECT_FALSE(Open(UIId::StarRank));
}

TEST_F(UIMainMapTest, AWheelNotchGlidesASixthOfTheViewNeverPastAnEnd) {
    const float step = view->ViewportHeight() / 6;
    ASSERT_GT(step, 100);
    Wheel(1);
    testenv::Step(2);
    // Under way after a frame, not there yet.
    EXPECT_LT(Offset(), 0);
    EXPECT_GT(Offset(), -step + 1);
    testenv::Step(10);
    EXPECT_NEAR(Offset(), -step, 1.5f);
    // Quick notches add up.
    Wheel(1);
    testenv::Step(2);
    Wheel(1);
    testenv::Step(14);
    EXPECT_NEAR(Offset(), -3 * step, 1.5f);
    // Back down past the bottom: it stops at the bottom, over several frames.
    for (int i = 0; i < 5; ++i) Wheel(-1);
    testenv::Step(1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_LE(Offset(), 0.01f);
        testenv::Step(1);
    }
    EXPECT_NEAR(Offset(), 0, 0.5f);
    // And at the top.
    PlaceStrip(Top(), 2);
    Wheel(1);
    for (int i = 0; i < 20; ++i) {
        testenv::Step(1);
        EXPECT_GE(Offset(), Top() - 0.01f);
    }
}

TEST_F(UIMainMapTest, TheMapDataComesFromTheMarkersOfEachTemplate) {
    const std::filesystem::path folder = testenv::TempDir("maps");
    std::ofstream(folder / "FX_MAP_A.json") << R"({"name": "FX_MAP_A", "anchors": "bottom", "pivot": [0.5, 0], "size": [720, 903],
        "children": [{"name": "pos", "anchors": "stretch", "offsets": [0, 0, 0, 0], "children": [
          {"name": "p1", "anchors": [0.5, 0], "pos": [-40, 120], "size": [10, 10]},
          {"name": "p2", "anchors": [0.5, 0], "pos": [60, 400], "size": [10, 10]}]}]})";
    std::ofstream(folder / "FX_MAP_B.json") << R"({"name": "FX_MAP_B", "anchors": "bottom", "pivot": [0.5, 0], "size": [720, 503],
        "children": [{"name": "markers", "size": [10, 10]}]})";
    eng::ui::Templates::SetFolder(folder);
    eng::Settings::Set("ShowLogType", "4");
    testenv::LogCapture log;
    const UIMainView::MapData data = UIMainView::BuildMapData({eng::ui::TemplateRef("FX_MAP_A"), eng::ui::TemplateRef("FX_MAP_B")});
    EXPECT_EQ(data.heights, (std::vector<float>{900, 500}));
    EXPECT_EQ(data.nodes, (std::vector<int>{2, 0}));
    ASSERT_EQ(data.infos.size(), 2u);
    ASSERT_EQ(data.infos[0].Pos.size(), 2u);
    EXPECT_EQ(data.infos[0].Pos[1], (eng::Vec2{60, 400}));
    EXPECT_TRUE(data.infos[1].Pos.empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Map FX_MAP_B has no child named \"pos\""));
}

// The shipped home template is what its section templates give (build/mapdata keeps it so).
TEST_F(UIMainMapTest, TheShippedMapDataMatchesItsTemplates) {
    const UIMainView::MapData data = UIMainView::BuildMapData(view->MapPrefabs);
    EXPECT_EQ(data.heights, view->MapHeights);
    EXPECT_EQ(data.nodes, view->MapNodes);
    ASSERT_EQ(view->MapNodes.size(), 4u);
    for (int n : view->MapNodes) {
        EXPECT_GE(n, 10);
        EXPECT_LE(n, 20);
    }
}

}  // namespace
