#pragma once
#include "board/Item.h"

// Slates: inert bars over three cells in a line, in the grid's three directions. Shots stop at
// them; no match, effect or touch moves them and they count for no goal. A slate is the main
// item of all three cells and leaves only by falling, as one item, with its group.
class SlateItem : public Item {
public:
    void CreateView() override;
    ItemType GetItemType() const override { return ItemType::Slate; }
};

// Left-down, anchor, right-up.
class Slate1Item : public SlateItem {
public:
    ItemType GetItemType() const override { return ItemType::Slate1; }
};

// Left-up, anchor, right-down.
class Slate2Item : public SlateItem {
public:
    ItemType GetItemType() const override { return ItemType::Slate2; }
};
