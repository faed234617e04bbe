#include <benchmark/benchmark.h>

#include "bench/BenchScene.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/LevelData.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "items/MonkeyItem.h"
#include "match/MatchLogic.h"

// A carried bubble waiting for room asks for a hang cell every frame: the search over a board
// of 2,100 cells (38 x 56), its upper half full of bubbles with gaps, so that many cells beside
// and below them are candidates.
static void BM_MonkeyHangCell(benchmark::State& state) {
    benchscene::FreshGameScene();
    const LevelData level = benchscene::BenchLevel(38, 56, [](int, int r, int k) {
        return r < 28 && k % 5 != 0 ? benchscene::kBenchColours[k % 3] : ItemType::None;
    });
    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(level, {});
    match.SkipStartSequence();
    auto* monkey = static_cast<MonkeyItem*>(ItemMgr::CreateItemInCell(ItemType::Monkey, match.Grid()->GetCell(1, 0)));
    int found = 0;
    for (auto _ : state) {
        BubbleCell* cell = monkey ? monkey->FindHangCell() : nullptr;
        found += cell ? 1 : 0;
        benchmark::DoNotOptimize(cell);
    }
    state.counters["found"] = found > 0 ? 1 : 0;
    match.ClearMatch(true);
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
BENCHMARK(BM_MonkeyHangCell)->Unit(benchmark::kMicrosecond);
