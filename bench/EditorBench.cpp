#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchScene.h"
#include "board/LevelFiles.h"
#include "core/PlayerDataMgr.h"
#include "editor/EditorMgr.h"
#include "engine/core/Files.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "match/MatchLogic.h"

namespace fs = std::filesystem;

// A save of the editor with 500 indexed levels (11 x 14 boards of bubbles as desktop files, no
// packaged ones): the index is rebuilt from every level, the edited one changed each time, so
// every iteration writes the level file, the index and the seed policy. Goal: under 0.5 s.
static void BM_EditorSave500Levels(benchmark::State& state) {
    benchscene::FreshGameScene();
    const fs::path oldData = eng::Resources::Root(), oldWork = eng::WorkFolder::Root();
    const fs::path root = fs::temp_directory_path() / ("editorbench-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(root / "data", ec);
    // The packaged resources but their levels (the board's views need the templates and art).
    for (const fs::directory_entry& e : fs::directory_iterator(oldData, ec))
        if (e.path().filename() != "Levels")
            fs::create_symlink(fs::absolute(e.path()), root / "data" / e.path().filename(), ec);
    eng::Resources::SetRoot(root / "data");
    eng::WorkFolder::SetRoot(root);
    const LevelData level = benchscene::BenchLevel(11, 14, [](int, int, int k) { return benchscene::kBenchColours[k % 3]; });
    for (int n = 1; n <= 500; ++n)
        LevelFiles::Write(root / "Levels", LevelFiles::LevelFileName(n, LevelFiles::Naming::Desktop), LevelFiles::LevelText(level));

    PlayerDataMgr::Instance().SetEditorLastLevel(250);
    MatchLogic::Instance().EnterEditor();
    EditorMgr& editor = EditorMgr::Instance();
    int move = 10;
    for (auto _ : state) {
        editor.Move = ++move;
        if (!editor.Save()) state.SkipWithError("the save failed");
    }
    MatchLogic::Instance().ClearMatch(true);
    eng::Resources::SetRoot(oldData);
    eng::WorkFolder::SetRoot(oldWork);
    fs::remove_all(root, ec);
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
BENCHMARK(BM_EditorSave500Levels)->Unit(benchmark::kMillisecond);
