// Renders the screens that open and close a level, to look at them:
//   build/levelshots OUTPUT_FOLDER [--level=N]
//     -> goal_banner.png       (the goal banner over the level, with the video offer of moves)
//        goal_banner_hard.png  (a hard level's banner, no video ready)
//        victory.png           (three stars, the score, the chest bar one level from its chest)
//        victory_hard.png      (a hard level, two stars, the bar filled and the chest granted)
//        victory_gold.png      (a gold level: the coins won, no chest bar)
//        game_victory.png      (a fixture drill level won: x30, Claim and Double)
//        game_victory_novideo.png (no video ready: Claim alone, centred)
//        reward_icons.png      (every reward icon with its count)
// Runs headless through the real UI root, view manager, match and HUD; the player data lives in
// a temporary store.
#include <filesystem>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "board/SceneRoots.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/ResRef.h"
#include "core/ScreenAdapter.h"
#include "core/SortingLayers.h"
#include "core/ZEventSystem.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "platform/AdSDKListener.h"
#include "platform/AdStandIn.h"
#include "platform/SelfAdSDK.h"
#include "tools/PictureTool.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"
#include "ui/VertexEffect.h"

namespace ui = eng::ui;

namespace {

void WaitClosed(UIId id) {
    for (int i = 0; i < 600 && UIMgr::Instance().IsUIOpen(id); ++i) eng::App::Get().StepFrames(1);
}

// A sheet of reward icons on a panel, each a UIItemPropInfoCommon with its count.
eng::Node* IconSheet() {
    const std::vector<std::pair<PropType, int>> kinds = {
        {PropType::Coin, 1500},           {PropType::PropPreBall3, 1},     {PropType::PropPreRocket, 2},
        {PropType::PropPreMove3, 3},      {PropType::MatchPropBomb, 2},    {PropType::MatchPropSame, 1},
        {PropType::MatchPropHorizon, 4},  {PropType::MatchPropRocket, 1},  {PropType::ReviveTicket, 1},
        {PropType::LimitDoubleBubble, 30}, {PropType::LimitDoubleMedal, 60}, {PropType::ExtendBox, 1},
        {PropType::ExtendBox2, 1},        {PropType::StarBox, 1},          {PropType::LimitMatchPropBomb, 15}};
    eng::Node* root = eng::Node::Create("IconSheet", UIViewRoot::Instance->GetFrontRoot()->node());
    auto* rt = root->AddComponent<ui::RectTransform>();
    rt->setSizeDelta({640, 1000});
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->sortingLayerID = SortingLayers::GetUILayers()[8];
    auto* panel = root->AddComponent<ui::Image>();
    panel->setSprite(eng::Art::GetSprite("ui_panel"));
    panel->setType(ui::Image::Type::Sliced);
    for (size_t k = 0; k < kinds.size(); ++k) {
        eng::Node* cell = eng::Node::Create("cell", root);
        auto* crt = cell->AddComponent<ui::RectTransform>();
        crt->setSizeDelta({150, 150});
        crt->setAnchoredPosition({-190.0f + static_cast<float>(k % 3) * 190.0f, 370.0f - static_cast<float>(k / 3) * 185.0f});
        cell->AddComponent<ui::Image>()->setSprite(eng::Art::GetSprite("ui_panel_inset"));
        cell->GetComponent<ui::Image>()->setType(ui::Image::Type::Sliced);
        // A reward cell at its list size, shown larger.
        eng::Node* holder = eng::Node::Create("holder", cell);
        holder->AddComponent<ui::RectTransform>()->setSizeDelta({100, 100});
        holder->setLocalScale(1.45f);
        eng::Node* icon = eng::Node::Create("icon", holder);
        icon->AddComponent<ui::RectTransform>()->setSizeDelta({72, 72});
        auto* img = icon->AddComponent<ui::Image>();
        eng::Node* num = eng::Node::Create("num", holder);
        num->AddComponent<ui::RectTransform>()->setSizeDelta({90, 30});
        auto* txt = num->AddComponent<ui::Text>();
        txt->setFontLanguage("en", true);
        txt->setFontSize(24);
        txt->setColor(eng::Color::FromRgba8(0xffffffff));
        auto* outline = num->AddComponent<VertexEffect::CircleOutline>();
        outline->setEffectColor(eng::Color::FromRgba8(0x8a4a16ff));
        outline->setEffectDistance({2, 2});
        auto* info = cell->AddComponent<UIItemPropInfoCommon>();
        info->PropIconImg = img;
        info->PropNumTxt = txt;
        info->SetInfo(kinds[k].first, kinds[k].second);
    }
    return root;
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("levelshots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::App& app = eng::App::Get();
    PictureTool::BootGame();
    AdStandIn& ads = AdStandIn::Install();
    AdSDKListener::CreateSceneObject();
    SelfAdSDK::CreateSceneObject();
    if (!UIViewRoot::CreateSceneObject()) return 1;
    app.StepFrames(2);
    ads.SetReady(AdUnitKind::Rewarded, true);

    UIMgr& mgr = UIMgr::Instance();
    mgr.OpenImmediately(UIId::Match);
    if (!PictureTool::OpenLevel(eng::Settings::GetInt("level", 1))) return 1;
    MatchLogic& match = MatchLogic::Instance();
    app.StepFrames(10);

    // The banner in the middle of its stay.
    mgr.Open(UIId::Goal, MakeUIArgs(LevelDifficulty::Normal));
    app.StepFrames(60);
    tool.Save("goal_banner.png");
    WaitClosed(UIId::Goal);

    ads.SetReady(AdUnitKind::Rewarded, false);
    mgr.Open(UIId::Goal, MakeUIArgs(LevelDifficulty::Hard));
    app.StepFrames(60);
    tool.Save("goal_banner_hard.png");
    WaitClosed(UIId::Goal);

    // Level 3 of a player on level 3: the bar moves from 2/4 to 3/4.
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.SetLevelStars(1, 3);
    data.SetLevelStars(2, 3);
    data.ShownLevel = 3;
    data.SetLevelStars(3, 3);
    mgr.Open(UIId::Victory, MakeUIArgs(LevelDifficulty::Normal, 3, 3, 24680, false, false));
    app.StepFrames(150);
    tool.Save("victory.png");
    mgr.CloseImmediately(UIId::Victory);
    app.StepFrames(2);

    // Level 4 won: the bar fills to 4/4 and the level chest opens.
    data.ShownLevel = 4;
    data.SetLevelStars(4, 2);
    mgr.Open(UIId::Victory, MakeUIArgs(LevelDifficulty::Hard, 4, 2, 9120, false, false));
    app.StepFrames(150);
    mgr.CloseImmediately(UIId::Awards);
    app.StepFrames(40);
    tool.Save("victory_hard.png");
    mgr.CloseImmediately(UIId::Victory);
    app.StepFrames(2);

    // A gold level, played from the map: the frontier did not move.
    data.ShownLevel = data.GetMaxLevel();
    data.SetGoldLevelGold(340);
    mgr.Open(UIId::Victory, MakeUIArgs(LevelDifficulty::Normal, 20001, 3, 340, false, true));
    app.StepFrames(150);
    tool.Save("victory_gold.png");
    mgr.CloseImmediately(UIId::Victory);

    // A fixture drill level (no drill level ships), read from its folder as the desktop's
    // "./Levels/", won: its victory screen with and without a video ready.
    eng::WorkFolder::SetRoot(std::filesystem::path(eng::build::kDataDir).parent_path() / "tests" / "fixtures" / "drilllevels");
    match.ClearMatch(false);
    if (!match.CreateMatchOfLevel(30001, 30001, {})) return 1;
    PlayWithoutStartSequence();
    app.StepFrames(10);
    ads.SetReady(AdUnitKind::Rewarded, true);
    mgr.Open(UIId::GameVictory, MakeUIArgs(30));
    app.StepFrames(60);
    tool.Save("game_victory.png");
    mgr.CloseImmediately(UIId::GameVictory);
    app.StepFrames(2);
    ads.SetReady(AdUnitKind::Rewarded, false);
    mgr.Open(UIId::GameVictory, MakeUIArgs(30));
    app.StepFrames(60);
    tool.Save("game_victory_novideo.png");
    mgr.CloseImmediately(UIId::GameVictory);

    IconSheet();
    app.StepFrames(3);
    tool.Save("reward_icons.png");
    return tool.ExitCode();
}
