#pragma once
// The collect activity and season tracks used by tests and pictures (the shipped tables are
// empty): a 3-day Bubble collect cycle of five steps with a star box and a level box, and season
// tracks of each date type.
#include <vector>

#include "core/ConfigMgr.h"
#include "core/ConfigTables.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/DateTime.h"

namespace activityfixture {

inline CollectCycleConfig BubbleCycle() {
    CollectCycleConfig cycle;
    cycle.Days = 3;
    cycle.GoalKind = CollectType::Bubble;
    cycle.Tasks = {
        {45, {PropType::Coin, 300}},
        {45, {PropType::LimitDoubleBubble, 15}},
        {60, {PropType::StarBox, 1}},
        {75, {PropType::MatchPropBomb, 1}},
        {90, {PropType::LevelBox, 1}},
    };
    return cycle;
}

inline std::vector<SeasonTaskConfig> SeasonTasks() {
    return {{50, {PropType::Coin, 100}, {PropType::Coin, 300}, {}, {}},
            {50, {PropType::MatchPropBomb, 1}, {PropType::Coin, 500}, {}, {}}};
}

inline SeasonCycleConfig SeasonCycle(SeasonDateType type, eng::DateTime start = {}, eng::DateTime end = {}) {
    SeasonCycleConfig cycle;
    cycle.DateType = type;
    cycle.CollectItem = CollectType::SeasonMedal;
    cycle.Tasks = SeasonTasks();
    cycle.StartTime = start;
    cycle.EndTime = end;
    return cycle;
}

// A Normal track of fixed-length (30-day) cycles, two of them, looping, 2 days apart.
inline SeasonConfig StaticDaysTrack(bool keepToEnd = false, bool loop = true, int intervalDays = 2) {
    SeasonConfig track;
    track.Type = SeasonType::Normal;
    track.MinLevel = 10;
    track.Loop = loop;
    track.IntervalDays = intervalDays;
    track.KeepToEnd = keepToEnd;
    track.Cycles = {SeasonCycle(SeasonDateType::StaticDays), SeasonCycle(SeasonDateType::StaticDays)};
    return track;
}

// A track of calendar months, not looping, two cycles.
inline SeasonConfig MonthTrack(SeasonType type = SeasonType::Normal) {
    SeasonConfig track;
    track.Type = type;
    track.Cycles = {SeasonCycle(SeasonDateType::NaturalMonth), SeasonCycle(SeasonDateType::NaturalMonth)};
    return track;
}

// A Christmas track of one fixed date range, run once (it carries an id).
inline SeasonConfig ChristmasTrack() {
    SeasonConfig track;
    track.Type = SeasonType::Christmas;
    track.Id = "xmas2026";
    track.Cycles = {SeasonCycle(SeasonDateType::StaticDate, eng::DateTime::Make(2026, 12, 20),
                                eng::DateTime::Make(2027, 1, 3))};
    return track;
}

inline void InstallCollectCycle() { ConfigMgr::Instance().SetCollectActivityTableForTest({BubbleCycle()}); }
inline void InstallSeasons() { ConfigMgr::Instance().SetSeasonTableForTest({StaticDaysTrack(), ChristmasTrack()}); }

// The season pass's own track: a Normal track of one fixed-length cycle of eight medal tasks with
// every kind of reward the pass shows (coins, boosters, a timed grant, no free reward, and boxes
// of 3, 4 and 5 items).
inline std::vector<SeasonTaskConfig> SeasonPassTasks() {
    using P = PropType;
    return {{5, {P::Coin, 100}, {P::Coin, 300}, {}, {}},
            {8, {P::MatchPropBomb, 1}, {P::ExtendBox, 1}, {}, {{P::Coin, 100}, {P::Coin, 50}, {P::MatchPropBomb, 1}}},
            {10, {P::None, 0}, {P::MatchPropSame, 2}, {}, {}},
            {12, {P::ExtendBox2, 1}, {P::Coin, 500}, {{P::MatchPropRocket, 1}, {P::MatchPropHorizon, 1}, {P::Coin, 200},
                                                      {P::MatchPropSame, 1}, {P::MatchPropBomb, 1}}, {}},
            {15, {P::Coin, 200}, {P::ExtendBox, 1}, {}, {{P::Coin, 300}, {P::MatchPropBomb, 2}, {P::MatchPropSame, 2}, {P::MatchPropRocket, 2}}},
            {18, {P::MatchPropHorizon, 1}, {P::LimitDoubleMedal, 60}, {}, {}},
            {20, {P::Coin, 300}, {P::MatchPropRocket, 3}, {}, {}},
            {25, {P::ExtendBox, 1}, {P::ExtendBox2, 1}, {{P::Coin, 500}, {P::MatchPropBomb, 1}},
             {{P::Coin, 1000}, {P::MatchPropBomb, 3}, {P::MatchPropSame, 3}, {P::MatchPropRocket, 3}, {P::MatchPropHorizon, 3}}}};
}

inline SeasonConfig SeasonPassTrack(int tasks = 8) {
    SeasonConfig track;
    track.Type = SeasonType::Normal;
    track.MinLevel = 10;
    SeasonCycleConfig cycle = SeasonCycle(SeasonDateType::StaticDays);
    cycle.Tasks = SeasonPassTasks();
    // Longer cycles repeat the last task.
    while (static_cast<int>(cycle.Tasks.size()) < tasks) cycle.Tasks.push_back(cycle.Tasks.back());
    cycle.Tasks.resize(static_cast<size_t>(tasks));
    track.Cycles = {cycle};
    return track;
}

// The pass's track installed and running its first cycle for 12 more days, at task `task` with
// `counted` medals counted and `shown` shown.
inline void RunSeasonPass(int task, int counted, int shown, int tasks = 8) {
    ConfigMgr::Instance().SetSeasonTableForTest({SeasonPassTrack(tasks)});
    PlayerDataMgr& pd = PlayerDataMgr::Instance();
    const SeasonType n = SeasonType::Normal;
    pd.SetSeasonState(n, 1);
    pd.SetSeasonCycleIndex(n, 1);
    pd.SetSeasonTotalCycle(n, 1);
    pd.SetSeasonCollectItem(n, static_cast<int>(CollectType::SeasonMedal));
    pd.SetSeasonTaskIndex(n, task);
    pd.SetSeasonCollectCount(n, counted);
    pd.SetSeasonCollectShowCount(n, shown);
    pd.SetSeasonStartTime(n, eng::DeviceClock::Now().AddDays(-18));
    pd.SetSeasonEndTime(n, eng::DeviceClock::Now().AddDays(12));
}

}  // namespace activityfixture
