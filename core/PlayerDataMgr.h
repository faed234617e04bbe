#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/PlayerDataKey.h"
#include "core/PropType.h"
#include "core/ResourceChangeReason.h"
#include "core/RewardItem.h"
#include "core/SeasonType.h"
#include "core/Singleton.h"
#include "engine/core/DateTime.h"
#include "engine/core/PrefStore.h"
#include "platform/StorePackage.h"
#include "platform/VideoAdReason.h"

// One purchase: when, and its price in the list-price currency unit.
struct PayOrderRecord {
    eng::DateTime Time;
    float Price = 0;
};

// Owner of every value the game keeps between runs: one value per PlayerDataKey in the engine's
// preference store (SQLite, every set committed at once). The rest of the game reads and writes
// player state only through this class.
//
// Encodings: ints, floats and texts as such; flags as 1/0; dates as "yyyy-MM-dd HH:mm:ss" (an
// empty or missing text is the minimum date); int lists joined by "_" ("3_2_3"); text lists
// joined by ","; per-season values under "<key>_<season>" ("SeasonState_Normal"). Lists are
// loaded on first use, changed in memory and written back whole.
//
// The class is implemented over several files, one per concern:
//   PlayerDataStore.cpp      typed access, encodings, cached lists, purchase records, award pairs
//   PlayerDataInventory.cpp  coins, boosters and timed grants
//   PlayerDataProgress.cpp   level progress and stars
//   PlayerDataLaunch.cpp     first run, login and comeback
//   PlayerDataRecords.cpp    operations of the timed features, attribution lists, purchases
// The plain one-key getters and setters are defined inline below.
class PlayerDataMgr : public Singleton<PlayerDataMgr> {
public:
    PlayerDataMgr();

    // ===== Store: generic typed access ============================================
    int GetInt(PlayerDataKey key) const;
    void SetInt(PlayerDataKey key, int value);
    void IncInt(PlayerDataKey key);
    // The same integer slot read and written as unsigned (the ShowLogType mask).
    uint32_t GetUInt(PlayerDataKey key) const;
    void SetUInt(PlayerDataKey key, uint32_t value);
    float GetFloat(PlayerDataKey key) const;
    void SetFloat(PlayerDataKey key, float value);
    std::string GetString(PlayerDataKey key) const;
    void SetString(PlayerDataKey key, std::string_view value);
    // Flags: any non-zero integer reads true; writing stores 1 or 0.
    bool GetFlag(PlayerDataKey key) const;
    void SetFlag(PlayerDataKey key, bool value);
    // The minimum date when missing or empty; a text that does not parse reads as the minimum
    // date with a warning.
    eng::DateTime GetTime(PlayerDataKey key) const;
    void SetTime(PlayerDataKey key, const eng::DateTime& value);
    bool HasKey(PlayerDataKey key) const;

    // Per season kind, under "<key>_<season>".
    int GetSeasonInt(PlayerDataKey key, SeasonType season) const;
    void SetSeasonInt(PlayerDataKey key, SeasonType season, int value);
    eng::DateTime GetSeasonTime(PlayerDataKey key, SeasonType season) const;
    void SetSeasonTime(PlayerDataKey key, SeasonType season, const eng::DateTime& value);
    std::string GetSeasonString(PlayerDataKey key, SeasonType season) const;
    void SetSeasonString(PlayerDataKey key, SeasonType season, std::string_view value);

    // Sets that belong together (a first launch, a purchase, a won level, a multi-value change
    // of a feature) are made while a Batch is alive and commit as one when it ends: a kill leaves
    // the store as it was before them or after them. Nested batches join the outermost.
    //
    //   { PlayerDataMgr::Batch batch; pd.SetBankCoin(0); pd.AddProp(PropType::Coin, n, reason); }
    class Batch {
    public:
        Batch();

    private:
        eng::PrefStore::Transaction _transaction;
    };

    // Stores changes a failed write held back, then checkpoints the store (every set is
    // committed already).
    void Save();
    // Erases the whole store, forgets every cached list, sets the in-memory launch state back
    // to a fresh install's and runs every registered reset, so nothing of the old player is
    // written back before the restart.
    void DeleteAll();
    // Whatever keeps player data in memory outside this class (another singleton's cache)
    // registers here how it forgets it; DeleteAll runs each, in registration order. For the
    // whole process; a reset must cope with its owner not existing yet.
    //   const bool kReset = PlayerDataMgr::RegisterReset([] { if (Foo::HasInstance()) ... });
    static bool RegisterReset(std::function<void()> reset);

    // The purchase records (oldest first), loaded on first use.
    const std::vector<PayOrderRecord>& GetPayOrders();

