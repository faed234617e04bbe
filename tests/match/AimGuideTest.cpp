#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BubbleCellView.h"
#include "core/ExtensionUtil.h"
#include "core/GameUtil.h"
#include "core/ResRef.h"
#include "core/SortingLayers.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "match/AimGuide.h"
#include "match/BoosterPreview.h"
#include "match/HintBubble.h"
#include "tests/match/ShooterTestKit.h"

using namespace shootertest;

namespace {

class AimGuideTest : public ShooterTest {
protected:
    ShootManager& Shooter() { return ShootManager::Instance(); }
    template <class T>
    static std::vector<T*> Shown(const std::vector<eng::Ref<T>>& parts) {
        std::vector<T*> out;
        for (const auto& p : parts)
            if (p && p->node()->activeSelf()) out.push_back(p.get());
        return out;
    }
    static std::vector<HintBubble*> ShownMarkers() {
        std::vector<HintBubble*> out;
        for (const auto& m : BoosterPreview::Instance().Markers())
            if (m->IsShown()) out.push_back(m.get());
        return out;
    }
    static bool MarksCell(const BubbleCell* cell) {
        const eng::Vec2 p = cell->GetPosition();
        for (HintBubble* m : ShownMarkers())
            if (eng::Vec2::Distance(m->GetLocalPos().xy(), p) < 1e-4f) return true;
        return false;
    }
    static eng::Vec2 Point(const AimLine* line, int i) {
        return const_cast<AimLine*>(line)->Lines().front()->positions[i].xy();
    }
};

LevelData ThreeRows() {
    return boardtest::MakeLevel(11, true, {"RRRRRRRRRRR", "YYYYYYYYYY", "BBBBBBBBBBB", "", "", "", "", "", "", "", ""});
}

TEST_F(AimGuideTest, TheWallsStandWhereTheWallTablePutsThem) {
    Play(boardtest::EmptyLevel(11, 4, true));
    const float w = 11 * kCell;
    struct Row {
        WallSide side;
        const char* name;
        eng::Vec2 pos, size;
        float rotation;
    };
    for (Row r : {Row{WallSide::Left, "left", {-w / 2 + 0.19625f, -100}, {0.3925f, 200}, 0},
                  Row{WallSide::Right, "right", {w / 2 - 0.19625f, -100}, {0.3925f, 200}, 0},
                  Row{WallSide::Top, "top", {0, -0.19625f}, {0.3925f, w - 0.785f}, -90}}) {
        SCOPED_TRACE(r.name);
        eng::Node* wall = MatchWalls::Instance().Get(r.side);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->name(), r.name);
        EXPECT_EQ(wall->parent(), SceneRoots::Instance().GetWallRoot());
        EXPECT_NEAR(wall->localPosition().x, r.pos.x, 1e-5f);
        EXPECT_NEAR(wall->localPosition().y, r.pos.y, 1e-5f);
        EXPECT_EQ(wall->localRotationZ(), r.rotation);
        auto* box = wall->GetComponent<eng::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->size().x, r.size.x, 1e-5f);
        EXPECT_NEAR(box->size().y, r.size.y, 1e-5f);
        EXPECT_TRUE(wall->CompareTag("Wall"));
        EXPECT_EQ(wall->layer(), SortingLayers::GetGame());
        // The side walls' backdrops lie outside the board.
        eng::Node* bg = wall->childCount() ? wall->child(0) : nullptr;
        if (r.side == WallSide::Top) {
            EXPECT_EQ(bg, nullptr);
        } else {
            ASSERT_NE(bg, nullptr);
            EXPECT_NEAR(bg->localPosition().x, (r.side == WallSide::Left ? -1 : 1) * (0.3925f * 0.5f + 5), 1e-5f);
            EXPECT_EQ(bg->localScale().y, 200);
        }
    }
}

