// The level editor headless, through the real game: boots in DIR (its working folder, whose
// "Levels/" the editor writes), opens the editor with the home screen's editor button on the
// level after the last indexed one, paints a small level of three colour bands by injected
// presses and drags over the board, gives it 15 moves and saves it. Then
//   cd DIR && build/simulate --level N --player greedy --check
// plays the saved level (N is printed). Exit code 0 when the level was saved, 1 otherwise.
// --picture FILE keeps drawing and saves the painted board as PNG.
//
//   build/editorrun DIR [--picture FILE]
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameLaunch.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/SceneRoots.h"
#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SceneMgr.h"
#include "editor/EditorMgr.h"
#include "editor/UIEditorView.h"
#include "engine/core/App.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiInput.h"
#include "home/UIMainView.h"
#include "match/MatchLogic.h"
#include "ui/UIMgr.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "editorrun: %s\n", why.c_str());
    return 1;
}

template <class Pred>
bool StepUntil(Pred done, int frames) {
    eng::App& app = eng::App::Get();
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        app.StepFrames(1);
    }
    return done();
}

eng::Vec2 DesignOf(BubbleCell* cell) {
    eng::Camera* camera = SceneRoots::Instance().GetCamera();
    return camera ? camera->WorldToDesign(cell->GetPosition()) : eng::Vec2{};
}

}  // namespace

int main(int argc, char** argv) {
    std::string picture;
    if (argc == 4 && std::string(argv[2]) == "--picture") picture = fs::absolute(argv[3]).string();
    if (argc != 2 && picture.empty()) {
        std::fprintf(stderr, "usage: editorrun DIR [--picture FILE]\n");
        return 2;
    }
    const fs::path dir = fs::absolute(argv[1]);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (chdir(dir.c_str()) != 0) return Fail("cannot enter " + dir.string());
    int errors = 0;
    std::string firstError;
    eng::Log::AddListener([&](eng::LogLevel level, std::string_view msg, std::string_view) {
        if (level != eng::LogLevel::Error && level != eng::LogLevel::Exception) return;
        if (errors++ == 0) firstError = std::string(msg);
    });
    eng::PrefStore::OpenAt(dir / "editorrun-prefs.db");
    eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 1, 12, 0, 0));
    std::vector<std::string> args = {"editorrun", "--headless", "--ShowLogType=4", "--AnalyticsLogFile="};
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    BootGame(static_cast<int>(cargs.size()), cargs.data());
    if (picture.empty()) eng::Graphics::Close();

    // The home screen, then its editor button.
    auto homeShown = [] {
        UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Main);
        return ctrl && ctrl->GetView() && !SceneMgr::IsSwitching && UIMgr::Instance().IsUIOpen(UIId::Main);
    };
    // A fresh player starts in level 1: back home from there, as the pause menu's home button does.
    auto settled = [&] { return homeShown() || (MatchLogic::Instance().Grid() && !SceneMgr::IsSwitching); };
    if (StepUntil(settled, 3000) && !homeShown()) {
        eng::App::Get().StepFrames(120);
        MatchLogic::Instance().QuitToMain(false);
    }
    if (!StepUntil(homeShown, 3000)) {
        std::string open;
        for (const auto& row : UIIdNames())
            if (row.value != UIId::None && UIMgr::Instance().IsUIOpen(row.value)) open += std::string(" ") + row.name;
        return Fail("the home screen did not show; open:" + open + (SceneMgr::IsSwitching ? ", switching" : ""));
    }
    eng::App::Get().StepFrames(120);
    const int level = ConfigMgr::Instance().GetLevelCount() + 1;
    PlayerDataMgr::Instance().SetEditorLastLevel(level);
    eng::Node* button = UIMgr::Instance().GetCtrl(UIId::Main)->GetView()->node()->Find(UIMainView::kEditorBtn);
    if (!eng::ui::TapNode(button)) return Fail("no editor button");
    EditorMgr& editor = EditorMgr::Instance();
    auto editing = [&] { return MatchLogic::Instance().IsEditorMode() && editor.Grid && !SceneMgr::IsSwitching; };
    if (!StepUntil(editing, 1200)) return Fail("the editor did not open");
    eng::App::Get().StepFrames(30);
    if (editor.Level != level) return Fail("the editor opened level " + std::to_string(editor.Level));
    // A fresh player has no author name: the editor's prompt asks for one first.
    if (auto* view = dynamic_cast<UIEditorView*>(UIMgr::Instance().GetCtrl(UIId::Editor)->GetView());
        view && view->node()->Find(UIEditorView::kAutherNameRect)->activeSelf()) {
        view->node()->Find(UIEditorView::kAuthorInput)->GetComponent<eng::ui::InputField>()->SetTextWithoutNotify("editorrun");
        eng::ui::TapNode(view->node()->Find(UIEditorView::kAuthorComfirmBtn));
        eng::App::Get().StepFrames(2);
        if (view->node()->Find(UIEditorView::kAutherNameRect)->activeSelf()) return Fail("the author prompt stayed");
    }

    // Three rows in three colour bands, each band one drag over its cells.
    const std::pair<EditorTool, std::pair<int, int>> bands[] = {
        {EditorTool::BubbleRed, {0, 3}}, {EditorTool::BubbleYellow, {4, 7}}, {EditorTool::BubbleBlue, {8, 10}}};
    for (int row = 0; row < 3; ++row)
        for (auto [tool, span] : bands) {
            editor.Tool = tool;
            BubbleGrid* grid = editor.Grid.get();
            const int last = std::min(span.second, grid->RowLength(row) - 1);
            eng::Input::InjectPress(DesignOf(grid->GetCell(span.first, row)));
            eng::App::Get().StepFrames(1);
            for (int c = span.first + 1; c <= last; ++c) {
                eng::Input::InjectMove(DesignOf(grid->GetCell(c, row)));
                eng::App::Get().StepFrames(1);
            }
            eng::Input::InjectRelease(DesignOf(grid->GetCell(last, row)));
            eng::App::Get().StepFrames(1);
        }
    int painted = 0;
    editor.Grid->ForEachCell([&painted](BubbleCell* cell) {
        if (cell->GetItem()) ++painted;
    });
    if (!picture.empty()) {
        eng::App::Get().StepFrames(20);
        if (!eng::Graphics::SaveScreenshot(picture)) return Fail("cannot save " + picture);
    }
    editor.Move = 15;
    if (!editor.Save()) return Fail("the save failed");
    eng::App::Get().StepFrames(10);
    const fs::path file = dir / "Levels" / ("ktv_" + std::to_string(level) + ".json");
    if (!fs::exists(file)) return Fail("no level file " + file.string());
    std::printf("editorrun: level %d painted (%d cells) and saved as %s to %s\n", level, painted, editor.LevelName.c_str(),
                file.c_str());
    if (errors) return Fail(std::to_string(errors) + " error lines, the first: " + firstError);
    if (painted < 30) return Fail("only " + std::to_string(painted) + " cells were painted");
    MatchLogic::Instance().QuitToMain(false);
    eng::App::Get().StepFrames(60);
    eng::PrefStore::CloseProcessStore();
    return 0;
}
