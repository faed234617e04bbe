#include <benchmark/benchmark.h>

#include "bench/BenchScene.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/SceneRoots.h"
#include "core/PlayerDataMgr.h"
#include "editor/EditorMgr.h"
#include "editor/EditorTouchReceiver.h"
#include "editor/UIEditorView.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiInput.h"
#include "match/MatchLogic.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

// One editor frame with the view open (the whole palette of 194 buttons) over a 20 x 300 board
// of bubbles, layout and logic only (headless, nothing drawn): the left button held on the
// board (the paint path runs every frame) and the palette scrolled by the wheel every frame,
// so its layout is redone. Goal: under 2 ms.
static void BM_EditorFrame20x300(benchmark::State& state) {
    benchscene::FreshGameScene();
    eng::ui::UISystem::Install();
    UIViewRoot::CreateSceneObject();
    eng::App& app = eng::App::Get();
    app.StepFrames(2);
    PlayerDataMgr::Instance().SetAuthorName("bench");
    PlayerDataMgr::Instance().SetEditorLastLevel(9000);
    UIMgr::Instance().OpenImmediately(UIId::Editor);
    MatchLogic::Instance().EnterEditor();
    EditorMgr& editor = EditorMgr::Instance();
    editor.SetWidth(20);
    editor.SetHeight(300);
    int k = 0;
    const EditorTool colours[] = {EditorTool::BubbleRed, EditorTool::BubbleYellow, EditorTool::BubbleBlue};
    editor.Grid->ForEachCell([&](BubbleCell* cell) {
        editor.Tool = colours[k++ % 3];
        editor.PaintCell(cell);
    });
    auto* view = dynamic_cast<UIEditorView*>(UIMgr::Instance().GetCtrl(UIId::Editor)->GetView());
    if (!view || view->ToolItems().size() < 194) state.SkipWithError("the palette is not complete");
    app.StepFrames(120);
    editor.Tool = EditorTool::BubbleRed;
    const eng::Vec2 board{360, 760};  // over the board, between the strips
    eng::Input::InjectPress(board);
    app.StepFrames(1);
    const eng::Vec2 palette = eng::ui::NodeCenter(view->node()->Find(UIEditorView::kEditorToolRect)->parent());
    float notch = 1;
    int frame = 0;
    for (auto _ : state) {
        eng::InputEvent wheel;
        wheel.type = eng::InputEvent::Type::Wheel;
        wheel.position = palette;
        wheel.wheel = (++frame / 30) % 2 ? notch : -notch;
        eng::Input::Push(wheel);
        app.StepFrames(1);
    }
    EditorTouchReceiverView* touch = SceneRoots::Instance().GetEditorTouchReceiver();
    state.counters["painting"] = touch && touch->MouseDown ? 1 : 0;
    eng::Input::InjectRelease(board);
    app.StepFrames(1);
    MatchLogic::Instance().ClearMatch(true);
    eng::SceneManager::ResetAll("Start");
    eng::RunResetHooks();
}
BENCHMARK(BM_EditorFrame20x300)->Unit(benchmark::kMillisecond);
