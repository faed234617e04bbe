#pragma once
#include "board/ItemType.h"

// One weighted kind of a shooter colour table in a level file ("T", "W"). A negative kind
// counts as None; entries with a weight of 0 or less are dropped when the level is read.
struct ShootWeight {
    ItemType T = ItemType::None;
    int W = 0;

    bool operator==(const ShootWeight&) const = default;
};
