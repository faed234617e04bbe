/*
 * Checks the scene side of the board: the root nodes, the view and colliders of each cell, the
 * templates with their bindings, and finally the pixels of a rendered frame. Most tests turn rows
 * of colour letters, with '.' for an empty cell, into a grid through Build and then address cells
 * as (column, row). SceneRoots is a shared instance that keeps the nodes it has found, so a test
 * that resets the scene must call Clear before asking for roots again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/BoardTemplates.h"
#include "board/BubbleCellView.h"
#include "board/ItemPool.h"
#include "core/SortingLayers.h"
#include "editor/EditorTouchReceiver.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Binding.h"
#include "tests/board/BoardTestKit.h"
#include "tests/support/FrameCapture.h"

using boardtest::BoardTest;
using boardtest::EmptyLevel;
using boardtest::MakeLevel;

class SceneRootsTest : public BoardTest {};

TEST_F(SceneRootsTest, BoardRootsCarryNoOffset) {
    SceneRoots& roots = SceneRoots::Instance();
    eng::Node* origin = roots.GetOrigin();
    ASSERT_NE(origin, nullptr);
    const eng::Affine identity{};
    // The comparison uses no tolerance, so even a tiny offset, scale or rotation on a root fails
    // the test.
    auto isIdentity = [&](const eng::Affine& m) {
        return m.a == identity.a && m.b == identity.b && m.c == identity.c && m.d == identity.d && m.tx == 0 &&
               m.ty == 0;
    };
    EXPECT_TRUE(isIdentity(origin->worldMatrix()));
    for (eng::Node* root : {roots.GetGridRoot(), roots.GetItemRoot(), roots.GetParticleRoot(), roots.GetWallRoot()}) {
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->parent(), origin);
        EXPECT_TRUE(isIdentity(root->worldMatrix())) << root->name();
        // The affine matrix holds only a 2D offset, so the local position is compared as well to
        // catch a shift in depth.
        EXPECT_EQ(root->localPosition(), (eng::Vec3{0, 0, 0})) << root->name();
    }
    // Every named root exists; the camera is the scene's main camera.
    EXPECT_NE(roots.GetGhostBottomLineRoot(), nullptr);
    EXPECT_NE(roots.GetAimLineRoot(), nullptr);
    ASSERT_NE(roots.GetCamera(), nullptr);
    EXPECT_EQ(roots.GetCamera()->node(), roots.GetCameraTransform());
    EXPECT_EQ(eng::Camera::Main(), roots.GetCamera());
    ASSERT_NE(roots.GetEditorTouchReceiver(), nullptr);
    EXPECT_FALSE(roots.GetEditorTouchReceiver()->node()->activeSelf());

    // So a cell's position in the grid root is its item's position in the item root, and both
    // are world positions.
    BubbleGrid* g = Build(MakeLevel(5, true, {"RYBGP"}));
    // Column 3 of row 0 is the 'G' of the level string.
    BubbleCell* cell = g->GetCell(3, 0);
    EXPECT_EQ(cell->GetItem()->GetView()->position().xy(), cell->GetView()->node()->position().xy());
    EXPECT_EQ(cell->GetView()->node()->position().xy(), cell->GetPosition());
}

TEST_F(SceneRootsTest, RootsAreLookedUpOnceUntilCleared) {
    SceneRoots& roots = SceneRoots::Instance();
    eng::Node* grid = roots.GetGridRoot();
    ASSERT_NE(grid, nullptr);
    // After the rename a search for "GridRoot" would miss this node, so getting the same pointer
    // back shows that it was remembered.
    grid->setName("Renamed");  // a second call does not search again
    EXPECT_EQ(roots.GetGridRoot(), grid);

    // A new game scene: after Clear the getters find its objects.
    eng::SceneManager::ResetAll("Game");
    SceneRoots::CreateOrigin();
    // Without this the getters would still answer with nodes of the scene that was just reset.
    roots.Clear();
    eng::Node* fresh = roots.GetGridRoot();
    ASSERT_NE(fresh, nullptr);
    // The first node was renamed above, so the original name tells a newly found root from the
    // remembered one.
    EXPECT_EQ(fresh->name(), "GridRoot");
    EXPECT_NE(roots.GetOrigin(), nullptr);
}

TEST_F(SceneRootsTest, MissingOriginIsReportedNotHandedOut) {
    // CreateOrigin is left out here on purpose, so there is no origin for the getters to find.
    eng::SceneManager::ResetAll("Game");
    testenv::LogCapture log;
    SceneRoots& roots = SceneRoots::Instance();
    roots.Clear();
    EXPECT_EQ(roots.GetItemRoot(), nullptr);
    EXPECT_EQ(roots.GetCamera(), nullptr);
    // Only the item root and the camera were asked for, yet the message names GetOrigin, because
    // finding them depends on the origin.
    EXPECT_TRUE(log.Contains("SceneRoots.GetOrigin failed"));
}

class CellViewTest : public BoardTest {};

TEST_F(CellViewTest, PolygonColliderReplacesTheOwnOneAndComesBackOnReset) {
    BubbleGrid* g = Build(EmptyLevel(5, 3, true));
    BubbleCellView* view = g->GetCell(1, 0)->GetView();
    ASSERT_NE(view->GetCollider(), nullptr);
    EXPECT_EQ(view->GetCollider()->shape(), eng::Collider::Shape::Circle);
    EXPECT_EQ(view->GetPolygonCollider(), nullptr);

    view->SetPolygonCollider(true);
    // The repeated call must not add a second polygon collider. The components are counted below
    // because the getter returns a single one and would hide a duplicate.
    view->SetPolygonCollider(true);
    std::vector<eng::PolygonCollider*> polygons;
    view->node()->GetComponentsInChildren(polygons, true);
    EXPECT_EQ(polygons.size(), 1u);
    EXPECT_TRUE(view->IsPolygon());
    EXPECT_TRUE(view->GetPolygonCollider()->enabled());
    EXPECT_FALSE(view->GetCollider()->enabled());

    view->SetPolygonCollider(false);
    EXPECT_FALSE(view->IsPolygon());
    ASSERT_NE(view->GetPolygonCollider(), nullptr);  // kept on the object, disabled
    EXPECT_FALSE(view->GetPolygonCollider()->enabled());
    EXPECT_TRUE(view->GetCollider()->enabled());

    // The cell's pool reset switches the view back to its own collider.
    view->SetPolygonCollider(true);
    // The view pointer is read again after the clear, so this relies on cells being reset for
    // reuse and not destroyed.
    MatchLogic::Instance().ClearMatch(false);
    EXPECT_FALSE(view->IsPolygon());
    EXPECT_FALSE(view->GetPolygonCollider()->enabled());
}

TEST_F(CellViewTest, CollidersAnswerPointQueriesAtTheirCells) {
    BubbleGrid* g = Build(MakeLevel(5, true, {".....", "..R."}));
    BubbleCell* occupied = g->GetCell(2, 1);
    eng::Collider* hit = eng::Physics::OverlapPoint(occupied->GetPosition(), eng::Physics::LayerBit(SortingLayers::GetGame()));
    ASSERT_NE(hit, nullptr);
    // The hit is the collider of the cell's view, not one belonging to the bubble in it.
    EXPECT_EQ(hit, occupied->GetView()->GetCollider());
    // An empty cell below row 0 is open for shots.
    EXPECT_EQ(eng::Physics::OverlapPoint(g->GetCell(0, 1)->GetPosition()), nullptr);
}

TEST_F(CellViewTest, HintNumberIsMadeOnFirstUse) {
    BubbleGrid* g = Build(EmptyLevel(5, 3, true));
    BubbleCellView* view = g->GetCell(2, 1)->GetView();
    EXPECT_EQ(view->GetHintText(), nullptr);
    view->ShowHintNumber(false, 0);
    ASSERT_NE(view->GetHintText(), nullptr);  // made even when hidden
    EXPECT_FALSE(view->GetHintText()->node()->activeSelf());
    // The outline follows the hint: off while the number is hidden, on once it is shown.
    EXPECT_FALSE(view->GetOutline()->enabled());
    view->ShowHintNumber(true, 7);
    EXPECT_TRUE(view->GetHintText()->node()->activeSelf());
    EXPECT_EQ(view->GetHintText()->text, "7");
    EXPECT_TRUE(view->GetOutline()->enabled());
    EXPECT_EQ(view->GetHintText()->node()->parent(), view->node());
}

TEST_F(CellViewTest, BoardTemplatesMeetTheirBindings) {
    // The bindings live with the classes that bind them, which only the game's board links in.
    for (const char* name : {"BubbleCellViewBinding", "HintNumberBinding", "BubbleItemBinding"}) {
        const eng::ui::BindingTable* table = eng::ui::Bindings::Find(name);
        ASSERT_NE(table, nullptr) << name;
        // Problems are gathered into one string so that a failure lists all those of a table at
        // once.
        std::string problems;
        for (const std::string& p : eng::ui::Bindings::Check(*table)) problems += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << name << ":" << problems;
    }
    testenv::LogCapture log;
    // Two ways to fail, each giving null and its own message: a named template that does not load,
    // and None, which has no template at all.
    EXPECT_EQ(InstantiateBoardTemplate(PrefabName::KTV_AN_FANGXIANG_DAIJI, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("InstantiateBoardTemplate failed, template KTV_AN_FANGXIANG_DAIJI did not load"));
    EXPECT_EQ(InstantiateBoardTemplate(PrefabName::None, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("InstantiateBoardTemplate failed, no template None"));
}

class BoardDrawTest : public BoardTest {};

TEST_F(BoardDrawTest, BubblesDrawAtTheirCellsInTheStagger) {
    ASSERT_TRUE(testenv::OpenOffscreen(360, 640));
    // Row 1 is short, so its bubbles sit between those of row 0.
    BubbleGrid* g = Build(MakeLevel(5, true, {"RYBGC", "BBBB"}));
    eng::Camera* camera = SceneRoots::Instance().GetCamera();
    camera->orthographicSize = 3.2f;
    camera->backgroundColor = eng::Color::Black();
    // The camera must be set up before the capture and stay unchanged after it, since
    // WorldToScreen below has to map cells to the pixels of this very frame.
    SceneRoots::Instance().GetCameraTransform()->setLocalPosition({0, -1.5f, 0});
    testenv::Frame f = testenv::CaptureFrame();
    // Sampled low left of each centre: away from the highlight and the colour's mark.
    auto pixelAt = [&](int c, int r) {
        eng::Vec2 s = camera->WorldToScreen(g->GetCell(c, r)->GetPosition() + eng::Vec2{-0.2f, -0.12f});
        return f.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // The colour family of a pixel by its hue; '.' for a dark or grey one.
    auto dominant = [](uint32_t rgba) {
        // Red sits in the top byte, then green, then blue; the lowest byte is ignored.
        float r = ((rgba >> 24) & 255) / 255.0f, gr = ((rgba >> 16) & 255) / 255.0f, b = ((rgba >> 8) & 255) / 255.0f;
        float mx = std::max({r, gr, b}), mn = std::min({r, gr, b});
        // Black gives mx = 0 and so '.'. This exit also keeps the hue division below away from a
        // zero spread.
        if (mx < 0.2f || mx - mn < 0.15f) return '.';
        float h = mx == r ? 60 * std::fmod((gr - b) / (mx - mn), 6.0f) : mx == gr ? 60 * ((b - r) / (mx - mn) + 2)
                                                                                 : 60 * ((r - gr) / (mx - mn) + 4);
        // fmod keeps the sign, so reds leaning to blue come out negative: (1, 0, 0.5) gives 60 *
        // -0.5 = -30, which becomes 330 and lands in 'K'.
        if (h < 0) h += 360;
        // Bands include their start but not their end, so 207 is 'B' and not 'C'. Red has two
        // bands because its hues lie on both sides of 0.
        struct Band {
            float from, to;
            char name;
        } bands[] = {{0, 22, 'R'}, {345, 360, 'R'}, {28, 68, 'Y'}, {85, 160, 'G'}, {170, 207, 'C'},
                     {207, 250, 'B'}, {255, 295, 'P'}, {300, 345, 'K'}};
        for (const Band& band : bands)
            if (h >= band.from && h < band.to) return band.name;
        // A hue in a gap between bands, such as 25 between red and yellow, matches no expected
        // letter and so fails the check.
        return '?';
    };
    EXPECT_EQ(dominant(pixelAt(0, 0)), 'R');
    EXPECT_EQ(dominant(pixelAt(1, 0)), 'Y');
    EXPECT_EQ(dominant(pixelAt(2, 0)), 'B');
    EXPECT_EQ(dominant(pixelAt(3, 0)), 'G');
    EXPECT_EQ(dominant(pixelAt(4, 0)), 'C');
    EXPECT_EQ(dominant(pixelAt(0, 1)), 'B');
    // Between two touching bubbles of a row lies neither colour's centre: the board's background.
    eng::Vec2 gap = (g->GetCell(0, 0)->GetPosition() + g->GetCell(0, 1)->GetPosition() + g->GetCell(1, 0)->GetPosition()) / 3;
    // The gap is the average of three cells that touch one another: (0, 0), (1, 0) and (0, 1),
    // which sits beneath and between them.
    eng::Vec2 sg = camera->WorldToScreen(gap);
    EXPECT_EQ(dominant(f.At(static_cast<int>(sg.x), static_cast<int>(sg.y))), '.');
    eng::Graphics::Close();
}
