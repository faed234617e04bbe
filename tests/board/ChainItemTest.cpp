// Chains and keys: the links the board computes, how chains route the cell events, how an
// opened lock breaks its chain wave by wave, and the key's flight to the lowest gold lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ItemPool.h"
#include "board/ItemTraits.h"
#include "board/ParticleMgr.h"
#include "core/GameUtil.h"
#include "engine/render/SpriteRenderer.h"
#include "items/BoosterItems.h"
#include "items/ChainItem.h"
#include "items/PureBubbleItem.h"
#include "match/CellGroup.h"
#include "tests/board/ObstacleTestKit.h"

namespace {

using T = ItemType;
using obstacletest::ObstacleTest;

// The cast gives null both for an empty cell's null and for an item that is no ChainItem. Where a
// test uses the result without a check, a missing piece crashes the run instead of failing an
// expectation, so assert first when the piece may be absent.
ChainItem* AsChain(Item* item) { return dynamic_cast<ChainItem*>(item); }

// Adds hex geometry and a whole-board link check to the obstacle fixture. Neighbour coordinates
// depend on the grid, so tests that place pieces diagonally first build an empty board of the same
// size, ask it where the neighbour lies, and only then start the real board with those
// coordinates.
class ChainItemTest : public ObstacleTest {
protected:
    // (c, r) of the neighbour of (c, r) in `dir`.
    std::pair<int, int> Beside(int c, int r, HexDir dir) const {
        // (c, r) must be a cell of the board that is built at the moment, as the cell is used
        // without a null check. A result of (-1, -1) means the direction leads off the board.
        BubbleCell* n = Cell(c, r)->GetNeighbour(dir);
        return n ? std::pair<int, int>{n->Column, n->Row} : std::pair<int, int>{-1, -1};
    }
    // Every pair of neighbouring chain pieces agrees on its link.
    void ExpectSymmetricLinks() {
        // Visits each pair from both ends, and also covers the sides where no chain piece lies: a
        // link flag there would point at nothing, so it has to be clear. EXPECT is used
        // throughout, so one run reports every side that disagrees.
        Match().Grid()->ForEachCell([](BubbleCell* cell) {
            Item* p = cell->GetItem() ? cell->GetItem()->GetChainPiece() : nullptr;
            if (!p) return;
            for (HexDir d : kHexDirs) {
                BubbleCell* n = cell->GetNeighbour(d);
                Item* q = n && n->GetItem() ? n->GetItem()->GetChainPiece() : nullptr;
                if (!q) {
                    EXPECT_FALSE(AsChain(p)->HasLink(d)) << cell->Column << "," << cell->Row << " " << ToString(d);
                    continue;
                }
                EXPECT_EQ(AsChain(p)->HasLink(d), AsChain(q)->HasLink(GameUtil::OppositeDir(d)))
                    << cell->Column << "," << cell->Row << " " << ToString(d);
            }
        });
    }
};

// ---- Links ----

TEST_F(ChainItemTest, KindSetsReadTheKindTable) {
    // These lists are written out by hand so that the predicates are checked against something
    // other than the table they read. The narrower sets are derived: ChainLock is in gold and in
    // locks, so it is a gold chain type but not a gold link type. A new kind in the table is
    // expected to be in no set until it is added here.
    const std::vector<T> locks = {T::ChainLock, T::ChainLockNormal};
    const std::vector<T> links = {T::Chain, T::ChainNormal, T::ChainLTRD, T::ChainLDRT, T::ChainNormalLTRD, T::ChainNormalLDRT};
    const std::vector<T> gold = {T::Chain, T::ChainLock, T::ChainLTRD, T::ChainLDRT};
    auto in = [](const std::vector<T>& set, T kind) { return std::find(set.begin(), set.end(), kind) != set.end(); };
    for (const ItemTraits& row : ItemTraitsTable()) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ChainItem::IsLockType(row.Kind), in(locks, row.Kind));
        EXPECT_EQ(ChainItem::IsLinkType(row.Kind), in(links, row.Kind));
        EXPECT_EQ(ChainItem::IsGoldChainType(row.Kind), in(gold, row.Kind));
        EXPECT_EQ(ChainItem::IsGoldLinkType(row.Kind), in(gold, row.Kind) && !in(locks, row.Kind));
        EXPECT_EQ(ChainItem::IsNormalLinkType(row.Kind), in(links, row.Kind) && !in(gold, row.Kind));
        EXPECT_EQ(Item::IsChainType(row.Kind), in(locks, row.Kind) || in(links, row.Kind));
    }
}

