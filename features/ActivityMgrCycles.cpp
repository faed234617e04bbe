// ActivityMgr's two cycle machines: the collect activity and the season tracks. Each start or
// end writes its values in one batch, so a kill leaves a cycle either started or not.
#include <algorithm>
#include <cmath>

#include "core/ConfigMgr.h"
#include "core/ConfigTables.h"
#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/DateTime.h"
#include "features/ActivityMgr.h"
#include "platform/AdjustMgr.h"
#include "platform/SDKInterface.h"

namespace {

// Cycle starts, ends and countdowns below are judged against the device clock.
eng::DateTime Now() { return eng::DeviceClock::Now(); }
eng::DateTime Today() { return Now().Date(); }

const std::vector<CollectCycleConfig>& CollectCycles() { return ConfigMgr::Instance().GetCollectActivityTable().Cycles; }

// Cycle numbers are 1-based, so 1 answers the first entry. 0, a negative number or one beyond the
// table, such as a stored 4 with three cycles configured, answers nullptr and callers have to test
// for it.
const CollectCycleConfig* CollectCycleAt(int idx) {
    const auto& cycles = CollectCycles();
    if (idx < 1 || idx > static_cast<int>(cycles.size())) return nullptr;
    return &cycles[static_cast<size_t>(idx - 1)];
}

// An end already past gives a negative difference, which RemainText turns into "00:00".
std::string RemainUntil(const eng::DateTime& end) {
    return ActivityMgr::RemainText(end.SecondsSince(Now()));
}

// Adds the entries one by one; a caller that wants them stored together holds a Batch around the
// call.
template <class List>
void CreditAll(PlayerDataMgr& pd, const List& list) {
    for (const RewardItem& r : list) pd.AddProp(r.Kind, r.Count, ResourceChangeReason::CollectActivity);
}

}  // namespace

// ---- the collect activity

void ActivityMgr::CheckCollectActivityState(bool autoStart) {
    ZLog::Log("CheckCollectActivityState");
    auto& pd = PlayerDataMgr::Instance();
    // Below the minimum level nothing is looked at, not even the end of a running cycle.
    if (pd.GetMaxLevel() < kCollectMinLevel) return;
    const int state = pd.GetActivityCollectState();
    ZLog::LogFormat("当前活动状态 {0}", state);
    // Here autoStart matters only when a running cycle ends: a closed activity, or a waiting one
    // whose time has come, starts on this call whatever the flag says.
    if (state == kRunning) {
        _checkCollectEnd(autoStart);
    } else if (state == kClosed) {
        _startCollectCycle();
    } else {
        const eng::DateTime start = pd.GetActivityCollectStartTime();
        ZLog::LogFormat("未开启 开启时间{0}", start.ToText());
        if (Now() < start) return;
        ZLog::Log("达到未开启时间，尝试开启");
        _startCollectCycle();
    }
}

// Moves idx to the following cycle and wraps round: with three cycles 0 becomes 1, 2 becomes 3 and
// 3 becomes 1. Nothing is stored, so the caller's copy changes and the saved cycle stays until
// _startCollectCycle writes it. An empty table leaves idx at 1 and answers nullptr.
const CollectCycleConfig* ActivityMgr::_nextCollectCycle(int& idx) const {
    const auto& cycles = CollectCycles();
    ++idx;
    if (idx > static_cast<int>(cycles.size()) || idx < 1) idx = 1;
    if (cycles.empty()) return nullptr;
    return &cycles[static_cast<size_t>(idx - 1)];
}

void ActivityMgr::_startCollectCycle() {
    ZLog::Log("尝试开启新一个活动周期");
    auto& pd = PlayerDataMgr::Instance();
    int idx = pd.GetActivityCollectCycle();
    const CollectCycleConfig* cfg = _nextCollectCycle(idx);
    // With no cycle configured the saved state is left as it was, so a later check tries again.
    if (!cfg) return;
    ZLog::LogFormat("开启周期{0}成功", idx);
    // The cycle counts from midnight of the day it starts, not from the moment of the check. With
    // Days at 3, a start on the 10th at 15:00 runs from the 10th 00:00 to the 13th 00:00.
    const eng::DateTime start = Today();
    {
        PlayerDataMgr::Batch batch;
        // Raised before the event below is sent, so the event carries the number of the cycle just
        // started.
        pd.SetCollectActivityTotalCycles(pd.GetCollectActivityTotalCycles() + 1);
        pd.SetActivityCollectStartTime(start);
        pd.SetActivityCollectEndTime(start.AddDays(cfg->Days));
        pd.SetActivityCollectState(kRunning);
        pd.SetActivityCollectCycle(idx);
    }
    AdjustMgr::Instance().LogEvent("1_star_dailyactive_act");
    SDKInterface::TrackTA("short_collection_start", {{"collection_type", std::string(ToString(cfg->GoalKind))},
                                                     {"activity_name", pd.GetCollectActivityTotalCycles()},
                                                     {"dungeon_id", pd.GetMaxLevel()}});
    IsNewCollectCycle = true;
}

