// Renders the in-level popups over a level in play with its HUD, to look at them:
//   build/popupshots OUTPUT_FOLDER [--level=N]
//     -> pause.png, pause_hard_muted.png, quit_confirm.png, revive.png, revive_hard_second.png,
//        revive_ticket.png
// Runs headless through the real UI root, view manager, match and screens; the player data
// lives in a temporary store.
#include <functional>
#include <string>

#include "board/SceneRoots.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/ScreenAdapter.h"
#include "core/ZEventSystem.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/render/Art.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UISystem.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "platform/AdStandIn.h"
#include "platform/DeviceStandIn.h"
#include "platform/AdSDKListener.h"
#include "platform/SelfAdSDK.h"
#include "tools/PictureTool.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

bool OpenLevel(int level) {
    SceneRoots::CreateOrigin();
    ScreenAdapter::Init();
    MatchLogic& match = MatchLogic::Instance();
    if (!match.CreateMatchOfLevel(level, level, {})) return false;
    PlayWithoutStartSequence();
    if (eng::Node* cam = SceneRoots::Instance().GetCameraTransform()) {
        eng::Node* bg = eng::Node::Create("Background", cam);
        auto* r = bg->AddComponent<eng::SpriteRenderer>();
        r->sprite = eng::Art::GetSprite("ktv_game_bg");
        r->SetSortingLayer("Default");
        r->sortingOrder = -100;
        if (eng::Camera* c = SceneRoots::Instance().GetCamera(); c && r->sprite)
            bg->setLocalScale(c->orthographicSize * 2.2f / r->sprite->size().y);
    }
    return true;
}

// Opens a screen, lets its open animation finish, saves the frame and closes it again.
void Shot(PictureTool& tool, UIId id, const UIArgs& args, const std::string& file,
          const std::function<void()>& before = {}) {
    eng::App& app = eng::App::Get();
    UIMgr& mgr = UIMgr::Instance();
    mgr.Open(id, args);
    if (before) before();
    app.StepFrames(60);
    tool.Save(file);
    mgr.CloseImmediately(id);
    app.StepFrames(2);
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("popupshots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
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

    UIMgr& mgr = UIMgr::Instance();
    mgr.OpenImmediately(UIId::Match);
    const int level = eng::Settings::GetInt("level", 3);
    if (!OpenLevel(level)) return 1;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.ShownLevel = 30;
    ZEventSystem::Dispatch(EventType::OnRefreshMatchProp);
    app.StepFrames(30);

    Shot(tool, UIId::GameSetting, MakeUIArgs(LevelDifficulty::Normal), "pause.png");
    data.SetMuteSound(true);
    Shot(tool, UIId::GameSetting, MakeUIArgs(LevelDifficulty::Hard), "pause_hard_muted.png");
    data.SetMuteSound(false);
    Shot(tool, UIId::ExitGameConfirm, MakeUIArgs(LevelDifficulty::Normal), "quit_confirm.png");

    // The revive offer: a new player's first revive (coins, free video), a later player's second
    // (coins and the pack, a Bomb with it) on a hard level, and the free continue of a ticket.
    Shot(tool, UIId::AddMoves, MakeUIArgs(LevelDifficulty::Normal, 1), "revive.png");
    for (int l = data.GetMaxLevel(); l < 25; ++l) data.SetLevelStars(l, 3);
    Shot(tool, UIId::AddMoves, MakeUIArgs(LevelDifficulty::Hard, 2), "revive_hard_second.png");
    data.AddProp(PropType::ReviveTicket, 1, ResourceChangeReason::InitGet);
    Shot(tool, UIId::AddMoves, MakeUIArgs(LevelDifficulty::Normal, 1), "revive_ticket.png");
    return tool.ExitCode();
}
