// Plays levels headless through the real game: the boot of build/bubblegame with a fixed frame
// delta, the level's seed and a fake device clock, a scripted player that aims and fires through
// the injected touch and answers screens by tapping their buttons. One JSON line per run.
//
//   build/simulate --level 1-30 --player greedy --runs 5 [--seed S] [--seeds 1,2,3]
//                  [--accept-offers | --decline-offers] [--aims "X,Y;X,Y"] [--jobs J]
//                  [--check] [--timing] [--table docs/levels.md] [--turn-frames F] [--start-frames F]
//                  [--level-frames F] [--pictures DIR] [--boosters] [--print-aims] [--fails K] [--record DIR]
//   build/simulate --replay FILE [same game flags as the recorded run]
//
// Players: "fixed" (the aim points of --aims in design points, in turn), "random" (seeded
// random aims), "greedy" (sweeps aim angles with the shooter's own trace and takes the most goal
// items collected, tools/GreedyTrial.h, then the largest group of the loaded colour, then the
// most drops; with --boosters it also plays the in-level
// boosters, as a player at the played level: it taps a booster's button when its bar is full, or
// when it has one in stock and no bubble shot pops, and aims a loaded booster where the
// booster's own search reaches the most occupied cells). Every run is its own process, forked before
// anything boots, so runs neither share state nor depend on their order. --check exits 1 unless
// every run ended with a result, logged no error line, left the lock and fall counters at 0,
// and every level was won on at least one seed (level 1 on the first); with --boosters, also that
// each of the four boosters was fired on some run. Each line counts the boosters fired by kind.
// A won drill level is stopped with the HUD's stop button once its hint shows. Other
// --key=value flags go to the game's settings. --timing writes each run's frame time and peak
// memory to stderr, and at the end the runs' total: their level frames (the boot before a run's
// first frame is timed apart and not counted in them) against real time. --pictures keeps drawing and saves the goal banner, the moves bonus and the
// level's result screen of each run as PNG in DIR. --print-aims lists the design points of the
// shots fired on each line ("aims"), as steps files of the window check take them. --fails K
// makes the played level the fresh player's highest, failed K times already, so the start offers
// of a frontier level show (the hard-level pack; from level 20 and one failure, the video offer).
// --record DIR writes each run's shot record (level-L-seed-S.json) and its trace (.trace: a line
// per turn with the shots fired, the score and every occupied cell with its kind). --replay FILE
// plays a record without player input and writes FILE's stem + ".replay.trace"; where the
// recording's trace (stem + ".trace") lies beside it, the two must match turn by turn, else the
// first turn whose boards differ is named and simulate exits 1. A record that does not read: 2.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/GameLaunch.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/SceneRoots.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "engine/render/Art.h"
#include "engine/core/App.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Template.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiInput.h"
#include "features/UIGetAwardsView.h"
#include "features/UIComeBackView.h"
#include "features/UIGetBankCoinView.h"
#include "items/AntennaItem.h"
#include "items/BubbleItem.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "match/ShootRecorder.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "platform/AdStandIn.h"
#include "platform/AdStandInViews.h"
#include "platform/DeviceStandIn.h"
#include "platform/PurchaseSheetView.h"
#include "ui/UIMatchView.h"
#include "ui/UIMgr.h"
#include "tools/BoosterAim.h"
#include "tools/GreedyTrial.h"
#include "tools/PictureTool.h"
#include "ui/UIMatchView.h"
#include "ui/UIAddMovesView.h"
#include "features/UIShopView.h"
#include "features/UISignView.h"
#include "features/UISpinView.h"
#include "ui/UIBuyPropView.h"
#include "ui/UIDifficultView.h"
#include "ui/UIDontGiveUpView.h"
#include "ui/UIGameAdView.h"
#include "ui/UIGuideIntroduceView.h"
#include "ui/UIGuideOkView.h"
#include "ui/UIGuideTransparentView.h"
#include "ui/UIMatchProp.h"
#include "ui/UIPlaceholders.h"

