#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "engine/audio/Audio.h"
#include "items/PureBubbleItem.h"
#include "tests/match/ShooterTestKit.h"

using namespace shootertest;

namespace {

// A pure bubble on the board, and the frame its cell was first seen empty in.
struct PureAt {
    BubbleCell* cell = nullptr;
    ItemToken item;
    int poppedAt = -1;
};

class ShooterFireTest : public ShooterTest {
protected:
    ShootManager& Shooter() { return ShootManager::Instance(); }
    MatchLogic& Match() { return MatchLogic::Instance(); }
    static LevelData ThreeRows() {
        return boardtest::MakeLevel(11, true, {"RRRRRRRRRRR", "YYYYYYYYYY", "BBBBBBBBBBB", "", "", "", "", "", ""});
    }
    // A tall empty board with the shooter far below it, for long flights.
    void PlayTall() {
        Play(boardtest::EmptyLevel(11, 30, true), false);
        PlaceShooter(0, -30);
        WaitQueue();
    }
    static float PathLength(const std::vector<eng::Vec2>& path) {
        float length = 0;
        for (size_t i = 0; i + 1 < path.size(); ++i) length += eng::Vec2::Distance(path[i], path[i + 1]);
        return length;
    }
    // Steps frames of dt until the shot has landed (the board unlocked); the frames stepped.
    int Fly(float dt = 1.0f / 60.0f) {
        int n = 0;
        while (Match().Grid()->GetLockCount() > 0 && n < 600) {
            testenv::Step(1, dt);
            for (auto& p : pures)
                if (p->poppedAt < 0 && !p->cell->GetItem()) p->poppedAt = frame;
            ++n;
            ++frame;
        }
        return n;
    }
    // Steps frames until the turn has ended (Play again, or End when it decided the level).
    void FinishTurn() {
        for (int i = 0; i < 300; ++i) {
            const MatchState st = Match().State();
            if ((st == MatchState::Play || st == MatchState::End) && !Shooter().IsQueueBusy()) return;
            testenv::Step(1);
        }
        ADD_FAILURE() << "the turn did not end";
    }
    PureAt* Pure(int c, int r) {
        Item* item = ItemMgr::CreateItemInCell(ItemType::PureBubble, Cell(c, r));
        EXPECT_NE(item, nullptr);
        pures.push_back(std::make_unique<PureAt>(PureAt{Cell(c, r), ItemToken(item)}));
        return pures.back().get();
    }

    int frame = 0;
    std::vector<std::unique_ptr<PureAt>> pures;
};

// The launch bubble flies the trace, lands in the target cell and leaves the queue; the shot
// costs a move, is recorded, and the turn end refills the queue.
TEST_F(ShooterFireTest, APlainShotFliesIntoItsCell) {
    Play(ThreeRows());
    WaitQueue();
    ASSERT_TRUE(AimAlong(10));
    BubbleCell* target = Target().TargetCell;
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->GetItem(), nullptr);
    Item* shot = Shooter().GetQueue().front();
    Item* next = Shooter().GetQueue()[1];

    Shooter()._fire();
    EXPECT_EQ(Match().State(), MatchState::Run);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 1);
    EXPECT_EQ(Match().Moves(), 19);
    EXPECT_EQ(Match().Counters.ShotsTaken, 1);
    EXPECT_EQ(shot->GetView()->parent(), SceneRoots::Instance().GetItemRoot());
    const int frames = Fly();
    EXPECT_GT(frames, 3);

    EXPECT_EQ(target->GetItem(), shot);
    EXPECT_EQ(shot->GetView()->localPosition().xy(), target->GetPosition());
    EXPECT_EQ(Shooter().GetQueue(), std::vector<Item*>{next});
    EXPECT_TRUE(Target().FlightPath.empty());
    EXPECT_EQ(Match().Recorder.Records,
              std::vector<std::string>{Fmt("1_{0}_{1}", target->Column, target->Row)});
    auto heard = eng::Audio::nullBackend()->Heard();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "KTV_SOUND_SHOOT_BUBBLE"), heard.end());

    // The turn end: the queue slides up and refills, and the new launch type is remembered.
    EXPECT_EQ(Match().State(), MatchState::Run);
    testenv::Step(2);
    EXPECT_EQ(Match().State(), MatchState::AdditionOver);
    FinishTurn();
    ASSERT_EQ(Shooter().GetQueue().size(), 2u);
    EXPECT_EQ(Shooter().GetQueue()[0], next);
    EXPECT_EQ(Shooter().RefillSerial(), 3);
    EXPECT_EQ(Shooter().LaunchType(), next->GetItemType());
}

