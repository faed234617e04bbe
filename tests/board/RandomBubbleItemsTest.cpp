// Random placeholders and random-colour bubbles: the next colour, the announced colours, the
// change of every turn and what the editor shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "core/RandomUtil.h"
#include "core/ResRef.h"
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "items/RandomBubbleItems.h"
#include "tests/match/MatchTestKit.h"

namespace {

using boardtest::KindLevel;
using T = ItemType;
using C = BubbleColor;

// Counted in the captured log, so it has to match the wording that PickNextColor writes.
constexpr const char* kNoTableLine = "BubbleRandomColorItem.PickNextColor failed";

// Counts how often the clip stands in the null audio backend's list. Without that backend it
// returns 0, so an "at least once" check fails there, while a "never heard" check passes without
// proving anything.
int Heard(const std::string& clip) {
    eng::NullAudioBackend* audio = eng::Audio::nullBackend();
    if (!audio) return 0;
    auto heard = audio->Heard();
    return static_cast<int>(std::count(heard.begin(), heard.end(), clip));
}

// Null when the item, its show part or the named child is missing. Callers that dereference the
// result at once rely on the child being there.
eng::Node* Part(Item* item, const char* name) { return item && item->GetShowPart() ? item->GetShowPart()->Find(name) : nullptr; }

// Each missing link (node or renderer) gives null instead of a crash, so the comparison in the
// test reports it.
eng::SpritePtr ShownSprite(Item* item) {
    eng::Node* sp = Part(item, "sp");
    auto* sr = sp ? sp->GetComponent<eng::SpriteRenderer>() : nullptr;
    return sr ? sr->sprite.value() : nullptr;
}

class RandomBubbleTest : public matchtest::TurnTest {
protected:
    // Steps until the board's lock is free (at most a second).
    void Settle() {
        BubbleGrid* grid = Match().Grid();
        // Running out of steps is not reported: a board still locked after 60 steps simply
        // returns, so tests that depend on a free lock check GetLockCount themselves.
        for (int i = 0; i < 60 && grid && grid->GetLockCount() > 0; ++i) testenv::Step(1);
    }
    // The cell is not checked, so (c, r) must lie on the board. An empty cell gives null.
    Item* At(int c, int r) { return Match().Grid()->GetCell(c, r)->GetItem(); }
};

TEST_F(RandomBubbleTest, PickNextColorDrawsAnyOtherEntryEvenlyWhateverTheWeights) {
    struct Case {
        const char* what;
        std::vector<ShootWeight> table;
        C current;
        std::map<C, double> share;  // what follows, and how often (of all draws)
    } cases[] = {
        {"one entry keeps it", {{T::BubbleRed, 10}}, C::Red, {{C::Red, 1.0}}},
        {"one entry for another colour", {{T::BubbleRed, 10}}, C::Yellow, {{C::Red, 1.0}}},
        {"the current one never follows", {{T::BubbleRed, 10}, {T::BubbleBlue, 10}, {T::BubbleGreen, 10}}, C::Blue,
         {{C::Red, 0.5}, {C::Green, 0.5}}},
        {"weights are not used", {{T::BubbleRed, 100}, {T::BubbleBlue, 1}, {T::BubbleGreen, 1}}, C::Blue,
         {{C::Red, 0.5}, {C::Green, 0.5}}},
        {"not listed: the last entry never follows", {{T::BubbleRed, 10}, {T::BubbleBlue, 10}, {T::BubbleGreen, 10}},
         C::Purple, {{C::Red, 0.5}, {C::Blue, 0.5}}},
        {"listed twice, twice as likely", {{T::BubbleRed, 1}, {T::BubbleBlue, 1}, {T::BubbleBlue, 1}, {T::BubbleGreen, 1}},
         C::Green, {{C::Red, 1.0 / 3}, {C::Blue, 2.0 / 3}}},
    };
    // Divides evenly by the shares used. In the "listed twice" case green is left out, and red
    // once and blue twice remain, which makes 400 and 800 draws expected.
    constexpr int kDraws = 1200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // PickNextColor is static and is given only the current colour, so the table reaches it
        // through the match; each case therefore needs a match of its own.
        Build(KindLevel(3, {{T::BubbleRed}}, c.table));
        // Seeded anew for each case, so the counts repeat from run to run and do not depend on the
        // cases before.
        RandomUtil::SetSeed(7);
        std::map<C, int> drawn;
        for (int i = 0; i < kDraws; ++i) ++drawn[BubbleRandomColorItem::PickNextColor(c.current)];
        // Catches colours that should never follow, however rarely they are drawn; the loop after
        // it catches expected ones that are missing or too rare.
        for (const auto& [colour, n] : drawn) {
            EXPECT_TRUE(c.share.count(colour)) << ToString(colour) << " drawn " << n << " times";
        }
        for (const auto& [colour, share] : c.share) {
            // The tolerance is 72 draws either way. An even split has a standard deviation of
            // about 17, so chance alone hardly reaches it. A colour never drawn reads as 0 here
            // and fails.
            EXPECT_NEAR(drawn[colour], share * kDraws, 0.06 * kDraws) << ToString(colour);
        }
        Match().ClearMatch(false);
    }
}

