#pragma once
#include <vector>

#include "core/ResourceChangeReason.h"
#include "core/RewardItem.h"
#include "platform/StorePackage.h"

// What every store package holds, in one place: the configuration's coin packs, bundles and
// gift packs, and the fixed packs the in-level offers sell. The purchase service grants a
// package from here when no seller claimed it (the seller's screen had closed), so a paid
// purchase is never lost.
class StorePackageTable {
public:
    static constexpr int kDontGiveUpCoins = 2000;
    static constexpr int kDifficultGiftCoins = 3500;
    static constexpr int kPiggyBankMaxStep = 2000;

    // The items of a package (coins first); empty for the packages whose effect is no item
    // (RemoveAds, PremiusPass, the piggy bank's saved coins) and for None.
    static std::vector<RewardItem> Contents(StorePackage package);
    // The reason its items are credited with.
    static ResourceChangeReason Reason(StorePackage package);
    // Credits the package and applies its effect (a gift pack also closes the gift window and
    // sends its attribution events); answers what was credited, for the home screen to show.
    static std::vector<RewardItem> Grant(StorePackage package);
    // The piggy bank's purchase, for its screen and for Grant alike: the topay flag cleared, the
    // attribution events, the saved coins into the coins and the cap raised. Answers the coins
    // that moved; 0 (logged, the cap kept) when the bank held too few to move.
    static int GrantPiggyBank();
};