// A gold lock at (0, 1), piece A at (1, 1) and piece B beside A: whether A and B are linked.
TEST_F(ChainItemTest, NeighboursOfOneLockAreLinkedAlongTheAxisOfEither) {
    // A link needs one family and a direction that lies on the axis of at least one of the two
    // pieces. Chain runs Left to Right, ChainLTRD runs LeftUp to RightDown and ChainLDRT runs
    // LeftDown to RightUp. So Chain to ChainLTRD at RightDown links through B's axis alone, two
    // ChainLTRD at Right lie on neither axis, and Chain to ChainNormal at Right fails on family
    // although the axis fits.
    struct Case {
        const char* name;
        T a, b;
        HexDir dir;
        bool linked;
    } cases[] = {
        {"two horizontal chains in a row", T::Chain, T::Chain, HexDir::Right, true},
        {"horizontal over LTRD on that axis", T::Chain, T::ChainLTRD, HexDir::RightDown, true},
        {"LTRD under a horizontal chain", T::ChainLTRD, T::Chain, HexDir::LeftUp, true},
        {"two LTRD side by side", T::ChainLTRD, T::ChainLTRD, HexDir::Right, false},
        {"horizontal beside LDRT off its axis", T::Chain, T::ChainLDRT, HexDir::RightDown, false},
        {"LDRT over a horizontal chain on its axis", T::ChainLDRT, T::Chain, HexDir::RightUp, true},
        {"two LDRT along their axis", T::ChainLDRT, T::ChainLDRT, HexDir::LeftDown, true},
        {"a normal link beside a gold group", T::Chain, T::ChainNormal, HexDir::Right, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets the fixture up once per test, not once per case, so each case ends
        // the previous board and starts a new one by hand. The order keeps the calls paired: the
        // framework's own TearDown ends the last case's SetUp.
        TearDown();
        SetUp();
        BubbleGrid* probe = Build(boardtest::EmptyLevel(7, 4, true));
        ASSERT_NE(probe, nullptr);
        auto [bc, br] = Beside(1, 1, c.dir);
        ASSERT_GE(bc, 0);
        // The lock is what allows any link here, since pieces that reach no lock stay unlinked.
        // Without it the cases that expect no link would pass for the wrong reason.
        StartWith(7, 4, {{0, 1, {T::BubbleRed, T::ChainLock}},
                         {1, 1, {T::BubbleRed, c.a}},
                         {bc, br, {T::BubbleBlue, c.b}}});
        ChainItem* a = AsChain(Chain(1, 1));
        ChainItem* b = AsChain(Chain(bc, br));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->HasLink(c.dir), c.linked);
        EXPECT_EQ(b->HasLink(GameUtil::OppositeDir(c.dir)), c.linked);
        // A and the lock, on the row: a lock has slant 0.
        EXPECT_TRUE(a->HasLink(HexDir::Left));
        ExpectSymmetricLinks();
    }
}

