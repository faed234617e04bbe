#pragma once
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/CollectType.h"
#include "core/EnumNames.h"
#include "core/PropType.h"
#include "core/RewardItem.h"
#include "core/SeasonType.h"
#include "engine/core/DateTime.h"
#include "platform/StorePackage.h"

// The design tables the configuration manager builds in code. Every table is read-only once
// built.

// ===== Records ====================================================================

// A coin pack of the shop.
struct ShopItemConfig {
    StorePackage Package = StorePackage::None;
    int Coins = 0;
    float Price = 0;           // list price in the store currency unit
    bool ShowByDefault = false;  // ShowInShort: on the short list the shop opens with (the full list shows all)
    int MorePercent = 0;         // BonusPercent: shown as "{0}%" on a "More" badge when above 0
};

// A bundle or a gift pack: a coin pack with a title, a picture and boosters.
struct ShopPackageConfig : ShopItemConfig {
    std::string TitleKey;      // localization key of the title
    int ImageIndex = 0;        // into the shop node's list of product pictures
    float ImagePos[2] = {0, 0};  // ImageOffset: anchored position of the product picture
    int Tag = 0;               // 1, 2, 0, 0, 0, 0, 3 for the bundles; nothing reads it
    std::vector<RewardItem> Items;  // Rewards: the boosters granted beside the coins
};

// A slot of the spin wheel.
struct SpinSlotConfig : RewardItem {
    int Weight = 0;
    bool Congratulate = false;  // a win of this slot also opens the congratulation screen
};

// A reward step of the collect activity.
struct CollectTaskConfig {
    int Target = 0;  // items needed
    RewardItem Reward;
};

// A collect-activity cycle.
struct CollectCycleConfig {
    int Days = 0;  // the cycle ends this many days after its start
    CollectType GoalKind = CollectType::None;  // CollectItem in the first design of the table
    std::vector<CollectTaskConfig> Tasks;      // Steps: the reward steps in order
};

// How a season cycle's dates are found.
enum class SeasonDateType : int {
    StaticDate = 0,    // from StartTime to EndTime
    StaticDays = 1,    // 30 days from the start day
    NaturalMonth = 2,  // the current calendar month
};

const char* ToString(SeasonDateType value);
bool TryParse(std::string_view name, SeasonDateType& out);
std::span<const EnumName<SeasonDateType>> SeasonDateTypeNames();

// A step of a season track. The box lists hold the contents when the reward is an ExtendBox or
// ExtendBox2; otherwise they are empty.
struct SeasonTaskConfig {
    int Target = 0;  // season items needed
    RewardItem FreeAward;                   // FreeReward in the first design of the table
    RewardItem PremiumAward;                // PremiumReward
    std::vector<RewardItem> FreeBoxAwards;     // FreeBoxRewards
    std::vector<RewardItem> PremiumBoxAwards;  // PremiumBoxRewards
};

struct SeasonCycleConfig {
    SeasonDateType DateType = SeasonDateType::StaticDate;
    CollectType CollectItem = CollectType::None;  // the season item, e.g. SeasonMedal
    std::vector<SeasonTaskConfig> Tasks;
    eng::DateTime StartTime;  // for StaticDate
    eng::DateTime EndTime;
};

// A season track.
struct SeasonConfig {
    SeasonType Type = SeasonType::Normal;
    int MinLevel = 0;          // starts only when the highest unlocked level is at least this
    bool Loop = false;         // after the last cycle the next one is the first again
    int IntervalDays = 0;      // days between two fixed-length cycles
    bool KeepToEnd = false;    // NoEarlyEnd: a fixed-length cycle runs to its end date even when all is done
    std::string Id;            // recorded in SeasonIDRecord when the track starts
    std::vector<SeasonCycleConfig> Cycles;
};

// ===== Tables =====================================================================

// The shop's coin packs, bundles and gift packs, each list in shop order.
class ShopTable {
public:
    ShopTable();
    std::vector<ShopItemConfig> CoinPacks;
    std::vector<ShopPackageConfig> Packages;
    std::vector<ShopPackageConfig> Gifts;  // tier index 0..5
};

// The seven daily sign-in rewards.
class SignRewardTable {
public:
    SignRewardTable();
    // The reward of day index 0..6; null for any other index.
    const RewardItem* Get(int index) const;
    std::vector<RewardItem> Rewards;
};

// The eight wheel slots in wheel order.
class SpinTable {
public:
    SpinTable();
    std::vector<SpinSlotConfig> Slots;
};

// The coin price of each booster that can be bought.
class PropPriceTable {
public:
    PropPriceTable();
    // 0 for a kind without a price.
    int Get(PropType kind) const;
    std::map<PropType, int> Prices;
};

// The collect activity ships with no cycles, so none can start. Steps is a list of reward
// steps kept with the table for designers; no operation reads it.
class CollectActivityTable {
public:
    CollectActivityTable();
    // A reward kind the activity's reward cell can show: an icon kind, a star box or a level box.
    static bool CanShowReward(PropType kind);
    // Whether every cycle has steps, every target is above 0 and every reward can be shown; a
    // refusal logs an error naming the cycle.
    bool IsValid() const;
    std::vector<CollectCycleConfig> Cycles;
    std::vector<CollectTaskConfig> Steps;
};

// The season pass ships with no tracks, so no season can start. Tasks is a 25-step track kept
// with the table for designers; no operation reads it.
class SeasonTable {
public:
    SeasonTable();
    // Whether every cycle of every track has tasks with targets above 0; a refusal logs an error
    // naming the track.
    bool IsValid() const;
    std::vector<SeasonConfig> Tracks;  // Seasons in the first design of the table
    std::vector<SeasonTaskConfig> Tasks;
};

// What a star box and a level box hold: callers credit these contents in place of the chest.
class GameConst {
public:
    static constexpr RewardItem StarBoxAwards[] = {
        {PropType::MatchPropSame, 1}, {PropType::MatchPropBomb, 1}, {PropType::MatchPropRocket, 1}};
    static constexpr RewardItem LevelBoxAwards[] = {{PropType::PropPreBall3, 2}, {PropType::PropPreRocket, 2}};
};
