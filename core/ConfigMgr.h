#pragma once
#include <map>
#include <optional>
#include <vector>

#include "core/ConfigTables.h"
#include "core/LevelBaseData.h"
#include "core/Singleton.h"
#include "ui/UITable.h"

// The game's design tables, written in code and built once on first use: screens, level base
// info, shop, sign-in, spin wheel, booster prices, collect activity and season pass, plus the
// gold levels (a numbered level played once from a special file numbered from 20001; which
// levels depends on the player's A/B group).
//
//   const UI* ui = ConfigMgr::Instance().GetUIConfig(UIId::Shop);
//   int price = ConfigMgr::Instance().GetPropPrice(PropType::MatchPropBomb);
class ConfigMgr : public Singleton<ConfigMgr> {
public:
    static constexpr int kRefLevelFirstId = 20001;

    ConfigMgr();

    // ---- Screens ----
    // The record of a screen, or null for None and ids outside the table.
    const UI* GetUIConfig(UIId id) const { return _ui.GetUI(id); }

    // ---- Level base info ----
    const LevelBaseInfo* GetLevelBaseInfo(int level) { return _levelBase.GetInfo(level); }
    int GetLevelCount() { return _levelBase.Count(); }
    void ClearLevelBaseData() { _levelBase.Clear(); }
    // The highest level number that progress may record or import: the level after the last
    // one (the map's "coming soon" frontier). No bound (the int maximum) while no index could
    // be read, so a missing index never wipes progress.
    int GetLevelNumberLimit();

    // ---- Shop, sign-in, spin wheel, prices ----
    const std::vector<ShopItemConfig>& GetCoinPacks() const { return _shop.CoinPacks; }
    const std::vector<ShopPackageConfig>& GetPackages() const { return _shop.Packages; }
    const std::vector<ShopPackageConfig>& GetGifts() const { return _shop.Gifts; }
    // The reward of day index 0..6; null for any other index.
    const RewardItem* GetSignReward(int index) const { return _sign.Get(index); }
    const std::vector<SpinSlotConfig>& GetSpinSlots() const { return _spin.Slots; }
    // The coin price of a booster; 0 for a kind without one.
    int GetPropPrice(PropType kind) const { return _prices.Get(kind); }

    // ---- Collect activity and season pass ----
    const CollectActivityTable& GetCollectActivityTable() const { return _collect; }
    const SeasonTable& GetSeasonTable() const { return _season; }
    // The running cycle of the first track of that kind (the player's SeasonCycleIndex, 1-based);
    // null when there is no such track or the index is outside its cycles.
    const SeasonCycleConfig* GetCurSeasonCycle(SeasonType season) const;
    // The current task of that cycle (SeasonTaskIndex); null when there is none.
    const SeasonTaskConfig* GetCurSeasonTask(SeasonType season) const;

    // ---- Gold levels and level-file sets ----
    // The gold-level file of a level, 0 when it is none. The map is built from the player's
    // A/B group on the first call; callers play the level's own file once IsGoldLevelDone.
    int GetRefLevelId(int level);
    // The position of a level in the gold-level list of the player's group; -1 when absent.
    int IndexOfRefLevel(int level) const;
    // The drill-level file (from 30001) of a level, 0 when it has none. No drill levels ship:
    // only a test map gives any.
    int GetRefLevelId2(int level) const;
    // The drill-level map: null (never built) unless a test set one; callers treat null as empty.
    const std::map<int, int>* GetRefLevelMap() const { return _refLevelMap2 ? &*_refLevelMap2 : nullptr; }
    // Drops both maps; the next lookup uses the then current A/B group (and the test drill map).
    void ClearLevelReference();
    // 1 for ordinary level files (1..20000), 2 for gold-level files (20001..30000), 3 for
    // 30001..40000, else 0.
    static int GetLevelSet(int id);

    // Tests only: replaces the gold-level list of an A/B group (2, 1, or any other number for
    // every other group). The shipped lists are empty.
    void SetRefLevelListForTest(int group, std::vector<int> levels);
    // Tests only: the drill-level map, real level -> drill-level file; empty (the shipped
    // configuration) leaves the map unbuilt.
    void SetDrillLevelMapForTest(std::map<int, int> map);
    // Tests only: the collect cycles and the season tracks (the shipped lists are empty). A
    // table that fails its check is refused: the lists stay empty.
    void SetCollectActivityTableForTest(std::vector<CollectCycleConfig> cycles);
    void SetSeasonTableForTest(std::vector<SeasonConfig> tracks);

private:
    std::vector<int>& _refLevelListOf(int group);
    const std::vector<int>& _refLevelListOf(int group) const;
    void _initLevelReference(std::optional<std::map<int, int>>& map, const std::vector<int>* list, int firstId);

    UITable _ui;
    LevelBaseData _levelBase;
    ShopTable _shop;
    SignRewardTable _sign;
    SpinTable _spin;
    PropPriceTable _prices;
    // Gold-level numbers, ascending, per A/B group: group 2, group 1, every other group.
    std::vector<int> _refLevels2, _refLevels1, _refLevelsOther;
    CollectActivityTable _collect;
    SeasonTable _season;
    std::optional<std::map<int, int>> _refLevelMap;   // level -> gold-level file
    std::optional<std::map<int, int>> _refLevelMap2;  // level -> drill-level file (only from a test)
    std::map<int, int> _drillLevelsForTest;
};
