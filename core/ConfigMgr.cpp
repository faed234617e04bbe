/*
 * Answers the lookups that depend on the player or on level files: the running season cycle and
 * task, the special file of a level, and the highest level number. The gold-level map is built on
 * the first lookup from the list of the player's group and the files found, and kept until
 * ClearLevelReference, which a player data reset also calls. The drill map is filled from test
 * data only. Season lookups cache nothing and read the player's indices on each call.
 */
#include "core/ConfigMgr.h"

#include <algorithm>
#include <limits>

#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/ZLog.h"

namespace {
// Gold-level files are the set 20001..30000.
constexpr int kRefLevelFileCount = 10000;
// Gold-level files past the list serve every 50th level after the last listed one.
constexpr int kRefLevelStride = 50;
// The reference-level maps are built for the player's A/B group: a new player builds them again.
[[maybe_unused]] const bool kLevelReferenceReset = PlayerDataMgr::RegisterReset([] {
    // Asks first, so that a reset does not create the manager just to clear it.
    if (ConfigMgr::HasInstance()) ConfigMgr::Instance().ClearLevelReference();
});
}  // namespace

ConfigMgr::ConfigMgr() = default;

int ConfigMgr::GetLevelNumberLimit() {
    int count = GetLevelCount();
    return count > 0 ? count + 1 : std::numeric_limits<int>::max();
}

const SeasonCycleConfig* ConfigMgr::GetCurSeasonCycle(SeasonType season) const {
    auto track = std::find_if(_season.Tracks.begin(), _season.Tracks.end(),
                              [season](const SeasonConfig& s) { return s.Type == season; });
    if (track == _season.Tracks.end()) return nullptr;
    // The player's cycle index counts from 1, so a stored 0 becomes -1 here and yields null.
    int i = PlayerDataMgr::Instance().GetSeasonCycleIndex(season) - 1;
    if (i < 0 || i >= static_cast<int>(track->Cycles.size())) return nullptr;
    // Points into _season, so the result holds only until the table is replaced.
    return &track->Cycles[i];
}

const SeasonTaskConfig* ConfigMgr::GetCurSeasonTask(SeasonType season) const {
    const SeasonCycleConfig* cycle = GetCurSeasonCycle(season);
    if (!cycle) return nullptr;
    // Counts from 0, unlike the cycle index.
    int t = PlayerDataMgr::Instance().GetSeasonTaskIndex(season);
    if (t < 0 || t >= static_cast<int>(cycle->Tasks.size())) return nullptr;
    return &cycle->Tasks[t];
}

void ConfigMgr::SetCollectActivityTableForTest(std::vector<CollectCycleConfig> cycles) {
    _collect.Cycles = std::move(cycles);
    if (!_collect.IsValid()) _collect.Cycles.clear();
}

void ConfigMgr::SetSeasonTableForTest(std::vector<SeasonConfig> tracks) {
    _season.Tracks = std::move(tracks);
    if (!_season.IsValid()) _season.Tracks.clear();
}

std::vector<int>& ConfigMgr::_refLevelListOf(int group) {
    return group == 2 ? _refLevels2 : group == 1 ? _refLevels1 : _refLevelsOther;
}

const std::vector<int>& ConfigMgr::_refLevelListOf(int group) const {
    // The other overload only picks a member and changes nothing, and the result is const again
    // for the caller.
    return const_cast<ConfigMgr*>(this)->_refLevelListOf(group);
}

void ConfigMgr::_initLevelReference(std::optional<std::map<int, int>>& map, const std::vector<int>* list, int firstId) {
    if (!list || firstId <= 0) {
        ZLog::Error("_initLevelReference failed, invalid params");
        return;
    }
    if (map) return;
    // Even an empty map counts as built, so a group without gold levels reads no files and is not
    // tried again.
    map.emplace();
    if (list->empty()) return;
    const int n = static_cast<int>(list->size());
    const int last = list->back();
    for (int k = 0; k < kRefLevelFileCount; ++k) {
        // The first empty or missing file ends the set, so files must be numbered without gaps;
        // those after a gap are ignored.
        if (ResRef::LoadLevelText(firstId + k, true).empty()) break;
        // With the list {10, 30} and four files, 20001 serves level 10 and 20002 level 30. Then k
        // = 2 gives 30 + 50 * 1 = 80 for 20003, and k = 3 gives 130 for 20004.
        int level = k < n ? (*list)[k] : last + kRefLevelStride * (k - n + 1);
        (*map)[level] = firstId + k;
    }
}

int ConfigMgr::GetRefLevelId(int level) {
    // The group is read only while building; a later change of group has no effect until
    // ClearLevelReference.
    if (!_refLevelMap)
        _initLevelReference(_refLevelMap, &_refLevelListOf(PlayerDataMgr::Instance().AbTestType), kRefLevelFirstId);
    if (!_refLevelMap) return 0;
    auto it = _refLevelMap->find(level);
    return it == _refLevelMap->end() ? 0 : it->second;
}

// Searches the list, not the map: a level served by a file past the list, such as 80 after {10,
// 30}, gives -1 here although GetRefLevelId finds its file.
int ConfigMgr::IndexOfRefLevel(int level) const {
    const std::vector<int>& list = _refLevelListOf(PlayerDataMgr::Instance().AbTestType);
    auto it = std::find(list.begin(), list.end(), level);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

int ConfigMgr::GetRefLevelId2(int level) const {
    if (!_refLevelMap2) return 0;
    auto it = _refLevelMap2->find(level);
    return it == _refLevelMap2->end() ? 0 : it->second;
}

void ConfigMgr::ClearLevelReference() {
    _refLevelMap.reset();
    _refLevelMap2.reset();
    // Copied, not moved, so the test map outlasts every clear.
    if (!_drillLevelsForTest.empty()) _refLevelMap2 = _drillLevelsForTest;
}

int ConfigMgr::GetLevelSet(int id) {
    if (id >= 1 && id <= 20000) return 1;
    if (id >= 20001 && id <= 30000) return 2;
    if (id >= 30001 && id <= 40000) return 3;
    return 0;
}

void ConfigMgr::SetRefLevelListForTest(int group, std::vector<int> levels) {
    // A map already built keeps its old levels; ClearLevelReference has to follow for the new list
    // to count.
    _refLevelListOf(group) = std::move(levels);
}

void ConfigMgr::SetDrillLevelMapForTest(std::map<int, int> map) {
    _drillLevelsForTest = std::move(map);
    // Reset first, so that an empty test map leaves a null map and not an empty one.
    _refLevelMap2.reset();
    if (!_drillLevelsForTest.empty()) _refLevelMap2 = _drillLevelsForTest;
}
