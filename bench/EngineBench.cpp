#include <benchmark/benchmark.h>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

// A headless frame step of an empty scene: the fixed cost of the frame loop.
static void BM_EmptyFrameStep(benchmark::State& state) {
    eng::App::Get().Reset();
    eng::InstallCoreSystems();
    eng::SceneManager::ResetAll("Start");
    for (auto _ : state) eng::App::Get().Step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrameStep);

BENCHMARK_MAIN();
