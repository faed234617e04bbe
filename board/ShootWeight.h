#pragma once
#include <vector>

#include "board/ItemType.h"

// One weighted kind of a shooter colour table in a level file ("T", "W"). A negative kind
// counts as None; entries with a weight of 0 or less are dropped when the level is read.
struct ShootWeight {
    ItemType T = ItemType::None;
    int W = 0;

    bool operator==(const ShootWeight&) const = default;
};

// A shooter colour table ("Serial", "Weights"). The first table of a level is its default,
// written with Serial 0; a later table whose Serial is n decides the n-th shooter bubble.
struct ShootWeightConfig {
    int Serial = 0;
    std::vector<ShootWeight> Weights;

    bool operator==(const ShootWeightConfig&) const = default;
};
