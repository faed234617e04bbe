#include "app/StateLine.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <utility>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "items/AntennaItem.h"
#include "core/SceneMgr.h"
#include "editor/UIDebugInfoView.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "features/ActivityMgr.h"
#include "features/UIShopView.h"
#include "home/UIMainView.h"
#include "items/WheelItem.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "core/PlayerDataMgr.h"
#include "ui/UIMatchProp.h"
#include "ui/UIMatchView.h"
#include "ui/UIMgr.h"
#include "ui/UITable.h"
#include "editor/EditorMgr.h"
#include "editor/UIEditorView.h"

namespace {

std::atomic<bool> g_requested{false};

// The open screen drawn on top (highest layer, then order), leaving out the debug overlay that
// every scene opens; the scene's name when none is open.
std::string TopScreen() {
    if (!UIMgr::HasInstance()) return ToString(SceneMgr::CurScene);
    const UIMgr& ui = UIMgr::Instance();
    UIId top = UIId::None;
    std::pair<int, int> best{-1, 0};
    for (const auto& entry : UIIdNames()) {
        const UIId id = entry.value;
        const UICtrlBase* ctrl = ui.GetCtrl(id);
        const UI* record = ConfigMgr::Instance().GetUIConfig(id);
        if (id == UIId::DebugInfo || !ctrl || !ctrl->IsOpen || !record) continue;
        const std::pair<int, int> rank{record->Layer, record->Sort};
        if (rank > best) {
            best = rank;
            top = id;
        }
    }
    return top == UIId::None ? std::string(ToString(SceneMgr::CurScene)) : std::string(ToString(top));
}

// The shooter takes a shot now: play, an idle board and queue, nothing over the board.
bool ShooterReady(MatchLogic& match) {
    static const std::vector<UIId> kBoardScreens{UIId::GameBackGround, UIId::Match, UIId::DebugInfo};
    const BubbleGrid* grid = match.Grid();
    if (match.State() != MatchState::Play || !grid || grid->GetLockCount() > 0) return false;
    if (!ShootManager::HasInstance()) return false;
    const ShootManager& shooter = ShootManager::Instance();
    return !shooter.IsQueueBusy() && !shooter.IsPaused &&
           UIMgr::Instance().IsNoUIOpenExcept(kBoardScreens) && !eng::Input::blocked();
}

// The energy of a booster button's bar (0 without the HUD).
int BarEnergy(MatchPropKind kind) {
    if (!UIMgr::HasInstance()) return 0;
    const UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Match);
    const auto* hud = ctrl ? dynamic_cast<const UIMatchView*>(ctrl->GetView()) : nullptr;
    const UIMatchProp* prop = hud ? hud->GetMatchProp(kind) : nullptr;
    return prop ? prop->Energy() : 0;
}

}  // namespace

