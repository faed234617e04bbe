/*
 * Fills the game's design tables with literal rows when a table object is constructed, and answers
 * a few lookups and checks over them. The shop bundles and gifts go through Pack, which turns one
 * flat argument list into a record with its boosters; the other tables are written as plain rows.
 * The lookups report a missing entry by a null pointer or a price of 0 and log nothing. The two
 * IsValid checks stop at the first fault, log it and return false; an empty list of cycles or
 * tracks passes.
 */
#include "core/ConfigTables.h"

#include "core/ZLog.h"

#define ROW(member) BG_ENUM_NAME(SeasonDateType, member)

namespace {
// The rows follow the enum values 0, 1, 2, so EnumToString finds a name in its direct slot:
// NaturalMonth is 2 - 0 = 2, the third row. A row out of order would still be found, by the slower
// walk.
const EnumName<SeasonDateType> kSeasonDateTypeNames[] = {
    ROW(StaticDate),
    ROW(StaticDays),
    ROW(NaturalMonth),
};
}  // namespace

#undef ROW

// Stands outside the unnamed namespace because it defines the functions the header declares, which
// other code links to.
BG_DEFINE_ENUM_NAMES(SeasonDateType, kSeasonDateTypeNames)

namespace {
using P = PropType;
using SP = StorePackage;

// The four in-level boosters, `each` of every one: the boosters of a bundle or gift pack.
std::vector<RewardItem> EachInLevelBooster(int each) {
    return {{P::MatchPropBomb, each}, {P::MatchPropSame, each}, {P::MatchPropHorizon, each}, {P::MatchPropRocket, each}};
}

// The argument order is not the field order of the record: tag comes before bonusPercent, and
// eachBooster comes last. Package1 ends in 1, 350, 1, which gives Tag 1, MorePercent 350 and one
// of each booster. All three are ints, so the compiler does not catch a swap.
ShopPackageConfig Pack(SP package, int coins, float price, bool showInShort, const char* titleKey, int imageIndex,
                       float offsetX, float offsetY, int tag, int bonusPercent, int eachBooster) {
    ShopPackageConfig c;
    c.Package = package;
    c.Coins = coins;
    c.Price = price;
    c.ShowByDefault = showInShort;
    c.MorePercent = bonusPercent;
    c.TitleKey = titleKey;
    c.ImageIndex = imageIndex;
    c.ImagePos[0] = offsetX;
    c.ImagePos[1] = offsetY;
    c.Tag = tag;
    // An eachBooster of 25, as in Package7, makes four entries of 25, so 100 boosters in all.
    c.Items = EachInLevelBooster(eachBooster);
    return c;
}
}  // namespace

ShopTable::ShopTable() {
    // The last value of each row is MorePercent; at 0 a coin pack gets no "More" badge. The first
    // two packs make up the short list.
    CoinPacks = {
        {SP::BuyCoin1, 1500, 1.99f, true, 0},
        {SP::BuyCoin2, 5000, 4.99f, true, 0},
        {SP::BuyCoin3, 10000, 9.99f, false, 0},
        {SP::BuyCoin4, 20000, 19.99f, false, 0},
        {SP::BuyCoin5, 40000, 39.99f, false, 0},
        {SP::BuyCoin6, 80000, 79.99f, false, 0},
    };
    // The shop shows Package1 until the beginner bundle was bought (NotFirstGift), then Package2.
    Packages = {
        Pack(SP::Package1, 2500, 1.99f, true, "BeginnerPack", 0, -66.6f, 42.2f, 1, 350, 1),
        Pack(SP::Package2, 2000, 2.99f, false, "PreferentialPack", 1, -46.2f, 23.5f, 2, 183, 1),
        Pack(SP::Package3, 5000, 6.99f, true, "AdvancedPack", 2, -50.0f, 9.0f, 0, 0, 1),
        Pack(SP::Package4, 10000, 12.99f, false, "LuxuryPack", 3, -14.0f, 5.4f, 0, 0, 2),
        Pack(SP::Package5, 20000, 24.99f, false, "SuperPack", 4, -7.3f, 23.5f, 0, 0, 5),
        Pack(SP::Package6, 40000, 49.99f, false, "LegendaryPack", 5, -16.6f, 18.2f, 0, 0, 12),
        Pack(SP::Package7, 80000, 99.99f, false, "UltimatePack", 6, -18.3f, 26.5f, 3, 0, 25),
    };
    // Gifts are reached by tier index, so the row order is part of the data: tier 2 is Gift3.
    // Picture, offset and tag are 0 in all rows, and the last two numbers are the bonus percent
    // and the count of each booster.
    Gifts = {
        Pack(SP::Gift1, 3500, 1.99f, false, "BeginnerPack", 0, 0, 0, 0, 403, 1),
        Pack(SP::Gift2, 9000, 7.99f, false, "PopularPack", 0, 0, 0, 0, 94, 1),
        Pack(SP::Gift3, 18000, 14.99f, true, "LuxuryPack", 0, 0, 0, 0, 107, 2),
        Pack(SP::Gift4, 40000, 29.99f, true, "SuperPack", 0, 0, 0, 0, 120, 4),
        Pack(SP::Gift5, 100000, 59.99f, true, "LegendaryPack", 0, 0, 0, 0, 153, 8),
        Pack(SP::Gift6, 200000, 89.99f, true, "UltimatePack", 0, 0, 0, 0, 238, 16),
    };
}