TEST_F(ChainItemTest, ChainsThatReachNoLockStayUnlinked) {
    // The pieces at columns 4 and 5 are gold neighbours on their shared axis, yet they get no
    // link: the gold lock is cut off by the gap at columns 2 and 3, and the lock at column 6 is a
    // normal one, which does not count for a gold chain.
    StartWith(7, 3, {{0, 0, {T::BubbleRed, T::ChainLock}},
                     {1, 0, {T::BubbleRed, T::Chain}},
                     {4, 0, {T::BubbleRed, T::Chain}},
                     {5, 0, {T::BubbleRed, T::Chain}},
                     {6, 0, {T::BubbleRed, T::ChainLockNormal}}});
    EXPECT_TRUE(AsChain(Chain(1, 0))->HasLink(HexDir::Left));
    for (HexDir d : kHexDirs) {
        EXPECT_FALSE(AsChain(Chain(4, 0))->HasLink(d));
        EXPECT_FALSE(AsChain(Chain(5, 0))->HasLink(d));  // its neighbour is a lock of the other family
        EXPECT_FALSE(AsChain(Chain(6, 0))->HasLink(d));
    }
    ExpectSymmetricLinks();
    // One piece against its neighbours, as the editor relinks a painted chain: once per pass.
    BubbleGrid* grid = Match().Grid();
    // Starts a fresh pass, as a piece already visited is refused. Unlike the board's own
    // computation, this call links the pair at columns 4 and 5 without any lock in reach.
    grid->_clearVisited();
    EXPECT_TRUE(grid->UpdateChainLinksOf(Chain(4, 0)));
    EXPECT_TRUE(AsChain(Chain(4, 0))->HasLink(HexDir::Right));
    EXPECT_TRUE(AsChain(Chain(5, 0))->HasLink(HexDir::Left));
    // Refused because this piece was already handled in the pass. The two calls below are refused
    // for their argument: a bubble that is no chain piece, and null.
    EXPECT_FALSE(grid->UpdateChainLinksOf(Chain(4, 0)));
    EXPECT_FALSE(grid->UpdateChainLinksOf(At(4, 0)));
    EXPECT_FALSE(grid->UpdateChainLinksOf(nullptr));
    grid->_clearVisited();
}

TEST_F(ChainItemTest, LinkSpritesShowTheFlags) {
    // A horizontal chain at the lock's RightDown: linked to it at LeftUp (both slant 0).
    BubbleGrid* probe = Build(boardtest::EmptyLevel(7, 3, true));
    ASSERT_NE(probe, nullptr);
    auto [cc, cr] = std::pair<int, int>{probe->GetCell(2, 0)->GetNeighbour(HexDir::RightDown)->Column,
                                        probe->GetCell(2, 0)->GetNeighbour(HexDir::RightDown)->Row};
    // The sprite for a side depends on the link and on the piece's axis. An unlinked side on the
    // horizontal chain's own axis, Left or Right, still shows KTV_ITEM_CHAIN_NONE, while an
    // unlinked side off the axis shows nothing. A lock shows nothing on any unlinked side.
    StartWith(7, 3, {{2, 0, {T::BubbleRed, T::ChainLock}}, {cc, cr, {T::BubbleRed, T::Chain}}});
    ChainItem* lock = AsChain(Chain(2, 0));
    ChainItem* chain = AsChain(Chain(cc, cr));
    EXPECT_EQ(chain->LinkSpriteOf(HexDir::LeftUp), SpriteName::KTV_ITEM_CHAIN_LONG);
    EXPECT_EQ(chain->LinkSpriteOf(HexDir::Right), SpriteName::KTV_ITEM_CHAIN_NONE);
    EXPECT_EQ(chain->LinkSpriteOf(HexDir::Left), SpriteName::KTV_ITEM_CHAIN_NONE);
    EXPECT_EQ(chain->LinkSpriteOf(HexDir::RightUp), SpriteName::None);
    EXPECT_EQ(lock->LinkSpriteOf(HexDir::RightDown), SpriteName::KTV_ITEM_CHAIN_SHORT);
    for (HexDir d : {HexDir::LeftUp, HexDir::RightUp, HexDir::Right, HexDir::LeftDown, HexDir::Left})
        EXPECT_EQ(lock->LinkSpriteOf(d), SpriteName::None) << ToString(d);
    // What the renderers draw: nothing where the lock has no link.
    int drawn = 0;
    for (eng::SpriteRenderer* sr : lock->GetSpriteRenderers())
        if (sr->sprite) ++drawn;
    EXPECT_EQ(drawn, 2);  // the lock's body and its one link
}

