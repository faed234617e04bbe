#pragma once
#include <vector>

#include "core/RewardItem.h"
#include "core/SeasonType.h"

// The premium pass of a season track, applied in one place: the season screen when its own
// purchase arrives, and the store's grant when the screen had closed before it did.
class SeasonPass {
public:
    // Minutes of double medals that come with the pass of a medal cycle (48 hours).
    static constexpr int kDoubleMedalMinutes = 2880;

    // Owns the pass for the running cycle, with the double-medal grant when the stored season
    // item is the medal, and counts the purchase; one commit. Answers what was credited.
    static std::vector<RewardItem> GrantPremium(SeasonType type);
};
