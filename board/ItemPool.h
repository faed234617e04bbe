#pragma once
#include <cstdint>
#include <span>
#include <type_traits>

#include "board/ItemType.h"

class Item;

// One item class of the factory table: the kind and how to make a new object of its class.
struct ItemClass {
    ItemType kind;
    Item* (*make)();
};
// An item whose class keeps Item's empty OnUpdate is listed for ticks but not called (a class
// that writes its own, directly or through a base, names another member here).
void SetUpdatesNothing(Item* item, bool nothing);  // board/Item.cpp
template <class T>
Item* MakeItem() {
    T* item = new T();
    SetUpdatesNothing(item, std::is_same_v<decltype(&T::OnUpdate), void (Item::*)()>);
    return item;
}
// The table of every item class, one line per kind (items/ItemClasses.cpp).
std::span<const ItemClass> ItemClassTable();

// The pools of board items, one per kind of the class table, made together on first use. A
// pooled item keeps its view object (hidden) so that taking it again costs no loading.
//
//   Item* red = ItemPool::Get(ItemType::BubbleRed);  ...  ItemPool::Recycle(red);
class ItemPool {
public:
    // A free object of the kind (its in-pool flag cleared) or a new one; null, with
    // "ItemPool.Get failed, unsupport type {0}", for a kind without a class.
    static Item* Get(ItemType kind);
    // Back to the pool of its own kind (reset through Item::OnClear); an item already in its
    // pool is left alone.
    static void Recycle(Item* item);
    // Every pool forgets (frees) its free objects; items in play are not affected. Ends every
    // ItemToken.
    static void ClearAll();

    static bool HasPool(ItemType kind);
    static int FreeCount(ItemType kind);
    // Bumped by ClearAll: tokens made before it answer nothing.
    static uint64_t Epoch();
};
