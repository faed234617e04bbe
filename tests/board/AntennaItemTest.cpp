// The rotating board's hub: its speed (approach, decay, the impulse's sign and clamp), the turn
// of every cell with the items and colliders on it, what turns out of the playing area falls,
// the same turn on a first attempt and a retry, and its collection as the level's goal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleCellView.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "core/ProcessCtrl.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "items/AntennaItem.h"
#include "items/ReboundWallItems.h"
#include "match/BoardCamera.h"
#include "tests/match/MatchTestKit.h"
#include "tests/match/ShooterTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;

constexpr float kDt = 1.0f / 60.0f;

// Eleven columns; the hub in the middle of row 3 with bubbles around it.
LevelData HubLevel(std::vector<std::vector<T>> extra = {}) {
    std::vector<std::vector<T>> rows(7);
    rows[2] = {T::None, T::None, T::None, T::None, T::BubbleRed, T::BubbleBlue};
    rows[3] = {T::None, T::None, T::None, T::None, T::BubbleYellow, T::Antenna, T::BubbleRed};
    rows[4] = {T::None, T::None, T::None, T::None, T::BubbleBlue, T::BubbleYellow};
    for (size_t r = 0; r < extra.size() && r < rows.size(); ++r)
        for (size_t c = 0; c < extra[r].size(); ++c)
            if (extra[r][c] != T::None) {
                if (rows[r].size() <= c) rows[r].resize(c + 1, T::None);
                rows[r][c] = extra[r][c];
            }
    LevelData level = KindLevel(11, rows);
    level.CollectType = CollectType::Antenna;
    return level;
}

class AntennaItemTest : public matchtest::TurnTest {
protected:
    BubbleCell* Cell(int c, int r) const {
        BubbleGrid* grid = Match().Grid();
        return grid->GetCell(c + grid->Margin(), r + grid->Margin());
    }
    Item* At(int c, int r) const { return Cell(c, r)->GetItem(); }
    AntennaItem* Hub() const {
        Item* hub = Match().RotateHub();
        return hub && hub->GetItemType() == T::Antenna ? static_cast<AntennaItem*>(hub) : nullptr;
    }
};

// The speed's step at 1/60 s: a pending target is reached in one tick (and cleared); without
// one the speed decays by 1.5 x its size per second, by 0.1 per second below 0.0667, to 0.
TEST_F(AntennaItemTest, TheSpeedApproachesItsTargetAndDecays) {
    struct Case {
        float speed, target;
        float speedAfter, targetAfter;
    };
    const Case cases[] = {
        {0, 2.2f, 2.2f, 0},              // 2.2 < 2.2 x 70 / 60
        {0, 0.2f, 0.2f, 0},              // 0.2 < 0.3 x 70 / 60
        {-1.0f, 1.5f, 1.5f, 0},          // across zero
        {2.0f, 0, 2.0f - 3.0f / 60, 0},  // 1.5 x 2.0 per second
        {-2.0f, 0, -2.0f + 3.0f / 60, 0},
        {0.05f, 0, 0.05f - 0.1f / 60, 0},  // the floor of 0.1 per second
        {0.001f, 0, 0, 0},                 // at rest within the tick
    };
    for (const Case& c : cases) {
        float speed = c.speed, target = c.target;
        AntennaItem::StepSpeed(speed, target, kDt);
        EXPECT_NEAR(speed, c.speedAfter, 1e-6f) << c.speed << " -> " << c.target;
        EXPECT_EQ(target, c.targetAfter) << c.speed << " -> " << c.target;
    }
    // A slow frame rate does not reach a far target at once: 2.2 needs more than 1/70 s.
    float speed = 0, target = 2.2f;
    AntennaItem::StepSpeed(speed, target, 1.0f / 100);
    EXPECT_NEAR(speed, 2.2f * 0.7f, 1e-5f);
    EXPECT_EQ(target, 2.2f);
    // From 2.0 the board comes to rest within four seconds.
    speed = 2.0f, target = 0;
    int ticks = 0;
    while (speed != 0 && ticks < 1000) AntennaItem::StepSpeed(speed, target, kDt), ++ticks;
    EXPECT_LT(ticks, 240);
}

