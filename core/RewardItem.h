#pragma once
#include "core/PropType.h"

// A reward: a kind and a count. For a timed grant the count is minutes of validity, for a
// chest the number of chests.
struct RewardItem {
    PropType Kind = PropType::None;
    int Count = 0;

    bool operator==(const RewardItem&) const = default;
};
