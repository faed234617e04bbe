// Renders the match HUD over a level in play, to look at it:
//   build/hudshots OUTPUT_FOLDER [--width=W --height=H] [--level=N]
//     -> hud_play_WxH.png    (a real shot popping its group: the score and the goal follow the turn)
//        hud_WxH.png         (mid-level: score with a star won, moves, goal counter, boosters)
//        hud_flights_WxH.png (gems flying to the goal, a star to its mark, the moves-left warning)
//        hud_grants_WxH.png  (pre-level boosters on their way into the shooter, a full bomb's banner)
//        hud_hard_WxH.png    (the hard look, a booster loaded: the cancel button, the add-moves offer)
//        hud_boosters_WxH.png      (the booster buttons: the tutorial's unlimited bomb, none left
//                                   of the same-colour booster, the line locked, a free rocket)
//        hud_boosters_full_WxH.png (the bomb's bar full and pulsing, a count past 99, the
//                                   rocket's bar part filled)
//        hud_drill_WxH.png   (a fixture drill level under 10 s: the digger near the flag, the alarm)
//        hud_drill_stop_WxH.png (the drill level's goal done: the stop button's hint)
//        hud_bird_WxH.png    (the bird level's counter, a parrot set free flying to it)
// Runs headless through the real UI root, view manager, match and HUD. The first picture is of
// a real turn; for the others the HUD is fed the events a level in play sends. The player data lives in a temporary store.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "editor/UIDebugInfoView.h"
#include "BuildSettings.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/HexDir.h"
#include "board/Item.h"
#include "board/BoardTemplates.h"
#include "board/CollectType.h"
#include "board/SceneRoots.h"
#include "core/ConfigMgr.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/RoutineTask.h"
#include "core/ResRef.h"
#include "core/ScreenAdapter.h"
#include "core/ZEventSystem.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "match/ShootManager.h"
#include "tools/PictureTool.h"
#include "ui/UIMatchProp.h"
#include "ui/UIMatchView.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

