// The magic lamp on a real board: its opening and closing on every shot with the fog, what
// removes it (a landing beside it, any blast) and what does not (a match beside it), and the rope
// on a lamp; lock and fall counts back to 0 after each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "engine/audio/Audio.h"
#include "engine/fx/Skeleton.h"
#include "items/MagicLampItem.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;

constexpr float kDt = 1.0f / 60.0f;

int HeardFog() {
    eng::NullAudioBackend* audio = eng::Audio::nullBackend();
    if (!audio) return 0;
    auto heard = audio->Heard();
    return static_cast<int>(std::count(heard.begin(), heard.end(), std::string("KTV_SOUND_FOG_OPEN")));
}

class MagicLampTest : public matchtest::TurnTest {
protected:
    MagicLampItem* Lamp(int c, int r) const { return dynamic_cast<MagicLampItem*>(At(c, r)); }
    static std::string Anim(MagicLampItem* lamp) {
        eng::SkeletonAnimation* s = lamp ? lamp->Skeleton() : nullptr;
        return s ? s->currentAnimation() : "";
    }
    void ExpectBoardFree() {
        BubbleGrid* grid = Match().Grid();
        for (int i = 0; i < 240 && (grid->GetLockCount() > 0 || grid->GetFallCount() > 0); ++i) testenv::Step(1, kDt);
        EXPECT_EQ(grid->GetLockCount(), 0);
        EXPECT_EQ(grid->GetFallCount(), 0);
    }
};

TEST_F(MagicLampTest, AClosedLampShowsItsClosingAndOpensAfterTheFirstShotWhileAnOpenOneCloses) {
    Start(KindLevel(11, {{T::BubbleYellow, T::MagicLampClose, T::BubbleYellow, T::None, T::None, T::MagicLamp,
                          T::BubbleBlue},
                         {}, {}, {}}));
    MagicLampItem* closed = Lamp(1, 0);
    MagicLampItem* open = Lamp(5, 0);
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(open, nullptr);
    testenv::Step(1, kDt);
    EXPECT_FALSE(closed->IsOpen());
    EXPECT_EQ(Anim(closed), "animation3");
    EXPECT_TRUE(open->IsOpen());
    EXPECT_EQ(Anim(open), "animation1");
    testenv::Step(60, kDt);
    EXPECT_EQ(Anim(open), "animation2") << "the opening goes on into its loop";

    // Every turn flips every lamp, each time in a puff of fog (one clip within its 0.1 s).
    for (int turn = 1; turn <= 2; ++turn) {
        const int fogBefore = HeardFog();
        Turn(T::BubbleRed, 9, 3);
        ExpectBoardFree();
        EXPECT_EQ(closed->IsOpen(), turn % 2 == 1) << turn;
        EXPECT_EQ(open->IsOpen(), turn % 2 == 0) << turn;
        // Opened: its opening, or already the loop that follows it; shut: the closing.
        if (turn % 2 == 1) {
            EXPECT_TRUE(Anim(closed) == "animation1" || Anim(closed) == "animation2") << Anim(closed);
        } else {
            EXPECT_EQ(Anim(closed), "animation3");
        }
        EXPECT_EQ(HeardFog(), fogBefore + 1) << turn;
    }
    EXPECT_EQ(Lamp(1, 0), closed);
    EXPECT_EQ(Lamp(5, 0), open);
}

TEST_F(MagicLampTest, OneLampSoundsTheFogOnEveryTurn) {
    Start(KindLevel(11, {{T::BubbleYellow, T::MagicLamp, T::BubbleYellow}, {}, {}, {}}));
    const int before = HeardFog();
    for (int turn = 0; turn < 3; ++turn) Turn(T::BubbleRed, 9, 3);
    EXPECT_EQ(HeardFog(), before + 3);
    ExpectBoardFree();
}

struct LampHitCase {
    const char* what;
    bool landBeside;  // a shot lands beside it, else a matching group pops beside it
    bool blast;
    bool lampStays;
};

class MagicLampHitTest : public MagicLampTest, public ::testing::WithParamInterface<LampHitCase> {};

TEST_P(MagicLampHitTest, OnlyALandingBesideItOrAnEffectRemovesIt) {
    const LampHitCase& c = GetParam();
    // The reds at (3,0) and (4,0) touch the lamp at (5,0) on its left; a red landing at (3,1)
    // pops them without touching the lamp, a shot at (5,1) lands beside it.
    Start(KindLevel(11, {{T::BubbleBlue, T::BubbleBlue, T::BubbleBlue, T::BubbleRed, T::BubbleRed, T::MagicLamp,
                          T::BubbleBlue, T::BubbleBlue},
                         {}, {}, {}}));
    ItemToken lamp(At(5, 0));
    ASSERT_TRUE(lamp);
    if (c.blast) Cell(5, 0)->Blast();
    else if (c.landBeside) Land(T::BubbleYellow, 5, 1);
    else Land(T::BubbleRed, 3, 1);
    testenv::Step(2, kDt);
    ExpectBoardFree();
    EXPECT_EQ(static_cast<bool>(lamp), c.lampStays) << c.what;
    EXPECT_EQ(At(5, 0) != nullptr, c.lampStays) << c.what;
    if (!c.landBeside && !c.blast) {
        EXPECT_EQ(At(3, 0), nullptr) << "the reds popped";
        EXPECT_EQ(At(4, 0), nullptr) << "the reds popped";
    }
}

INSTANTIATE_TEST_SUITE_P(Lamp, MagicLampHitTest,
                         ::testing::Values(LampHitCase{"match beside", false, false, true},
                                           LampHitCase{"landing beside", true, false, false},
                                           LampHitCase{"blast", false, true, false}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(MagicLampTest, ARopeOnALampBreaksWhenAShotLandsBesideIt) {
    Start(KindLevel(11, {{T::BubbleBlue, T::BubbleBlue, T::MagicLampClose, T::BubbleBlue}, {}, {}, {}}));
    Item* rope = ItemMgr::CreateItemInCell(T::Rope, Cell(2, 0));
    ASSERT_NE(rope, nullptr);
    ItemToken ropeUse(rope);
    ItemToken lamp(At(2, 0));
    Land(T::BubbleYellow, 2, 1);
    ExpectBoardFree();
    EXPECT_FALSE(ropeUse) << "the rope broke on the touch-activated lamp";
    EXPECT_TRUE(lamp) << "the rope took the touch: the lamp stays";
    ASSERT_NE(At(2, 0), nullptr);
    EXPECT_FALSE(At(2, 0)->HasSubItems());
}

}  // namespace