// ---- Routing ----

TEST_F(ChainItemTest, AChainedBubbleStaysOutOfItsColourGroup) {
    // The chained red touches the landing cell, so it would be the fourth of the group if chains
    // did not keep their bubble out. The other three pop without it, and its place in the top row
    // keeps it from falling.
    StartWith(7, 3, {{0, 0, {T::BubbleRed}}, {1, 0, {T::BubbleRed}}, {3, 0, {T::BubbleRed, T::Chain}}});
    Land(T::BubbleRed, 2, 0);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(2, 0), nullptr);
    ASSERT_NE(At(3, 0), nullptr);
    EXPECT_TRUE(Cell(3, 0)->IsChained());
    EXPECT_TRUE(Settle());
}

TEST_F(ChainItemTest, ABlastPassesAGoldChainByButOpensANormalLock) {
    StartWith(7, 3, {{0, 0, {T::BubbleRed, T::ChainLock}}, {1, 0, {T::BubbleRed, T::Chain}},
                     {4, 0, {T::BubbleRed, T::ChainLockNormal}}, {5, 0, {T::BubbleBlue, T::ChainNormal}}});
    Cell(0, 0)->Blast();
    Cell(1, 0)->Blast();
    EXPECT_NE(Chain(0, 0), nullptr);
    EXPECT_NE(Chain(1, 0), nullptr);
    EXPECT_TRUE(AsChain(Chain(1, 0))->HasLink(HexDir::Left));
    // The normal lock opens and its bubble is blasted in the same call; its link follows.
    Item* link = Chain(5, 0);
    // The blast empties the lock's cell before it returns, but the link beside it breaks in a
    // later wave. That is why the same link is still there on the next check and is gone only once
    // the board has settled, with its bubble left in place.
    Cell(4, 0)->Blast();
    EXPECT_EQ(At(4, 0), nullptr);
    EXPECT_EQ(Chain(5, 0), link);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(Chain(5, 0), nullptr);
    EXPECT_NE(At(5, 0), nullptr);
    // The gold family was left as it was.
    EXPECT_NE(Chain(0, 0), nullptr);
    EXPECT_TRUE(AsChain(Chain(1, 0))->HasLink(HexDir::Left));
}

TEST_F(ChainItemTest, OpeningOneFamilyLeavesTheOtherBesideIt) {
    // The two middle pieces are neighbours on a shared axis and differ only in family. The break
    // therefore runs from column 3 to column 2 and has no link to carry it on to column 1.
    StartWith(7, 3, {{0, 0, {T::BubbleRed, T::ChainLock}}, {1, 0, {T::BubbleRed, T::Chain}},
                     {2, 0, {T::BubbleBlue, T::ChainNormal}}, {3, 0, {T::BubbleBlue, T::ChainLockNormal}}});
    EXPECT_FALSE(AsChain(Chain(1, 0))->HasLink(HexDir::Right));
    EXPECT_FALSE(AsChain(Chain(2, 0))->HasLink(HexDir::Left));
    dynamic_cast<ChainLockItem*>(Chain(3, 0))->Unlock();
    EXPECT_TRUE(Settle());
    EXPECT_EQ(Chain(2, 0), nullptr);
    EXPECT_EQ(Chain(3, 0), nullptr);
    EXPECT_NE(Chain(0, 0), nullptr);
    ASSERT_NE(Chain(1, 0), nullptr);
    EXPECT_TRUE(AsChain(Chain(1, 0))->HasLink(HexDir::Left));
    // This counts holds on the board, not lock pieces: it is 0 here although the gold lock at (0,
    // 0) is still closed.
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
}

