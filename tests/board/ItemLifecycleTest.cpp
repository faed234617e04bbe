#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/BoardTextMesh.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ParticleMgr.h"
#include "board/ParticleObject.h"
#include "board/SceneRoots.h"
#include "core/RoutineTask.h"
#include "core/SortingLayers.h"
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Draw.h"
#include "items/BubbleItem.h"
#include "match/CellGroup.h"
#include "match/ShowScoreTxt.h"
#include "tests/board/BoardTestKit.h"

using boardtest::BoardTest;
using boardtest::EmptyLevel;
using boardtest::MakeLevel;
using boardtest::Probe;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ItemLifecycleTest : public BoardTest {
protected:
    // Fires a bubble of `type` into the cell as the shooter's landing does.
    Item* Land(ItemType type, BubbleCell* cell) {
        Item* shot = ItemMgr::PutItem(ItemMgr::CreateItemInCell(type, nullptr), cell);
        if (shot) shot->OnAttached({0, 1});
        return shot;
    }
    int Heard(const std::string& clip) {
        eng::NullAudioBackend* audio = eng::Audio::nullBackend();
        if (!audio) return 0;
        auto heard = audio->Heard();
        return static_cast<int>(std::count(heard.begin(), heard.end(), clip));
    }
    // Fresh after the engine reset of SetUp.
    MatchLogic& M() { return MatchLogic::Instance(); }
    // Steps at most three seconds until the predicate holds.
    template <class P>
    bool StepUntilDone(P done) {
        for (int i = 0; i < 180 && !done(); ++i) testenv::Step(1, kFrame);
        return done();
    }
};

TEST_F(ItemLifecycleTest, ALandedBubblePopsAGroupOfThreeButNotOfTwo) {
    BubbleGrid* g = Build(MakeLevel(5, true, {"R.R.Y", "....", "....."}));
    // Two reds: the shot beside the right one makes a pair only.
    Land(ItemType::BubbleRed, g->GetCell(3, 0));
    EXPECT_NE(g->GetCell(2, 0)->GetItem(), nullptr);
    EXPECT_NE(g->GetCell(3, 0)->GetItem(), nullptr);
    EXPECT_EQ(M().Counters.CleanShots, 0);

    // Between the left red and the pair: four in a row pop together, in this very call.
    Land(ItemType::BubbleRed, g->GetCell(1, 0));
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g->GetCell(c, 0)->GetItem(), nullptr) << c;
    EXPECT_NE(g->GetCell(4, 0)->GetItem(), nullptr);
    EXPECT_EQ(M().Counters.CleanShots, 1);
    EXPECT_GE(Heard("KTV_SOUND_BUBBLE_ELIMINATE"), 1);
    // Each pop bursts in its colour; the bursts go back to their pool after a second.
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_ITEM_BUBBLE_RED));
    EXPECT_EQ(ParticleMgr::Instance().FreeCount(PrefabName::KTV_EFFECT_ITEM_BUBBLE_RED), 0);
    testenv::Step(65, kFrame);
    EXPECT_EQ(ParticleMgr::Instance().FreeCount(PrefabName::KTV_EFFECT_ITEM_BUBBLE_RED), 4);
    EXPECT_EQ(g->GetLockCount(), 0);
}

TEST_F(ItemLifecycleTest, GoalAndScoreFollowLandingPopAndFall) {
    // Two reds in row 0 and a blue one hanging only from them.
    BubbleGrid* g = Build(MakeLevel(5, true, {"RR...", "B...", "....."}));
    ASSERT_EQ(M().TargetLeft(), 3);
    M().SetCombo(2);
    Land(ItemType::BubbleRed, g->GetCell(2, 0));
    // Landing -1, three pops +3, the blue's fall +1 when it starts.
    EXPECT_EQ(M().TargetLeft(), 0);
    EXPECT_EQ(M().Score(), 3 * 10 * 2);
    EXPECT_EQ(g->GetCell(0, 1)->GetItem(), nullptr);
    EXPECT_EQ(g->GetFallCount(), 1);
    // The fall pays the score fixed when it began, whatever the combo does meanwhile.
    M().SetCombo(5);
    testenv::Step(120, kFrame);
    EXPECT_EQ(g->GetFallCount(), 0);
    EXPECT_EQ(M().Score(), 3 * 10 * 2 + 20 * 2);
    EXPECT_EQ(g->GetLockCount(), 0);
}

