// Renders the UI framework's own screens, to look at them:
//   build/uishots OUTPUT_FOLDER   -> loading.png (the start-up loading view, bar at 62 %),
//                                    game_loading.png (the view between scenes),
//                                    outline_titles.png (the three outline effects on titles),
//                                    placeholder_popup.png (a placeholder popup over the dimmed
//                                    board, with a toast rising),
//                                    prop_add_opening.png, prop_add_flight.png (the props-added
//                                    popup with its ribbon unrolling, then its prize mid-flight:
//                                    every texture decoration of the game in one screen),
//                                    rank_list.png (a reusing list of 5000 rows, scrolled)
// Runs headless through the real UI root and view manager; the player data lives in a
// temporary store, never the player's own.
#include <string>

#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/RoutineTask.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Art.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tools/PictureTool.h"
#include "ui/ScrollRectNode.h"
#include "ui/ScrollRectView.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"
#include "ui/VertexEffect.h"

namespace ui = eng::ui;

namespace {

// A ranking row: rank, name and score of an index (the test rows of the list picture).
class ShotRankRow : public ScrollRectNode {
public:
    void ShowIndex(int index) override {
        Set("rank_txt", std::to_string(index + 1));
        Set("name_txt", "Player " + std::to_string(index * 7919 % 9000 + 1000));
        Set("score_txt", std::to_string(250000 - index * 37));
    }

private:
    void Set(const char* path, const std::string& text) {
        if (eng::Node* n = node()->Find(path))
            if (auto* t = n->GetComponent<ui::Text>()) t->setText(text);
    }
};
BG_UI_COMPONENT(ShotRankRow, "ShotRankRow");

constexpr const char* kRankRow = R"({"name": "SHOT_RANK_ROW", "size": [600, 104],
  "image": {"sprite": "spr:ui_row", "type": "sliced"},
  "comps": [{"type": "ShotRankRow"}],
  "children": [
    {"name": "rank_txt", "pos": [-240, 0], "size": [96, 60],
     "text": {"text": "1", "font": "en:bold", "size": 34, "bestFit": [18, 34], "color": "#8a4a16", "raycast": false}},
    {"name": "avatar_img", "pos": [-140, 0], "size": [72, 72], "image": {"sprite": "spr:ktv_item_bubble_blue", "raycast": false}},
    {"name": "name_txt", "pos": [10, 0], "size": [220, 56],
     "text": {"text": "Player", "font": "en:bold", "size": 34, "bestFit": [18, 34], "color": "#5a3a1a", "align": "Left", "raycast": false}},
    {"name": "score_txt", "pos": [212, 0], "size": [150, 56],
     "text": {"text": "0", "font": "en:bold", "size": 34, "bestFit": [18, 34], "color": "#e07a10", "raycast": false}}
  ]})";

// A board of the seven colours in front of the match background.
eng::Node* BuildBoard() {
    eng::Node* root = eng::Node::Create("Board");
    const char* colours[] = {"red", "yellow", "blue", "green", "purple", "pink", "cyan"};
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9 - row % 2; ++col) {
            std::string art = std::string("ktv_item_bubble_") + colours[(col * 3 + row * 2 + col / 3) % 7];
            PictureTool::Sprite(root, art.c_str(), {48.0f + col * 78.0f + (row % 2) * 39.0f, 1130.0f - row * 68.0f},
                                100.0f, "Game", 0);
        }
    PictureTool::Sprite(root, "ktv_item_bubble_pink", {360, 200}, 110.0f, "Shooter", 1);
    return root;
}

