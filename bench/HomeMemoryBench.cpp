// The peak memory of the game on its home screen: build/bubblegame headless for a returning
// player at level 25 (the full map, the buttons it unlocks, the popups that open over it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// VmHWM of a running process, in kB (0 once it has exited). The kernel's own count of a child
// (wait4's ru_maxrss) would be this benchmark's size: it keeps the larger of the two across the
// exec.
long HighWaterKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

struct HomeRun {
    int status = -1;
    double seconds = 0;
    long peakKb = 0;
};

// The game in `work` (its working folder and store), its state line into work/state.txt; the
// peak sampled every millisecond while it runs (a high-water mark: the last sample holds it).
HomeRun RunGame(const fs::path& game, const fs::path& work, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {game.string(), "--headless", "--PrefsFile=" + (work / "prefs.db").string(),
                                     "--AnalyticsLogFile="};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        std::string_view v = *e;
        if (v.rfind("SDL_VIDEODRIVER=", 0) != 0 && v.rfind("SDL_AUDIODRIVER=", 0) != 0) env.emplace_back(v);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string stateFile = (work / "state.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, stateFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    HomeRun r;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return r;
    while (waitpid(pid, &r.status, WNOHANG) == 0) {
        r.peakKb = std::max(r.peakKb, HighWaterKb(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

}  // namespace

// A first launch makes the player (levels 1 to 24 won) and plays level 1; the second launch opens
// the home, whose 600 frames are measured. Target: under 150 MB, as a level in play.
static void BM_HomePeakMemory(benchmark::State& state) {
    std::error_code ec;
    const fs::path game = fs::read_symlink("/proc/self/exe", ec).parent_path() / "bubblegame";
    const fs::path work = fs::temp_directory_path() / ("homebench-" + std::to_string(getpid()));
    long peak = 0;
    for (auto _ : state) {
        fs::remove_all(work, ec);
        fs::create_directories(work, ec);
        if (RunGame(game, work, {"--frames", "200", "--FreshPlayerLevel=25"}).status != 0) {
            state.SkipWithError("bubblegame's first launch failed");
            break;
        }
        const HomeRun home = RunGame(game, work, {"--frames", "600"});
        std::ifstream in(work / "state.txt");
        const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (home.status != 0 || home.peakKb <= 0 || line.find(" scene=Main ") == std::string::npos) {
            state.SkipWithError("bubblegame did not end on the home");
            break;
        }
        peak = std::max(peak, home.peakKb);
        state.SetIterationTime(home.seconds);
    }
    fs::remove_all(work, ec);
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_HomePeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