namespace {

// ---- Which button answers which screen ----------------------------------------------------
// One row per screen the player answers with a button of its own (paths under the screen's
// root); accept is pressed with --accept-offers, decline otherwise. A placeholder popup not
// listed here is answered with its close button (or OK when accepting), any other screen with
// the first node named "close_btn" under its root. A screen with a second step is answered with
// it once its accept button was pressed in this opening (and the reward popups it opened are
// gone): the shop buys its first coin pack once, then closes.
struct ScreenAnswer {
    UIId id;
    std::array<const char*, 4> accept;
    const char* decline;
    const char* acceptThen = nullptr;
};
// The revive offer shows one continue alone or the coin continue beside a video or a pack: an
// accepting player takes the ticket, the video or the pack before the coins.
constexpr ScreenAnswer kScreenAnswers[] = {
    {UIId::AddMoves,
     {UIAddMovesViewBinding::kFreeBtn, UIAddMovesViewBinding::kAdBtn, UIAddMovesViewBinding::kPayBtn,
      UIAddMovesViewBinding::kCoinBtn},
     UIAddMovesViewBinding::kClose},
    {UIId::DontGiveUp, {UIDontGiveUpViewBinding::kBuy}, UIDontGiveUpViewBinding::kClose},
    {UIId::DifficultGift, {UIDifficultViewBinding::kBuy}, UIDifficultViewBinding::kClose},
    {UIId::GameAd, {UIGameAdViewBinding::kWatch}, UIGameAdViewBinding::kNoWatch},
    {UIId::BuyProp, {UIBuyPropViewBinding::kBuy}, UIBuyPropViewBinding::kClose},
    {UIId::GetAward, {UIGetAwardsViewBinding::kCloseBtn}, UIGetAwardsViewBinding::kCloseBtn},
    // Shop rows are named after their packages.
    {UIId::Shop, {"products_sr/viewport/content_rect/BuyCoin1/buy_btn"}, UIShopViewBinding::kCloseBtn,
     UIShopViewBinding::kCloseBtn},
    {UIId::ComeBack, {UIComeBackViewBinding::kClaimBtn}, UIComeBackViewBinding::kClaimBtn},
    {UIId::GetBankCoin, {UIGetBankCoinViewBinding::kSkipBtn}, UIGetBankCoinViewBinding::kSkipBtn},
    // The sign-in claims today's reward; the wheel takes only its free first spin (no coins).
    {UIId::Sign, {UISignViewBinding::kClaimBtn}, UISignViewBinding::kCloseBtn},
    {UIId::Spin, {UISpinViewBinding::kFreeBtn}, UISpinViewBinding::kCloseBtn},
    // The tutorial steps: the demonstration ends at the first touch; the highlight by its first
    // hole (round or square) or OK, whichever it shows; the card by Play.
    {UIId::GuideTransparent, {UIGuideTransparentViewBinding::kCancel}, UIGuideTransparentViewBinding::kCancel},
    {UIId::GuideOk,
     {"reverse_mask_rect/KTV_UI_GUIDE_REVERSE_MASK", "reverse_mask_rect/KTV_UI_GUIDE_REVERSE_MASK_QUAD",
      UIGuideOkViewBinding::kOkBtn},
     UIGuideOkViewBinding::kOkBtn},
    {UIId::GuideIntroduce, {UIGuideIntroduceViewBinding::kPlay}, UIGuideIntroduceViewBinding::kPlay},
};
// Screens that cover nothing the player must answer: the HUD, scene views, the frame counter.
// (The coin flight has no button: the player waits while it closes itself.)
constexpr UIId kPassiveScreens[] = {UIId::None, UIId::GameBackGround, UIId::Match, UIId::Editor, UIId::DebugInfo};
// The screens a decided level ends on; the run is over once one of them is open.
constexpr UIId kResultScreens[] = {UIId::Victory, UIId::GameVictory, UIId::Fail, UIId::GameFailed};

template <class T, size_t N>
bool Contains(const T (&list)[N], UIId id) {
    return std::any_of(std::begin(list), std::end(list), [id](const auto& e) {
        if constexpr (std::is_same_v<std::decay_t<decltype(e)>, UIId>)
            return e == id;
        else
            return e.id == id;
    });
}

// ---- Options ------------------------------------------------------------------------------

struct Options {
    int firstLevel = 1, lastLevel = 1;
    std::vector<int> seeds{1};
    std::string player = "greedy";
    bool acceptOffers = false;
    std::vector<eng::Vec2> aims;  // design points of the fixed player
    int jobs = 1;
    bool check = false;
    bool timing = false;  // frame times on stderr (kept out of the lines, which must replay)
    std::string table;
    std::string pictures;  // a folder for the runs' pictures, empty for none
    int turnFrames = 3600;    // one minute of game time per turn
    int startFrames = 7200;   // two for the level start, its offers and its tutorial step
    int levelFrames = 90000;  // 25 minutes per level
    bool boosters = false;    // the greedy player plays the in-level boosters too
    bool printAims = false;   // each line lists the design points of the shots fired
    int fails = -1;           // the played level failed so often before, as the highest; -1: a fresh player
    std::string record;      // a folder for each run's shot record and trace, empty for none
    std::string replay;      // a shot record to play instead of a player
    std::vector<std::string> gameFlags;
};

// The in-level boosters in the order their counts are printed.
constexpr MatchPropKind kBoosterKinds[] = {MatchPropKind::Bomb, MatchPropKind::Same, MatchPropKind::Horizon,
                                           MatchPropKind::Rocket};

struct RunResult {
    int level = 0, seed = 0;
    std::string result;  // "win", "lose", "hang", "crash"
    std::string wait;    // what a hung run waited for
    int shots = 0, movesLeft = 0, score = 0, stars = 0, revives = 0, frames = 0;
    int errors = 0, lockCount = 0, fallCount = 0;
    int boosters[4] = {0, 0, 0, 0};  // fired, by kBoosterKinds
    std::string firstError;
    std::vector<std::string> screens;
    std::vector<eng::Vec2> aims;  // the shots fired, in design points (with --print-aims)
};

std::string JsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string ToJson(const RunResult& r, const std::string& player, bool printAims) {
    std::string s = "{\"level\":" + std::to_string(r.level) + ",\"seed\":" + std::to_string(r.seed) +
                    ",\"player\":" + JsonText(player) + ",\"result\":" + JsonText(r.result);
    if (!r.wait.empty()) s += ",\"wait\":" + JsonText(r.wait);
    s += ",\"shots\":" + std::to_string(r.shots) + ",\"moves_left\":" + std::to_string(r.movesLeft) +
         ",\"score\":" + std::to_string(r.score) + ",\"stars\":" + std::to_string(r.stars) +
         ",\"revives\":" + std::to_string(r.revives) + ",\"frames\":" + std::to_string(r.frames) +
         ",\"errors\":" + std::to_string(r.errors) + ",\"lock_count\":" + std::to_string(r.lockCount) +
         ",\"fall_count\":" + std::to_string(r.fallCount) + ",\"boosters\":{";
    for (int k = 0; k < 4; ++k)
        s += std::string(k ? "," : "") + "\"" + ToString(kBoosterKinds[k]) + "\":" + std::to_string(r.boosters[k]);
    s += "}";
    if (!r.firstError.empty()) s += ",\"first_error\":" + JsonText(r.firstError);
    s += ",\"screens\":[";
    for (size_t i = 0; i < r.screens.size(); ++i) s += (i ? "," : "") + JsonText(r.screens[i]);
    s += "]";
    if (printAims) {
        s += ",\"aims\":[";
        for (size_t i = 0; i < r.aims.size(); ++i)
            s += (i ? ",[" : "[") + std::to_string(static_cast<int>(std::lround(r.aims[i].x))) + "," +
                 std::to_string(static_cast<int>(std::lround(r.aims[i].y))) + "]";
        s += "]";
    }
    return s + "}";
}

// The few fields the parent reads back from a child's line.
std::string Field(const std::string& line, const std::string& key) {
    std::string k = "\"" + key + "\":";
    size_t at = line.find(k);
    if (at == std::string::npos) return {};
    at += k.size();
    if (line[at] == '"') {
        size_t end = line.find('"', at + 1);
        return line.substr(at + 1, end - at - 1);
    }
    size_t end = line.find_first_of(",}", at);
    return line.substr(at, end - at);
}

// ---- Shot records and traces ---------------------------------------------------------------

// FILE's stem with another ending: the recording's trace (".trace") and the replay's.
std::filesystem::path SiblingPath(const std::string& file, const std::string& ending) {
    std::filesystem::path p(file);
    return p.parent_path() / (p.stem().string() + ending);
}
std::filesystem::path ReplayTracePath(const std::string& file) { return SiblingPath(file, ".replay.trace"); }

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// 0 when the replay's trace is the recording's turn by turn (or there is no recording's trace),
// else 1 with the first turn whose boards differ named.
int CompareTraces(const std::string& recordFile) {
    const std::filesystem::path recorded = SiblingPath(recordFile, ".trace");
    if (!std::filesystem::exists(recorded)) return 0;
    const std::vector<std::string> a = ReadLines(recorded), b = ReadLines(ReplayTracePath(recordFile));
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
        const std::string& line = i < a.size() ? a[i] : b[i];
        std::fprintf(stderr, "simulate: the replay of %s differs at %s (trace line %zu)\n  recorded: %s\n  replayed: %s\n",
                     recordFile.c_str(), line.substr(0, line.find(" score")).c_str(), i + 1,
                     i < a.size() ? a[i].c_str() : "(none)", i < b.size() ? b[i].c_str() : "(none)");
        return 1;
    }
    std::fprintf(stderr, "simulate: the replay of %s matches its recording (%zu turns)\n", recordFile.c_str(), a.size());
    return 0;
}

// ---- The scripted player ------------------------------------------------------------------

