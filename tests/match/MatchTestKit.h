#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardLock.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "engine/core/Routine.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "tests/board/BoardTestKit.h"
#include "ui/UIMgr.h"
#include "ui/UIVictoryView.h"
#include "ui/UIViewRoot.h"

namespace matchtest {

// Steps until the match plays, at most `frames` frames; the watchdog names the wait.
inline bool WaitPlay(int frames) {
    for (int i = 0; i < frames && MatchLogic::Instance().State() != MatchState::Play; ++i) {
        testenv::DismissTutorial();
        testenv::Step(1);
    }
    if (MatchLogic::Instance().State() == MatchState::Play) return true;
    ADD_FAILURE() << "watchdog: the start sequence never reached play";
    return false;
}

// Eleven columns: four rows of red and yellow bands over ten empty rows, with `move` moves.
inline LevelData BandLevel(int move = 20) {
    std::vector<std::string> rows(14);
    for (int r = 0; r < 4; ++r) rows[r] = std::string(11, r % 2 ? 'Y' : 'R');
    LevelData level = boardtest::MakeLevel(11, true, rows);
    level.Move = move;
    return level;
}

// A match in play and a stand-in for the shooter's fire, for tests of the turn.
//
// Start builds the match and puts it into Play the way the game's --level N does until the
// level start sequence exists (PlayWithoutStartSequence: the mode's layout at once, then Play).
// Fire stands in for the shooter: the turn starts (Run, one move spent), the flight holds the
// board lock for some frames, then the bubble lands through the real landing (ItemMgr::PutItem
// and its OnAttached hook, which pops what it matches).
class TurnTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        UIViewRoot::CreateSceneObject();
        UIMgr::Instance();
        for (EventType e : {EventType::OnAddMatchPropPro, EventType::ShowMoveLeft, EventType::OnScoreChange})
            ZEventSystem::Regist(e, this, ZeventHandler(this, [this, e](const EventArgs& args) {
                                     events.push_back(e);
                                     // The turn's own (rocket) charge; a bomb charge comes when a fall ends,
                                     // which may be before or after the refill.
                                     if (e == EventType::OnAddMatchPropPro &&
                                         EventArg<MatchPropKind>(args, 0) == MatchPropKind::Rocket)
                                         propPro.push_back(EventArg<int>(args, 1));
                                 }));
    }
    void TearDown() override { BoardTest::TearDown(); }

    static MatchLogic& Match() { return MatchLogic::Instance(); }

    // The match board's cell (column, row) and its main item; a kind made in a cell, and a shot of
    // a kind landed in a cell through the real landing (its neighbours hear it).
    BubbleCell* Cell(int c, int r) const { return Match().Grid()->GetCell(c, r); }
    Item* At(int c, int r) const { return Cell(c, r)->GetItem(); }
    Item* Put(ItemType kind, int c, int r) { return ItemMgr::CreateItemInCell(kind, Cell(c, r)); }
    Item* Land(ItemType kind, int c, int r) {
        Item* shot = ItemMgr::PutItem(ItemMgr::CreateItemInCell(kind, nullptr), Cell(c, r));
        if (shot) shot->OnAttached({0, 1});
        return shot;
    }
    // Steps until the board's lock and fall counts are both 0; false if they are not within frames.
    bool Settle(int frames = 600) {
        BubbleGrid* grid = Match().Grid();
        for (int i = 0; i < frames; ++i) {
            if (grid->GetLockCount() == 0 && grid->GetFallCount() == 0) return true;
            testenv::Step(1);
        }
        return false;
    }

    BubbleGrid* Start(const LevelData& level) {
        BubbleGrid* grid = Build(level);
        PlayWithoutStartSequence();
        return grid;
    }

    // Fires a bubble of `type` into the cell (column, row); it lands after `flightFrames`.
    void Fire(ItemType type, int column, int row, int flightFrames = 3) {
        MatchLogic& match = Match();
        ASSERT_EQ(match.State(), MatchState::Play);
        match.SetState(MatchState::Run);
        match.CostMoves(1, false);
        RoutineTask::Get()->Run(_flyAndLand(match.Grid(), type, column, row, flightFrames));
    }

    // Steps frame by frame until the turn is over (Play or End); the frames it took.
    int FinishTurn(int maxFrames = 600) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            testenv::Step(1);
            MatchState s = Match().State();
            states.push_back(s);
            if (s == MatchState::Play || s == MatchState::End) return frame;
        }
        ADD_FAILURE() << "the turn did not end";
        return maxFrames;
    }

    // Fires and finishes the turn. What the turn started (a scroll of the board after the
    // shooter's new layout) may hold the lock a little longer, but it must come back to 0.
    void Turn(ItemType type, int column, int row, int flightFrames = 3) {
        Fire(type, column, row, flightFrames);
        FinishTurn();
        BubbleGrid* grid = Match().Grid();
        ASSERT_NE(grid, nullptr);
        for (int i = 0; i < 120 && grid->GetLockCount() > 0; ++i) testenv::Step(1);
        EXPECT_EQ(grid->GetLockCount(), 0) << "after a turn at " << column << "," << row;
    }

    // Lets a screen finish opening, then closes it at once.
    static void CloseScreen(UIId id) {
        UIMgr& ui = UIMgr::Instance();
        for (int i = 0; i < 120 && ui.GetCtrl(id) && ui.GetCtrl(id)->IsBusy; ++i) testenv::Step(1);
        ui.CloseImmediately(id);
        testenv::Step(1);
    }

    // The victory popup once the victory sequence has opened it (ten seconds at most).
    static UIVictoryView* WaitVictory() {
        UIMgr& ui = UIMgr::Instance();
        for (int i = 0; i < 600 && !ui.IsUIOpen(UIId::Victory); ++i) testenv::Step(1);
        EXPECT_TRUE(ui.IsUIOpen(UIId::Victory)) << "watchdog: the victory popup never opened";
        return ui.IsUIOpen(UIId::Victory) ? dynamic_cast<UIVictoryView*>(ui.GetCtrl(UIId::Victory)->GetView()) : nullptr;
    }

    // The open arguments a placeholder screen got, or none when it is not open.
    static const UIArgs* OpenArgs(UIId id) {
        if (!UIMgr::Instance().IsUIOpen(id)) return nullptr;
        UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(id);
        return ctrl ? &ctrl->LastOpenArgs() : nullptr;
    }

    std::vector<EventType> events;
    std::vector<int> propPro;  // the elimination flag of each turn's OnAddMatchPropPro (Rocket)
    std::vector<MatchState> states;

private:
    static eng::Routine _flyAndLand(BubbleGrid* grid, ItemType type, int column, int row, int frames) {
        BoardLock lock(grid);
        for (int i = 0; i < frames; ++i) co_await eng::NextFrame();
        BubbleGrid* board = lock.Grid();
        if (!board) co_return;
        Item* item = ItemMgr::CreateItemInCell(type, nullptr);
        if (item && (item = ItemMgr::PutItem(item, board->GetCell(column, row)))) item->OnAttached({0, 1});
        lock.Release();
    }
};

}  // namespace matchtest