SignRewardTable::SignRewardTable() {
    // The position is the day: index 3, the fourth day, gives one MatchPropBomb. Inserting or
    // removing a row shifts the days after it.
    Rewards = {
        {P::Coin, 100}, {P::Coin, 300}, {P::Coin, 500}, {P::MatchPropBomb, 1},
        {P::Coin, 1000}, {P::MatchPropRocket, 1}, {P::Coin, 1500},
    };
}

// The pointer refers into Rewards itself, so it is valid only while the table lives and Rewards is
// not changed.
const RewardItem* SignRewardTable::Get(int index) const {
    // The cast keeps the comparison between signed numbers. With seven rewards, 6 is the last
    // index accepted and 7 gives null.
    if (index < 0 || index >= static_cast<int>(Rewards.size())) return nullptr;
    return &Rewards[index];
}

SpinTable::SpinTable() {
    // Puts the inherited Kind and Count beside the slot's own fields, so that a slot can be
    // written as one flat row; the loop below copies them over by name.
    struct Row {
        P kind;
        int count, weight;
        bool congratulate;
    };
    // The weights add up to 1000. In a draw proportional to weight, the 2000-coin slot with 10
    // comes up once in 100 spins on average, and the 100-coin slot with 260 comes up 26 times.
    // Changing one weight therefore shifts the odds of all slots.
    const Row rows[] = {
        {P::Coin, 200, 220, false},       {P::MatchPropHorizon, 1, 50, true}, {P::Coin, 2000, 10, true},
        {P::MatchPropBomb, 1, 50, true},  {P::Coin, 600, 100, true},          {P::MatchPropRocket, 1, 50, true},
        {P::Coin, 100, 260, false},       {P::MatchPropSame, 1, 260, true},
    };
    for (const Row& r : rows) {
        SpinSlotConfig slot;
        slot.Kind = r.kind;
        slot.Count = r.count;
        slot.Weight = r.weight;
        slot.Congratulate = r.congratulate;
        Slots.push_back(slot);
    }
}

PropPriceTable::PropPriceTable() {
    Prices = {
        {P::PropPreBall3, 1000},  {P::PropPreRocket, 2000},    {P::PropPreMove3, 3000},     {P::MatchPropBomb, 3000},
        {P::MatchPropSame, 3000}, {P::MatchPropHorizon, 3500}, {P::MatchPropRocket, 3500},
    };
}

int PropPriceTable::Get(PropType kind) const {
    // Uses find because operator[] would insert a 0 entry and is not available on a const map. A
    // result of 0 means there is no price, not that the booster is free: ReviveTicket has no row
    // and gives 0.
    auto it = Prices.find(kind);
    return it == Prices.end() ? 0 : it->second;
}

// Works as a list of accepted kinds, so a new kind is refused until it is added here. ExtendBox
// and ExtendBox2, used by the season steps, are refused.
bool CollectActivityTable::CanShowReward(PropType kind) {
    switch (kind) {
        case P::Coin: case P::PropPreBall3: case P::PropPreRocket: case P::PropPreMove3:
        case P::MatchPropBomb: case P::MatchPropSame: case P::MatchPropHorizon: case P::MatchPropRocket:
        case P::ReviveTicket: case P::LimitPropPreBall3: case P::LimitPropPreRocket: case P::LimitPropPreMove3:
        case P::LimitMatchPropBomb: case P::LimitMatchPropSame: case P::LimitMatchPropHorizon:
        case P::LimitMatchPropRocket: case P::LimitRevive: case P::LimitDoubleBubble: case P::LimitDoubleStar:
        case P::StarBox: case P::LevelBox:
            return true;
        default:
            return false;
    }
}