TEST_F(ItemLifecycleTest, AShortFallHoldsTheLockForItsFirstFifthOfASecond) {
    BubbleGrid* g = Build(MakeLevel(5, true, {".....", "....", "..B.."}));
    // The fall root at the bubble's height: the path ends almost where it starts.
    eng::Node* shooter = eng::Node::Create("shooter", SceneRoots::Instance().GetOrigin());
    eng::Node* fallRoot = eng::Node::Create("fall_root_trans", shooter);
    fallRoot->setLocalPosition({0, g->GetCell(2, 2)->GetPosition().y, 0});
    M().SetShooter(shooter);

    Item* blue = g->GetCell(2, 2)->GetItem();
    ItemToken use(blue);
    int16_t counter = 0;
    blue->Drop(counter, 0, 1);
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(blue->IsDropping());
    EXPECT_EQ(blue->GetCell(), nullptr);
    EXPECT_EQ(blue->GetView()->parent(), fallRoot);
    EXPECT_EQ(g->GetLockCount(), 1);
    // A second drop of a falling item does nothing.
    blue->Drop(counter, 0, 1);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(g->GetFallCount(), 1);

    testenv::Step(6, kFrame);  // 0.1 s
    EXPECT_EQ(g->GetLockCount(), 1);
    testenv::Step(9, kFrame);  // 0.25 s
    EXPECT_EQ(g->GetLockCount(), 0);
    EXPECT_EQ(g->GetFallCount(), 0);
    EXPECT_FALSE(use);  // eliminated and recycled at the end
}

TEST_F(ItemLifecycleTest, ASubItemCanKeepItsBubbleFromFalling) {
    BubbleGrid* g = Build(MakeLevel(5, true, {".....", "....", "..B.."}));
    Item* blue = g->GetCell(2, 2)->GetItem();
    struct Anchor : Probe {
        using Probe::Probe;
        bool OnBeforeDrop() override { return true; }
    };
    probes.push_back(std::make_unique<Anchor>("anchor", &trace, 2));
    ASSERT_TRUE(blue->AddSubItem(probes.back().get()));
    int16_t counter = 0;
    blue->Drop(counter, 0, 1);
    EXPECT_EQ(counter, 2);  // the item and its sub item were sorted for the fall
    EXPECT_EQ(blue->GetCell(), g->GetCell(2, 2));
    EXPECT_FALSE(blue->IsDropping());
    EXPECT_EQ(g->GetFallCount(), 0);
    ASSERT_FALSE(blue->GetRenderers().empty());
    EXPECT_EQ(blue->GetRenderers().front()->sortingLayerID, SortingLayers::GetDrop());
}

TEST_F(ItemLifecycleTest, TheRingAroundAPoppedGroupHearsOfItOnce) {
    BubbleGrid* g = Build(MakeLevel(5, true, {"RRR..", "....", "....."}));
    const std::pair<int, int> around[] = {{3, 0}, {0, 1}, {1, 1}, {2, 1}};
    for (auto [c, r] : around) MakeProbe(std::to_string(c) + std::to_string(r))->SetCell(g->GetCell(c, r));
    Item* start = g->GetCell(0, 0)->GetItem();
    CellGroup* group = g->GetMatchGroup(start, [](Item* it) { return BubbleItem::MatchesColor(it, BubbleColor::Red); });
    ASSERT_EQ(group->Items.size(), 3u);
    start->EliminateGroup(group, BubbleColor::Red, 0);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g->GetCell(c, 0)->GetItem(), nullptr);
    for (auto [c, r] : around)
        EXPECT_EQ(std::count(trace.begin(), trace.end(), std::to_string(c) + std::to_string(r) + ":near"), 1) << c << r;
}

TEST_F(ItemLifecycleTest, ReplacementCountsBubblesThatComeOrGo) {
    BubbleGrid* g = Build(MakeLevel(5, true, {"RRY..", "....", "....."}));
    const int before = M().TargetLeft();
    Item* yellow = g->GetCell(1, 0)->GetItem()->Replace(ItemType::BubbleYellow, false);
    ASSERT_NE(yellow, nullptr);
    EXPECT_EQ(g->GetCell(1, 0)->GetItem(), yellow);
    EXPECT_EQ(M().TargetLeft(), before);
    // A colour bubble turned into a kind outside the set counts as collected, and back.
    Item* none = yellow->Replace(ItemType::BubbleNone, false);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(M().TargetLeft(), before - 1);
    ASSERT_NE(none->Replace(ItemType::BubbleRed, false), nullptr);
    EXPECT_EQ(M().TargetLeft(), before);

    testenv::LogCapture log;
    EXPECT_EQ(g->GetCell(0, 0)->GetItem()->Replace(ItemType::Chain, false), nullptr);
    EXPECT_TRUE(log.Contains("Item.Replace failed, can't replace to type Chain, because it's sub item"));
    EXPECT_EQ(g->GetCell(0, 0)->GetItem()->Replace(ItemType::BubbleOrange, false), nullptr);
    EXPECT_TRUE(log.Contains("Item.Replace failed, can't create itemtype BubbleOrange"));
    EXPECT_NE(g->GetCell(0, 0)->GetItem(), nullptr);
}

