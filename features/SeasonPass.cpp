/*
 * Marks the premium pass as owned, adds double-medal time when the stored item is the medal, and
 * counts the purchase, all under one batch.
 */
#include "features/SeasonPass.h"

#include "board/CollectType.h"
#include "core/PlayerDataMgr.h"
#include "features/ActivityMgr.h"

std::vector<RewardItem> SeasonPass::GrantPremium(SeasonType type) {
    PlayerDataMgr& pd = PlayerDataMgr::Instance();
    PlayerDataMgr::Batch batch;
    std::vector<RewardItem> granted;
    pd.SetSeasonPremium(type, true);
    if (static_cast<CollectType>(pd.GetSeasonCollectItem(type)) == CollectType::SeasonMedal) {
        const PropType doubler = ActivityMgr::GetDoubleProp(CollectType::SeasonMedal);
        // Listed only if AddProp answers true, so the result never names a refused credit.
        if (pd.AddProp(doubler, kDoubleMedalMinutes, ActivityMgr::GetSeasonChangeReason(type)))
            granted.push_back({doubler, kDoubleMedalMinutes});
    }
    pd.AddSeasonPremiumBuyCount(type);
    return granted;
}