bool CollectActivityTable::IsValid() const {
    for (size_t c = 0; c < Cycles.size(); ++c) {
        const CollectCycleConfig& cycle = Cycles[c];
        const char* fault = nullptr;
        if (cycle.Tasks.empty()) fault = "it has no steps";
        for (const CollectTaskConfig& task : cycle.Tasks) {
            if (fault) break;
            // The target is tested before the reward, so a step with both faults is reported for
            // its target.
            if (task.Target <= 0) fault = "a step's target is not above 0";
            else if (!CanShowReward(task.Reward.Kind)) fault = "a step's reward cannot be shown";
        }
        if (fault) {
            // Cycles are counted from 1 in the log: a fault in Cycles[0] reads "cycle 1".
            ZLog::ErrorFormat("CollectActivityTable.IsValid failed, cycle {0}: {1}", static_cast<int>(c + 1), fault);
            return false;
        }
    }
    return true;
}

bool SeasonTable::IsValid() const {
    for (const SeasonConfig& track : Tracks) {
        const char* fault = nullptr;
        for (const SeasonCycleConfig& cycle : track.Cycles) {
            // Ends the walk once an earlier cycle has failed. Within a cycle the inner loop runs
            // on, but its test of fault keeps the first message from being replaced.
            if (fault) break;
            if (cycle.Tasks.empty()) fault = "a cycle has no tasks";
            for (const SeasonTaskConfig& task : cycle.Tasks)
                if (!fault && task.Target <= 0) fault = "a task's target is not above 0";
        }
        if (fault) {
            ZLog::ErrorFormat("SeasonTable.IsValid failed, track {0} \"{1}\": {2}", ToString(track.Type), track.Id, fault);
            return false;
        }
    }
    return true;
}

// Steps is one flat list in which round r, counted from 0, begins at Steps[3 * r]: the second
// round is Steps[3] to Steps[5] with targets 75, 150 and 240. Targets rise within a round and drop
// back when the next begins. The reward kinds used are all ones CanShowReward accepts; Cycles is
// left empty.
CollectActivityTable::CollectActivityTable() {
    // Three steps a round, rounds growing towards 2400 items.
    Steps = {
        {45, {P::Coin, 100}}, {150, {P::LimitMatchPropBomb, 10}}, {240, {P::Coin, 300}},
        {75, {P::PropPreMove3, 1}}, {150, {P::LimitDoubleBubble, 15}}, {240, {P::StarBox, 1}},
        {90, {P::Coin, 150}}, {180, {P::MatchPropBomb, 1}}, {300, {P::Coin, 400}},
        {105, {P::PropPreBall3, 1}}, {210, {P::LimitMatchPropRocket, 10}}, {360, {P::LevelBox, 1}},
        {120, {P::Coin, 200}}, {240, {P::MatchPropSame, 1}}, {420, {P::Coin, 500}},
        {135, {P::PropPreRocket, 1}}, {270, {P::LimitPropPreBall3, 10}}, {480, {P::StarBox, 1}},
        {150, {P::Coin, 250}}, {300, {P::MatchPropRocket, 1}}, {540, {P::Coin, 600}},
        {165, {P::PropPreMove3, 1}}, {330, {P::LimitRevive, 10}}, {600, {P::LevelBox, 1}},
        {180, {P::Coin, 300}}, {360, {P::MatchPropBomb, 3}}, {660, {P::Coin, 800}},
        {210, {P::PropPreBall3, 1}}, {420, {P::LimitPropPreMove3, 10}}, {720, {P::StarBox, 1}},
        {240, {P::Coin, 400}}, {480, {P::MatchPropSame, 3}}, {840, {P::Coin, 1000}},
        {270, {P::PropPreRocket, 1}}, {540, {P::LimitMatchPropRocket, 15}}, {960, {P::LevelBox, 1}},
        {300, {P::Coin, 500}}, {600, {P::MatchPropRocket, 3}}, {1080, {P::Coin, 1200}},
        {330, {P::PropPreMove3, 1}}, {660, {P::LimitDoubleBubble, 15}}, {1200, {P::StarBox, 1}},
        {360, {P::Coin, 600}}, {720, {P::MatchPropBomb, 3}}, {1320, {P::Coin, 1500}},
        {390, {P::PropPreBall3, 1}}, {780, {P::LimitMatchPropBomb, 15}}, {1440, {P::LevelBox, 1}},
        {420, {P::Coin, 800}}, {840, {P::MatchPropSame, 3}}, {1560, {P::Coin, 2000}},
        {450, {P::PropPreRocket, 1}}, {900, {P::LimitRevive, 10}}, {1800, {P::StarBox, 1}},
        {480, {P::Coin, 1000}}, {960, {P::MatchPropRocket, 3}}, {2100, {P::Coin, 2500}},
        {540, {P::PropPreMove3, 1}}, {1080, {P::LevelBox, 1}}, {2400, {P::Coin, 3000}},
    };
}

