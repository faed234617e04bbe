#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace {
// A hexagonal board of `rows` x 25 cells below y = 0, as the game lays it out.
eng::Node* BuildBoard(int rows) {
    eng::App::Get().Reset();
    eng::SceneManager::ResetAll("Start");
    eng::InstallCoreSystems();
    eng::RunResetHooks();
    eng::Node* board = eng::Node::Create("board");
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 25; ++col) {
            eng::Node* n = eng::Node::Create("cell", board);
            n->setLocalPosition({col * 0.785f + (row % 2) * 0.3925f, -row * 0.68f, 0});
            n->AddComponent<eng::CircleCollider>()->setRadius(0.3925f);
        }
    return board;
}
}  // namespace

// The shooter's cast (radius 0.12, 20 units) from below the board up into its bottom rows, at a
// spread of angles. With 40 rows this is the 1,000-collider board; more rows above the hit do
// not change the cost, a longer flight through empty space adds only the cells it passes.
static void BM_CircleCastBoard(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const float gap = static_cast<float>(state.range(1));  // empty space below the board
    BuildBoard(rows);
    const eng::Vec2 from{9.8f, -rows * 0.68f - gap};
    int i = 0, tests = 0;
    for (auto _ : state) {
        float a = (60 + (i++ % 61)) * eng::kDeg2Rad;
        auto hit = eng::Physics::CircleCast(from, 0.12f, {std::cos(a), std::sin(a)}, gap + 20);
        benchmark::DoNotOptimize(hit);
        tests += eng::Physics::LastQueryTests();
    }
    state.counters["colliders"] = static_cast<double>(eng::Physics::ColliderCount());
    state.counters["tests/cast"] = benchmark::Counter(tests, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CircleCastBoard)->Args({40, 2})->Args({160, 2})->Args({40, 12});

// A cast right after the board moved: the lazy re-bin of every collider is paid once.
static void BM_CircleCastAfterBoardMoved(benchmark::State& state) {
    eng::Node* board = BuildBoard(40);
    float y = 0;
    for (auto _ : state) {
        board->setLocalPosition({0, y += 0.001f, 0});
        auto hit = eng::Physics::CircleCast({9.8f, -30}, 0.12f, {0, 1}, 20);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_CircleCastAfterBoardMoved);
