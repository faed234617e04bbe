/*
 * Checks the rules that board items keep from creation to reuse: carrying sub items, covering
 * cells, sorting their renderers, moving through the pools, and being made by kind. Most tests
 * build a small board first, then drive either probes, whose layer, shape and kind can be set by
 * hand, or real bubbles from ItemMgr. Creation runs from resolving a random kind, through
 * ItemPool, to placement in a cell; an item that finds no room goes back to its pool. Level data
 * matters as well as the board, because random kinds are drawn from the shoot weights of the level
 * built last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "board/BubbleCellView.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "core/ProcessCtrl.h"
#include "core/SortingLayers.h"
#include "engine/render/Art.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "items/BubbleItem.h"
#include "tests/board/BoardTestKit.h"

using boardtest::BoardTest;
using boardtest::EmptyLevel;
using boardtest::MakeLevel;
using boardtest::Probe;

class ItemTest : public BoardTest {};

// The second argument of MakeProbe is the layer. Layer 0 makes a main item that can stand in a
// cell, and a higher layer makes a sub item that takes the slot of the same number, so rope and
// web both want slot 1.
TEST_F(ItemTest, SubItemsGoIntoTheSlotOfTheirLayerOnlyOnMainItems) {
    BubbleGrid* g = Build(EmptyLevel(5, 3, true));
    Probe* main = MakeProbe("main");
    main->SetCell(g->GetCell(1, 1));
    Probe* rope = MakeProbe("rope", 1);
    Probe* web = MakeProbe("web", 1);
    Probe* chain = MakeProbe("chain", 2);
    Probe* other = MakeProbe("other");

    ASSERT_TRUE(main->AddSubItem(rope));
    EXPECT_EQ(rope->GetParent(), main);
    EXPECT_EQ(main->GetSubItem(1), rope);
    // A carried item has no cell of its own. Code that needs its place on the board must ask for
    // the acting cell, which comes from the parent.
    EXPECT_EQ(rope->GetCell(), nullptr);
    EXPECT_EQ(rope->GetActingCell(), g->GetCell(1, 1));

    // Refusals change nothing.
    EXPECT_FALSE(main->AddSubItem(web));      // slot 1 is taken
    // The chain's slot 2 would be free, so the refusal comes from rope being a sub item and not
    // from a taken slot.
    EXPECT_FALSE(rope->AddSubItem(chain));    // a sub item carries none
    EXPECT_FALSE(main->AddSubItem(other));    // a main item is no sub item
    EXPECT_FALSE(main->AddSubItem(nullptr));
    EXPECT_EQ(web->GetParent(), nullptr);
    EXPECT_EQ(chain->GetParent(), nullptr);
    EXPECT_EQ(main->GetSubItem(1), rope);
    EXPECT_EQ(main->GetSubItem(0), nullptr);

    // A sub item moves from one parent to another.
    other->SetCell(g->GetCell(2, 1));
    // No RemoveSubItem call comes first: adding to the new parent also empties the slot of the old
    // one. Otherwise two parents would point to the same rope.
    ASSERT_TRUE(other->AddSubItem(rope));
    EXPECT_EQ(main->GetSubItem(1), nullptr);
    EXPECT_EQ(rope->GetParent(), other);
    EXPECT_FALSE(main->HasSubItems());
    // Removal answers false when the item hangs on another parent, and the link to that other
    // parent survives, as the next removal shows.
    EXPECT_FALSE(main->RemoveSubItem(rope));
    EXPECT_TRUE(other->RemoveSubItem(rope));
    EXPECT_EQ(rope->GetParent(), nullptr);
}

// The main item is placed and shown before the web is added, so the web has a show part to hang on
// and a cell to take its sorting order from.
TEST_F(ItemTest, SubItemViewSitsOnItsParentsShowPartAndSortsByItsCell) {
    BubbleGrid* g = Build(EmptyLevel(5, 3, true));
    Probe* main = MakeProbe("main");
    main->MakeView();
    main->SetCell(g->GetCell(3, 2));
    main->Show();
    Probe* web = MakeProbe("web", 2);
    web->MakeView();
    // Starts the web away from the origin, so that the zero position expected later proves that
    // attaching resets it.
    web->GetView()->setLocalPosition({5, 5, 0});
    ASSERT_TRUE(main->AddSubItem(web));
    web->Show();

    EXPECT_EQ(web->GetView()->parent(), main->GetShowPart());
    EXPECT_EQ(web->GetView()->localPosition(), (eng::Vec3{0, 0, 0}));
    eng::Vec2 cellPos = g->GetCell(3, 2)->GetPosition();
    EXPECT_EQ(main->GetView()->localPosition(), (eng::Vec3{cellPos.x, cellPos.y, 0}));
    // Both items get the same order, the cell index plus the base. What puts the web in front of
    // its parent is the sorting layer, not the order.
    const int order = g->GetCellIndex(3, 2) + Item::kSortingOrderBase;
    ASSERT_FALSE(web->GetRenderers().empty());
    EXPECT_EQ(web->GetRenderers()[0]->sortingOrder, order);
    EXPECT_EQ(web->GetRenderers()[0]->sortingLayerID, SortingLayers::GetItem2());
    EXPECT_EQ(main->GetRenderers()[0]->sortingOrder, order);
    EXPECT_EQ(main->GetRenderers()[0]->sortingLayerID, SortingLayers::GetBaseItem());
    // The parent's renderers are its own: setting its layer leaves the sub item's alone.
    main->SetDropLayer();
    EXPECT_EQ(web->GetRenderers()[0]->sortingLayerID, SortingLayers::GetItem2());

    // Taken off, the sub item's view goes back under the item root where it stands.
    eng::Vec3 world = web->GetView()->position();
    ASSERT_TRUE(main->RemoveSubItem(web));
    EXPECT_EQ(web->GetView()->parent(), SceneRoots::Instance().GetItemRoot());
    EXPECT_EQ(web->GetView()->position(), world);
    // Off the board an item sorts on top.
    web->UpdateSortingOrder(false);
    EXPECT_EQ(web->GetRenderers()[0]->sortingOrder, Item::kSortingOrderNoCell);
}

// Layer and offset are added and then held between the base layer and Item5. For example 3 + 1
// gives Item4, 4 + 3 = 7 is cut back to Item5, and 0 - 2 = -2 is raised to the base layer.
TEST_F(ItemTest, SortingLayerIsTheLayerPlusOffsetClamped) {
    struct Case {
        int layer, offset;
        int expected;
    } cases[] = {
        {0, 0, SortingLayers::GetBaseItem()}, {1, 0, SortingLayers::GetItem1()}, {3, 1, SortingLayers::GetItem4()},
        {4, 3, SortingLayers::GetItem5()},    {0, -2, SortingLayers::GetBaseItem()},
    };
    for (const Case& c : cases) {
        Probe* p = MakeProbe("p", c.layer);
        p->sortingOffset = c.offset;
        // The renderers come with the view, so the view must exist before the layer is written to
        // them.
        p->MakeView();
        p->UpdateSortingLayer(false);
        EXPECT_EQ(p->GetRenderers()[0]->sortingLayerID, c.expected) << c.layer << "+" << c.offset;
    }
}

// A circle covers its anchor and the six cells around it. The board is 7 by 5 with the anchor at
// (3, 2), so all six neighbours exist.
TEST_F(ItemTest, CircleFootprintTakesSevenCellsAndGivesThemBack) {
    BubbleGrid* g = Build(EmptyLevel(7, 5, true));
    Probe* big = MakeProbe("big");
    big->shape = ItemShape::Circle;
    BubbleCell* anchor = g->GetCell(3, 2);
    ASSERT_TRUE(ItemMgr::HasRoom(anchor, big));
    EXPECT_FALSE(ItemMgr::HasRoom(g->GetCell(0, 2), big));  // no left neighbour at the edge
    // HasRoom only asks; PlaceItem is the call that occupies the cells. The room check on the same
    // anchor therefore does not get in its way.
    ASSERT_TRUE(ItemMgr::PlaceItem(big, anchor));

    std::vector<BubbleCell*> covered{anchor};
    anchor->ForEachNeighbour([&](BubbleCell* n) { covered.push_back(n); });
    ASSERT_EQ(covered.size(), 7u);
    int holding = 0;
    // Counts over the whole board and not just the covered cells, so an eighth cell taken by
    // mistake would fail too.
    g->ForEachCell([&](BubbleCell* c) { holding += c->GetItem() == big; });
    EXPECT_EQ(holding, 7);
    // A cell's collider follows its occupancy: on for every covered cell, not just the anchor, and
    // off again once the item leaves.
    for (BubbleCell* c : covered) EXPECT_TRUE(c->GetView()->GetCollider()->enabled());

    // A second item does not fit over any covered cell.
    Probe* small = MakeProbe("small");
    // Cell (4, 2) is beside the anchor and belongs to the circle. A refused placement leaves the
    // small item without a cell.
    EXPECT_FALSE(ItemMgr::PlaceItem(small, g->GetCell(4, 2)));
    EXPECT_EQ(small->GetCell(), nullptr);

    // Clearing the item's one cell has to release all seven. A cell left behind would still point
    // to the item and refuse later placements.
    big->SetCell(nullptr);
    for (BubbleCell* c : covered) {
        EXPECT_EQ(c->GetItem(), nullptr);
        EXPECT_FALSE(c->GetView()->GetCollider()->enabled());
    }
}

// A footprint fits only if each of its cells exists, so the edges of the board decide most of
// these cases. With four rows, row 3 is the bottom one: a triangle fits at (2, 2) but not at (2,
// 3).
TEST_F(ItemTest, FootprintsNeedEveryCellOnTheBoard) {
    BubbleGrid* g = Build(EmptyLevel(5, 4, true));
    struct Case {
        ItemShape shape;
        int c, r;
        bool room;
    } cases[] = {
        {ItemShape::Triangle, 2, 3, false},  // bottom row: nothing below
        {ItemShape::Triangle, 2, 2, true},
        {ItemShape::Diamond, 2, 1, true},
        {ItemShape::Diamond, 0, 2, false},   // LeftDown missing at the left edge
        {ItemShape::Line, 0, 0, false},
        {ItemShape::Line, 1, 0, true},
        {ItemShape::Line1, 4, 0, false},     // nothing above row 0
        {ItemShape::Line2, 1, 1, true},
        {static_cast<ItemShape>(9), 0, 0, true},  // a shape outside the table fits anywhere
    };
    for (const Case& c : cases) {
        // The probes are only asked about and not placed, so each case meets an empty board even
        // where footprints overlap.
        Probe* p = MakeProbe("p");
        p->shape = c.shape;
        EXPECT_EQ(ItemMgr::HasRoom(g->GetCell(c.c, c.r), p), c.room) << ToString(c.shape) << " at " << c.c << "," << c.r;
    }
    // Without a cell there is no room, and the question is answered with false.
    EXPECT_FALSE(ItemMgr::HasRoom(nullptr, MakeProbe("p")));
    EXPECT_FALSE(ItemMgr::PlaceItem(MakeProbe("sub", 1), g->GetCell(0, 0)));  // no main item to carry it
}

// The argument is a number of steps ahead, and the piranha changes state with each one. While it
// does not pass events it blocks at 0 and 2 but not at 1; once it passes them, the answers swap.
// Changing the parity rule would let shots be judged by the wrong state.
TEST_F(ItemTest, PiranhaBlocksShotsAheadByParity) {
    Probe* main = MakeProbe("main");
    Probe* piranha = MakeProbe("piranha", 3);
    piranha->kind = ItemType::PiranhaClose;
    piranha->passes = false;
    main->AddSubItem(piranha);
    EXPECT_TRUE(main->HasBlockingSubItem());
    EXPECT_TRUE(main->HasBlockingSubItemAhead(0));
    EXPECT_FALSE(main->HasBlockingSubItemAhead(1));
    EXPECT_TRUE(main->HasBlockingSubItemAhead(2));
    piranha->passes = true;
    EXPECT_FALSE(main->HasBlockingSubItem());
    EXPECT_FALSE(main->HasBlockingSubItemAhead(0));
    EXPECT_TRUE(main->HasBlockingSubItemAhead(1));
    // Any other sub item blocks whenever it does not pass events.
    Probe* chain = MakeProbe("chain", 1);
    chain->kind = ItemType::Chain;
    chain->passes = false;
    // The piranha still passes events at this point, so the block at step 0 comes from the chain
    // alone. One blocking sub item is enough, whatever the others answer.
    main->AddSubItem(chain);
    EXPECT_TRUE(main->HasBlockingSubItemAhead(0));
    EXPECT_TRUE(main->HasBlockingSubItemAhead(1));
}

// Kinds are given as raw numbers so that the edges of the ranges can be tried: 7 is a colour
// bubble and 8 is not, 198 is and 199 is not. No row has more than one flag set, so a range
// widened into another group shows up as a failure.
TEST_F(ItemTest, TypePredicates) {
    struct Case {
        int kind;
        bool color, rebound, chain, touch;
    } cases[] = {
        {1, true, false, false, false},    {7, true, false, false, false},    {8, false, false, false, false},
        {48, false, false, false, false},  {49, true, false, false, false},   {55, true, false, false, false},
        {58, false, false, false, false},  {63, true, false, false, false},   {92, true, false, false, false},
        {93, false, false, false, false},  {116, false, false, false, false}, {186, true, false, false, false},
        {198, true, false, false, false},  {199, false, false, false, false}, {142, false, true, false, false},
        {170, false, true, false, false},  {171, false, false, false, false}, {113, false, false, true, false},
        {114, false, false, true, false},  {115, false, false, false, true},   {173, false, false, true, false},
        {178, false, false, true, false},  {10, false, false, false, true},   {23, false, false, false, true},
        {25, false, false, false, true},   {35, false, false, false, true},   {40, false, false, false, true},
        {43, false, false, false, false},  {118, false, false, false, true},  {24, false, false, false, false},
    };
    for (const Case& c : cases) {
        auto t = static_cast<ItemType>(c.kind);
        EXPECT_EQ(Item::IsColorBubbleType(t), c.color) << c.kind;
        EXPECT_EQ(Item::IsReboundType(t), c.rebound) << c.kind;
        EXPECT_EQ(Item::IsChainType(t), c.chain) << c.kind;
        EXPECT_EQ(Item::IsTouchActivatedType(t), c.touch) << c.kind;
    }
    EXPECT_TRUE(Item::IsCloneType(ItemType::BubbleClone));
    // A null item is answered with false, so callers may pass the content of an empty cell
    // directly.
    EXPECT_FALSE(Item::IsColorBubble(nullptr));
    EXPECT_FALSE(Item::IsRebound(nullptr));
}

// ---- Pools ----

class ItemPoolTest : public BoardTest {};

// A refused kind gives null and a log line. Kinds with a name are logged by it, and values outside
// the enum, such as 250 and -3, are logged as plain numbers.
TEST_F(ItemPoolTest, KindsWithoutAClassAreRefusedByName) {
    testenv::LogCapture log;
    struct Case {
        int kind;
        const char* written;
    } cases[] = {{0, "None"}, {8, "BubbleOrange"}, {110, "BlackHoleClose"}, {250, "250"}, {-3, "-3"}};
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(ItemPool::Get(static_cast<ItemType>(c.kind)), nullptr);
        EXPECT_TRUE(log.Contains(std::string("ItemPool.Get failed, unsupport type ") + c.written)) << c.kind;
    }
    // This probe lives on the stack, so a pool that kept it would be left with a dangling pointer.
    // Recycle has to refuse it and leave its pool flag unset.
    Probe stray("stray", nullptr);
    stray.kind = ItemType::BlackHoleClose;
    log.Clear();
    ItemPool::Recycle(&stray);
    EXPECT_TRUE(log.Contains("ItemPool.Recycle failed, unsupport type BlackHoleClose"));
    EXPECT_FALSE(stray.IsInPool);
}

// The tick walk passes over items whose class keeps Item's empty OnUpdate; these kinds' classes
// write their own and must still be called every frame.
TEST_F(ItemPoolTest, OnlyClassesWithTheirOwnTickAreCalledEachFrame) {
    // The kinds expected to have their own tick. The check below runs both ways over the class
    // table, so a class that gains or loses its own OnUpdate needs a change here.
    const std::set<ItemType> ticked = {ItemType::Antenna, ItemType::BigWeb};
    for (const ItemClass& c : ItemClassTable()) {
        // Made straight from the class table and not through ItemPool, so the test owns the item
        // and frees it at the end of each round.
        std::unique_ptr<Item> item(c.make());
        EXPECT_EQ(item->UpdatesNothing(), !ticked.contains(c.kind)) << ToString(c.kind);
    }
    // Shown, an idle one stays in the tick list all the same.
    BubbleGrid* g = Build(EmptyLevel(5, 3, true));
    Item* red = ItemMgr::CreateItemInCell(ItemType::BubbleRed, g->GetCell(1, 1));
    testenv::Step(1);
    EXPECT_TRUE(red->UpdatesNothing());
    EXPECT_TRUE(ProcessCtrl::Instance->IsInTickList(red, 2));
}

TEST_F(ItemPoolTest, RecycledItemComesBackClearedAndReused) {
    BubbleGrid* g = Build(EmptyLevel(5, 3, true));
    Item* red = ItemMgr::CreateItemInCell(ItemType::BubbleRed, g->GetCell(1, 1));
    ASSERT_NE(red, nullptr);
    eng::Node* view = red->GetView();
    ASSERT_NE(view, nullptr);
    // Read before the two Recycle calls below. The final value must be exactly one higher, which
    // shows that the second call did not end another use.
    const uint32_t generation = red->Generation();
    // The pool later hands out the same object again, so a plain pointer could not tell the two
    // uses apart. The token can: it goes empty at the first recycle and does not revive.
    ItemToken token(red);
    EXPECT_EQ(token.Get(), red);
    testenv::Step(1);
    EXPECT_TRUE(ProcessCtrl::Instance->IsInTickList(red, 2));  // shown items tick at priority 2

    // Recycling also takes the item off the board and hides its view. The caller does not have to
    // clear the cell first.
    ItemPool::Recycle(red);
    EXPECT_TRUE(red->IsInPool);
    EXPECT_EQ(red->GetCell(), nullptr);
    EXPECT_EQ(g->GetCell(1, 1)->GetItem(), nullptr);
    EXPECT_FALSE(view->activeSelf());
    EXPECT_EQ(view->parent(), SceneRoots::Instance().GetItemRoot());
    EXPECT_EQ(token.Get(), nullptr);
    EXPECT_EQ(ItemPool::FreeCount(ItemType::BubbleRed), 1);
    testenv::Step(1);
    EXPECT_FALSE(ProcessCtrl::Instance->IsInTickList(red, 2));  // a pooled item is not ticked

    ItemPool::Recycle(red);  // already in its pool: not reset again
    EXPECT_EQ(red->Generation(), generation + 1);
    // Still one free entry. A second entry for the same object would let two later requests
    // receive the same item.
    EXPECT_EQ(ItemPool::FreeCount(ItemType::BubbleRed), 1);

    Item* again = ItemMgr::CreateItemInCell(ItemType::BubbleRed, g->GetCell(2, 2));
    EXPECT_EQ(again, red);
    EXPECT_FALSE(again->IsInPool);
    EXPECT_EQ(again->GetView(), view);  // the view is kept, not rebuilt
    EXPECT_TRUE(view->activeSelf());
    EXPECT_EQ(token.Get(), nullptr);  // a token of the earlier use stays empty
    EXPECT_EQ(ItemPool::Get(ItemType::BubbleBlue)->GetItemType(), ItemType::BubbleBlue);
}

TEST_F(ItemPoolTest, ClearAllFreesPooledItemsAndEndsTokens) {
    Item* yellow = ItemMgr::CreateItemInCell(ItemType::BubbleYellow, nullptr);
    Item* green = ItemMgr::CreateItemInCell(ItemType::BubbleGreen, nullptr);
    ItemToken inPlay(green);
    ItemPool::Recycle(yellow);
    EXPECT_EQ(ItemPool::FreeCount(ItemType::BubbleYellow), 1);
    // Tokens end here even for items that stay in play, so code that holds a token across ClearAll
    // must expect it to be empty although the item itself was not recycled.
    ItemPool::ClearAll();
    EXPECT_EQ(ItemPool::FreeCount(ItemType::BubbleYellow), 0);
    EXPECT_FALSE(green->IsInPool);  // items in play stay
    EXPECT_EQ(inPlay.Get(), nullptr);
    EXPECT_NE(ItemPool::Get(ItemType::BubbleYellow), nullptr);  // the pool makes a new one
}

// ---- Factory ----

class ItemMgrTest : public BoardTest {};

// CreateItem takes the column before the row and does all the steps in one call: it makes the
// item, links it with its cell in both directions, shows it and sorts it.
TEST_F(ItemMgrTest, CreatedBubbleIsShownAtItsCell) {
    BubbleGrid* g = Build(EmptyLevel(5, 3, true));
    Item* blue = ItemMgr::CreateItem(ItemType::BubbleBlue, 2, 1);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->GetCell(), g->GetCell(2, 1));
    EXPECT_EQ(g->GetCell(2, 1)->GetItem(), blue);
    eng::Node* view = blue->GetView();
    EXPECT_EQ(view->parent(), SceneRoots::Instance().GetItemRoot());
    EXPECT_TRUE(view->activeInHierarchy());
    EXPECT_EQ(view->localPosition().xy(), g->GetCell(2, 1)->GetPosition());
    auto* sprite = view->Find("show/sp")->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(sprite->sprite, nullptr);
    EXPECT_EQ(eng::Art::NormalizeName(sprite->sprite->name()), eng::Art::NormalizeName("KTV_ITEM_BUBBLE_BLUE"));
    EXPECT_FALSE(sprite->sprite->placeholder);
    EXPECT_EQ(sprite->sortingLayerID, SortingLayers::GetBaseItem());
    // Written as a number, unlike the named base used in the other sorting test, so a change of
    // the base is noticed. A cell index of 7, for example, gives -32751.
    EXPECT_EQ(sprite->sortingOrder, g->GetCellIndex(2, 1) - 32758);

    // Without a cell the item is made and shown but belongs to no cell.
    Item* queued = ItemMgr::CreateItemInCell(ItemType::BubbleRed, nullptr);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->GetCell(), nullptr);
    EXPECT_TRUE(queued->GetView()->activeSelf());
    EXPECT_EQ(queued->GetRenderers()[0]->sortingOrder, Item::kSortingOrderNoCell);

    testenv::LogCapture log;
    // Column 7 does not exist on a board five wide. The caller gets null and the log names the
    // cell.
    EXPECT_EQ(ItemMgr::CreateItem(ItemType::BubbleRed, 7, 1), nullptr);
    EXPECT_TRUE(log.Contains("ItemMgr.CreateItem failed, get cell [7,1] failed"));
}

TEST_F(ItemMgrTest, ItemThatDoesNotFitGoesBackToItsPool) {
    BubbleGrid* g = Build(MakeLevel(5, true, {"R"}));
    Item* first = g->GetCell(0, 0)->GetItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ItemMgr::CreateItemInCell(ItemType::BubbleYellow, g->GetCell(0, 0)), nullptr);
    // The free count shows where the refused item went: it was taken from the pool, found no room
    // and was returned. The null result leaves the caller nothing to clean up.
    EXPECT_EQ(ItemPool::FreeCount(ItemType::BubbleYellow), 1);
    EXPECT_EQ(g->GetCell(0, 0)->GetItem(), first);

    Item* landed = ItemMgr::CreateItemInCell(ItemType::BubbleBlue, nullptr);
    // PutItem recycles the item it cannot place. The caller must go on with the returned pointer
    // and not the one it passed in, which now belongs to the pool.
    EXPECT_EQ(ItemMgr::PutItem(landed, g->GetCell(0, 0)), nullptr);
    EXPECT_TRUE(landed->IsInPool);
    Item* placed = ItemMgr::CreateItemInCell(ItemType::BubbleBlue, nullptr);
    EXPECT_EQ(ItemMgr::PutItem(placed, g->GetCell(1, 0)), placed);
    EXPECT_EQ(placed->GetRenderers()[0]->sortingOrder, g->GetCellIndex(1, 0) - 32758);
    EXPECT_EQ(ItemMgr::PutItem(nullptr, g->GetCell(2, 0)), nullptr);
}

// Row r of the level is filled with the digit r + 1, so all its cells share one random group and
// must resolve to the same kind, groups[r]. The first row has seven cells, the second six.
TEST_F(ItemMgrTest, RandomKindsResolveInPlayAndStayInTheEditor) {
    LevelData level = MakeLevel(7, true, {"1111111", "222222", "3333333"},
                                {{ItemType::BubbleRed, 1}, {ItemType::BubbleGreen, 1}, {ItemType::BubbleCyan, 1}});
    BubbleGrid* g = Build(level);
    MatchLogic& match = MatchLogic::Instance();
    const auto& groups = match.RandomColorGroup();
    // The table names only three kinds, yet at least seven groups must be filled, so that each
    // numbered random kind finds an entry.
    ASSERT_GE(groups.size(), 7u);
    // The three kinds of the table come first, shuffled; every cell of a group gets its colour.
    std::set<ItemType> firstThree(groups.begin(), groups.begin() + 3);
    EXPECT_EQ(firstThree, (std::set<ItemType>{ItemType::BubbleRed, ItemType::BubbleGreen, ItemType::BubbleCyan}));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < g->RowLength(r); ++c) {
            Item* item = g->GetCell(c, r)->GetItem();
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetItemType(), groups[r]) << c << "," << r;
        }
    EXPECT_EQ(ItemMgr::ResolveType(ItemType::BubbleRandom3), groups[2]);
    EXPECT_EQ(ItemMgr::ResolveType(ItemType::BubbleGreen), ItemType::BubbleGreen);

    struct Case {
        ItemType type;
        int base;  // the result is base + colour index
    } cases[] = {{ItemType::BubbleRandomColor, 48}, {ItemType::GemRandom, 118}, {ItemType::EasterEggRandom, 92}};
    for (const Case& c : cases) {
        // Taking off the base leaves the colour index. For the first case a result of 49 gives 49
        // - 48 = 1. Only 1, 4 and 7 may come out, the indices of the three colours in the level's
        // table.
        int v = static_cast<int>(ItemMgr::ResolveType(c.type)) - c.base;
        EXPECT_TRUE(v == 1 || v == 4 || v == 7) << ToString(c.type) << " gave colour " << v;
    }
    ItemType drawn = ItemMgr::ResolveType(ItemType::BubbleRandom);
    EXPECT_TRUE(drawn == ItemType::BubbleRed || drawn == ItemType::BubbleGreen || drawn == ItemType::BubbleCyan);

    // Has to come last: in the editor these kinds are returned unchanged, so the draws above would
    // no longer resolve.
    match.EnterEditor();
    for (ItemType t : {ItemType::BubbleRandom3, ItemType::BubbleRandom, ItemType::BubbleHalfRandom, ItemType::GemRandom})
        EXPECT_EQ(ItemMgr::ResolveType(t), t);
}

// Without weights the random kinds do not all fail alike. A plain random bubble and a numbered
// group give None, while BubbleRandomColor comes back as itself, so a check for None alone does
// not catch every unresolved kind.
TEST_F(ItemMgrTest, RandomKindsWithoutAShooterTable) {
    LevelData level = EmptyLevel(5, 2, true);
    level.Config.clear();
    // The capture starts before Build because the groups are drawn while the board is built, and
    // that is when the first message is logged.
    testenv::LogCapture log;
    Build(level);
    EXPECT_TRUE(log.Contains("MachLogic._initRandomGroup failed, no default shoot weight config"));
    EXPECT_TRUE(MatchLogic::Instance().RandomColorGroup().empty());
    log.Clear();
    EXPECT_EQ(ItemMgr::ResolveType(ItemType::BubbleRandom), ItemType::None);
    EXPECT_TRUE(log.Contains("MachLogic.GetDefaultRandomItemType failed, no default shoot weight config"));
    EXPECT_EQ(ItemMgr::ResolveType(ItemType::BubbleRandomColor), ItemType::BubbleRandomColor);
    EXPECT_EQ(ItemMgr::ResolveType(ItemType::BubbleRandom2), ItemType::None);
    log.Clear();
    EXPECT_EQ(ItemMgr::GetRandomHalfBubbleType(), ItemType::None);
    // This is the message for an empty table. A table with a single entry is logged with the word
    // "default" in front, as the last cases of the half bubble test show.
    EXPECT_TRUE(log.Contains("MachLogic.GetRandomHalfBubbleType failed, shoot weight config not enough"));
}

TEST_F(ItemMgrTest, HalfBubblesTakeTwoDifferentColoursByWeight) {
    // The table of half kinds follows the names: BubbleHalf + first colour + second colour.
    for (int a = 1; a <= 7; ++a)
        for (int b = 1; b <= 7; ++b) {
            // The order of the colours counts: red with yellow and yellow with red are different
            // kinds. Of the 49 pairs tried, the 7 with equal colours give None and the other 42
            // give a kind of their own.
            ItemType half = ItemMgr::HalfBubbleType(static_cast<BubbleColor>(a), static_cast<BubbleColor>(b));
            if (a == b) {
                EXPECT_EQ(half, ItemType::None);
                continue;
            }
            EXPECT_EQ(std::string(ToString(half)), std::string("BubbleHalf") + ToString(static_cast<BubbleColor>(a)) +
                                                       ToString(static_cast<BubbleColor>(b)));
        }
    EXPECT_EQ(ItemMgr::HalfBubbleType(BubbleColor::Red, BubbleColor::Yellow), ItemType::BubbleHalfRedYellow);
    EXPECT_EQ(ItemMgr::HalfBubbleType(BubbleColor::Cyan, BubbleColor::Pink), ItemType::BubbleHalfCyanPink);
    // Orange lies outside the seven colours of the loop and has no half kinds, so the lookup gives
    // None.
    EXPECT_EQ(ItemMgr::HalfBubbleType(BubbleColor::Orange, BubbleColor::Red), ItemType::None);

    Build(MakeLevel(5, true, {"."}, {{ItemType::BubbleRed, 5}, {ItemType::BubbleYellow, 5}}));
    std::set<ItemType> seen;
    // With equal weights, 40 draws make it practically certain that both orders turn up. The set
    // also shows that no draw paired a colour with itself.
    for (int i = 0; i < 40; ++i) seen.insert(ItemMgr::ResolveType(ItemType::BubbleHalfRandom));
    EXPECT_EQ(seen, (std::set<ItemType>{ItemType::BubbleHalfRedYellow, ItemType::BubbleHalfYellowRed}));

    // Three ways a table can fail: too few entries, two entries of the same colour, and an entry
    // that is no colour bubble. Red has index 1, so red twice gives the key 11. For the bomb only
    // the start of the message is checked, not the key.
    struct Case {
        std::vector<ShootWeight> weights;
        const char* log;
    } cases[] = {
        {{{ItemType::BubbleRed, 5}}, "MachLogic.GetRandomHalfBubbleType failed, default shoot weight config not enough"},
        {{{ItemType::BubbleRed, 5}, {ItemType::BubbleRed, 3}}, "MachLogic.GetRandomHalfBubbleType failed, invalid key 11"},
        {{{ItemType::BubbleRed, 5}, {ItemType::PropBomb, 3}}, "MachLogic.GetRandomHalfBubbleType failed, invalid key"},
    };
    for (const Case& c : cases) {
        // Each round builds a new board, because the weights are read from the current level. The
        // capture starts after it, so messages from building cannot satisfy the check.
        Build(MakeLevel(5, true, {"."}, c.weights));
        testenv::LogCapture log;
        EXPECT_EQ(ItemMgr::GetRandomHalfBubbleType(), ItemType::None);
        EXPECT_TRUE(log.Contains(c.log)) << c.log;
    }
}
