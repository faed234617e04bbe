#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/EventType.h"
#include "core/ZEventSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "core/RoutineTask.h"
#include "core/RandomUtil.h"
#include "tests/match/ShooterTestKit.h"

using namespace shootertest;

namespace {

// The queue around the shooter: its slots, the fills, the swap and the boosters loaded in its
// place, on a board of three rows.
class ShooterQueueTest : public ShooterTest {
protected:
    ShootManager& Shooter() { return ShootManager::Instance(); }
    std::vector<Item*>& Queue() { return Shooter().GetQueue(); }
    static LevelData ThreeRows() {
        return boardtest::MakeLevel(11, true, {"RRRRRRRRRRR", "YYYYYYYYYY", "BBBBBBBBBBB", "", "", "", "", "", ""});
    }
    static eng::Vec3 Pos(Item* item) { return item->GetView()->localPosition(); }
    static float Scale(Item* item) { return item->GetView()->localScale().x; }
    static bool Shown(Item* item) { return item->GetView()->activeSelf(); }
    void ExpectInSlot(Item* item, int slot) {
        const eng::Vec3 p = Pos(item), want = Shooter().GetSlotOffset(slot);
        EXPECT_NEAR(p.x, want.x, 1e-4f) << "slot " << slot;
        EXPECT_NEAR(p.y, want.y, 1e-4f) << "slot " << slot;
        EXPECT_NEAR(Scale(item), ShootManager::kSlotScales[slot], 1e-4f) << "slot " << slot;
    }
    // Runs the fill the match runs when moves are granted.
    void InstantFill() {
        RoutineTask::Get()->Run(Shooter()._fillQueue(true));
        WaitQueue();
    }
    int Heard(const char* sound) const {
        auto heard = eng::Audio::nullBackend()->Heard();
        return static_cast<int>(std::count(heard.begin(), heard.end(), sound));
    }
};

TEST_F(ShooterQueueTest, TheFirstFillSlidesTwoBubblesIntoTheirSlots) {
    Play(ThreeRows());
    ASSERT_EQ(Queue().size(), 2u);
    EXPECT_TRUE(Shooter().IsQueueBusy());
    EXPECT_EQ(Shooter().RefillSerial(), 2);
    // The slots: straight above the centre, then lower right, lower left.
    EXPECT_NEAR(Shooter().GetSlotOffset(0).y, ShootManager::kLaunchOffset, 1e-5f);
    EXPECT_GT(Shooter().GetSlotOffset(1).x, 0);
    EXPECT_LT(Shooter().GetSlotOffset(1).y, 0);
    EXPECT_LT(Shooter().GetSlotOffset(2).x, 0);
    EXPECT_LT(Shooter().GetSlotOffset(2).y, 0);
    // Halfway, the second bubble is still popping in.
    testenv::Step(6);
    EXPECT_GT(Scale(Queue()[1]), 0.0f);
    EXPECT_LT(Scale(Queue()[1]), 0.8f);
    WaitQueue();
    EXPECT_FALSE(Shooter().IsQueueBusy());
    ExpectInSlot(Queue()[1], 1);
    for (Item* item : Queue()) {
        EXPECT_EQ(item->GetView()->parent(), shooter);
        EXPECT_EQ(item->GetCell(), nullptr);
    }
}

// The queue never holds more bubbles than moves are left; granted moves fill it again at once.
TEST_F(ShooterQueueTest, TheQueueIsTrimmedToTheMovesLeft) {
    Play(ThreeRows());
    WaitQueue();
    MatchLogic& match = MatchLogic::Instance();
    struct Case {
        int moves;
        size_t bubbles;
    };
    for (Case c : {Case{1, 1}, Case{0, 0}, Case{5, 2}}) {
        match.CostMoves(match.Moves() - c.moves, c.moves > 0);
        InstantFill();
        EXPECT_EQ(match.Moves(), c.moves);
        EXPECT_EQ(Queue().size(), c.bubbles) << c.moves << " moves";
    }
    ExpectInSlot(Queue()[0], 0);
    ExpectInSlot(Queue()[1], 1);
    EXPECT_EQ(Shooter().GetCurrentColor(), Queue()[0]->GetColor());
}

TEST_F(ShooterQueueTest, AThirdBallFillsAtOnceInTheLowerLeftSlot) {
    Play(ThreeRows());
    WaitQueue();
    Shooter().AddThirdBall();
    ASSERT_EQ(Queue().size(), 3u);
    EXPECT_EQ(Shooter().SlotCount(), 3);
    ExpectInSlot(Queue()[2], 2);
    EXPECT_FALSE(Shooter().IsQueueBusy());
}

// A swap turns the queue by one, counter-clockwise: with two bubbles they trade, with three the
// launch bubble goes to the lower left and the others move up a slot.
TEST_F(ShooterQueueTest, ASwapTurnsTheQueue) {
    Play(ThreeRows());
    WaitQueue();
    const std::vector<Item*> two = Queue();
    Shooter().Switch();
    EXPECT_TRUE(Shooter().IsQueueBusy());
    testenv::Step(3);
    // On its way from the launch slot the first bubble swings out to the left.
    EXPECT_LT(Pos(two[0]).x, 0);
    WaitQueue();
    EXPECT_EQ(Queue(), (std::vector<Item*>{two[1], two[0]}));
    ExpectInSlot(two[1], 0);
    ExpectInSlot(two[0], 1);

    Shooter().AddThirdBall();
    const std::vector<Item*> three = Queue();
    Shooter().Switch();
    WaitQueue();
    EXPECT_EQ(Queue(), (std::vector<Item*>{three[1], three[2], three[0]}));
    for (int k = 0; k < 3; ++k) ExpectInSlot(Queue()[k], k);
    EXPECT_EQ(Heard("KTV_SOUND_SHOOTER_SWITCH"), 2);
}

// While the queue fills or turns a booster cannot be loaded; once loaded, it hides the queue
// (a swap then only plays its sound), and unloading shows the queue again.
TEST_F(ShooterQueueTest, BoostersLoadOnlyWhileTheQueueRests) {
    std::vector<std::pair<MatchPropKind, bool>> uses;
    ZEventSystem::Regist(EventType::OnUseProp, this, ZeventHandler(this, [&uses](const EventArgs& args) {
                             uses.emplace_back(EventArg<MatchPropKind>(args, 0), EventArg<bool>(args, 1));
                         }));
    Play(ThreeRows());
    ASSERT_TRUE(Shooter().IsQueueBusy());
    Shooter().UseProp(MatchPropKind::Bomb, false, false);
    EXPECT_EQ(Shooter().LoadedProp(), MatchPropKind::None);
    EXPECT_TRUE(uses.empty());

    WaitQueue();
    Shooter().UseProp(MatchPropKind::Bomb, true, true);
    EXPECT_EQ(Shooter().LoadedProp(), MatchPropKind::Bomb);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0], std::make_pair(MatchPropKind::Bomb, true));
    for (Item* item : Queue()) EXPECT_FALSE(Shown(item));

    const std::vector<Item*> before = Queue();
    Shooter().Switch();
    EXPECT_FALSE(Shooter().IsQueueBusy());
    EXPECT_EQ(Queue(), before);
    EXPECT_EQ(Heard("KTV_SOUND_SHOOTER_SWITCH"), 1);

    Shooter().UseProp(MatchPropKind::None, false, false);
    EXPECT_EQ(uses.back(), std::make_pair(MatchPropKind::None, false));
    for (Item* item : Queue()) EXPECT_TRUE(Shown(item));

    // Queued boosters load one after another, free and costing a move.
    Shooter().QueuedProps = {MatchPropKind::Same, MatchPropKind::Horizon};
    Shooter().UseNextQueuedProp();
    EXPECT_EQ(Shooter().LoadedProp(), MatchPropKind::Same);
    EXPECT_EQ(Shooter().QueuedProps, std::vector<MatchPropKind>{MatchPropKind::Horizon});
    ZEventSystem::Unregist(EventType::OnUseProp, this);
}