// Aims the loaded bubble where it lands beside two or more of its colour and fires it: a real
// turn with a pop, its score and its goal reports. False when no such aim exists.
bool FireAPoppingShot() {
    ShootManager& shoot = ShootManager::Instance();
    eng::Node* shooter = MatchLogic::Instance().Shooter();
    if (!shooter) return false;
    const BubbleColor color = shoot.GetCurrentColor();
    const eng::Vec2 launch = shooter->position().xy() + eng::Vec2{0, ShootManager::kLaunchOffset};
    for (int step = 0; step <= 120; ++step) {
        const float degrees = (step % 2 ? -1.0f : 1.0f) * static_cast<float>((step + 1) / 2);
        const float r = degrees * eng::kDeg2Rad;
        if (!shoot._checkAnimTarget(launch + eng::Vec2{-std::sin(r), std::cos(r)} * 5)) continue;
        BubbleCell* cell = shoot.GetShotTarget().TargetCell;
        if (!cell) continue;
        int same = 0;
        for (int d = 0; d < 6; ++d)
            if (BubbleCell* n = cell->GetNeighbour(static_cast<HexDir>(d)))
                if (Item* item = n->GetItem(); item && item->GetColor() == color) ++same;
        if (same < 2) continue;
        shoot._fire();
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("hudshots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::App& app = eng::App::Get();
    PictureTool::BootGame();
    if (!UIViewRoot::CreateSceneObject()) return 1;
    app.StepFrames(2);

    UIMgr& mgr = UIMgr::Instance();
    mgr.OpenImmediately(UIId::Match);
    const int level = eng::Settings::GetInt("level", 3);
    if (!PictureTool::OpenLevel(level, {PreGameProp::Ball3, PreGameProp::Rocket, PreGameProp::Move3})) return 1;
    MatchLogic& match = MatchLogic::Instance();
    const int maxScore = match.MaxScore() > 0 ? match.MaxScore() : 10000;
    // A player well into the game: every booster unlocked, some in stock.
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.ShownLevel = 30;
    data.AddProp(PropType::MatchPropBomb, 3, ResourceChangeReason::InitGet);
    data.AddProp(PropType::MatchPropHorizon, 12, ResourceChangeReason::InitGet);
    data.AddProp(PropType::MatchPropRocket, 1, ResourceChangeReason::InitGet);

    ZEventSystem::Dispatch(EventType::OnRefreshMatchProp);
    const std::string size = std::to_string(eng::Screen::width()) + "x" + std::to_string(eng::Screen::height());

    // A real shot: the group pops, its score rises off the board and the goal counts down.
    for (int i = 0; i < 120 && ShootManager::Instance().IsQueueBusy(); ++i) app.StepFrames(1);
    if (FireAPoppingShot()) {
        for (int i = 0; i < 300 && match.Grid() && match.Grid()->GetLockCount() > 0 && match.State() == MatchState::Run; ++i)
            app.StepFrames(1);
        app.StepFrames(3);
        tool.Save("hud_play_" + size + ".png");
        app.StepFrames(120);
    }
    // The level's goal as the match announces it (its own count of the board may still be 0).
    ZEventSystem::Dispatch(EventType::OnInitCollect, CollectType::Bubble, std::max(match.TargetLeft(), 42));
    // A few shots in: score past the first star, part of the goal done, moves spent.
    match.SetScore(maxScore * 2 / 5);
    ZEventSystem::Dispatch(EventType::OnChangeCollectCount, static_cast<BubbleCell*>(nullptr), CollectType::Bubble, 9, 0);
    match.CostMoves(7, false);
    app.StepFrames(120);
    tool.Save("hud_" + size + ".png");

    // The debug overlay over the level, every part on, its function row open and a line drawn.
    data.SetShowFPS(true);
    data.SetShowDebugInfo(true);
    data.SetDebugShowFunc(true);
    mgr.OpenImmediately(UIId::DebugInfo);
    ZEventSystem::Dispatch(EventType::OnDebugInfoRefreshState);
    if (auto* overlay = dynamic_cast<UIDebugInfoView*>(mgr.GetCtrl(UIId::DebugInfo)->GetView())) {
        overlay->ToggleFuncPanel();
        const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
        overlay->DrawLine({{w * 0.5f, h * 0.16f, 0}, {w * 0.08f, h * 0.45f, 0}, {w * 0.7f, h * 0.62f, 0}});
    }
    app.StepFrames(12);
    tool.Save("debug_overlay_" + size + ".png");
    mgr.CloseImmediately(UIId::DebugInfo);
    data.SetShowFPS(false);
    data.SetShowDebugInfo(false);
    data.SetDebugShowFunc(false);

    // In motion: gems flying to the goal, a star flying to its mark, the moves-left warning.
    ZEventSystem::Dispatch(EventType::OnInitCollect, CollectType::Gem, 12);
    if (BubbleGrid* grid = match.Grid()) {
        const int cells[][3] = {{2, 3, 0}, {5, 2, 2}, {7, 4, 4}};
        for (const auto& c : cells)
            if (BubbleCell* cell = grid->GetCell(c[0], c[1]))
                ZEventSystem::Dispatch(EventType::OnChangeCollectCount, cell, CollectType::Gem, 1, c[2]);
    }
    match.SetScore(maxScore * 3 / 4);
    ZEventSystem::Dispatch(EventType::ShowMoveLeft);
    app.StepFrames(44);
    tool.Save("hud_flights_" + size + ".png");
    app.StepFrames(200);

    // The level start's boosters on their way into the shooter; the bomb's bar full.
    RoutineTask::Get()->Run(match._prePropRoutine());
    if (auto* view = dynamic_cast<UIMatchView*>(mgr.GetCtrl(UIId::Match)->GetView()))
        if (UIMatchProp* bomb = view->GetMatchProp(MatchPropKind::Bomb)) {
            bomb->SetEnergy(bomb->MaxEnergy());
            bomb->Refresh(true);
            view->QueueEnergyPropHint(true);
        }
    app.StepFrames(24);
    tool.Save("hud_grants_" + size + ".png");
    app.StepFrames(200);

    // The hard look with a booster loaded and the add-moves offer up.
    ZEventSystem::Dispatch(EventType::OnGameDifficultyChange, LevelDifficulty::Hard);
    // (The booster items on the shooter come with their own kinds; the HUD hears the load.)
    ZEventSystem::Dispatch(EventType::OnUseProp, MatchPropKind::Bomb, false);
    if (auto* view = dynamic_cast<UIMatchView*>(mgr.GetCtrl(UIId::Match)->GetView())) view->ShowAdd5BallsButton(true);
    match.SetScore(maxScore);
    app.StepFrames(200);
    tool.Save("hud_hard_" + size + ".png");

    // The booster buttons in their states, on a player at level 15 (the line opens after 18).
    ZEventSystem::Dispatch(EventType::OnGameDifficultyChange, LevelDifficulty::Normal);
    ShootManager::Instance().UseProp(MatchPropKind::None, false, false);
    ZEventSystem::Dispatch(EventType::OnUseProp, MatchPropKind::None, false);
    data.AddProp(PropType::MatchPropSame, -data.GetPropCount(PropType::MatchPropSame), ResourceChangeReason::InitGet);
    data.AddProp(PropType::LimitMatchPropRocket, 30, ResourceChangeReason::InitGet);
    // Level 5 teaches the bomb: it is unlimited there; the rocket's timed grant makes it free.
    match.ClearMatch(false);
    if (!match.CreateMatchOfLevel(5, 5, {})) return 1;
    PlayWithoutStartSequence();
    data.ShownLevel = 15;  // (a new match settles it from the levels won)
    auto* view = dynamic_cast<UIMatchView*>(mgr.GetCtrl(UIId::Match)->GetView());
    if (!view) return 1;
    view->OnShow();
    app.StepFrames(60);
    tool.Save("hud_boosters_" + size + ".png");

    // Level 3 again: the bomb's bar full (its pulse half way), 120 of the same-colour booster,
    // the rocket's bar part way.
    data.AddProp(PropType::MatchPropSame, 120, ResourceChangeReason::InitGet);
    data.ClearLimit(PropType::LimitMatchPropRocket);
    match.ClearMatch(false);
    if (!match.CreateMatchOfLevel(3, 3, {})) return 1;
    PlayWithoutStartSequence();
    data.ShownLevel = 30;
    view->OnShow();
    ZEventSystem::Dispatch(EventType::OnAddMatchPropPro, MatchPropKind::Bomb, 25);
    for (int i = 0; i < 4; ++i) ZEventSystem::Dispatch(EventType::OnAddMatchPropPro, MatchPropKind::Rocket, 1);
    app.StepFrames(90);
    // Mid-pulse: the bar at its faintest.
    if (UIMatchProp* bomb = view->GetMatchProp(MatchPropKind::Bomb))
        for (int i = 0; i < 120 && bomb->Pro && bomb->Pro->alpha() > 0.45f; ++i) app.StepFrames(1);
    tool.Save("hud_boosters_full_" + size + ".png");
    // A fixture drill level (no drill level ships), read from its folder as the desktop's
    // "./Levels/": a shot popped, then the clock run down to its last seconds.
    const std::filesystem::path work = eng::WorkFolder::Root();
    eng::WorkFolder::SetRoot(std::filesystem::path(eng::build::kDataDir).parent_path() / "tests" / "fixtures" / "drilllevels");
    ZEventSystem::Dispatch(EventType::OnGameDifficultyChange, LevelDifficulty::Normal);
    match.ClearMatch(false);
    // Game time past the drill's limit, so that its clock can be set to any point.
    eng::Time::setTimeScale(60);
    while (eng::Time::time() < 100) app.StepFrames(1);
    eng::Time::setTimeScale(1);
    if (!match.CreateMatchOfLevel(30001, 30001, {})) return 1;
    PlayWithoutStartSequence();
    for (int i = 0; i < 120 && ShootManager::Instance().IsQueueBusy(); ++i) app.StepFrames(1);
    if (FireAPoppingShot())
        for (int i = 0; i < 300 && match.State() != MatchState::Play; ++i) app.StepFrames(1);
    ZEventSystem::Dispatch(EventType::OnChangeCollectCount, static_cast<BubbleCell*>(nullptr), CollectType::Bubble, 14, 0);
    const float limit = static_cast<float>(match.DrillTimeLimit());
    match.DrillStartTime = static_cast<float>(eng::Time::time()) - (limit - 12.0f);
    app.StepFrames(10);
    // Below ten seconds: the alarm glows and the digger nears the flag.
    match.DrillStartTime = static_cast<float>(eng::Time::time()) - (limit - 8.4f);
    app.StepFrames(62);
    tool.Save("hud_drill_" + size + ".png");

    // The goal done: the match waits for the stop button, whose hint pulses.
    match.DrillStartTime = static_cast<float>(eng::Time::time()) - (limit - 41.0f);
    if (auto* view = dynamic_cast<UIMatchView*>(mgr.GetCtrl(UIId::Match)->GetView()))
        ZEventSystem::Dispatch(EventType::OnChangeCollectCount, static_cast<BubbleCell*>(nullptr), CollectType::Bubble,
                               std::max(0, view->GoalCount()), 0);
    ZEventSystem::Dispatch(EventType::OnShowStopDrillHint, true);
    app.StepFrames(20);
    tool.Save("hud_drill_stop_" + size + ".png");

    // The first shipped bird level: its counter of parrots, and one parrot set free flying to it
    // (the board's largest one, as if its group had come loose).
    eng::WorkFolder::SetRoot(work);
    ConfigMgr& config = ConfigMgr::Instance();
    int birdLevel = 0;
    for (int n = 1; n <= config.GetLevelCount() && !birdLevel; ++n)
        if (const LevelBaseInfo* info = config.GetLevelBaseInfo(n);
            info && info->CollectType == static_cast<int>(CollectType::Bird))
            birdLevel = n;
    match.ClearMatch(false);
    if (!birdLevel || !match.CreateMatchOfLevel(birdLevel, birdLevel, {})) return 1;
    PlayWithoutStartSequence();
    app.StepFrames(60);
    if (BubbleGrid* grid = match.Grid()) {
        Item* parrot = nullptr;
        grid->ForEachItem(
            [&parrot](Item* item) {
                if (item->GetCollectType() == CollectType::Bird && (!parrot || item->GetShape() == ItemShape::Circle))
                    parrot = item;
            },
            ItemScope::JustCurItem);
        int16_t counter = 0;
        if (parrot) parrot->Drop(counter, 0, 1);
    }
    app.StepFrames(50);
    tool.Save("hud_bird_" + size + ".png");
    return tool.ExitCode();
}