TEST_F(AimGuideTest, WallsSurviveARestartAndFollowAWiderBoard) {
    Play(boardtest::EmptyLevel(11, 4, true));
    eng::Node* left = MatchWalls::Instance().Get(WallSide::Left);
    MatchLogic::Instance().ClearMatch(false);
    Build(boardtest::EmptyLevel(11, 4, true));
    EXPECT_EQ(MatchWalls::Instance().Get(WallSide::Left), left);

    // The next level is wider: the same walls move out.
    MatchLogic::Instance().ClearMatch(false);
    Build(boardtest::EmptyLevel(13, 4, true));
    EXPECT_EQ(MatchWalls::Instance().Get(WallSide::Left), left);
    EXPECT_NEAR(left->localPosition().x, -13 * kCell / 2 + 0.19625f, 1e-5f);
    EXPECT_NEAR(MatchWalls::Instance().Get(WallSide::Top)->GetComponent<eng::BoxCollider>()->size().y, 12 * kCell, 1e-4f);

    MatchLogic::Instance().ClearMatch(true);
    EXPECT_EQ(MatchWalls::Instance().Get(WallSide::Left), nullptr);
    SceneRoots::CreateOrigin();
    Build(boardtest::EmptyLevel(11, 4, true));
    EXPECT_NE(MatchWalls::Instance().Get(WallSide::Left), nullptr);
    EXPECT_NE(MatchWalls::Instance().Get(WallSide::Left), left);
}

// The guide in the loaded bubble's colour: one line per segment through the path's points, a
// mark at the launch point and every bounce, the landing hint in the colour on the target cell.
TEST_F(AimGuideTest, TheGuideDrawsThePathInTheLoadedColour) {
    Play(ThreeRows());
    Shooter().AimAt(Launch() + eng::Vec2{-3, 2.2f});
    const ShotTarget& t = Target();
    ASSERT_EQ(t.DisplayPath.size(), 3u);
    auto lines = Shown(Shooter().AimLines(BubbleColor::Red));
    auto dots = Shown(Shooter().AimDots(BubbleColor::Red));
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(dots.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Point(lines[i], 0), t.DisplayPath[i]);
        EXPECT_EQ(Point(lines[i], 1), t.DisplayPath[i + 1]);
        EXPECT_EQ(dots[i]->node()->localPosition().xy(), t.DisplayPath[i]);
    }
    ASSERT_NE(t.TargetCell, nullptr);
    ASSERT_EQ(ShownMarkers().size(), 1u);
    EXPECT_TRUE(MarksCell(t.TargetCell));
    EXPECT_EQ(ShownMarkers()[0]->GetColor(), BubbleColor::Red);

    // Another colour takes over; the longest path drawn so far sets how many objects exist.
    LoadColor(BubbleColor::Blue);
    Shooter().AimAt(Launch() + eng::Vec2{0.2f, 3});
    EXPECT_TRUE(Shown(Shooter().AimLines(BubbleColor::Red)).empty());
    EXPECT_TRUE(Shown(Shooter().AimDots(BubbleColor::Red)).empty());
    EXPECT_EQ(Shown(Shooter().AimLines(BubbleColor::Blue)).size(), 1u);
    EXPECT_EQ(Shooter().AimLines(BubbleColor::Red).size(), 2u);
    EXPECT_EQ(ShownMarkers()[0]->GetColor(), BubbleColor::Blue);

    Shooter().HideAim();
    EXPECT_TRUE(Shown(Shooter().AimLines(BubbleColor::Blue)).empty());
    EXPECT_TRUE(ShownMarkers().empty());
    // The objects are the match's until the shooter stops.
    Shooter().StopUpdate();
    testenv::Step(1);
    EXPECT_TRUE(Shooter().AimLines(BubbleColor::Blue).empty());
    EXPECT_EQ(SceneRoots::Instance().GetAimLineRoot()->childCount(), 0u);
}