// The impulse: its sign follows the side the shot passes the hub on, its size the sine of the
// angle between the shot and the line to the hub, clamped at 2.2. Straight at the hub (s = 0)
// the cross product is 0, which counts as not negative: minus 0.5.
TEST_F(AntennaItemTest, TheImpulseTakesItsSignAndSizeFromTheShotsSideAndAngle) {
    const eng::Vec2 hub{0, 0}, up{0, 1};
    struct Case {
        float speed;
        eng::Vec2 landing, direction;
        float target;
    };
    const float side = 0.5f + 1.7f * 0.70710678f;
    const Case cases[] = {
        {0, {0, -1}, up, -0.5f},                          // straight at the hub
        {0, {-1, 0}, up, -2.2f},                          // tangential, left of the hub: clockwise
        {0, {1, 0}, up, 2.2f},                            // right of it: counter-clockwise
        {0, {-1, -1}, up, -side},                         // 45 degrees
        {2.0f, {1, 0}, up, 2.2f},                         // clamped on top of a turn
        {-2.0f, {1, 0}, up, -2.0f + 2.2f},                // against a turn
        {1.0f, {0, -1}, up, 0.5f},                        // straight at it while turning
    };
    for (const Case& c : cases) {
        const float t = AntennaItem::ImpulseTarget(c.speed, hub, c.landing, c.direction);
        EXPECT_NEAR(t, c.target, 1e-5f) << c.landing.x << "," << c.landing.y << " at speed " << c.speed;
    }
    // Directions within 1e-6 of the line to the hub never give NaN.
    for (float e : {0.0f, 1e-7f, -1e-7f, 5e-7f, 1e-6f, -1e-6f}) {
        for (eng::Vec2 landing : {eng::Vec2{0, -1.3f}, eng::Vec2{0.7f, -2.9f}, eng::Vec2{-3.1f, 0.2f}}) {
            eng::Vec2 d = (hub - landing).Normalized();
            d = eng::Vec2{d.x - e * d.y, d.y + e * d.x}.Normalized();
            const float t = AntennaItem::ImpulseTarget(0.3f, hub, landing, d);
            EXPECT_TRUE(std::isfinite(t)) << e;
            EXPECT_NEAR(std::fabs(t - 0.3f), 0.5f, 1e-3f) << e;
        }
    }
}

// Shown on a board, the hub registers with the match, ticks in list 1 only and knows the
// playing area: the outer columns' centres and row 0's centre height of the level's width.
TEST_F(AntennaItemTest, TheShownHubRegistersTicksOnceAFrameAndSetsTheArea) {
    Start(HubLevel());
    AntennaItem* hub = Hub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->GetCell(), Cell(5, 3));
    testenv::Step(1);
    EXPECT_TRUE(ProcessCtrl::Instance->IsInTickList(hub, 1));
    EXPECT_FALSE(ProcessCtrl::Instance->IsInTickList(hub, 2));
    const float half = 11 * BubbleGrid::kCellSize / 2;
    EXPECT_FLOAT_EQ(hub->MinX(), 0.3925f - half);
    EXPECT_FLOAT_EQ(hub->MaxX(), half - 0.3925f);
    EXPECT_FLOAT_EQ(hub->MaxY(), -0.3925f);
    EXPECT_EQ(Match().TargetLeft(), 1);
}

// Every frame every cell (the margins' too) turns about the hub by speed x dt, the items follow
// their cells, a slate's view and a wall's view turn with the board and the wall's polygon
// follows its view; a plain bubble stays upright. The hub's own cell stays.
TEST_F(AntennaItemTest, EveryCellAndItsItemsTurnAboutTheHub) {
    Start(HubLevel({{}, {}, {}, {}, {}, {T::None, T::None, T::None, T::Slate}, {T::None, T::None, T::None, T::None, T::ReboundPentagonLT}}));
    AntennaItem* hub = Hub();
    ASSERT_NE(hub, nullptr);
    BubbleGrid* grid = Match().Grid();
    const eng::Vec2 p = Cell(5, 3)->GetPosition();
    struct Seen {
        BubbleCell* cell;
        eng::Vec2 from;
    };
    std::vector<Seen> seen{{grid->GetCell(0, 0), {}}, {Cell(4, 3), {}}, {Cell(3, 5), {}},
                           {grid->GetCell(grid->RowLength(grid->RowCount() - 1) - 1, grid->RowCount() - 1), {}}};
    for (Seen& s : seen) s.from = s.cell->GetPosition();
    Item* slate = At(3, 5);
    auto* wall = static_cast<ReboundHexagonItem*>(At(4, 6));
    Item* bubble = At(4, 3);
    ASSERT_NE(slate, nullptr);
    ASSERT_NE(wall, nullptr);

    const float angle = 0.3f;
    hub->TurnBoard(angle);
    EXPECT_EQ(Cell(5, 3)->GetPosition(), p);
    for (const Seen& s : seen) {
        const eng::Vec2 d = s.from - p;
        const eng::Vec2 want{p.x + std::cos(angle) * d.x - std::sin(angle) * d.y, p.y + std::sin(angle) * d.x + std::cos(angle) * d.y};
        EXPECT_NEAR(s.cell->GetPosition().x, want.x, 1e-4f);
        EXPECT_NEAR(s.cell->GetPosition().y, want.y, 1e-4f);
    }
    EXPECT_NEAR(bubble->GetView()->localPosition().x, Cell(4, 3)->GetPosition().x, 1e-5f);
    EXPECT_NEAR(bubble->GetView()->localPosition().y, Cell(4, 3)->GetPosition().y, 1e-5f);
    EXPECT_FLOAT_EQ(bubble->GetView()->localRotationZ(), 0);
    EXPECT_NEAR(slate->GetView()->localRotationZ(), angle * 57.29578f, 1e-3f);
    EXPECT_NEAR(slate->GetView()->localPosition().x, Cell(3, 5)->GetPosition().x, 1e-5f);
    EXPECT_NEAR(wall->GetView()->rotationZ(), angle * 57.29578f, 1e-3f);
    const std::vector<eng::Vec2> want = ReboundHexagonItem::Turned(wall->GetOutline(), wall->GetView()->rotationZ());
    const std::vector<eng::Vec2>& got = Cell(4, 6)->GetView()->GetPolygonCollider()->points();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5f);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5f);
    }
    EXPECT_EQ(grid->GetLockCount(), 0);
}

