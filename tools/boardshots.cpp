// Renders a landing match on a real board, to look at the pop and the fall, the four in-level
// boosters and the special bubbles:
//   build/boardshots OUTPUT_FOLDER   -> pop_burst.png (a red shot has just popped the red neck:
//                                       bursts and score labels), bubbles_falling.png (the
//                                       cluster it held tumbling down half a second later),
//                                       booster_KIND_aim.png (the booster in the shooter, aimed,
//                                       its preview on the board) and booster_KIND_blast.png
//                                       (its effect a moment after it was fired), KIND one of
//                                       bomb, same, horizon, rocket; items_board.png (bubble bombs,
//                                       horizon and pure bubbles among the colours) and
//                                       bomb_chain.png (their bomb chain going off, wave by wave),
//                                       special_bubbles.png (every family of the special
//                                       bubbles as the level editor shows them, placeholders
//                                       included), special_changes.png (random-colour bubbles
//                                       in the middle of their change, a clone just copied, a
//                                       half turned, an egg breaking),
//                                       power_items.png (rocket plus, lightning booster,
//                                       fireflies on every colour and coloured lightning on a
//                                       board in play), power_items_flight.png (the same board
//                                       a moment after they went off: rockets and fireflies on
//                                       their way)
//                                       obstacles.png (gold and steel chains on all three axes
//                                       with their locks, the key, ice and iron in both stages,
//                                       the tribuli open and closed, stone and rock) and
//                                       obstacle_changes.png (the key flying to its lock, a
//                                       steel chain breaking, ice cracking, a stone blasted)
//                                       their way), bottle_items_editor.png (the bottles,
//                                       direction bubbles, pockets with their editor flags and
//                                       move items), bottle_items.png (the same in play) and
//                                       bottle_items_flight.png (a magic bottle's projectiles
//                                       and a direction bubble's line on their way),
//                                       wonders.png (magic lamps open and shut, a black hole, a
//                                       bead and a wheel among the colours) and
//                                       wonders_moving.png (the wheel half way round, a shot
//                                       shrinking into the hole, the bead's projectiles flying)
//                                       walls.png (the 29 rebound walls and the 3 slates in
//                                       play) and rotate_turning.png (a Rotate level caught in
//                                       the middle of its turn after a shot's impulse)
//                                       and a direction bubble's line on their way)
//                                       ghost_walk.png (a Ghost level's alien on its way up a
//                                       channel, the bottom line below), ghost_items.png (the
//                                       alien at rest, big webs drawn toward their neighbours,
//                                       lava), ghost_effects.png (a lava drop falling, a web's
//                                       threads snapping), ghost_flight.png (the alien flying
//                                       to the exit),
//                                       goal_objects.png (the four parrots, the rabbit free and
//                                       caged, diamond, lightning, gold and dragons) and
//                                       goal_objects_changes.png (a dragon's second stage, the
//                                       caged rabbit and the diamond collected)
// Runs headless through the real match, items, effects and camera; the player data lives in a
// temporary store, never the player's own.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "board/BoardTemplates.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/SceneRoots.h"
#include "core/ProcessCtrl.h"
#include "core/ScreenAdapter.h"
#include "items/AntennaItem.h"
#include "items/AlienItem.h"
#include "items/ChainItem.h"
#include "items/GoalObjectItems.h"
#include "items/HitCountItem.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "match/ShootManager.h"
#include "tools/BoosterAim.h"
#include "tools/PictureTool.h"

namespace {

// Letters as the level files' colours: R Y B G P K(pink) C, '.' empty; X a bubble bomb, H a
// horizon bubble, O a pure bubble.
LevelData LevelOf(const std::vector<std::string>& rows) {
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
            const char ch = c < static_cast<int>(rows[r].size()) ? rows[r][c] : '.';
            size_t k = letters.find(ch);
            if (k != std::string::npos && k > 0) cell.I.push_back(static_cast<ItemType>(k));
            if (ch == 'X') cell.I.push_back(ItemType::BubbleBomb);
            if (ch == 'H') cell.I.push_back(ItemType::BubbbleHorizon);
            if (ch == 'O') cell.I.push_back(ItemType::PureBubble);
            g.Cells.push_back(cell);
        }
    level.Grid = g;
    return level;
}

// A band hangs from the top; below it a neck of red bubbles holds a cluster of every colour.
LevelData ShowcaseLevel() {
    return LevelOf({
        "YYBBGGPPK", "YBBGGPPK", "CCKKRRYYB", "CKKR.YYB", "....R....", "...RR...", "...GRB...",
        "..GBPYC.", "..KKYGCP.", "...PBB..", "....C....",
    });
}