// Scripted refills take their own weights; the others follow the level's weights. The advisor
// stays out here: the easy start waits for a dry turn first.
TEST_F(ShooterQueueTest, RefillsFollowTheLevelsWeights) {
    LevelData level = ThreeRows();
    level.Config = {{0, {{ItemType::BubbleRed, 1}, {ItemType::BubbleYellow, 2}, {ItemType::BubbleBlue, 3}}},
                    {2, {{ItemType::BubblePink, 1}}}};
    Play(level);
    // The kit loaded red over the first bubble; the second is the scripted pink one.
    EXPECT_EQ(Queue()[1]->GetItemType(), ItemType::BubblePink);
    Shooter().SetAdvisorDelay(1);

    RandomUtil::SetSeed(77);
    std::map<ItemType, int> drawn;
    const int n = 6000;
    for (int i = 0; i < n; ++i) {
        RoutineTask::Get()->Run(Shooter()._refill());
        ASSERT_EQ(Queue().size(), 3u);
        ++drawn[Queue().back()->GetItemType()];
        ItemPool::Recycle(Queue().back());
        Queue().pop_back();
    }
    EXPECT_EQ(drawn.size(), 3u);
    // Chi-square against 1 : 2 : 3, two degrees of freedom: 13.8 is the 0.1 % bound.
    const std::pair<ItemType, double> expected[] = {
        {ItemType::BubbleRed, n / 6.0}, {ItemType::BubbleYellow, n / 3.0}, {ItemType::BubbleBlue, n / 2.0}};
    double chi = 0;
    for (auto [type, e] : expected) chi += (drawn[type] - e) * (drawn[type] - e) / e;
    EXPECT_LT(chi, 13.8);
}

}  // namespace