TEST_F(ChainItemTest, ACloneUnderANormalLockTurnsRedAndKeepsItsLock) {
    // The pop of the three reds reaches the clone as a near match, which the normal lock lets
    // through without being opened by it. The bubble is then red, but it comes too late to leave
    // with the group that it copied.
    StartWith(7, 3, {{0, 0, {T::BubbleRed}}, {1, 0, {T::BubbleRed}}, {3, 0, {T::BubbleClone, T::ChainLockNormal}}});
    Land(T::BubbleRed, 2, 0);
    ASSERT_NE(At(3, 0), nullptr);
    EXPECT_EQ(At(3, 0)->GetItemType(), T::BubbleRed);
    ASSERT_NE(Chain(3, 0), nullptr);
    EXPECT_EQ(Chain(3, 0)->GetItemType(), T::ChainLockNormal);
    EXPECT_TRUE(Settle());
}

TEST_F(ChainItemTest, TheSameBoosterReachesByColourAndChainsTakeItsHits) {
    // Around the booster's cell (3, 2): a stone at its Left; at its RightUp a red-yellow half
    // with a chained red beside it and a yellow above it.
    BubbleGrid* probe = Build(boardtest::EmptyLevel(7, 4, true));
    ASSERT_NE(probe, nullptr);
    auto [hc, hr] = Beside(3, 2, HexDir::RightUp);
    auto [yc, yr] = Beside(hc, hr, HexDir::RightUp);
    auto [lc, lr] = Beside(3, 2, HexDir::Left);
    auto [bc, br] = Beside(hc + 1, hr, HexDir::RightUp);  // holds the chained red up
    // The half bubble counts as red and as yellow, so it joins the chained red and the yellow into
    // one area of three cells. The blue has no colour in common with them and stays out. The stone
    // has no colour to match and forms the second group.
    StartWith(7, 4, {{lc, lr, {T::StoneItem}},
                     {bc, br, {T::BubbleBlue}},
                     {hc, hr, {T::BubbleHalfRedYellow}},
                     {hc + 1, hr, {T::BubbleRed, T::Chain}},
                     {yc, yr, {T::BubbleYellow}}});
    std::vector<CellGroup*> groups;
    ASSERT_TRUE(PropSameItem::CollectColorGroups(&groups, Cell(3, 2)));
    ASSERT_EQ(groups.size(), 2u);
    std::vector<BubbleCell*> area = groups[0]->Cells, alone = groups[1]->Cells;
    // The cell lists are copied out above because a group must not be read once it has been
    // released.
    for (CellGroup* g : groups) CellGroup::Release(g);
    auto has = [&](BubbleCell* c) { return std::find(area.begin(), area.end(), c) != area.end(); };
    EXPECT_EQ(area.size(), 3u);
    EXPECT_TRUE(has(Cell(hc + 1, hr)));  // reached by colour, chain or not
    EXPECT_TRUE(has(Cell(yc, yr)));
    EXPECT_EQ(Cell(hc + 1, hr)->GetMatchColor(), BubbleColor::Red);
    EXPECT_EQ(Cell(yc, yr)->GetMatchColor(), BubbleColor::Yellow);
    EXPECT_EQ(alone, (std::vector<BubbleCell*>{Cell(lc, lr)}));

    Land(T::PropSame, 3, 2);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(At(lc, lr), nullptr);  // the stone, blasted as its own group
    EXPECT_EQ(At(hc, hr), nullptr);
    EXPECT_EQ(At(yc, yr), nullptr);
    ASSERT_NE(At(hc + 1, hr), nullptr);  // its chain took the hit
    EXPECT_NE(Chain(hc + 1, hr), nullptr);
}

TEST_F(ChainItemTest, AChainedPureBubbleIsSolidUnlessItsLockLetsEventsThrough) {
    PureBubbleItem pure;
    EXPECT_FALSE(pure.BlocksShot());
    for (auto [kind, solid] : {std::pair{T::Chain, true}, std::pair{T::ChainLock, true}, std::pair{T::ChainLockNormal, false}}) {
        SCOPED_TRACE(ToString(kind));
        Item* chain = ItemMgr::CreateItemInCell(kind, nullptr);
        ASSERT_TRUE(pure.AddSubItem(chain));
        EXPECT_TRUE(pure.IsChained());
        EXPECT_EQ(pure.BlocksShot(), solid);
        // The piece is taken off its host before it goes back to the pool. Otherwise the bubble
        // would keep pointing at a recycled item, and the next kind would be added to a bubble
        // that still carries one.
        pure.RemoveSubItem(chain);
        ItemPool::Recycle(chain);
    }
    EXPECT_FALSE(pure.IsChained());
}