TEST_F(RandomBubbleTest, ItAnnouncesTwoColoursAheadAndTakesTheFirstEachTurn) {
    // The table needs more than one colour: with a single entry the next colour equals the current
    // one, and the checks that neighbours in the sequence differ would fail.
    Start(KindLevel(3, {{T::BubbleRandomRed, T::BubbleRed}},
                    {{T::BubbleRed, 1}, {T::BubbleBlue, 1}, {T::BubbleGreen, 1}}));
    Item* bubble = At(0, 0);
    ASSERT_NE(bubble, nullptr);
    ASSERT_EQ(bubble->GetItemType(), T::BubbleRandomRed);
    EXPECT_EQ(bubble->GetColor(), C::Red);
    // A copy, because the turn below changes the bubble's own history and the later checks compare
    // against the old announcement.
    const std::vector<C> ahead = bubble->ColorHistory();
    ASSERT_EQ(ahead.size(), 2u);
    // Each announced colour differs from the one before it.
    EXPECT_NE(ahead[0], C::Red);
    EXPECT_NE(ahead[1], ahead[0]);
    EXPECT_NE(ahead[0], C::None);

    // The colour advisor reads the board n shots from now; past the announced colours it sees
    // the current one.
    struct Ahead {
        C colour;
        int n;
        bool matches;
    } reads[] = {
        {C::Red, 0, true}, {ahead[0], 0, false}, {ahead[0], 1, true}, {ahead[1], 2, true}, {C::Red, 3, true},
    };
    // With blue and green announced, for example, blue matches at 1 but not at 0, green matches at
    // 2, and at 3 the answer is the current red again.
    for (const Ahead& a : reads) {
        EXPECT_EQ(BubbleItem::MatchesColorAhead(bubble, a.colour, a.n), a.matches) << ToString(a.colour) << " " << a.n;
    }

    // A turn: the first announced colour now, the second moves up, a new one behind it.
    Turn(T::BubbleYellow, 2, 0);
    // The colour changes in place: the same object stays in the cell, so the pointer stays good
    // for the checks that follow.
    ASSERT_EQ(At(0, 0), bubble);
    EXPECT_EQ(bubble->GetColor(), ahead[0]);
    EXPECT_TRUE(BubbleItem::MatchesColor(bubble, ahead[0]));
    ASSERT_EQ(bubble->ColorHistory().size(), 2u);
    EXPECT_EQ(bubble->ColorHistory()[0], ahead[1]);
    EXPECT_NE(bubble->ColorHistory()[1], ahead[1]);
    EXPECT_EQ(ShownSprite(bubble), ResRef::GetSprite(BubbleItem::ColorSprite(ahead[0])));
    EXPECT_GE(Heard("KTV_SOUND_CHANGE_COLOR"), 1);
    // The change left the view as it was: full size, icon upright.
    EXPECT_FLOAT_EQ(Part(bubble, "sp")->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Part(bubble, "icon")->localEuler().z, 0.0f);
    // Yellow is not in the table, so neither shot can share a colour with the bubble, whatever was
    // drawn.
    Turn(T::BubbleYellow, 1, 1);
    EXPECT_EQ(bubble->GetColor(), ahead[1]);
}

