#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/render/Art.h"
#include "engine/render/Draw.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SampleScreen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

// Counts heap allocations, so the benchmarks can show that raycasts and idle layout flushes
// allocate nothing. (GCC cannot see that these replacements pair up.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
size_t g_allocations = 0;
}
void* operator new(size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {
using namespace eng;
using namespace eng::ui;

// A screen of 500 nodes: a root canvas, a view canvas, ten columns of rows (each row an image
// with a button, an icon and a label) laid out by vertical groups.
struct Screen500 {
    Node* root = nullptr;
    Node* firstColumn = nullptr;
    int nodes = 0;

    Screen500() {
        App::Get().Reset();
        RunResetHooks();
        SceneManager::ResetAll("Start");
        root = CreateRootCanvas();
        Node* view = Node::Create("view", root);
        auto* vr = view->AddComponent<RectTransform>();
        vr->setAnchors({0, 0}, {1, 1});
        vr->setSizeDelta({});
        view->AddComponent<Canvas>()->setOverrideSorting(true);
        nodes = 2;
        SpritePtr rowSprite = Art::GetSprite("ui_row"), star = Art::GetSprite("ui_star");
        for (int c = 0; c < 10; ++c) {
            Node* col = Node::Create("col" + std::to_string(c), view);
            auto* rt = col->AddComponent<RectTransform>();
            rt->setAnchors({c / 10.0f, 0}, {(c + 1) / 10.0f, 1});
            rt->setSizeDelta({});
            auto* g = col->AddComponent<VerticalLayoutGroup>();
            g->controlChildWidth = g->forceExpandWidth = true;
            g->spacing = 2;
            if (!firstColumn) firstColumn = col;
            ++nodes;
            for (int r = 0; r < 16; ++r) {
                Node* row = Node::Create("row", col);
                row->AddComponent<RectTransform>()->setSizeDelta({60, 76});
                auto* img = row->AddComponent<Image>();
                img->setSprite(rowSprite);
                img->setType(Image::Type::Sliced);
                row->AddComponent<Button>();
                Node* icon = Node::Create("icon", row);
                icon->AddComponent<RectTransform>()->setSizeDelta({30, 30});
                icon->AddComponent<Image>()->setSprite(star);
                Node* label = Node::Create("label", row);
                label->AddComponent<RectTransform>()->setSizeDelta({60, 30});
                auto* t = label->AddComponent<Text>();
                t->setText(std::to_string(c * 16 + r));
                t->setFontSize(22);
                nodes += 3;
            }
        }
        UISystem::FlushLayout();
        DrawList warm;
        CollectFrame(warm);  // meshes built once
    }
    ~Screen500() { SceneManager::ResetAll("Start"); }
};
}  // namespace

// Relayout of the whole screen after the screen size changed, then collecting its triangles.
static void BM_Ui500NodesRelayoutAndDraw(benchmark::State& state) {
    Screen500 s;
    DrawList list;
    bool tall = false;
    for (auto _ : state) {
        tall = !tall;
        Canvas::SetScreenSizeOverride(tall ? Vec2{1080, 2400} : Vec2{720, 1280});
        UISystem::FlushLayout();
        CollectFrame(list);
    }
    state.counters["nodes"] = s.nodes;
    state.counters["commands"] = static_cast<double>(list.commands().size());
}
BENCHMARK(BM_Ui500NodesRelayoutAndDraw)->Unit(benchmark::kMicrosecond);

// A frame where nothing changed: the layout flush finds nothing to do, meshes are reused.
static void BM_Ui500NodesUnchangedFrame(benchmark::State& state) {
    Screen500 s;
    DrawList list;
    for (auto _ : state) {
        UISystem::FlushLayout();
        CollectFrame(list);
    }
    state.counters["nodes"] = s.nodes;
}
BENCHMARK(BM_Ui500NodesUnchangedFrame)->Unit(benchmark::kMicrosecond);

// One column's rows change size: only that column is laid out again.
static void BM_Ui500NodesOneColumnChanges(benchmark::State& state) {
    Screen500 s;
    DrawList list;
    float h = 76;
    for (auto _ : state) {
        h = h == 76 ? 70 : 76;
        for (auto& row : s.firstColumn->children()) RectTransform::Of(row.get())->setSizeDelta({60, h});
        UISystem::FlushLayout();
        CollectFrame(list);
    }
}
BENCHMARK(BM_Ui500NodesOneColumnChanges)->Unit(benchmark::kMicrosecond);

// The topmost raycast target under a point among the screen's 160 buttons and 320 graphics.
static void BM_Ui500NodesRaycast(benchmark::State& state) {
    Screen500 s;
    Vec2 p{100, 900};
    EventSystem::RaycastTop(p);  // warm: ancestry caches
    size_t before = g_allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EventSystem::RaycastTop(p));
        UISystem::FlushLayout();
    }
    state.counters["allocs/iter"] = double(g_allocations - before) / double(state.iterations());
}
BENCHMARK(BM_Ui500NodesRaycast)->Unit(benchmark::kMicrosecond);