    // The store key of a value: the key's name, or "<name>_<season>".
    static std::string KeyName(PlayerDataKey key);
    static std::string SeasonKeyName(PlayerDataKey key, SeasonType season);

    // ===== Plain values: one key each =============================================
    // Sign-in, spin wheel, free video rewards, daily reset
    // 0 to 6; a damaged store's value outside that is logged once and read modulo 7.
    int GetSignIndex() const;
    eng::DateTime GetSpinAdTime() const { return GetTime(PlayerDataKey::SpinAdTime); }
    int GetSpinAdTimes() const { return GetInt(PlayerDataKey::SpinAdTimes); }
    int GetSpinOpenTimes() const { return GetInt(PlayerDataKey::SpinOpenTimes); }
    void SetSpinOpenTimes(int v) { SetInt(PlayerDataKey::SpinOpenTimes, v); }
    // Stored inverted: absent or 0 means the next spin is the first one.
    bool FirstTimeSpin() const { return GetInt(PlayerDataKey::FirstTimeSpin) == 0; }
    void SetFirstTimeSpin(bool first) { SetInt(PlayerDataKey::FirstTimeSpin, first ? 0 : 1); }
    eng::DateTime GetLastActivityResetTime() const { return GetTime(PlayerDataKey::LastActivityResetTime); }
    eng::DateTime GetVideoAward1Time() const { return GetTime(PlayerDataKey::VideoAward1Time); }
    eng::DateTime GetVideoAward2Time() const { return GetTime(PlayerDataKey::VideoAward2Time); }
    int GetVideoAward2Times() const { return GetInt(PlayerDataKey::VideoAward2Times); }
    eng::DateTime GetVideoAward3Time() const { return GetTime(PlayerDataKey::VideoAward3Time); }
    int GetVideoAward3Times() const { return GetInt(PlayerDataKey::VideoAward3Times); }
    int GetVideoAward4Times() const { return GetInt(PlayerDataKey::VideoAward4Times); }
    bool HasOpenedVideoAward() const { return GetFlag(PlayerDataKey::HasOpenedVideoAward); }
    void SetHasOpenedVideoAward(bool v) { SetFlag(PlayerDataKey::HasOpenedVideoAward, v); }

    // Star box and chests
    int GetStarCollect() const { return GetInt(PlayerDataKey::StarCollect); }
    void SetStarCollect(int v) { SetInt(PlayerDataKey::StarCollect, v); }
    int GetLevelBoxTimes() const { return GetInt(PlayerDataKey::GetLevelBoxTimes); }
    void SetLevelBoxTimes(int v) { SetInt(PlayerDataKey::GetLevelBoxTimes, v); }

    // Rescue and add-moves offers
    bool GetDontGiveUpUnlock() const { return GetFlag(PlayerDataKey::DontGiveUpUnlock); }
    void SetDontGiveUpUnlock(bool v) { SetFlag(PlayerDataKey::DontGiveUpUnlock, v); }
    int GetRefuseAddMoveTimes() const { return GetInt(PlayerDataKey::RefuseAddMoveTimes); }
    void SetRefuseAddMoveTimes(int v) { SetInt(PlayerDataKey::RefuseAddMoveTimes, v); }
    int GetPopDontGiveUpTimes() const { return GetInt(PlayerDataKey::PopDontGiveUpTimes); }
    void SetPopDontGiveUpTimes(int v) { SetInt(PlayerDataKey::PopDontGiveUpTimes, v); }
    int GetCloseShopTimes() const { return GetInt(PlayerDataKey::CloseShopTimes); }
    void SetCloseShopTimes(int v) { SetInt(PlayerDataKey::CloseShopTimes, v); }
    int GetCloseAddMoveTimes() const { return GetInt(PlayerDataKey::CloseAddMoveTimes); }
    void SetCloseAddMoveTimes(int v) { SetInt(PlayerDataKey::CloseAddMoveTimes, v); }

    // Piggy bank
    int GetBankCoin() const { return GetInt(PlayerDataKey::BankCoin); }
    // The cap; a stored cap below kMinPiggyBankMax (damaged or never set up) reads as that.
    int GetPiggyBankMax() const;
    static constexpr int kMinPiggyBankMax = 8000;
    void SetPiggyBankMax(int v) { SetInt(PlayerDataKey::PiggyBankMax, v); }
    int GetPiggyBankMaxLevel() const { return GetInt(PlayerDataKey::PiggyBankMaxLevel); }
    void SetPiggyBankMaxLevel(int v) { SetInt(PlayerDataKey::PiggyBankMaxLevel, v); }
    bool HasLoggedPiggyPay() const { return GetFlag(PlayerDataKey::HasLoggedPiggyPay); }
    void SetHasLoggedPiggyPay(bool v) { SetFlag(PlayerDataKey::HasLoggedPiggyPay, v); }

