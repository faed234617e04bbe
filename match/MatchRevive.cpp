// The revive report of the match (the shot record's payloads are built elsewhere).
#include <algorithm>

#include "match/MatchLogic.h"
#include "platform/SDKInterface.h"

namespace {
// A null list counts as no boosters, so the payload passes on PreProps() without a check of its
// own.
bool HasPreProp(const std::vector<PreGameProp>* props, PreGameProp p) {
    return props && std::find(props->begin(), props->end(), p) != props->end();
}
}  // namespace

TAProperties MatchLogic::_revivePayload(int coins, int kind) const {
    const std::vector<PreGameProp>* pre = PreProps();
    TAProperties p;
    p.Set("dungeon_id", _level);
    p.Set("grade", _grade);
    // Without level data the name is sent empty, so the key is present either way.
    p.Set("dungeon_name", TAValue(std::string(_levelData ? _levelData->Name : std::string())));
    p.Set("item_pre_1", HasPreProp(pre, PreGameProp::Ball3));
    p.Set("item_pre_2", HasPreProp(pre, PreGameProp::Rocket));
    p.Set("item_pre_3", HasPreProp(pre, PreGameProp::Move3));
    p.Set("item_in_1", Counters.BombShots);
    p.Set("item_in_2", Counters.SameShots);
    p.Set("item_in_3", Counters.HorizonShots);
    p.Set("item_in_4", Counters.RocketShots);
    // _checkResult raises the count before it opens the offer, so a revive from the first offer
    // reports 1.
    p.Set("revive_times", _reviveCount);
    p.Set("gold_cost", coins);
    // At most one of these five flags is true: kind 2 sets revive_ticket alone, and a kind outside
    // -1..3 sets none.
    p.Set("revive_ads", kind == -1);
    p.Set("revive_pay", kind == 0);
    p.Set("revive_gold", kind == 1);
    p.Set("revive_ticket", kind == 2);
    p.Set("revive_free", kind == 3);
    return p;
}

void MatchLogic::TrackRevive(int coins, int kind) { SDKInterface::TrackTA("dungeon_revive", _revivePayload(coins, kind)); }