// One title line on a panel strip, outlined by the effect T.
template <class T>
T* Title(eng::Node* parent, const char* text, float y, uint32_t rgba) {
    eng::Node* n = eng::Node::Create(text, parent);
    auto* rt = n->AddComponent<ui::RectTransform>();
    rt->setSizeDelta({700, 140});
    rt->setAnchoredPosition({0, y});
    auto* t = n->AddComponent<ui::Text>();
    t->setText(text);
    t->setFontLanguage("en", true);
    t->setFontSize(80);
    t->setWrap(false);
    t->setRaycastTarget(false);
    auto* fx = n->AddComponent<T>();
    fx->setEffectColor(eng::Color::FromRgba8(rgba));
    fx->setEffectDistance({5, 5});
    return fx;
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("uishots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::App& app = eng::App::Get();
    PictureTool::BootGame();
    UIViewRoot* root = UIViewRoot::CreateSceneObject();
    if (!root) return 1;
    app.StepFrames(2);

    // The start-up loading view, part way.
    RoutineTask::Get()->Run(root->ShowLoading(false));
    root->SetLoadingProgress(0.62f);
    root->SetLoadingText(1);
    app.StepFrames(3);
    tool.Save("loading.png");
    RoutineTask::Get()->Run(root->ShowLoading(true));
    app.StepFrames(40);
    tool.Save("game_loading.png");
    RoutineTask::Get()->Run(root->HideLoading());
    app.StepFrames(40);

    // The outline effects.
    {
        eng::Node* strip = eng::Node::Create("Titles", root->node());
        auto* rt = strip->AddComponent<ui::RectTransform>();
        rt->setAnchors({0, 0}, {1, 1});
        rt->setOffsetMin({0, 0});
        rt->setOffsetMax({0, 0});
        auto* c = strip->AddComponent<ui::Canvas>();
        c->setOverrideSorting(true);
        c->SetSortingLayer("UI9");
        eng::Node* bg = eng::Node::Create("bg", strip);
        auto* bgr = bg->AddComponent<ui::RectTransform>();
        bgr->setAnchors({0, 0}, {1, 1});
        bg->AddComponent<ui::RawImage>()->setTexture(eng::Art::GetTexture("ui_loading_bg"));
        Title<VertexEffect::CircleOutline>(strip, "Circle Outline", 300, 0xc2410cff);
        Title<VertexEffect::Outline8>(strip, "Outline 8", 100, 0x1b3a9aff);
        auto* box = Title<VertexEffect::BoxOutline>(strip, "Box Outline", -100, 0x8a1a1aff);
        box->setHalfSampleCountX(3);
        box->setHalfSampleCountY(3);
        Title<VertexEffect::ModifiedShadow>(strip, "No Outline", -300, 0x00000000);
        app.StepFrames(2);
        tool.Save("outline_titles.png");
        eng::Node::Destroy(strip);
        app.StepFrames(1);
    }

    // A placeholder popup over the dimmed board.
    BuildBoard();
    UIMgr& mgr = UIMgr::Instance();
    mgr.Open(UIId::GameBackGround);
    mgr.Open(UIId::Match);
    mgr.Open(UIId::DebugInfo);
    app.StepFrames(5);
    mgr.Open(UIId::Spin);
    app.StepFrames(40);
    root->ShowNotice("Watch a video to spin again!", false);
    app.StepFrames(28);
    tool.Save("placeholder_popup.png");
    mgr.CloseImmediately(UIId::Spin);
    app.StepFrames(150);  // the toast gone

    // The props-added popup: two bombs just credited, the ribbon unrolling, then the prize on
    // its way to the counter.
    PlayerDataMgr::Instance().AddProp(PropType::MatchPropBomb, 5 - PlayerDataMgr::Instance().GetPropCount(PropType::MatchPropBomb),
                                      ResourceChangeReason::SpinGet);
    mgr.Open(UIId::PropAdd, MakeUIArgs(PropType::MatchPropBomb, 2));
    app.StepFrames(10);
    tool.Save("prop_add_opening.png");
    app.StepFrames(90);
    tool.Save("prop_add_flight.png");
    app.StepFrames(120);

    // A ranking of 5000 rows in a reusing list, scrolled to the middle.
    {
        eng::Node* screen = eng::Node::Create("Ranking", root->node());
        auto* rt = screen->AddComponent<ui::RectTransform>();
        rt->setAnchors({0, 0}, {1, 1});
        rt->setOffsetMin({0, 0});
        rt->setOffsetMax({0, 0});
        auto* c = screen->AddComponent<ui::Canvas>();
        c->setOverrideSorting(true);
        c->SetSortingLayer("UI9");
        eng::Node* panel = eng::Node::Create("panel", screen);
        auto* pr = panel->AddComponent<ui::RectTransform>();
        pr->setSizeDelta({660, 1100});
        auto* pi = panel->AddComponent<ui::Image>();
        pi->setSprite(eng::Art::GetSprite("ui_panel"));
        pi->setType(ui::Image::Type::Sliced);
        eng::Node* listNode = eng::Node::Create("rank_list", panel);
        auto* lr = listNode->AddComponent<ui::RectTransform>();
        lr->setSizeDelta({620, 1040});
        auto* list = listNode->AddComponent<ScrollRectView>();
        ui::Templates::LoadResult row = ui::Templates::LoadText("SHOT_RANK_ROW", kRankRow);
        if (!row.ok()) return 1;
        list->NodeTemplate = ui::TemplateRef(row.tpl, &row.tpl->root());
        list->Space = {10, 8};
        list->Init(5000);
        app.StepFrames(3);
        // Scrolled through the middle of the list, between two rows.
        const eng::Vec2 top = list->Content()->anchoredPosition();
        for (int f = 1; f <= 20; ++f) {
            list->Scroll()->SetContentAnchoredPosition({top.x, top.y + 2400 * 112.0f * f / 20 + 40});
            app.StepFrames(1);
        }
        tool.Save("rank_list.png");
        std::printf("rank_list: %zu nodes for 5000 rows\n", list->NodeRecords().size());
    }
    return tool.ExitCode();
}
