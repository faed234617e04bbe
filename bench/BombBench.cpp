// The board's bubble bombs: a chain of 20 connected bombs set off from one end, resolved over
// the frames of its waves (its search, explosions, blasts, effects and the drop), without
// drawing.
#include <benchmark/benchmark.h>

#include "bench/BenchScene.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "engine/core/App.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "items/BombItems.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"

using benchscene::FreshGameScene;

namespace {
// Two top rows of bombs (11 and 9: 20 bombs, all connected) over rows of bubbles that their
// blasts reach and whose rest falls.
LevelData BombBand() {
    const int w = 11, h = 6;
    return benchscene::BenchLevel(w, h, [](int c, int r, int k) {
        const bool bomb = r == 0 || (r == 1 && c < 9);
        return bomb ? ItemType::BubbleBomb : benchscene::kBenchColours[k % 3];
    });
}
}  // namespace

static void BM_BubbleBombChain(benchmark::State& state) {
    FreshGameScene();
    eng::App& app = eng::App::Get();
    MatchLogic& match = MatchLogic::Instance();
    int frames = 0, chains = 0;
    for (auto _ : state) {
        state.PauseTiming();
        match.ClearMatch(false);
        match.CreateMatch(BombBand(), {});
        PlayWithoutStartSequence();
        app.StepFrames(2);
        BubbleGrid* grid = match.Grid();
        auto* first = static_cast<BubbleBombItem*>(grid->GetCell(0, 0)->GetItem());
        state.ResumeTiming();
        first->Trigger();
        int n = 0;
        while ((grid->GetLockCount() > 0 || n == 0) && n < 600) {
            app.StepFrames(1);
            ++n;
        }
        frames += n;
        ++chains;
    }
    state.counters["frames"] = chains ? static_cast<double>(frames) / chains : 0;
    match.ClearMatch(true);
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
BENCHMARK(BM_BubbleBombChain)->Unit(benchmark::kMillisecond);

