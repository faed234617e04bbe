#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchScene.h"
#include "board/BubbleGrid.h"
#include "board/LevelData.h"
#include "board/SceneRoots.h"
#include "core/ProcessCtrl.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"

namespace {
// A Scroll level of 11 columns whose rows are all full of bubbles in three colours.
LevelData FullBoard(int rows) {
    LevelData level;
    level.Move = 30;
    level.CollectType = CollectType::Bubble;
    level.Config.push_back({0, {{ItemType::BubbleRed, 1}, {ItemType::BubbleYellow, 1}, {ItemType::BubbleBlue, 1}}});
    GridData g;
    g.W = 11;
    g.H = rows;
    g.Parity = true;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < RowCellCount(g.W, r, g.Parity); ++c) {
            CellData cell;
            cell.I.push_back(static_cast<ItemType>(1 + (c / 2 + r) % 3));
            g.Cells.push_back(cell);
        }
    level.Grid = g;
    return level;
}
}  // namespace

// One full aim trace, as the shooter runs it every frame the finger is down: from the launch
// point off the left wall into the board's lowest rows, and the landing cell chosen. The shooter
// stands below the lowest row on both boards, so the path is the same; what the trace costs
// must not grow with the rows above it.
static void BM_ShooterTrace(benchmark::State& state) {
    benchscene::FreshGameScene();
    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(FullBoard(static_cast<int>(state.range(0))), {});
    eng::Node* shooter = eng::Node::Create("Shooter", SceneRoots::Instance().GetOrigin());
    match.SetShooter(shooter);
    BoardCamera::Instance()._layoutScroll(true, true);
    ShootManager& shooterMgr = ShootManager::Instance();
    const eng::Vec2 launch = shooter->position().xy() + eng::Vec2{0, ShootManager::kLaunchOffset};
    const eng::Vec2 aim = launch + eng::Vec2{-3, 2.2f};
    shooterMgr._checkAnimTarget(aim);  // the first hit in the last row grows the board once
    // Something on screen moves every frame (the shooter's halo turns), as in play.
    eng::Node* halo = eng::Node::Create("effect", shooter);
    size_t points = 0;
    float turn = 0;
    for (auto _ : state) {
        halo->setLocalRotationZ(turn += 1);
        benchmark::DoNotOptimize(shooterMgr._checkAnimTarget(aim));
        points = shooterMgr.GetShotTarget().DisplayPath.size();
    }
    state.counters["colliders"] = static_cast<double>(eng::Physics::ColliderCount());
    state.counters["points"] = static_cast<double>(points);
    match.ClearMatch(true);
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
BENCHMARK(BM_ShooterTrace)->Arg(12)->Arg(200);
