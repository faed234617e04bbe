#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/BenchScene.h"
#include "board/BubbleGrid.h"
#include "board/LevelData.h"
#include "core/SortingLayers.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "items/AntennaItem.h"
#include "match/MatchLogic.h"

// One frame of a full Rotate level: 11 x 13 with the hub in the middle, a disc of bubbles and a
// ring of rebound walls around it; every cell of the board (its margins of 10 rows and columns
// included, 1,000 cells) turned about the hub with the items' views and the walls' colliders,
// then the aim's first cast, which re-bins the moved colliders. The board turns to and fro by a
// small angle, so nothing leaves the playing area.
static void BM_RotateFrame(benchmark::State& state) {
    benchscene::FreshGameScene();
    const int w = 11, h = 13;
    const LevelData level = benchscene::BenchLevel(w, h, [](int c, int r, int k) {
        const float x = static_cast<float>(c) + (r % 2 ? 0.5f : 0.0f) - 5.0f, y = (static_cast<float>(r) - 6.0f) * 0.866f;
        const float d = std::sqrt(x * x + y * y);
        if (d < 0.1f) return ItemType::Antenna;
        if (d > 4.4f) return ItemType::None;
        if (d > 3.6f) return k % 2 ? ItemType::ReboundHexagon : ItemType::ReboundDiamond30;
        return benchscene::kBenchColours[k % 3];
    });
    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(level, {});
    match.SkipStartSequence();
    auto* hub = static_cast<AntennaItem*>(match.RotateHub());
    if (!hub) {
        state.SkipWithError("no hub");
        return;
    }
    const uint32_t mask = eng::Physics::LayerBit(SortingLayers::GetGame());
    int fell = 0;
    float angle = 0.002f;
    for (auto _ : state) {
        fell += hub->TurnBoard(angle);
        angle = -angle;
        eng::RaycastHit hit = eng::Physics::CircleCast({0, -12}, 0.12f, {0, 1}, 30, mask, nullptr);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["cells"] = static_cast<double>(match.Grid()->RowCount() * match.Grid()->RowLength(0));
    state.counters["fell"] = fell;
    match.ClearMatch(true);
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
BENCHMARK(BM_RotateFrame)->Unit(benchmark::kMicrosecond);