// Parrots of every footprint turn with the board: each view follows its anchor cell and turns
// once per tick, however many cells it covers.
TEST_F(AntennaItemTest, EveryParrotsViewTurnsOnceWithTheBoard) {
    std::vector<std::vector<T>> extra(6);
    extra[0] = {T::None, T::None, T::None, T::None, T::None, T::None, T::None, T::None, T::ParrotDiamond};
    extra[2] = {T::None, T::None, T::ParrotCell};
    extra[4] = {T::None, T::ParrotTriangle, T::None, T::None, T::None, T::None, T::None, T::None, T::ParrotCircle};
    Start(HubLevel(extra));
    AntennaItem* hub = Hub();
    ASSERT_NE(hub, nullptr);
    struct Parrot {
        int c, r;
        T kind;
    };
    const Parrot parrots[] = {{8, 0, T::ParrotDiamond}, {2, 2, T::ParrotCell}, {1, 4, T::ParrotTriangle}, {8, 4, T::ParrotCircle}};
    for (const Parrot& p : parrots) {
        ASSERT_NE(At(p.c, p.r), nullptr);
        ASSERT_EQ(At(p.c, p.r)->GetItemType(), p.kind);
    }
    // Clockwise: nothing leaves the playing area.
    const float angle = -0.1f;
    EXPECT_EQ(hub->TurnBoard(angle), 0);
    for (const Parrot& p : parrots) {
        SCOPED_TRACE(ToString(p.kind));
        Item* parrot = At(p.c, p.r);
        ASSERT_NE(parrot, nullptr) << "still on the board";
        EXPECT_EQ(parrot->GetCell(), Cell(p.c, p.r));
        EXPECT_NEAR(parrot->GetView()->localRotationZ(), angle * 57.29578f, 1e-3f);
        EXPECT_NEAR(parrot->GetView()->localPosition().x, Cell(p.c, p.r)->GetPosition().x, 1e-5f);
        EXPECT_NEAR(parrot->GetView()->localPosition().y, Cell(p.c, p.r)->GetPosition().y, 1e-5f);
    }
    EXPECT_EQ(Match().TargetLeft(), 1);
}

// The hub at the board's edge (a board cut to its level's width leaves it without a left
// neighbour cell): the missing cell does not count, and with its five neighbour cells empty the
// hub is collected by the next resolved shot.
TEST_F(AntennaItemTest, AHubMissingANeighbourCellIsCollectedOnceTheOthersAreEmpty) {
    // The hub at the start of the short row 1, a red far from it.
    std::vector<std::vector<T>> rows(7);
    rows[1] = {T::Antenna};
    rows[5] = {T::None, T::None, T::None, T::None, T::None, T::None, T::None, T::BubbleRed};
    LevelData level = KindLevel(11, rows);
    level.CollectType = CollectType::Antenna;
    Start(level);
    AntennaItem* hub = Hub();
    ASSERT_NE(hub, nullptr);
    // Cut away the margin left of the level's cells and link the board again.
    BubbleGrid* grid = Match().Grid();
    const int margin = grid->Margin();
    ASSERT_GT(margin, 0);
    grid->ResizeColumns(-margin, true);
    grid->ForEachCell([grid](BubbleCell* cell) { grid->_unlinkNeighbours(cell); });
    grid->ForEachCell([grid](BubbleCell* cell) { grid->_linkNeighbours(cell); });
    BubbleCell* hubCell = hub->GetCell();
    ASSERT_EQ(hubCell->Column, 0);
    int missing = 0;
    for (HexDir dir : kHexDirs) {
        BubbleCell* n = hubCell->GetNeighbour(dir);
        if (!n) {
            ++missing;
        } else {
            EXPECT_EQ(n->GetItem(), nullptr);
        }
    }
    ASSERT_EQ(missing, 1);
    ASSERT_EQ(hubCell->GetNeighbour(HexDir::Left), nullptr);
    EXPECT_EQ(Match().TargetLeft(), 1);

    const ItemToken token(hub);
    Fire(T::BubbleBlue, 7, 6 + margin);
    FinishTurn();
    EXPECT_FALSE(token) << "collected at the shot's turn";
    EXPECT_EQ(Match().TargetLeft(), 0);
    EXPECT_TRUE(Settle());
}