    // Gift offers
    eng::DateTime GetPopGiftTime() const { return GetTime(PlayerDataKey::PopGiftTime); }
    bool GetUnlockGift() const { return GetFlag(PlayerDataKey::UnlockGift); }
    void SetUnlockGift(bool v) { SetFlag(PlayerDataKey::UnlockGift, v); }
    bool NotFirstGift() const { return GetFlag(PlayerDataKey::NotFirstGift); }
    void SetNotFirstGift(bool v) { SetFlag(PlayerDataKey::NotFirstGift, v); }
    int GetCurGiftIndex() const { return GetInt(PlayerDataKey::CurGiftIndex); }
    void SetCurGiftIndex(int v) { SetInt(PlayerDataKey::CurGiftIndex, v); }
    eng::DateTime GetGiftHideTime() const { return GetTime(PlayerDataKey::GiftHideTime); }
    void SetGiftHideTime(const eng::DateTime& v) { SetTime(PlayerDataKey::GiftHideTime, v); }
    eng::DateTime GetGiftShowTime() const { return GetTime(PlayerDataKey::GiftShowTime); }
    void SetGiftShowTime(const eng::DateTime& v) { SetTime(PlayerDataKey::GiftShowTime, v); }
    int GetGiftPopTimes() const { return GetInt(PlayerDataKey::GiftPopTimes); }
    void SetGiftPopTimes(int v) { SetInt(PlayerDataKey::GiftPopTimes, v); }
    eng::DateTime GetNewbieGiftHideTime() const { return GetTime(PlayerDataKey::NewbieGiftHideTime); }
    void SetNewbieGiftHideTime(const eng::DateTime& v) { SetTime(PlayerDataKey::NewbieGiftHideTime, v); }

    // Ads
    bool HasRemoveAds() const { return GetFlag(PlayerDataKey::HasRemoveAds); }
    void SetHasRemoveAds(bool v) { SetFlag(PlayerDataKey::HasRemoveAds, v); }
    int GetShowInsertAdTimes() const { return GetInt(PlayerDataKey::ShowInsertAdTimes); }
    void SetShowInsertAdTimes(int v) { SetInt(PlayerDataKey::ShowInsertAdTimes, v); }
    eng::DateTime GetShowRemoveAdTime() const { return GetTime(PlayerDataKey::ShowRemoveAdTime); }
    void SetShowRemoveAdTime(const eng::DateTime& v) { SetTime(PlayerDataKey::ShowRemoveAdTime, v); }
    int GetShowRemoveAdTimes() const { return GetInt(PlayerDataKey::ShowRemoveAdTimes); }
    void SetShowRemoveAdTimes(int v) { SetInt(PlayerDataKey::ShowRemoveAdTimes, v); }
    bool HasLoggedLoadingTime() const { return GetFlag(PlayerDataKey::HasLoggedLoadingTime); }
    void SetHasLoggedLoadingTime(bool v) { SetFlag(PlayerDataKey::HasLoggedLoadingTime, v); }

    // Settings
    int GetCurrentLanguage() const { return GetInt(PlayerDataKey::CurrentLanguage); }
    void SetCurrentLanguage(int v) { SetInt(PlayerDataKey::CurrentLanguage, v); }
    bool GetMuteSound() const { return GetFlag(PlayerDataKey::MuteSound); }
    void SetMuteSound(bool v) { SetFlag(PlayerDataKey::MuteSound, v); }
    bool GetMuteMusic() const { return GetFlag(PlayerDataKey::MuteMusic); }
    void SetMuteMusic(bool v) { SetFlag(PlayerDataKey::MuteMusic, v); }
    int GetPopRateLevel() const { return GetInt(PlayerDataKey::PopRateLevel); }
    void SetPopRateLevel(int v) { SetInt(PlayerDataKey::PopRateLevel, v); }
    bool HasRate() const { return GetFlag(PlayerDataKey::HasRate); }
    void SetHasRate(bool v) { SetFlag(PlayerDataKey::HasRate, v); }

