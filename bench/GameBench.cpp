// The whole game headless: a busy level's frame, the next-colour advisor's choice, the floating
// search and drop, the process start to the first rendered frame and the peak memory of a level
// in play. The last two run the game's own executables (build/bubblegame, build/simulate) beside this one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>  // under callgrind --collect-atstart=no, the timed flight frames alone
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "app/GameLaunch.h"
#include "bench/BenchScene.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/ItemMgr.h"
#include "board/ItemScope.h"
#include "board/ParticleMgr.h"
#include "board/SceneRoots.h"
#include "core/RoutineTask.h"
#include "engine/core/App.h"
#include "engine/core/DateTime.h"
#include "engine/core/PrefStore.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCache.h"
#include "engine/render/Graphics.h"
#include "engine/tween/Tween.h"
#include "home/UIMainView.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "match/ShootColorAdvisor.h"
#include "match/ShootManager.h"
#include "core/SceneMgr.h"
#include "ui/UIMgr.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BuildDir() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

// A child process of this build's executables; the wall time until it exits and its peak memory.
struct ChildRun {
    double seconds = 0;
    long maxRssKb = 0;
    int status = -1;
};

// Its output goes nowhere (its error output to `errFile` when given); its preference store
// lives in a data folder of its own (XDG_DATA_HOME), never the player's.
ChildRun RunChild(const std::vector<std::string>& args, const fs::path& dataHome, const fs::path& errFile = {}) {
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"XDG_DATA_HOME=" + dataHome.string(), "SDL_VIDEODRIVER=offscreen",
                                    "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        std::string_view v = *e;
        if (v.rfind("XDG_DATA_HOME=", 0) != 0 && v.rfind("SDL_VIDEODRIVER=", 0) != 0 && v.rfind("SDL_AUDIODRIVER=", 0) != 0)
            env.emplace_back(v);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!errFile.empty()) posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ChildRun r;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return r;
    struct rusage usage {};
    wait4(pid, &r.status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.maxRssKb = usage.ru_maxrss;
    return r;
}

// The real game booted in this process on a level, in play with its HUD, in the benchmarks' store.
class BootedLevel {
public:
    // draw: the offscreen software renderer stays open and rasterises every frame.
    // level 0: the home screen of a returning player (levels 1 to 3 won).
    explicit BootedLevel(int level, bool draw = false) {
        benchscene::UseBenchStore();
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 1, 12, 0, 0));
        std::vector<std::string> args = {"bench", "--headless", "--seed=1", "--AnalyticsLogFile="};
        if (level > 0) {
            args.push_back("--level=" + std::to_string(level));
        } else {
            // (No level left in the settings by an earlier benchmark of this process.)
            args.push_back("--level=0");
            eng::PrefStore& store = eng::PrefStore::Get();
            store.SetInt("HasInit", 1);
            store.SetInt("NotFirstApp", 1);
            store.SetString("LevelStars", "3_2_3");
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        BootGame(static_cast<int>(argv.size()), argv.data());
        if (!draw) eng::Graphics::Close();
        // Past the start of the level (the start sequence, grants, the queue's fill).
        eng::App::Get().StepFrames(600);
    }
    ~BootedLevel() {
        MatchLogic::Instance().ClearMatch(true);
        eng::SceneManager::ResetAll("Start");
        eng::RunResetHooks();
        eng::Graphics::Close();
        eng::App::Get().Reset();
        eng::DeviceClock::ClearFake();
    }
};

// The timed frame of a benchmark, kept out of line so that a profile can take it alone:
// `valgrind --tool=callgrind --toggle-collect='*TimedStep*' build/benchmarks ...`.
[[gnu::noinline]] void TimedStep(eng::App& app) { app.Step(1.0f / 60.0f); }

}  // namespace