TEST_F(RandomBubbleTest, WithoutAShooterTableTheyTurnColourlessWithOneErrorLinePerMatch) {
    // Two ways to have no table: no config entry at all, and an entry whose table is empty. Both
    // must behave alike.
    LevelData noTable = KindLevel(4, {{T::BubbleRandomRed, T::BubbleRandomBlue, T::BubbleRandomRed, T::BubbleRed}});
    noTable.Config.clear();
    LevelData emptyTable = noTable;
    emptyTable.Config.push_back({0, {}});
    for (const LevelData* level : {&noTable, &emptyTable}) {
        // A new capture for each level, so the counts below start from zero.
        testenv::LogCapture log;
        Build(*level);
        BubbleGrid* grid = Match().Grid();
        for (int turn = 0; turn < 2; ++turn) {
            // Steps the bubbles directly, without a shot. Three bubbles over two turns ask for a
            // colour six times, yet only one line may be logged.
            for (int c = 0; c < 3; ++c) dynamic_cast<ITurnStepItem*>(At(c, 0))->OnTurnStep();
            Settle();
        }
        for (int c = 0; c < 3; ++c) {
            Item* bubble = At(c, 0);
            EXPECT_EQ(bubble->GetColor(), C::None) << c;
            EXPECT_FALSE(BubbleItem::MatchesColor(bubble, C::Red)) << c;
            EXPECT_EQ(ShownSprite(bubble), ResRef::GetSprite(SpriteName::KTV_ITEM_BUBBLE_RANDOM)) << c;
        }
        EXPECT_EQ(log.Count(kNoTableLine), 1);
        // A change that finds no colour must still give back its lock.
        EXPECT_EQ(grid->GetLockCount(), 0);
        // A colourless one still pops by effects.
        grid->GetCell(0, 0)->Blast();
        EXPECT_EQ(At(0, 0), nullptr);
        // The next match of the level reports it again, once.
        Build(*level);
        EXPECT_EQ(log.Count(kNoTableLine), 2);
        Match().ClearMatch(false);
    }
}

TEST_F(RandomBubbleTest, TheEditorShowsPlaceholdersAndStartingColoursAndAnnouncesNothing) {
    Build(KindLevel(4, {{}, {}}));
    // Must come before the items are created: in play the numbered placeholders turn into a bubble
    // of their group's kind instead of keeping their own.
    Match().EnterEditor();
    BubbleGrid* grid = Match().Grid();
    Item* coloured = ItemMgr::CreateItemInCell(T::BubbleRandomBlue, grid->GetCell(0, 0));
    Item* uncoloured = ItemMgr::CreateItemInCell(T::BubbleRandomColor, grid->GetCell(1, 0));
    Item* third = ItemMgr::CreateItemInCell(T::BubbleRandom3, grid->GetCell(2, 0));
    Item* random = ItemMgr::CreateItemInCell(T::BubbleRandom, grid->GetCell(3, 0));
    ASSERT_TRUE(coloured && uncoloured && third && random);
    EXPECT_EQ(coloured->GetColor(), C::Blue);
    EXPECT_TRUE(coloured->ColorHistory().empty());
    EXPECT_EQ(ShownSprite(coloured), ResRef::GetSprite(SpriteName::KTV_ITEM_BUBBLE_BLUE));
    EXPECT_EQ(uncoloured->GetItemType(), T::BubbleRandomColor);
    EXPECT_EQ(uncoloured->GetColor(), C::None);
    EXPECT_TRUE(uncoloured->ColorHistory().empty());
    EXPECT_EQ(third->GetItemType(), T::BubbleRandom3);
    EXPECT_EQ(ShownSprite(third), ResRef::GetSprite(SpriteName::KTV_ITEM_BUBBLE_RANDOM_3));
    EXPECT_EQ(random->GetItemType(), T::BubbleRandom);
    EXPECT_EQ(ShownSprite(random), ResRef::GetSprite(SpriteName::KTV_ITEM_BUBBLE_RANDOM));
    // Placeholders have no colour and take no part in matches.
    EXPECT_EQ(third->GetColor(), C::None);
    EXPECT_EQ(third->GetCollectType(), CollectType::Bubble);
    EXPECT_EQ(Heard("KTV_SOUND_CHANGE_COLOR"), 0);
}

