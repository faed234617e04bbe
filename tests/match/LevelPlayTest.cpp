#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/HexDir.h"
#include "board/Item.h"
#include "board/SceneRoots.h"
#include "core/ScreenAdapter.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "match/ShootManager.h"
#include "tests/support/TestEnv.h"

namespace {

// Aims in degrees from straight up (positive to the left): straight and off both walls.
const std::vector<float> kAims = {0, 20, -20, 45, -45, 10, -10, 60, -60, 5, 30, -30};

// What a scripted game of level 1 leaves behind.
struct Outcome {
    std::string board;  // one letter per cell (item type), rows separated by '/'
    int score = 0;
    int startMoves = 0;
    int moves = 0;
    int shots = 0;
    MatchState state = MatchState::Start;
    std::vector<std::string> records;
    std::string startBoard;
    size_t queued = 0;  // bubbles left in the shooter's queue
    bool won = false;
    int result = 0;  // the match's verdict: 1 won, -1 lost, 0 still playing
    int floating = 0;  // bubbles left on the board that nothing holds from the top row
};

// One letter per cell (item type), rows separated by '/'.
std::string BoardText(BubbleGrid* grid) {
    std::string text;
    for (int r = 0; grid && r < grid->RowCount(); ++r) {
        for (int c = 0; c < grid->RowLength(r); ++c) {
            const Item* item = grid->GetCell(c, r)->GetItem();
            text += item ? static_cast<char>('A' + static_cast<int>(item->GetItemType())) : '.';
        }
        text += '/';
    }
    return text;
}

// The occupied cells that no chain of occupied neighbours joins to the top row.
int FloatingBubbles(BubbleGrid* grid) {
    std::set<BubbleCell*> held;
    std::vector<BubbleCell*> open;
    for (int c = 0; c < grid->RowLength(0); ++c)
        if (BubbleCell* cell = grid->GetCell(c, 0); cell && cell->GetItem() && held.insert(cell).second) open.push_back(cell);
    while (!open.empty()) {
        BubbleCell* cell = open.back();
        open.pop_back();
        for (HexDir d : kHexDirs)
            if (BubbleCell* n = cell->GetNeighbour(d); n && n->GetItem() && held.insert(n).second) open.push_back(n);
    }
    int floating = 0;
    grid->ForEachCell([&](BubbleCell* cell) { floating += cell->GetItem() && !held.count(cell) ? 1 : 0; });
    return floating;
}

// Level 1 from its file with a fixed seed, played through the touch input: each shot presses at
// an aim point, holds a frame and lets go, then waits until the turn is over. `shots` presses
// go round the aims (all of them once by default).
Outcome PlayLevelOne(const std::vector<float>& aimsDegrees, size_t shots = 0) {
    if (shots == 0) shots = aimsDegrees.size();
    testenv::ResetEngine();
    testenv::BootProcessCtrl();
    eng::Input::Install();
    ScreenAdapter::Init();
    SceneRoots::CreateOrigin();
    eng::Settings::Set("seed", "4242");
    eng::Random::Seed(4242);
    MatchLogic& match = MatchLogic::Instance();
    ShootManager& shooter = ShootManager::Instance();
    EXPECT_TRUE(match.CreateMatchOfLevel(1, 1, {}));
    PlayWithoutStartSequence();
    const int startMoves = match.Moves();

    auto idle = [&] {
        for (int i = 0; i < 600; ++i) {
            if ((match.State() == MatchState::Play && !shooter.IsQueueBusy()) || match.State() == MatchState::End) return;
            testenv::Step(1);
        }
        ADD_FAILURE() << "the turn did not end";
    };
    auto design = [](eng::Vec2 world) { return SceneRoots::Instance().GetCamera()->WorldToDesign(world); };
    Outcome out;
    out.startMoves = startMoves;
    out.startBoard = BoardText(match.Grid());
    idle();
    for (size_t shot = 0; shot < shots; ++shot) {
        if (match.State() != MatchState::Play) break;
        const float degrees = aimsDegrees[shot % aimsDegrees.size()];
        const eng::Vec2 launch = match.Shooter()->position().xy() + eng::Vec2{0, ShootManager::kLaunchOffset};
        const float r = degrees * 3.14159265f / 180.0f;
        const eng::Vec2 aim = launch + eng::Vec2{-std::sin(r), std::cos(r)} * 4.0f;
        eng::Input::InjectPress(design(aim));
        testenv::Step(1);
        eng::Input::InjectRelease(design(aim));
        testenv::Step(1);
        ++out.shots;
        idle();
    }
    out.board = BoardText(match.Grid());
    if (match.Grid()) out.floating = FloatingBubbles(match.Grid());
    out.score = match.Score();
    out.moves = match.Moves();
    out.state = match.State();
    out.queued = shooter.GetQueue().size();
    out.won = match.IsWon();
    out.result = match.GetResult();
    out.records = match.Recorder.Records;
    match.ClearMatch(true);
    eng::Settings::Clear();
    return out;
}

// Twelve shots: bubbles land, groups pop and fall, the queue turns
// over; the same seed plays the same game.
TEST(LevelPlayTest, AScriptedGameOfLevelOneReplaysTheSame) {
    const Outcome first = PlayLevelOne(kAims);
    EXPECT_EQ(first.shots, static_cast<int>(kAims.size()));
    EXPECT_EQ(first.records.size(), kAims.size());
    EXPECT_EQ(first.moves, first.startMoves - static_cast<int>(kAims.size()));
    EXPECT_GT(first.score, 0);
    EXPECT_EQ(first.state, MatchState::Play);
    // Bubbles landed and groups popped; whatever was cut off fell.
    EXPECT_NE(first.board, first.startBoard);
    EXPECT_EQ(first.floating, 0);

    const Outcome second = PlayLevelOne(kAims);
    EXPECT_EQ(second.board, first.board);
    EXPECT_EQ(second.score, first.score);
    EXPECT_EQ(second.moves, first.moves);
    EXPECT_EQ(second.records, first.records);
}

// Shooting on until the moves are gone: every move is one recorded shot, the queue runs dry
// with the last one, and pressing on fires nothing.
TEST(LevelPlayTest, LevelOneRunsOutOfMovesOrIsCleared) {
    const Outcome out = PlayLevelOne(kAims, 60);
    if (out.won) {
        EXPECT_EQ(out.state, MatchState::End);
        EXPECT_EQ(out.board.find_first_not_of("./"), std::string::npos) << out.board;
    } else {
        EXPECT_EQ(out.moves, 0);
        EXPECT_EQ(out.result, -1);
        EXPECT_EQ(out.queued, 0u);
        EXPECT_EQ(out.records.size(), static_cast<size_t>(out.startMoves));
        EXPECT_GT(out.shots, out.startMoves);
    }
    EXPECT_EQ(out.floating, 0);
}

}  // namespace