TEST_F(ItemLifecycleTest, AScoreShowsAFloatingLabel) {
    BubbleGrid* g = Build(MakeLevel(5, true, {"R....", "....", "....."}));
    g->GetCell(0, 0)->GetItem()->AddScore(30);
    EXPECT_EQ(M().Score(), 30);
    ASSERT_EQ(ParticleMgr::Instance().FreeCount(PrefabName::KTV_EFFECT_SCORE_TM), 0);
    eng::Node* particles = SceneRoots::Instance().GetParticleRoot();
    std::vector<ShowScoreTxt*> labels;
    particles->GetComponentsInChildren(labels, false);
    ASSERT_EQ(labels.size(), 1u);
    for (const auto& text : labels[0]->Texts()) EXPECT_EQ(text->text, "30");
}

// ---- Effects ----

class ParticleMgrTest : public BoardTest {
protected:
    ParticleMgr& Mgr() { return ParticleMgr::Instance(); }
};

TEST_F(ParticleMgrTest, FireAndForgetRecyclesAfterItsLifetimeOwnedOnesStay) {
    const PrefabName pop = PrefabName::KTV_EFFECT_ITEM_BUBBLE_BLUE;
    ParticleObject* timed = Mgr().PlayAtPos({1, 2, 0}, pop, 1);
    ParticleObject* owned = Mgr().Get(pop, {0, 0}, 0, true);
    ASSERT_NE(timed, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_NE(timed, owned);
    EXPECT_EQ(timed->Root()->parent(), SceneRoots::Instance().GetParticleRoot());
    EXPECT_TRUE(timed->Root()->activeSelf());
    testenv::Step(58, kFrame);
    EXPECT_FALSE(timed->IsInPool);
    testenv::Step(4, kFrame);
    EXPECT_TRUE(timed->IsInPool);
    EXPECT_FALSE(timed->Root()->activeSelf());
    EXPECT_FALSE(owned->IsInPool);
    // Reused for the same id: the same object, started again.
    EXPECT_EQ(Mgr().PlayAtPos({0, 0, 0}, pop, 1), timed);
    Mgr().Recycle(owned);
    Mgr().Recycle(owned);
    EXPECT_EQ(Mgr().FreeCount(pop), 1);

    testenv::LogCapture log;
    EXPECT_EQ(Mgr().PlayAtCell(nullptr, pop, 1), nullptr);
    EXPECT_TRUE(log.Contains("ParticleMgr.PlayAtCell, cell is null"));
    EXPECT_EQ(Mgr().PlayAtPos({0, 0, 0}, PrefabName::KTV_EFFECT_EASTER_EGG_ORANGE, 1), nullptr);
    EXPECT_TRUE(log.Contains("ParticleObject.Init failed , resName KTV_EFFECT_EASTER_EGG_ORANGE"));
    EXPECT_TRUE(log.Contains("ParticleMgr.PlayAtPos, invalid resName KTV_EFFECT_EASTER_EGG_ORANGE"));
}

TEST_F(ParticleMgrTest, PrewarmFillsThePoolOnceAndClearAllDropsIt) {
    const PrefabName pop = PrefabName::KTV_EFFECT_ITEM_BUBBLE_GREEN;
    Mgr().Prewarm(pop, 10);
    EXPECT_EQ(Mgr().FreeCount(pop), 10);
    Mgr().Prewarm(pop, 10);
    EXPECT_EQ(Mgr().FreeCount(pop), 10);
    std::vector<ParticleObject*> taken;
    for (int i = 0; i < 10; ++i) taken.push_back(Mgr().Get(pop, {0, 0}, 0, true));
    EXPECT_EQ(Mgr().FreeCount(pop), 0);
    for (ParticleObject* p : taken) Mgr().Recycle(p);
    // An instance played and already back in its pool is reset again without harm.
    ParticleObject* played = Mgr().PlayAtPos({0, 0, 0}, pop, 1);
    Mgr().Recycle(played);
    Mgr().ClearAll();
    EXPECT_FALSE(Mgr().HasPool(pop));
    EXPECT_NE(Mgr().PlayAtPos({0, 0, 0}, pop, 1), nullptr);
}

TEST_F(ParticleMgrTest, EachEffectGetsItsOwnBandOfSortingOrders) {
    ParticleObject* first = Mgr().Get(PrefabName::KTV_EFFECT_ITEM_BUBBLE_RED, {0, 0}, 0, true);
    ParticleObject* second = Mgr().Get(PrefabName::KTV_EFFECT_BUBBLE_TRAIL, {0, 0}, 0, true);
    ParticleObject* score = Mgr().Get(PrefabName::KTV_EFFECT_SCORE_TM, {0, 0}, 0, true);
    ASSERT_TRUE(first && second && score);
    auto orders = [](ParticleObject* p) {
        std::vector<int> out;
        for (const auto& r : p->Renderers()) out.push_back(r->sortingOrder);
        return out;
    };
    EXPECT_EQ(orders(first), (std::vector<int>{0}));
    // The trail's two renderers share their template order 0 and get two consecutive orders.
    std::vector<int> trail = orders(second);
    std::sort(trail.begin(), trail.end());
    EXPECT_EQ(trail, (std::vector<int>{-20, -19}));
    // The score label keeps the orders it was written with.
    EXPECT_EQ(orders(score), (std::vector<int>{200, 201}));
    for (const auto& r : first->Renderers()) EXPECT_EQ(r->sortingLayerID, SortingLayers::GetParticle());
    // Built again later, an id keeps its band.
    ParticleObject* again = Mgr().Get(PrefabName::KTV_EFFECT_ITEM_BUBBLE_RED, {0, 0}, 0, true);
    EXPECT_NE(again, first);
    EXPECT_EQ(orders(again), (std::vector<int>{0}));
}

TEST_F(ParticleMgrTest, AnInstanceBuiltAtTheTopGoesUnderTheParticleRootWhenRecycled) {
    ParticleObject* loose = Mgr().Get(PrefabName::KTV_EFFECT_BUBBLE_TRAIL, {0, 0}, 0, false);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->Root()->parent(), nullptr);
    Mgr().Recycle(loose);
    EXPECT_EQ(loose->Root()->parent(), SceneRoots::Instance().GetParticleRoot());
}

}  // namespace

