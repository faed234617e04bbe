// The magic bottle on a 2,100-cell board (38 x 56, the three colours in turn): one bottle thrown
// at every red bubble, about 700 projectiles leaving 0.05 s apart. One iteration is one frame of
// logic while its projectiles fly (their routines, tweens and blasts), without drawing; a new
// board is set up, untimed, once the bottle is done.
#include <benchmark/benchmark.h>

#include "bench/BenchScene.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "engine/core/App.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "items/BottleItems.h"
#include "match/BoardCamera.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "match/ShootManager.h"

using benchscene::FreshGameScene;

namespace {
LevelData BottleBoard() {
    const int w = 38, h = 56;
    return benchscene::BenchLevel(w, h, [](int c, int r, int k) {
        return r == 0 && c == w / 2 ? ItemType::MagicBottle : benchscene::kBenchColours[k % 3];
    });
}

// A fresh board with its bottle thrown at every red bubble.
BubbleGrid* ThrowBottle() {
    MatchLogic& match = MatchLogic::Instance();
    match.ClearMatch(false);
    match.CreateMatch(BottleBoard(), {});
    PlayWithoutStartSequence();
    eng::App::Get().StepFrames(2);
    // The whole board in view: every red bubble is a target.
    BoardCamera::Instance().FirstVisibleRow = 0;
    BubbleGrid* grid = match.Grid();
    ShootManager::Instance().SetColorOverride(BubbleColor::Red);
    grid->GetCell(38 / 2, 0)->Blast();
    ShootManager::Instance().SetColorOverride(BubbleColor::None);
    return grid;
}
}  // namespace

static void BM_MagicBottle(benchmark::State& state) {
    FreshGameScene();
    eng::App& app = eng::App::Get();
    BubbleGrid* grid = ThrowBottle();
    // The red bubbles a projectile is on its way to or still has to fly to.
    CellGroup* reds = grid->GetCellsOfColor(BubbleColor::Red);
    state.counters["targets"] = static_cast<double>(reds->Cells.size());
    CellGroup::Release(reds);
    for (auto _ : state) {
        app.StepFrames(1);
        if (grid->GetLockCount() == 0) {
            state.PauseTiming();
            grid = ThrowBottle();
            state.ResumeTiming();
        }
    }
    MatchLogic::Instance().ClearMatch(true);
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
BENCHMARK(BM_MagicBottle)->Unit(benchmark::kMillisecond);
