#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/LevelData.h"
#include "core/ZEventSystem.h"
#include "tests/match/MatchTestKit.h"

namespace obstacletest {

struct Collected {
    CollectType kind;
    int n;
};

// A match in play on a board laid out cell by cell (main kind first, then its sub items), with
// the goal reports it sends.
class ObstacleTest : public matchtest::TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        ZEventSystem::Regist(EventType::OnChangeCollectCount, this, ZeventHandler(this, [this](const EventArgs& args) {
                                 collected.push_back({EventArg<CollectType>(args, 1), EventArg<int>(args, 2)});
                             }));
    }

    struct Place {
        int c, r;
        std::vector<ItemType> kinds;
    };
    // A w x h board (rows 1, 3 ... one cell shorter) holding the placed cells; the match is
    // created from it as from a level file, chain links included.
    BubbleGrid* StartWith(int w, int h, const std::vector<Place>& places) {
        LevelData level = boardtest::EmptyLevel(w, h, true);
        for (const Place& p : places) {
            int index = 0;
            for (int r = 0; r < p.r; ++r) index += RowCellCount(w, r, true);
            level.Grid->Cells[static_cast<size_t>(index + p.c)].I = p.kinds;
        }
        return Start(level);
    }
    BubbleCell* Cell(int c, int r) const { return Match().Grid()->GetCell(c, r); }
    Item* At(int c, int r) const { return Cell(c, r) ? Cell(c, r)->GetItem() : nullptr; }
    Item* Chain(int c, int r) const { return At(c, r) ? At(c, r)->GetChainPiece() : nullptr; }
    // A bubble of `kind` landing in the cell as the shooter's flight places it.
    Item* Land(ItemType kind, int c, int r) {
        Item* shot = ItemMgr::PutItem(ItemMgr::CreateItemInCell(kind, nullptr), Cell(c, r));
        if (shot) shot->OnAttached({0, 1});
        return shot;
    }
    // Steps until the board is neither locked nor falling (three seconds at most).
    bool Settle() {
        BubbleGrid* grid = Match().Grid();
        for (int i = 0; i < 180; ++i) {
            if (grid->GetLockCount() == 0 && grid->GetFallCount() == 0) return true;
            testenv::Step(1);
        }
        return false;
    }
    int Collects(CollectType kind) const {
        int n = 0;
        for (const Collected& c : collected)
            if (c.kind == kind) n += c.n;
        return n;
    }

    std::vector<Collected> collected;
};

}  // namespace obstacletest
