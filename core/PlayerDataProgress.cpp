// The level-progress section of PlayerDataMgr: stars, entries, failures, gold and drill levels,
// used seeds and the skill grade.
#include <algorithm>

#include "core/ConfigMgr.h"
#include "core/LevelInPlay.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/ZLog.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"

namespace {
// Which levels a recording operation takes besides the map levels 1..MaxRecordableLevel().
enum class Takes { MapLevels, LevelFilesToo };

// Whether a recording operation takes the level; a number past the bounds is logged. A gold
// level is played from its own file (20001 on), and so is a drill level (30001 on), whose
// entries and failures count under that id like any level's; it is taken when that file
// exists, so the lists grow no further than the gold- and drill-level files go.
bool IsRecordableLevel(int level, const char* operation, Takes takes = Takes::MapLevels) {
    if (level <= 0) return false;
    int bound = PlayerDataMgr::MaxRecordableLevel();
    if (level <= bound) return true;
    const int set = ConfigMgr::GetLevelSet(level);
    if (takes == Takes::LevelFilesToo && (set == 2 || set == 3)) {
        if (!ResRef::LoadLevelText(level, true).empty()) return true;
        ZLog::ErrorFormat("PlayerDataMgr.{0} failed, {1} level {2} has no level file", operation, set == 2 ? "gold" : "drill",
                          level);
        return false;
    }
    ZLog::ErrorFormat("PlayerDataMgr.{0} failed, level {1} is above {2}", operation, level, bound);
    return false;
}

// Entry level - 1 of a per-level list, 0 outside it.
int EntryOf(const std::vector<int>& list, int level) {
    if (level <= 0 || static_cast<size_t>(level) > list.size()) return 0;
    return list[level - 1];
}

// Extends a per-level list with 0 entries until it holds level entries; the entry of level.
int& EntryGrown(std::vector<int>& list, int level) {
    if (list.size() < static_cast<size_t>(level)) list.resize(level, 0);
    return list[level - 1];
}
}  // namespace

int PlayerDataMgr::MaxRecordableLevel() {
    return std::min(kMaxLevelNumber, ConfigMgr::Instance().GetLevelNumberLimit());
}

int PlayerDataMgr::GetMaxLevel() { return static_cast<int>(_readIntDataArray(PlayerDataKey::LevelStars).size()) + 1; }

int PlayerDataMgr::GetLevelStars(int level) { return EntryOf(_readIntDataArray(PlayerDataKey::LevelStars), level); }

void PlayerDataMgr::SetLevelStars(int level, int stars) {
    // The stars, the star box and the day's count commit together, or a kill in between would
    // count the pass twice.
    Batch batch;
    PassTally tally;
    if (_recordPass(level, stars, tally)) _finishPasses(tally);
}

bool PlayerDataMgr::_recordPass(int level, int stars, PassTally& tally) {
    std::vector<int>& list = _readIntDataArray(PlayerDataKey::LevelStars);
    if (!IsRecordableLevel(level, "SetLevelStars")) return false;
    AndroidBridge::SetUmengWin(level, 1);
    // Passing level 50 as the highest level ends any early grade drop.
    if (level == 50 && GetMaxLevel() == 50) {
        SetPlayerGrade(5);
        SetChangePlayerGradeFromLevel(false);
    }
    tally.newLevels += std::max(0, level - static_cast<int>(list.size()));
    int& entry = EntryGrown(list, level);
    int old = entry;
    if (old < stars) {
        entry = stars;
        // The first five levels feed no star box.
        if (GetMaxLevel() > 5) tally.stars += stars - old;
    }
    return true;
}

void PlayerDataMgr::_finishPasses(const PassTally& tally) {
    if (tally.newLevels) SetTodayLevelPass(GetTodayLevelPass() + tally.newLevels);
    if (tally.stars) SetStarCollect(GetStarCollect() + tally.stars);
    _writeIntDataArray(PlayerDataKey::LevelStars);
    Save();
    ClearUsedSeed();
    int max = GetMaxLevel();
    AndroidBridge::SetLevel(max);
    SDKInterface::SetTa(TAProperties{{"current_dungeon", max}});
}

void PlayerDataMgr::AddLevelEnter(int level) {
    if (!IsRecordableLevel(level, "AddLevelEnter", Takes::LevelFilesToo)) return;
    EntryGrown(_readIntDataArray(PlayerDataKey::LevelEnter), level) += 1;
    _writeIntDataArray(PlayerDataKey::LevelEnter);
    Save();
}

int PlayerDataMgr::GetLevelEnterCount(int level) { return EntryOf(_readIntDataArray(PlayerDataKey::LevelEnter), level); }

void PlayerDataMgr::AddLevelFailed(int level) {
    std::vector<int>& list = _readIntDataArray(PlayerDataKey::LevelFailedTimes);
    if (!IsRecordableLevel(level, "AddLevelFailed", Takes::LevelFilesToo)) return;
    AndroidBridge::SetUmengWin(level, 0);
    // A player who just watched a video for extra moves is spared the failure ad.
    if (!LevelInPlay::WatchedAddMovesVideo()) AndroidBridge::ShowFailInterstitial();
    EntryGrown(list, level) += 1;
    _writeIntDataArray(PlayerDataKey::LevelFailedTimes);
    Save();
}

void PlayerDataMgr::_setLevelFailedTimes(int level, int times) {
    std::vector<int>& list = _readIntDataArray(PlayerDataKey::LevelFailedTimes);
    if (!IsRecordableLevel(level, "_setLevelFailedTimes", Takes::LevelFilesToo)) return;
    EntryGrown(list, level) = times;
    _writeIntDataArray(PlayerDataKey::LevelFailedTimes);
    Save();
}

int PlayerDataMgr::GetLevelFailedTimes(int level) {
    return EntryOf(_readIntDataArray(PlayerDataKey::LevelFailedTimes), level);
}

bool PlayerDataMgr::IsGoldLevelDone(int level) { return _hasInt(PlayerDataKey::GoldLevel, level); }

void PlayerDataMgr::AddGoldLevel(int level) {
    if (_addUniqueInt(PlayerDataKey::GoldLevel, level)) Save();
}

void PlayerDataMgr::MarkGoldLevel(int level, int coins) {
    if (level <= 0) return;
    if (coins > 0) SetGoldLevelGold(coins);
    AddGoldLevel(level);
}

bool PlayerDataMgr::HasGameLevel(int level) { return _hasInt(PlayerDataKey::GameLevel, level); }

void PlayerDataMgr::AddGameLevel(int level) {
    if (level > 0) _addUniqueInt(PlayerDataKey::GameLevel, level);
}

bool PlayerDataMgr::IsSeedUsed(int seed) { return _hasInt(PlayerDataKey::UsedSeed, seed); }

void PlayerDataMgr::AddUsedSeed(int seed) { _addUniqueInt(PlayerDataKey::UsedSeed, seed); }

void PlayerDataMgr::ClearUsedSeed() {
    _readIntDataArray(PlayerDataKey::UsedSeed).clear();
    _writeIntDataArray(PlayerDataKey::UsedSeed);
}

void PlayerDataMgr::SetPlayerGrade(int grade) {
    SetInt(PlayerDataKey::PlayerGrade, grade);
    int now = GetPlayerGrade();
    if (now == GetServerPlayerGrade()) return;
    SDKInterface::SetTa(TAProperties{{"grade", now}});
    SetServerPlayerGrade(now);
}
