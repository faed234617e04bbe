// The power items a level places (bubble bomb, horizon bubble) and the pure bubble on a real
// board: when each goes off, what it reaches, and that the board is given back (lock and fall
// counts 0) once every effect is over; a level file that places what a cell cannot take.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ParticleMgr.h"
#include "engine/core/Files.h"
#include "items/BombItems.h"
#include "items/PureBubbleItem.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;
using Cells = std::vector<std::pair<int, int>>;

constexpr float kDt = 1.0f / 60.0f;

class BombItemsTest : public matchtest::TurnTest {
protected:
    // A bubble dropped into the cell as the shooter's flight places it, and landed.
    boardtest::Probe* ProbeAt(const std::string& name, int c, int r) {
        boardtest::Probe* p = MakeProbe(name);
        p->SetCell(Cell(c, r));
        return p;
    }
    std::vector<std::string> Blasts() const {
        std::vector<std::string> out;
        for (const std::string& t : trace)
            if (t.find(":blast") != std::string::npos) out.push_back(t);
        return out;
    }
    // Steps until the board is free again (three seconds at most); false if it is not.
    bool Settle() {
        BubbleGrid* grid = Match().Grid();
        for (int i = 0; i < 180; ++i) {
            if (grid->GetLockCount() == 0 && grid->GetFallCount() == 0) return true;
            testenv::Step(1);
        }
        return false;
    }
    // Steps frame by frame and notes, for each cell, the time after which it was first empty
    // (-1: never within two seconds).
    std::vector<float> EmptiedAt(const Cells& cells) {
        std::vector<float> at(cells.size(), -1.0f);
        for (int frame = 1; frame <= 120; ++frame) {
            testenv::Step(1, kDt);
            for (size_t i = 0; i < cells.size(); ++i)
                if (at[i] < 0 && !At(cells[i].first, cells[i].second)) at[i] = static_cast<float>(frame) * kDt;
        }
        return at;
    }
};

// A single bomb touched by a landing bubble: nothing in the landing's own call, then on the next
// frame it goes and blasts its neighbours in HexDir order (the shot among them).
TEST_F(BombItemsTest, ATouchedBombExplodesOnTheNextFrameAndBlastsItsSixNeighbours) {
    Build(KindLevel(11, {{T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow,
                          T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow},
                         {}, {}}));
    Put(T::BubbleBomb, 5, 1);
    // LeftUp, RightUp, Right, RightDown, Left around (5,1); the shot lands LeftDown.
    ProbeAt("rd", 6, 2);
    ProbeAt("r", 6, 1);
    ProbeAt("l", 4, 1);
    BubbleGrid* grid = Match().Grid();
    Item* shot = Land(T::BubbleRed, 5, 2);
    ASSERT_NE(shot, nullptr);
    const ItemToken shotUse(shot);
    EXPECT_NE(At(5, 1), nullptr);
    EXPECT_GT(grid->GetLockCount(), 0);
    EXPECT_TRUE(Blasts().empty());
    testenv::Step(1);
    EXPECT_EQ(At(5, 1), nullptr);
    EXPECT_EQ(Blasts(), (std::vector<std::string>{"r:blast", "rd:blast", "l:blast"}));
    EXPECT_FALSE(shotUse);           // the blasted shot popped
    EXPECT_EQ(At(5, 0), nullptr);    // so did the yellows above
    EXPECT_EQ(At(6, 0), nullptr);
    EXPECT_NE(At(4, 0), nullptr);    // out of reach
    EXPECT_TRUE(Settle());
}