// A Ghost board's webs, ten in all: one on a bubble of row 0 with no neighbour left, which asks
// for the floating drop on every tick; the others on bubbles of the board.
void WebTheBoard(BubbleGrid* grid) {
    if (!grid || MatchLogic::Instance().Mode() != LevelMode::Ghost) return;
    int webs = 0;
    grid->ForEachItem([&webs](Item* item) { webs += item->GetItemType() == ItemType::BigWeb; }, ItemScope::Both);
    BubbleCell* corner = grid->GetCell(grid->RowLength(0) - 1, 0);
    if (corner && corner->GetItem() && !corner->GetItem()->GetSubItem(3)) {
        corner->ForEachNeighbour([](BubbleCell* n) {
            if (n && n->GetItem()) n->GetItem()->Eliminate(false, true);
        });
        if (ItemMgr::CreateItemInCell(ItemType::BigWeb, corner)) ++webs;
    }
    for (int r = 1; r < grid->RowCount() && webs < 10; r += 2)
        for (int c = 1; c < grid->RowLength(r) && webs < 10; c += 4)
            if (Item* main = grid->GetCell(c, r)->GetItem(); main && !main->GetSubItem(3) && Item::IsColorBubble(main))
                if (ItemMgr::CreateItemInCell(ItemType::BigWeb, grid->GetCell(c, r))) ++webs;
}

// One frame of a busy level in the real game: a full board (level 25; /79 the Ghost level of big
// webs, ten of them, one released in row 0), a shot fired whenever the board is idle (so one is
// nearly always in flight or landing), pop bursts playing on the board and the HUD open. The
// level starts over when it ends. Target: under 80 microseconds, without drawing (as
// build/simulate plays); draw 1 also rasterises each frame with the software renderer.
static void BM_BusyLevelFrame(benchmark::State& state) {
    BootedLevel booted(static_cast<int>(state.range(1)), state.range(0) != 0);
    eng::App& app = eng::App::Get();
    MatchLogic& match = MatchLogic::Instance();
    ShootManager& shooter = ShootManager::Instance();
    const PrefabName bursts[] = {PrefabName::KTV_EFFECT_RAY_RED, PrefabName::KTV_EFFECT_RAY_BLUE};
    int frame = 0, shots = 0, flying = 0, restarts = 0;
    long pixels = 0, wholes = 0;
    bool release = false;
    eng::Vec2 aim{};
    WebTheBoard(match.Grid());
    app.StepFrames(120);
    for (auto _ : state) {
        BubbleGrid* grid = match.Grid();
        if (release) {
            eng::Input::InjectRelease(aim);
            release = false;
        } else if (match.State() == MatchState::Play && grid && grid->GetLockCount() == 0 && !shooter.IsQueueBusy()) {
            if (eng::Camera* camera = SceneRoots::Instance().GetCamera(); camera && match.Shooter()) {
                const eng::Vec2 launch = match.Shooter()->position().xy() + eng::Vec2{0, ShootManager::kLaunchOffset};
                const float dx = (shots++ % 5 - 2) * 0.9f;
                aim = camera->WorldToDesign(launch + eng::Vec2{dx, 3.0f});
                eng::Input::InjectPress(aim);
                release = true;
            }
        } else if ((match.State() == MatchState::End || match.Moves() == 0) && grid && grid->GetLockCount() == 0 &&
                   grid->GetFallCount() == 0) {
            // Out of moves (the revive offer up) or decided: the level starts over.
            state.PauseTiming();
            UIMgr& ui = UIMgr::Instance();
            for (const auto& e : UIIdNames())
                if (e.value != UIId::None && e.value != UIId::Match && ui.IsUIOpen(e.value)) ui.CloseImmediately(e.value);
            match.RestartMatch({});
            PlayWithoutStartSequence();
            app.StepFrames(60);
            WebTheBoard(match.Grid());
            app.StepFrames(60);
            ++restarts;
            state.ResumeTiming();
        }
        ++frame;
        if (BubbleGrid* board = match.Grid(); board && frame % 6 == 0)  // (a restart made a new board)
            if (BubbleCell* cell = board->GetRandomBubbleCell())
                ParticleMgr::Instance().PlayAtCell(cell, bursts[frame / 6 % 2], 1);
        TimedStep(app);
        if (match.State() != MatchState::Play) ++flying;
        pixels += eng::Graphics::lastDraw().pixels;
        wholes += eng::Graphics::lastDraw().whole;
    }
    state.counters["pixels"] = frame ? double(pixels) / frame : 0;
    state.counters["wholes"] = frame ? double(wholes) / frame : 0;
    state.counters["shots"] = shots;
    state.counters["restarts"] = restarts;
    // The share of frames with a shot in flight or resolving; `pixels` the average area drawn a
    // frame, `wholes` the share of frames drawn whole.
    state.counters["run_share"] = frame ? static_cast<double>(flying) / frame : 0;
}
// Arguments: draw, level.
BENCHMARK(BM_BusyLevelFrame)
    ->Args({0, 25})
    ->Args({1, 25})
    ->Args({0, 79})
    ->Unit(benchmark::kMicrosecond);