// Whether a Rotate board still turns: aims are taken on a board at rest.
static bool BoardTurning() {
    Item* hub = MatchLogic::Instance().RotateHub();
    return hub && hub->GetItemType() == ItemType::Antenna && static_cast<AntennaItem*>(hub)->IsTurning();
}

class Player {
public:
    Player(const Options& o, int seed) : _o(o), _rng(static_cast<uint32_t>(seed) * 2654435761u + 1) {}

    // The booster button to tap before this shot, or null: a full bar first; else, with one in
    // stock (or free), when no bubble shot pops, the booster that reaches the most.
    UIMatchProp* ChooseBooster(UIMatchView& hud) {
        for (MatchPropKind kind : {MatchPropKind::Bomb, MatchPropKind::Rocket})
            if (UIMatchProp* p = hud.GetMatchProp(kind); p && p->IsUnlocked() && p->IsFull()) return p;
        if (_bestPop() >= 3) return nullptr;
        UIMatchProp* best = nullptr;
        int bestReach = 0;
        for (MatchPropKind kind : kBoosterKinds) {
            UIMatchProp* p = hud.GetMatchProp(kind);
            if (!p || !p->IsUnlocked() || p->Count() == 0) continue;
            const int reach = _bestReach(kind, nullptr);
            if (reach > bestReach) best = p, bestReach = reach;
        }
        return best;
    }

    // The design point to fire at next, or nothing when no aim is found.
    std::optional<eng::Vec2> ChooseAim() {
        if (const MatchPropKind loaded = ShootManager::Instance().LoadedProp(); loaded != MatchPropKind::None) {
            eng::Vec2 design{};
            if (_bestReach(loaded, &design) < 0) return std::nullopt;
            return design;
        }
        ShootManager& shooter = ShootManager::Instance();
        MatchLogic& match = MatchLogic::Instance();
        eng::Camera* camera = SceneRoots::Instance().GetCamera();
        if (!camera || !match.Shooter()) return std::nullopt;
        if (_o.player == "fixed") {
            if (_o.aims.empty()) return std::nullopt;
            return _o.aims[_next++ % _o.aims.size()];
        }
        // Candidate aims: a fan of angles above the launch point, kept where the trace lands.
        const eng::Vec2 launch = match.Shooter()->position().xy() + eng::Vec2{0, ShootManager::kLaunchOffset};
        struct Candidate {
            eng::Vec2 design;
            greedy::Trial trial[2];
            int hub[2] = {0, 0};  // the Rotate goal: hub neighbours emptied
        };
        std::vector<Candidate> candidates;
        // The loaded colour, and the next one in the queue (the greedy player may swap to it once a turn).
        BubbleColor colors[2] = {shooter.GetCurrentColor(), BubbleColor::None};
        const auto& queue = shooter.GetQueue();
        if (!_swapped && shooter.LoadedProp() == MatchPropKind::None && queue.size() > 1 && queue[1])
            colors[1] = queue[1]->GetColor();
        // Many aims land in the same cell, which weighs the same for each: it is tried once.
        std::unordered_map<BubbleCell*, Candidate> tried;
        constexpr int kSteps = 73;
        for (int i = 0; i < kSteps; ++i) {
            const float a = (10.0f + 160.0f * i / (kSteps - 1)) * 3.14159265f / 180.0f;
            const eng::Vec2 world = launch + eng::Vec2{std::cos(a), std::sin(a)} * 3.0f;
            const eng::Vec2 design = camera->WorldToDesign(world);
            if (design.x < 1 || design.y < 1 || design.x > eng::kDesignWidth - 1 || design.y > eng::kDesignHeight - 1)
                continue;
            if (!shooter._checkAnimTarget(world)) continue;
            BubbleCell* target = shooter.GetShotTarget().TargetCell;
            if (!target) continue;
            Candidate c{design, {}, {0, 0}};
            if (_o.player == "greedy") {
                auto [known, fresh] = tried.try_emplace(target);
                if (fresh)
                    for (int k = 0; k < 2; ++k) {
                        known->second.trial[k] = greedy::Evaluate(target, colors[k], match.GoalKind());
                        known->second.hub[k] = _hubWeight(target, colors[k]);
                    }
                std::copy(std::begin(known->second.trial), std::end(known->second.trial), c.trial);
                std::copy(std::begin(known->second.hub), std::end(known->second.hub), c.hub);
            }
            candidates.push_back(c);
        }
        if (candidates.empty()) return std::nullopt;
        _swapped = false;
        if (_o.player == "random") return candidates[_rng() % candidates.size()].design;
        // Greedy: on a Rotate board the hub first, then the goal items collected, the largest group
        // that pops, the most drops.
        auto better = [](const Candidate& a, int ka, const Candidate& b, int kb) {
            if (a.hub[ka] != b.hub[kb]) return a.hub[ka] > b.hub[kb];
            return greedy::Better(a.trial[ka], b.trial[kb]);
        };
        size_t best[2] = {0, 0};
        std::vector<size_t> ties{0};
        for (size_t i = 1; i < candidates.size(); ++i) {
            if (better(candidates[i], 0, candidates[best[0]], 0))
                best[0] = i, ties = {i};
            else if (!better(candidates[best[0]], 0, candidates[i], 0))
                ties.push_back(i);
            if (better(candidates[i], 1, candidates[best[1]], 1)) best[1] = i;
        }
        // The next bubble pops where the loaded one cannot: swap first (a tap on the shooter).
        if (colors[1] != BubbleColor::None && candidates[best[1]].trial[1].group >= 3 &&
            better(candidates[best[1]], 1, candidates[best[0]], 0) && candidates[best[0]].trial[0].group < 3 &&
            candidates[best[0]].trial[0].goal == 0) {
            _swapped = true;
            return camera->WorldToDesign(match.Shooter()->position().xy());
        }
        // Ties are broken by the seed, so seeds play different games.
        return candidates[ties[_rng() % ties.size()]].design;
    }

private:
    // The aims of the fan above the launch point that the shooter's trace accepts, each with its
    // design point; `visit` sees the trace of each.
    template <class F>
    static void _forEachAim(F&& visit) {
        ShootManager& shooter = ShootManager::Instance();
        MatchLogic& match = MatchLogic::Instance();
        eng::Camera* camera = SceneRoots::Instance().GetCamera();
        if (!camera || !match.Shooter()) return;
        const eng::Vec2 launch = match.Shooter()->position().xy() + eng::Vec2{0, ShootManager::kLaunchOffset};
        constexpr int kSteps = 73;
        for (int i = 0; i < kSteps; ++i) {
            const float a = (10.0f + 160.0f * i / (kSteps - 1)) * 3.14159265f / 180.0f;
            const eng::Vec2 world = launch + eng::Vec2{std::cos(a), std::sin(a)} * 3.0f;
            const eng::Vec2 design = camera->WorldToDesign(world);
            if (design.x < 1 || design.y < 1 || design.x > eng::kDesignWidth - 1 || design.y > eng::kDesignHeight - 1)
                continue;
            if (!shooter._checkAnimTarget(world)) continue;
            visit(shooter.GetShotTarget(), design);
        }
    }