// Four bombs in a line go off wave by wave from the one touched, 0.1 s apart; triggers and
// blasts of bombs already set do nothing more.
TEST_F(BombItemsTest, AChainGoesOffWaveByWaveFromTheTouchedBomb) {
    const Cells bombs = {{2, 0}, {3, 0}, {4, 0}, {5, 0}};
    struct Case {
        const char* what;
        int touched;
        std::vector<float> want;
    } cases[] = {
        {"the first", 0, {0, 0.1f, 0.2f, 0.3f}},
        {"the third", 2, {0.2f, 0.1f, 0, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Match().ClearMatch(false);
        Build(boardtest::EmptyLevel(11, 4, true));
        std::vector<BubbleBombItem*> items;
        for (auto [col, row] : bombs) items.push_back(static_cast<BubbleBombItem*>(Put(T::BubbleBomb, col, row)));
        Item* red = ItemMgr::CreateItemInCell(T::BubbleRed, nullptr);
        EXPECT_TRUE(items[static_cast<size_t>(c.touched)]->OnNeighbourAttached(red));
        ItemPool::Recycle(red);
        BubbleGrid* grid = Match().Grid();
        const int locks = grid->GetLockCount();
        EXPECT_EQ(locks, 5);  // the chain and each explosion
        for (BubbleBombItem* bomb : items) {
            EXPECT_TRUE(bomb->IsFired());
            bomb->Trigger();
            EXPECT_FALSE(bomb->OnBlast());
        }
        EXPECT_EQ(grid->GetLockCount(), locks);
        const std::vector<float> at = EmptiedAt(bombs);
        for (size_t i = 0; i < bombs.size(); ++i) {
            // A wave goes in the first frame at or after its time; wave 0 on the next frame.
            EXPECT_NEAR(at[i], c.want[i] + kDt * 0.5f, kDt * 0.75f) << "bomb " << i;
        }
        EXPECT_EQ(grid->GetLockCount(), 0);
        EXPECT_EQ(grid->GetFallCount(), 0);
    }
}

// The pools hand out the object freed last: a bomb that exploded can be on the board again in
// the same frame, idle. The chain waits for its explosions' ends, not for its bombs' pools.
TEST_F(BombItemsTest, AChainUnlocksWhenItsExplodedBombIsTakenAgainInTheSameFrame) {
    Build(boardtest::EmptyLevel(11, 4, true));
    auto* first = static_cast<BubbleBombItem*>(Put(T::BubbleBomb, 2, 0));
    Put(T::BubbleBomb, 3, 0);
    first->Trigger();
    testenv::Step(1);
    ASSERT_EQ(At(2, 0), nullptr);
    ASSERT_TRUE(first->IsInPool);
    Item* again = Put(T::BubbleBomb, 9, 0);
    ASSERT_EQ(again, first);
    EXPECT_FALSE(first->IsFired());
    EXPECT_TRUE(Settle());
    EXPECT_EQ(At(3, 0), nullptr);
    EXPECT_EQ(At(9, 0), again);  // out of the chain: it waits to be set off itself
    EXPECT_FALSE(first->IsFired());
}

// A bomb that blasts a horizon bubble, and a row blast that reaches a bomb: both effects run
// into each other and the board comes back with nothing locked or falling.
TEST_F(BombItemsTest, BombsAndHorizonBubblesSetEachOtherOffAndGiveTheBoardBack) {
    struct Case {
        const char* what;
        Cells bombs, horizons;
        std::pair<int, int> trigger, cleared;
    } cases[] = {
        {"a bomb blasts a horizon bubble", {{2, 1}}, {{3, 1}}, {2, 1}, {0, 1}},
        {"a row blast reaches a bomb", {{8, 2}, {8, 1}}, {{1, 2}}, {1, 2}, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Match().ClearMatch(false);
        Build(boardtest::MakeLevel(11, true, {"RRRRRRRRRRR", "YYYYYYYYYY", "BBBBBBBBBBB", "GGGGGGGGGG", "", ""}));
        for (auto [col, row] : c.bombs) {
            Cell(col, row)->GetItem()->Eliminate(false, true);
            Put(T::BubbleBomb, col, row);
        }
        for (auto [col, row] : c.horizons) {
            Cell(col, row)->GetItem()->Eliminate(false, true);
            Put(T::BubbbleHorizon, col, row);
        }
        Cell(c.trigger.first, c.trigger.second)->Blast();
        EXPECT_TRUE(Settle());
        for (auto [col, row] : c.bombs) EXPECT_EQ(At(col, row), nullptr);
        for (auto [col, row] : c.horizons) EXPECT_EQ(At(col, row), nullptr);
        EXPECT_EQ(At(c.cleared.first, c.cleared.second), nullptr);  // the horizon bubble's row
        EXPECT_NE(At(0, 0), nullptr);
        EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
        EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
    }
}

// The horizon bubble touched by a landing bubble goes at once, the bubble a frame later (unless
// its cell is busy or it popped already), then its whole row from column 0; it holds the board
// 0.4 s and drops what it cut off. Hit by an effect it does the same without a shot.
TEST_F(BombItemsTest, AHorizonBubbleClearsItsRowAndTheBubbleThatTouchedIt) {
    enum class How { Touched, BusyShot, PoppedShot, Blasted };
    struct Case {
        const char* what;
        How how;
    } cases[] = {
        {"touched", How::Touched},
        {"touched, the shot's cell busy", How::BusyShot},
        {"touched, the shot popped in its match", How::PoppedShot},
        {"hit by an effect", How::Blasted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case's probes leave the board first: no pool takes them back.
        for (auto& p : probes) p->SetCell(nullptr);
        Match().ClearMatch(false);
        trace.clear();
        Build(boardtest::MakeLevel(11, true, {"YYYYYYYYYYY", "", "", ""}));
        ProbeAt("p9", 9, 1);
        ProbeAt("p0", 0, 1);
        Put(T::BubbbleHorizon, 4, 1);
        // Two reds beside the shot's cell, under the horizon bubble: the red shot pops with them.
        if (c.how == How::PoppedShot) Put(T::BubbleRed, 5, 2), Put(T::BubbleRed, 6, 2);
        BubbleGrid* grid = Match().Grid();
        ItemToken shotUse;
        Item* shot = nullptr;
        if (c.how == How::Blasted) {
            Cell(4, 1)->Blast();
        } else {
            if (c.how == How::BusyShot) Cell(4, 2)->IsBusy = true;
            shot = ItemMgr::PutItem(ItemMgr::CreateItemInCell(T::BubbleRed, nullptr), Cell(4, 2));
            ASSERT_NE(shot, nullptr);
            shotUse = ItemToken(shot);
            shot->OnAttached({0, 1});
        }
        EXPECT_EQ(At(4, 1), nullptr);  // at once
        if (c.how == How::Blasted) {
            EXPECT_EQ(Blasts(), (std::vector<std::string>{"p0:blast", "p9:blast"}));
        } else {
            EXPECT_TRUE(Blasts().empty());
        }
        // A popped shot's object may be in play again before the frame is over (here as queue
        // bubbles): it is not the line's to remove.
        std::vector<Item*> reused;
        if (c.how == How::PoppedShot) {
            EXPECT_FALSE(shotUse);
            for (int i = 0; i < 3; ++i) reused.push_back(ItemMgr::CreateItemInCell(T::BubbleRed, nullptr));
            EXPECT_NE(std::find(reused.begin(), reused.end(), shot), reused.end());
        }
        testenv::Step(1);
        EXPECT_EQ(Blasts(), (std::vector<std::string>{"p0:blast", "p9:blast"}));
        if (c.how == How::Touched) {
            EXPECT_FALSE(shotUse);
        }
        if (c.how == How::BusyShot) {
            EXPECT_TRUE(shotUse);
        }
        for (Item* r : reused) EXPECT_FALSE(r->IsInPool);
        for (Item* r : reused) ItemPool::Recycle(r);
        testenv::Step(20);  // a third of a second
        EXPECT_GT(grid->GetLockCount(), 0);
        if (c.how == How::BusyShot) Cell(4, 2)->IsBusy = false;
        EXPECT_TRUE(Settle());
        // The drop after the hold: the busy shot hung from nothing once the bubble had gone.
        EXPECT_EQ(At(4, 2), nullptr);
        EXPECT_NE(At(0, 0), nullptr);
    }
}

// A pure bubble beside a landing bubble stays out of its match; when a bomb's blast pops it, it
// goes with its clear burst and counts as no elimination of the turn.
TEST_F(BombItemsTest, APureBubbleIsNoPartOfTheMatchAndABlastPopsItUncounted) {
    Start(KindLevel(11, {{T::BubbleRed, T::BubbleRed, T::PureBubble, T::BubbleYellow},
                         {T::None, T::None, T::PureBubble},
                         {T::None, T::None, T::None, T::BubbleBomb}}));
    Land(T::BubbleRed, 1, 1);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(1, 0), nullptr);
    ASSERT_NE(At(2, 0), nullptr);
    EXPECT_EQ(At(2, 0)->GetItemType(), T::PureBubble);
    EXPECT_EQ(Match().TurnEliminations(), 3);
    EXPECT_FALSE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_PURE_BUBBLE));
    // The bomb under the lower pure bubble goes off; the pure bubble pops with its burst.
    static_cast<BubbleBombItem*>(At(3, 2))->Trigger();
    testenv::Step(1);
    EXPECT_EQ(At(2, 1), nullptr);
    EXPECT_NE(At(2, 0), nullptr);  // two rows up
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_PURE_BUBBLE));
    EXPECT_EQ(Match().TurnEliminations(), 4);  // the bomb's, not the pure bubble's
    EXPECT_TRUE(Settle());
}

