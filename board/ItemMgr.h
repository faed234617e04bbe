#pragma once
#include "board/BubbleColor.h"
#include "board/ItemType.h"

class BubbleCell;
class Item;

// The factory through which every item reaches the board: it resolves the random kinds of a
// level file, takes an item of the kind from its pool, gives it its view, places it (as a main
// item when its footprint has room, as a sub item on the cell's main item otherwise) and shows
// it. An item that cannot be placed goes straight back to its pool.
//
//   ItemMgr::CreateItemInCell(ItemType::BubbleRed, cell);     // onto the board
//   Item* next = ItemMgr::CreateItemInCell(type, nullptr);     // shown, in no cell (the queue)
class ItemMgr {
public:
    // The cell (column, row) of the match's board, then CreateItemInCell.
    static Item* CreateItem(ItemType type, int column, int row);
    static Item* CreateItemInCell(ItemType type, BubbleCell* cell);
    // Random kinds turned into concrete ones (unchanged in the editor).
    static ItemType ResolveType(ItemType type);
    // A half bubble of two colours drawn from the level's default shooter table, or None.
    static ItemType GetRandomHalfBubbleType();
    // The half bubble of (first, second): None for equal colours or colours outside Red..Cyan.
    static ItemType HalfBubbleType(BubbleColor first, BubbleColor second);
    static bool PlaceItem(Item* item, BubbleCell* cell);
    // Every cell of the item's footprint anchored at `cell` exists and holds no main item.
    static bool HasRoom(BubbleCell* cell, Item* item);
    // Places an existing item (a landed shot, a replacement); null (and recycled) when it does
    // not fit.
    static Item* PutItem(Item* item, BubbleCell* cell);
};