// The flight starts at 30 units a second and speeds up by 40 a second, never past 60.
TEST_F(ShooterFireTest, TheFlightSpeedsUpTo60) {
    PlayTall();
    ASSERT_TRUE(AimAlong(60));
    ASSERT_NE(Target().TargetCell, nullptr);
    ASSERT_GT(PathLength(Target().FlightPath), 45.0f);
    const float dt = 0.05f;
    testenv::Step(1, dt);  // the shot starts in a frame of this length
    Shooter()._fire();
    std::vector<float> speeds{Shooter().FlySpeed()};
    while (Match().Grid()->GetLockCount() > 0 && speeds.size() < 100) {
        testenv::Step(1, dt);
        speeds.push_back(Shooter().FlySpeed());
    }
    ASSERT_GT(speeds.size(), 17u);
    for (size_t k = 0; k < speeds.size(); ++k)
        EXPECT_NEAR(speeds[k], std::min(60.0f, 30.0f + 40.0f * dt * static_cast<float>(k + 1)), 1e-3f) << k;
    EXPECT_FLOAT_EQ(speeds.back(), 60.0f);
}

// A trace without a landing cell still flies; the bubble then goes back to its pool, and the
// move it cost is not given back.
TEST_F(ShooterFireTest, AShotWithoutALandingCellFliesAndIsGone) {
    PlayTall();
    ASSERT_TRUE(AimAlong(80));
    ASSERT_EQ(Target().TargetCell, nullptr);
    Item* shot = Shooter().GetQueue().front();
    const ItemToken token(shot);
    Shooter()._fire();
    Fly();
    EXPECT_FALSE(token);
    EXPECT_EQ(Shooter().GetQueue().size(), 1u);
    EXPECT_EQ(Match().Moves(), 19);
    EXPECT_TRUE(Match().Recorder.Records.empty());
    int onBoard = 0;
    Match().Grid()->ForEachCell([&](BubbleCell* c) { onBoard += c->GetItem() ? 1 : 0; });
    EXPECT_EQ(onBoard, 0);
}

// A booster paid from the stock costs one of it and no move; a charged one costs a move and
// nothing from the stock.
TEST_F(ShooterFireTest, BoostersPayFromTheStockOrCostAMove) {
    Play(ThreeRows());
    WaitQueue();
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.AddProp(PropType::MatchPropBomb, 2, ResourceChangeReason::InitGet);
    struct Case {
        bool free, costsMove;
        int stock, moves, shotsTaken;
    };
    // ShotsTaken counts the shots that cost a move; the move goes as the booster takes off.
    const Case cases[] = {{false, false, 1, 20, 0}, {true, true, 1, 19, 1}};
    int fired = 0;
    for (const Case& c : cases) {
        Shooter().UseProp(MatchPropKind::Bomb, c.free, c.costsMove);
        ASSERT_TRUE(AimAlong(10));
        Shooter()._fire();
        Fly();
        ++fired;
        EXPECT_EQ(data.GetPropCount(PropType::MatchPropBomb), c.stock);
        EXPECT_EQ(Match().Moves(), c.moves);
        EXPECT_EQ(Match().Counters.ShotsTaken, c.shotsTaken);
        EXPECT_EQ(Match().Counters.BombShots, fired);
        EXPECT_EQ(Match().Counters.CleanShots, fired);
        // The queue's bubbles were not fired; the turn end unloads the booster.
        EXPECT_EQ(Shooter().GetQueue().size(), 2u);
        FinishTurn();
        EXPECT_EQ(Shooter().LoadedProp(), MatchPropKind::None);
    }
}