// ---- Breaking ----

TEST_F(ChainItemTest, AnOpenedLockBreaksItsChainWaveByWave) {
    StartWith(7, 3, {{0, 0, {T::BubbleRed, T::ChainLock}}, {1, 0, {T::BubbleRed, T::Chain}},
                     {2, 0, {T::BubbleRed, T::Chain}}});
    BubbleGrid* grid = Match().Grid();
    // Pieces are pooled, so a plain pointer would still look usable after its piece is recycled. A
    // token turns false at that moment, which is what dates each break.
    ItemToken pieces[3] = {ItemToken(Chain(0, 0)), ItemToken(Chain(1, 0)), ItemToken(Chain(2, 0))};
    int goneAt[3] = {-1, -1, -1}, freedAt = -1;
    dynamic_cast<ChainLockItem*>(Chain(0, 0))->Unlock();
    for (int frame = 0; frame <= 40; ++frame) {
        // Sampling comes before the step, so frame 0 is the state straight after the unlock and a
        // lock that goes at once is recorded as 0. At 60 frames a second the waves at 0.1 and 0.2
        // s fall on frames 6 and 12. A piece that never breaks keeps -1 and fails the checks
        // below.
        for (int i = 0; i < 3; ++i)
            if (goneAt[i] < 0 && !pieces[i]) goneAt[i] = frame;
        if (freedAt < 0 && grid->GetLockCount() == 0) freedAt = frame;
        testenv::Step(1);
    }
    // 60 frames a second: 0, 0.1 and 0.2 s after the unlock.
    EXPECT_EQ(goneAt[0], 0);
    EXPECT_NEAR(goneAt[1], 6, 1);
    EXPECT_NEAR(goneAt[2], 12, 1);
    // The board stays held until the last piece has broken, and is let go within a frame of it.
    EXPECT_GE(freedAt, goneAt[2]);
    EXPECT_LE(freedAt, goneAt[2] + 1);
    for (int c = 0; c < 3; ++c) EXPECT_NE(At(c, 0), nullptr);
    EXPECT_EQ(grid->GetFallCount(), 0);
}

TEST_F(ChainItemTest, AChainThatFallsDuringTheBreaksCountsOnce) {
    // The normal lock's red pops with its group; the chained yellow below hangs from it alone
    // and falls before its chain's turn to break comes.
    BubbleGrid* probe = Build(boardtest::EmptyLevel(7, 3, true));
    ASSERT_NE(probe, nullptr);
    auto [yc, yr] = Beside(2, 0, HexDir::RightDown);
    StartWith(7, 3, {{0, 0, {T::BubbleRed}}, {1, 0, {T::BubbleRed}}, {2, 0, {T::BubbleRed, T::ChainLockNormal}},
                     {yc, yr, {T::BubbleYellow, T::ChainNormal}}});
    ASSERT_TRUE(AsChain(Chain(yc, yr))->HasLink(HexDir::LeftUp));
    // Read after the board is built, since building takes a piece of this kind from the pool. The
    // later count must be exactly one higher: the chain is reached both by the fall and by the
    // pending break, and recycling it twice would add two.
    const int freeBefore = ItemPool::FreeCount(T::ChainNormal);
    Land(T::BubbleRed, 3, 0);
    EXPECT_TRUE(Settle());
    // Half a second more than the settled board needs, so that a break still scheduled for the
    // fallen chain would run and show up in the counts.
    testenv::Step(30);
    // Four reds, the lock and the chain.
    EXPECT_EQ(Match().TurnEliminations(), 6);
    EXPECT_EQ(ItemPool::FreeCount(T::ChainNormal), freeBefore + 1);
    EXPECT_EQ(At(yc, yr), nullptr);
    EXPECT_EQ(Match().Grid()->GetLockCount(), 0);
    EXPECT_EQ(Match().Grid()->GetFallCount(), 0);
}