// The board's power items and pure bubbles among the colours: a chain of five bubble bombs down
// the left (waves 0, 1, 1, 2, 3 from the top one), two horizon bubbles and pure bubbles.
LevelData ItemsLevel() {
    return LevelOf({
        "YYBBGGPPK", "YXXBBHPK", "CXKKRRYYB", "CXOOYYHB", "..XOORB..", "..RRGOC.", "...PBB...",
    });
}

// Every family of the special bubbles, row by row: the random placeholders, the random-colour
// bubbles, half bubbles, chameleons, gems with a clone, easter eggs, and plain bubbles with
// clones below. Painted as the level editor paints, so that the placeholders stay.
const std::vector<std::vector<ItemType>>& SpecialRows() {
    using T = ItemType;
    static const std::vector<std::vector<ItemType>> rows = {
        {T::BubbleRandom, T::BubbleRandom1, T::BubbleRandom2, T::BubbleRandom3, T::BubbleRandom4, T::BubbleRandom5,
         T::BubbleRandom6, T::BubbleRandom7, T::BubbleRandom},
        {T::BubbleRandomRed, T::BubbleRandomYellow, T::BubbleRandomBlue, T::BubbleRandomGreen, T::BubbleRandomPurple,
         T::BubbleRandomPink, T::BubbleRandomCyan, T::BubbleRandomColor},
        {T::BubbleHalfRedYellow, T::BubbleHalfBlueGreen, T::BubbleHalfPurplePink, T::BubbleHalfCyanRed,
         T::BubbleHalfYellowBlue, T::BubbleHalfGreenPurple, T::BubbleHalfPinkCyan, T::BubbleHalfRedBlue,
         T::BubbleHalfRandom},
        {T::ChameleonRed, T::ChameleonYellow, T::ChameleonBlue, T::ChameleonGreen, T::ChameleonPurple,
         T::ChameleonPink, T::ChameleonCyan, T::Chameleon},
        {T::GemRed, T::GemYellow, T::GemBlue, T::GemGreen, T::GemPurple, T::GemPink, T::GemCyan, T::GemRandom,
         T::BubbleClone},
        {T::EasterEggRed, T::EasterEggYellow, T::EasterEggBlue, T::EasterEggGreen, T::EasterEggPurple,
         T::EasterEggPink, T::EasterEggCyan, T::EasterEggRandom},
        {T::BubbleClone, T::BubbleRed, T::BubbleRed, T::BubbleYellow, T::BubbleBlue, T::BubbleGreen, T::BubbleClone,
         T::BubblePurple, T::BubbleCyan},
    };
    return rows;
}

// A board in play with the power items of the rocket and lightning families: the rocket plus
// and the lightning booster in the band, fireflies on a bubble of every colour, two coloured
// lightnings. Letters as in ShowcaseLevel; '*' a rocket plus, '+' a lightning booster.
LevelData PowerLevel() {
    const std::vector<std::string> rows = {
        "RRYYBBGGK", "RYYBBGGK", "CC*KKPP+C", "CKKRRPPC", "YYBBGGRRY", "YBBGGRRY", "PPCCKKYYB", "PCCKKYYB",
    };
    LevelData level = ShowcaseLevel();
    GridData& g = *level.Grid;
    g.H = static_cast<int>(rows.size());
    g.Cells.clear();
    const std::string letters = ".RYBGPKC";
    for (int r = 0; r < g.H; ++r)
        for (int c = 0; c < RowCellCount(g.W, r, g.Parity); ++c) {
            CellData cell;
            const char ch = c < static_cast<int>(rows[r].size()) ? rows[r][c] : '.';
            if (ch == '*') cell.I.push_back(ItemType::RocketPlus);
            else if (ch == '+') cell.I.push_back(ItemType::LightingPlus);
            else if (size_t k = letters.find(ch); k != std::string::npos && k > 0) cell.I.push_back(static_cast<ItemType>(k));
            g.Cells.push_back(cell);
        }
    // Fireflies on one bubble of each colour, coloured lightning on two more.
    auto sub = [&](int c, int r, ItemType kind) {
        int k = 0;
        for (int i = 0; i < r; ++i) k += RowCellCount(g.W, i, g.Parity);
        g.Cells[static_cast<size_t>(k + c)].I.push_back(kind);
    };
    for (auto [c, r] : std::vector<std::pair<int, int>>{{0, 1}, {2, 1}, {4, 1}, {1, 3}, {5, 2}, {3, 5}, {6, 6}})
        sub(c, r, ItemType::Lighting);
    sub(7, 4, ItemType::LightingColor);
    sub(2, 6, ItemType::LightingColor);
    level.Config = {{0, {{ItemType::BubbleRed, 1}, {ItemType::BubbleBlue, 1}, {ItemType::BubbleGreen, 1}}}};
    return level;
}

