#include <benchmark/benchmark.h>

#include "bench/BenchScene.h"
#include "board/BubbleGrid.h"
#include "board/LevelData.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "match/MatchLogic.h"

using benchscene::FreshGameScene;

namespace {
// 630 cells (18 x 36), every bubble chained: four bands of nine rows, gold and normal in turn so
// that each band is one lock's chain, links of the three slants mixed, the lock in the middle.
LevelData ChainedBoard() {
    const int w = 18, h = 36;
    LevelData level = benchscene::BenchLevel(w, h);
    GridData& g = *level.Grid;
    const ItemType gold[] = {ItemType::Chain, ItemType::ChainLTRD, ItemType::ChainLDRT};
    const ItemType normal[] = {ItemType::ChainNormal, ItemType::ChainNormalLTRD, ItemType::ChainNormalLDRT};
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < RowCellCount(w, r, true); ++c) {
            const int band = r / 9;
            const bool isGold = band % 2 == 0;
            ItemType piece = (isGold ? gold : normal)[(c + r) % 3];
            if (r % 9 == 4 && c == w / 2) piece = isGold ? ItemType::ChainLock : ItemType::ChainLockNormal;
            g.Cells.push_back(CellData{{ItemType::BubbleRed, piece}});
        }
    return level;
}
}  // namespace

// The link flags of a whole chained board, as a match computes them once it is built.
static void BM_ChainLinks(benchmark::State& state) {
    FreshGameScene();
    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(ChainedBoard(), {});
    BubbleGrid* grid = match.Grid();
    for (auto _ : state) grid->UpdateChainLinks();
    match.ClearMatch(true);
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
BENCHMARK(BM_ChainLinks)->Unit(benchmark::kMicrosecond);
