/*
 * Compares the tables served by ConfigMgr, and the chest contents in GameConst, with values
 * written out here, so a deliberate change to a table has to be made in both places. Short tables
 * are compared row by row. The longer season and collect tables are checked through selected rows
 * plus rules that every row must meet. The fixture resets the engine before each test and then
 * takes the ConfigMgr instance that the test reads from.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "tests/support/EnumTableCheck.h"
#include "tests/support/TestEnv.h"

namespace {
using P = PropType;
using SP = StorePackage;

// Builds the item list of a pack, which holds the same count of four match props. The order
// matters, because the vectors are compared element by element.
std::vector<RewardItem> Each(int n) {
    return {{P::MatchPropBomb, n}, {P::MatchPropSame, n}, {P::MatchPropHorizon, n}, {P::MatchPropRocket, n}};
}
}  // namespace

// Fixture that gives each test the ConfigMgr singleton after an engine reset. The pointer is
// borrowed and must not be deleted.
class ConfigTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the instance is fetched, so cfg is not taken from the state before the
        // reset.
        testenv::ResetEngine();
        cfg = &ConfigMgr::Instance();
    }
    ConfigMgr* cfg = nullptr;
};

TEST_F(ConfigTablesTest, ShopListsHoldEveryPackInShopOrder) {
    struct Coin {
        SP package;
        int coins;
        float price;
        bool inShort;
    };
    const Coin coins[] = {{SP::BuyCoin1, 1500, 1.99f, true},    {SP::BuyCoin2, 5000, 4.99f, true},
                          {SP::BuyCoin3, 10000, 9.99f, false},  {SP::BuyCoin4, 20000, 19.99f, false},
                          {SP::BuyCoin5, 40000, 39.99f, false}, {SP::BuyCoin6, 80000, 79.99f, false}};
    // An assertion rather than an expectation, because the loop indexes the table by the length of
    // the expected list and would read past the end of a shorter one.
    ASSERT_EQ(cfg->GetCoinPacks().size(), std::size(coins));
    for (size_t i = 0; i < std::size(coins); ++i) {
        const ShopItemConfig& c = cfg->GetCoinPacks()[i];
        EXPECT_EQ(c.Package, coins[i].package);
        EXPECT_EQ(c.Coins, coins[i].coins);
        EXPECT_FLOAT_EQ(c.Price, coins[i].price);
        EXPECT_EQ(c.ShowByDefault, coins[i].inShort);
        // Plain coin packs carry no bonus percentage, so the expected rows have no column for it.
        EXPECT_EQ(c.MorePercent, 0);
    }

    // One expected row, used for both bundles and gifts. Here inShort is compared with
    // ShowByDefault, bonus with MorePercent, and x and y with ImagePos. The last number goes
    // through Each: Package4 has 2, so it must hold two of each of the four props.
    struct Pack {
        SP package;
        int coins;
        float price;
        bool inShort;
        const char* title;
        int image;
        float x, y;
        int tag, bonus, each;
    };
    const Pack bundles[] = {
        {SP::Package1, 2500, 1.99f, true, "BeginnerPack", 0, -66.6f, 42.2f, 1, 350, 1},
        {SP::Package2, 2000, 2.99f, false, "PreferentialPack", 1, -46.2f, 23.5f, 2, 183, 1},
        {SP::Package3, 5000, 6.99f, true, "AdvancedPack", 2, -50, 9, 0, 0, 1},
        {SP::Package4, 10000, 12.99f, false, "LuxuryPack", 3, -14, 5.4f, 0, 0, 2},
        {SP::Package5, 20000, 24.99f, false, "SuperPack", 4, -7.3f, 23.5f, 0, 0, 5},
        {SP::Package6, 40000, 49.99f, false, "LegendaryPack", 5, -16.6f, 18.2f, 0, 0, 12},
        {SP::Package7, 80000, 99.99f, false, "UltimatePack", 6, -18.3f, 26.5f, 3, 0, 25},
    };
    // Gifts reuse titles of the bundles, such as BeginnerPack, so a row is identified by its
    // package and not by its title. Image, position and tag are zero throughout.
    const Pack gifts[] = {
        {SP::Gift1, 3500, 1.99f, false, "BeginnerPack", 0, 0, 0, 0, 403, 1},
        {SP::Gift2, 9000, 7.99f, false, "PopularPack", 0, 0, 0, 0, 94, 1},
        {SP::Gift3, 18000, 14.99f, true, "LuxuryPack", 0, 0, 0, 0, 107, 2},
        {SP::Gift4, 40000, 29.99f, true, "SuperPack", 0, 0, 0, 0, 120, 4},
        {SP::Gift5, 100000, 59.99f, true, "LegendaryPack", 0, 0, 0, 0, 153, 8},
        {SP::Gift6, 200000, 89.99f, true, "UltimatePack", 0, 0, 0, 0, 238, 16},
    };
    // The span lets arrays of seven and six rows share this check. A failed size assertion leaves
    // only the lambda, so a wrong number of bundles skips their rows but the gifts are still
    // compared.
    auto expectPacks = [](const std::vector<ShopPackageConfig>& got, std::span<const Pack> want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            // Adds the package name to any failure, since the lines below are the same for every
            // row of both lists.
            SCOPED_TRACE(ToString(want[i].package));
            EXPECT_EQ(got[i].Package, want[i].package);
            EXPECT_EQ(got[i].Coins, want[i].coins);
            EXPECT_FLOAT_EQ(got[i].Price, want[i].price);
            EXPECT_EQ(got[i].ShowByDefault, want[i].inShort);
            EXPECT_EQ(got[i].TitleKey, want[i].title);
            EXPECT_EQ(got[i].ImageIndex, want[i].image);
            EXPECT_FLOAT_EQ(got[i].ImagePos[0], want[i].x);
            EXPECT_FLOAT_EQ(got[i].ImagePos[1], want[i].y);
            EXPECT_EQ(got[i].Tag, want[i].tag);
            EXPECT_EQ(got[i].MorePercent, want[i].bonus);
            EXPECT_EQ(got[i].Items, Each(want[i].each));
        }
    };
    expectPacks(cfg->GetPackages(), bundles);
    expectPacks(cfg->GetGifts(), gifts);
}

TEST_F(ConfigTablesTest, SignInRewardsCoverDayIndexZeroToSix) {
    // The position in the array is the day index, so the first day is 0 and the seventh is 6.
    const RewardItem want[] = {{P::Coin, 100}, {P::Coin, 300},          {P::Coin, 500},  {P::MatchPropBomb, 1},
                               {P::Coin, 1000}, {P::MatchPropRocket, 1}, {P::Coin, 1500}};
    for (int i = 0; i < 7; ++i) {
        // Stops the test on a missing day, before the next line dereferences the pointer.
        ASSERT_NE(cfg->GetSignReward(i), nullptr) << i;
        EXPECT_EQ(*cfg->GetSignReward(i), want[i]) << i;
    }
    // Days just outside the range give null; they are neither clamped to the nearest day nor
    // wrapped round to the first.
    EXPECT_EQ(cfg->GetSignReward(-1), nullptr);
    EXPECT_EQ(cfg->GetSignReward(7), nullptr);
}

TEST_F(ConfigTablesTest, SpinSlotsAreInWheelOrderAndWeighOneThousand) {
    struct Slot {
        P kind;
        int count, weight;
        bool congratulate;
    };
    // Rows are matched by index, so swapping two slots fails even though the total weight stays
    // the same. Only the two smallest coin prizes, 100 and 200, go without congratulation.
    const Slot want[] = {{P::Coin, 200, 220, false},      {P::MatchPropHorizon, 1, 50, true},
                         {P::Coin, 2000, 10, true},       {P::MatchPropBomb, 1, 50, true},
                         {P::Coin, 600, 100, true},       {P::MatchPropRocket, 1, 50, true},
                         {P::Coin, 100, 260, false},      {P::MatchPropSame, 1, 260, true}};
    const auto& slots = cfg->GetSpinSlots();
    ASSERT_EQ(slots.size(), 8u);
    int total = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i].Kind, want[i].kind) << i;
        EXPECT_EQ(slots[i].Count, want[i].count) << i;
        EXPECT_EQ(slots[i].Weight, want[i].weight) << i;
        EXPECT_EQ(slots[i].Congratulate, want[i].congratulate) << i;
        total += slots[i].Weight;
    }
    // With this total a weight reads as parts per thousand: 10 for the 2000 coins is 1 percent,
    // and 260 is 26 percent. Changing one weight means balancing it in another slot.
    EXPECT_EQ(total, 1000);
}

TEST_F(ConfigTablesTest, BoosterPricesAndChestContents) {
    // Kinds without a price answer 0 instead of failing. LimitMatchPropBomb is among them, so it
    // does not take over the 3000 of MatchPropBomb.
    const std::pair<P, int> prices[] = {{P::PropPreBall3, 1000},  {P::PropPreRocket, 2000},
                                        {P::PropPreMove3, 3000},  {P::MatchPropBomb, 3000},
                                        {P::MatchPropSame, 3000}, {P::MatchPropHorizon, 3500},
                                        {P::MatchPropRocket, 3500}, {P::ReviveTicket, 0},
                                        {P::Coin, 0},             {P::None, 0},
                                        {P::LimitMatchPropBomb, 0}};
    for (auto [kind, price] : prices) EXPECT_EQ(cfg->GetPropPrice(kind), price) << ToString(kind);

    // Copying the array into a vector compares length, order and contents at once, so an added
    // award fails as well as a changed one.
    EXPECT_EQ(std::vector<RewardItem>(std::begin(GameConst::StarBoxAwards), std::end(GameConst::StarBoxAwards)),
              (std::vector<RewardItem>{{P::MatchPropSame, 1}, {P::MatchPropBomb, 1}, {P::MatchPropRocket, 1}}));
    EXPECT_EQ(std::vector<RewardItem>(std::begin(GameConst::LevelBoxAwards), std::end(GameConst::LevelBoxAwards)),
              (std::vector<RewardItem>{{P::PropPreBall3, 2}, {P::PropPreRocket, 2}}));
}

TEST_F(ConfigTablesTest, SeasonAndCollectActivityShipWithNoCycles) {
    EXPECT_TRUE(cfg->GetSeasonTable().Tracks.empty());
    EXPECT_TRUE(cfg->GetCollectActivityTable().Cycles.empty());
    // Even a stored cycle and task index finds nothing to run.
    PlayerDataMgr::Instance().SetSeasonCycleIndex(SeasonType::Normal, 1);
    // Both seasons are asked, although a cycle index was stored only for Normal: with no tracks, a
    // stored index and an unset one must both lead to null.
    for (SeasonType s : {SeasonType::Normal, SeasonType::Christmas}) {
        EXPECT_EQ(cfg->GetCurSeasonCycle(s), nullptr);
        EXPECT_EQ(cfg->GetCurSeasonTask(s), nullptr);
    }
    testenv::ExpectEnumTable(SeasonDateTypeNames(), {0, 1, 2});
}

TEST_F(ConfigTablesTest, SeasonTrackStepsCarryBoxContentsOnlyForBoxes) {
    const auto& tasks = cfg->GetSeasonTable().Tasks;
    // Guards the indexing below, both by the 25 targets and by the fixed rows 0, 4 and 24.
    ASSERT_EQ(tasks.size(), 25u);
    const int targets[] = {3, 5, 6, 8, 10, 12, 12, 14, 14, 18, 18, 20, 20, 22, 25, 25, 25, 28, 28, 30, 30, 30, 35, 35, 35};
    for (size_t i = 0; i < tasks.size(); ++i) {
        EXPECT_EQ(tasks[i].Target, targets[i]) << i;
        auto isBox = [](const RewardItem& r) { return r.Kind == P::ExtendBox || r.Kind == P::ExtendBox2; };
        // The comparison works in both directions: a box without contents fails, and so do
        // contents attached to a reward that is not a box. Either box kind counts on either track.
        EXPECT_EQ(isBox(tasks[i].FreeAward), !tasks[i].FreeBoxAwards.empty()) << i;
        EXPECT_EQ(isBox(tasks[i].PremiumAward), !tasks[i].PremiumBoxAwards.empty()) << i;
    }
    EXPECT_EQ(tasks[0].FreeAward, (RewardItem{P::Coin, 100}));
    EXPECT_EQ(tasks[0].PremiumAward, (RewardItem{P::Coin, 1000}));
    // Index 4 is the fifth step. Its premium reward is a box, so the contents are listed
    // separately on the next line.
    EXPECT_EQ(tasks[4].PremiumAward, (RewardItem{P::ExtendBox2, 1}));
    EXPECT_EQ(tasks[4].PremiumBoxAwards, (std::vector<RewardItem>{{P::Coin, 1000}, {P::MatchPropSame, 1}}));
    EXPECT_EQ(tasks[24].FreeAward, (RewardItem{P::ExtendBox, 10}));
    EXPECT_EQ(tasks[24].FreeBoxAwards,
              (std::vector<RewardItem>{{P::Coin, 300}, {P::MatchPropSame, 1}, {P::MatchPropBomb, 1}}));
    EXPECT_EQ(tasks[24].PremiumBoxAwards,
              (std::vector<RewardItem>{{P::Coin, 3000}, {P::MatchPropSame, 1}, {P::MatchPropBomb, 1}}));
}

TEST_F(ConfigTablesTest, CollectActivityStepsStayInTheirRanges) {
    const auto& steps = cfg->GetCollectActivityTable().Steps;
    ASSERT_EQ(steps.size(), 60u);
    // Only the first six steps and the last one are fixed exactly. The steps between are held to
    // the ranges and reward kinds checked further down.
    const CollectTaskConfig first[] = {{45, {P::Coin, 100}},  {150, {P::LimitMatchPropBomb, 10}},
                                       {240, {P::Coin, 300}}, {75, {P::PropPreMove3, 1}},
                                       {150, {P::LimitDoubleBubble, 15}}, {240, {P::StarBox, 1}}};
    for (size_t i = 0; i < std::size(first); ++i) {
        EXPECT_EQ(steps[i].Target, first[i].Target) << i;
        EXPECT_EQ(steps[i].Reward, first[i].Reward) << i;
    }
    EXPECT_EQ(steps.back().Target, 2400);
    EXPECT_EQ(steps.back().Reward, (RewardItem{P::Coin, 3000}));

    // Kinds whose count must be 10, apart from the exceptions handled in the loop.
    const std::set<P> timed = {P::LimitMatchPropBomb, P::LimitMatchPropRocket, P::LimitPropPreBall3,
                               P::LimitPropPreMove3, P::LimitRevive, P::LimitDoubleBubble};
    // Count the two allowed exceptions, one rocket and one bomb reward of 15. Counting them keeps
    // a second 15 from slipping through.
    int rocket15 = 0, bomb15 = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.Target << " " << ToString(s.Reward.Kind) << " " << s.Reward.Count);
        // The limits are the targets of the first and last steps. Only the range is checked, so
        // steps out of ascending order would still pass.
        EXPECT_GE(s.Target, 45);
        EXPECT_LE(s.Target, 2400);
        P k = s.Reward.Kind;
        int n = s.Reward.Count;
        if (k == P::Coin) {
            EXPECT_GE(n, 100);
            EXPECT_LE(n, 3000);
        } else if (k == P::MatchPropBomb || k == P::MatchPropRocket || k == P::MatchPropSame) {
            EXPECT_TRUE(n == 1 || n == 3);
        } else if (k == P::LimitDoubleBubble) {
            // This branch has to come before the one for timed kinds. LimitDoubleBubble is in that
            // set too, and there its 15 would be held against 10.
            EXPECT_EQ(n, 15);
        } else if (timed.count(k)) {
            // A count of 15 is tallied for these two kinds only. Any other count, or 15 on another
            // timed kind, reaches the last branch and must equal 10.
            if (n == 15 && k == P::LimitMatchPropRocket) ++rocket15;
            else if (n == 15 && k == P::LimitMatchPropBomb) ++bomb15;
            else EXPECT_EQ(n, 10);
        } else {
            // Closes the list of permitted rewards: a kind not named here or above fails. The
            // count of these rewards is not checked.
            EXPECT_TRUE(k == P::PropPreBall3 || k == P::PropPreRocket || k == P::PropPreMove3 || k == P::StarBox ||
                        k == P::LevelBox);
        }
    }
    EXPECT_EQ(rocket15, 1);
    EXPECT_EQ(bomb15, 1);
}
