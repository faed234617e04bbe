// A ranking-sized reusing list (ScrollRectView) scrolled every frame: the nodes it holds stay
// within the visible rows plus the half-node band, and a scrolled frame's placing stays cheap.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchScene.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SampleScreen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Template.h"
#include "engine/ui/Text.h"
#include "ui/ScrollRectNode.h"
#include "ui/ScrollRectView.h"

namespace {

// A row that writes its rank, as a ranking row does.
class BenchRankRow : public ScrollRectNode {
public:
    void ShowIndex(int index) override {
        if (auto* t = node()->Find("rank_txt") ? node()->Find("rank_txt")->GetComponent<eng::ui::Text>() : nullptr)
            t->setText(std::to_string(index + 1));
    }
};
BG_UI_COMPONENT(BenchRankRow, "BenchRankRow");

constexpr const char* kRow = R"({"name": "RANK_ROW", "size": [560, 96], "image": {},
  "comps": [{"type": "BenchRankRow"}],
  "children": [
    {"name": "rank_txt", "pos": [-200, 0], "size": [120, 60], "text": {"text": "1", "size": 40}},
    {"name": "name_txt", "pos": [40, 0], "size": [300, 60], "text": {"text": "Player", "size": 36}}
  ]})";

}  // namespace

static void BM_ListOf5000ScrolledEveryFrame(benchmark::State& state) {
    benchscene::FreshGameScene();
    eng::Node* root = eng::ui::CreateRootCanvas();
    eng::Node* n = eng::Node::Create("rank_list", root);
    n->AddComponent<eng::ui::RectTransform>()->setSizeDelta({600, 1000});
    auto* list = n->AddComponent<ScrollRectView>();
    eng::ui::Templates::LoadResult row = eng::ui::Templates::LoadText("RANK_ROW", kRow);
    if (!row.ok()) {
        state.SkipWithError("row template");
        return;
    }
    list->NodeTemplate = eng::ui::TemplateRef(row.tpl, &row.tpl->root());
    list->Space = {0, 8};
    list->Init(5000);
    eng::App& app = eng::App::Get();
    app.StepFrames(3);
    eng::ui::ScrollRect* scroll = list->Scroll();
    const eng::Vec2 top = list->Content()->anchoredPosition();
    float y = 0;
    double placing = 0;
    int refreshes = 0;
    for (auto _ : state) {
        y = y > 400000 ? 0 : y + 37;  // down the list, a little more than a third of a row a frame
        scroll->SetContentAnchoredPosition({top.x, top.y + y});
        const int before = list->RefreshCount();
        const auto t0 = std::chrono::steady_clock::now();
        app.Step(1.0f / 60.0f);
        placing += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        refreshes += list->RefreshCount() - before;
    }
    // Rows whose centre may lie within half a row of the view: (1000 + 96) / 104, plus one.
    state.counters["nodes"] = static_cast<double>(list->NodeRecords().size());
    state.counters["band"] = (1000.0 + 96.0) / 104.0 + 1;
    state.counters["refreshes/frame"] = static_cast<double>(refreshes) / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = placing / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ListOf5000ScrolledEveryFrame)->Unit(benchmark::kMicrosecond);
