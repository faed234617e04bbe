// Renders the home screen with its level map, to look at it:
//   build/homeshots OUTPUT_FOLDER [--width=W --height=H]
//     -> home_first.png   a new player's home: level 1, the meadow at the start of the map
//        home.png         level 25 on the beach with stars won below it, the piggy bank and the
//                         other buttons the level unlocks
//        home_top.png     the top of the map at level 26: a gold level (from a gold-level list
//                         set for the picture), a level chest, a hard level and the "coming soon"
//                         band
//        free_rewards.png the free rewards: slot 1 counting down, slot 2 at 2/5, slot 3 waiting,
//                         slot 4 locked
//        free_rewards_done.png  every video slot used up for the day
//        star_box.png     the star box with 13 of 20 stars
//        video_gift.png   the video gift (no flow opens it)
//        welcome_back.png the welcome-back popup after three days away
//        comeback_flight.png, comeback_badge.png  its bubble flying to the portrait, and landed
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
#include "features/UIComeBackView.h"
#include "platform/VideoAdReason.h"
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

// The map back on the shown level.
void LocateHome(UIMainView* view) {
    view->LocateLevel(0);
    eng::App::Get().StepFrames(60);
}

// A popup over the home, settled; closed again after its picture unless `keep`.
void ShowPopup(PictureTool& tool, UIId id, const UIArgs& args, const char* file, bool close = true) {
    UIMgr::Instance().Open(id, args);
    eng::App::Get().StepFrames(60);
    tool.Save(file);
    if (!close) return;
    UIMgr::Instance().Close(id);
    eng::App::Get().StepFrames(30);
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

    // The free rewards a moment after slot 1 was claimed, with two slot-2 videos watched and
    // slot 3 waiting for its ten minutes.
    LocateHome(view);
    data.OnVideoWatched(VideoAdReason::VideoAward1);
    data.OnVideoWatched(VideoAdReason::VideoAward2);
    data.OnVideoWatched(VideoAdReason::VideoAward2);
    ShowPopup(tool, UIId::VideoAward, {}, "free_rewards.png");
    // Later that day everything is taken: the done marks.
    for (VideoAdReason r : {VideoAdReason::VideoAward2, VideoAdReason::VideoAward2, VideoAdReason::VideoAward2,
                            VideoAdReason::VideoAward3, VideoAdReason::VideoAward4})
        data.OnVideoWatched(r);
    ShowPopup(tool, UIId::VideoAward, {}, "free_rewards_done.png");
    data.SetStarCollect(13);
    data.ShownStarCollect = 13;
    view->RefreshStarBox();
    ShowPopup(tool, UIId::StarBox, {}, "star_box.png");
    ShowPopup(tool, UIId::VideoGift, {}, "video_gift.png");
    ShowPopup(tool, UIId::ComeBack, MakeUIArgs(3), "welcome_back.png", false);
    // Claimed: the bubble flies to the portrait; caught mid-flight, then landed.
    if (auto* ctrl = UIMgr::Instance().GetCtrl(UIId::ComeBack))
        if (auto* come = dynamic_cast<UIComeBackView*>(ctrl->GetView())) come->OnClaimClick();
    app.StepFrames(24);
    tool.Save("comeback_flight.png");
    app.StepFrames(90);
    tool.Save("comeback_badge.png");
    fs::remove_all(work, ec);
    return tool.ExitCode();
}
