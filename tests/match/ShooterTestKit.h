#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleCellView.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "core/GameUtil.h"
#include "board/SceneRoots.h"
#include "core/ScreenAdapter.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/MatchWalls.h"
#include "match/ShootManager.h"
#include "tests/board/BoardTestKit.h"

namespace shootertest {

constexpr float kCell = BubbleGrid::kCellSize;
constexpr float kRadius = BubbleGrid::kCellRadius;

// A board from a level fixture with the walls, a shooter (a plain node under the origin) laid
// out by the Scroll layout, a red bubble loaded and the match in play: the shooter's input and
// trace work on it as in a level.
class ShooterTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        eng::Input::Install();
        ScreenAdapter::Init();
    }

    // The shooter stands first (its queue fills around it as the match starts), and a red
    // bubble is loaded. The first fill still slides into the slots: input waits for it
    // (WaitQueue).
    BubbleGrid* Play(const LevelData& level, bool layout = true) {
        shooter = eng::Node::Create("Shooter", SceneRoots::Instance().GetOrigin());
        MatchLogic::Instance().SetShooter(shooter);
        BubbleGrid* grid = Build(level);
        // The test lays out and starts play itself: the start routine stays out of it.
        MatchLogic::Instance().SkipStartSequence();
        if (layout) BoardCamera::Instance()._layoutScroll(true, true);
        MatchLogic::Instance().SetState(MatchState::Play);
        LoadColor(BubbleColor::Red);
        return grid;
    }

    // Steps frames until the queue has stopped filling or turning (at most two seconds).
    static void WaitQueue() {
        for (int i = 0; i < 120 && ShootManager::Instance().IsQueueBusy(); ++i) testenv::Step(1);
    }

    // The launch slot holds a bubble of the colour from now on; None empties the queue.
    static void LoadColor(BubbleColor color) {
        std::vector<Item*>& queue = ShootManager::Instance().GetQueue();
        if (color == BubbleColor::None) {
            for (Item* item : queue) ItemPool::Recycle(item);
            queue.clear();
            return;
        }
        Item* item = ItemMgr::CreateItemInCell(GameUtil::ToBubbleType(static_cast<int>(color)), nullptr);
        if (!item) return;
        if (eng::Node* view = item->GetView()) {
            view->SetParent(MatchLogic::Instance().Shooter(), false);
            ShootManager::Instance().PlaceInSlot(view, 0);
        }
        item->SetShooterLayer();
        if (queue.empty()) {
            queue.push_back(item);
        } else {
            ItemPool::Recycle(queue.front());
            queue.front() = item;
        }
        ShootManager::Instance()._rememberColor();
    }

    // The shooter stands at (x, y) (the layouts only move it vertically; tests may shift it).
    void PlaceShooter(float x, float y) { shooter->setLocalPosition({x, y, 0}); }
    eng::Vec2 Launch() const { return shooter->position().xy() + eng::Vec2{0, ShootManager::kLaunchOffset}; }

    // The inner faces of the side walls, and the top wall's lower face.
    float LeftFace() const { return -MatchLogic::Instance().Grid()->GetWidth() / 2 + MatchWalls::kThickness; }
    float RightFace() const { return MatchLogic::Instance().Grid()->GetWidth() / 2 - MatchWalls::kThickness; }

    // Aim from the launch point along a direction (degrees from straight up, positive to the left).
    bool AimAlong(float degrees) {
        const float r = degrees * eng::kDeg2Rad;
        return ShootManager::Instance()._checkAnimTarget(Launch() + eng::Vec2{-std::sin(r), std::cos(r)} * 5);
    }

    BubbleCell* Cell(int c, int r) const { return MatchLogic::Instance().Grid()->GetCell(c, r); }
    const ShotTarget& Target() const { return ShootManager::Instance().GetShotTarget(); }

    // A blocking item in the cell whose collider is a thin upright bar at the cell's left edge,
    // so that a shot can pass near the cell's centre without touching it.
    boardtest::Probe* SlimBlocker(int c, int r) {
        boardtest::Probe* probe = MakeProbe("blocker");
        probe->SetCell(Cell(c, r));
        BubbleCellView* view = Cell(c, r)->GetView();
        view->SetPolygonCollider(true);
        view->GetPolygonCollider()->SetPoints({{-0.3f, -0.05f}, {-0.25f, -0.05f}, {-0.25f, 0.05f}, {-0.3f, 0.05f}});
        return probe;
    }

    // A design point of a world point, through the board camera.
    static eng::Vec2 Design(eng::Vec2 world) { return SceneRoots::Instance().GetCamera()->WorldToDesign(world); }
    void Press(eng::Vec2 world) { eng::Input::InjectPress(Design(world)); }
    void Move(eng::Vec2 world) { eng::Input::InjectMove(Design(world)); }
    void Release(eng::Vec2 world) { eng::Input::InjectRelease(Design(world)); }

    eng::Node* shooter = nullptr;
};

}  // namespace shootertest