void ActivityMgr::_checkCollectEnd(bool autoStart) {
    ZLog::Log("检查活动是否需要结束");
    auto& pd = PlayerDataMgr::Instance();
    const eng::DateTime now = Now();
    // The exact end moment still belongs to the cycle; it ends on the first check after it.
    if (now <= pd.GetActivityCollectEndTime()) return;
    ZLog::Log("活动结束");
    int c = pd.GetActivityCollectCycle();
    // Sent before the progress is cleared, since the event reads the task reached. A stored cycle
    // that is no longer in the table ends without an event.
    if (const CollectCycleConfig* cycle = CollectCycleAt(c))
        SDKInterface::TrackTA("short_collection_end", {{"collection_type", std::string(ToString(cycle->GoalKind))},
                                                       {"activity_name", pd.GetCollectActivityTotalCycles()},
                                                       {"dungeon_id", pd.GetMaxLevel()},
                                                       {"collection_state", pd.GetActivityCollectTask() + 1}});
    // Held until the function returns, so the clearing and the choice of the next state fall
    // within one batch.
    PlayerDataMgr::Batch batch;
    _clearCollectProgress();
    // A copy, used just to ask whether a next cycle exists. Saving it here would make
    // _startCollectCycle, which advances from the stored number itself, skip a cycle.
    int next = c;
    if (!_nextCollectCycle(next)) {
        pd.SetActivityCollectState(kClosed);
        return;
    }
    // One day lies between cycles: an end on the 13th 00:00 gives a next start on the 14th 00:00.
    // A check on the 13th goes to waiting. A check on the 20th is past the gap, and a start made
    // then counts from the 20th, because _startCollectCycle overwrites this start time.
    const eng::DateTime start = pd.GetActivityCollectEndTime().AddDays(1);
    pd.SetActivityCollectStartTime(start);
    if (now < start) {
        pd.SetActivityCollectState(kWaiting);
        ZLog::LogFormat("未超过周期间隔，进入未启动状态, 开启时间:{0}", start.ToText());
        return;
    }
    if (autoStart) {
        ZLog::Log("超过周期间隔时间，开启新一轮");
        _startCollectCycle();
    } else {
        ZLog::Log("不自动开启下一轮，关闭活动");
        // Closed rather than waiting: the next CheckCollectActivityState starts a cycle without
        // comparing times.
        pd.SetActivityCollectState(kClosed);
    }
}

// Resets what belongs to one cycle. The cycle number, the total count and the dates stay, because
// _checkCollectEnd still reads them to find the next cycle and its start.
void ActivityMgr::_clearCollectProgress() {
    auto& pd = PlayerDataMgr::Instance();
    PlayerDataMgr::Batch batch;
    pd.SetActivityCollectTask(0);
    pd.SetActivityCollectType(0);
    pd.SetActivityCollectCount(0);
    pd.SetActivityCollectTypeTmp(0);
    pd.SetActivityCollectCountTmp(0);
    pd.SetActivityStarBoxAward("");
    pd.SetActivityLevelBoxAward("");
}