// Chains, keys and the obstacles on a band of bubbles they hang from: a gold lock at (3, 1) with
// horizontal links and links down both slants, a steel lock at (7, 1) likewise; the obstacles in
// row 4, a key in row 5. Built as a level, so the match links the chains.
LevelData ObstacleLevel() {
    using T = ItemType;
    LevelData level = ShowcaseLevel();
    GridData& g = *level.Grid;
    g.H = 6;
    g.Cells.assign(static_cast<size_t>(GridCellCount(g.W, g.H, g.Parity)), CellData{});
    const T band[] = {T::BubbleYellow, T::BubbleBlue, T::BubbleGreen, T::BubblePurple, T::BubbleRed, T::BubblePink,
                      T::BubbleCyan};
    auto cell = [&](int c, int r) -> CellData& {
        size_t at = 0;
        for (int row = 0; row < r; ++row) at += static_cast<size_t>(RowCellCount(g.W, row, g.Parity));
        return g.Cells[at + static_cast<size_t>(c)];
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < RowCellCount(g.W, r, g.Parity); ++c) cell(c, r).I = {band[(c + 2 * r) % 7]};
    auto chain = [&](int c, int r, T kind) { cell(c, r).I.push_back(kind); };
    chain(1, 1, T::Chain);
    chain(2, 1, T::Chain);
    chain(3, 1, T::ChainLock);
    chain(4, 1, T::Chain);
    chain(4, 2, T::ChainLTRD);
    chain(4, 3, T::ChainLTRD);
    chain(3, 2, T::ChainLDRT);
    chain(2, 3, T::ChainLDRT);
    chain(6, 1, T::ChainNormal);
    chain(7, 1, T::ChainLockNormal);
    chain(8, 2, T::ChainNormalLTRD);
    chain(7, 2, T::ChainNormalLDRT);
    chain(6, 3, T::ChainNormalLDRT);
    const T obstacles[] = {T::IceBubble2, T::IceBubble1, T::IronBall, T::IronBall, T::IronTribulus,
                           T::WoodenTribulusOpen, T::WoodenTribulusClose, T::StoneItem, T::Rock};
    for (int c = 0; c < 9; ++c) cell(c, 4).I = {obstacles[c]};
    cell(1, 5).I = {T::BubbleRed};
    cell(2, 5).I = {T::ChainKey};
    cell(3, 5).I = {T::BubbleBlue};
    return level;
}

// The kinds of the bottle picture over a board of colours (None: the colour stays): the three
// bottles, the six direction bubbles, the eight pockets and the two move items.
const std::vector<std::vector<ItemType>>& BottleRows() {
    using T = ItemType;
    static const std::vector<std::vector<ItemType>> rows = {
        {T::MagicBottle, T::None, T::None, T::PaintBottle, T::None, T::None, T::BubbleBottle},
        {T::None, T::BubbleDirLeft, T::BubbleDirLeftUp, T::BubbleDirRightUp, T::BubbleDirRight, T::BubbleDirRightDown,
         T::BubbleDirLeftDown},
        {},
        {T::Pocket, T::PocketBomb, T::PocketHorizon, T::PocketMagicBottle, T::PocketPaintBottle, T::PocketLightingPlus,
         T::PocketRocketPlus, T::PocketDir},
        {},
        {T::None, T::None, T::AddMove, T::None, T::None, T::SubMove},
    };
    return rows;
}

// The colours with the kinds of BottleRows in their cells, or with those cells left empty for
// the editor to paint.
LevelData BottleLevel(bool withKinds) {
    LevelData level = LevelOf({"GGYYBBGGK", "GGBBGGPK", "CCKKRRYYB", "CKKRRYYB", "YYBBGGRRY", "YBBGGRRY", "PPCCKKYYB"});
    level.Config = {{0, {{ItemType::BubbleRed, 1}, {ItemType::BubbleBlue, 1}, {ItemType::BubbleGreen, 1}}}};
    GridData& g = *level.Grid;
    size_t k = 0;
    for (int r = 0; r < g.H; ++r)
        for (int c = 0; c < RowCellCount(g.W, r, g.Parity); ++c, ++k) {
            const auto& row = BottleRows()[static_cast<size_t>(std::min(r, static_cast<int>(BottleRows().size()) - 1))];
            const ItemType kind = r < static_cast<int>(BottleRows().size()) && c < static_cast<int>(row.size())
                                      ? row[static_cast<size_t>(c)]
                                      : ItemType::None;
            if (kind == ItemType::None) continue;
            g.Cells[k].I.clear();
            if (withKinds) g.Cells[k].I.push_back(kind);
        }
    return level;
}

// Each of the covers and creatures on a row of bubbles of every colour.
const ItemType kCritters[] = {ItemType::Grove,        ItemType::Rope,    ItemType::Mud,    ItemType::PiranhaOpen,
                              ItemType::PiranhaClose, ItemType::LadyBug, ItemType::Spider, ItemType::Monkey};