// Frames of the home screen drawn with the software renderer, its logic and timers running,
// the portrait's bob held still or running; `drawn` is the share of frames that drew.
static void HomeFrames(benchmark::State& state, bool bob) {
    BootedLevel booted(0, true);
    eng::App& app = eng::App::Get();
    app.StepFrames(600);  // the idle hints and wobbles of the first seconds are over
    benchscene::CloseArrivalPopups();
    if (!bob)
        if (UICtrlBase* home = UIMgr::Instance().GetCtrl(UIId::Main))
            if (auto* view = dynamic_cast<UIMainView*>(home->GetView())) view->PausePortraitBob(true);
    app.StepFrames(2);
    const int64_t before = eng::Graphics::drawnFrames();
    int64_t frames = 0;
    for (auto _ : state) {
        TimedStep(app);
        ++frames;
    }
    state.counters["drawn"] = frames ? double(eng::Graphics::drawnFrames() - before) / double(frames) : 0;
    state.counters["home"] = SceneMgr::CurScene == SceneType::Main && UIMgr::Instance().IsUIOpen(UIId::Main);
}

// The home with nothing changed: nothing is drawn. Target: under 20 microseconds. The
// portrait's bob, the home's one endless motion (it redraws the portrait about 20 times a
// second; tools/desktopcost counts it), is held still.
static void BM_StillFrame(benchmark::State& state) { HomeFrames(state, false); }
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

// The idle home as the window shows it, the bob running (every frame collects the scene; about
// one in three draws the portrait's area). No target of its own: tools/desktopcost's idle home
// CPU is its figure in the window.
static void BM_HomeBobFrame(benchmark::State& state) { HomeFrames(state, true); }
BENCHMARK(BM_HomeBobFrame)->Unit(benchmark::kMicrosecond);