// A level file that places what its cells cannot take (the fixture
// tests/fixtures/levels/misplaced_items.json, played from the desktop's "Levels/"): each refused
// item is one error line naming the level, the cell and the kind, the rest is laid out and the
// level plays.
TEST_F(BombItemsTest, MisplacedItemsOfALevelFileAreLoggedAndLeftOut) {
    namespace fs = std::filesystem;
    const fs::path work = testenv::TempDir("misplaced"), oldRoot = eng::WorkFolder::Root();
    fs::create_directories(work / "Levels");
    fs::copy_file(fs::path(__FILE__).parent_path().parent_path() / "fixtures" / "levels" / "misplaced_items.json", work / "Levels" / "ktv_30201.json");
    eng::WorkFolder::SetRoot(work);
    testenv::LogCapture log;
    ASSERT_TRUE(Match().CreateMatchOfLevel(30201, 30201, {}));
    PlayWithoutStartSequence();
    eng::WorkFolder::SetRoot(oldRoot);
    std::vector<std::string> refused;
    for (const auto& line : log.lines())
        if (line.text.find("BubbleCell.LoadCellData failed") != std::string::npos) refused.push_back(line.text);
    ASSERT_EQ(refused.size(), 4u);
    const char* want[] = {
        "level 30201 cell [2,0] leaves out BubbbleHorizon: a second main item",
        "level 30201 cell [4,0] leaves out BubbleRed: a second main item",
        "level 30201 cell [10,0] leaves out ParrotCircle: its footprint leaves the board",
        "level 30201 cell [0,1] leaves out Chain: a sub item on an empty cell",
    };
    for (size_t i = 0; i < refused.size(); ++i) EXPECT_NE(refused[i].find(want[i]), std::string::npos) << refused[i];
    EXPECT_EQ(At(2, 0)->GetItemType(), T::BubbleBomb);
    EXPECT_EQ(At(4, 0)->GetItemType(), T::BubbleBlue);
    EXPECT_EQ(At(10, 0), nullptr);
    EXPECT_EQ(At(1, 1)->GetItemType(), T::PureBubble);
    // It plays: the red pair pops with a red shot.
    Turn(T::BubbleRed, 0, 1);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_EQ(Match().Moves(), 19);
}

}  // namespace