LevelData CrittersLevel() {
    LevelData level = ShowcaseLevel();
    GridData& g = *level.Grid;
    g.H = static_cast<int>(std::size(kCritters));
    g.Cells.clear();
    int k = 0;
    for (int r = 0; r < g.H; ++r)
        for (int c = 0; c < RowCellCount(g.W, r, g.Parity); ++c, ++k) {
            CellData cell;
            cell.I.push_back(static_cast<ItemType>(1 + (k % 7)));
            cell.I.push_back(kCritters[r]);
            g.Cells.push_back(cell);
        }
    level.Config = {{0, {{ItemType::BubbleRed, 1}, {ItemType::BubbleBlue, 1}, {ItemType::BubbleGreen, 1}}}};
    return level;
}

// The magic lamps (open, shut), a black hole and a bead at the bottom with room below, and a
// wheel with six bubbles round it.
LevelData WondersLevel() {
    LevelData level = LevelOf({"YYBBGGPPK", "YBBGGPPK", "CCKKRRYYB", "CKKRRYYB", "YYBBGGRRC", "YBBGGRRC", "", ""});
    GridData& g = *level.Grid;
    auto cell = [&](int c, int r) -> CellData& {
        int k = 0;
        for (int rr = 0; rr < r; ++rr) k += RowCellCount(g.W, rr, g.Parity);
        return g.Cells[static_cast<size_t>(k + c)];
    };
    cell(2, 1).I = {ItemType::MagicLamp};
    cell(5, 1).I = {ItemType::MagicLampClose};
    cell(6, 3).I = {ItemType::Wheel};
    cell(4, 5).I = {ItemType::BlackHole};
    cell(1, 5).I = {ItemType::Bead};
    return level;
}

// A Ghost level: a channel down the middle for the alien, big webs and lava among the colours.
LevelData GhostShowLevel() {
    LevelData level = LevelOf({"YYBBGGPPK", "YBBGGPPK", "CCKKRRYYB", "CKKR.YYB", "RRYY.BBGG", "GGYY.BBR", "PPKK.CCRR", "",
                               "", ""});
    level.CollectType = CollectType::Alien;
    level.Config = {{0, {{ItemType::BubbleRed, 1}, {ItemType::BubbleBlue, 1}, {ItemType::BubbleGreen, 1}}}};
    GridData& g = *level.Grid;
    auto at = [&g](int c, int r) -> std::vector<ItemType>& {
        int k = 0;
        for (int row = 0; row < r; ++row) k += RowCellCount(g.W, row, g.Parity);
        return g.Cells[static_cast<size_t>(k + c)].I;
    };
    at(7, 4) = {ItemType::Lava};
    at(1, 1) = {ItemType::Lava};
    for (auto [c, r] : {std::pair{2, 4}, std::pair{6, 2}, std::pair{2, 6}}) at(c, r).push_back(ItemType::BigWeb);
    return level;
}

// The goal objects at rest: the four parrots on their footprints, a rabbit free and caged, the
// diamond, the collectable lightning, the gold coin and two dragons, among bands of colours.
LevelData GoalObjectsLevel() {
    using T = ItemType;
    LevelData level = ShowcaseLevel();
    GridData& g = *level.Grid;
    g.H = 8;
    g.Cells.assign(static_cast<size_t>(GridCellCount(g.W, g.H, g.Parity)), CellData{});
    auto cell = [&](int c, int r) -> CellData& {
        size_t at = 0;
        for (int row = 0; row < r; ++row) at += static_cast<size_t>(RowCellCount(g.W, row, g.Parity));
        return g.Cells[at + static_cast<size_t>(c)];
    };
    const T band[] = {T::BubbleYellow, T::BubbleBlue, T::BubbleGreen, T::BubblePurple, T::BubbleRed, T::BubblePink,
                      T::BubbleCyan};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < RowCellCount(g.W, r, g.Parity); ++c) cell(c, r).I = {band[(c + 3 * r) % 7]};
    // The footprints' cells stay empty: each parrot is stored in its anchor.
    for (auto [c, r] : {std::pair{2, 2}, {3, 2}, {6, 2}}) cell(c, r).I.clear();
    cell(2, 3).I = {T::ParrotCircle};
    cell(6, 2).I = {T::ParrotDiamond};
    cell(0, 5).I = {T::ParrotTriangle};
    cell(8, 4).I = {T::ParrotCell};
    for (auto [c, r] : {std::pair{0, 3}, {4, 3}, {7, 3}, {0, 4}, {1, 4}, {4, 4}, {5, 4}, {7, 4}}) cell(c, r).I = {band[(c + r) % 7]};
    cell(3, 5).I = {T::Role};
    cell(4, 5).I = {T::RoleCaged};
    cell(5, 5).I = {T::Diamond};
    cell(6, 5).I = {T::CollectLighting};
    cell(7, 5).I = {T::Gold};
    cell(2, 6).I = {T::Dragon};
    cell(5, 6).I = {T::Dragon};
    level.CollectType = CollectType::Antenna;
    return level;
}

}  // namespace