TEST_F(AimGuideTest, TheGuideLinesAreRowsOfDots) {
    Play(ThreeRows());
    Shooter().AimAt(Launch() + eng::Vec2{0.2f, 3});
    AimLine* line = Shown(Shooter().AimLines(BubbleColor::Red)).at(0);
    eng::LineRenderer* dots = line->node()->Find("dots")->GetComponent<eng::LineRenderer>();
    ASSERT_GT(dots->dotSpacing, 0);
    eng::Mesh mesh;
    dots->BuildMesh(mesh, 0);
    const float length = eng::Vec2::Distance(dots->positions[0].xy(), dots->positions[1].xy());
    EXPECT_EQ(mesh.vertices.size(), 4u * (static_cast<size_t>(length / dots->dotSpacing) + 1));
    // Scrolling moves every dot along the line; none leaves it.
    eng::Mesh later;
    dots->BuildMesh(later, 0.1);
    const eng::Vec2 a = dots->positions[0].xy(), b = dots->positions[1].xy();
    const eng::Vec2 first = (later.vertices[0].pos + later.vertices[2].pos) * 0.5f;
    EXPECT_NEAR(eng::Vec2::Distance(first, a), dots->dotScroll * 0.1f, 1e-3f);
    EXPECT_NEAR(GameUtil::PointLineDistance(a, b, first), 0, 1e-4f);
}

// A bomb aimed at the last row first grows the board by two rows, so that both rings exist; a
// later, smaller preview hides the markers it no longer needs.
TEST_F(AimGuideTest, ABombPreviewCoversTwoRingsAndGrowsTheBoard) {
    BubbleGrid* grid = Play(boardtest::MakeLevel(11, true, {"RRRRRRRRRRR", "YYYYYYYYYY", "BBBBBBBBBBB"}));
    BoosterPreview& preview = BoosterPreview::Instance();
    preview.ShowBoosterPreview(MatchPropKind::Bomb, BubbleColor::None, Cell(5, 2), Cell(5, 2));
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(ShownMarkers().size(), 19u);
    for (auto [c, r] : std::initializer_list<std::pair<int, int>>{{5, 2}, {3, 2}, {7, 2}, {4, 0}, {6, 4}, {5, 4}})
        EXPECT_TRUE(MarksCell(Cell(c, r))) << c << "," << r;
    EXPECT_EQ(ShownMarkers()[0]->GetColor(), BubbleColor::None);

    preview.ShowBoosterPreview(MatchPropKind::None, BubbleColor::Green, Cell(4, 3), Cell(5, 2));
    EXPECT_EQ(preview.Markers().size(), 19u);
    ASSERT_EQ(ShownMarkers().size(), 1u);
    EXPECT_TRUE(MarksCell(Cell(4, 3)));

    preview.ShowBoosterPreview(MatchPropKind::Horizon, BubbleColor::None, Cell(4, 3), Cell(5, 1));
    EXPECT_EQ(ShownMarkers().size(), 10u);  // row 1 is a short row
    EXPECT_TRUE(MarksCell(Cell(0, 1)) && MarksCell(Cell(9, 1)));

    // The rocket: the occupied cells within 0.7065 of its line; straight up the middle that is
    // the middle column and its neighbours in the short row.
    preview.ShowRocketPreview({0, -8}, {0, 0});
    EXPECT_EQ(ShownMarkers().size(), 4u);
    EXPECT_TRUE(MarksCell(Cell(5, 0)) && MarksCell(Cell(4, 1)) && MarksCell(Cell(5, 1)) && MarksCell(Cell(5, 2)));

    preview.HidePreview();
    EXPECT_TRUE(ShownMarkers().empty());
}

