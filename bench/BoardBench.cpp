#include <benchmark/benchmark.h>

#include "bench/BenchScene.h"
#include "board/BubbleGrid.h"
#include "board/SceneRoots.h"
#include "core/ProcessCtrl.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "match/MatchLogic.h"

using benchscene::FreshGameScene;

// A level's board built from its file and cleared for a restart, over and over: the file read,
// a new board with its cells and cell views, and the items taken from their pools.
static void BM_LevelBoardBuild(benchmark::State& state) {
    FreshGameScene();
    MatchLogic& match = MatchLogic::Instance();
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        match.CreateMatchOfLevel(level, level, {});
        benchmark::DoNotOptimize(match.Grid());
        match.ClearMatch(false);
        eng::App::Get().Step(1.0f / 60.0f);
    }
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
BENCHMARK(BM_LevelBoardBuild)->Arg(1)->Arg(25);