    // Launch and play time
    eng::DateTime GetLastLoginTime() const { return GetTime(PlayerDataKey::LastLoginTime); }
    void SetLastLoginTime(const eng::DateTime& v) { SetTime(PlayerDataKey::LastLoginTime, v); }
    int GetComebackBubble() const { return GetInt(PlayerDataKey::ComebackBubble); }
    void SetComebackBubble(int v) { SetInt(PlayerDataKey::ComebackBubble, v); }
    // Days away the login check found and the welcome-back has not claimed yet (0 to 9; a
    // damaged value is logged and held to that range). Kept in the store so that a restart
    // before the claim offers them again.
    int GetPendingComebackDays() const;
    // The welcome-back's claim: the count replaces the comeback bubbles and the stored
    // pending days go, in one commit, so the claim is made once.
    void ClaimComebackBubble(int count);
    int GetAppOpenTimes() const { return GetInt(PlayerDataKey::AppOpenTimes); }
    void SetAppOpenTimes(int v) { SetInt(PlayerDataKey::AppOpenTimes, v); }
    int GetActiveDays() const { return GetInt(PlayerDataKey::ActiveDays); }
    void SetActiveDays(int v) { SetInt(PlayerDataKey::ActiveDays, v); }
    eng::DateTime GetFirstOpenAppTime() const { return GetTime(PlayerDataKey::FirstOpenAppTime); }
    void SetFirstOpenAppTime(const eng::DateTime& v) { SetTime(PlayerDataKey::FirstOpenAppTime, v); }
    eng::DateTime GetFirstOpenAppRealTime() const { return GetTime(PlayerDataKey::FirstOpenAppRealTime); }
    void SetFirstOpenAppRealTime(const eng::DateTime& v) { SetTime(PlayerDataKey::FirstOpenAppRealTime, v); }
    int GetTodayGameTime() const { return GetInt(PlayerDataKey::TodayGameTime); }
    void SetTodayGameTime(int v) { SetInt(PlayerDataKey::TodayGameTime, v); }
    int GetTotalGameTime() const { return GetInt(PlayerDataKey::TotalGameTime); }
    void SetTotalGameTime(int v) { SetInt(PlayerDataKey::TotalGameTime, v); }
    int GetTodayLevelPass() const { return GetInt(PlayerDataKey::TodayLevelPass); }
    void SetTodayLevelPass(int v) { SetInt(PlayerDataKey::TodayLevelPass, v); }
    int GetAbTestConfigType() const { return GetInt(PlayerDataKey::AbTestConfigType); }
    void SetAbTestConfigType(int v) { SetInt(PlayerDataKey::AbTestConfigType, v); }

    // Purchases
    int GetPayCount() const { return GetInt(PlayerDataKey::PayCount); }
    void SetPayCount(int v) { SetInt(PlayerDataKey::PayCount, v); }
    float GetTotalPay() const { return GetFloat(PlayerDataKey::TotalPay); }
    void SetTotalPay(float v) { SetFloat(PlayerDataKey::TotalPay, v); }
    float GetMaxPay() const { return GetFloat(PlayerDataKey::MaxPay); }
    void SetMaxPay(float v) { SetFloat(PlayerDataKey::MaxPay, v); }

    // Levels and skill grade
    int GetGoldLevelGold() const { return GetInt(PlayerDataKey::GoldLevelGold); }
    void SetGoldLevelGold(int v) { SetInt(PlayerDataKey::GoldLevelGold, v); }
    // 5 until a grade was stored.
    int GetPlayerGrade() const { return HasKey(PlayerDataKey::PlayerGrade) ? GetInt(PlayerDataKey::PlayerGrade) : 5; }
    int GetServerPlayerGrade() const {
        return HasKey(PlayerDataKey::ServerPlayerGrade) ? GetInt(PlayerDataKey::ServerPlayerGrade) : 5;
    }
    void SetServerPlayerGrade(int v) { SetInt(PlayerDataKey::ServerPlayerGrade, v); }
    bool GetChangePlayerGradeFromLevel() const { return GetFlag(PlayerDataKey::ChangePlayerGradeFromLevel); }
    void SetChangePlayerGradeFromLevel(bool v) { SetFlag(PlayerDataKey::ChangePlayerGradeFromLevel, v); }

    // Tutorials
    bool HasLearnedBomb() const { return GetFlag(PlayerDataKey::HasLearnedBomb); }
    void SetHasLearnedBomb(bool v) { SetFlag(PlayerDataKey::HasLearnedBomb, v); }
    bool HasLearnedRocket() const { return GetFlag(PlayerDataKey::HasLearnedRocket); }
    void SetHasLearnedRocket(bool v) { SetFlag(PlayerDataKey::HasLearnedRocket, v); }

