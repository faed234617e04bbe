// Renders a landing match on a real board, to look at the pop and the fall:
//   build/boardshots OUTPUT_FOLDER   -> pop_burst.png (a red shot has just popped the red neck:
//                                       bursts and score labels), bubbles_falling.png (the
//                                       cluster it held tumbling down half a second later)
// Runs headless through the real match, items, effects and camera; the player data lives in a
// temporary store, never the player's own.
#include <string>
#include <vector>

#include "board/BoardTemplates.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/SceneRoots.h"
#include "core/ProcessCtrl.h"
#include "core/ScreenAdapter.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "tools/PictureTool.h"

namespace {

// Letters as the level files' colours: R Y B G P K(pink) C, '.' empty. A band hangs from the
// top; below it a neck of red bubbles holds a cluster of every colour.
LevelData ShowcaseLevel() {
    const std::vector<std::string> rows = {
        "YYBBGGPPK", "YBBGGPPK", "CCKKRRYYB", "CKKR.YYB", "....R....", "...RR...", "...GRB...",
        "..GBPYC.", "..KKYGCP.", "...PBB..", "....C....",
    };
    LevelData level;
    level.Move = 20;
    level.CollectType = CollectType::Bubble;
    level.Config.push_back({0, {{ItemType::BubbleRed, 1}}});
    GridData g;
    g.W = 9;
    g.H = static_cast<int>(rows.size());
    g.Parity = true;
    const std::string letters = ".RYBGPKC";
    for (int r = 0; r < g.H; ++r)
        for (int c = 0; c < RowCellCount(g.W, r, g.Parity); ++c) {
            CellData cell;
            size_t k = letters.find(c < static_cast<int>(rows[r].size()) ? rows[r][c] : '.');
            if (k != std::string::npos && k > 0) cell.I.push_back(static_cast<ItemType>(k));
            g.Cells.push_back(cell);
        }
    level.Grid = g;
    return level;
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("boardshots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::App& app = eng::App::Get();
    eng::Node* boot = eng::Node::Create("ProcessCtrl");
    boot->SetSurviveScene(true);
    boot->AddComponent<ProcessCtrl>();
    SceneRoots::CreateOrigin();
    ScreenAdapter::Init();

    MatchLogic& match = MatchLogic::Instance();
    match.CreateMatch(ShowcaseLevel(), {});
    BubbleGrid* grid = match.Grid();
    eng::Node* shooter = InstantiateBoardTemplate(PrefabName::KTV_ITEM_SHOOTER, SceneRoots::Instance().GetOrigin());
    match.SetShooter(shooter);
    BoardCamera::Instance()._layoutScroll(true, true);
    match.SetState(MatchState::Play);
    PictureTool::BoardBackground();
    app.StepFrames(10);

    // The shot lands beside the neck, coming up from the lower right.
    BubbleCell* landing = grid ? grid->GetCell(5, 4) : nullptr;
    Item* shot = landing ? ItemMgr::PutItem(ItemMgr::CreateItemInCell(ItemType::BubbleRed, nullptr), landing) : nullptr;
    if (!shot) {
        std::fprintf(stderr, "boardshots: the shot did not land\n");
        return 1;
    }
    shot->OnAttached({-0.35f, 0.94f});
    app.StepFrames(5);
    tool.Save("pop_burst.png");
    app.StepFrames(28);
    tool.Save("bubbles_falling.png");
    match.ClearMatch(true);
    return tool.ExitCode();
}
