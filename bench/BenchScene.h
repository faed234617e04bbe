#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "board/LevelData.h"
#include "board/SceneRoots.h"
#include "core/ProcessCtrl.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "ui/UIId.h"
#include "ui/UIMgr.h"

namespace benchscene {
// A level of w x h cells (every other row one shorter) for a benchmark to fill: its grid's cells
// empty, 20 moves, a bubble goal of one red.
inline LevelData BenchLevel(int w, int h) {
    LevelData level;
    level.Move = 20;
    level.CollectType = CollectType::Bubble;
    level.Config.push_back({0, {{ItemType::BubbleRed, 1}}});
    GridData g;
    g.W = w;
    g.H = h;
    g.Parity = true;
    level.Grid = g;
    return level;
}

// The benchmarks' three colours, taken in turn by cell index.
inline constexpr ItemType kBenchColours[] = {ItemType::BubbleRed, ItemType::BubbleYellow, ItemType::BubbleBlue};

// BenchLevel with each cell holding `kind(c, r, k)` (k the cell's index; None leaves it empty).
template <class KindOf>
LevelData BenchLevel(int w, int h, KindOf kind) {
    LevelData level = BenchLevel(w, h);
    GridData& g = *level.Grid;
    int k = 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < RowCellCount(w, r, true); ++c, ++k) {
            CellData cell;
            if (const ItemType t = kind(c, r, k); t != ItemType::None) cell.I.push_back(t);
            g.Cells.push_back(cell);
        }
    return level;
}

// The benchmarks' preference store: one temporary file for the process, removed at its exit, so
// that no benchmark writes into the player's own store.
inline void UseBenchStore() {
    struct Store {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("benchmarks-" + std::to_string(getpid()));
        Store() {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
        }
        ~Store() {
            // The store itself may already be gone at exit; an open file can be removed.
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    static Store store;
    eng::PrefStore::OpenAt(store.dir / "prefs.db");
}

// A fresh "Game" scene with the boot object and the board's roots, as a level runs in.
inline void FreshGameScene() {
    UseBenchStore();
    eng::App::Get().Reset();
    eng::SceneManager::ResetAll("Game");
    eng::RunResetHooks();
    eng::InstallCoreSystems();
    eng::Node::Create("ProcessCtrl")->AddComponent<ProcessCtrl>();
    SceneRoots::CreateOrigin();
}

// Closes what the home's arrival opened over it (the daily sign-in, the gift offer, one after the
// other), as a player does before playing with the map: the home benchmarks measure the home.
inline void CloseArrivalPopups() {
    UIMgr& ui = UIMgr::Instance();
    for (int round = 0; round < 20; ++round) {
        bool open = false;
        for (const auto& e : UIIdNames())
            if (e.value != UIId::None && e.value != UIId::Main && e.value != UIId::DebugInfo && ui.IsUIOpen(e.value)) {
                open = true;
                ui.CloseImmediately(e.value);  // (refused while it opens: the next round)
            }
        if (!open) return;
        eng::App::Get().StepFrames(60);  // the queue's next one, if any
    }
}
}  // namespace benchscene
