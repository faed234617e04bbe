/*
 * Times two per-frame costs, stepping the app with many registered updatables and dispatching one
 * event to 20 handlers. Each benchmark first reboots the engine state, so registrations are made
 * after the reset hooks have run.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "core/ProcessCtrl.h"
#include "core/ZEventSystem.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"

namespace {
struct Counter : IUpdatable {
    void OnUpdate() override { ++n; }
    int n = 0;
};

void FreshBoot() {
    eng::App::Get().Reset();
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
    eng::InstallCoreSystems();
    eng::Node::Create("ProcessCtrl")->AddComponent<ProcessCtrl>();
}
}  // namespace

// One frame whose tick walk calls a level's worth of registered objects.
static void BM_TickWalk(benchmark::State& state) {
    FreshBoot();
    // Sized once and never grown, because the loop below registers the elements' addresses.
    std::vector<Counter> objs(static_cast<size_t>(state.range(0)));
    for (auto& o : objs) ProcessCtrl::Instance->AddUpdate(&o, 2);
    // One step runs untimed, keeping any first-frame work after registration out of the figure.
    eng::App::Get().Step(1.0f / 60.0f);
    for (auto _ : state) eng::App::Get().Step(1.0f / 60.0f);
    eng::SceneManager::ResetAll("Start");
}
BENCHMARK(BM_TickWalk)->Arg(100)->Arg(1000);

// A dispatch with two arguments to a screen's worth of handlers.
static void BM_EventDispatch(benchmark::State& state) {
    FreshBoot();
    std::vector<int> owners(20);
    int sum = 0;
    // Each int's address serves as a distinct owner; the handler reads only argument 0, the 10,
    // and ignores the bool.
    for (auto& o : owners)
        ZEventSystem::Regist(EventType::OnScoreChange, &o, ZeventHandler(&o, [&sum](const EventArgs& a) {
                                 sum += EventArg<int>(a, 0);
                             }));
    for (auto _ : state) ZEventSystem::Dispatch(EventType::OnScoreChange, 10, true);
    benchmark::DoNotOptimize(sum);
    eng::RunResetHooks();
}
BENCHMARK(BM_EventDispatch);