// A level of kinds, row by row (None empty), 11 wide.
LevelData KindsLevel(const std::vector<std::vector<ItemType>>& rows, CollectType goal) {
    LevelData level = LevelOf(std::vector<std::string>(rows.size()));
    level.CollectType = goal;
    level.Config[0] = {0, {{ItemType::BubbleRed, 1}, {ItemType::BubbleBlue, 1}, {ItemType::BubbleYellow, 1}}};
    GridData& g = *level.Grid;
    g.W = 11;
    g.Cells.clear();
    for (int r = 0; r < g.H; ++r)
        for (int c = 0; c < RowCellCount(g.W, r, g.Parity); ++c) {
            CellData cell;
            if (c < static_cast<int>(rows[r].size()) && rows[r][c] != ItemType::None) cell.I.push_back(rows[r][c]);
            g.Cells.push_back(cell);
        }
    return level;
}

// Every rebound wall, hanging among bubbles, a row of quads reaching over to each other, and the
// three slates.
LevelData WallsLevel() {
    using T = ItemType;
    const T R = T::BubbleRed, Y = T::BubbleYellow, B = T::BubbleBlue, N = T::None;
    return KindsLevel({{R, Y, B, R, Y, B, R, Y, B, R, Y},
                       {T::ReboundHexagon, T::ReboundPentagonLT, T::ReboundPentagonRT, T::ReboundPentagonLD,
                        T::ReboundPentagonRD, T::ReboundRectangleLTRD, T::ReboundRectangleLDRT, T::ReboundRectangleLR,
                        T::ReboundHexagonL, T::ReboundHexagonR},
                       {T::ReboundDiamond0, T::ReboundDiamond30, T::ReboundDiamond60, T::ReboundDiamond90,
                        T::ReboundDiamond120, T::ReboundDiamond150, T::ReboundDiamond180, T::ReboundDiamond210,
                        T::ReboundDiamond240, T::ReboundDiamond270, T::ReboundDiamond300},
                       {T::ReboundDiamond330, T::ReboundHexagonLT, T::ReboundHexagonRT, T::ReboundHexagonRD,
                        T::ReboundHexagonLD, T::ReboundQuadLDRT, T::ReboundQuadLTRD, Y, B, R},
                       {Y, B, T::ReboundQuadLR, T::ReboundQuadLR, T::ReboundQuadLR, R, Y, B, R, Y, B},
                       {N, R, Y, B, N, Y, N, R, Y, B},
                       {N, T::Slate, N, N, T::Slate1, N, Y, T::Slate2, N, N, N},
                       {N, N, N, N, N, N, N, N, N, N},
                       {}},
                      CollectType::Bubble);
}

// A Rotate board: a disc of bubbles about the hub, two walls and a slate turning with it.
LevelData RotateLevel() {
    using T = ItemType;
    std::vector<std::vector<ItemType>> rows(12);
    const ItemType colours[] = {T::BubbleRed, T::BubbleYellow, T::BubbleBlue, T::BubbleGreen};
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < RowCellCount(11, r, true); ++c) {
            const float x = static_cast<float>(c) + (r % 2 ? 0.5f : 0.0f) - 5.0f, y = (static_cast<float>(r) - 6.0f) * 0.866f;
            const float d = std::sqrt(x * x + y * y);
            ItemType k = T::None;
            if (d < 0.1f) k = T::Antenna;
            else if (d < 4.2f) k = colours[(c / 2 + r / 2) % 4];
            rows[r].push_back(k);
        }
    rows[4][2] = T::ReboundHexagon;
    rows[4][8] = T::ReboundDiamond0;
    rows[9][4] = T::Slate;
    rows[9][3] = rows[9][5] = T::None;
    return KindsLevel(rows, CollectType::Antenna);
}