// A cell that turns above row 0's centre height makes its item fall, and in the same tick the
// floating drop takes what hung only from it.
TEST_F(AntennaItemTest, AnItemTurnedAboveRowZeroFallsWithWhatHungFromIt) {
    // A chain up from the hub: (5,2), (4,1), (5,0), then (6,0) right of the hub's line and
    // (6,1), which hangs from (6,0) only.
    std::vector<std::vector<T>> extra(4);
    extra[0] = {T::None, T::None, T::None, T::None, T::None, T::BubbleYellow, T::BubbleGreen};
    extra[1] = {T::None, T::None, T::None, T::None, T::BubbleBlue, T::None, T::BubbleBlue};
    Start(HubLevel(extra));
    AntennaItem* hub = Hub();
    ASSERT_NE(hub, nullptr);
    BubbleGrid* grid = Match().Grid();
    Item* lifted = At(6, 0);
    Item* hanging = At(6, 1);
    ASSERT_NE(lifted, nullptr);
    ASSERT_NE(hanging, nullptr);
    // Counter-clockwise: (6,0) rises above row 0's centre; (6,1) stays inside but loses its hold.
    const int fell = hub->TurnBoard(0.2f);
    EXPECT_EQ(fell, 1);
    EXPECT_TRUE(lifted->IsDropping());
    EXPECT_TRUE(hanging->IsDropping());
    EXPECT_EQ(At(6, 1), nullptr);
    EXPECT_NE(At(5, 0), nullptr);  // turned down, still held
    EXPECT_EQ(grid->GetFallCount(), 2);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(grid->GetLockCount(), 0);
    EXPECT_EQ(grid->GetFallCount(), 0);
    EXPECT_NE(At(5, 3), nullptr);  // the hub never falls
}

// The turn runs once per frame on a first attempt and on a retry (the hub then comes from its
// pool with its view built): the same impulses give the same cell positions.
TEST_F(AntennaItemTest, AFirstAttemptAndARetryTurnTheBoardAlike) {
    eng::Vec2 start{};
    auto play = [&]() {
        Start(HubLevel());
        AntennaItem* hub = Hub();
        EXPECT_NE(hub, nullptr);
        std::vector<eng::Vec2> at;
        if (!hub) return at;
        EXPECT_EQ(hub->SpinSpeed(), 0);
        EXPECT_EQ(hub->TargetSpeed(), 0);
        const eng::Vec2 h = Cell(5, 3)->GetPosition();
        start = Cell(4, 3)->GetPosition();
        hub->AddSpinImpulse({h.x + 1, h.y - 1, 0}, {0, 1, 0});
        testenv::Step(20, kDt);
        hub->AddSpinImpulse({h.x - 2, h.y - 1, 0}, {0.6f, 0.8f, 0});
        testenv::Step(15, kDt);
        for (auto [c, r] : {std::pair{4, 3}, {5, 2}, {0, 0}, {10, 6}}) at.push_back(Cell(c, r)->GetPosition());
        // A target still pending when the match is cleared.
        hub->AddSpinImpulse({h.x + 1, h.y - 1, 0}, {0, 1, 0});
        return at;
    };
    const std::vector<eng::Vec2> first = play();
    Match().ClearMatch(false);
    const std::vector<eng::Vec2> retry = play();
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(retry.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(retry[i].x, first[i].x, 1e-5f) << i;
        EXPECT_NEAR(retry[i].y, first[i].y, 1e-5f) << i;
    }
    // The board did turn.
    EXPECT_GT(eng::Vec2::Distance(first[0], start), 0.1f);
}