// The level's tutorial booster is not paid for; a running timed grant is used up instead of
// the stock.
TEST_F(ShooterFireTest, TutorialAndTimedBoostersCostNoStock) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.AddProp(PropType::MatchPropBomb, 2, ResourceChangeReason::InitGet);
    data.AddProp(PropType::LimitMatchPropSame, 30, ResourceChangeReason::InitGet);
    LevelData level = ThreeRows();
    level.Guide = 5;  // the bomb's tutorial
    Play(level);
    WaitQueue();
    ASSERT_TRUE(Match().IsGuideProp(MatchPropKind::Bomb));
    ASSERT_TRUE(Match().HasFreeProp(MatchPropKind::Same));
    data.AddProp(PropType::MatchPropSame, 1, ResourceChangeReason::InitGet);
    for (MatchPropKind kind : {MatchPropKind::Bomb, MatchPropKind::Same}) {
        Shooter().UseProp(kind, false, false);
        ASSERT_TRUE(AimAlong(10));
        Shooter()._fire();
        FinishTurn();
    }
    EXPECT_EQ(data.GetPropCount(PropType::MatchPropBomb), 2);
    EXPECT_EQ(data.GetPropCount(PropType::MatchPropSame), 1);
    EXPECT_FALSE(Match().HasFreeProp(MatchPropKind::Same));
}

// Pure bubbles near the path pop as the shot passes within reach of them; one that the shot's
// frame steps carried it past pops on arrival; others stay.
TEST_F(ShooterFireTest, PureBubblesOnThePathPop) {
    Play(boardtest::EmptyLevel(11, 14, true));
    WaitQueue();
    PureAt* jumped = Pure(5, 10);  // the first long frame leaps past it
    PureAt* passed = Pure(5, 4);
    PureAt* aside = Pure(2, 6);
    testenv::Step(1);  // the colliders a frame after the show
    ASSERT_TRUE(AimAlong(0));
    ASSERT_EQ(Target().TargetCell, Cell(5, 0));
    Shooter()._fire();
    const int frames = Fly(0.1f);
    const int arrival = frames - 1;
    EXPECT_FALSE(passed->item);  // back in its pool
    EXPECT_GE(passed->poppedAt, 0);
    EXPECT_LT(passed->poppedAt, arrival);
    EXPECT_FALSE(jumped->item);
    EXPECT_EQ(jumped->poppedAt, arrival);
    EXPECT_EQ(aside->poppedAt, -1);
    EXPECT_TRUE(aside->item);
    EXPECT_EQ(Cell(2, 6)->GetItem(), aside->item.Get());
    EXPECT_NE(Cell(5, 0)->GetItem(), nullptr);
}

// The cells a path passes: pure bubbles within 0.58875 of a segment, in board order, each once.
TEST_F(ShooterFireTest, CollectOnPathListsThePureBubblesNearThePath) {
    Play(boardtest::EmptyLevel(11, 14, true));
    PureAt* a = Pure(5, 8);
    PureAt* b = Pure(5, 3);
    Pure(8, 3);
    const eng::Vec2 c = Cell(5, 8)->GetPosition(), d = Cell(5, 3)->GetPosition();
    std::vector<BubbleCell*> cells;
    // Two segments passing both: each is listed once, top row first.
    ASSERT_TRUE(PureBubbleItem::CollectOnPath(&cells, {c + eng::Vec2{0.58f, -1}, c + eng::Vec2{0.58f, 0}, d}));
    EXPECT_EQ(cells, (std::vector<BubbleCell*>{b->cell, a->cell}));
    cells.clear();
    ASSERT_TRUE(PureBubbleItem::CollectOnPath(&cells, {c + eng::Vec2{0.59f, -1}, c + eng::Vec2{0.59f, 1}}));
    EXPECT_TRUE(cells.empty());
    EXPECT_TRUE(PureBubbleItem::CollectOnPath(&cells, {c}));
    EXPECT_TRUE(cells.empty());
    EXPECT_FALSE(PureBubbleItem::CollectOnPath(nullptr, {c, d}));
}

}  // namespace