// Claims the current step and moves on by one. The task passed must equal the stored one, so a
// second call for the same step answers false without paying again. Nothing is written on any of
// the false paths.
bool ActivityMgr::CompleteCollectStep(int task) {
    auto& pd = PlayerDataMgr::Instance();
    if (pd.GetActivityCollectState() != kRunning || pd.GetActivityCollectTask() != task) return false;
    const CollectCycleConfig* cycle = CollectCycleAt(pd.GetActivityCollectCycle());
    if (!cycle || task < 0 || task >= static_cast<int>(cycle->Tasks.size())) return false;
    const CollectTaskConfig& step = cycle->Tasks[static_cast<size_t>(task)];
    const int count = pd.GetActivityCollectCount();
    // A target of zero or less would be met by any count, so such a step can't be claimed.
    if (step.Target <= 0 || count < step.Target) return false;
    PlayerDataMgr::Batch batch;
    // The two box kinds pay out their fixed lists from GameConst, and the step's own Count is not
    // used for them.
    if (step.Reward.Kind == PropType::LevelBox) CreditAll(pd, GameConst::LevelBoxAwards);
    else if (step.Reward.Kind == PropType::StarBox) CreditAll(pd, GameConst::StarBoxAwards);
    else pd.AddProp(step.Reward.Kind, step.Reward.Count, ResourceChangeReason::CollectActivity);
    // The surplus carries over to the next step: 25 collected against a target of 20 leaves 5.
    // Another step that is already met needs a call of its own.
    pd.SetActivityCollectCount(count - step.Target);
    pd.SetActivityCollectTask(task + 1);
    return true;
}

// Reads the stored end time whatever the state, so while the activity waits between cycles the
// text is "00:00".
std::string ActivityMgr::GetCollectRemainText() { return RemainUntil(PlayerDataMgr::Instance().GetActivityCollectEndTime()); }

// Shows the two largest useful units and drops the rest: 90000 s gives "1d 1h", 3725 s gives
// "01:02" as hours and minutes, 125 s gives "02:05" as minutes and seconds. Fractions are cut off,
// so the last half second already reads "00:00".
std::string ActivityMgr::RemainText(double seconds) {
    if (seconds <= 0) return "00:00";
    const long long total = static_cast<long long>(seconds);
    const int days = static_cast<int>(total / 86400);
    const int hours = static_cast<int>(total % 86400 / 3600);
    const int minutes = static_cast<int>(total % 3600 / 60);
    const int secs = static_cast<int>(total % 60);
    if (days >= 1) return Fmt("{0}d {1}h", days, hours);
    if (hours >= 1) return Fmt("{0:D2}:{1:D2}", hours, minutes);
    return Fmt("{0:D2}:{1:D2}", minutes, secs);
}

// ---- the season tracks

void ActivityMgr::_checkSeasons() {
    ZLog::Log("clear legacy");
    // Emptied before the tracks are checked, so entries left from an earlier check do not survive
    // this one.
    PendingRewards.clear();
    for (const SeasonConfig& track : ConfigMgr::Instance().GetSeasonTable().Tracks) _checkSeason(track, true);
}

void ActivityMgr::_checkSeason(const SeasonConfig& track, bool autoStart) {
    const SeasonType t = track.Type;
    ZLog::LogFormat("Check Season {0}", ToString(t));
    auto& pd = PlayerDataMgr::Instance();
    const int state = pd.GetSeasonState(t);
    // Each state is matched by name, so a stored value outside the three leaves the track alone,
    // whereas the collect activity treats any other value as waiting.
    if (state == kRunning) {
        _checkSeasonEnd(track, autoStart);
    } else if (state == kWaiting) {
        if (Now() < pd.GetSeasonStartTime(t)) return;
        ZLog::Log("达到开启时间，尝试开启");
        _startSeasonCycle(track);
    } else if (state == kClosed) {
        _startSeasonCycle(track);
    }
}

// Advances idx like the collect version, but wraps only on a looping track. With three cycles, 3
// becomes 1 when Loop is set and answers nullptr otherwise.
const SeasonCycleConfig* ActivityMgr::_nextSeasonCycle(const SeasonConfig& track, int& idx) const {
    ++idx;
    if (idx < 1) idx = 1;
    if (idx > static_cast<int>(track.Cycles.size())) {
        if (!track.Loop) return nullptr;
        idx = 1;
    }
    // Reached with an empty list by a looping track, whose idx was just set to 1 with no entry
    // behind it.
    if (track.Cycles.empty()) return nullptr;
    return &track.Cycles[static_cast<size_t>(idx - 1)];
}