int main(int argc, char** argv) {
    PictureTool tool("boardshots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::App& app = eng::App::Get();
    PictureTool::BootGame(false);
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

    // The board's items idle, then their bomb chain set off from its top: the first waves have
    // gone off, the last bombs swell on their fuses.
    match.ClearMatch(false);
    match.CreateMatch(ItemsLevel(), {});
    PlayWithoutStartSequence();
    match.ShowShooter(true);
    app.StepFrames(40);
    tool.Save("items_board.png");
    Item* top = match.Grid() ? match.Grid()->GetCell(1, 1)->GetItem() : nullptr;
    if (!top || top->GetItemType() != ItemType::BubbleBomb) {
        std::fprintf(stderr, "boardshots: the bomb chain is missing\n");
        return 1;
    }
    top->GetCell()->Blast();
    app.StepFrames(8);
    tool.Save("bomb_chain.png");
    app.StepFrames(120);

    // Each booster on a fresh copy of the board: loaded and aimed, then fired.
    struct Booster {
        MatchPropKind kind;
        const char* name;
        int blastFrames;  // after the landing (the rocket: after the fire)
    } boosters[] = {
        {MatchPropKind::Bomb, "bomb", 6},
        {MatchPropKind::Same, "same", 6},
        {MatchPropKind::Horizon, "horizon", 6},
        {MatchPropKind::Rocket, "rocket", 4},
    };
    ShootManager& shooterMgr = ShootManager::Instance();
    for (const Booster& b : boosters) {
        match.ClearMatch(false);
        match.CreateMatch(ShowcaseLevel(), {});
        PlayWithoutStartSequence();
        match.ShowShooter(true);
        for (int i = 0; i < 120 && shooterMgr.IsQueueBusy(); ++i) app.StepFrames(1);
        shooterMgr.UseProp(b.kind, false, false);
        app.StepFrames(20);
        // Aimed where the booster reaches the most (as the simulated player aims).
        const eng::Vec2 launch = shooter->position().xy() + eng::Vec2{0, ShootManager::kLaunchOffset};
        eng::Vec2 aim{};
        int best = -1;
        for (int degrees = -70; degrees <= 70; degrees += 2) {
            const float r = static_cast<float>(degrees) * eng::kDeg2Rad;
            const eng::Vec2 p = launch + eng::Vec2{-std::sin(r), std::cos(r)} * 5;
            if (!shooterMgr._checkAnimTarget(p)) continue;
            const int reach = boosteraim::Reach(b.kind, shooterMgr.GetShotTarget());
            if (reach > best) best = reach, aim = p;
        }
        if (best <= 0) {
            std::fprintf(stderr, "boardshots: no aim for the %s\n", b.name);
            return 1;
        }
        shooterMgr.AimAt(aim);
        app.StepFrames(2);
        tool.Save(std::string("booster_") + b.name + "_aim.png");
        shooterMgr._checkAnimTarget(aim);
        shooterMgr.HideAim();
        shooterMgr._fire();
        // The flight lands, then the effect plays for a few frames.
        int frames = 0;
        while (b.kind != MatchPropKind::Rocket && shooterMgr.LoadedPropItem() && frames++ < 200) app.StepFrames(1);
        app.StepFrames(b.blastFrames);
        tool.Save(std::string("booster_") + b.name + "_blast.png");
        app.StepFrames(90);
    }
    match.ClearMatch(false);
    // The last booster's score labels fade first.
    app.StepFrames(70);

    // The special bubbles as the editor shows them: placeholders stay, colours as they start.
    LevelData specials = ShowcaseLevel();
    for (CellData& cell : specials.Grid->Cells) cell.I.clear();
    specials.Grid->H = static_cast<int>(SpecialRows().size());
    specials.Grid->Cells.resize(static_cast<size_t>(GridCellCount(specials.Grid->W, specials.Grid->H, true)));
    specials.Config = {{0, {{ItemType::BubbleRed, 1}, {ItemType::BubbleBlue, 1}, {ItemType::BubbleGreen, 1}}}};
    match.CreateMatch(specials, {});
    BoardCamera::Instance()._layoutScroll(true, true);
    match.SetState(MatchState::Play);
    app.StepFrames(10);
    match.EnterEditor();
    grid = match.Grid();
    for (int r = 0; grid && r < static_cast<int>(SpecialRows().size()); ++r)
        for (int c = 0; c < static_cast<int>(SpecialRows()[r].size()); ++c)
            ItemMgr::CreateItemInCell(SpecialRows()[r][c], grid->GetCell(c, r));
    app.StepFrames(2);
    tool.Save("special_bubbles.png");
    // Random-colour bubbles half way through their change (their icons turned), and the clone
    // at the left of the bottom row copying the red pair popped beside it.
    for (int c = 0; grid && c < grid->RowLength(1); ++c)
        if (auto* hook = dynamic_cast<ITurnStepItem*>(grid->GetCell(c, 1)->GetItem())) hook->OnTurnStep();
    if (BubbleCell* clone = grid ? grid->GetCell(0, 6) : nullptr) clone->OnNearMatch(BubbleColor::Red);
    // The red and yellow half hit with red turns yellow; the blue egg touched by a blue shot
    // breaks a frame later.
    if (Item* half = grid ? grid->GetCell(0, 2)->GetItem() : nullptr) half->OnHit(BubbleColor::Red);
    Item* blue = ItemMgr::CreateItemInCell(ItemType::BubbleBlue, nullptr);
    if (Item* egg = grid ? grid->GetCell(2, 5)->GetItem() : nullptr) egg->OnNeighbourAttached(blue);
    app.StepFrames(1);
    ItemPool::Recycle(blue);
    app.StepFrames(2);
    tool.Save("special_changes.png");

    // The rocket and lightning families in play, then a moment after they went off: the
    // lightning booster and a firefly's bubble first, the rocket plus a little later, so that
    // rockets and fireflies are on their way together.
    match.ClearMatch(false);
    app.StepFrames(70);
    match.CreateMatch(PowerLevel(), {});
    PlayWithoutStartSequence();
    BoardCamera::Instance()._layoutScroll(true, true);
    app.StepFrames(10);
    tool.Save("power_items.png");
    grid = match.Grid();
    if (grid) {
        grid->GetCell(7, 2)->Blast();
        grid->GetCell(4, 1)->Blast();
    }
    app.StepFrames(25);
    if (grid) grid->GetCell(2, 2)->Blast();
    app.StepFrames(20);
    tool.Save("power_items_flight.png");
    app.StepFrames(180);
    match.ClearMatch(false);
    app.StepFrames(70);

    // Chains, the key and the obstacles as a level shows them; the second iron ball has taken
    // one blast.
    match.CreateMatch(ObstacleLevel(), {});
    BoardCamera::Instance()._layoutScroll(true, true);
    match.SetState(MatchState::Play);
    app.StepFrames(10);
    grid = match.Grid();
    if (!grid) return 1;
    grid->GetCell(3, 4)->Blast();
    app.StepFrames(60);
    tool.Save("obstacles.png");
    // The key flies to the gold lock, the steel lock opens its chain, the full ice cracks and the
    // stone is blasted.
    if (auto* key = dynamic_cast<ChainKeyItem*>(grid->GetCell(2, 5)->GetItem())) key->Use(nullptr);
    if (auto* lock = dynamic_cast<ChainLockItem*>(grid->GetCell(7, 1)->GetItem()->GetChainPiece())) lock->Unlock();
    if (auto* ice = dynamic_cast<HitCountItem*>(grid->GetCell(0, 4)->GetItem())) ice->Damage(1);
    grid->GetCell(7, 4)->Blast();
    app.StepFrames(8);
    tool.Save("obstacle_changes.png");

    // Bottles, direction bubbles, pockets and move items among the colours, as the editor shows
    // them (the fixed pockets with their flags), then in play a moment after a magic bottle was
    // touched by green and a direction bubble fired: projectiles and the line on their way.
    match.ClearMatch(false);
    app.StepFrames(70);
    for (bool editor : {true, false}) {
        match.CreateMatch(BottleLevel(!editor), {});
        if (editor) {
            BoardCamera::Instance()._layoutScroll(true, true);
            match.SetState(MatchState::Play);
            app.StepFrames(10);
            match.EnterEditor();
        } else {
            PlayWithoutStartSequence();
            BoardCamera::Instance()._layoutScroll(true, true);
            app.StepFrames(10);
        }
        grid = match.Grid();
        for (int r = 0; editor && grid && r < static_cast<int>(BottleRows().size()); ++r)
            for (int c = 0; c < static_cast<int>(BottleRows()[r].size()); ++c)
                if (BottleRows()[r][c] != ItemType::None) ItemMgr::CreateItemInCell(BottleRows()[r][c], grid->GetCell(c, r));
        app.StepFrames(2);
        if (editor) {
            tool.Save("bottle_items_editor.png");
            match.ClearMatch(false);
            app.StepFrames(70);
            continue;
        }
        tool.Save("bottle_items.png");
        Item* green = ItemMgr::CreateItemInCell(ItemType::BubbleGreen, nullptr);
        if (Item* magic = grid ? grid->GetCell(0, 0)->GetItem() : nullptr) magic->OnNeighbourAttached(green);
        ItemPool::Recycle(green);
        if (grid) grid->GetCell(1, 1)->Blast();
        app.StepFrames(30);
        tool.Save("bottle_items_flight.png");
        app.StepFrames(180);
    }

    // The covers and creatures at rest, then a moment after a shot's effects: a hurt octopus in
    // its jump, the insects on their hop, a rope and a grove just gone, a monkey's bubble carried.
    match.ClearMatch(false);
    app.StepFrames(70);
    match.CreateMatch(CrittersLevel(), {});
    PlayWithoutStartSequence();
    BoardCamera::Instance()._layoutScroll(true, true);
    app.StepFrames(10);
    tool.Save("critters.png");
    grid = match.Grid();
    if (grid) {
        // The grove and the rope leave first, so the octopus has two free bubbles to jump to.
        grid->GetCell(2, 0)->OnTouchedByShot(nullptr);
        grid->GetCell(6, 1)->Blast();
        grid->GetCell(4, 2)->Blast();
        app.StepFrames(12);
        for (int r = 5; r <= 6; ++r)
            for (int c = 1; c < grid->RowLength(r); c += 3)
                if (Item* main = grid->GetCell(c, r)->GetItem())
                    if (auto* hook = dynamic_cast<ITurnStepItem*>(main->GetSubItem(3))) hook->OnTurnStep();
        // Its cell busy, as under an effect: the monkey flies the bubble off the screen.
        BubbleCell* from = grid->GetCell(3, 7);
        if (Item* carried = from->GetItem()) {
            from->IsBusy = true;
            int16_t counter = 0;
            carried->Drop(counter, 0, 1);
            from->IsBusy = false;
        }
    }
    app.StepFrames(8);
    tool.Save("critters_moving.png");
    app.StepFrames(180);

    // The lamps, the black hole, the bead and the wheel at rest; then the wheel's turn a third of
    // the way round, a red shot shrinking into the hole and the bead's projectiles on their way.
    match.ClearMatch(false);
    app.StepFrames(70);
    match.CreateMatch(WondersLevel(), {});
    PlayWithoutStartSequence();
    BoardCamera::Instance()._layoutScroll(true, true);
    app.StepFrames(40);
    tool.Save("wonders.png");
    grid = match.Grid();
    if (grid) {
        if (auto* wheel = dynamic_cast<ITurnEndItem*>(grid->GetCell(6, 3)->GetItem())) wheel->OnTurnEnd();
        if (Item* red = ItemMgr::PutItem(ItemMgr::CreateItemInCell(ItemType::BubbleRed, nullptr), grid->GetCell(4, 6))) {
            red->UpdatePosition();  // where its flight would have brought it
            red->OnAttached({0.2f, 0.98f});
        }
        grid->GetCell(1, 5)->Blast();
    }
    app.StepFrames(7);
    tool.Save("wonders_moving.png");
    app.StepFrames(180);
    // The walls and slates in play (a frame on, the quads have their second look).
    match.ClearMatch(false);
    app.StepFrames(70);
    match.CreateMatch(WallsLevel(), {});
    PlayWithoutStartSequence();
    BoardCamera::Instance()._layoutScroll(true, true);
    app.StepFrames(10);
    tool.Save("walls.png");

    // A Rotate board turning: a shot's impulse beside the hub, caught a third of a second on.
    match.ClearMatch(false);
    app.StepFrames(70);
    match.CreateMatch(RotateLevel(), {});
    PlayWithoutStartSequence();
    match.ShowShooter(true);
    app.StepFrames(10);
    auto* hub = dynamic_cast<AntennaItem*>(match.RotateHub());
    if (!hub || !hub->GetCell()) {
        std::fprintf(stderr, "boardshots: the rotating board has no hub\n");
        return 1;
    }
    const eng::Vec2 at = hub->GetCell()->GetPosition();
    hub->AddSpinImpulse({at.x + 1.5f, at.y - 2.0f, 0}, {0, 1, 0});
    app.StepFrames(20);
    tool.Save("rotate_turning.png");
    app.StepFrames(240);
    // Ghost mode: the alien climbing its channel, then at rest under the webs and the lava, a
    // lava drop and a web's snapping threads, and the flight home.
    match.ClearMatch(false);
    app.StepFrames(70);
    match.CreateMatch(GhostShowLevel(), {});
    PlayWithoutStartSequence();
    app.StepFrames(40);
    tool.Save("ghost_walk.png");
    app.StepFrames(240);
    tool.Save("ghost_items.png");
    grid = match.Grid();
    if (grid) {
        if (auto* lava = dynamic_cast<ITurnStepItem*>(grid->GetCell(7, 4)->GetItem())) lava->OnTurnStep();
        grid->GetCell(3, 4)->Blast();
        grid->GetCell(1, 6)->Blast();
    }
    app.StepFrames(9);
    tool.Save("ghost_effects.png");
    app.StepFrames(120);
    if (auto* alien = dynamic_cast<AlienItem*>(match.Alien())) alien->FlyToGoal();
    app.StepFrames(12);
    tool.Save("ghost_flight.png");
    app.StepFrames(240);

    // The goal objects at rest, then a moment after a dragon's first touch (its second stage)
    // and blasts on the caged rabbit and the diamond (their clear effects).
    match.ClearMatch(false);
    app.StepFrames(70);
    match.CreateMatch(GoalObjectsLevel(), {});
    PlayWithoutStartSequence();
    BoardCamera::Instance()._layoutScroll(true, true);
    app.StepFrames(30);
    tool.Save("goal_objects.png");
    grid = match.Grid();
    if (grid) {
        if (auto* dragon = dynamic_cast<DragonItem*>(grid->GetCell(5, 6)->GetItem())) dragon->HitOnTouch(nullptr);
        grid->GetCell(4, 5)->Blast();
        grid->GetCell(5, 5)->Blast();
    }
    app.StepFrames(8);
    tool.Save("goal_objects_changes.png");
    app.StepFrames(180);
    match.ClearMatch(true);
    return tool.ExitCode();
}