    // The largest group a bubble shot (the loaded colour or the next one) would pop; 0 for none.
    int _bestPop() {
        ShootManager& shooter = ShootManager::Instance();
        BubbleColor colors[2] = {shooter.GetCurrentColor(), BubbleColor::None};
        const auto& queue = shooter.GetQueue();
        if (queue.size() > 1 && queue[1]) colors[1] = queue[1]->GetColor();
        int best = 0;
        std::set<BubbleCell*> tried;  // a landing cell pops the same whichever aim reaches it
        _forEachAim([&](const ShotTarget& t, eng::Vec2) {
            if (!t.TargetCell || !tried.insert(t.TargetCell).second) return;
            for (BubbleColor color : colors) {
                const greedy::Trial trial = greedy::Evaluate(t.TargetCell, color, CollectType::None);
                if (trial.group >= 3) best = std::max(best, trial.group);
            }
        });
        return best;
    }

    // The most occupied cells the booster's own search reaches from one aim (-1 for no aim), and
    // that aim's design point; ties go to the seed.
    int _bestReach(MatchPropKind kind, eng::Vec2* design) {
        int best = -1;
        std::vector<eng::Vec2> ties;
        _forEachAim([&](const ShotTarget& t, eng::Vec2 at) {
            if (kind != MatchPropKind::Rocket && !t.TargetCell) return;
            const int reach = boosteraim::Reach(kind, t);
            if (reach > best) best = reach, ties.clear();
            if (reach == best) ties.push_back(at);
        });
        if (design && !ties.empty()) *design = ties[_rng() % ties.size()];
        return best;
    }

    // On a Rotate board the goal is the hub: what a bubble of `color` landing in `target` does to
    // the hub's neighbour cells, the ones its pop empties less one it fills; 0 without a hub.
    static int _hubWeight(BubbleCell* target, BubbleColor color) {
        Item* hub = MatchLogic::Instance().RotateHub();
        BubbleCell* centre = hub ? hub->GetCell() : nullptr;
        if (!centre || !target || color == BubbleColor::None) return 0;
        std::set<BubbleCell*> group{target};
        std::vector<BubbleCell*> todo{target};
        while (!todo.empty()) {
            BubbleCell* c = todo.back();
            todo.pop_back();
            c->ForEachNeighbour([&](BubbleCell* n) {
                if (n->GetItem() && BubbleItem::MatchesColor(n->GetItem(), color) && group.insert(n).second) todo.push_back(n);
            });
        }
        int weight = 0;
        for (HexDir dir : kHexDirs)
            if (BubbleCell* n = centre->GetNeighbour(dir)) {
                if (group.size() >= 3 && group.count(n)) weight += n == target ? 0 : 1;
                else if (n == target) weight -= 1;
            }
        return weight;
    }

    const Options& _o;
    std::mt19937 _rng;
    size_t _next = 0;
    bool _swapped = false;
};

// ---- One run (in its own process) ---------------------------------------------------------

// The run's own peak resident size: this process was forked from the small parent before
// anything booted, so its high-water mark is the level's.
long PeakKb() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What --timing measures of a run: the level's frames (from the first frame after the boot to
// the result) in wall and CPU time, and the boot before them (not counted in the frame figures).
struct RunTiming {
    int frames = 0;
    double playS = 0, cpuS = 0, bootS = 0;
};

class Run {
public:
    Run(const Options& o, int level, int seed) : _o(o), _player(o, seed) {
        _r.level = level;
        _r.seed = seed;
    }

    const RunTiming& Timing() const { return _timing; }

    RunResult Play() {
        namespace fs = std::filesystem;
        const auto bootStart = std::chrono::steady_clock::now();
        // A fresh player in a store of its own, a scratch one (removed after the run, so never
        // waited for on the disk); the player's own store is never touched.
        const fs::path store = fs::temp_directory_path() / ("simulate-" + std::to_string(getpid()));
        std::error_code ec;
        fs::create_directories(store, ec);
        if (!_o.pictures.empty()) fs::create_directories(_o.pictures, ec);
        eng::PrefStore::OpenAt(store / "prefs.db", eng::PrefStore::Durability::Scratch);
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 1, 12, 0, 0));
        const int listener = eng::Log::AddListener([this](eng::LogLevel level, std::string_view msg, std::string_view) {
            if (level != eng::LogLevel::Error && level != eng::LogLevel::Exception) return;
            if (_r.errors++ == 0) _r.firstError = std::string(msg);
        });

        std::vector<std::string> args = {"simulate", "--headless", "--level=" + std::to_string(_r.level),
                                         "--seed=" + std::to_string(_r.seed), "--ShowLogType=4",
                                         "--AnalyticsLogFile=", "--KeepFreedMemory=1"};
        // A player of the played level: the boosters open by level are open.
        if (_o.boosters || _o.fails >= 0)
            args.push_back(std::string("--") + PlayerDataMgr::kFreshPlayerLevelSetting + "=" + std::to_string(_r.level));
        if (_o.fails >= 0)
            args.push_back(std::string("--") + PlayerDataMgr::kFreshPlayerFailsSetting + "=" + std::to_string(_o.fails));
        if (!_o.replay.empty()) args.push_back("--replay=" + _o.replay);
        args.insert(args.end(), _o.gameFlags.begin(), _o.gameFlags.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        eng::Settings::Set("level", std::to_string(_r.level));
        eng::Settings::Set("seed", std::to_string(_r.seed));
        BootGame(static_cast<int>(argv.size()), argv.data());
        // Game logic and views run on; only the software rasterising stops (the boot drew
        // nothing yet), which would take nearly all of a headless frame.
        if (_o.pictures.empty()) eng::Graphics::Close();
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        _loop();
        if (_o.timing) {
            // Wall time, and the CPU time of this process (on a loaded machine it waits for a core).
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
            _timing = {_r.frames, s, cpu, std::chrono::duration<double>(start - bootStart).count()};
            const double perFrame = _r.frames ? s * 1e6 / _r.frames : 0;
            const double cpuPerFrame = _r.frames ? cpu * 1e6 / _r.frames : 0;
            std::fprintf(stderr,
                         "simulate: level %d seed %d: %d frames in %.0f ms, %.1f us a frame, %.0f times real time; "
                         "cpu %.1f us a frame; peak %ld kB\n",
                         _r.level, _r.seed, _r.frames, s * 1000, perFrame, perFrame > 0 ? 1e6 / 60 / perFrame : 0.0,
                         cpuPerFrame, PeakKb());
        }

        _pictureResult();  // after the timing: its frames are not the level's
        eng::Log::RemoveListener(listener);
        eng::PrefStore::CloseProcessStore();
        fs::remove_all(store, ec);
        return _r;
    }