    // Collect activity
    int GetActivityCollectType() const { return GetInt(PlayerDataKey::ActivityCollectType); }
    void SetActivityCollectType(int v) { SetInt(PlayerDataKey::ActivityCollectType, v); }
    int GetActivityCollectCount() const { return GetInt(PlayerDataKey::ActivityCollectCount); }
    void SetActivityCollectCount(int v) { SetInt(PlayerDataKey::ActivityCollectCount, v); }
    int GetActivityCollectTypeTmp() const { return GetInt(PlayerDataKey::ActivityCollectTypeTmp); }
    void SetActivityCollectTypeTmp(int v) { SetInt(PlayerDataKey::ActivityCollectTypeTmp, v); }
    int GetActivityCollectCountTmp() const { return GetInt(PlayerDataKey::ActivityCollectCountTmp); }
    void SetActivityCollectCountTmp(int v) { SetInt(PlayerDataKey::ActivityCollectCountTmp, v); }
    int GetActivityCollectCycle() const { return GetInt(PlayerDataKey::ActivityCollectCycle); }
    void SetActivityCollectCycle(int v) { SetInt(PlayerDataKey::ActivityCollectCycle, v); }
    int GetActivityCollectTask() const { return GetInt(PlayerDataKey::ActivityCollectTask); }
    void SetActivityCollectTask(int v) { SetInt(PlayerDataKey::ActivityCollectTask, v); }
    std::string GetActivityStarBoxAward() const { return GetString(PlayerDataKey::ActivityStarBoxAward); }
    void SetActivityStarBoxAward(std::string_view v) { SetString(PlayerDataKey::ActivityStarBoxAward, v); }
    std::string GetActivityLevelBoxAward() const { return GetString(PlayerDataKey::ActivityLevelBoxAward); }
    void SetActivityLevelBoxAward(std::string_view v) { SetString(PlayerDataKey::ActivityLevelBoxAward, v); }
    eng::DateTime GetActivityCollectEndTime() const { return GetTime(PlayerDataKey::ActivityCollectEndTime); }
    void SetActivityCollectEndTime(const eng::DateTime& v) { SetTime(PlayerDataKey::ActivityCollectEndTime, v); }
    eng::DateTime GetActivityCollectStartTime() const { return GetTime(PlayerDataKey::ActivityCollectStartTime); }
    void SetActivityCollectStartTime(const eng::DateTime& v) { SetTime(PlayerDataKey::ActivityCollectStartTime, v); }
    int GetActivityCollectState() const { return GetInt(PlayerDataKey::ActivityCollectState); }
    void SetActivityCollectState(int v) { SetInt(PlayerDataKey::ActivityCollectState, v); }
    bool ShouldCheckDoubleCollect() const { return GetFlag(PlayerDataKey::ShouldCheckDoubleCollect); }
    void SetShouldCheckDoubleCollect(bool v) { SetFlag(PlayerDataKey::ShouldCheckDoubleCollect, v); }
    int GetCollectActivityTotalCycles() const { return GetInt(PlayerDataKey::CollectActivityTotalCycles); }
    void SetCollectActivityTotalCycles(int v) { SetInt(PlayerDataKey::CollectActivityTotalCycles, v); }

