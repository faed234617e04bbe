// The boosters fired from the shooter: the rocket's laser (its reach, its timing and the turn
// it hands back) and the free bomb the revive offer queues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "items/BoosterItems.h"
#include "tests/match/ShooterTestKit.h"

using namespace shootertest;

namespace {

class BoosterShotTest : public ShooterTest {
protected:
    void TearDown() override {
        ZEventSystem::Unregist(EventType::OnUsePropOver, this);
        ShooterTest::TearDown();
    }
    ShootManager& Shooter() { return ShootManager::Instance(); }
    MatchLogic& Match() { return MatchLogic::Instance(); }
    BubbleGrid* Grid() { return Match().Grid(); }
    bool Has(const std::vector<BubbleCell*>& cells, int c, int r) {
        return std::find(cells.begin(), cells.end(), Cell(c, r)) != cells.end();
    }
    // Steps frames until the board is free again; false when it does not get free in 3 s.
    bool Settle() {
        for (int i = 0; i < 180; ++i) {
            if (Grid()->GetLockCount() == 0 && Grid()->GetFallCount() == 0) return true;
            testenv::Step(1);
        }
        return false;
    }
};

// The laser's path: occupied cells within 0.7065 of the whole line through the two points
// (beyond both), from the first visible row down.
TEST_F(BoosterShotTest, TheRocketPathReachesAlongTheWholeLineBelowTheFirstVisibleRow) {
    std::vector<std::string> rows(8, "RRRRRRRRRRR");
    rows[6] = "RRRRRR.RRRR";
    Play(boardtest::MakeLevel(11, true, rows));
    BoardCamera::Instance().FirstVisibleRow = 2;
    const eng::Vec2 p = Cell(5, 4)->GetPosition();
    struct Case {
        float dx;  // the vertical line's offset from the centre of (5, 4)
        std::vector<std::pair<int, int>> in, out;
    } cases[] = {
        // Both points lie far below the board: the line reaches past them.
        {0.70f, {{5, 4}, {5, 2}, {6, 4}, {5, 7}}, {{5, 0}, {5, 1}, {4, 4}, {7, 4}}},
        {0.72f, {{6, 4}}, {{5, 4}, {5, 2}}},
        {0.785f, {{6, 4}, {6, 2}}, {{6, 6}, {6, 0}}},  // (6, 6) is empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        std::vector<BubbleCell*> cells;
        ASSERT_TRUE(PropRocketItem::CollectCellsOnPath(&cells, {p.x + c.dx, -40}, {p.x + c.dx, -39}));
        for (auto [col, row] : c.in) EXPECT_TRUE(Has(cells, col, row)) << col << "," << row;
        for (auto [col, row] : c.out) EXPECT_FALSE(Has(cells, col, row)) << col << "," << row;
        for (size_t i = 1; i < cells.size(); ++i)  // row by row, left to right
            EXPECT_LT(Grid()->GetCellIndex(cells[i - 1]->Column, cells[i - 1]->Row),
                      Grid()->GetCellIndex(cells[i]->Column, cells[i]->Row));
    }
    EXPECT_FALSE(PropRocketItem::CollectCellsOnPath(nullptr, {0, 0}, {0, 1}));
}

// Fired, the rocket leaves the shooter at once, blasts its line in the first frame, keeps the
// board locked for 0.5 s, then ends the booster shot and lets what hung from the line fall.
TEST_F(BoosterShotTest, TheRocketBurnsItsLineThenHandsTheTurnBack) {
    Play(boardtest::MakeLevel(11, true, {"RRRRRRRRRRR", "RRRRRRRRRR", ".....R.....", "....RR....", "RRRRRRRRRRR", "", "", ""}));
    WaitQueue();
    BoardCamera::Instance().FirstVisibleRow = 2;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.AddProp(PropType::MatchPropRocket, 2, ResourceChangeReason::InitGet);
    int overAt = -1, frame = 0;
    ZEventSystem::Regist(EventType::OnUsePropOver, this, ZeventHandler(this, [&](const EventArgs& a) {
                             if (EventArg<MatchPropKind>(a, 0) == MatchPropKind::Rocket) overAt = frame;
                         }));
    Shooter().UseProp(MatchPropKind::Rocket, false, false);
    const ItemToken rocket(Shooter().LoadedPropItem());
    ASSERT_TRUE(rocket);
    EXPECT_EQ(rocket.Get()->GetItemType(), ItemType::PropRocket);
    const eng::Vec2 launch = Launch();
    ASSERT_TRUE(Shooter()._checkAnimTarget({launch.x, launch.y + 5}));
    const eng::Vec2 aim = Target().AimPoint;

    Shooter()._fire();
    EXPECT_FALSE(rocket);
    EXPECT_EQ(Shooter().LoadedPropItem(), nullptr);
    EXPECT_EQ(Shooter().ShotKind(), MatchPropKind::Rocket);
    EXPECT_EQ(Grid()->GetLockCount(), 1);
    for (auto [c, r] : std::vector<std::pair<int, int>>{{5, 2}, {4, 3}, {5, 3}, {5, 4}})
        EXPECT_EQ(Cell(c, r)->GetItem(), nullptr) << c << "," << r;
    EXPECT_NE(Cell(5, 1)->GetItem(), nullptr);  // above the first visible row
    EXPECT_NE(Cell(4, 4)->GetItem(), nullptr);
    EXPECT_EQ(Match().Recorder.Records,
              std::vector<std::string>{Fmt("12_{0}_{1}", static_cast<int>(aim.x * 100), static_cast<int>(aim.y * 100))});
    EXPECT_EQ(data.GetPropCount(PropType::MatchPropRocket), 1);
    EXPECT_EQ(Match().Moves(), 20);

    // The first half second's frames (the fire's own frame was the first).
    while (overAt < 0 && frame < 100) {
        EXPECT_GT(Grid()->GetLockCount(), 0) << frame;
        testenv::Step(1);
        ++frame;
    }
    EXPECT_NEAR(frame, 29, 1);
    EXPECT_GT(Grid()->GetFallCount(), 0);  // row 4 hung from the line
    EXPECT_TRUE(Settle());
    EXPECT_EQ(Cell(2, 4)->GetItem(), nullptr);
    EXPECT_NE(Cell(2, 1)->GetItem(), nullptr);
}

// The revive offer's second revive queues a free bomb: it is made, loaded, fired and lands
// like any bomb, costing a move and nothing from the stock.
TEST_F(BoosterShotTest, TheQueuedFreeBombFiresAndCostsAMove) {
    Play(boardtest::MakeLevel(11, true, {"RRRRRRRRRRR", "YYYYYYYYYY", "BBBBBBBBBBB", "", "", "", ""}));
    WaitQueue();
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.AddProp(PropType::MatchPropBomb, 2, ResourceChangeReason::InitGet);
    testenv::LogCapture log;
    Shooter().QueuedProps = {MatchPropKind::Bomb};
    Shooter().UseNextQueuedProp();
    EXPECT_TRUE(Shooter().QueuedProps.empty());
    ASSERT_EQ(Shooter().LoadedProp(), MatchPropKind::Bomb);
    ASSERT_NE(Shooter().LoadedPropItem(), nullptr);
    EXPECT_EQ(Shooter().LoadedPropItem()->GetItemType(), ItemType::PropBomb);
    ASSERT_TRUE(AimAlong(10));
    BubbleCell* target = Target().TargetCell;
    ASSERT_NE(target, nullptr);
    Shooter()._fire();
    EXPECT_EQ(Match().Moves(), 19);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(target->GetItem(), nullptr);  // it landed and blew up
    EXPECT_EQ(data.GetPropCount(PropType::MatchPropBomb), 2);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

}  // namespace