namespace {

TEST_F(ItemLifecycleTest, ALandingShakesTheBubblesAroundItAndTheyComeBack) {
    BubbleGrid* g = Build(MakeLevel(5, true, {"RYB..", "....", "....."}));
    eng::Node* yellowShow = g->GetCell(1, 0)->GetItem()->GetShowPart();
    ASSERT_NE(yellowShow, nullptr);
    Land(ItemType::BubbleBlue, g->GetCell(0, 1));
    EXPECT_EQ(yellowShow->localPosition().x, 0.0f);  // the bounce waits a frame
    testenv::Step(4, kFrame);
    const eng::Vec3 pushed = yellowShow->localPosition();
    EXPECT_GT(std::abs(pushed.x) + std::abs(pushed.y), 0.01f);
    testenv::Step(15, kFrame);
    EXPECT_NEAR(yellowShow->localPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(yellowShow->localPosition().y, 0.0f, 1e-4f);
}

TEST_F(ItemLifecycleTest, AFlyingEffectHoldsTheBoardUntilItArrives) {
    BubbleGrid* g = Build(MakeLevel(5, true, {"R....", "....", "....."}));
    BubbleCell* target = g->GetCell(4, 0);
    ParticleObject* spark = ParticleMgr::Instance().Get(PrefabName::KTV_EFFECT_BUBBLE_TRAIL, {0, -5}, 0, true);
    ASSERT_NE(spark, nullptr);
    bool arrived = false;
    RoutineTask::Get()->Run(Item::FlyEffectToCell(spark, target, true, [&] { arrived = true; }));
    EXPECT_EQ(g->GetLockCount(), 1);
    EXPECT_TRUE(target->IsBusy);
    EXPECT_TRUE(StepUntilDone([&] { return arrived; }));
    EXPECT_FALSE(target->IsBusy);
    EXPECT_EQ(g->GetLockCount(), 0);
    EXPECT_TRUE(spark->IsInPool);
}

// A board cleared under a flight (a retry keeps the effect pools): the effect lands on nothing
// and still goes back to its pool, not left on screen over the next board.
TEST_F(ItemLifecycleTest, AnEffectFlyingWhenItsBoardIsClearedStillGoesBackToItsPool) {
    BubbleGrid* g = Build(MakeLevel(5, true, {"R....", "....", "....."}));
    ParticleObject* spark = ParticleMgr::Instance().Get(PrefabName::KTV_EFFECT_BUBBLE_TRAIL, {0, -5}, 0, true);
    ASSERT_NE(spark, nullptr);
    bool arrived = false;
    RoutineTask::Get()->Run(Item::FlyEffectToCell(spark, g->GetCell(4, 0), true, [&] { arrived = true; }));
    testenv::Step(2, kFrame);
    MatchLogic::Instance().ClearMatch(false);
    Build(MakeLevel(5, true, {"Y....", "....", "....."}));
    EXPECT_TRUE(StepUntilDone([&] { return spark->IsInPool; }));
    EXPECT_FALSE(arrived) << "nothing of the cleared board is touched";
}

}  // namespace
