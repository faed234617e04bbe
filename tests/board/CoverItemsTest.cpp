// The covers of a bubble (grove, rope, mud) and the piranha on a real board: which events reach
// the bubble through each, what a matching group, a blast or a landing shot does to them, the
// mud's jump (and the jumps that can no longer land), the piranha's turns; lock and fall counts
// back to 0 after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ParticleMgr.h"
#include "core/ResRef.h"
#include "core/SoundMgr.h"
#include "items/CoverItems.h"
#include "items/LightningItems.h"
#include "items/PiranhaItem.h"
#include "match/CellGroup.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;

constexpr float kDt = 1.0f / 60.0f;

bool Playing(AudioName id) {
    const auto clip = ResRef::GetAudio(id);
    for (const auto& obj : SoundMgr::Instance().Objects())
        if (obj->IsPlaying && obj->Clip() == clip) return true;
    return false;
}

class CoverItemsTest : public matchtest::TurnTest {
protected:
    void ExpectBoardFree() {
        EXPECT_TRUE(Settle());
        EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
        EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
    }
    // Every cell's sub items sit on a live host that holds them.
    void ExpectNoStraySubItems() {
        Match().Grid()->ForEachCell([](BubbleCell* cell) {
            Item* main = cell->GetItem();
            if (!main) return;
            for (int s = 1; s < Item::kSubItemSlots; ++s)
                if (Item* sub = main->GetSubItem(s)) {
                    EXPECT_FALSE(sub->IsInPool);
                    EXPECT_EQ(sub->GetParent(), main);
                }
        });
    }
};

// ---- Routing: what reaches the bubble through each cover ----

enum class Ev { Touch, Hit, Near, Neighbour, Blast };
const char* EvName(Ev e) {
    switch (e) {
        case Ev::Touch: return "attached";
        case Ev::Hit: return "hit";
        case Ev::Near: return "near";
        case Ev::Neighbour: return "eliminated";
        default: return "blast";
    }
}

struct RouteCase {
    T cover;
    T host;  // the kind the probe host answers
    Ev event;
    bool reachesHost;
    bool coverStays;
};

class CoverRoutingTest : public CoverItemsTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(CoverRoutingTest, TheEventReachesTheBubbleOrTheCoverAsItsKindSays) {
    const RouteCase& c = GetParam();
    // One bubble alone: a hurt mud finds nowhere to jump.
    Start(KindLevel(11, {{T::BubbleNone}, {}, {}}));
    boardtest::Probe* host = MakeProbe("host");
    host->kind = c.host;
    host->MakeView();
    host->SetCell(Cell(4, 1));
    Item* cover = Put(c.cover, 4, 1);
    ASSERT_NE(cover, nullptr);
    ASSERT_EQ(cover->GetParent(), host);
    ItemToken use(cover);

    BubbleCell* cell = Cell(4, 1);
    switch (c.event) {
        case Ev::Touch: cell->OnTouchedByShot(nullptr); break;
        case Ev::Hit: cell->HitAfter(0, BubbleColor::Red); break;
        case Ev::Near: cell->OnNearMatch(BubbleColor::Red); break;
        case Ev::Neighbour: cell->OnNeighbourEliminated(); break;
        case Ev::Blast: cell->Blast(); break;
    }
    testenv::Step(2, kDt);
    const bool reached = std::find(trace.begin(), trace.end(), std::string("host:") + EvName(c.event)) != trace.end();
    EXPECT_EQ(reached, c.reachesHost);
    EXPECT_EQ(static_cast<bool>(use) && host->GetSubItem(cover->GetLayer()) == cover, c.coverStays);
    ExpectBoardFree();
}