// ---- Keys ----

TEST_F(ChainItemTest, AKeyWithoutAGoldLockIsUsedUpWithTheShot) {
    // The red shot has no red neighbour, so no match can remove it. If it is gone two frames
    // later, the key has used it up.
    StartWith(7, 3, {{0, 0, {T::BubbleBlue}}, {1, 0, {T::ChainKey}}, {3, 0, {T::BubbleBlue, T::ChainLockNormal}}});
    Item* shot = Land(T::BubbleRed, 2, 0);
    ItemToken shotUse(shot);
    testenv::Step(2);
    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_FALSE(shotUse);
    EXPECT_NE(Chain(3, 0), nullptr);  // normal locks are never targeted
    EXPECT_TRUE(Settle());
}

TEST_F(ChainItemTest, TwoKeysInARowOpenTwoLocks) {
    StartWith(7, 4, {{0, 0, {T::BubbleBlue}}, {1, 0, {T::ChainKey}}, {2, 0, {T::ChainKey}},
                     {0, 1, {T::BubbleRed, T::ChainLock}}, {4, 0, {T::BubbleRed}}, {4, 1, {T::BubbleRed, T::ChainLock}},
                     {5, 0, {T::BubbleRed, T::ChainLock}}});
    // The lowest locks first, the leftmost of their row.
    EXPECT_EQ(ChainKeyItem::FindTargetLock(Match().Grid()), Chain(0, 1));
    // Both keys are used with no frame between them, so the first lock is still closed when the
    // second key looks for a target. The second must pass over the lock already aimed at and take
    // (4, 1), the other one in the lowest row. The lock at (5, 0) is higher up and stays.
    dynamic_cast<ChainKeyItem*>(At(1, 0))->Use(nullptr);
    dynamic_cast<ChainKeyItem*>(At(2, 0))->Use(nullptr);
    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_EQ(At(2, 0), nullptr);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(Chain(0, 1), nullptr);
    EXPECT_EQ(Chain(4, 1), nullptr);
    EXPECT_NE(Chain(5, 0), nullptr);
    EXPECT_EQ(ParticleMgr::Instance().FreeCount(PrefabName::KTV_EFFECT_CHAIN_KEY), 2);
}

TEST_F(ChainItemTest, AKeyInAFallingGroupIsUsedNotDropped) {
    // The key hangs from the red pair alone; the gold lock hangs from the top.
    BubbleGrid* probe = Build(boardtest::EmptyLevel(7, 3, true));
    ASSERT_NE(probe, nullptr);
    auto [kc, kr] = Beside(1, 0, HexDir::RightDown);
    StartWith(7, 3, {{0, 0, {T::BubbleRed}}, {1, 0, {T::BubbleRed}}, {kc, kr, {T::ChainKey}},
                     {5, 0, {T::BubbleBlue, T::ChainLock}}});
    ItemToken key(At(kc, kr));
    Land(T::BubbleRed, 2, 0);
    bool fell = false;
    // Both counts may still be 0 before the key's work begins, so at least two frames are run
    // regardless. The limit of 180 frames, three seconds, ends the loop if the board is never
    // released.
    for (int i = 0; i < 180 && (Match().Grid()->GetLockCount() > 0 || Match().Grid()->GetFallCount() > 0 || i < 2); ++i) {
        // Checked on every frame because a dropped key would also be gone at the end, just like a
        // used one. The token gives null once the key is recycled, so a reused item is never
        // asked.
        if (Item* k = key.Get(); k && k->IsDropping()) fell = true;
        testenv::Step(1);
    }
    EXPECT_FALSE(fell);
    EXPECT_FALSE(key);
    EXPECT_EQ(Chain(5, 0), nullptr);
    EXPECT_NE(At(5, 0), nullptr);
    EXPECT_TRUE(Settle());
}

}  // namespace
