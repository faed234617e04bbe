// The inventory section of PlayerDataMgr: coins, boosters, revive tickets and timed grants.
#include <climits>
#include <cstdint>

#include "core/LevelInPlay.h"
#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "platform/SDKInterface.h"

// Gives the save key that holds a kind's stock or, for the Limit kinds, its end time. None marks a
// kind that is not stored, and the methods below test for it before they touch the data.
PlayerDataKey PlayerDataMgr::_getPropKey(PropType kind) {
    switch (kind) {
        case PropType::Coin: return PlayerDataKey::PropCoin;
        case PropType::PropPreBall3: return PlayerDataKey::PropPreBall3;
        case PropType::PropPreRocket: return PlayerDataKey::PropPreRocket;
        case PropType::PropPreMove3: return PlayerDataKey::PropPreMove3;
        case PropType::MatchPropBomb: return PlayerDataKey::PropMatchBomb;
        case PropType::MatchPropSame: return PlayerDataKey::PropMatchSame;
        case PropType::MatchPropHorizon: return PlayerDataKey::PropMatchHorizon;
        case PropType::MatchPropRocket: return PlayerDataKey::PropMatchRocket;
        case PropType::ReviveTicket: return PlayerDataKey::ReviveTicket;
        case PropType::LimitPropPreBall3: return PlayerDataKey::LimitPropPreBall3;
        case PropType::LimitPropPreRocket: return PlayerDataKey::LimitPropPreRocket;
        case PropType::LimitPropPreMove3: return PlayerDataKey::LimitPropPreMove3;
        case PropType::LimitMatchPropBomb: return PlayerDataKey::LimitMatchPropBomb;
        case PropType::LimitMatchPropSame: return PlayerDataKey::LimitMatchPropSame;
        case PropType::LimitMatchPropHorizon: return PlayerDataKey::LimitMatchPropHorizon;
        case PropType::LimitMatchPropRocket: return PlayerDataKey::LimitMatchPropRocket;
        case PropType::LimitDoubleBubble: return PlayerDataKey::LimitDoubleBubble;
        case PropType::LimitDoubleStar: return PlayerDataKey::LimitDoubleStar;
        case PropType::LimitRevive: return PlayerDataKey::LimitRevive;
        case PropType::LimitDoubleMedal: return PlayerDataKey::LimitDoubleMedal;
        default: return PlayerDataKey::None;
    }
}

// A negative count takes away. False means that nothing was changed.
bool PlayerDataMgr::AddProp(PropType kind, int count, ResourceChangeReason reason) {
    PlayerDataKey key = _getPropKey(kind);
    if (key == PlayerDataKey::None) return false;

    if (IsLimitKind(kind)) {
        eng::DateTime now = eng::DeviceClock::Now();
        eng::DateTime end = GetTime(key);
        // A running grant is extended from its end, an expired one from now: with 5 units left,
        // adding 30 ends 35 units from now; after expiry it ends 30 units from now.
        eng::DateTime base = end > now ? end : now;
        // A long shortening stops at the minimum date, which still reads as "over".
        int64_t ticks = base.Ticks() + static_cast<int64_t>(count) * 60000;
        // Limit kinds leave right after this, so they send no resource_change event and the reason
        // goes unused.
        SetTime(key, ticks > 0 ? eng::DateTime::FromTicks(ticks) : eng::DateTime::MinValue());
        return true;
    }

    int before = GetInt(key);
    // Summed in 64 bits so both range checks see the true result. A stock of 5 with count -8 gives
    // -3, which is refused, and the stock stays at 5.
    int64_t after = static_cast<int64_t>(before) + count;
    if (after < 0) return false;
    // A stock past the int range would wrap to a negative count on the next read.
    if (after > INT_MAX) {
        ZLog::ErrorFormat("PlayerDataMgr.AddProp failed, {0} would exceed {1}", ToString(kind), INT_MAX);
        return false;
    }
    SetInt(key, static_cast<int>(after));

    std::string property = SDKInterface::GetResourceProperty(kind);
    // A kind without a property name skips this update but still sends the event below.
    if (!property.empty()) SDKInterface::SetTa(TAProperties{{property, static_cast<int>(after)}});

    TAProperties props;
    // The amount is sent without its sign, and change_type carries the direction: a stock of 10
    // with count -3 reports "Cost", 3, before 10, after 7.
    props.Set("resource_id", ToString(kind))
        .Set("change_type", count > 0 ? "Add" : "Cost")
        .Set("change_num", count < 0 ? -count : count)
        .Set("change_before", before)
        .Set("change_after", static_cast<int>(after))
        .Set("change_reason", ToString(reason))
        .Set("dungeon_id", LevelInPlay::DungeonId())
        .Set("grade", LevelInPlay::Grade());
    SDKInterface::TrackTA("resource_change", props);
    return true;
}

int PlayerDataMgr::GetPropCount(PropType kind) const {
    PlayerDataKey key = _getPropKey(kind);
    // The key of a limit kind holds a date, so it must not be read as a count.
    if (key == PlayerDataKey::None || IsLimitKind(kind)) return 0;
    return GetInt(key);
}

eng::DateTime PlayerDataMgr::GetLimitEndTime(PropType kind) const {
    PlayerDataKey key = _getPropKey(kind);
    // A stock kind gets the minimum date, the same answer as a cleared grant.
    if (key == PlayerDataKey::None || !IsLimitKind(kind)) return eng::DateTime::MinValue();
    return GetTime(key);
}

bool PlayerDataMgr::IsLimitOver(PropType kind) const {
    if (!IsLimitKind(kind)) return true;
    // An end equal to now already counts as over. A limit kind without a key also reads as over,
    // through the minimum date.
    return !(GetLimitEndTime(kind) > eng::DeviceClock::Now());
}

void PlayerDataMgr::ClearLimit(PropType kind) {
    PlayerDataKey key = _getPropKey(kind);
    if (key == PlayerDataKey::None || !IsLimitKind(kind)) return;
    // With the minimum date stored, a later AddProp counts from now again.
    SetTime(key, eng::DateTime::MinValue());
}