INSTANTIATE_TEST_SUITE_P(
    Covers, CoverRoutingTest,
    ::testing::Values(
        // The grove passes everything; a touch removes it, a neighbour's pop removes it and stops there.
        RouteCase{T::Grove, T::BubbleRed, Ev::Touch, true, false}, RouteCase{T::Grove, T::BubbleRed, Ev::Hit, true, true},
        RouteCase{T::Grove, T::BubbleRed, Ev::Near, true, true},
        RouteCase{T::Grove, T::BubbleRed, Ev::Neighbour, false, false},
        RouteCase{T::Grove, T::BubbleRed, Ev::Blast, true, true},
        // The rope on a plain bubble: hits and blasts break it, touches and near matches stop at it.
        RouteCase{T::Rope, T::BubbleRed, Ev::Touch, false, true}, RouteCase{T::Rope, T::BubbleRed, Ev::Hit, false, false},
        RouteCase{T::Rope, T::BubbleRed, Ev::Near, false, true},
        RouteCase{T::Rope, T::BubbleRed, Ev::Neighbour, true, true},
        RouteCase{T::Rope, T::BubbleRed, Ev::Blast, false, false},
        // On a touch-activated host a touch breaks it; on a clone a near match does.
        RouteCase{T::Rope, T::BubbleBomb, Ev::Touch, false, false},
        RouteCase{T::Rope, T::BubbleBomb, Ev::Near, false, true},
        RouteCase{T::Rope, T::BubbleClone, Ev::Near, false, false},
        RouteCase{T::Rope, T::BubbleClone, Ev::Touch, false, true},
        // The mud shields everything; a touch or a blast hurts it (with nowhere to jump, it dies).
        RouteCase{T::Mud, T::BubbleRed, Ev::Touch, false, false}, RouteCase{T::Mud, T::BubbleRed, Ev::Hit, false, true},
        RouteCase{T::Mud, T::BubbleRed, Ev::Near, false, true},
        RouteCase{T::Mud, T::BubbleRed, Ev::Neighbour, false, true},
        RouteCase{T::Mud, T::BubbleRed, Ev::Blast, false, false},
        // An open piranha lets everything through, a closed one nothing.
        RouteCase{T::PiranhaOpen, T::BubbleRed, Ev::Touch, true, true},
        RouteCase{T::PiranhaOpen, T::BubbleRed, Ev::Hit, true, true},
        RouteCase{T::PiranhaOpen, T::BubbleRed, Ev::Near, true, true},
        RouteCase{T::PiranhaOpen, T::BubbleRed, Ev::Neighbour, true, true},
        RouteCase{T::PiranhaOpen, T::BubbleRed, Ev::Blast, true, true},
        RouteCase{T::PiranhaClose, T::BubbleRed, Ev::Touch, false, true},
        RouteCase{T::PiranhaClose, T::BubbleRed, Ev::Hit, false, true},
        RouteCase{T::PiranhaClose, T::BubbleRed, Ev::Near, false, true},
        RouteCase{T::PiranhaClose, T::BubbleRed, Ev::Neighbour, false, true},
        RouteCase{T::PiranhaClose, T::BubbleRed, Ev::Blast, false, true}),
    [](const ::testing::TestParamInfo<RouteCase>& info) {
        return std::string(ToString(info.param.cover)) + "_on_" + ToString(info.param.host) + "_" +
               EvName(info.param.event);
    });

// ---- Covers in a real match ----

TEST_F(CoverItemsTest, ARopedBubbleInAMatchingGroupStaysWhileTheRestPopsAndTheRopeBreaksWithItsEffect) {
    Start(KindLevel(11, {{T::BubbleRed, T::BubbleRed, T::BubbleRed, T::BubbleYellow}, {}, {}}));
    Put(T::Rope, 1, 0);
    Land(T::BubbleRed, 0, 1);
    testenv::Step(1, kDt);
    EXPECT_TRUE(Playing(AudioName::KTV_SOUND_WEB_DESTROY));
    ExpectBoardFree();
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(2, 0), nullptr);
    ASSERT_NE(At(1, 0), nullptr);
    EXPECT_EQ(At(1, 0)->GetItemType(), T::BubbleRed);
    EXPECT_FALSE(At(1, 0)->HasSubItems());
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_ROPE_DIE));
}