    // Season pass, per season kind
    int GetSeasonCollectItemTmp(SeasonType s) const { return GetSeasonInt(PlayerDataKey::SeasonCollectItemTmp, s); }
    void SetSeasonCollectItemTmp(SeasonType s, int v) { SetSeasonInt(PlayerDataKey::SeasonCollectItemTmp, s, v); }
    int GetSeasonCollectCountTmp(SeasonType s) const { return GetSeasonInt(PlayerDataKey::SeasonCollectCountTmp, s); }
    void SetSeasonCollectCountTmp(SeasonType s, int v) { SetSeasonInt(PlayerDataKey::SeasonCollectCountTmp, s, v); }
    int GetSeasonCollectItem(SeasonType s) const { return GetSeasonInt(PlayerDataKey::SeasonCollectItem, s); }
    void SetSeasonCollectItem(SeasonType s, int v) { SetSeasonInt(PlayerDataKey::SeasonCollectItem, s, v); }
    int GetSeasonCollectCount(SeasonType s) const { return GetSeasonInt(PlayerDataKey::SeasonCollectCount, s); }
    void SetSeasonCollectCount(SeasonType s, int v) { SetSeasonInt(PlayerDataKey::SeasonCollectCount, s, v); }
    int GetSeasonCollectShowCount(SeasonType s) const { return GetSeasonInt(PlayerDataKey::SeasonCollectShowCount, s); }
    void SetSeasonCollectShowCount(SeasonType s, int v) { SetSeasonInt(PlayerDataKey::SeasonCollectShowCount, s, v); }
    int GetSeasonCycleIndex(SeasonType s) const { return GetSeasonInt(PlayerDataKey::SeasonCycleIndex, s); }
    void SetSeasonCycleIndex(SeasonType s, int v) { SetSeasonInt(PlayerDataKey::SeasonCycleIndex, s, v); }
    int GetSeasonTaskIndex(SeasonType s) const { return GetSeasonInt(PlayerDataKey::SeasonTaskIndex, s); }
    void SetSeasonTaskIndex(SeasonType s, int v) { SetSeasonInt(PlayerDataKey::SeasonTaskIndex, s, v); }
    eng::DateTime GetSeasonStartTime(SeasonType s) const { return GetSeasonTime(PlayerDataKey::SeasonStartTime, s); }
    void SetSeasonStartTime(SeasonType s, const eng::DateTime& v) { SetSeasonTime(PlayerDataKey::SeasonStartTime, s, v); }
    eng::DateTime GetSeasonEndTime(SeasonType s) const { return GetSeasonTime(PlayerDataKey::SeasonEndTime, s); }
    void SetSeasonEndTime(SeasonType s, const eng::DateTime& v) { SetSeasonTime(PlayerDataKey::SeasonEndTime, s, v); }
    int GetSeasonState(SeasonType s) const { return GetSeasonInt(PlayerDataKey::SeasonState, s); }
    void SetSeasonState(SeasonType s, int v) { SetSeasonInt(PlayerDataKey::SeasonState, s, v); }
    int GetSeasonTotalCycle(SeasonType s) const { return GetSeasonInt(PlayerDataKey::SeasonTotalCycle, s); }
    void SetSeasonTotalCycle(SeasonType s, int v) { SetSeasonInt(PlayerDataKey::SeasonTotalCycle, s, v); }
    bool IsSeasonPremium(SeasonType s) const { return GetSeasonInt(PlayerDataKey::SeasonPremium, s) != 0; }
    void SetSeasonPremium(SeasonType s, bool v) { SetSeasonInt(PlayerDataKey::SeasonPremium, s, v ? 1 : 0); }
    int GetSeasonPremiumBuyCount(SeasonType s) const { return GetSeasonInt(PlayerDataKey::SeasonPremiumBuyCount, s); }

    // Debug and editor
    bool ShowFPS() const { return GetFlag(PlayerDataKey::ShowFPS); }
    void SetShowFPS(bool v) { SetFlag(PlayerDataKey::ShowFPS, v); }
    bool ShowDebugInfo() const { return GetFlag(PlayerDataKey::ShowDebugInfo); }
    void SetShowDebugInfo(bool v) { SetFlag(PlayerDataKey::ShowDebugInfo, v); }
    bool DebugShowFunc() const { return GetFlag(PlayerDataKey::DebugShowFunc); }
    void SetDebugShowFunc(bool v) { SetFlag(PlayerDataKey::DebugShowFunc, v); }
    bool IsDebugShowSmartHint() const { return GetFlag(PlayerDataKey::DebugShowSmartHint); }
    void SetDebugShowSmartHint(bool v) { SetFlag(PlayerDataKey::DebugShowSmartHint, v); }
    uint32_t GetShowLogType() const { return GetUInt(PlayerDataKey::ShowLogType); }
    void SetShowLogType(uint32_t v) { SetUInt(PlayerDataKey::ShowLogType, v); }
    int GetEditorLastLevel() const { return GetInt(PlayerDataKey::EditorLastLevel); }
    void SetEditorLastLevel(int v) { SetInt(PlayerDataKey::EditorLastLevel, v); }
    std::string GetAuthorName() const { return GetString(PlayerDataKey::AuthorName); }
    void SetAuthorName(std::string_view v) { SetString(PlayerDataKey::AuthorName, v); }

    // ===== In-memory launch state (set by the start-up sequence) ===================
    int ShownStarCollect = 0;
    int ShownLevel = 0;
    // The victory screen granted a level chest; the home screen then offers the rate prompt.
    bool RateAfterChest = false;
    // The stored pending days as this run's home queue sees them: it takes them once per run.
    int PendingComebackDays = 0;
    int AbTestType = 0;
    eng::DateTime PrevLoginTime;