private:
    void _loop() {
        eng::App& app = eng::App::Get();
        MatchLogic& match = MatchLogic::Instance();
        int sinceProgress = 0, settle = 0, startFrames = 0;
        MatchState last = match.State();
        for (_r.frames = 0;; ++_r.frames) {
            _observe();
            BubbleGrid* grid = match.Grid();
            const MatchState state = match.State();
            if (state != last && (state == MatchState::Play || state == MatchState::Run)) sinceProgress = 0;
            if (state == MatchState::Run) _aimsRefused = 0;
            if (state == MatchState::Run && last != MatchState::Run) {
                ++_fires;
                if (_lastAim) _r.aims.push_back(*_lastAim);
                _lastAim.reset();
            }
            // Each turn's board once play resumed and its falls (which score as they end) are
            // over, and the board the level was decided on.
            if (state != last && (state == MatchState::Play || state == MatchState::End)) _tracePending = true;
            if (_tracePending && (state == MatchState::Run || (grid && grid->GetFallCount() == 0))) {
                _traceTurn();
                _tracePending = false;
            }
            last = state;
            if (state == MatchState::End && _resultShown && grid && grid->GetLockCount() == 0 &&
                grid->GetFallCount() == 0 && _noAdOrSheet()) {
                _r.result = match.IsWon() ? "win" : "lose";
                break;
            }
            if (state == MatchState::End && ++settle > _o.turnFrames) {
                _hang("the level was decided but " + _describeWait());
                break;
            }
            if (state == MatchState::Start) {
                if (++startFrames > _o.startFrames) {
                    _hang("the start sequence did not end: " + _describeWait());
                    break;
                }
            } else if (++sinceProgress > _o.turnFrames) {
                _hang("the turn did not end: " + _describeWait());
                break;
            }
            if (_r.frames >= _o.levelFrames) {
                _hang("the level did not end: " + _describeWait());
                break;
            }
            _act();
            app.Step(1.0f / 60.0f);
            // The goal banner in the middle of its stay.
            if (UIMgr::Instance().IsUIOpen(UIId::Goal) && ++_goalFrames == 45) _picture("goal");
            // The moves bonus a second in, as its first bubbles land.
            if (_bonusShown() && ++_bonusFrames == 66) _picture("bonus");
        }
        if (_tracePending) _traceTurn();
        _r.shots = match.Counters.ShotsTaken;
        // A win's bonus turns the moves left into points; the table wants those at the win.
        _r.movesLeft = match.IsWon() ? match.Counters.MovesLeftAtWin : match.Moves();
        _r.score = match.Score();
        _r.revives = match.ReviveCount();
        const int fired[4] = {match.Counters.BombShots, match.Counters.SameShots, match.Counters.HorizonShots,
                              match.Counters.RocketShots};
        std::copy(std::begin(fired), std::end(fired), _r.boosters);
        _r.stars = _r.result == "win" ? GameUtil::GetStarsOfRatio(static_cast<float>(match.Score()) /
                                                                  std::max(1, match.MaxScore()))
                                      : 0;
        if (BubbleGrid* grid = match.Grid()) {
            _r.lockCount = grid->GetLockCount();
            _r.fallCount = grid->GetFallCount();
        }
        _writeRecord();
    }

    void _traceTurn() {
        MatchLogic& match = MatchLogic::Instance();
        std::string line = "turn " + std::to_string(_fires) + " score " + std::to_string(match.Score()) + " cells";
        if (BubbleGrid* grid = match.Grid())
            grid->ForEachCell([&line](BubbleCell* cell) {
                if (Item* item = cell->GetItem())
                    line += " " + std::to_string(cell->Column) + "," + std::to_string(cell->Row) + "=" +
                            NameOrNumber(item->GetItemType());
            });
        _trace.push_back(std::move(line));
    }

    static bool _writeText(const std::filesystem::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary);
        out << text;
        if (out) return true;
        std::fprintf(stderr, "simulate: cannot write %s\n", file.string().c_str());
        return false;
    }

    void _writeRecord() {
        std::string trace;
        for (const std::string& line : _trace) trace += line + "\n";
        if (!_o.replay.empty()) _writeText(ReplayTracePath(_o.replay), trace);
        if (_o.record.empty()) return;
        std::error_code ec;
        std::filesystem::create_directories(_o.record, ec);
        const std::string stem = "level-" + std::to_string(_r.level) + "-seed-" + std::to_string(_r.seed);
        const std::filesystem::path dir(_o.record);
        _writeText(dir / (stem + ".json"), MatchLogic::Instance().Recorder.ToJson());
        _writeText(dir / (stem + ".trace"), trace);
    }

    // Saves the frame as it stands (with --pictures), named by the run and what it shows.
    void _picture(const char* what) {
        if (_o.pictures.empty()) return;
        PictureTool::SaveFrame("simulate", std::filesystem::path(_o.pictures) /
                                               (std::to_string(_r.level) + "_" + std::to_string(_r.seed) + "_" + what + ".png"));
    }

    // The result screen once its show has played; the run's own figures are taken before.
    void _pictureResult() {
        if (_o.pictures.empty()) return;
        for (int i = 0; i < 150; ++i) eng::App::Get().Step(1.0f / 60.0f);
        _picture(_r.result.c_str());
    }

    void _hang(const std::string& wait) {
        _r.result = "hang";
        _r.wait = wait;
    }

    // Records the screens as they open.
    void _observe() {
        UIMgr& ui = UIMgr::Instance();
        for (const auto& e : UIIdNames()) {
            if (e.value == UIId::None) continue;
            const bool open = ui.IsUIOpen(e.value);
            const bool was = _open.count(e.value) > 0;
            if (open && !was) {
                _open.insert(e.value);
                if (!Contains(kPassiveScreens, e.value)) _r.screens.push_back(e.name);
                if (Contains(kResultScreens, e.value)) _resultShown = true;
            } else if (!open && was) {
                _open.erase(e.value);
                _accepted.erase(e.value);
            }
        }
        if (AdStandIn* ads = AdStandIn::Instance(); ads && ads->IsShowing() && !_adShown) _r.screens.push_back("AdOverlay");
        _adShown = AdStandIn::Instance() && AdStandIn::Instance()->IsShowing();
        if (_sheetOpen() && !_sheetShown) _r.screens.push_back("PurchaseSheet");
        _sheetShown = _sheetOpen();
    }

    // The HUD's tap-to-skip control stands while the moves bonus plays.
    static bool _bonusShown() {
        UICtrlBase* hud = UIMgr::Instance().GetCtrl(UIId::Match);
        UIViewBase* view = hud ? hud->GetView() : nullptr;
        eng::Node* skip = view ? view->node()->Find(UIMatchViewBinding::kSkipBtn) : nullptr;
        return skip && skip->activeInHierarchy();
    }

    static bool _sheetOpen() {
        DeviceStandIn* device = DeviceStandIn::Instance();
        return device && device->Store().IsSheetOpen();
    }
    static bool _noAdOrSheet() { return !(AdStandIn::Instance() && AdStandIn::Instance()->IsShowing()) && !_sheetOpen(); }

    // Screens open that wait for the player (not the HUD or scene views).
    std::vector<UIId> _waitingScreens() const {
        std::vector<UIId> out;
        for (UIId id : _open)
            if (!Contains(kPassiveScreens, id)) out.push_back(id);
        return out;
    }

    void _tap(const char* path) {
        eng::ui::TapNode(path);
        _tapCooldown = 12;
    }
    void _tap(eng::Node* node) {
        eng::ui::TapNode(node);
        _tapCooldown = 12;
    }

    // A node of the match HUD by its path, when it is shown.
    static eng::Node* _hudNode(const char* path) {
        UICtrlBase* hud = UIMgr::Instance().GetCtrl(UIId::Match);
        eng::Node* n = hud && hud->IsOpen && hud->GetView() ? hud->GetView()->node()->Find(path) : nullptr;
        return n && n->activeInHierarchy() ? n : nullptr;
    }
    static bool _hudNodeShown(const char* path) { return _hudNode(path) != nullptr; }
    void _tapHud(const char* path) {
        if (eng::Node* n = _hudNode(path)) eng::ui::TapNode(n);
        _tapCooldown = 12;
    }

    void _act() {
        MatchLogic& match = MatchLogic::Instance();
        if (_pendingRelease) {
            eng::Input::InjectRelease(*_pendingRelease);
            _pendingRelease.reset();
            _playFrames = 0;
            return;
        }
        if (_tapCooldown > 0) {
            --_tapCooldown;
            return;
        }
        // The stand-ins' ad overlay and purchase sheet cover everything else.
        if (AdStandIn* ads = AdStandIn::Instance(); ads && ads->IsShowing()) {
            const bool rewarded = ads->Current() && ads->Current()->unit == AdUnitKind::Rewarded;
            if (_o.acceptOffers && rewarded && !ads->RewardEarned()) return;
            _tap(AdOverlayView::kCloseButton);
            return;
        }
        if (_sheetOpen()) {
            _tap(_o.acceptOffers ? PurchaseSheetView::kBuyButton : PurchaseSheetView::kCancelButton);
            return;
        }
        const bool decided = match.State() == MatchState::End;
        UIMgr& ui = UIMgr::Instance();
        // A won drill level waits for its stop button, whose hint shows then.
        if (decided && _hudNodeShown(UIMatchViewBinding::kDrillHint)) {
            _tapHud(UIMatchViewBinding::kDrillStop);
            return;
        }
        for (UIId id : _waitingScreens()) {
            if (decided && Contains(kResultScreens, id)) continue;
            UICtrlBase* ctrl = ui.GetCtrl(id);
            if (!ctrl || ctrl->IsBusy || !ctrl->GetView()) continue;
            eng::Node* root = ctrl->GetView()->node();
            eng::Node* button = root->Find(_o.acceptOffers ? UIPlaceholderViewBinding::kOk : UIPlaceholderViewBinding::kClose);
            const ScreenAnswer* row = nullptr;
            for (const ScreenAnswer& a : kScreenAnswers)
                if (a.id == id) row = &a;
            const bool second = row && row->acceptThen && _o.acceptOffers && _accepted.count(id) > 0;
            // What the first step bought is shown first.
            if (second && (_open.count(UIId::GetAward) > 0 || _open.count(UIId::CoinAdd) > 0)) continue;
            if (row) {
                if (second) {
                    button = root->Find(row->acceptThen);
                } else if (eng::Node* d = _o.acceptOffers ? nullptr : root->Find(row->decline);
                           d && d->activeInHierarchy()) {
                    button = d;
                } else {
                    // Accepting, or a decline the screen does not show (a tutorial step
                    // without OK): the first accept button shown.
                    button = nullptr;
                    for (const char* path : row->accept) {
                        if (!path) break;
                        if (eng::Node* n = root->Find(path); n && n->activeInHierarchy()) {
                            button = n;
                            break;
                        }
                    }
                }
                if (row->acceptThen && _o.acceptOffers) _accepted.insert(id);
            }
            // A screen built since this table was written: its close button, wherever it sits.
            if (!button || !button->activeInHierarchy()) button = root->FindDeep("close_btn");
            if (button && button->activeInHierarchy()) {
                eng::ui::TapNode(button);
                _tapCooldown = 12;
            }
            return;  // an unanswered screen is the watchdog's to name
        }
        // A replay fires its records itself.
        if (!_o.replay.empty()) return;
        // Fire once the board is idle and the queue stands still for a few frames.
        BubbleGrid* grid = match.Grid();
        ShootManager& shooter = ShootManager::Instance();
        // A recorded run also lets the falls end, as the replay does in its pause between shots.
        const bool falling = !_o.record.empty() && grid && grid->GetFallCount() > 0;
        if (match.State() != MatchState::Play || !grid || grid->GetLockCount() > 0 || shooter.IsQueueBusy() || falling ||
            BoardTurning()) {
            _playFrames = 0;
            return;
        }
        if (++_playFrames < 3) return;
        // A booster first, once a turn: its button on the HUD, as a player taps it.
        if (_o.boosters && _o.player == "greedy" && shooter.LoadedProp() == MatchPropKind::None && _boosterTurn != _fires) {
            UICtrlBase* ctrl = ui.GetCtrl(UIId::Match);
            if (auto* hud = ctrl ? dynamic_cast<UIMatchView*>(ctrl->GetView()) : nullptr)
                if (UIMatchProp* button = _player.ChooseBooster(*hud); button && button->Btn) {
                    _boosterTurn = _fires;
                    _tap(button->Btn->node());
                    return;
                }
        }
        std::optional<eng::Vec2> aim = _player.ChooseAim();
        if (!aim) return;
        eng::Input::InjectPress(*aim);
        _pendingRelease = aim;
        _lastAim = aim;
        ++_aimsRefused;  // until the shot leaves (state Run)
    }

    std::string _describeWait() const {
        MatchLogic& match = MatchLogic::Instance();
        if (AdStandIn* ads = AdStandIn::Instance(); ads && ads->IsShowing()) return "the ad overlay is open";
        if (_sheetOpen()) return "the purchase sheet is open";
        for (UIId id : _waitingScreens())
            if (!(match.State() == MatchState::End && Contains(kResultScreens, id)))
                return std::string("a screen is open: ") + ToString(id);
        BubbleGrid* grid = match.Grid();
        if (!grid) return "no board (the level has not opened)";
        if (grid->GetLockCount() > 0) return "lock count " + std::to_string(grid->GetLockCount());
        if (grid->GetFallCount() > 0) return "fall count " + std::to_string(grid->GetFallCount());
        if (match.IsPrePropWaiting()) return "the HUD callback PrePropDone";
        if (match.IsComebackWaiting()) return "the HUD callback ComebackDone";
        if (match.IsGameAdWaiting()) return "the HUD callback GameAdDone";
        if (match.IsDrillOverWaiting()) return "the HUD callback DrillOverDone";
        if (match.State() == MatchState::End && _hudNodeShown(UIMatchViewBinding::kDrillHint))
            return "the drill's stop button";
        if (match.State() == MatchState::End) return "no result screen opened";
        if (ShootManager::Instance().IsQueueBusy()) return "the shooter's queue";
        if (BoardTurning()) return "the rotating board still turns";
        if (match.State() == MatchState::Play && _aimsRefused > 0)
            return "the shooter did not fire (" + std::to_string(_aimsRefused) + " aims refused)";
        return std::string("match state ") + ToString(match.State());
    }

    const Options& _o;
    Player _player;
    RunResult _r;
    RunTiming _timing;
    std::set<UIId> _open;
    std::set<UIId> _accepted;  // screens whose accept button was pressed in this opening
    int _goalFrames = 0;
    int _bonusFrames = 0;
    bool _resultShown = false, _adShown = false, _sheetShown = false;
    int _tapCooldown = 0, _playFrames = 0, _aimsRefused = 0;
    int _fires = 0, _boosterTurn = -1;  // shots fired; the shot before which a booster was tapped
    std::optional<eng::Vec2> _pendingRelease;
    std::optional<eng::Vec2> _lastAim;  // the latest aim pressed, listed once its shot leaves
    std::vector<std::string> _trace;    // a line per turn (with --record and --replay)
    bool _tracePending = false;
};