// A frame of a level with one bubble in flight, drawn with the software renderer (compare
// BM_BusyLevelFrame/1/25, which redraws far more): what stays still is kept, the bubble's and its
// trail's area then and now is drawn. Only frames of the flight are timed (the step that lands
// the bubble, and the pops, falls and camera moves after it run untimed). `pixels` is the
// average area drawn a frame.
// The timed frames also carry what else moves meanwhile, and the counters split them by it:
// `alone` frames draw the flight alone (and the bird's idle bob); `halo` frames the shooter's
// turning halo too (it pulses on a five-second cycle); `other` frames a one-shot animation as
// well (tweens beyond the fewest ever running: the five-moves-left ribbon, the start's HUD).
// Each has its share of the frames and its mean time (`*_us`, wall time of the step); the
// benchmark's own time is the mean of them all. Target: the frames of the flight alone
// (`alone_us`) under a fifth of BM_BusyLevelFrame/1/25's wall time; the others draw the halo's
// and the animation's areas besides, each at its own cost.
static void BM_FlyingBubbleFrame(benchmark::State& state) {
    BootedLevel booted(static_cast<int>(state.range(0)), true);
    eng::App& app = eng::App::Get();
    MatchLogic& match = MatchLogic::Instance();
    ShootManager& shooter = ShootManager::Instance();
    int shots = 0;
    long pixels = 0, frames = 0, landings = 0;
    struct Kind {
        double us = 0;
        long frames = 0;
    };
    std::map<std::pair<bool, size_t>, Kind> kinds;  // by (halo drawn, tweens running)
    for (auto _ : state) {
        BubbleGrid* grid = match.Grid();
        // The step that ends the flight lands the bubble: it runs untimed with the landing's own.
        const bool lands = shooter.FlightLeft() <= shooter.FlySpeed() * (1.0f / 60.0f);
        if (match.State() != MatchState::Run || shooter.GetShotTarget().FlightPath.empty() || lands) {
            state.PauseTiming();
            if (match.State() == MatchState::Run && !shooter.GetShotTarget().FlightPath.empty()) app.Step(1.0f / 60.0f);
            // Settle (the camera's scroll over too), then fire the next shot straight up the middle;
            // restart when out of moves.
            for (int i = 0; i < 600 && !(match.State() == MatchState::Play && grid && grid->GetLockCount() == 0 &&
                                         !shooter.IsQueueBusy() && grid->GetFallCount() == 0 &&
                                         !BoardCamera::Instance().IsScrolling);
                 ++i) {
                app.Step(1.0f / 60.0f);
                grid = match.Grid();
            }
            if (match.Moves() == 0 || match.State() != MatchState::Play) {
                UIMgr& ui = UIMgr::Instance();
                const auto closeAll = [&ui] {
                    for (const auto& e : UIIdNames())
                        if (e.value != UIId::None && e.value != UIId::Match && ui.IsUIOpen(e.value)) ui.CloseImmediately(e.value);
                };
                closeAll();
                match.RestartMatch({});
                PlayWithoutStartSequence();
                app.StepFrames(120);
                // The out-of-moves offer opens a little after the last move: over the new board
                // it would be redrawn whole with every frame of the flight.
                closeAll();
                app.StepFrames(2);
            }
            if (eng::Camera* camera = SceneRoots::Instance().GetCamera(); camera && match.Shooter()) {
                const eng::Vec2 launch = match.Shooter()->position().xy() + eng::Vec2{0, ShootManager::kLaunchOffset};
                const eng::Vec2 aim = camera->WorldToDesign(launch + eng::Vec2{(shots++ % 3 - 1) * 0.6f, 3.0f});
                eng::Input::InjectPress(aim);
                app.Step(1.0f / 60.0f);
                eng::Input::InjectRelease(aim);
                app.Step(1.0f / 60.0f);
                app.Step(1.0f / 60.0f);  // the shot's first frames start the flight
            }
            state.ResumeTiming();
        }
        // The halo draws while its pulse is above zero, and once more as it goes.
        const bool haloBefore = BoardCamera::Instance().GlowValue() > 0;
        CALLGRIND_TOGGLE_COLLECT;
        const auto start = std::chrono::steady_clock::now();
        app.Step(1.0f / 60.0f);
        const auto end = std::chrono::steady_clock::now();
        CALLGRIND_TOGGLE_COLLECT;
        Kind& kind = kinds[{haloBefore || BoardCamera::Instance().GlowValue() > 0, eng::Tweens::ActiveCount()}];
        kind.us += std::chrono::duration<double, std::micro>(end - start).count();
        ++kind.frames;
        pixels += eng::Graphics::lastDraw().pixels;
        landings += shooter.GetShotTarget().FlightPath.empty();
        ++frames;
    }
    state.counters["shots"] = shots;
    state.counters["landings"] = landings;  // timed steps that landed the bubble: none
    state.counters["pixels"] = frames ? double(pixels) / double(frames) : 0;
    size_t fewest = SIZE_MAX;
    for (const auto& [key, kind] : kinds) fewest = std::min(fewest, key.second);
    Kind alone, halo, other;
    for (const auto& [key, kind] : kinds) {
        Kind& to = key.second > fewest ? other : key.first ? halo : alone;
        to.us += kind.us, to.frames += kind.frames;
    }
    for (const auto& [name, kind] : {std::pair{"alone", alone}, {"halo", halo}, {"other", other}}) {
        state.counters[std::string(name) + "_share"] = frames ? double(kind.frames) / double(frames) : 0;
        // A kind without frames has no time: absent, not 0 (the target is judged on `alone_us`).
        if (kind.frames) state.counters[std::string(name) + "_us"] = kind.us / double(kind.frames);
    }
}
BENCHMARK(BM_FlyingBubbleFrame)->Arg(1)->Arg(5)->Arg(25)->Unit(benchmark::kMicrosecond);
// BENCH_FLIGHT_FRAMES=N adds BM_FlyingBubbleFrameFixed/1, N frames exactly: profiles of two
// builds then count the same frames.
[[maybe_unused]] static const bool kFlightFramesFixed = [] {
    if (const char* n = std::getenv("BENCH_FLIGHT_FRAMES"); n && std::atoi(n) > 0)
        benchmark::RegisterBenchmark("BM_FlyingBubbleFrameFixed", BM_FlyingBubbleFrame)
            ->Arg(1)
            ->Iterations(std::atoi(n))
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

// One choice of the next-colour advisor on a level's board, in its random mode (the easy one
// passes over the colours already queued): the survey, the groups and drops, two frames.
static void BM_AdvisorChoice(benchmark::State& state) {
    BootedLevel booted(25);
    eng::App& app = eng::App::Get();
    MatchLogic& match = MatchLogic::Instance();
    // The anchor the turn's end leaves (no turn has ended yet).
    BoardCamera::Instance().UpdateShooterAnchor();
    const ShootWeightConfig* config = match.GetDefaultShootWeightConfig();
    ShootWeightConfig weights = config ? *config : ShootWeightConfig{};
    std::vector<ItemType> allowed;
    if (BubbleGrid* grid = match.Grid()) grid->CollectBoardColors(&allowed);
    int answered = 0, choices = 0;
    for (auto _ : state) {
        ItemType answer = ItemType::None;
        RoutineTask::Get()->Run(ShootColorAdvisor::Instance().ChooseNextColor(ShootColorMode::Random, weights, allowed, 1, &answer));
        app.Step(1.0f / 60.0f);
        app.Step(1.0f / 60.0f);
        ++choices;
        if (answer != ItemType::None) ++answered;
    }
    // The share of choices that named a colour (the rest fall back to the weights).
    state.counters["answered"] = choices ? static_cast<double>(answered) / choices : 0;
}
BENCHMARK(BM_AdvisorChoice)->Unit(benchmark::kMicrosecond);

// The floating search and drop of the turn's end after a neck is cut: level 25's pyramid hangs
// from the top rows by one bubble in row 2; with it gone, the search marks everything below it
// and starts every fall. The falls play out (untimed) before the level starts over.
static void BM_FloatingDrop(benchmark::State& state) {
    BootedLevel booted(25);
    eng::App& app = eng::App::Get();
    MatchLogic& match = MatchLogic::Instance();
    long dropped = 0;
    int drops = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BubbleGrid* grid = match.Grid();
        for (int i = 0; i < 600 && grid && (grid->GetFallCount() > 0 || grid->GetLockCount() > 0); ++i) app.Step(1.0f / 60.0f);
        match.RestartMatch({});
        PlayWithoutStartSequence();
        app.Step(1.0f / 60.0f);
        grid = match.Grid();
        BubbleCell* neck = nullptr;
        if (grid)
            for (int c = 0; c < 11 && !neck; ++c)
                if (BubbleCell* cell = grid->GetCell(c, 2); cell && cell->GetItem()) neck = cell;
        if (!neck) {
            state.SkipWithError("level 25 has no neck in row 2");
            break;
        }
        neck->GetItem()->Eliminate(false, true);
        state.ResumeTiming();
        match.DropFloatingGroups(true);
        state.PauseTiming();
        dropped += match.DropCount();
        ++drops;
        state.ResumeTiming();
    }
    state.counters["fallen"] = drops ? static_cast<double>(dropped) / drops : 0;
}
BENCHMARK(BM_FloatingDrop)->Unit(benchmark::kMicrosecond);

