// The season tracks and the collect activity follow the level results: a won level leaves
// its counts pending, and the next match settles them against the steps of the running cycle.
// Only tracks that run (state 1) move.
#include "core/ConfigMgr.h"
#include "core/ConfigTables.h"
#include "core/PlayerDataMgr.h"
#include "features/ActivityMgr.h"
#include "match/MatchLogic.h"

namespace {
constexpr int kRunning = 1;

// The running collect activity's cycle and step; null when either index lies outside its list.
const CollectCycleConfig* RunningCollectCycle() {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    if (player.GetActivityCollectState() != kRunning) return nullptr;
    const auto& cycles = ConfigMgr::Instance().GetCollectActivityTable().Cycles;
    const int cycle = player.GetActivityCollectCycle() - 1;
    if (cycle < 0 || cycle >= static_cast<int>(cycles.size())) return nullptr;
    const int step = player.GetActivityCollectTask();
    if (step < 0 || step >= static_cast<int>(cycles[cycle].Tasks.size())) return nullptr;
    return &cycles[cycle];
}

}  // namespace

void MatchLogic::_settleActivityProgress() {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    ConfigMgr& config = ConfigMgr::Instance();
    player.ShownLevel = player.GetMaxLevel();
    player.ShownStarCollect = player.GetStarCollect();

    for (const SeasonConfig& season : config.GetSeasonTable().Tracks) {
        const SeasonType t = season.Type;
        if (player.GetSeasonState(t) != kRunning) continue;
        const SeasonCycleConfig* cycle = config.GetCurSeasonCycle(t);
        const SeasonTaskConfig* task = config.GetCurSeasonTask(t);
        if (!cycle || !task) continue;
        if (player.GetSeasonCollectItemTmp(t) != static_cast<int>(cycle->CollectItem)) continue;
        const bool doubled = cycle->CollectItem == CollectType::SeasonMedal && !player.IsLimitOver(PropType::LimitDoubleMedal);
        int count = player.GetSeasonCollectCount(t) + player.GetSeasonCollectCountTmp(t) * (doubled ? 2 : 1);
        int index = player.GetSeasonTaskIndex(t);
        // Past the last step its target stays in force; a target of 0 or less completes nothing.
        while (task->Target > 0 && count >= task->Target) {
            count -= task->Target;
            player.SetSeasonTaskIndex(t, ++index);
            if (index >= 0 && index < static_cast<int>(cycle->Tasks.size())) task = &cycle->Tasks[index];
        }
        player.SetSeasonCollectCount(t, count);
        player.SetSeasonCollectShowCount(t, count);
        player.SetSeasonCollectCountTmp(t, 0);
    }

    if (!RunningCollectCycle()) return;
    // The pending items are doubled once: only while the flag the level set is still up (the
    // home's arrival may have doubled and cleared it already). Each reached step is credited
    // once, by the one function that also moves past it.
    PlayerDataMgr::Batch batch;
    const bool doubled = player.ShouldCheckDoubleCollect() && !player.IsLimitOver(PropType::LimitDoubleBubble);
    player.SetShouldCheckDoubleCollect(false);
    player.SetActivityCollectCount(player.GetActivityCollectCount() + player.GetActivityCollectCountTmp() * (doubled ? 2 : 1));
    player.SetActivityCollectCountTmp(0);
    ActivityMgr& activity = ActivityMgr::Instance();
    while (activity.CompleteCollectStep(player.GetActivityCollectTask())) {
    }
}

void MatchLogic::_addCollectActivityProgress() {
    if (!RunningCollectCycle()) return;
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    if (player.GetActivityCollectTypeTmp() == static_cast<int>(_activityKind)) {
        player.SetActivityCollectCountTmp(player.GetActivityCollectCountTmp() + _activityCount);
    } else {
        player.SetActivityCollectTypeTmp(static_cast<int>(_activityKind));
        player.SetActivityCollectCountTmp(_activityCount);
    }
    player.SetShouldCheckDoubleCollect(true);
}

void MatchLogic::_addSeasonMedals() {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    ConfigMgr& config = ConfigMgr::Instance();
    const int entered = player.GetLevelEnterCount(_level);
    int medals = entered < 2 ? 3 : entered < 3 ? 2 : 1;
    if (_difficulty != LevelDifficulty::Normal) medals *= 2;
    const int medal = static_cast<int>(CollectType::SeasonMedal);
    for (const SeasonConfig& season : config.GetSeasonTable().Tracks) {
        const SeasonType t = season.Type;
        if (player.GetSeasonState(t) != kRunning) continue;
        const SeasonCycleConfig* cycle = config.GetCurSeasonCycle(t);
        if (!cycle || cycle->CollectItem != CollectType::SeasonMedal) continue;
        if (player.GetSeasonCollectItemTmp(t) == medal) {
            player.SetSeasonCollectCountTmp(t, player.GetSeasonCollectCountTmp(t) + medals);
        } else {
            player.SetSeasonCollectItemTmp(t, medal);
            player.SetSeasonCollectCountTmp(t, medals);
        }
    }
}