std::string StateLine() {
    std::vector<std::pair<const char*, std::string>> f;
    f.emplace_back("frame", std::to_string(eng::Time::frameCount()));
    f.emplace_back("scene", ToString(SceneMgr::CurScene));
    f.emplace_back("screen", TopScreen());
    f.emplace_back("window", std::to_string(eng::Screen::width()) + "x" + std::to_string(eng::Screen::height()));
    const bool inMatch = SceneMgr::CurScene == SceneType::Game && MatchLogic::HasInstance();
    MatchLogic* match = inMatch ? &MatchLogic::Instance() : nullptr;
    f.emplace_back("level", std::to_string(match ? match->Level() : 0));
    f.emplace_back("match", match ? ToString(match->State()) : "None");
    f.emplace_back("ready", match && ShooterReady(*match) ? "1" : "0");
    f.emplace_back("moves", std::to_string(match ? match->Moves() : 0));
    f.emplace_back("score", std::to_string(match ? match->Score() : 0));
    // The in-level boosters in stock, and the energy of the two that charge.
    const bool data = PlayerDataMgr::HasInstance();
    for (auto [key, stock] : {std::pair{"bombs", PropType::MatchPropBomb}, std::pair{"sames", PropType::MatchPropSame},
                              std::pair{"horizons", PropType::MatchPropHorizon}, std::pair{"rockets", PropType::MatchPropRocket}})
        f.emplace_back(key, std::to_string(data ? PlayerDataMgr::Instance().GetPropCount(stock) : 0));
    // The coins in stock and the stars the star box holds.
    f.emplace_back("coins", std::to_string(data ? PlayerDataMgr::Instance().GetPropCount(PropType::Coin) : 0));
    f.emplace_back("stars", std::to_string(data ? PlayerDataMgr::Instance().GetStarCollect() : 0));
    f.emplace_back("bomb_energy", std::to_string(BarEnergy(MatchPropKind::Bomb)));
    f.emplace_back("rocket_energy", std::to_string(BarEnergy(MatchPropKind::Rocket)));
    // The home map: the strip's offset (0 at the bottom, below 0 further up) and the level it
    // shows as current.
    UIMainView* home = nullptr;
    if (UIMgr::HasInstance())
        if (UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Main)) home = dynamic_cast<UIMainView*>(ctrl->GetView());
    f.emplace_back("strip", std::to_string(home ? static_cast<int>(std::lround(home->StripOffset())) : 0));
    f.emplace_back("shown", std::to_string(PlayerDataMgr::HasInstance() ? PlayerDataMgr::Instance().ShownLevel : 0));
    // What the level's goal still asks for (the gems of a gem level, the bubbles of most).
    f.emplace_back("goal", std::to_string(match ? match->TargetLeft() : 0));
    // The settings' switches: 1 while sound effects (music) play, 0 while muted.
    f.emplace_back("sound", data && PlayerDataMgr::Instance().GetMuteSound() ? "0" : "1");
    f.emplace_back("music", data && PlayerDataMgr::Instance().GetMuteMusic() ? "0" : "1");
    // The board: its main items, the lock and fall counts (0 once every effect is over) and the
    // chain pieces on its items.
    int items = 0, chains = 0;
    BubbleGrid* grid = match ? match->Grid() : nullptr;
    if (grid)
        grid->ForEachItem(
            [&](Item* item) {
                if (item->GetLayer() == 0) ++items;
                else if (Item::IsChainType(item->GetItemType())) ++chains;
            },
            ItemScope::Both);
    f.emplace_back("items", std::to_string(items));
    f.emplace_back("lock", std::to_string(grid ? grid->GetLockCount() : 0));
    f.emplace_back("fall", std::to_string(grid ? grid->GetFallCount() : 0));
    f.emplace_back("chains", std::to_string(chains));
    // How far the shop's list is scrolled (0 at its top or closed); the coins are above.
    int shopList = 0;
    if (UIMgr::HasInstance())
        if (UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Shop); ctrl && ctrl->IsOpen && ctrl->GetView())
            if (auto* content = eng::ui::RectTransform::Of(ctrl->GetView()->node()->Find(UIShopView::kContentRect)))
                shopList = static_cast<int>(std::lround(content->anchoredPosition().y));
    f.emplace_back("shop_list", std::to_string(shopList));
    // The free rewards' first slot as the screen shows it (Normal, Wait).
    f.emplace_back("video1", data ? ToString(ActivityMgr::Instance().GetVideoAward1State(false)) : "None");
    // The piggy bank's saved coins and its cap.
    f.emplace_back("bank", std::to_string(data ? PlayerDataMgr::Instance().GetBankCoin() : 0));
    f.emplace_back("bank_cap", std::to_string(data ? PlayerDataMgr::Instance().GetPiggyBankMax() : 0));
    // How far the board's wheels have turned, in degrees (-60 for each turn of each wheel).
    float wheelTurn = 0;
    if (grid)
        grid->ForEachItem(
            [&](Item* item) {
                if (auto* wheel = dynamic_cast<WheelItem*>(item); wheel && wheel->Fans()) wheelTurn += wheel->Fans()->localEuler().z;
            },
            ItemScope::JustCurItem);
    f.emplace_back("wheel", std::to_string(static_cast<int>(std::lround(wheelTurn))));
    // A Rotate board: 1 while it turns (or an impulse is pending), 0 at rest or without a hub.
    Item* hub = match ? match->RotateHub() : nullptr;
    const bool turning = hub && hub->GetItemType() == ItemType::Antenna && static_cast<AntennaItem*>(hub)->IsTurning();
    f.emplace_back("turning", turning ? "1" : "0");
    // How many tutorial steps the player has seen, and the bombs fired in this level.
    int guides = 0;
    for (int id = 1; data && id <= 50; ++id) guides += PlayerDataMgr::Instance().HasGuide(id) ? 1 : 0;
    f.emplace_back("guides", std::to_string(guides));
    f.emplace_back("bomb_shots", std::to_string(match ? match->Counters.BombShots : 0));
    // The debug overlay's frame rate: 1 while it shows.
    bool fpsShown = false;
    if (UIMgr::HasInstance())
        if (UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::DebugInfo); ctrl && ctrl->IsOpen && ctrl->GetView())
            if (eng::Node* fps = ctrl->GetView()->node()->Find(UIDebugInfoView::kFps)) fpsShown = fps->activeInHierarchy();
    f.emplace_back("debug_fps", fpsShown ? "1" : "0");
    // The level editor: its level (0 while it is closed), board size and main items, the
    // selected tool, the level's name and the bottom strip's height.
    const bool editing = MatchLogic::HasInstance() && MatchLogic::Instance().IsEditorMode() && EditorMgr::HasInstance();
    EditorMgr* editor = editing ? &EditorMgr::Instance() : nullptr;
    int editorItems = 0;
    if (editor && editor->Grid)
        editor->Grid->ForEachCell([&editorItems](BubbleCell* cell) { editorItems += cell->GetItem() ? 1 : 0; });
    f.emplace_back("editor_level", std::to_string(editor ? editor->Level : 0));
    f.emplace_back("editor_w", std::to_string(editor && editor->Grid ? editor->Grid->W : 0));
    f.emplace_back("editor_h", std::to_string(editor && editor->Grid ? editor->Grid->H : 0));
    f.emplace_back("editor_items", std::to_string(editorItems));
    f.emplace_back("editor_tool", editor ? ToString(editor->Tool) : "None");
    f.emplace_back("editor_name", editor && !editor->LevelName.empty() ? editor->LevelName : "-");
    int strip = 0;
    if (UIMgr::HasInstance())
        if (UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Editor); ctrl && ctrl->IsOpen && ctrl->GetView())
            if (auto* rect = eng::ui::RectTransform::Of(ctrl->GetView()->node()->Find(UIEditorView::kBottomRect)))
                strip = static_cast<int>(std::lround(rect->sizeDelta().y));
    f.emplace_back("editor_strip", std::to_string(strip));
    // How far the palette is scrolled (its content's y), for steps that wheel it to a kind.
    int palette = 0;
    if (UIMgr::HasInstance())
        if (UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Editor); ctrl && ctrl->IsOpen && ctrl->GetView())
            if (eng::Node* sr = ctrl->GetView()->node()->Find(UIEditorView::kToolScrollSr))
                if (auto* scroll = sr->GetComponent<eng::ui::ScrollRect>(); scroll && scroll->content)
                    palette = static_cast<int>(std::lround(scroll->content->anchoredPosition().y));
    f.emplace_back("editor_palette", std::to_string(palette));
    std::string line = "state";
    for (const auto& [key, value] : f) line += std::string(" ") + key + "=" + value;
    return line;
}

void PrintStateLine() {
    std::fputs((StateLine() + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void InstallStateLineRequests() {
#ifdef SIGUSR1
    std::signal(SIGUSR1, [](int) { g_requested.store(true); });
#endif
    eng::App::Get().AddSystem(eng::Phase::Late, [] {
        if (g_requested.exchange(false)) PrintStateLine();
    }, 1000, "state-line");
}