// After a resolved shot the hub is collected once its neighbour cells hold nothing (a missing
// cell would not count); one neighbour left keeps it.
TEST_F(AntennaItemTest, TheHubIsCollectedOnceItsNeighboursAreEmpty) {
    Start(HubLevel());
    AntennaItem* hub = Hub();
    ASSERT_NE(hub, nullptr);
    for (auto [c, r] : {std::pair{4, 2}, {5, 2}, {4, 3}, {4, 4}, {5, 4}}) At(c, r)->Eliminate(false, true);
    hub->OnTurnStep();
    EXPECT_EQ(At(5, 3), hub);
    EXPECT_EQ(Match().TargetLeft(), 1);
    At(6, 3)->Eliminate(false, true);
    const ItemToken token(hub);
    hub->OnTurnStep();
    EXPECT_FALSE(token);
    EXPECT_EQ(At(5, 3), nullptr);
    EXPECT_EQ(Match().TargetLeft(), 0);
    // Later impulses find no hub.
    EXPECT_EQ(Hub(), nullptr);
    EXPECT_TRUE(Settle());
}

// A level file with a second hub: one error line, and only the first turns the board.
TEST_F(AntennaItemTest, ASecondHubLogsOneErrorAndDoesNotTurnTheBoard) {
    testenv::LogCapture log;
    std::vector<std::vector<T>> extra(7);
    extra[6] = {T::None, T::None, T::None, T::None, T::None, T::Antenna};
    Start(HubLevel(extra));
    AntennaItem* hub = Hub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->GetCell(), Cell(5, 3));
    auto* second = static_cast<AntennaItem*>(At(5, 6));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->TurnsBoard());
    EXPECT_EQ(log.Count("AntennaItem.Show failed"), 1);
    testenv::Step(1);
    EXPECT_FALSE(ProcessCtrl::Instance->IsInTickList(second, 1));
    EXPECT_FALSE(ProcessCtrl::Instance->IsInTickList(second, 2));
    second->AddSpinImpulse({0, -5, 0}, {1, 0, 0});
    EXPECT_EQ(second->TargetSpeed(), 0);
}

// In the editor the hub never turns the board.
TEST_F(AntennaItemTest, TheEditorsBoardStandsStill) {
    Build(HubLevel());
    Match().EnterEditor();
    AntennaItem* hub = Hub();
    ASSERT_NE(hub, nullptr);
    const eng::Vec2 before = Cell(4, 3)->GetPosition();
    hub->AddSpinImpulse({before.x, before.y - 1, 0}, {0, 1, 0});
    Match().SetState(MatchState::Play);
    testenv::Step(10, kDt);
    EXPECT_EQ(Cell(4, 3)->GetPosition(), before);
}

}  // namespace

namespace {

// The shooter's flight gives the hub its impulse when the shot lands: the board then turns, in
// the shot's sense, and comes to rest with the board given back.
class HubShotTest : public shootertest::ShooterTest {};

TEST_F(HubShotTest, ALandingShotSpinsTheBoardWhichComesToRest) {
    Play(HubLevel(), false);
    BoardCamera::Instance()._layoutRotate();
    WaitQueue();
    Item* hubItem = MatchLogic::Instance().RotateHub();
    ASSERT_NE(hubItem, nullptr);
    auto* hub = static_cast<AntennaItem*>(hubItem);
    // Up the left of the hub: a clockwise turn.
    PlaceShooter(hub->GetCell()->GetPosition().x - 0.6f, shooter->localPosition().y);
    ASSERT_TRUE(AimAlong(0));
    ASSERT_NE(Target().TargetCell, nullptr);
    ShootManager::Instance()._fire();
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    for (int i = 0; i < 600 && grid->GetLockCount() > 0; ++i) testenv::Step(1, kDt);
    EXPECT_TRUE(hub->IsTurning());
    testenv::Step(1, kDt);
    EXPECT_LT(hub->SpinSpeed(), 0);
    const eng::Vec2 before = grid->GetCell(0, 0)->GetPosition();
    int frames = 0;
    while (hub->IsTurning() && frames < 600) testenv::Step(1, kDt), ++frames;
    EXPECT_FALSE(hub->IsTurning());
    EXPECT_LT(frames, 300);
    EXPECT_NE(grid->GetCell(0, 0)->GetPosition(), before);
    for (int i = 0; i < 300 && (grid->GetLockCount() > 0 || grid->GetFallCount() > 0); ++i) testenv::Step(1, kDt);
    EXPECT_EQ(grid->GetLockCount(), 0);
    EXPECT_EQ(grid->GetFallCount(), 0);
}

}  // namespace