// A grove on the first bubble of a popped group leaves with it, silently; beside a popped bubble
// or a landing shot it is blown off with its rustle.
TEST_F(CoverItemsTest, AGrovePoppedWithItsBubbleIsSilentWhileOneBlownOffByATouchRustles) {
    Start(KindLevel(11, {{T::BubbleRed, T::BubbleRed, T::BubbleRed, T::BubbleYellow, T::BubbleYellow}, {}, {}}));
    Item* grove = Put(T::Grove, 1, 0);
    ItemToken groveUse(grove);
    CellGroup* group = Match().Grid()->GetMatchGroup(At(1, 0), [](Item* it) { return it->GetColor() == BubbleColor::Red; });
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Items.front(), At(1, 0));
    At(1, 0)->EliminateGroup(group, BubbleColor::Red, 0);
    EXPECT_FALSE(groveUse);
    EXPECT_FALSE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_GROVE));
    EXPECT_FALSE(Playing(AudioName::KTV_SOUND_GROVE));
    ExpectBoardFree();
    EXPECT_EQ(At(1, 0), nullptr);

    Put(T::Grove, 4, 0);
    Land(T::BubbleBlue, 4, 1);
    EXPECT_TRUE(Playing(AudioName::KTV_SOUND_GROVE));
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_GROVE));
    EXPECT_FALSE(At(4, 0)->HasSubItems());
    ExpectBoardFree();
}

TEST_F(CoverItemsTest, ABombLeavesAClosedPiranhasBubbleAndATurnLaterRemovesBoth) {
    Start(KindLevel(11, {{T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow,
                          T::BubbleYellow, T::BubbleYellow, T::BubbleYellow, T::BubbleYellow},
                         {}, {}}));
    Item* piranha = Put(T::PiranhaClose, 5, 0);
    ASSERT_NE(Cell(5, 1)->GetDirTo(Cell(5, 0)), HexDir::None);
    Put(T::BubbleBomb, 5, 1);
    Land(T::BubbleBlue, 6, 1);
    ExpectBoardFree();
    ASSERT_NE(At(5, 0), nullptr);
    EXPECT_EQ(At(5, 0)->GetSubItem(2), piranha);

    static_cast<PiranhaItem*>(piranha)->OnTurnStep();  // the next shot: open
    ItemToken piranhaUse(piranha);
    Put(T::BubbleBomb, 5, 1);
    Land(T::BubbleBlue, 6, 1);
    ExpectBoardFree();
    EXPECT_EQ(At(5, 0), nullptr);
    EXPECT_FALSE(piranhaUse);
}

TEST_F(CoverItemsTest, AClosedPiranhaIsClosedForTheFirstShotAndOpenForTheSecondEachWithItsSound) {
    Start(KindLevel(11, {{T::BubbleYellow, T::BubbleYellow, T::BubbleBlue, T::BubbleBlue}, {}, {}}));
    auto* piranha = static_cast<PiranhaItem*>(Put(T::PiranhaClose, 0, 0));
    ASSERT_NE(piranha, nullptr);
    EXPECT_FALSE(piranha->IsOpen());
    EXPECT_TRUE(At(0, 0)->HasBlockingSubItem());
    EXPECT_FALSE(At(0, 0)->HasBlockingSubItemAhead(1));

    // Each shot's end flips the mouth, with its sound in that frame.
    auto shotFlips = [&](int column, AudioName sound) {
        const bool before = piranha->IsOpen();
        Fire(T::BubbleRed, column, 0);
        for (int i = 0; i < 600 && piranha->IsOpen() == before; ++i) testenv::Step(1, kDt);
        EXPECT_NE(piranha->IsOpen(), before);
        EXPECT_TRUE(Playing(sound));
        FinishTurn();
        ExpectBoardFree();
    };
    shotFlips(5, AudioName::KTV_SOUND_BALL_OPEN);
    EXPECT_TRUE(piranha->IsOpen());
    EXPECT_FALSE(At(0, 0)->HasBlockingSubItem());
    shotFlips(7, AudioName::KTV_SOUND_BALL_OFF);
    EXPECT_FALSE(piranha->IsOpen());
}

// ---- The mud's jump ----

