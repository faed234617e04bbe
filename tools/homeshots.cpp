// Renders the home screen with its level map, to look at it:
//   build/homeshots OUTPUT_FOLDER [--width=W --height=H]
//     -> home_first.png   a new player's home: level 1, the meadow at the start of the map
//        home.png         level 25 on the beach with stars won below it, the piggy bank and the
//                         other buttons the level unlocks
//        home_top.png     the top of the map at level 26: a gold level (from a gold-level list
//                         set for the picture), a level chest, a hard level and the "coming soon"
//                         band
// Runs headless through the real UI root, view manager and home view; the player data lives in a
// temporary store, never the player's own, and the device clock is fixed.
#include <filesystem>
#include <string>

#include "BuildSettings.h"
#include "engine/core/Files.h"

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "engine/core/App.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystem.h"
#include "home/UIMainView.h"
#include "platform/AdSDKListener.h"
#include "platform/AdStandIn.h"
#include "platform/DeviceStandIn.h"
#include "platform/SelfAdSDK.h"
#include "tools/PictureTool.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

UIMainView* HomeView() {
    UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Main);
    return ctrl ? dynamic_cast<UIMainView*>(ctrl->GetView()) : nullptr;
}

// Stars won on every level below `max`, a few of each count.
void WinUpTo(int max) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    for (int level = data.GetMaxLevel(); level < max; ++level) data.SetLevelStars(level, 1 + (level * 7) % 3);
}

// The home shown again for the current progress, at rest.
void Refresh(UIMainView* view) {
    view->SyncCurrentLevel();
    view->RefreshAll();
    view->RefreshLevelNodes();
    eng::App::Get().StepFrames(90);
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("homeshots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 1, 12, 0, 0));
    eng::App& app = eng::App::Get();
    eng::ui::UISystem::Install();
    eng::Node* boot = eng::Node::Create("ProcessCtrl");
    boot->SetSurviveScene(true);
    boot->AddComponent<ProcessCtrl>();
    DeviceStandIn::Install();
    AdStandIn::Install();
    AdSDKListener::CreateSceneObject();
    SelfAdSDK::CreateSceneObject();
    if (!UIViewRoot::CreateSceneObject()) return 1;
    app.StepFrames(2);

    // The gold-level files of the tests, in a working folder of the picture's own.
    namespace fs = std::filesystem;
    const fs::path work = fs::temp_directory_path() / ("homeshots-work-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(work, ec);
    fs::copy(fs::path(eng::build::kDataDir).parent_path() / "tests" / "fixtures" / "goldlevels", work,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    eng::WorkFolder::SetRoot(work);

    // What a first run stores.
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.AddProp(PropType::Coin, 1000, ResourceChangeReason::InitGet);
    data.SetPiggyBankMax(8000);
    data.ShownLevel = data.GetMaxLevel();
    UIMgr::Instance().Open(UIId::Main, MakeUIArgs(false, false));
    app.StepFrames(90);
    UIMainView* view = HomeView();
    if (!view) return 1;
    tool.Save("home_first.png");

    WinUpTo(25);
    data.AddProp(PropType::Coin, 2750, ResourceChangeReason::InitGet);
    data.SetBankCoin(3200);
    Refresh(view);
    tool.Save("home.png");

    // Gold levels ship with no list; this picture gives level 27 one.
    for (int group : {-1, 1, 2}) ConfigMgr::Instance().SetRefLevelListForTest(group, {27});
    ConfigMgr::Instance().ClearLevelReference();
    WinUpTo(26);
    Refresh(view);
    if (auto* node = view->node()->Find(UIMainView::kLevelSr))
        if (auto* scroll = node->GetComponent<eng::ui::ScrollRect>()) scroll->setVerticalNormalizedPosition(1);
    app.StepFrames(90);
    tool.Save("home_top.png");
    fs::remove_all(work, ec);
    return tool.ExitCode();
}