    // ===== Inventory: coins, boosters and timed grants (PlayerDataInventory.cpp) ====
    // Every credit (count > 0) or spend (count < 0) of a kind. Countable kinds: a spend below
    // zero is refused and changes nothing; a change is reported as "resource_change" with its
    // reason (and the kind's user property). Timed grants: the end time moves count minutes on
    // from the later of the stored end and now, unreported. Chests and markers: refused.
    bool AddProp(PropType kind, int count, ResourceChangeReason reason);
    // Stored count of a countable kind; 0 for timed grants, chests and markers.
    int GetPropCount(PropType kind) const;
    static bool IsLimitKind(PropType kind) { return static_cast<int>(kind) >= 100 && static_cast<int>(kind) < 200; }
    // The stored end of a timed grant; the minimum date for every other kind.
    eng::DateTime GetLimitEndTime(PropType kind) const;
    // True for every kind that is not timed; for a timed one, unless its end is later than now.
    bool IsLimitOver(PropType kind) const;
    // Ends a timed grant at once.
    void ClearLimit(PropType kind);
    // The store key of a kind, None for kinds without storage.
    static PlayerDataKey _getPropKey(PropType kind);

    // ===== Level progress and stars (PlayerDataProgress.cpp) ========================
    // Level arguments are real level numbers (1-based). Recording ignores levels <= 0 and,
    // with an error line, levels above MaxRecordableLevel(), so a wild number from a caller or
    // the native layer cannot grow a list without limit. Entries and failures also take the id
    // of a gold-level file (20001 on) or a drill-level file (30001 on) that exists: such a level
    // counts under its file's id.
    // Lookups outside a list answer 0.
    static constexpr int kMaxLevelNumber = 100000;
    // The highest map level recording and the old-version import take: the level count of
    // the level index plus one (the level after the last one), never above kMaxLevelNumber.
    static int MaxRecordableLevel();
    // The highest unlocked level: one past the passed levels.
    int GetMaxLevel();
    int GetLevelStars(int level);
    // Records a pass (a win, the debug unlock of level + 1, the old-version import): reports it
    // to the native layer, keeps the best stars, counts new levels into TodayLevelPass and
    // raised stars into StarCollect once past level 5, flushes the store and empties UsedSeed.
    void SetLevelStars(int level, int stars);
    void AddLevelEnter(int level);
    int GetLevelEnterCount(int level);
    // Reports the failure, asks for the failure interstitial unless the level in play took
    // the add-moves video, counts it and flushes.
    void AddLevelFailed(int level);
    int GetLevelFailedTimes(int level);
    bool IsGoldLevelDone(int level);
    void AddGoldLevel(int level);
    // A gold level ended: its coins (when > 0) wait in GoldLevelGold to be credited.
    void MarkGoldLevel(int level, int coins);
    bool HasGameLevel(int level);
    void AddGameLevel(int level);
    bool IsSeedUsed(int seed);
    void AddUsedSeed(int seed);
    void ClearUsedSeed();
    // Stores the grade and reports it as the user property "grade" when it differs from the
    // one last reported.
    void SetPlayerGrade(int grade);

    // ===== Launch: first run, login and comeback (PlayerDataLaunch.cpp) ============
    // Once per run, before the first scene switch.
    void Init();
    // Whole days from FirstOpenAppTime to now.
    int GetDaysSinceFirstOpen() const;
    // Comeback days are capped here.
    static constexpr int kMaxComebackDays = 9;
    // A developer's setting: a fresh player starts with every level below this one won (three
    // stars each), so that this level is its highest and what unlocks by level is open (the
    // simulated booster player and the window checks use it). Ignored below 2 and for a player
    // already set up; capped at MaxRecordableLevel().
    static constexpr const char* kFreshPlayerLevelSetting = "FreshPlayerLevel";
    // With it, the times that fresh player has already failed that level (what the start
    // offers ask for, such as the video offer after a failure).
    static constexpr const char* kFreshPlayerFailsSetting = "FreshPlayerLevelFails";

    // ===== Feature records (PlayerDataRecords.cpp) ==================================
    // Sign-in
    bool HasSignedToday() const;
    void MarkSigned();
    // (SignIndex + 1) mod 7; missed days do not reset it.
    void NextSignIndex();

    // Counts a completed rewarded video of the spin wheel or a free-reward slot.
    void OnVideoWatched(VideoAdReason reason);
    // The daily reset's steps (ActivityMgr).
    void MarkActivityReset();
    void ResetSpinAdTimes();
    void ResetVideoAward2Times();
    void ResetVideoAward3Times();
    void ResetVideoAward4Times();
    // Slot 1 is ready again at once.
    void ClearVideoAward1Time();
    void MarkPopGift();

    // Piggy bank: the saved coins never pass PiggyBankMax.
    void AddBankCoin(int n);
    void SetBankCoin(int n);
    // Pays n saved coins out as coins: refused for n <= 4999 and above the saved amount.
    bool TakeBankCoin(int n);
    static constexpr int kMinBankTake = 5000;

    // Tutorials
    bool HasGuide(int step);
    // Records a step once, reporting "guide_complete" the first time.
    void CompleteGuide(int step);

