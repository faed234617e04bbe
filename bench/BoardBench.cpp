#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/BenchScene.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "items/BubbleItem.h"
#include "items/RandomBubbleItems.h"
#include "match/CellGroup.h"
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

// ---- Board searches on full boards of 126, 630 and 2,100 cells ----

namespace {
// A board of w x h filled with bubbles: all red, or the three colours in turn.
LevelData FullBoard(int cells, bool oneColour) {
    int w = 11, h = 12;
    if (cells == 630) w = 18, h = 36;
    if (cells == 2100) w = 38, h = 56;
    return benchscene::BenchLevel(w, h, [oneColour](int, int, int k) {
        return oneColour ? ItemType::BubbleRed : benchscene::kBenchColours[k % 3];
    });
}
}  // namespace

// The landing match's flood fill from a corner of a one-colour board: it reaches every cell.
static void BM_MatchSearch(benchmark::State& state) {
    FreshGameScene();
    const int cells = static_cast<int>(state.range(0));
    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(FullBoard(cells, true), {});
    BubbleGrid* grid = match.Grid();
    Item* start = grid->GetCell(0, 0)->GetItem();
    const GetGroupCheck filter = [](Item* item) { return BubbleItem::MatchesColor(item, BubbleColor::Red); };
    for (auto _ : state) {
        CellGroup* group = grid->GetMatchGroup(start, filter);
        benchmark::DoNotOptimize(group->Items.size());
        CellGroup::Release(group);
    }
    state.SetComplexityN(cells);
    match.ClearMatch(true);
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
BENCHMARK(BM_MatchSearch)->Arg(126)->Arg(630)->Arg(2100)->Complexity(benchmark::oN);

// The full floating search of the turn's end on a board of three colours: the connected
// groups, the holds and the marks, nothing falling.
static void BM_FloatingSearch(benchmark::State& state) {
    FreshGameScene();
    const int cells = static_cast<int>(state.range(0));
    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(FullBoard(cells, false), {});
    for (auto _ : state) match.DropFloatingGroups(false);
    state.SetComplexityN(cells);
    match.ClearMatch(true);
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
BENCHMARK(BM_FloatingSearch)->Arg(126)->Arg(630)->Arg(2100)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// ---- The random-colour bubbles' change ----

// A board of 1,000 random-colour bubbles in the three colours, and the change they all run
// after a shot: one iteration is one frame of the game; the turn step starts the change again
// whenever the last one has ended (the board's lock is free), so the time is the logic of an
// average frame of the change (its 0.26 s are 16 frames) with the turn step itself included.
static void BM_RandomColorTurn(benchmark::State& state) {
    FreshGameScene();
    LevelData level = FullBoard(1020, false);
    level.Grid->W = 26;
    level.Grid->H = 40;
    level.Grid->Cells.assign(static_cast<size_t>(GridCellCount(*level.Grid)), CellData{});
    level.Config = {{0, {{ItemType::BubbleRed, 1}, {ItemType::BubbleYellow, 1}, {ItemType::BubbleBlue, 1}}}};
    const ItemType kinds[] = {ItemType::BubbleRandomRed, ItemType::BubbleRandomYellow, ItemType::BubbleRandomBlue};
    for (int k = 0; k < 1000; ++k) level.Grid->Cells[static_cast<size_t>(k)].I = {kinds[k % 3]};
    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(level, {});
    match.SkipStartSequence();
    BubbleGrid* grid = match.Grid();
    std::vector<ITurnStepItem*> bubbles;
    grid->ForEachItem([&bubbles](Item* item) {
        if (auto* hook = dynamic_cast<ITurnStepItem*>(item)) bubbles.push_back(hook);
    }, ItemScope::JustCurItem);
    eng::App& app = eng::App::Get();
    app.Step(1.0f / 60.0f);
    int changes = 0;
    double startFrames = 0;  // seconds spent in the frames that start a change
    for (auto _ : state) {
        if (grid->GetLockCount() == 0) {
            const auto t0 = std::chrono::steady_clock::now();
            for (ITurnStepItem* bubble : bubbles) bubble->OnTurnStep();
            app.Step(1.0f / 60.0f);
            startFrames += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++changes;
            continue;
        }
        app.Step(1.0f / 60.0f);
    }
    state.counters["bubbles"] = static_cast<double>(bubbles.size());
    state.counters["changes"] = changes;
    // The heaviest frame: the turn step starting every change, and the change's first frame.
    state.counters["start_frame_us"] = changes ? startFrames / changes * 1e6 : 0;
    match.ClearMatch(true);
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
BENCHMARK(BM_RandomColorTurn)->Unit(benchmark::kMicrosecond);
