// Renders the level editor's tool window headless, in English mode, over a painted board:
//   build/editorshots OUTPUT_FOLDER [--width=W --height=H]
//     -> editor_palette.png (level 3 with the bottom strip unfolded: the palette of every
//        paintable kind, grouped), editor_config.png (the shoot-weight panel with a second
//        table), editor_seeds.png (the seed panel with its country list open),
//        editor_pocket.png (the pocket weights), editor_author.png (the author prompt)
// The player data lives in a temporary store, never the player's own.
#include <cstdio>

#include "board/SceneRoots.h"
#include "core/Language.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/ScreenAdapter.h"
#include "editor/EditorMgr.h"
#include "editor/UIEditorView.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiInput.h"
#include "match/MatchLogic.h"
#include "platform/SDKInterface.h"
#include "tools/PictureTool.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

using B = UIEditorViewBinding;

void Tap(UIEditorView* view, const char* path) {
    eng::ui::TapNode(view->node()->Find(path));
    eng::App::Get().StepFrames(2);
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("editorshots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::App& app = eng::App::Get();
    PictureTool::BootGame();
    if (!UIViewRoot::CreateSceneObject()) return 1;
    app.StepFrames(2);
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.SetCurrentLanguage(static_cast<int>(tool.language()));
    data.SetAuthorName("dev");
    data.SetEditorLastLevel(3);
    SDKInterface::GetLocalRandomSeedPolocyData();

    SceneRoots::CreateOrigin();
    ScreenAdapter::Init();
    UIMgr& mgr = UIMgr::Instance();
    mgr.OpenImmediately(UIId::Editor);
    MatchLogic::Instance().EnterEditor();
    PictureTool::BoardBackground(2.4f);
    auto* view = dynamic_cast<UIEditorView*>(mgr.GetCtrl(UIId::Editor)->GetView());
    if (!view) return 1;
    app.StepFrames(30);
    view->SelectTool(EditorTool::BubbleRed);
    Tap(view, B::kFoldBtn);
    app.StepFrames(60);
    tool.Save("editor_palette.png");
    Tap(view, B::kFoldBtn);

    Tap(view, B::kConfigBtn);
    Tap(view, B::kConfigAddBtn);
    app.StepFrames(10);
    tool.Save("editor_config.png");
    Tap(view, B::kConfigCloseBtn);

    EditorMgr& editor = EditorMgr::Instance();
    editor.SeedsOf("cn") = {EditorSeedEntry(0, 1234), EditorSeedEntry(0, 58), EditorSeedEntry(3, 90210)};
    Tap(view, B::kSeedConfigBtn);
    view->RefreshSeeds();
    Tap(view, B::kCountryBtn);
    app.StepFrames(10);
    tool.Save("editor_seeds.png");
    Tap(view, B::kCountryBtn);
    Tap(view, B::kSeedCloseBtn);

    Tap(view, B::kPocketConfigBtn);
    app.StepFrames(10);
    tool.Save("editor_pocket.png");
    Tap(view, B::kPocketConfigCloseBtn);

    if (eng::Node* prompt = view->node()->Find(B::kAutherNameRect)) prompt->SetActive(true);
    app.StepFrames(10);
    tool.Save("editor_author.png");
    return tool.ExitCode();
}