TEST_F(CoverItemsTest, AHurtMudJumpsAfterAQuarterSecondAndShowsInkOnItsNewBubble) {
    // (1,0) is the only free coloured bubble: (3,0) carries a rope.
    Start(KindLevel(11, {{T::BubbleYellow, T::BubbleBlue, T::BubbleNone, T::BubbleRed}, {}, {}}));
    auto* mud = static_cast<MudItem*>(Put(T::Mud, 0, 0));
    Put(T::Rope, 3, 0);
    Cell(0, 0)->Blast();
    EXPECT_EQ(mud->HitsLeft(), 1);
    EXPECT_TRUE(Playing(AudioName::KTV_SOUND_MUD_1));
    EXPECT_TRUE(Cell(1, 0)->IsBusy);
    EXPECT_GT(Match().Grid()->GetLockCount(), 0);
    testenv::Step(13, kDt);  // 0.22 s: still on its old bubble
    EXPECT_EQ(mud->GetParent(), At(0, 0));
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_MUD_HURT));
    ExpectBoardFree();
    EXPECT_EQ(mud->GetParent(), At(1, 0));
    EXPECT_TRUE(mud->ShowsInk());
    EXPECT_FALSE(Cell(1, 0)->IsBusy);
    ASSERT_NE(At(0, 0), nullptr);  // the uncovered bubble stays
    EXPECT_FALSE(At(0, 0)->HasSubItems());

    // The second hurt removes it.
    ItemToken use(mud);
    Cell(1, 0)->Blast();
    EXPECT_FALSE(use);
    EXPECT_TRUE(Playing(AudioName::KTV_SOUND_MUD_2));
    EXPECT_TRUE(ParticleMgr::Instance().HasPool(PrefabName::KTV_EFFECT_MUD_DIE));
    ExpectBoardFree();
}

TEST_F(CoverItemsTest, AMudWithNoFreeColouredBubbleDiesOnItsFirstHurt) {
    Start(KindLevel(11, {{T::BubbleYellow, T::BubbleBlue, T::BubbleRed, T::BubbleNone}, {}, {}}));
    Item* mud = Put(T::Mud, 0, 0);
    Put(T::Grove, 1, 0);
    Cell(2, 0)->IsBusy = true;
    ItemToken use(mud);
    Cell(0, 0)->Blast();
    EXPECT_FALSE(use);
    Cell(2, 0)->IsBusy = false;
    ExpectBoardFree();
    EXPECT_NE(At(0, 0), nullptr);
}

struct MidJumpCase {
    const char* name;
    bool popTarget;  // else the mud is hurt again
};

class MudMidJumpTest : public CoverItemsTest, public ::testing::WithParamInterface<MidJumpCase> {};

TEST_P(MudMidJumpTest, AJumpThatCanNoLongerLandEndsCleanly) {
    Start(KindLevel(11, {{T::BubbleYellow, T::BubbleBlue}, {}, {}}));
    Item* mud = Put(T::Mud, 0, 0);
    ItemToken use(mud);
    Item* target = At(1, 0);
    Cell(0, 0)->Blast();
    ASSERT_TRUE(use);
    testenv::Step(20, kDt);  // in the air
    if (GetParam().popTarget) {
        target->Eliminate(false, true);
    } else {
        Cell(0, 0)->Blast();
    }
    ExpectBoardFree();
    EXPECT_FALSE(use);
    EXPECT_FALSE(Cell(1, 0)->IsBusy);
    ExpectNoStraySubItems();
    // A bubble taken from the pool now carries nothing.
    Item* fresh = Put(T::BubbleBlue, 1, 0);
    if (fresh) {
        EXPECT_FALSE(fresh->HasSubItems());
    }
    testenv::Step(30, kDt);
    ExpectNoStraySubItems();
}

INSTANTIATE_TEST_SUITE_P(Mud, MudMidJumpTest,
                         ::testing::Values(MidJumpCase{"TargetPopped", true}, MidJumpCase{"HurtAgain", false}),
                         [](const ::testing::TestParamInfo<MidJumpCase>& info) { return info.param.name; });

TEST_F(CoverItemsTest, MudHurtWithoutAHostCellLogsAndTakesNoDamage) {
    Start(KindLevel(11, {{T::BubbleYellow}, {}, {}}));
    auto* mud = static_cast<MudItem*>(ItemMgr::CreateItemInCell(T::Mud, nullptr));
    testenv::LogCapture log;
    mud->_hurt();
    EXPECT_EQ(mud->HitsLeft(), 2);
    EXPECT_TRUE(log.Contains("MudItem._hurt failed, curCell is null"));
    ItemPool::Recycle(mud);
}

TEST_F(CoverItemsTest, ARopeCarryingBubbleIsNeverAFireflyTarget) {
    Start(KindLevel(11, {{T::BubbleYellow, T::BubbleBlue}, {}, {}}));
    EXPECT_TRUE(LightingItem::IsFireflyTarget(Cell(0, 0)));
    Put(T::Rope, 0, 0);
    EXPECT_FALSE(LightingItem::IsFireflyTarget(Cell(0, 0)));
}

}  // namespace
