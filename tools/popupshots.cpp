// Renders the in-level popups over a level in play with its HUD, to look at them:
//   build/popupshots OUTPUT_FOLDER [--level=N]
//     -> pause.png, pause_hard_muted.png, quit_confirm.png, revive.png, revive_hard_second.png,
//        revive_ticket.png, level.png, level_hard_timed.png, level_gold.png, level_locked.png,
//        buy_prop.png, descriptions.png, fail.png, fail_hard.png, drill_fail.png, dont_give_up.png,
//        dont_give_up_hard.png, difficult_gift.png, game_ad.png
// Runs headless through the real UI root, view manager, match and screens; the player data
// lives in a temporary store.
#include <functional>
#include <string>

#include "board/SceneRoots.h"
#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/ScreenAdapter.h"
#include "core/ZEventSystem.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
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
#include "ui/UILevelView.h"
#include "ui/UIMgr.h"
#include "ui/UIPrePropSelector.h"
#include "ui/UIViewRoot.h"

namespace {

// Opens a screen, waits until its open animation has ended (a second at least, at most ten),
// lets it settle, saves the frame and closes it again.
void Shot(PictureTool& tool, UIId id, const UIArgs& args, const std::string& file,
          const std::function<void()>& before = {}, int settle = 6) {
    eng::App& app = eng::App::Get();
    UIMgr& mgr = UIMgr::Instance();
    mgr.Open(id, args);
    if (before) before();
    app.StepFrames(60);
    UICtrlBase* ctrl = mgr.GetCtrl(id);
    for (int i = 0; ctrl && ctrl->IsBusy && i < 540; ++i) app.StepFrames(1);
    if (ctrl && ctrl->IsBusy) eng::Log::Warn("popupshots: " + file + " still animates after ten seconds");
    app.StepFrames(settle);
    tool.Save(file);
    mgr.CloseImmediately(id);
    app.StepFrames(2);
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("popupshots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::App& app = eng::App::Get();
    PictureTool::BootGame();
    DeviceStandIn::Install();
    AdStandIn::Install();
    AdSDKListener::CreateSceneObject();
    SelfAdSDK::CreateSceneObject();
    if (!UIViewRoot::CreateSceneObject()) return 1;
    app.StepFrames(2);

    UIMgr& mgr = UIMgr::Instance();
    mgr.OpenImmediately(UIId::Match);
    const int level = eng::Settings::GetInt("level", 3);
    if (!PictureTool::OpenLevel(level)) return 1;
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

    // The level start popup: a level with two stars and boosters in stock, one selected; a hard
    // level with timed grants running; a gold level; a new player's locked boosters.
    data.SetLevelStars(12, 2);
    data.AddProp(PropType::PropPreBall3, 2, ResourceChangeReason::InitGet);
    data.AddProp(PropType::PropPreMove3, 5, ResourceChangeReason::InitGet);
    data.SetComebackBubble(3);
    Shot(tool, UIId::Level, MakeUIArgs(12, false), "level.png", [] {
        auto* view = dynamic_cast<UILevelView*>(UIMgr::Instance().GetCtrl(UIId::Level)->GetView());
        if (UIPrePropSelector* s = view ? view->Panel().Selector(PreGameProp::Move3) : nullptr) s->_onClick();
    });
    data.SetComebackBubble(0);
    data.AddProp(PropType::LimitPropPreRocket, 45, ResourceChangeReason::InitGet);
    data.AddProp(PropType::LimitMatchPropBomb, 90, ResourceChangeReason::InitGet);
    data.AddProp(PropType::LimitMatchPropRocket, 12, ResourceChangeReason::InitGet);
    Shot(tool, UIId::Level, MakeUIArgs(10, false), "level_hard_timed.png");
    ConfigMgr::Instance().SetRefLevelListForTest(-1, {14});
    ConfigMgr::Instance().SetRefLevelListForTest(1, {14});
    ConfigMgr::Instance().SetRefLevelListForTest(2, {14});
    ConfigMgr::Instance().ClearLevelReference();
    Shot(tool, UIId::Level, MakeUIArgs(14, false), "level_gold.png");
    data.ShownLevel = 3;
    Shot(tool, UIId::Level, MakeUIArgs(3, false), "level_locked.png");
    data.ShownLevel = 30;

    data.AddProp(PropType::Coin, 5000, ResourceChangeReason::InitGet);
    Shot(tool, UIId::BuyProp, MakeUIArgs(PropType::MatchPropBomb, LevelDifficulty::Normal), "buy_prop.png");
    Shot(tool, UIId::PropDescription, MakeUIArgs(UIId::Level, 12, false, LevelDifficulty::Normal), "descriptions.png");
    Shot(tool, UIId::Fail, MakeUIArgs(LevelDifficulty::Normal), "fail.png");
    Shot(tool, UIId::Fail, MakeUIArgs(LevelDifficulty::Hard), "fail_hard.png");
    Shot(tool, UIId::GameFailed, {}, "drill_fail.png");

    // The in-level offers: the don't-give-up pack over the revive offer in both looks, the
    // difficult-level pack, and the video offer once its decline button has shown (1.6 s).
    mgr.OpenImmediately(UIId::AddMoves, MakeUIArgs(LevelDifficulty::Normal, 1));
    Shot(tool, UIId::DontGiveUp, MakeUIArgs(LevelDifficulty::Normal), "dont_give_up.png");
    mgr.CloseImmediately(UIId::AddMoves);
    mgr.OpenImmediately(UIId::AddMoves, MakeUIArgs(LevelDifficulty::Hard, 1));
    Shot(tool, UIId::DontGiveUp, MakeUIArgs(LevelDifficulty::Hard), "dont_give_up_hard.png");
    mgr.CloseImmediately(UIId::AddMoves);
    Shot(tool, UIId::DifficultGift, {}, "difficult_gift.png");
    Shot(tool, UIId::GameAd, MakeUIArgs(PropType::MatchPropRocket), "game_ad.png", {}, 60);
    return tool.ExitCode();
}