    // Season pass
    void AddSeasonTotalCycle(SeasonType s) { SetSeasonTotalCycle(s, GetSeasonTotalCycle(s) + 1); }
    void AddSeasonPremiumBuyCount(SeasonType s) {
        SetSeasonInt(PlayerDataKey::SeasonPremiumBuyCount, s, GetSeasonPremiumBuyCount(s) + 1);
    }
    // Award pairs by task index; a read past the end extends the list with (0, 0) pairs and
    // stores it. Negative indices answer false and change nothing.
    bool IsSeasonAwardTaken(SeasonType season, int index, bool free);
    void SetSeasonAwardTaken(SeasonType season, int index, bool free);
    void ClearSeasonAward(SeasonType season);
    bool HasSeasonId(std::string_view id);
    void AddSeasonId(std::string_view id);

    // Attribution bookkeeping (AdjustMgr): names sent once ever, and names sent today.
    bool HasAdjustEventSingle(std::string_view name);
    void AddAdjustEventSingle(std::string_view name);
    bool HasAdjustEventDaily(std::string_view name);
    void AddAdjustEvent(std::string_view name);
    void ClearAdjustEventDaily();

    // Purchases: counts, totals and the dated record, then flushes.
    void AddPay(float price);
    // Sum of the purchases at most 7.0 days old.
    float GetPayInLast7Days();
    // Rewards of purchases granted while no seller was open, one entry per kind (counts of a
    // kind added up), stored as "kind_count" pairs joined by ","; damaged entries are logged
    // and skipped.
    std::vector<RewardItem> GetPendingPurchaseRewards() const;
    void AddPendingPurchaseRewards(const std::vector<RewardItem>& rewards);
    void ClearPendingPurchaseRewards();
    // Purchases started (SDKInterface::Pay) whose success was not reported yet, per package;
    // kept across runs, so a report that arrives after a restart still finds its purchase.
    int GetOpenPurchases(StorePackage package) const;
    void AddOpenPurchase(StorePackage package);
    // Uses one open purchase of the package; false when none is open.
    bool UseOpenPurchase(StorePackage package);

protected:
    // ===== Store: cached lists ====================================================
    // The cached int list of key, filled from the store on first use ("3_x_2" loads [3, 0, 2]).
    std::vector<int>& _readIntDataArray(PlayerDataKey key);
    // Stores the cached list of key joined with "_"; a list never loaded logs an error.
    void _writeIntDataArray(PlayerDataKey key);
    // The cached text list of key, split at "," on first use; duplicates keep their first place.
    std::vector<std::string>& _readStringDataArray(PlayerDataKey key);
    void _writeStringDataArray(PlayerDataKey key);
    // Membership in a cached list, and an append that stores the list unless the value is
    // there already (true when it was added).
    bool _hasInt(PlayerDataKey key, int value);
    bool _addUniqueInt(PlayerDataKey key, int value);
    bool _hasString(PlayerDataKey key, std::string_view value);
    bool _addUniqueString(PlayerDataKey key, std::string_view value);
    // The purchase records, loaded once from PayOrderTime and PayOrderPrice.
    std::vector<PayOrderRecord>& _readPayOrderData();
    // Writes both record lists and flushes the store.
    void _writePayOrderData();
    // The award pairs (free taken, premium taken) per task index of a season kind.
    std::vector<std::pair<int, int>>& _readSeasonAwardState(SeasonType season);
    void _writeSeasonAwardState(SeasonType season);

    // ===== Progress and launch steps ==============================================
    // What a run of passes adds to the daily and star counters.
    struct PassTally {
        int newLevels = 0;
        int stars = 0;
    };
    // One pass, steps 1 to 6: reported and kept in the cached list; false when ignored.
    bool _recordPass(int level, int stars, PassTally& tally);
    // Stores the passes: counters, the list, a flush, UsedSeed emptied, the new highest level
    // reported.
    void _finishPasses(const PassTally& tally);
    // First-run defaults, then the progress and coins of an older installed version.
    void _firstInit();
    void _importOldData();
    void _startAtFreshPlayerLevel();
    void _setLevelFailedTimes(int level, int times);
    // Finds the days away since the previous start and stores this start.
    void _checkLogin();

private:
    std::map<PlayerDataKey, std::vector<int>> _intLists;
    std::map<PlayerDataKey, std::vector<std::string>> _stringLists;
    std::vector<PayOrderRecord> _payOrders;
    bool _payOrdersLoaded = false;
    std::map<SeasonType, std::vector<std::pair<int, int>>> _seasonAwards;
    // The damaged cap last reported, so it is reported once.
    mutable int _reportedBankMax = -1;
};