// Leaves the track either running or closed. Being closed is not final: _checkSeason comes back
// here on the next check, so a track refused for its level is tried again later.
void ActivityMgr::_startSeasonCycle(const SeasonConfig& track) {
    ZLog::Log("尝试开启新一个赛季周期");
    const SeasonType t = track.Type;
    auto& pd = PlayerDataMgr::Instance();
    PlayerDataMgr::Batch batch;
    // A track with an Id is refused once that Id is recorded, and a successful start records it.
    // An empty Id sets no such limit.
    const bool recorded = !track.Id.empty() && pd.HasSeasonId(track.Id);
    if (pd.GetMaxLevel() >= track.MinLevel && !recorded) {
        int idx = pd.GetSeasonCycleIndex(t);
        if (const SeasonCycleConfig* cycle = _nextSeasonCycle(track, idx)) {
            const eng::DateTime now = Now();
            eng::DateTime start, end;
            switch (cycle->DateType) {
                case SeasonDateType::NaturalMonth:
                    // The whole calendar month counts, however late the start: one made on 17 May
                    // runs from 1 May to 1 June 00:00.
                    start = eng::DateTime::Make(now.year, now.month, 1);
                    end = start.AddMonths(1);
                    break;
                case SeasonDateType::StaticDays:
                    start = Today();
                    end = start.AddDays(kStaticDaysLength);
                    break;
                case SeasonDateType::StaticDate:
                    // Outside its window the cycle is not started and its number is not saved, so
                    // before the window opens later checks ask for this same cycle.
                    if (now < cycle->StartTime || now > cycle->EndTime) {
                        pd.SetSeasonState(t, kClosed);
                        return;
                    }
                    start = cycle->StartTime;
                    end = cycle->EndTime;
                    break;
                default:
                    pd.SetSeasonState(t, kClosed);
                    return;
            }
            pd.SetSeasonStartTime(t, start);
            pd.SetSeasonEndTime(t, end);
            ZLog::LogFormat("开启赛季{0}周期{1}成功", ToString(t), idx);
            if (!track.Id.empty()) pd.AddSeasonId(track.Id);
            pd.SetSeasonState(t, kRunning);
            // Saved only on a successful start; until then the stored number is that of the last
            // cycle that ran.
            pd.SetSeasonCycleIndex(t, idx);
            pd.AddSeasonTotalCycle(t);
            // Kept with the running cycle, because _endSeasonCycle and SeasonPass take the item
            // from here and not from the table.
            pd.SetSeasonCollectItem(t, static_cast<int>(cycle->CollectItem));
            if (t == SeasonType::Normal)
                SDKInterface::TrackTA("gold_ticket_start", {{"collection_type", std::string(ToString(cycle->CollectItem))},
                                                            {"activity_name", pd.GetSeasonTotalCycle(SeasonType::Normal)},
                                                            {"dungeon_id", pd.GetMaxLevel()}});
            return;
        }
    }
    pd.SetSeasonState(t, kClosed);
}

void ActivityMgr::_checkSeasonEnd(const SeasonConfig& track, bool autoStart) {
    const SeasonType t = track.Type;
    ZLog::LogFormat("检查活动{0}是否需要结束", ToString(t));
    auto& pd = PlayerDataMgr::Instance();
    const int c = pd.GetSeasonCycleIndex(t);
    // Null when the stored number does not fit the track's list. The cycle then ends by its date
    // alone and without a gap.
    const SeasonCycleConfig* cur =
        c >= 1 && c <= static_cast<int>(track.Cycles.size()) ? &track.Cycles[static_cast<size_t>(c - 1)] : nullptr;
    const eng::DateTime now = Now();
    const bool past = now > pd.GetSeasonEndTime(t);
    bool end = past;
    // A fixed-length cycle whose every reward is taken ends at once, unless it keeps to its end.
    if (cur && cur->DateType == SeasonDateType::StaticDays && !track.KeepToEnd && !cur->Tasks.empty() &&
        pd.GetSeasonTaskIndex(t) >= static_cast<int>(cur->Tasks.size())) {
        bool allTaken = true;
        // Both awards of each task have to be taken; the first one found untaken stops the search.
        for (int i = static_cast<int>(cur->Tasks.size()) - 1; i >= 0 && allTaken; --i)
            allTaken = pd.IsSeasonAwardTaken(t, i, false) && pd.IsSeasonAwardTaken(t, i, true);
        if (allTaken) end = true;
    }
    if (!end) return;
    PlayerDataMgr::Batch batch;
    // Has to run before the new start time is written below, since its event counts the days
    // played from the old one.
    _endSeasonCycle(track);
    // Only fixed-length cycles have a pause after them; months and dated cycles go straight to the
    // next start attempt.
    const int gap = cur && cur->DateType == SeasonDateType::StaticDays ? track.IntervalDays : 0;
    int next = c;
    if (!_nextSeasonCycle(track, next)) {
        pd.SetSeasonState(t, kClosed);
        return;
    }
    // The pause counts from the cycle's end if that has passed, otherwise from today. With
    // IntervalDays at 2, an end on 8 June gives 10 June, while taking the last reward on 5 June
    // gives 7 June. Without a gap the old start time stays, and the wait below is normally skipped
    // as it lies in the past.
    if (gap > 0) pd.SetSeasonStartTime(t, (past ? pd.GetSeasonEndTime(t) : Today()).AddDays(gap));
    const eng::DateTime start = pd.GetSeasonStartTime(t);
    if (now < start) {
        ZLog::LogFormat("未超过周期间隔，进入未启动状态, 开启时间:{0}", start.ToText());
        pd.SetSeasonState(t, kWaiting);
        return;
    }
    if (autoStart) _startSeasonCycle(track);
    else pd.SetSeasonState(t, kClosed);
}

