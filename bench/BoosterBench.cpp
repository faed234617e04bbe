// The searches the in-level boosters run on every aim frame (their previews) and when they go
// off, on full boards of 2,100 cells: the same-colour booster's groups, the rocket's path.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchScene.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "items/BoosterItems.h"
#include "match/BoardCamera.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"

using benchscene::FreshGameScene;

namespace {
// A board of 38 x 56 (2,100 cells) of bubbles: all red, or the three colours in turn.
LevelData Board2100(bool oneColour) {
    const int w = 38, h = 56;
    // The middle cell stays free for the booster.
    return benchscene::BenchLevel(w, h, [oneColour](int c, int r, int k) {
        if (r == h / 2 && c == w / 2) return ItemType::None;
        return oneColour ? ItemType::BubbleRed : benchscene::kBenchColours[k % 3];
    });
}

void Done() {
    MatchLogic::Instance().ClearMatch(true);
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
}  // namespace

// The groups of a same-colour booster in the middle of the board: on one colour all six
// neighbours flood the whole board (the worst case); on three colours the areas are small.
static void BM_SameBoosterGroups(benchmark::State& state) {
    FreshGameScene();
    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(Board2100(state.range(0) == 1), {});
    BubbleGrid* grid = match.Grid();
    BubbleCell* centre = grid->GetCell(38 / 2, 56 / 2);
    std::vector<CellGroup*> groups;
    for (auto _ : state) {
        groups.clear();
        PropSameItem::CollectColorGroups(&groups, centre);
        benchmark::DoNotOptimize(groups.size());
        for (CellGroup* g : groups) CellGroup::Release(g);
    }
    state.SetLabel(state.range(0) == 1 ? "one colour" : "three colours");
    Done();
}
BENCHMARK(BM_SameBoosterGroups)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// The rocket's path across the whole board, as its preview asks on every aim frame.
static void BM_RocketPath(benchmark::State& state) {
    FreshGameScene();
    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(Board2100(true), {});
    BoardCamera::Instance().FirstVisibleRow = 0;
    BubbleGrid* grid = match.Grid();
    const eng::Vec2 from = grid->GetCell(0, 55)->GetPosition(), to = grid->GetCell(37, 0)->GetPosition();
    std::vector<BubbleCell*> cells;
    for (auto _ : state) {
        cells.clear();
        PropRocketItem::CollectCellsOnPath(&cells, from, to);
        benchmark::DoNotOptimize(cells.size());
    }
    Done();
}
BENCHMARK(BM_RocketPath)->Unit(benchmark::kMicrosecond);