// ---- The parent: runs in child processes, lines in order ----------------------------------

struct Job {
    int level = 0, seed = 0;
    pid_t pid = -1;
    int fd = -1;
    std::string line;
    std::optional<RunTiming> timing;  // with --timing, from the run's second line
};

std::string Collect(Job& job, const Options& o) {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(job.fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(job.fd);
    int status = 0;
    waitpid(job.pid, &status, 0);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // A timed run sends its figures on a line of their own after its result.
    if (const size_t cut = out.find("\ntiming "); cut != std::string::npos) {
        RunTiming t;
        if (std::sscanf(out.c_str() + cut + 8, "%d %lf %lf %lf", &t.frames, &t.playS, &t.cpuS, &t.bootS) == 4)
            job.timing = t;
        out.resize(cut);
    }
    if (!out.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0) return out;
    RunResult r;
    r.level = job.level;
    r.seed = job.seed;
    r.result = "crash";
    r.wait = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                 : "exit code " + std::to_string(WEXITSTATUS(status));
    return ToJson(r, o.player, o.printAims);
}

void Start(Job& job, const Options& o) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("simulate: pipe");
        std::exit(1);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Run run(o, job.level, job.seed);
        std::string line = ToJson(run.Play(), o.player, o.printAims) + "\n";
        if (o.timing) {
            const RunTiming& t = run.Timing();
            char figures[128];
            std::snprintf(figures, sizeof figures, "timing %d %.9f %.9f %.9f\n", t.frames, t.playS, t.cpuS, t.bootS);
            line += figures;
        }
        size_t done = 0;
        while (done < line.size()) {
            ssize_t n = write(fds[1], line.data() + done, line.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        close(fds[1]);
        // Leave without the game's teardown: the line is out, the store already removed.
        _exit(0);
    }
    close(fds[1]);
    job.pid = pid;
    job.fd = fds[0];
}

// The runs' frames together: the times-real-time figure of the whole set (the level frames
// only, as each run's line), and what each run's boot adds before its first frame.
void PrintTimingTotal(const std::vector<Job>& jobs) {
    RunTiming sum;
    int runs = 0;
    for (const Job& job : jobs)
        if (job.timing) {
            ++runs;
            sum.frames += job.timing->frames;
            sum.playS += job.timing->playS;
            sum.cpuS += job.timing->cpuS;
            sum.bootS += job.timing->bootS;
        }
    if (runs == 0 || sum.frames == 0 || sum.playS <= 0) return;
    const double gameS = sum.frames / 60.0;
    std::fprintf(stderr,
                 "simulate: %d runs: %d frames in %.0f ms, %.1f us a frame, %.0f times real time; cpu %.1f us a "
                 "frame; boot %.1f ms a run (with the boots %.0f times real time)\n",
                 runs, sum.frames, sum.playS * 1000, sum.playS * 1e6 / sum.frames, gameS / sum.playS,
                 sum.cpuS * 1e6 / sum.frames, sum.bootS * 1000 / runs, gameS / (sum.playS + sum.bootS));
}

// The templates are the same files for every run: read and parsed once here, before the runs
// are forked, they cost no run its frames (a run still instantiates every view itself).
void PreloadTemplates(const Options& o) {
    for (const std::string& flag : o.gameFlags)
        if (flag.rfind("--data=", 0) == 0) return;  // another data folder: each run reads its own
    for (const std::string& name : eng::ui::Templates::List()) eng::ui::Templates::Get(name);
    // The sprites too (their pictures are drawn only when a run draws): a run would otherwise
    // resolve every recipe it shows again.
    for (const std::string& name : eng::Art::Names()) eng::Art::GetSprite(name);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(separator, at);
        if (end == std::string::npos) end = text.size();
        if (end > at) parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

bool ParseRange(const std::string& text, int& first, int& last) {
    if (std::sscanf(text.c_str(), "%d-%d", &first, &last) == 2) return first > 0 && last >= first;
    if (std::sscanf(text.c_str(), "%d", &first) == 1) {
        last = first;
        return first > 0;
    }
    return false;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: simulate --level N|A-B [--player fixed|random|greedy] [--seed S] [--runs K] "
                 "[--seeds S1,S2] [--accept-offers|--decline-offers] [--aims \"X,Y;X,Y\"] [--jobs J] "
                 "[--check] [--timing] [--table FILE] [--turn-frames F] [--start-frames F] [--level-frames F] [--pictures DIR] "
                 "[--boosters] [--print-aims] [--fails K] [--record DIR]\n"
                 "       simulate --replay FILE [game flags]\n");
    return 2;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    int seed = 1, runs = 1;
    std::string seeds;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], value;
        if (a.rfind("--", 0) != 0) return false;
        a = a.substr(2);
        const size_t eq = a.find('=');
        const bool hasValue = eq != std::string::npos;
        if (hasValue) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
        }
        auto take = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        if (a == "level") {
            if (!take() || !ParseRange(value, o.firstLevel, o.lastLevel)) return false;
        } else if (a == "seed") {
            if (!take()) return false;
            seed = std::atoi(value.c_str());
        } else if (a == "runs") {
            if (!take() || (runs = std::atoi(value.c_str())) < 1) return false;
        } else if (a == "seeds") {
            if (!take()) return false;
            seeds = value;
        } else if (a == "player") {
            if (!take() || (value != "fixed" && value != "random" && value != "greedy")) return false;
            o.player = value;
        } else if (a == "accept-offers") {
            o.acceptOffers = true;
        } else if (a == "decline-offers") {
            o.acceptOffers = false;
        } else if (a == "aims") {
            if (!take()) return false;
            for (const std::string& point : Split(value, ';')) {
                float x, y;
                if (std::sscanf(point.c_str(), "%f,%f", &x, &y) != 2) return false;
                o.aims.push_back({x, y});
            }
        } else if (a == "jobs") {
            if (!take() || (o.jobs = std::atoi(value.c_str())) < 1) return false;
        } else if (a == "check") {
            o.check = true;
        } else if (a == "timing") {
            o.timing = true;
        } else if (a == "boosters") {
            o.boosters = true;
        } else if (a == "print-aims") {
            o.printAims = true;
        } else if (a == "fails") {
            if (!take() || (o.fails = std::atoi(value.c_str())) < 0) return false;
        } else if (a == "pictures") {
            if (!take()) return false;
            o.pictures = value;
        } else if (a == "record") {
            if (!take()) return false;
            o.record = value;
        } else if (a == "replay") {
            if (!take()) return false;
            o.replay = value;
        } else if (a == "table") {
            if (!take()) return false;
            o.table = value;
        } else if (a == "turn-frames") {
            if (!take() || (o.turnFrames = std::atoi(value.c_str())) < 1) return false;
        } else if (a == "start-frames") {
            if (!take() || (o.startFrames = std::atoi(value.c_str())) < 1) return false;
        } else if (a == "level-frames") {
            if (!take() || (o.levelFrames = std::atoi(value.c_str())) < 1) return false;
        } else if (hasValue) {
            o.gameFlags.push_back("--" + a + "=" + value);  // a game setting
        } else {
            return false;
        }
    }
    if (!seeds.empty()) {
        o.seeds.clear();
        for (const std::string& seed : Split(seeds, ',')) o.seeds.push_back(std::atoi(seed.c_str()));
    } else {
        o.seeds.clear();
        for (int k = 0; k < runs; ++k) o.seeds.push_back(seed + k);
    }
    // The fixed player's default list: a fan across the upper screen.
    if (o.player == "fixed" && o.aims.empty())
        for (float x : {120.f, 600.f, 240.f, 480.f, 360.f, 60.f, 660.f}) o.aims.push_back({x, 900.f});
    return true;
}