TEST_F(RandomBubbleTest, InPlayTheNumberedPlaceholdersTakeTheirGroupsColour) {
    Build(KindLevel(4, {{T::BubbleRandom3, T::BubbleRandom3, T::BubbleRandom1}}));
    const std::vector<ItemType>& groups = Match().RandomColorGroup();
    ASSERT_GE(groups.size(), 7u);
    // The groups count from 0, so BubbleRandom3 takes groups[2] and BubbleRandom1 takes groups[0].
    EXPECT_EQ(At(0, 0)->GetItemType(), groups[2]);
    EXPECT_EQ(At(1, 0)->GetItemType(), groups[2]);
    EXPECT_EQ(At(2, 0)->GetItemType(), groups[0]);
}

TEST_F(RandomBubbleTest, ABubbleBlastedOrABoardClearedDuringTheChangeIsLeftAlone) {
    Start(KindLevel(4, {{T::BubbleRandomRed, T::BubbleRed, T::BubbleRed}, {}}));
    BubbleGrid* grid = Match().Grid();
    Item* bubble = At(0, 0);
    dynamic_cast<ITurnStepItem*>(bubble)->OnTurnStep();
    // The running change holds one lock, which the checks below follow until it ends.
    EXPECT_EQ(grid->GetLockCount(), 1);
    testenv::Step(5);
    EXPECT_LT(Part(bubble, "sp")->localScale().x, 1.0f);  // shrinking
    grid->GetCell(0, 0)->Blast();
    // The pool hands the same object out again at once, as another bubble elsewhere.
    Item* again = ItemMgr::CreateItemInCell(T::BubbleRandomRed, grid->GetCell(0, 1));
    // The rest depends on this reuse: a change that only compared pointers would take the new
    // bubble for its own.
    ASSERT_EQ(again, bubble);
    const std::vector<C> announced = again->ColorHistory();
    // The old change runs on (it still holds its lock) but never touches the new bubble.
    testenv::Step(4);
    EXPECT_EQ(grid->GetLockCount(), 1);
    EXPECT_FLOAT_EQ(Part(again, "sp")->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Part(again, "icon")->localEuler().z, 0.0f);
    testenv::Step(30);
    EXPECT_EQ(grid->GetLockCount(), 0);
    // Still the starting colour of its kind: the old change, now finished, neither advanced the
    // colour nor used up an announced one.
    EXPECT_EQ(again->GetColor(), C::Red);
    EXPECT_EQ(again->ColorHistory(), announced);

    // The match restarted in the middle of a change: the new board is not unlocked for it.
    dynamic_cast<ITurnStepItem*>(again)->OnTurnStep();
    testenv::Step(3);
    Match().ClearMatch(false);
    BubbleGrid* fresh = Build(KindLevel(4, {{T::BubbleRandomRed}}));
    // The test's own lock gives a stray unlock something to take away: if the old change released
    // one here, the count would drop from 1 to 0.
    fresh->Lock();
    testenv::Step(30);
    EXPECT_EQ(fresh->GetLockCount(), 1);
    fresh->Unlock();
}

}  // namespace
