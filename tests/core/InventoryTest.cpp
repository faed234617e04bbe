/*
 * Drives PlayerDataMgr::AddProp with countable kinds, timed kinds and kinds without storage, and
 * checks the result, the stored value and the analytics lines together. A countable kind keeps a
 * stock under a key of its own and reports accepted changes; a timed kind keeps an end time
 * measured against the device clock and reports nothing. The fixture resets the engine and then
 * fixes the clock before a test runs. Its analytics member gathers the lines, which Reports()
 * narrows to the "resource_change" events.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/LevelInPlay.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/DateTime.h"
#include "engine/core/Settings.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/TestEnv.h"

namespace {

using eng::DateTime;

class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        // Set after the reset, so nothing the reset does to the clock can replace this time.
        eng::DeviceClock::SetFake(kNow);
    }
    PlayerDataMgr& pd() { return PlayerDataMgr::Instance(); }
    // The "resource_change" reports so far.
    std::vector<eng::OrderedJson> Reports() const { return analytics.Events("resource_change"); }

    // Grants are measured from this instant. A test that needs time to pass moves the fake clock
    // on from it.
    static inline const DateTime kNow = DateTime::Make(2026, 5, 6, 10, 0, 0);
    testenv::AnalyticsFile analytics;
};

TEST_F(InventoryTest, ACreditIsStoredAndReportedWithEveryPropertyInOrder) {
    ASSERT_TRUE(pd().AddProp(PropType::Coin, 250, ResourceChangeReason::ShopGet));
    ASSERT_TRUE(pd().AddProp(PropType::Coin, 50, ResourceChangeReason::SignGet));
    EXPECT_EQ(pd().GetPropCount(PropType::Coin), 300);
    EXPECT_EQ(pd().GetInt(PlayerDataKey::PropCoin), 300);

    auto lines = analytics.Lines();
    ASSERT_EQ(lines.size(), 4u);
    // The user property comes first, with the new stock.
    EXPECT_EQ(lines[2]["type"], "user_set");
    EXPECT_EQ(lines[2]["properties"].dump(), R"({"current_gold":300})");
    EXPECT_EQ(lines[3]["name"], "resource_change");
    // Comparing the dumped text fixes the order of the properties as well as their values. With no
    // level in play, dungeon_id is 0 and grade is -1.
    EXPECT_EQ(lines[3]["properties"].dump(),
              R"({"resource_id":"Coin","change_type":"Add","change_num":50,"change_before":250,)"
              R"("change_after":300,"change_reason":"SignGet","dungeon_id":0,"grade":-1})");
}

TEST_F(InventoryTest, SpendsDownToZeroButNeverBelow) {
    // SetInt writes the stock directly and adds no analytics line, so the single report counted
    // below comes from the spend.
    pd().SetInt(PlayerDataKey::PropCoin, 1000);
    EXPECT_TRUE(pd().AddProp(PropType::Coin, -1000, ResourceChangeReason::InitGet));
    EXPECT_EQ(pd().GetPropCount(PropType::Coin), 0);
    auto r = Reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["properties"]["change_type"], "Cost");
    // change_num is the size of the change without its sign; the direction stands in change_type
    // alone.
    EXPECT_EQ(r[0]["properties"]["change_num"], 1000);
    EXPECT_EQ(r[0]["properties"]["change_after"], 0);

    pd().SetInt(PlayerDataKey::PropCoin, 1000);
    // 1000 - 1001 would leave -1, so the whole spend is refused rather than cut down to what is
    // there.
    EXPECT_FALSE(pd().AddProp(PropType::Coin, -1001, ResourceChangeReason::SpinCost));
    EXPECT_FALSE(pd().AddProp(PropType::MatchPropBomb, -1, ResourceChangeReason::UseMatchPropCost));
    // INT_MIN has no positive counterpart in int, so the amount cannot simply be negated before it
    // is compared with the stock.
    EXPECT_FALSE(pd().AddProp(PropType::Coin, INT_MIN, ResourceChangeReason::SpinCost));
    EXPECT_EQ(pd().GetPropCount(PropType::Coin), 1000);
    // Refusing a spend from a stock that was not yet stored must not create its key either.
    EXPECT_FALSE(pd().HasKey(PlayerDataKey::PropMatchBomb));
    // The two lines are the user property and the event of the accepted spend above; the three
    // refusals add none.
    EXPECT_EQ(analytics.Lines().size(), 2u) << "a refused spend reports nothing";
}

TEST_F(InventoryTest, AZeroChangeIsACostOfNothing) {
    pd().SetInt(PlayerDataKey::ReviveTicket, 2);
    // Zero is the border between the two change types. Only a positive count is an "Add", and a
    // zero change still succeeds and is still reported.
    EXPECT_TRUE(pd().AddProp(PropType::ReviveTicket, 0, ResourceChangeReason::None));
    EXPECT_EQ(pd().GetPropCount(PropType::ReviveTicket), 2);
    auto r = Reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["properties"]["change_type"], "Cost");
    EXPECT_EQ(r[0]["properties"]["change_num"], 0);
    // Revive tickets have no user property.
    EXPECT_EQ(analytics.Lines().size(), 1u);
}

TEST_F(InventoryTest, EveryCountableKindHasItsOwnKeyAndUserProperty) {
    struct Case {
        PropType kind;
        PlayerDataKey key;
        const char* property;  // "" for none
    };
    // The key names do not always match the kind names, for instance MatchPropBomb is stored under
    // PropMatchBomb, so the pairs are written out in full.
    const Case cases[] = {
        {PropType::Coin, PlayerDataKey::PropCoin, "current_gold"},
        {PropType::PropPreBall3, PlayerDataKey::PropPreBall3, "item_pre_1"},
        {PropType::PropPreRocket, PlayerDataKey::PropPreRocket, "item_pre_2"},
        {PropType::PropPreMove3, PlayerDataKey::PropPreMove3, "item_pre_3"},
        {PropType::MatchPropBomb, PlayerDataKey::PropMatchBomb, "item_in_1"},
        {PropType::MatchPropSame, PlayerDataKey::PropMatchSame, "item_in_2"},
        {PropType::MatchPropHorizon, PlayerDataKey::PropMatchHorizon, "item_in_3"},
        {PropType::MatchPropRocket, PlayerDataKey::PropMatchRocket, "item_in_4"},
        {PropType::ReviveTicket, PlayerDataKey::ReviveTicket, ""},
    };
    for (const auto& tc : cases) {
        // The lines pile up over the loop, so a case looks only at those from this index on.
        size_t before = analytics.Lines().size();
        ASSERT_TRUE(pd().AddProp(tc.kind, 3, ResourceChangeReason::BuyPropGet)) << ToString(tc.kind);
        EXPECT_EQ(PlayerDataMgr::_getPropKey(tc.kind), tc.key);
        EXPECT_EQ(pd().GetInt(tc.key), 3) << ToString(tc.kind);
        auto lines = analytics.Lines();
        // With a user property the "user_set" line stands at index before and the event follows
        // it. Without one the event is the only new line.
        if (*tc.property) {
            ASSERT_EQ(lines.size(), before + 2) << ToString(tc.kind);
            EXPECT_EQ(lines[before]["properties"][tc.property], 3);
        } else {
            EXPECT_EQ(lines.size(), before + 1) << ToString(tc.kind);
        }
        EXPECT_EQ(lines.back()["properties"]["resource_id"], ToString(tc.kind));
    }
}

TEST_F(InventoryTest, TimedGrantsExtendFromTheLaterOfTheirEndAndNow) {
    // Expired long ago: the grant starts now.
    pd().SetTime(PlayerDataKey::LimitRevive, DateTime::Make(2026, 1, 1));
    ASSERT_TRUE(pd().AddProp(PropType::LimitRevive, 10, ResourceChangeReason::BoxAwardGet));
    EXPECT_EQ(pd().GetLimitEndTime(PropType::LimitRevive), kNow.AddMinutes(10));
    EXPECT_FALSE(pd().IsLimitOver(PropType::LimitRevive));

    // A minute later the running grant is the base: now + 19 minutes.
    eng::DeviceClock::SetFake(kNow.AddMinutes(1));
    ASSERT_TRUE(pd().AddProp(PropType::LimitRevive, 10, ResourceChangeReason::BoxAwardGet));
    // The first grant ran until 10:10. At 10:01 that end is later than now, so 10 more minutes
    // give 10:20, which is 19 minutes from the new now.
    EXPECT_EQ(pd().GetLimitEndTime(PropType::LimitRevive), kNow.AddMinutes(1).AddMinutes(19));

    // A negative count shortens it, into the past if it must.
    ASSERT_TRUE(pd().AddProp(PropType::LimitRevive, -30, ResourceChangeReason::None));
    // 10:20 less 30 minutes is 09:50, which lies before the clock's 10:01, so the grant is over.
    EXPECT_TRUE(pd().IsLimitOver(PropType::LimitRevive));
    // This kind has no grant yet, so the count starts from now. INT_MIN minutes reach back more
    // than 4,000 years, past the earliest DateTime, and the end must stop at MinValue() while the
    // call still succeeds.
    EXPECT_TRUE(pd().AddProp(PropType::LimitDoubleStar, INT_MIN, ResourceChangeReason::None));
    EXPECT_EQ(pd().GetLimitEndTime(PropType::LimitDoubleStar), DateTime::MinValue());

    // A timed kind has no stock to count, so its count reads 0 even after grants.
    EXPECT_EQ(pd().GetPropCount(PropType::LimitRevive), 0);
    EXPECT_TRUE(analytics.Lines().empty()) << "timed grants are not reported";
}

TEST_F(InventoryTest, ClearingAGrantEndsItAtOnce) {
    ASSERT_TRUE(pd().AddProp(PropType::LimitMatchPropBomb, 60, ResourceChangeReason::ShopGet));
    pd().ClearLimit(PropType::LimitMatchPropBomb);
    // The end becomes the earliest DateTime rather than the current time, so setting the clock
    // back does not bring the grant to life again.
    EXPECT_EQ(pd().GetLimitEndTime(PropType::LimitMatchPropBomb), DateTime::MinValue());
    EXPECT_TRUE(pd().IsLimitOver(PropType::LimitMatchPropBomb));
}

TEST_F(InventoryTest, KindsWithoutStorageAreRefused) {
    // Box kinds, range markers, None and the unnamed number 9 have neither a stock key nor an end
    // time. The getters must answer for them with 0 and MinValue() instead of failing.
    const PropType refused[] = {PropType::None,          PropType::StarBox,       PropType::LevelBox,
                                PropType::ExtendBox,     PropType::ExtendBox2,    PropType::LimitPropBegin,
                                PropType::LimitPropOver, PropType::BoxPropStart,  PropType::BoxPropEnd,
                                static_cast<PropType>(9)};
    for (PropType kind : refused) {
        EXPECT_FALSE(pd().AddProp(kind, 1, ResourceChangeReason::BoxAwardGet)) << NameOrNumber(kind);
        EXPECT_EQ(PlayerDataMgr::_getPropKey(kind), PlayerDataKey::None);
        EXPECT_EQ(pd().GetPropCount(kind), 0);
        EXPECT_EQ(pd().GetLimitEndTime(kind), DateTime::MinValue());
        // Clearing such a kind must be accepted without writing a report, which the last check of
        // the test confirms.
        pd().ClearLimit(kind);
    }
    // Markers of the timed range count as timed kinds, always over.
    EXPECT_TRUE(PlayerDataMgr::IsLimitKind(PropType::LimitPropBegin));
    EXPECT_TRUE(PlayerDataMgr::IsLimitKind(PropType::LimitPropOver));
    EXPECT_FALSE(PlayerDataMgr::IsLimitKind(PropType::StarBox));
    EXPECT_TRUE(pd().IsLimitOver(PropType::LimitPropBegin));
    // A countable kind has no running grant, so asking whether its limit is over gives true, as it
    // does for an expired one.
    EXPECT_TRUE(pd().IsLimitOver(PropType::Coin));
    EXPECT_TRUE(analytics.Lines().empty());
}

TEST_F(InventoryTest, AStockPastTheIntRangeIsRefused) {
    pd().SetInt(PlayerDataKey::PropCoin, INT_MAX - 5);
    // INT_MAX - 5 + 6 would pass the range by one. The credit is refused as a whole and the stock
    // is neither wrapped nor clamped.
    EXPECT_FALSE(pd().AddProp(PropType::Coin, 6, ResourceChangeReason::ShopGet));
    EXPECT_EQ(pd().GetPropCount(PropType::Coin), INT_MAX - 5);
    // Adding 5 lands exactly on INT_MAX, the largest stock that is accepted.
    EXPECT_TRUE(pd().AddProp(PropType::Coin, 5, ResourceChangeReason::ShopGet));
    EXPECT_EQ(pd().GetPropCount(PropType::Coin), INT_MAX);
}

TEST_F(InventoryTest, InALevelTheReportCarriesItsNumberAndGrade) {
    // The source is asked for the level when a change is reported, so exchanging it between two
    // credits changes only the second report. Info{42, 3} comes out as dungeon_id 42 and grade 3;
    // an empty optional gives 0 and -1.
    LevelInPlay::SetSource([] { return std::optional<LevelInPlay::Info>(LevelInPlay::Info{42, 3}); });
    ASSERT_TRUE(pd().AddProp(PropType::MatchPropRocket, 1, ResourceChangeReason::GameAdGet));
    LevelInPlay::SetSource([] { return std::optional<LevelInPlay::Info>(); });  // back on the map
    ASSERT_TRUE(pd().AddProp(PropType::MatchPropRocket, 1, ResourceChangeReason::GameAdGet));
    auto r = Reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["properties"]["dungeon_id"], 42);
    EXPECT_EQ(r[0]["properties"]["grade"], 3);
    EXPECT_EQ(r[1]["properties"]["dungeon_id"], 0);
    EXPECT_EQ(r[1]["properties"]["grade"], -1);
}

}  // namespace