// The difficulty table: win rate and averages per level.
bool WriteTable(const std::string& file, const Options& o, const std::vector<std::string>& lines) {
    std::ofstream out(file);
    if (!out) return false;
    out << "# Level difficulty\n\nWritten by `build/simulate --level " << o.firstLevel << "-" << o.lastLevel
        << " --runs " << o.seeds.size() << " --player " << o.player << " --table FILE` ("
        << (o.acceptOffers ? "offers accepted" : "offers declined") << ").\n\n"
        << "| Level | Runs | Won | Win rate | Shots | Moves left | Stars | Revives |\n"
        << "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
        int runs = 0, won = 0;
        double shots = 0, moves = 0, stars = 0, revives = 0;
        for (const std::string& l : lines) {
            if (std::atoi(Field(l, "level").c_str()) != level) continue;
            ++runs;
            if (Field(l, "result") == "win") ++won;
            shots += std::atof(Field(l, "shots").c_str());
            moves += std::atof(Field(l, "moves_left").c_str());
            stars += std::atof(Field(l, "stars").c_str());
            revives += std::atof(Field(l, "revives").c_str());
        }
        if (runs == 0) continue;
        char row[256];
        std::snprintf(row, sizeof row, "| %d | %d | %d | %.0f%% | %.1f | %.1f | %.2f | %.2f |\n", level, runs, won,
                      100.0 * won / runs, shots / runs, moves / runs, stars / runs, revives / runs);
        out << row;
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Runs build and drop whole screens many times a second: keep freed memory in the process
    // instead of handing it back and faulting it in again (a sixth of a run's time otherwise).
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    Options o;
    if (!ParseOptions(argc, argv, o)) return Usage();
    // A replay plays the record's level on its seed.
    if (!o.replay.empty()) {
        const std::optional<ShootRecorder> record = ShootRecorder::FromFile(o.replay);
        if (!record) {
            std::fprintf(stderr, "simulate: %s is no shot record\n", o.replay.c_str());
            return 2;
        }
        o.firstLevel = o.lastLevel = record->Level;
        o.seeds = {record->Seed};
    }
    PreloadTemplates(o);

    std::vector<Job> jobs;
    for (int level = o.firstLevel; level <= o.lastLevel; ++level)
        for (int seed : o.seeds) {
            Job job;
            job.level = level;
            job.seed = seed;
            jobs.push_back(job);
        }
    std::vector<std::string> lines(jobs.size());
    size_t started = 0, printed = 0;
    std::vector<size_t> running;
    while (printed < jobs.size()) {
        while (running.size() < static_cast<size_t>(o.jobs) && started < jobs.size()) {
            Start(jobs[started], o);
            running.push_back(started++);
        }
        // Lines come out in run order: collect the oldest running job first.
        const size_t next = running.front();
        running.erase(running.begin());
        lines[next] = Collect(jobs[next], o);
        std::printf("%s\n", lines[next].c_str());
        std::fflush(stdout);
        ++printed;
    }

    if (o.timing) PrintTimingTotal(jobs);
    if (!o.table.empty() && !WriteTable(o.table, o, lines)) {
        std::fprintf(stderr, "simulate: cannot write %s\n", o.table.c_str());
        return 1;
    }
    const int replayed = o.replay.empty() ? 0 : CompareTraces(o.replay);
    if (!o.check) return replayed;
    int failures = replayed;
    std::map<int, bool> won;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const std::string& l = lines[i];
        const std::string result = Field(l, "result");
        if (result == "win") won[jobs[i].level] = true;
        std::string why;
        if (result != "win" && result != "lose") why = "no result (" + result + " " + Field(l, "wait") + ")";
        else if (Field(l, "errors") != "0") why = "error lines, the first: " + Field(l, "first_error");
        else if (Field(l, "lock_count") != "0" || Field(l, "fall_count") != "0") why = "lock or fall count left over";
        if (!why.empty()) {
            std::fprintf(stderr, "simulate: level %d seed %d: %s\n", jobs[i].level, jobs[i].seed, why.c_str());
            ++failures;
        }
    }
    for (int level = o.firstLevel; level <= o.lastLevel; ++level)
        if (!won[level]) {
            std::fprintf(stderr, "simulate: level %d was won on none of its seeds\n", level);
            ++failures;
        }
    if (o.boosters)
        for (MatchPropKind kind : kBoosterKinds) {
            int fired = 0;
            for (const std::string& l : lines) fired += std::atoi(Field(l, ToString(kind)).c_str());
            if (fired == 0) {
                std::fprintf(stderr, "simulate: no run fired the %s booster\n", ToString(kind));
                ++failures;
            }
        }
    if (o.firstLevel == 1 && !jobs.empty() && Field(lines[0], "result") != "win") {
        std::fprintf(stderr, "simulate: level 1 was not won on its first seed\n");
        ++failures;
    }
    return failures ? 1 : 0;
}
