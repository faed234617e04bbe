#pragma once
// The collect activity and season tracks used by tests and pictures (the shipped tables are
// empty): a 3-day Bubble collect cycle of five steps with a star box and a level box, and season
// tracks of each date type.
#include <vector>

#include "core/ConfigMgr.h"
#include "core/ConfigTables.h"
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

}  // namespace activityfixture
