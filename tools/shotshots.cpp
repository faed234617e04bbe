// Renders a shot of level 1 as a player fires it, to look at the flight and the pop:
//   build/shotshots OUTPUT_FOLDER   -> shot_in_flight.png (the bubble on its way along the aim
//                                      with its trail), shot_pop.png (the group it
//                                      joined bursting a moment after the landing)
// Plays through the real match, shooter, touch input, items and effects, headless, with a fixed
// seed; the player data lives in a temporary store, never the player's own.
#include <cmath>
#include <set>
#include <string>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/HexDir.h"
#include "board/Item.h"
#include "board/SceneRoots.h"
#include "core/ProcessCtrl.h"
#include "core/ScreenAdapter.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "match/ShootManager.h"
#include "tools/PictureTool.h"

namespace {

// Bubbles of the colour that a bubble landing in `target` would join (neighbours and theirs).
int JoinedBubbles(BubbleCell* target, BubbleColor color) {
    std::set<BubbleCell*> seen;
    for (HexDir d : kHexDirs) {
        BubbleCell* n = target->GetNeighbour(d);
        if (!n || !n->GetItem() || n->GetItem()->GetColor() != color) continue;
        seen.insert(n);
        for (HexDir e : kHexDirs)
            if (BubbleCell* m = n->GetNeighbour(e); m && m != target && m->GetItem() && m->GetItem()->GetColor() == color)
                seen.insert(m);
    }
    return static_cast<int>(seen.size());
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("shotshots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::App& app = eng::App::Get();
    PictureTool::BootGame(false);
    eng::Input::Install();
    SceneRoots::CreateOrigin();
    ScreenAdapter::Init();
    eng::Settings::Set("seed", "7");
    eng::Random::Seed(7);

    MatchLogic& match = MatchLogic::Instance();
    if (!match.CreateMatchOfLevel(1, 1, {})) return 1;
    PlayWithoutStartSequence();
    PictureTool::BoardBackground();
    ShootManager& shooter = ShootManager::Instance();
    for (int i = 0; i < 120 && shooter.IsQueueBusy(); ++i) app.Step(1.0f / 60.0f);

    // The aim that lands the bubble where it joins the most of its colour, straight up first.
    const eng::Vec2 launch = match.Shooter()->position().xy() + eng::Vec2{0, ShootManager::kLaunchOffset};
    const BubbleColor color = shooter.GetCurrentColor();
    eng::Vec2 best = launch + eng::Vec2{0, 4};
    int joined = -1;
    for (int step = 0; step <= 60; ++step) {
        const float degrees = (step % 2 ? 1.0f : -1.0f) * static_cast<float>((step + 1) / 2);
        const float r = degrees * 3.14159265f / 180.0f;
        const eng::Vec2 aim = launch + eng::Vec2{-std::sin(r), std::cos(r)} * 4.0f;
        if (!shooter._checkAnimTarget(aim) || !shooter.GetShotTarget().TargetCell) continue;
        const int n = JoinedBubbles(shooter.GetShotTarget().TargetCell, color);
        if (n > joined) {
            joined = n;
            best = aim;
        }
    }
    shooter.HideAim();

    eng::Camera* camera = SceneRoots::Instance().GetCamera();
    if (!camera) return 1;
    const eng::Vec2 at = camera->WorldToDesign(best);
    eng::Input::InjectPress(at);
    for (int i = 0; i < 10; ++i) app.Step(1.0f / 60.0f);
    eng::Input::InjectRelease(at);
    for (int i = 0; i < 7; ++i) app.Step(1.0f / 60.0f);
    tool.Save("shot_in_flight.png");
    // Until the bubble has landed, then a moment of the burst.
    for (int i = 0; i < 120 && !shooter.GetShotTarget().FlightPath.empty(); ++i) app.Step(1.0f / 60.0f);
    for (int i = 0; i < 6; ++i) app.Step(1.0f / 60.0f);
    tool.Save("shot_pop.png");
    match.ClearMatch(true);
    return tool.ExitCode();
}
