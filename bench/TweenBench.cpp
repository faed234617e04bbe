/*
 * Times one engine step while a fixed mix of endless tweens runs. FreshEngine resets the app, the
 * scenes and the hooks on both sides of the measurement, so the run starts from a known state and
 * ends by clearing up after itself.
 */
#include <benchmark/benchmark.h>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenBuilders.h"

namespace {
void FreshEngine() {
    eng::App::Get().Reset();
    eng::SceneManager::ResetAll("Start");
    eng::InstallCoreSystems();
    eng::RunResetHooks();
}
}  // namespace

// One frame with 2,000 running tweens: node moves, scales and rotations, float values and
// sequences, all endless so that the count stays put.
static void BM_Advance2000Tweens(benchmark::State& state) {
    FreshEngine();
    using namespace eng;
    Node* root = Node::Create("root");
    float sink = 0;
    // The remainder picks the kind, so 2000 / 5 gives 400 of each.
    for (int i = 0; i < 2000; ++i) {
        Node* n = Node::Create("n", root);
        switch (i % 5) {
            case 0: tw::LocalMove(n, {1, 2, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo); break;
            case 1: tw::Scale(n, 1.5f, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack); break;
            case 2: tw::LocalRotateZ(n, 360, 2.0f, RotateMode::FastBeyond360).SetLoops(-1); break;
            // The callback holds a reference to the local sink, so it must not run after this
            // function has returned.
            case 3: tw::Float(0, 1, 0.5f, [&sink](float v) { sink += v; }).SetLoops(-1, LoopType::Yoyo); break;
            case 4: {
                Sequence s = tw::NewSequence();
                s.Append(tw::LocalMoveX(n, 1, 0.3f)).Append(tw::LocalMoveY(n, 1, 0.3f)).SetLoops(-1);
                break;
            }
        }
    }
    // Stepped outside the timed loop, which keeps first-step work out of the result.
    App::Get().Step(1.0f / 60.0f);  // everything started
    for (auto _ : state) App::Get().Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(sink);
    // Read before the reset that follows.
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
    FreshEngine();
}
BENCHMARK(BM_Advance2000Tweens);
