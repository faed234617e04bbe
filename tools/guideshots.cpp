// Renders the tutorial steps as a player meets them, to look at them:
//   build/guideshots OUTPUT_FOLDER
//     -> guide_sweep.png    (level 1: the hand sweeping the aim across the board)
//        guide_line.png     (level 2: the hand running up beside the wall)
//        guide_swap.png     (level 3: the hole over the shooter with the hand)
//        guide_booster.png  (level 5: the bomb's button in a hole of the veil, with its arrow)
//        guide_gems.png     (level 34: a hole over each gem, and OK)
//        guide_card.png     (an introduction card with a picture drawn as "ktv_Guide3")
//        guide_quad.png     (a square hole, as the level popup's hint over all its boosters has)
//        guide_prebooster.png (level 17's popup: the hole over its free extra bubble)
// Each level runs its real start sequence through the UI root, view manager, match and HUD;
// the player data lives in a temporary store.
#include <string>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Art.h"
#include "engine/ui/UISystem.h"
#include "match/MatchLogic.h"
#include "platform/AdSDKListener.h"
#include "platform/AdStandIn.h"
#include "platform/SelfAdSDK.h"
#include "engine/ui/RectTransform.h"
#include "tools/PictureTool.h"
#include "ui/GuideHole.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

// The level from its start sequence to its tutorial step, the goal banner sent away as it
// comes; false when the step never opened.
bool StartToStep(int level, UIId step) {
    eng::App& app = eng::App::Get();
    UIMgr& mgr = UIMgr::Instance();
    MatchLogic& match = MatchLogic::Instance();
    match.ClearMatch(false);
    if (!match.CreateMatchOfLevel(level, level, {})) return false;
    PictureTool::BoardBackground(2.2f);
    for (int i = 0; i < 1200; ++i) {
        if (mgr.IsUIOpen(UIId::Goal) && !mgr.GetCtrl(UIId::Goal)->IsBusy) mgr.CloseImmediately(UIId::Goal);
        if (mgr.IsUIOpen(step) && !mgr.GetCtrl(step)->IsBusy) return true;
        app.StepFrames(1);
    }
    std::fprintf(stderr, "guideshots: level %d never showed its step\n", level);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("guideshots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::App& app = eng::App::Get();
    PictureTool::BootGame();
    AdStandIn::Install();
    AdSDKListener::CreateSceneObject();
    SelfAdSDK::CreateSceneObject();
    if (!UIViewRoot::CreateSceneObject()) return 1;
    app.StepFrames(2);
    SceneRoots::CreateOrigin();
    ScreenAdapter::Init();
    UIMgr& mgr = UIMgr::Instance();
    mgr.OpenImmediately(UIId::Match);
    // A player on level 5: the bomb's button is open.
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    for (int l = 1; l < 5; ++l) data.SetLevelStars(l, 3);
    data.ShownLevel = 5;

    struct Shot {
        int level;
        UIId step;
        int frames;  // after the step opened
        const char* file;
    };
    const Shot shots[] = {{1, UIId::GuideTransparent, 50, "guide_sweep.png"},
                          {2, UIId::GuideTransparent, 70, "guide_line.png"},
                          {3, UIId::GuideOk, 20, "guide_swap.png"},
                          {5, UIId::GuideOk, 20, "guide_booster.png"},
                          {34, UIId::GuideOk, 20, "guide_gems.png"}};
    for (const Shot& s : shots) {
        if (!StartToStep(s.level, s.step)) return 1;
        app.StepFrames(s.frames);
        tool.Save(s.file);
        mgr.CloseImmediately(s.step);
        app.StepFrames(2);
    }

    // The card of a board item over a level in play; its picture is this tool's own.
    eng::Art::AddRecipes(R"({"ktv_guide3": {"size": [504, 344], "layers": [
        {"shape": "gradient", "from": "#9fd8ff", "to": "#e8f6ff", "angle": 90},
        {"shape": "ellipse", "x": 252, "y": 318, "rx": 230, "ry": 40, "fill": "#7ac25a"},
        {"shape": "poly", "points": [[150, 290], [200, 150], [300, 120], [360, 190], [380, 290]], "fill": "#8a8fa0",
         "stroke": "#4a4f60", "line": 6},
        {"shape": "poly", "points": [[210, 160], [300, 130], [330, 170], [250, 200]], "fill": "#b4b9c8"},
        {"shape": "circle", "x": 120, "y": 250, "r": 36, "gloss": true, "fill": "#e8342e"},
        {"shape": "circle", "x": 420, "y": 250, "r": 36, "gloss": true, "fill": "#2e7be8"},
        {"shape": "star", "x": 380, "y": 120, "r": 30, "fill": "#ffe36b", "stroke": "#a85a00", "line": 3}]}})",
                         "guideshots");
    if (!StartToStep(4, UIId::Match)) return 1;
    app.StepFrames(240);
    mgr.CloseImmediately(UIId::Goal);
    app.StepFrames(2);
    mgr.Open(UIId::GuideIntroduce, MakeUIArgs(std::string("GuideStone"), 3));
    app.StepFrames(40);
    tool.Save("guide_card.png");
    mgr.CloseImmediately(UIId::GuideIntroduce);
    app.StepFrames(2);

    // One square hole over the HUD's row of boosters, with its arrow and OK.
    GuideHole row;
    row.ScreenPos = eng::ui::WorldToScreenPoint(nullptr, {412, 70});
    row.Size = {560, 150};
    row.Shape = GuideMaskShape::Quad;
    row.HasArrow = true;
    row.ArrowPos = {52, -490};
    mgr.Open(UIId::GuideOk, MakeUIArgs(std::string("GuidePrePropAll"), eng::Vec2{0, -200}, std::vector<GuideHole>{row}, false,
                                       eng::Vec2{}, false));
    app.StepFrames(20);
    tool.Save("guide_quad.png");
    mgr.CloseImmediately(UIId::GuideOk);
    app.StepFrames(2);

    // The level popup's own step: level 17 hands out a free extra bubble.
    mgr.Open(UIId::Level, MakeUIArgs(17, false));
    for (int i = 0; i < 120 && !mgr.IsUIOpen(UIId::GuideOk); ++i) app.StepFrames(1);
    app.StepFrames(20);
    tool.Save("guide_prebooster.png");
    return tool.ExitCode();
}