// Process start to the first rendered frame: build/bubblegame headless, one frame drawn, exit.
// Target: under 300 ms.
static void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const std::string game = (BuildDir() / "bubblegame").string();
    const fs::path data = fs::temp_directory_path() / ("gamebench-start-" + std::to_string(getpid()));
    for (auto _ : state) {
        ChildRun r = RunChild({game, "--headless", "--frames", "1", "--AnalyticsLogFile="}, data);
        if (r.status != 0) state.SkipWithError("bubblegame failed");
        state.SetIterationTime(r.seconds);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_ProcessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The peak memory of a process that plays a whole level (level 25, the greedy player): the
// level's run reports its own high-water mark (a process spawned from this one would count this
// benchmark's size: the kernel keeps the larger of the two across the exec). Target: under 150 MB.
static void BM_LevelPeakMemory(benchmark::State& state) {
    const std::string simulate = (BuildDir() / "simulate").string();
    const fs::path err = fs::temp_directory_path() / ("gamebench-peak-" + std::to_string(getpid()) + ".txt");
    long peak = 0;
    for (auto _ : state) {
        ChildRun r = RunChild({simulate, "--level", "25", "--player", "greedy", "--seed", "1", "--timing"},
                              fs::temp_directory_path(), err);
        if (r.status != 0) state.SkipWithError("simulate failed");
        std::ifstream in(err);
        std::string line;
        long kb = 0;
        while (std::getline(in, line))
            if (auto at = line.find("; peak "); at != std::string::npos) kb = std::atol(line.c_str() + at + 7);
        if (kb <= 0) state.SkipWithError("simulate reported no peak");
        peak = std::max(peak, kb);
        state.SetIterationTime(r.seconds);
    }
    std::error_code ec;
    fs::remove(err, ec);
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_LevelPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