// Loaded boosters draw the guide in the no-colour look with their previews; the rocket draws one
// line to its first contact, no marks, and its preview along the aim.
TEST_F(AimGuideTest, LoadedBoostersShowTheirPreviews) {
    Play(ThreeRows());
    WaitQueue();  // no booster loads while the queue fills
    Shooter().UseProp(MatchPropKind::Bomb, true, false);
    Shooter().AimAt(Launch() + eng::Vec2{0.2f, 3});
    EXPECT_EQ(ShownMarkers().size(), 19u);
    EXPECT_EQ(Shown(Shooter().AimLines(BubbleColor::None)).size(), 1u);
    EXPECT_TRUE(Shown(Shooter().AimLines(BubbleColor::Red)).empty());

    Shooter().UseProp(MatchPropKind::Rocket, true, false);
    Shooter().AimAt(Launch() + eng::Vec2{-3, 2.2f});
    ASSERT_EQ(Target().DisplayPath.size(), 3u);
    auto lines = Shown(Shooter().AimLines(BubbleColor::None));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Point(lines[0], 1), Target().DisplayPath[1]);
    EXPECT_TRUE(Shown(Shooter().AimDots(BubbleColor::None)).empty());
    // It flies straight at the touch, which here leaves the board at its side: nothing to mark.
    EXPECT_TRUE(ShownMarkers().empty());
    Shooter().AimAt(Launch() + eng::Vec2{0, 3});
    EXPECT_TRUE(MarksCell(Cell(5, 2)) && MarksCell(Cell(5, 0)));
}

// The advisor's debug view: a cell in clusters 1 and 2 shows both numbers on one marker, and a
// bubble only where a chosen cluster lies.
TEST_F(AimGuideTest, TheDebugViewNumbersSharedCellsOnOneMarker) {
    Play(ThreeRows());
    const BoosterPreview::Cluster one{Cell(0, 0), Cell(1, 0)}, two{Cell(1, 0), Cell(2, 0)};
    BoosterPreview::Instance().ShowHintBubbles({&one, &two}, {&two});
    const auto& markers = BoosterPreview::Instance().Markers();
    ASSERT_EQ(markers.size(), 4u);
    auto text = [&](size_t i) { return markers[i]->GetNumText() ? markers[i]->GetNumText()->text.value() : std::string(); };
    EXPECT_EQ(text(0), "1");
    EXPECT_EQ(text(1), "1\n2");
    EXPECT_EQ(text(2), "");
    EXPECT_EQ(text(3), "2");
    std::vector<bool> bubbles;
    for (const auto& m : markers) bubbles.push_back(m->GetSprite()->enabled());
    EXPECT_EQ(bubbles, (std::vector<bool>{false, false, true, true}));
}

TEST_F(AimGuideTest, AHintBubbleKeepsItsColourNumbersAndLooks) {
    Play(ThreeRows());
    std::unique_ptr<HintBubble> hint = HintBubble::Create();
    ASSERT_NE(hint->GetSprite(), nullptr);
    EXPECT_EQ(hint->GetColor(), BubbleColor::Red);
    EXPECT_FALSE(hint->IsShown());
    hint->SetColor(BubbleColor::Cyan);
    EXPECT_EQ(hint->GetSprite()->sprite, ResRef::GetSprite(SpriteName::KTV_ITEM_HINT_CYAN));
    // The same colour again does nothing, even when the sprite was changed elsewhere.
    hint->GetSprite()->sprite = nullptr;
    hint->SetColor(BubbleColor::Cyan);
    EXPECT_EQ(hint->GetSprite()->sprite, nullptr);

    hint->Show(true, 1, 2);
    for (int n : {4, 5, 6}) hint->AddNum(n);
    EXPECT_EQ(hint->GetNumText()->text, "4\n5\n6");
    hint->SetBubbleVisible(false);
    hint->Show(false, 0, 0);
    EXPECT_TRUE(hint->GetSprite()->enabled());
    hint->Show(true, 1, 2);
    EXPECT_FALSE(hint->GetNumText()->node()->activeSelf());
    EXPECT_EQ(hint->GetNumText()->text, "");
}

}  // namespace
