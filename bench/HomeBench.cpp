// The home screen's level map in the real game: one frame while the map scrolls.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>  // under callgrind --collect-atstart=no, the timed map frames alone
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "app/GameLaunch.h"
#include "bench/BenchScene.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SceneMgr.h"
#include "engine/core/App.h"
#include "engine/core/DateTime.h"
#include "engine/core/Files.h"
#include "engine/core/PrefStore.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "home/UIMainView.h"
#include "match/MatchLogic.h"
#include "ui/UIMgr.h"

namespace {

namespace fs = std::filesystem;

// The area of a triangle inside the screen rectangle (0, 0, w, h).
double ClippedArea(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, float w, float h) {
    std::vector<eng::Vec2> poly{a, b, c};
    auto clip = [&](auto inside, auto cross) {
        std::vector<eng::Vec2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const eng::Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
            const bool pin = inside(p), qin = inside(q);
            if (pin) out.push_back(p);
            if (pin != qin) out.push_back(cross(p, q));
        }
        poly = out;
    };
    auto along = [](eng::Vec2 p, eng::Vec2 q, float t) { return p + (q - p) * t; };
    clip([](eng::Vec2 p) { return p.x >= 0; }, [&](eng::Vec2 p, eng::Vec2 q) { return along(p, q, p.x / (p.x - q.x)); });
    clip([&](eng::Vec2 p) { return p.x <= w; }, [&](eng::Vec2 p, eng::Vec2 q) { return along(p, q, (w - p.x) / (q.x - p.x)); });
    clip([](eng::Vec2 p) { return p.y >= 0; }, [&](eng::Vec2 p, eng::Vec2 q) { return along(p, q, p.y / (p.y - q.y)); });
    clip([&](eng::Vec2 p) { return p.y <= h; }, [&](eng::Vec2 p, eng::Vec2 q) { return along(p, q, (h - p.y) / (q.y - p.y)); });
    double area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const eng::Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return std::abs(area) * 0.5;
}

// Screens of pixels a command covers (its triangles' area on screen).
double CommandScreens(const eng::DrawList& list, const eng::DrawList::Command& c) {
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    double area = 0;
    for (uint32_t i = c.firstIndex; i + 2 < c.firstIndex + c.indexCount; i += 3)
        area += ClippedArea(v[c.firstVertex + idx[i]].pos, v[c.firstVertex + idx[i + 1]].pos, v[c.firstVertex + idx[i + 2]].pos, w, h);
    return area / (static_cast<double>(w) * h);
}

// The game booted in this process into the home screen of a player who has won 20 levels, on a
// level index of `levels` levels (written into a working folder of its own).
class BootedHome {
public:
    BootedHome(int levels, bool draw) {
        benchscene::UseBenchStore();
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 1, 12, 0, 0));
        _oldWork = eng::WorkFolder::Root();
        _work = fs::temp_directory_path() / ("homebench-" + std::to_string(getpid()));
        std::error_code ec;
        fs::create_directories(_work / "Levels", ec);
        {
            std::ofstream index(_work / "Levels" / "ktv_baseinfo.txt", std::ios::binary);
            for (int level = 1; level <= levels; ++level) index << level << ',' << (level % 10 == 0 ? 1 : 0) << ",1,0\n";
        }
        eng::WorkFolder::SetRoot(_work);
        eng::PrefStore& store = eng::PrefStore::Get();
        store.SetInt(ToString(PlayerDataKey::NotFirstApp), 1);
        store.SetString(ToString(PlayerDataKey::LevelStars), "3_2_3_1_3_2_3_3_2_1_3_3_2_3_1_3_2_3_3_2");
        // (--level=0: no level from an earlier benchmark of this process.)
        std::vector<std::string> args = {"bench", "--headless", "--level=0", "--AnalyticsLogFile="};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        BootGame(static_cast<int>(argv.size()), argv.data());
        if (!draw) eng::Graphics::Close();
        eng::App& app = eng::App::Get();
        for (int i = 0; i < 900 && (SceneMgr::CurScene != SceneType::Main || SceneMgr::IsSwitching); ++i) app.Step(1.0f / 60.0f);
        app.StepFrames(30);
        benchscene::CloseArrivalPopups();
        if (UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Main)) view = dynamic_cast<UIMainView*>(ctrl->GetView());
    }
    ~BootedHome() {
        MatchLogic::Instance().ClearMatch(true);
        eng::SceneManager::ResetAll("Start");
        eng::RunResetHooks();
        eng::Graphics::Close();
        eng::App::Get().Reset();
        eng::DeviceClock::ClearFake();
        eng::WorkFolder::SetRoot(_oldWork);
        std::error_code ec;
        fs::remove_all(_work, ec);
    }
    UIMainView* view = nullptr;

private:
    fs::path _work, _oldWork;
};

}  // namespace

// One frame of the home while its map scrolls steadily up and down the whole strip, 37 units a
// frame (sections and nodes come and go at the window's edges, the columns slide), on a level
// index of range(0) levels. /0: not drawn; target at 2,000 levels under 0.2 ms (the map's late
// tick, the view's update and the rest of the frame). /1: drawn by the software renderer;
// target: cheaper than BM_BusyLevelFrame/1.
static void BM_HomeMapFrame(benchmark::State& state) {
    BootedHome booted(static_cast<int>(state.range(0)), state.range(1) != 0);
    UIMainView* view = booted.view;
    auto* strip = view ? eng::ui::RectTransform::Of(view->node()->Find(UIMainView::kLevelRect)) : nullptr;
    if (!strip) {
        state.SkipWithError("the home screen did not open");
        return;
    }
    eng::App& app = eng::App::Get();
    const float top = std::min(0.0f, -(view->Map().Height() - view->ViewportHeight()));
    float y = 0, speed = -37;
    size_t most = 0;
    for (auto _ : state) {
        y += speed;
        if (y < top || y > 0) {
            speed = -speed;
            y = std::clamp(y, top, 0.0f);
        }
        strip->setAnchoredPosition({0, y});
        CALLGRIND_TOGGLE_COLLECT;
        app.Step(1.0f / 60.0f);
        CALLGRIND_TOGGLE_COLLECT;
        most = std::max(most, view->ActiveNodes().size());
    }
    state.counters["sections"] = static_cast<double>(view->Map().SectionCount());
    state.counters["most_nodes"] = static_cast<double>(most);
    if (state.range(1) != 0) {
        // What the last frame drew: batches, and the area of its triangles on screen, in screens.
        const eng::DrawList& list = eng::Graphics::lastFrame();
        double area = 0;
        for (const auto& c : list.commands()) area += CommandScreens(list, c);
        state.counters["batches"] = eng::Graphics::lastBatchCount();
        state.counters["fill_screens"] = area;
    }
}
BENCHMARK(BM_HomeMapFrame)->Args({100, 0})->Args({2000, 0})->Args({100, 1})->Args({2000, 1})->Unit(benchmark::kMicrosecond);
// BENCH_MAP_FRAMES=N adds BM_HomeMapFrameFixed/100/1, N frames exactly: profiles of two builds
// then count the same frames.
[[maybe_unused]] static const bool kMapFramesFixed = [] {
    if (const char* n = std::getenv("BENCH_MAP_FRAMES"); n && std::atoi(n) > 0)
        benchmark::RegisterBenchmark("BM_HomeMapFrameFixed", BM_HomeMapFrame)
            ->Args({100, 1})
            ->Iterations(std::atoi(n))
            ->Unit(benchmark::kMicrosecond);
    return true;
}();