// The two box lists close each row, free before premium, so a premium box alone still needs an
// empty list in front of it, as in the fifth step (target 10). Boxes come at every fifth step, and
// targets never fall from one step to the next, running from 3 to 35. Tracks is left empty.
SeasonTable::SeasonTable() {
    // Target; free reward; premium reward; the box contents of each.
    Tasks = {
        {3, {P::Coin, 100}, {P::Coin, 1000}, {}, {}},
        {5, {P::Coin, 100}, {P::MatchPropSame, 1}, {}, {}},
        {6, {P::MatchPropSame, 1}, {P::MatchPropBomb, 1}, {}, {}},
        {8, {P::MatchPropBomb, 1}, {P::MatchPropHorizon, 1}, {}, {}},
        {10, {P::Coin, 150}, {P::ExtendBox2, 1}, {}, {{P::Coin, 1000}, {P::MatchPropSame, 1}}},
        {12, {P::MatchPropSame, 1}, {P::MatchPropRocket, 1}, {}, {}},
        {12, {P::Coin, 150}, {P::PropPreMove3, 1}, {}, {}},
        {14, {P::MatchPropBomb, 1}, {P::PropPreBall3, 1}, {}, {}},
        {14, {P::MatchPropRocket, 1}, {P::MatchPropSame, 1}, {}, {}},
        {18, {P::ExtendBox, 1}, {P::ExtendBox2, 1}, {{P::Coin, 200}, {P::MatchPropSame, 1}}, {{P::Coin, 1500}, {P::MatchPropBomb, 1}}},
        {18, {P::MatchPropBomb, 1}, {P::MatchPropBomb, 1}, {}, {}},
        {20, {P::MatchPropRocket, 1}, {P::MatchPropHorizon, 1}, {}, {}},
        {20, {P::PropPreBall3, 1}, {P::MatchPropRocket, 1}, {}, {}},
        {22, {P::MatchPropHorizon, 1}, {P::PropPreMove3, 1}, {}, {}},
        {25, {P::ExtendBox, 1}, {P::ExtendBox2, 1}, {{P::Coin, 200}, {P::MatchPropBomb, 1}}, {{P::Coin, 1500}, {P::MatchPropHorizon, 1}}},
        {25, {P::PropPreMove3, 1}, {P::PropPreBall3, 1}, {}, {}},
        {25, {P::Coin, 200}, {P::MatchPropSame, 1}, {}, {}},
        {28, {P::PropPreBall3, 1}, {P::MatchPropBomb, 1}, {}, {}},
        {28, {P::MatchPropBomb, 1}, {P::MatchPropHorizon, 1}, {}, {}},
        {30, {P::ExtendBox, 1}, {P::ExtendBox2, 1}, {{P::Coin, 250}, {P::MatchPropHorizon, 1}}, {{P::Coin, 2000}, {P::MatchPropBomb, 1}}},
        {30, {P::MatchPropSame, 1}, {P::MatchPropRocket, 1}, {}, {}},
        {30, {P::Coin, 250}, {P::PropPreMove3, 1}, {}, {}},
        {35, {P::MatchPropRocket, 1}, {P::PropPreBall3, 1}, {}, {}},
        {35, {P::MatchPropHorizon, 1}, {P::MatchPropSame, 1}, {}, {}},
        {35, {P::ExtendBox, 10}, {P::ExtendBox2, 1}, {{P::Coin, 300}, {P::MatchPropSame, 1}, {P::MatchPropBomb, 1}}, {{P::Coin, 3000}, {P::MatchPropSame, 1}, {P::MatchPropBomb, 1}}},
    };
}