// Clears one cycle's progress, awards and pass, but leaves the state and dates to the caller. The
// item and task are read first because the event and the doubler need them after the reset.
void ActivityMgr::_endSeasonCycle(const SeasonConfig& track) {
    const SeasonType t = track.Type;
    auto& pd = PlayerDataMgr::Instance();
    const int item = pd.GetSeasonCollectItem(t);
    const int task = pd.GetSeasonTaskIndex(t);
    const CollectType kind = static_cast<CollectType>(item);
    if (t == SeasonType::Normal)
        SDKInterface::TrackTA("gold_ticket_end", {{"collection_type", std::string(NameOrNumber(kind))},
                                                  {"activity_name", pd.GetSeasonTotalCycle(SeasonType::Normal)},
                                                  {"dungeon_id", pd.GetMaxLevel()},
                                                  {"collection_state", task},
                                                  {"play_day_count", GetSeasonDay(SeasonType::Normal)}});
    PlayerDataMgr::Batch batch;
    const PropType doubler = GetDoubleProp(kind);
    // The double-medal time goes with the cycle it came with, even if minutes are left. Items
    // without a doubler give PropType::None, which the test is there to sort out.
    if (PlayerDataMgr::IsLimitKind(doubler)) pd.ClearLimit(doubler);
    pd.SetSeasonTaskIndex(t, 0);
    pd.SetSeasonCollectItem(t, 0);
    pd.SetSeasonCollectCount(t, 0);
    pd.SetSeasonCollectShowCount(t, 0);
    pd.SetSeasonCollectItemTmp(t, 0);
    pd.SetSeasonCollectCountTmp(t, 0);
    pd.ClearSeasonAward(t);
    pd.SetSeasonPremium(t, false);
}

// Looks at the stored end time and not at the state, so a track that ended early still counts down
// to its planned end.
std::string ActivityMgr::GetSeasonRemainText(SeasonType type) { return RemainUntil(PlayerDataMgr::Instance().GetSeasonEndTime(type)); }

// Days are counted from 1 and rounded up: one second after the start is day 1, exactly 24 hours is
// still day 1, and a second more is day 2. At or before the start the answer is -1.
int ActivityMgr::GetSeasonDay(SeasonType type) {
    const eng::DateTime start = PlayerDataMgr::Instance().GetSeasonStartTime(type);
    const eng::DateTime now = Now();
    if (now <= start) return -1;
    return static_cast<int>(std::ceil(now.SecondsSince(start) / 86400.0));
}

ResourceChangeReason ActivityMgr::GetSeasonChangeReason(SeasonType type) {
    return type == SeasonType::Normal ? ResourceChangeReason::NormalSeason : ResourceChangeReason::None;
}

// SeasonPass grants by this mapping and _endSeasonCycle clears by it, so a doubler added here is
// both given and taken away.
PropType ActivityMgr::GetDoubleProp(CollectType kind) {
    return kind == CollectType::SeasonMedal ? PropType::LimitDoubleMedal : PropType::None;
}
